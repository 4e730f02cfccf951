#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/MathTypes.h"
#include "platform/render/Texture.h"

namespace engine {

// Surface description shared by renderers: a shader name and named properties.
// The colour is "_Color", the main texture "_MainTex" (with its offset and scale).
// Shaders the renderer knows: "Standard" (lit), "Unlit/Color", "Unlit/Texture",
// "Transparent" (lit, alpha-blended), "Skybox/Gradient" (the sky; reads "_Rotation" in degrees,
// "_TopColor", "_HorizonColor", "_GroundColor"). Unknown names draw as "Standard". The lit
// shaders also read "_ProjScale" (> 0: the main texture is laid by the mesh's own metres,
// that many tiles a metre, instead of its UVs) and "_Gloss" (the highlight; 0.25 unset).
class Material {
public:
    Material() = default;
    explicit Material(std::string shader) : shader_(std::move(shader)) {}
    Material(std::string shader, const Vector4& color);

    const std::string& shader() const { return shader_; }
    void shader(std::string name) { shader_ = std::move(name); }
    const std::string& name() const { return name_; }
    void name(std::string value) { name_ = std::move(value); }

    Vector4 color() const { return GetColor("_Color"); }
    void color(const Vector4& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void mainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void mainTextureOffset(const Vector2& v) { SetTextureOffset("_MainTex", v); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void mainTextureScale(const Vector2& v) { SetTextureScale("_MainTex", v); }

    // Missing properties read as 0 (colours as white, scales as 1), like an unset shader input.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);
    Vector4 GetVector(std::string_view name) const;
    void SetColor(std::string_view name, const Vector4& value) { SetVector(name, value); }
    Vector4 GetColor(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);
    Vector2 GetTextureScale(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    bool transparent() const { return shader_ == "Transparent"; }
    bool unlit() const { return shader_.rfind("Unlit/", 0) == 0; }

private:
    std::string shader_ = "Standard";
    std::string name_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    // xy = offset, zw = scale.
    std::map<std::string, Vector4, std::less<>> textureST_;
};

}  // namespace engine
