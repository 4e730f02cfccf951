/*
 * Builds the settings and rating dialogs and passes their parts to the scripts that drive them.
 * Each dialog is put together whole, switched off and stored on the menu script, which can show it
 * later. In the settings half, Switch makes the two on/off rows and returns their faces through
 * reference parameters, to be copied into the menu. The rating half puts a handleRateUs component
 * on the dialog itself and fills it with the widgets it works on; it takes the rate button from
 * the MenuBuilt argument, so that field has to be set before the call.
 */
#include "content/SettingsBuilder.h"

#include <string>

#include "content/MenuPanelKit.h"
#include "content/MenuWidgets.h"
#include "content/VolumeSliderBuilder.h"
#include "menu/MainMenuScript.h"
#include "menu/MenuData.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "presentation/SpriteFactory.h"
#include "services/handleRateUs.h"

using namespace engine;
using W = MenuWidgets;
using namespace content;

namespace {

// One button carries both faces, stacked at the same place and size, and a press runs the given
// menu handler. Nothing here swaps the faces: the caller gets them through on and off and must
// pass them to whatever does.
void Switch(MainMenuScript& menu, GameObject& panel, const char* name, float y, const char* caption,
            SpriteFactory::Icon onIcon, SpriteFactory::Icon offIcon, void (MainMenuScript::*handler)(),
            Handle<GameObject>& on, Handle<GameObject>& off) {
    W::Label(panel, caption, {0.5f, 0.5f}, {-265.f, y}, {360.f, 80.f}, caption, 48, TextAnchor::MiddleLeft);
    Button& button =
        W::IconButton(panel, name, {0.5f, 0.5f}, {200.f, y}, 130.f, W::kPanelLight, nullptr, MenuCall(menu, handler));
    RectTransform& onRt = W::Box(button.gameObject(), "ON", {0.5f, 0.5f}, {0.f, 0.f}, {130.f, 130.f});
    // Faces and icons cover the whole button, so they are kept out of pointer hit tests and the
    // press lands on the button beneath.
    W::Picture(onRt, W::Disc(W::kGreen)).raycastTarget = false;
    W::Picture(W::Box(onRt.gameObject(), "Icon", {0.5f, 0.5f}, {0.f, 0.f}, {72.f, 72.f}), W::IconPicture(onIcon))
        .raycastTarget = false;
    RectTransform& offRt = W::Box(button.gameObject(), "OFF", {0.5f, 0.5f}, {0.f, 0.f}, {130.f, 130.f});
    W::Picture(offRt, W::Disc(W::kRed)).raycastTarget = false;
    W::Picture(W::Box(offRt.gameObject(), "Icon", {0.5f, 0.5f}, {0.f, 0.f}, {72.f, 72.f}), W::IconPicture(offIcon))
        .raycastTarget = false;
    // The two faces overlap, so one has to be hidden. ON is the one that shows until other code
    // sets the real state.
    offRt.gameObject().SetActive(false);
    on = &onRt.gameObject();
    off = &offRt.gameObject();
}

}  // namespace

namespace content {

void BuildSettingsAndRating(MainMenuScript& menu, const MenuData& data, GameObject& canvas, const MenuBuilt& built) {
    RectTransform& bg = W::Fill(canvas, "SettingBG");
    auto& dim = bg.gameObject().AddComponent<Image>();
    dim.sprite(Sprite(SpriteFactory::WhitePixel()));
    dim.color(W::kDim);
    bg.gameObject().SetActive(false);
    menu.SettingBG = &bg.gameObject();

    RectTransform& setting = W::Box(canvas, "Setting", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 840.f});
    W::Plate(setting, W::kPanel);
    RectTransform& band = W::Box(setting.gameObject(), "TitleBand", {0.5f, 1.f}, {0.f, -50.f}, {860.f, 80.f});
    W::Plate(band, W::kAccent).raycastTarget = false;
    W::Label(band.gameObject(), "Title", {0.5f, 0.5f}, {0.f, 0.f}, {820.f, 70.f}, "SETTINGS", 48);
    // Empty until the Switch calls below fill them, so they can be copied to the menu only after
    // both calls.
    Handle<GameObject> soundOn, soundOff, musicOn, musicOff;
    Switch(menu, setting.gameObject(), "SoundSwitch", 230.f, "SOUND", SpriteFactory::Icon::Sound,
           SpriteFactory::Icon::SoundOff, &MainMenuScript::OnSoundPressed, soundOn, soundOff);
    // Each slider sits 125 units under the switch it belongs to: 230 and 105 for effects, -35 and
    // -160 for music.
    VolumeSliderBuilder::Build(setting.gameObject(), "EffectsVolume", 105.f, "EFFECTS VOLUME", AudioBus::Effects);
    Switch(menu, setting.gameObject(), "MusicSwitch", -35.f, "MUSIC", SpriteFactory::Icon::Music,
           SpriteFactory::Icon::SoundOff, &MainMenuScript::OnMusicPressed, musicOn, musicOff);
    VolumeSliderBuilder::Build(setting.gameObject(), "MusicVolume", -160.f, "MUSIC VOLUME", AudioBus::Music);
    menu.SoundON = soundOn;
    menu.SoundOff = soundOff;
    menu.MusicON = musicOn;
    menu.MusicOFF = musicOff;
    W::TextButton(setting.gameObject(), "Close", {0.5f, 0.f}, {0.f, 80.f}, {300.f, 100.f}, W::kRed, "CLOSE", 40,
                  MenuCall(menu, &MainMenuScript::OnSettingBackPressed));
    setting.gameObject().SetActive(false);
    menu.Setting = &setting.gameObject();

    // The rating dialog.
    RectTransform& rate = W::Box(canvas, "rateUs", {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 560.f});
    W::Plate(rate, W::kPanel);
    auto& rating = rate.gameObject().AddComponent<handleRateUs>();
    rating.RateUsDialog = &rate.gameObject();
    rating.RateUsButton = built.rateButton;
    // A static call that needs no open dialog, so the stored rating is applied to the menu's
    // button although the dialog itself stays hidden.
    handleRateUs::ApplyStoredRating(built.rateButton.get());
    rating.ClickedStar = Sprite(W::StarPicture(96, true));
    rating.UnclickedStar = Sprite(W::StarPicture(96, false, {1.f, 1.f, 1.f, 0.7f}));
    RectTransform& box = W::Fill(rate.gameObject(), "RateUsBox");
    W::Label(box.gameObject(), "Question", {0.5f, 1.f}, {0.f, -80.f}, {820.f, 80.f}, data.rateQuestion, 46);
    RectTransform& stars = W::Box(box.gameObject(), "Stars", {0.5f, 0.5f}, {0.f, 30.f}, {700.f, 130.f});
    // Stars count from 1, and that number is what starClicked receives. The offset (i - 3) * 135
    // puts star 1 at -270, star 3 in the middle and star 5 at 270, so the row is centred for five
    // stars; another count needs another middle value.
    for (int i = 1; i <= handleRateUs::kStars; ++i) {
        RectTransform& star = W::Box(stars.gameObject(), "Star", {0.5f, 0.5f}, {(i - 3) * 135.f, 0.f}, {120.f, 120.f});
        W::Picture(star, W::StarPicture(96, false, {1.f, 1.f, 1.f, 0.7f}));
        // i is captured by value, so each star keeps its own number after the loop has moved on.
        star.gameObject().AddComponent<Button>().onClick.Subscribe([h = Handle<handleRateUs>(rating), i] {
            if (h) h->starClicked(i);
        });
    }
    Button& submit = W::TextButton(box.gameObject(), "Submit", {0.5f, 0.f}, {-170.f, 90.f}, {300.f, 100.f}, W::kGreen,
                                   "SUBMIT", 40, [h = Handle<handleRateUs>(rating)] {
                                       if (h) h->RateUsSubmit();
                                   });
    // Starts hidden beside NOT NOW; the rating component receives it below as SubmitButton and can
    // bring it up.
    submit.gameObject().SetActive(false);
    Button& later = W::TextButton(box.gameObject(), "NotNow", {0.5f, 0.f}, {170.f, 90.f}, {300.f, 100.f},
                                  W::kPanelLight, "NOT NOW", 40, MenuCall(menu, &MainMenuScript::RateUsLater));
    // Fills the same area as RateUsBox, so the two act as pages of one dialog: the question shows
    // first and this one starts hidden.
    RectTransform& thanks = W::Fill(rate.gameObject(), "ThanksBox");
    W::Label(thanks.gameObject(), "Thanks", {0.5f, 0.5f}, {0.f, 60.f}, {820.f, 100.f}, "THANK YOU!", 64,
             TextAnchor::MiddleCenter, W::kGold);
    W::TextButton(thanks.gameObject(), "Close", {0.5f, 0.f}, {0.f, 90.f}, {300.f, 100.f}, W::kPanelLight, "CLOSE", 40,
                  MenuCall(menu, &MainMenuScript::CloseRateDialog));
    thanks.gameObject().SetActive(false);
    // Just the parent is handed over; the stars are its children, created in order from 1 up.
    rating.Stars = &stars.gameObject();
    rating.RateUsBox = &box.gameObject();
    rating.ThanksBox = &thanks.gameObject();
    rating.SubmitButton = &submit.gameObject();
    rating.NotNowButton = &later.gameObject();
    rate.gameObject().SetActive(false);
    menu.rateUs = &rate.gameObject();
}

}  // namespace content
