/*
 * Builds the exit, unlock and consent dialogs on the menu canvas and ties their buttons to the
 * scripts that act on them. W::Dialog returns each dialog hidden and gives out its panel, on which
 * the text and buttons are then placed. Button handlers hold handles rather than references, so a
 * press after the target is gone does nothing. The unlock dialog is also passed to the time locks
 * gathered in MenuBuilt, so the mode cards have to be built first.
 */
#include "content/MenuDialogsBuilder.h"

#include <string>

#include "audio/SoundManager_Script.h"
#include "content/MenuPanelKit.h"
#include "content/MenuWidgets.h"
#include "menu/DayUnlock.h"
#include "menu/MainMenuScript.h"
#include "menu/MenuData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/ConsentScript.h"

using namespace engine;
using W = MenuWidgets;

namespace content {

void BuildExitAndUnlockDialogs(MainMenuScript& menu, const MenuData& data, GameObject& canvas, MenuBuilt& built) {
    GameObject* panel = nullptr;
    GameObject& exit = W::Dialog(canvas, "Exit_dialog", {860.f, 480.f}, "EXIT", &panel);
    W::Label(*panel, "Question", {0.5f, 0.5f}, {0.f, 30.f}, {780.f, 120.f}, data.exitQuestion, 50);
    // The two buttons are 300 wide and centred 170 to either side, which leaves 40 units between
    // them.
    Button& stay = W::TextButton(*panel, "No", {0.5f, 0.f}, {-170.f, 90.f}, {300.f, 110.f}, W::kGreen, "NO", 48,
                                 MenuCall(menu, &MainMenuScript::CancelExit));
    W::TextButton(*panel, "Yes", {0.5f, 0.f}, {170.f, 90.f}, {300.f, 110.f}, W::kRed, "YES", 48,
                  MenuCall(menu, &MainMenuScript::application_quit));
    menu.Exit_dialog = &exit;
    built.stayButton = &stay.gameObject();

    GameObject* unlockPanel = nullptr;
    GameObject& unlocked = W::Dialog(canvas, "MudUnlockDialog", {860.f, 440.f}, "NEW MODE", &unlockPanel);
    W::Label(*unlockPanel, "Text", {0.5f, 0.5f}, {0.f, 30.f}, {780.f, 120.f}, data.timeUnlockedMessage, 54,
             TextAnchor::MiddleCenter, W::kGold);
    // This button hides the dialog itself instead of going through MenuCall, because no controller
    // method is involved.
    W::TextButton(*unlockPanel, "Ok", {0.5f, 0.f}, {0.f, 90.f}, {300.f, 110.f}, W::kGreen, "OK", 48,
                  [d = Handle<GameObject>(unlocked)] {
                      if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
                      if (d) d->SetActive(false);
                  });
    // Reaches only the locks already in the list: one added after this call would have no dialog
    // to show.
    for (auto& lock : built.timeLocks)
        if (lock) lock->MudUnlockDialog = &unlocked;
    built.unlockDialog = &unlocked;
}

GameObject& BuildConsent(const MenuData& data, GameObject& canvas, GameObject& dailyReward) {
    // The script sits on a holder of its own, apart from the dialog, which starts hidden. The
    // caller gets the dialog back and decides when to show it.
    RectTransform& holder = W::Fill(canvas, "Consent");
    auto& consent = holder.gameObject().AddComponent<ConsentScript>();
    consent.PrivacyPolicyLink = data.privacyPolicyUrl;
    consent.TermConditionsLink = data.termsUrl;
    consent.DailyReward = &dailyReward;
    GameObject* panel = nullptr;
    GameObject& dialog = W::Dialog(holder.gameObject(), "ConsentDialog", {1100.f, 620.f}, "YOUR PRIVACY", &panel);
    W::Label(*panel, "Text", {0.5f, 0.5f}, {0.f, 60.f}, {1000.f, 220.f}, data.consentText, 40);
    const Handle<ConsentScript> h(consent);
    W::TextButton(*panel, "Yes", {0.5f, 0.f}, {-220.f, 150.f}, {380.f, 110.f}, W::kGreen, "YES, AGREE", 42, [h] {
        if (h) h->Yes();
    });
    W::TextButton(*panel, "No", {0.5f, 0.f}, {220.f, 150.f}, {380.f, 110.f}, W::kPanelLight, "NO, THANKS", 42, [h] {
        if (h) h->No();
    });
    // The links sit below the answers: 64 high at 50, they end 82 above the panel's bottom edge,
    // and the answers, 110 high at 150, begin at 95.
    W::TextButton(*panel, "Privacy", {0.5f, 0.f}, {-160.f, 50.f}, {300.f, 64.f}, W::kPanel, "Privacy policy", 30, [h] {
        if (h) h->openPrivacyPolicy();
    });
    W::TextButton(*panel, "Terms", {0.5f, 0.f}, {160.f, 50.f}, {300.f, 64.f}, W::kPanel, "Terms", 30, [h] {
        if (h) h->openTermPolicy();
    });
    return dialog;
}

}  // namespace content
