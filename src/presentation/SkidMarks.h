#pragma once

#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/MathTypes.h"
#include "platform/geometry/Mesh.h"

// Dark rubber marks a truck's wheels leave on the ground where they slide sideways or lock
// under the handbrake. The marks of a truck are one mesh of its own in the world (not on the
// truck), a ring of segments: the oldest is laid again when all are used.
class SkidMarks : public engine::Component {
public:
    static constexpr int kSegments = 256;
    // A wheel slides when its contact moves sideways faster than this (m/s).
    float slideSpeed = 3.f;
    float width = 0.45f;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Segments laid so far (counting those laid again).
    int laid() const { return laid_; }

private:
    void Lay(const engine::Vector3& from, const engine::Vector3& to);
    engine::Handle<engine::GameObject> marks_;
    std::shared_ptr<engine::Mesh> mesh_;
    std::vector<std::optional<engine::Vector3>> last_;
    int laid_ = 0;
};
