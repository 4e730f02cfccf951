/*
 * Activates the first count stars, hides the rest and skips unset handles.
 */
#include "menu/LevelCardStarsManager.h"

#include "platform/core/GameObject.h"

void LevelCardStarsManager::SetStars(int count) {
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < count);
}
