/*
 * Resolves the objects behind a collision or ray hit, giving null when there is none, and hands
 * out contacts by checked index.
 */
#include "platform/physics/Collision.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

Transform* Collision::transform() const { return gameObject_ ? &gameObject_->transform() : nullptr; }

ContactPoint Collision::GetContact(int index) const {
    // Tested before the cast to size_t, where -1 would become a huge index; with 2 contacts only 0
    // and 1 pass.
    if (index < 0 || index >= contactCount()) {
        Log::Warning("Collision::GetContact(" + std::to_string(index) + ") out of range; " +
                     std::to_string(contactCount()) + " contacts");
        return {};
    }
    return contacts_[static_cast<std::size_t>(index)];
}

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

}  // namespace engine
