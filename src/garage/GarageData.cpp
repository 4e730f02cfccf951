/*
 * Reads the garage's texts from a JSON file, all or nothing. One JsonFieldReader carries the error
 * state through reading, parsing and the field checks, and a failure at any of these steps is
 * logged and gives an empty result instead of a partly filled one.
 */
#include "garage/GarageData.h"

#include "data/DataFileText.h"
#include "data/GameData.h"
#include "data/JsonFieldReader.h"
#include "platform/core/Log.h"

std::optional<GarageData> GarageData::Load(const std::filesystem::path& file, const std::string& shownName) {
    JsonFieldReader r(shownName);
    const std::string text = DataFileText::Read(file, r);
    GarageData out;
    Texts& x = out.texts;
    // Pairs each JSON key with the member it fills. The pointers lead into out, so they are valid
    // only within this call. A new text needs a member, an entry here and its key in the list
    // passed to r.Object below.
    const std::pair<const char*, std::string*> fields[] = {{"title", &x.title},
                                                           {"go", &x.go},
                                                           {"buy", &x.buy},
                                                           {"try", &x.tryTruck},
                                                           {"earnCoins", &x.earnCoins},
                                                           {"paint", &x.paint},
                                                           {"done", &x.done},
                                                           {"back", &x.back},
                                                           {"home", &x.home},
                                                           {"locked", &x.locked},
                                                           {"notEnoughCoins", &x.notEnoughCoins},
                                                           {"bought", &x.bought},
                                                           {"acceleration", &x.acceleration},
                                                           {"health", &x.health},
                                                           {"topSpeed", &x.topSpeed}};
    // Parsing is skipped once the read has failed, so the first error is the one that stands.
    if (auto root = r.ok() ? r.Parse(text) : std::nullopt; root && r.Object(*root, "", {"texts"})) {
        if (!root->contains("texts")) r.Fail("texts", "is required");
        // The ok check keeps a root without "texts" from being indexed.
        if (r.ok() && r.Object((*root)["texts"], "texts",
                               {"title", "go", "buy", "try", "earnCoins", "paint", "done", "back", "home", "locked",
                                "notEnoughCoins", "bought", "acceleration", "health", "topSpeed"}))
            for (const auto& [name, target] : fields) r.String((*root)["texts"], "texts", name, *target, true);
    }
    // Some members may already be filled when a later field fails; out is then dropped whole.
    if (!r.ok()) {
        engine::Log::Error(r.error());
        return std::nullopt;
    }
    return out;
}

std::optional<GarageData> GarageData::LoadShipped() {
    // The second argument is the name for error messages, data/garage.json, rather than the full
    // path.
    return Load(GameData::Path(kFileName), std::string("data/") + kFileName);
}
