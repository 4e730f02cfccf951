#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace engine {

// Placement of a GameObject relative to its parent. The hierarchy itself is kept by
// GameObject; a Transform reads it through its object.
class Transform final : public Component {
public:
    Transform() { ListensForNoContacts(); }
    Vector3 localPosition() const { return localPosition_; }
    void localPosition(const Vector3& v);
    Quaternion localRotation() const { return localRotation_; }
    void localRotation(const Quaternion& q);
    Vector3 localScale() const { return localScale_; }
    void localScale(const Vector3& v);
    Vector3 localEulerAngles() const { return math::ToEuler(localRotation_); }
    void localEulerAngles(const Vector3& degrees) { localRotation(math::Euler(degrees)); }

    Vector3 position() const;
    void position(const Vector3& v);
    Quaternion rotation() const;
    void rotation(const Quaternion& q);
    Vector3 eulerAngles() const { return math::ToEuler(rotation()); }
    void eulerAngles(const Vector3& degrees) { rotation(math::Euler(degrees)); }
    // World scale, ignoring skew.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * math::Forward(); }
    Vector3 right() const { return rotation() * math::Right(); }
    Vector3 up() const { return rotation() * math::Up(); }
    void forward(const Vector3& direction) { rotation(math::LookRotation(direction)); }

    const Matrix4& localToWorldMatrix() const;
    const Matrix4& worldToLocalMatrix() const;

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Directions ignore scale; vectors do not.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, bool worldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& up = math::Up());

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world placement is kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    Transform& root() const;
    bool IsChildOf(const Transform& ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // Bumped whenever this transform or an ancestor moves; physics uses it to notice
    // placements made by game code.
    std::uint64_t version() const {
        // A placement nobody has read since it went stale is not visited by later moves above
        // it (see MarkDirty): it carries the newest version of its stale ancestors.
        if (dirty_ && rotationDirty_ && parent_) return std::max(version_, parent_->version());
        return version_;
    }
    // The version the next move anywhere will get: unchanged means nothing has moved.
    static std::uint64_t versionClock();

    // A component that wants to hear of every move of its transform or of an ancestor
    // (physics, for the colliders that keep a Bullet object of their own). It is told through
    // its object's component list, so the transform holds nothing that could outlive it.
    class Watcher {
    public:
        virtual void TransformMoved() = 0;

    protected:
        virtual ~Watcher() = default;
    };
    // Counted: each Watch is matched by one Unwatch. Watched transforms are always told of a
    // move; the count is what keeps the move walk going down to them.
    void Watch();
    void Unwatch();

private:
    friend class GameObject;
    void MarkDirty();
    void TellWatchers() const;
    // Adds `delta` watchers to the subtree counts of this transform and its ancestors.
    void CountWatched(int delta);

    // What every physics step reads and writes sits together, ahead of the cached matrices.
    Vector3 localPosition_{0.f};
    Quaternion localRotation_{1.f, 0.f, 0.f, 0.f};
    Vector3 localScale_{1.f};
    // The parent object's transform, kept by GameObject beside its own parent link: placements
    // walk up through it every step, and the transform is already in the cache.
    Transform* parent_ = nullptr;
    mutable std::uint64_t version_ = 0;
    mutable bool dirty_ = true;
    mutable bool rotationDirty_ = true;
    mutable bool inverseDirty_ = true;
    // Every child is stale (and so is the whole subtree): a move need not look at them.
    mutable bool childrenStale_ = true;
    std::uint32_t watchers_ = 0;       // watchers on this transform
    std::uint32_t watchedInTree_ = 0;  // watchers on this transform and its descendants
    mutable Quaternion worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable Matrix4 world_{1.f};
    mutable Matrix4 worldInverse_{1.f};
};

}  // namespace engine
