/*
 * Turns a camera's settings and its object's transform into view and projection matrices, and maps
 * world points through them to viewport and screen coordinates. Enabling and disabling keep the
 * shared Registry<Camera> list current, and main() and allCameras() read from it.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Transform.h"
#include "platform/input/Screen.h"
#include "platform/render/QualitySettings.h"

namespace engine {

void Camera::fieldOfView(float degrees) {
    // The negated range test also refuses NaN.
    if (!(degrees > 0.f && degrees < 180.f)) {
        Log::Warning("Camera: field of view " + std::to_string(degrees) + " is out of (0, 180); kept " +
                     std::to_string(fieldOfView_));
        return;
    }
    fieldOfView_ = degrees;
}

void Camera::nearClipPlane(float v) { near_ = std::max(v, 0.001f); }
// Measured against the near plane as it is now; effectiveFarClipPlane() applies the gap again in
// case near moves later.
void Camera::farClipPlane(float v) { far_ = std::max(v, near_ + 0.01f); }

void Camera::rect(const Vector4& r) {
    const float x = std::clamp(r.x, 0.f, 1.f), y = std::clamp(r.y, 0.f, 1.f);
    // The size is cut to what the corner leaves: x 0.75 with width 0.5 keeps 0.25.
    rect_ = {x, y, std::clamp(r.z, 0.f, 1.f - x), std::clamp(r.w, 0.f, 1.f - y)};
}

float Camera::effectiveFarClipPlane() const {
    return std::max(near_ + 0.01f, std::min(far_, QualitySettings::maxViewDistance()));
}

Matrix4 Camera::worldToCameraMatrix() const {
    // Our camera looks down +Z; GL's looks down -Z, hence the mirrored Z.
    const Transform& t = transform();
    // The object's scale is left out, so it cannot distort the view.
    const Matrix4 world = glm::translate(Matrix4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Matrix4(1.f), Vector3(1.f, 1.f, -1.f)) * glm::inverse(world);
}

Matrix4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView_), std::max(aspect, 1e-4f), near_, effectiveFarClipPlane());
}

Vector4 Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {rect_.x * w, rect_.y * h, rect_.z * w, rect_.w * h};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 px = pixelRect();
    const float aspect = px.w > 0.f ? px.z / px.w : 1.f;
    const Vector4 view = worldToCameraMatrix() * Vector4(world, 1.f);
    const Vector4 clip = projectionMatrix(aspect) * view;
    // Avoids dividing by zero in the camera's own plane. Points behind the camera keep a negative
    // w and come out mirrored, so callers must check z.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const Vector4 px = pixelRect();
    return {px.x + v.x * px.z, px.y + v.y * px.w, v.z};
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Registry<Camera>::Items()) {
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    // Sorts a copy, because main() falls back on the registry's own order.
    std::vector<Camera*> out = Registry<Camera>::Items();
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
    return out;
}

void Camera::OnEnable() { Registry<Camera>::Add(*this); }

void Camera::OnDisable() { Registry<Camera>::Remove(*this); }

}  // namespace engine
