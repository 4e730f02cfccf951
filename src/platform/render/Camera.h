#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// Looks along its object's forward (+Z). Cameras draw in increasing `depth`; the viewport
// `rect` is normalized (x, y from the bottom-left, width, height).
class Camera final : public Component {
public:
    float fieldOfView() const { return fieldOfView_; }
    void fieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    void nearClipPlane(float v);
    float farClipPlane() const { return far_; }
    void farClipPlane(float v);
    float depth() const { return depth_; }
    void depth(float v) { depth_ = v; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void clearFlags(CameraClearFlags f) { clearFlags_ = f; }
    Vector4 backgroundColor() const { return background_; }
    void backgroundColor(const Vector4& c) { background_ = c; }
    Vector4 rect() const { return rect_; }
    void rect(const Vector4& r);

    // Far plane as drawn: the quality level's view distance may cut it shorter.
    float effectiveFarClipPlane() const;
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix(float aspect) const;
    // Pixels of the screen (Device) this camera's viewport covers.
    Vector4 pixelRect() const;
    // Screen pixels from the bottom-left, z = distance in front of the camera.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // 0..1 over the viewport, z = distance in front of the camera.
    Vector3 WorldToViewportPoint(const Vector3& world) const;

    // The enabled camera tagged "MainCamera", else the first enabled one, else null.
    static Camera* main();
    // Enabled cameras on active objects, sorted by depth (stable).
    static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60.f;
    float near_ = 0.3f;
    float far_ = 1000.f;
    float depth_ = 0.f;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Vector4 background_{0.19f, 0.30f, 0.47f, 1.f};
    Vector4 rect_{0.f, 0.f, 1.f, 1.f};
};

}  // namespace engine
