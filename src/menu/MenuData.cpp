/*
 * Turns the menu's JSON text into a MenuData by starting from built-in values and overwriting
 * those the text supplies properly. Load reads the file and hands it to Parse, which goes through
 * the plain texts, modes, messages, links and promotions in turn. A fault in one part is reported
 * through the shared reader and the other parts are still read; only text that does not parse, or
 * whose root is not an object, ends the work early.
 */
#include "menu/MenuData.h"

#include "data/GameData.h"
#include "data/JsonFieldReader.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"
#include "progress/Constant.h"

namespace {

using Json = JsonFieldReader::Json;

// A link the menu opens outside the game: an http, https or market address. True when set.
bool Link(JsonFieldReader& r, const Json& object, const std::string& path, const char* key, std::string& out) {
    std::string value;
    r.String(object, path, key, value);
    // No fault is reported for an empty link: out keeps its value, and the false result matters
    // only to promotions, which must have one.
    if (value.empty()) return false;
    // rfind with position 0 can match only at the very start, so this is a case-sensitive prefix
    // test: an address beginning with ftp, or with HTTP in capitals, is refused.
    if (value.rfind("https://", 0) != 0 && value.rfind("http://", 0) != 0 && value.rfind("market://", 0) != 0) {
        r.Fail(JsonFieldReader::Child(path, key), "is not an http, https or market address");
        return false;
    }
    out = value;
    return true;
}

// The object at `root[key]`, or null when it is absent or (a fault) not an object.
const Json* Section(JsonFieldReader& r, const Json& root, const char* key) {
    if (!r.Has(root, key)) return nullptr;
    const Json& section = root[key];
    if (!section.is_object()) {
        r.Fail(key, "is not an object");
        return nullptr;
    }
    // Points into root, so it may be used only while the parsed document is alive.
    return &section;
}

}  // namespace

std::string MenuData::DefaultPath() { return GameData::Path("menu.json"); }

MenuData MenuData::Load(const std::string& path) {
    const std::optional<std::string> text = engine::TextFile::Read(path);
    if (!text) {
        engine::Log::Warning("MenuData: " + path + " cannot be read; the built-in menu texts are used");
        return MenuData{};
    }
    return Parse(*text, path);
}

MenuData MenuData::Parse(std::string_view text, const std::string& fileName) {
    MenuData data;
    // The struct gives these two no initial value, so they are set before the first return; text
    // that cannot be parsed still yields both links.
    data.moreGamesUrl = Constant::More_App_URL;
    data.socialUrl = Constant::Fb_App_URL;
    // Every field is optional: a bad one is logged and keeps its built-in text.
    JsonFieldReader r = JsonFieldReader::KeepingDefaults(fileName, "MenuData");
    const std::optional<Json> parsed = r.Parse(std::string(text));
    if (!parsed) return data;
    const Json& root = *parsed;
    if (!root.is_object()) {
        r.Fail("", "is not a JSON object");
        return data;
    }
    r.String(root, "", "title", data.title);
    r.String(root, "", "tagline", data.tagline);
    r.String(root, "", "exitQuestion", data.exitQuestion);
    r.String(root, "", "consentText", data.consentText);
    r.String(root, "", "rateQuestion", data.rateQuestion);

    if (r.Has(root, "modes")) {
        const Json& modes = root["modes"];
        // Entries are matched to modes by position, so a list of five or seven is refused whole
        // and the built-in modes stay. In a list of six, an entry that is not an object costs only
        // itself.
        if (!modes.is_array() || modes.size() != data.modes.size()) {
            r.Fail("modes", "is not a list of six modes");
        } else {
            for (std::size_t i = 0; i < modes.size(); ++i) {
                const std::string path = JsonFieldReader::Index("modes", i);
                if (!modes[i].is_object()) {
                    r.Fail(path, "is not an object");
                    continue;
                }
                r.String(modes[i], path, "name", data.modes[i].name);
                r.String(modes[i], path, "blurb", data.modes[i].blurb);
            }
        }
    }
    if (const Json* m = Section(r, root, "messages")) {
        r.String(*m, "messages", "locked", data.lockedMessage);
        r.String(*m, "messages", "deathRace", data.deathRaceMessage);
        r.String(*m, "messages", "stuntRace", data.stuntRaceMessage);
        r.String(*m, "messages", "freeStyle", data.freeStyleMessage);
        r.String(*m, "messages", "timeUnlocked", data.timeUnlockedMessage);
    }
    if (const Json* l = Section(r, root, "links")) {
        Link(r, *l, "links", "moreGames", data.moreGamesUrl);
        Link(r, *l, "links", "social", data.socialUrl);
        Link(r, *l, "links", "privacyPolicy", data.privacyPolicyUrl);
        Link(r, *l, "links", "terms", data.termsUrl);
    }
    r.Array(root, "", "promotions", false, [&](const Json& p, const std::string& path) {
        if (!p.is_object()) {
            r.Fail(path, "is not an object; that promotion is left out");
            return;
        }
        Promotion promo;
        r.String(p, path, "name", promo.name);
        r.String(p, path, "analytics", promo.analytics);
        // Link runs first, so a refused address is reported for itself and then again here for the
        // whole promotion.
        if (!Link(r, p, path, "link", promo.link) || promo.name.empty()) {
            r.Fail(path, "needs a name and a link; that promotion is left out");
            return;
        }
        if (r.Has(p, "color")) {
            const Json& c = p["color"];
            // The size is checked before any element is read, and the loop stops at the first bad
            // one. [0.2, 0.5, 1] is taken, with alpha 1; [255, 0, 0] fails at its first number,
            // and the promotion is still added in its default colour.
            bool ok = c.is_array() && c.size() == 3;
            for (std::size_t k = 0; ok && k < 3; ++k)
                ok = c[k].is_number() && c[k].get<double>() >= 0.0 && c[k].get<double>() <= 1.0;
            if (ok)
                promo.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1.f};
            else
                r.Fail(JsonFieldReader::Child(path, "color"), "is not three numbers from 0 to 1");
        }
        data.promotions.push_back(std::move(promo));
    });
    return data;
}
