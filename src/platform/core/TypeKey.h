#pragma once

namespace engine {

// One distinct address per type, compared as a pointer: cheaper than std::type_index, whose
// mismatches compare type names as strings.
template <class T>
inline char typeKeyOf;

template <class T>
const void* TypeKey() {
    return &typeKeyOf<T>;
}

}  // namespace engine
