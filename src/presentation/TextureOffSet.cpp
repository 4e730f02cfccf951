/*
 * Scrolls the main texture along x from the time Start ran.
 */
#include "presentation/TextureOffSet.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void TextureOffSet::Start() {
    rend = GetComponent<engine::MeshRenderer>();
    startTime = engine::Time::time();
}

void TextureOffSet::FixedUpdate() {
    engine::MeshRenderer* renderer = rend.get();
    if (!renderer) return;
    // Taken from total elapsed time, so rounding errors do not add up; 3 s at speed 0.5 gives 1.5.
    const float offset = (engine::Time::time() - startTime) * scrollSpeed;
    if (auto material = renderer->material()) material->SetTextureOffset("_MainTex", engine::Vector2(offset, 0.f));
}
