#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// Four floats in one register, for loops that work on four vertices at once. Each lane does
// plain IEEE arithmetic, exactly what the same expression on one float does, so a loop that
// takes four at a time agrees to the bit with its one-at-a-time form.
namespace engine::lanes {

typedef float F4 __attribute__((vector_size(16)));
typedef std::int32_t I4 __attribute__((vector_size(16)));

inline F4 Splat(float f) { return F4{f, f, f, f}; }
inline F4 Load(const float* p) {
    F4 r;
    std::memcpy(&r, p, sizeof r);
    return r;
}
inline void Store(float* p, F4 v) { std::memcpy(p, &v, sizeof v); }
// Correctly rounded, as std::sqrt is.
inline F4 Sqrt(F4 x) {
#if defined(__SSE2__)
    return (F4)_mm_sqrt_ps((__m128)x);
#else
    for (int i = 0; i < 4; ++i) x[i] = std::sqrt(x[i]);
    return x;
#endif
}
// a where the mask lane is set, b elsewhere.
inline F4 Select(I4 mask, F4 a, F4 b) { return (F4)((mask & (I4)a) | (~mask & (I4)b)); }

}  // namespace engine::lanes
