/*
 * Stores named values in four separate maps, so one name can hold a float, a vector, a texture and
 * an offset with scale at once. Setters search by string_view and build a std::string key only for
 * a new name, which std::less<> in the maps makes possible. Getters add nothing; a missing name
 * gives a default.
 */
#include "platform/render/Material.h"

namespace engine {

// The parameter hides the color() method, hence the explicit this.
Material::Material(std::string shader, const Vector4& color) : shader_(std::move(shader)) { this->color(color); }

void Material::SetFloat(std::string_view name, float value) {
    auto it = floats_.find(name);
    if (it == floats_.end())
        floats_.emplace(std::string(name), value);
    else
        it->second = value;
}

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}

void Material::SetVector(std::string_view name, const Vector4& value) {
    auto it = vectors_.find(name);
    if (it == vectors_.end())
        vectors_.emplace(std::string(name), value);
    else
        it->second = value;
}

Vector4 Material::GetVector(std::string_view name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vector4(0.f) : it->second;
}

// Reads the same map as GetVector() but defaults to white, so an unset tint leaves a multiplied
// colour unchanged.
Vector4 Material::GetColor(std::string_view name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vector4(1.f) : it->second;
}

// A null texture is stored as an entry, so HasProperty() still reports the name.
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    auto it = textures_.find(name);
    if (it == textures_.end())
        textures_.emplace(std::string(name), std::move(texture));
    else
        it->second = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
    auto it = textureST_.find(name);
    // A new entry starts with scale 1; zero would squeeze the texture to a single point.
    if (it == textureST_.end())
        textureST_.emplace(std::string(name), Vector4(offset, 1.f, 1.f));
    else
        it->second = Vector4(offset, it->second.z, it->second.w);
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    auto it = textureST_.find(name);
    return it == textureST_.end() ? Vector2(0.f) : Vector2(it->second.x, it->second.y);
}

void Material::SetTextureScale(std::string_view name, const Vector2& scale) {
    auto it = textureST_.find(name);
    if (it == textureST_.end())
        textureST_.emplace(std::string(name), Vector4(0.f, 0.f, scale));
    else
        it->second = Vector4(it->second.x, it->second.y, scale);
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    auto it = textureST_.find(name);
    return it == textureST_.end() ? Vector2(1.f) : Vector2(it->second.z, it->second.w);
}

// A name with only a texture offset or scale set counts as present.
bool Material::HasProperty(std::string_view name) const {
    return floats_.count(name) || vectors_.count(name) || textures_.count(name) || textureST_.count(name);
}

}  // namespace engine
