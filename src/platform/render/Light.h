#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace engine {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

// A directional light shines along its object's forward; a point light from its position
// out to `range`. Only the first directional light with shadows casts them.
class Light final : public Component {
public:
    Light() = default;
    explicit Light(LightType type) : type_(type) {}

    LightType type() const { return type_; }
    void type(LightType t) { type_ = t; }
    Vector4 color() const { return color_; }
    void color(const Vector4& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void intensity(float v) { intensity_ = v < 0.f ? 0.f : v; }
    float range() const { return range_; }
    void range(float v) { range_ = v < 0.01f ? 0.01f : v; }
    LightShadows shadows() const { return shadows_; }
    void shadows(LightShadows s) { shadows_ = s; }
    float shadowStrength() const { return shadowStrength_; }
    void shadowStrength(float v) { shadowStrength_ = v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

    static const std::vector<Light*>& active();

    void OnEnable() override;
    void OnDisable() override;

private:
    LightType type_ = LightType::Directional;
    Vector4 color_{1.f, 0.96f, 0.88f, 1.f};
    float intensity_ = 1.f;
    float range_ = 10.f;
    LightShadows shadows_ = LightShadows::None;
    float shadowStrength_ = 0.8f;
};

}  // namespace engine
