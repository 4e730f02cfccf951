/*
 * Gives the menu's panel builders their shared pieces: the cached padlock pictures, the header
 * offset and button handlers made from controller methods.
 */
#include "content/MenuPanelKit.h"

#include "content/SpriteCache.h"
#include "menu/MainMenuScript.h"
#include "platform/render/Texture.h"
#include "presentation/SpriteFactory.h"
#include "services/GoogleAdMobController.h"

using namespace engine;

namespace content {

std::shared_ptr<Texture> MenuPadlockClosed() {
    // The two padlocks need different keys, or the second one requested would get the first one's
    // picture.
    return SpriteCache::Get("padlock", [] { return SpriteFactory::Padlock(128, false); });
}
std::shared_ptr<Texture> MenuPadlockOpen() {
    return SpriteCache::Get("padlock open", [] { return SpriteFactory::Padlock(128, true); });
}

float MenuHeaderDrop() { return GoogleAdMobController::PlacementsDrawn() ? 160.f : 80.f; }

std::function<void()> MenuCall(MainMenuScript& menu, void (MainMenuScript::*handler)()) {
    return [h = Handle<MainMenuScript>(menu), handler] {
        if (h) (h.get()->*handler)();
    };
}

}  // namespace content
