#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/MathTypes.h"
#include "platform/render/DrawList2D.h"

namespace engine {

// A named 2D shader and its properties, as a widget hands them to the renderer. The
// renderer sees the shader name and the widget's packed parameters on each quad.
class UIMaterial {
public:
    UIMaterial() = default;
    explicit UIMaterial(std::string shaderName) : shaderName_(std::move(shaderName)) {}

    const std::string& shaderName() const { return shaderName_; }
    void shaderName(std::string name) { shaderName_ = std::move(name); }

    // Property identifiers are stable for the life of the program.
    static int PropertyToID(std::string_view name);

    bool HasProperty(int id) const { return floats_.count(id) || vectors_.count(id); }
    float GetFloat(int id) const {
        auto it = floats_.find(id);
        return it == floats_.end() ? 0.f : it->second;
    }
    void SetFloat(int id, float value) { floats_[id] = value; }
    Vector4 GetVector(int id) const {
        auto it = vectors_.find(id);
        return it == vectors_.end() ? Vector4(0.f) : it->second;
    }
    void SetVector(int id, const Vector4& value) { vectors_[id] = value; }

    // Set by the owner that made it at run time; such materials are never saved.
    bool transient = false;

    // Moves the properties a shader needs into the quad's parameters; each shader's owner
    // knows its own packing.
    std::function<void(const UIMaterial&, Quad2D&)> packQuad;

    // Writes the shader name and the packed parameters into a quad. The name pointer stays
    // valid for the life of the program, since the draw list outlives this frame's objects.
    void ApplyTo(Quad2D& quad) const;
    static const char* InternShaderName(std::string_view name);

private:
    std::string shaderName_;
    std::map<int, float> floats_;
    std::map<int, Vector4> vectors_;
};

}  // namespace engine
