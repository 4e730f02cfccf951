#include "content/LongLivedServices.h"

#include "audio/SoundManager_Script.h"
#include "platform/core/GameObject.h"
#include "services/AdmobBigBannerAd.h"
#include "services/GoogleAdMobController.h"

using namespace engine;

void LongLivedServices::Ensure() {
    if (!GoogleAdMobController::AdUtility) {
        GameObject& ads = GameObject::Create("Ads");
        ads.AddComponent<AdmobBigBannerAd>();
        ads.AddComponent<GoogleAdMobController>();
    }
    if (!SoundManager_Script::_instance) {
        GameObject& root = GameObject::Create("SoundManager");
        SoundManager_Script::BuildChannels(root);
        root.AddComponent<SoundManager_Script>().AssignLibraryClips();
    }
}
