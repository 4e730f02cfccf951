/*
 * Ties the engine to its save store, analytics, notifications, sound output and simulated ads.
 * InstallStores leaves the ads preview flag behind for Attach, which hands it to the ads and
 * registers an overlay callback that refills one draw list whenever it is called. BeginFrame gives
 * the ads the screen size and this frame's presses, then settles whether the interface may poll
 * input. Detach undoes Attach and needs the engine still alive, because it reaches the mixer
 * through engine_.
 */
#include "platform/app/AppServices.h"

#include <array>

#include "platform/app/CommandLine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Overlay2D.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/AnalyticsFileSink.h"
#include "platform/services/DataDirectory.h"
#include "platform/services/NotificationScheduler.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Font.h"
#include "platform/ui/UISystem.h"

namespace engine {

AppServices::~AppServices() {
    Detach();
    // Set only when InstallStores got its directory, so an object that installed nothing leaves
    // the current stores alone.
    if (installed_) {
        NotificationScheduler::Install(nullptr);
        AnalyticsSink::Install(nullptr);
        PrefStore::Install(nullptr);
    }
}

bool AppServices::InstallStores(const AppOptions& options) {
    // Kept before the early return, so the preview works without a data directory too.
    adsPreview_ = options.adsPreview;
    dataDir_ = DataDirectory::Prepare(options.dataDir);
    if (!dataDir_) {
        Log::Warning("App: no data directory; progress, analytics and notifications stay in memory");
        return false;
    }
    PrefStore::Install(PrefStore::Open(*dataDir_ / PrefStore::kFileName));
    AnalyticsSink::Install(AnalyticsFileSink::InDataDirectory(*dataDir_));
    NotificationScheduler::Install(NotificationScheduler::InDataDirectory(*dataDir_));
    installed_ = true;
    Log::Info("App: data directory '" + dataDir_->string() + "'");
    return true;
}

void AppServices::Attach(Engine& engine, bool headless) {
    engine_ = &engine;
    engine.System<AudioMixer>().OpenDevice(headless);
    // The interface adds its layer when it is made; making it first keeps the ads above it.
    engine.System<UISystem>();
    // Headless, nobody sees a frame: what is only seen is not worked out.
    engine.framesDrawn = !headless;
    engine.System<AdsSdk>().previewPlacements = adsPreview_;
    // The callback holds `this`, so Detach must remove it before the object goes. The returned
    // list is a member and is cleared on the next call.
    overlayId_ = Overlay2D::AddSource([this]() -> const DrawList2D* {
        if (!engine_) return nullptr;
        adsList_.Clear();
        captions_.clear();
        engine_->System<AdsSdk>().Draw(adsList_, &captions_);
        // Captions follow the ads' own quads, so their glyphs come later in the same list.
        for (const AdCaption& caption : captions_) PaintCaption(caption);
        return &adsList_;
    });
}

void AppServices::PaintCaption(const AdCaption& caption) {
    const auto font = Font::Default();
    if (!font || caption.text.empty()) return;
    const std::array<std::string_view, 1> lines{caption.text};
    const Vector2 origin(static_cast<float>(caption.rect.x), static_cast<float>(caption.rect.y));
    const Vector2 box(static_cast<float>(caption.rect.width), static_cast<float>(caption.rect.height));
    // Font line height is per unit of font size: 1.2 at size 20 gives lines of 24. Glyph corners
    // come back relative to the caption's box, so its origin is added to each.
    font->PlaceGlyphs(lines, caption.fontSize, font->lineHeight() * caption.fontSize, box, 1, 1, 1,
                      [&](const Font::Glyph& glyph, Vector2 topLeft, Vector2 size) {
                          Quad2D q;
                          q.texture = font->atlas();
                          q.uvMin = glyph.uvMin;
                          q.uvMax = glyph.uvMax;
                          q.color = {caption.color[0], caption.color[1], caption.color[2], caption.color[3]};
                          q.position = origin + topLeft;
                          q.size = size;
                          adsList_.Add(std::move(q));
                      });
}

bool AppServices::BeginFrame(int width, int height, float dpi) {
    if (!engine_) return false;
    AdsSdk& ads = engine_->System<AdsSdk>();
    const AdScreen& screen = ads.screen();
    if (screen.widthPixels != width || screen.heightPixels != height || screen.dpi != dpi)
        ads.screen({width, height, dpi});
    bool took = false;
    // Tap stands left of the `||` so that every press reaches the ads, even after an earlier one
    // was taken.
    for (const PointerEvent& e : Input::pointerEvents())
        if (e.kind == PointerEvent::Kind::Down)
            took = ads.Tap(static_cast<int>(e.position.x), static_cast<int>(e.position.y)) || took;
    // While an ad covers the screen the game's buttons must not react underneath it, but a
    // finger lifted over the ad still releases a button held before it appeared.
    UISystem& ui = engine_->System<UISystem>();
    // Worked out afresh each frame. Should a tap close the ad, showing() could already be false,
    // and `took` still keeps that press from the interface.
    ui.pollInput = !ads.showing() && !took;
    if (!ui.pollInput)
        for (const PointerEvent& e : Input::pointerEvents())
            if (e.kind == PointerEvent::Kind::Up) ui.eventSystem().PointerUp(e.position, e.pointerId);
    return took;
}

bool AppServices::adShowing() const { return engine_ && engine_->System<AdsSdk>().showing(); }

// Clearing the id and the engine pointer makes a second call do nothing, which the destructor
// relies on after an explicit Detach.
void AppServices::Detach() {
    if (overlayId_) Overlay2D::RemoveSource(overlayId_);
    overlayId_ = 0;
    if (engine_) engine_->System<AudioMixer>().CloseDevice();
    engine_ = nullptr;
}

}  // namespace engine
