/*
 * Cycles a material's main texture from a routine that Start launches only when there are textures
 * and a material.
 */
#include "presentation/AudienceController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void AudienceController::Start() {
    currentAudienceIndex = 0;
    if (mAudienceTextures.empty() || !mAudienceMaterial) {
        engine::Log::Warning("AudienceController on '" + name() + "' has no textures or no material");
        return;
    }
    StartRoutine(Flicker(), "AudienceController flicker");
}

engine::Routine AudienceController::Flicker() {
    for (;;) {
        // The lists are public and may be emptied while the crowd plays.
        if (mAudienceTextures.empty() || !mAudienceMaterial) {
            engine::Log::Warning("AudienceController on '" + name() + "' lost its textures or material; stopped");
            co_return;
        }
        // The index moves before the picture is set, so three textures show as 1, 2, 0. Taking the
        // current size keeps it in range after the list has shrunk.
        currentAudienceIndex = (currentAudienceIndex + 1) % static_cast<int>(mAudienceTextures.size());
        mAudienceMaterial->mainTexture(mAudienceTextures[static_cast<std::size_t>(currentAudienceIndex)]);
        co_await engine::WaitSeconds(0.5f);
    }
}
