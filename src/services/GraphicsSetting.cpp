/*
 * Reads the stored quality as text, parses it into a renderer tier and passes that on as the
 * preferred one; with nothing stored the text is "auto", so a new player starts there.
 */
#include "services/GraphicsSetting.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/render/RenderQuality.h"
#include "platform/services/PrefStore.h"
#include "progress/Constant.h"

using engine::RenderQuality;

void GraphicsSetting::Apply() {
    const std::string stored = engine::PrefStore::Instance().GetString(Constant::GraphicsQuality, "auto");
    RenderQuality::Tier tier = RenderQuality::Tier::Auto;
    if (!RenderQuality::Parse(stored, tier))
        engine::Log::Warning("GraphicsSetting: stored " + Constant::GraphicsQuality + " '" + stored +
                             "' is not auto, low, medium or high; using auto");
    RenderQuality::Prefer(tier);
}
