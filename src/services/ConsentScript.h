#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "progress/Constant.h"

namespace engine {
class GameObject;
}

// The ads consent question on the main menu. Asked until answered; the answer is stored
// (1 = agreed, 2 = declined) and passed to the ads facade, which is started once per launch.
class ConsentScript : public engine::Component {
public:
    static inline const std::string& kConsentKey = Constant::ConsentAccepted;
    static constexpr int kAgreed = 1;
    static constexpr int kDeclined = 2;

    engine::Handle<engine::GameObject> dialog;
    std::string PrivacyPolicyLink;
    std::string TempPrivacyPolicyLink = "https://www.kestreltrucks.com/privacy";
    std::string TermConditionsLink;
    engine::Handle<engine::GameObject> DailyReward;

    void Start() override;
    void Yes();
    void No();
    void openPrivacyPolicy();
    void openTermPolicy();
    void InitializedSDKs(bool consent);

    // Whether this launch has started the ads already (the menu may open many times).
    static bool initializedThisLaunch() { return initializedThisLaunch_; }
    static void ResetLaunch() { initializedThisLaunch_ = false; }

private:
    void Answer(int answer);
    static inline bool initializedThisLaunch_ = false;
};
