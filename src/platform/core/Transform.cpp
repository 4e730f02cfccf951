/*
 * Computes world placements from local ones lazily, caching each result until something moves.
 * Setters store local values and call MarkDirty, which flags the caches and walks down to
 * descendants that hold a computed placement or are watched. Matrix and rotation reads then
 * recompute through the parent chain, clear their own flag and clear the parent's childrenStale_,
 * so the next move visits them again. World setters first convert through the parent into local
 * values. Versions come from one counter shared by all transforms.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace engine {

namespace {
std::uint64_t nextVersion = 1;
}

std::uint64_t Transform::versionClock() { return nextVersion; }

void Transform::MarkDirty() {
    dirty_ = rotationDirty_ = inverseDirty_ = true;
    version_ = nextVersion++;
    // The flags are set first, so a watcher reading this placement in its callback gets the new
    // one.
    if (watchers_) TellWatchers();
    // With equal counts no descendant is watched, so a subtree already known to be stale needs no
    // walk.
    if (childrenStale_ && watchedInTree_ == watchers_) return;
    for (auto& child : gameObject().children()) {
        Transform& t = child->transform();
        // A stale child has a stale subtree (a placement is only computed after its parent's):
        // it is computed from here when read, and its version follows this one. Only watched
        // transforms below need the visit.
        if (!(t.dirty_ && t.rotationDirty_) || t.watchedInTree_) t.MarkDirty();
    }
    childrenStale_ = true;
}

void Transform::TellWatchers() const {
    gameObject().ForEachComponent<Watcher>([](Watcher& w) { w.TransformMoved(); });
}

void Transform::Watch() {
    ++watchers_;
    CountWatched(1);
}

void Transform::Unwatch() {
    if (watchers_ == 0) return;
    --watchers_;
    CountWatched(-1);
}

void Transform::CountWatched(int delta) {
    // Adding -1 as unsigned wraps round to a subtraction: 3 plus 0xFFFFFFFF is 2.
    for (Transform* t = this; t; t = t->parent()) t->watchedInTree_ += static_cast<std::uint32_t>(delta);
}

void Transform::localPosition(const Vector3& v) {
    localPosition_ = v;
    MarkDirty();
}
void Transform::localRotation(const Quaternion& q) {
    // Normalised so that rounding in repeated products does not build up into a scale.
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::localScale(const Vector3& v) {
    localScale_ = v;
    MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Applied right to left: scale, then rotation, then translation.
        Matrix4 local = glm::translate(Matrix4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(Matrix4(1.f), localScale_);
        Transform* p = parent();
        world_ = p ? p->localToWorldMatrix() * local : local;
        // Fresh from the parent: so is the version, which a stale placement takes from above.
        if (p) {
            version_ = std::max(version_, p->version_);
            p->childrenStale_ = false;
        }
        dirty_ = false;
    }
    return world_;
}

const Matrix4& Transform::worldToLocalMatrix() const {
    if (inverseDirty_) {  // set with every dirty_
        worldInverse_ = glm::inverse(localToWorldMatrix());
        inverseDirty_ = false;
    }
    return worldInverse_;
}

Vector3 Transform::position() const {
    // A root's place is its local one (adding zero gives the matrix's +0 for a -0), so it
    // is read without building the whole matrix, to the bit the same.
    if (dirty_ && !gameObject().parent()) return localPosition_ + Vector3(0.f);
    return Vector3(localToWorldMatrix()[3]);
}

void Transform::position(const Vector3& v) {
    Transform* p = parent();
    // With an unrotated parent at x = 10 scaled by 2, a world x of 12 is stored as local 1.
    localPosition(p ? p->InverseTransformPoint(v) : v);
}

Quaternion Transform::rotation() const {
    if (rotationDirty_) {
        Transform* p = parent();
        worldRotation_ = p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
        if (p) {
            version_ = std::max(version_, p->version_);
            p->childrenStale_ = false;
        }
        rotationDirty_ = false;
    }
    return worldRotation_;
}

void Transform::rotation(const Quaternion& q) {
    Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation(p ? glm::inverse(p->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    // Multiplies the local scales axis by axis up the chain, leaving rotations out.
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& pos, const Quaternion& q) {
    Transform* p = parent();
    // Both local values are set before the single MarkDirty, so watchers are told once, with both
    // in place.
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
    localPosition_ = p ? p->InverseTransformPoint(pos) : pos;
    MarkDirty();
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.f));
}
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.f)); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(worldToLocalMatrix() * Vector4(v, 0.f));
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    // TransformDirection turns the delta but does not scale it, so a local move keeps its length
    // in world units.
    position(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool worldSpace) {
    const Quaternion q = math::Euler(eulerDegrees);
    // A turn about world axes multiplies on the left, one about local axes on the right.
    if (worldSpace) {
        rotation(q * rotation());
    } else {
        localRotation(localRotation_ * q);
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion q = math::AngleAxis(degrees, axis);
    // Swings the offset from the point: from (3, 0, 0), half a turn about an upright axis through
    // (1, 0, 0) ends at (-1, 0, 0).
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    const Vector3 d = target - position();
    // A target at this position gives no direction, so the rotation is kept.
    if (glm::length(d) > 1e-6f) rotation(math::LookRotation(d, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    gameObject().SetParentObject(newParent ? &newParent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return static_cast<int>(gameObject().children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& kids = gameObject().children();
    if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
    return &kids[static_cast<std::size_t>(index)]->transform();
}

// Takes one name per pass: "a/b" finds child a, then b under it. The first child with a matching
// name is taken, with no return to later ones of that name, and an empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& child : at->gameObject().children())
            if (child->name() == name) {
                next = &child->transform();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform& Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform&>(*t);
}

// A transform counts as its own child here, since the walk starts at itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const { return gameObject().siblingIndex(); }
void Transform::SetSiblingIndex(int index) { gameObject().SetSiblingIndex(index); }
void Transform::SetAsLastSibling() { gameObject().SetSiblingIndex(1 << 30); }

}  // namespace engine
