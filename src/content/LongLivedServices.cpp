/*
 * Creates the ads object and the sound player unless their static instances already exist, so any
 * screen can call it and get the one shared sound player back.
 */
#include "content/LongLivedServices.h"

#include "audio/SoundManager_Script.h"
#include "platform/core/GameObject.h"
#include "services/AdmobBigBannerAd.h"
#include "services/GoogleAdMobController.h"

using namespace engine;

SoundManager_Script& LongLivedServices::Ensure(Clips clips) {
    if (!GoogleAdMobController::AdUtility) {
        GameObject& ads = GameObject::Create("Ads");
        ads.AddComponent<AdmobBigBannerAd>();
        ads.AddComponent<GoogleAdMobController>();
    }
    // With a player already there the clips argument has no effect: its clips are not assigned
    // again.
    if (SoundManager_Script* kept = SoundManager_Script::_instance.get()) return *kept;
    GameObject& root = GameObject::Create("SoundManager");
    SoundManager_Script::BuildChannels(root);
    auto& sound = root.AddComponent<SoundManager_Script>();
    if (clips == Clips::Background)
        sound.AssignLibraryClipsInBackground();
    else
        sound.AssignLibraryClipsForPlay();
    return sound;
}
