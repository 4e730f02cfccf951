#include "menu/MenuData.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "data/GameData.h"
#include "platform/core/Log.h"
#include "progress/Constant.h"

using nlohmann::json;

namespace {

class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}

    void Bad(const std::string& field, const std::string& why) const {
        engine::Log::Warning("MenuData: " + file_ + ": field '" + field + "' " + why + "; the default is kept");
    }

    void Text(const json& object, const char* key, const std::string& path, std::string& out) const {
        if (!object.contains(key)) return;
        const json& value = object[key];
        if (!value.is_string() || value.get<std::string>().empty()) {
            Bad(path, "is not a non-empty string");
            return;
        }
        out = value.get<std::string>();
    }

    bool Link(const json& object, const char* key, const std::string& path, std::string& out) const {
        std::string value;
        Text(object, key, path, value);
        if (value.empty()) return false;
        if (value.rfind("https://", 0) != 0 && value.rfind("http://", 0) != 0 && value.rfind("market://", 0) != 0) {
            Bad(path, "is not an http, https or market address");
            return false;
        }
        out = value;
        return true;
    }

private:
    std::string file_;
};

}  // namespace

std::string MenuData::DefaultPath() { return GameData::Path("menu.json"); }

MenuData MenuData::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        engine::Log::Warning("MenuData: " + path + " cannot be read; the built-in menu texts are used");
        return MenuData{};
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), path);
}

MenuData MenuData::Parse(std::string_view text, const std::string& fileName) {
    MenuData data;
    data.moreGamesUrl = Constant::More_App_URL;
    data.socialUrl = Constant::Fb_App_URL;
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Warning("MenuData: " + fileName + " is not a JSON object; the built-in menu texts are used");
        return data;
    }
    const Reader read(fileName);
    read.Text(root, "title", "title", data.title);
    read.Text(root, "tagline", "tagline", data.tagline);
    read.Text(root, "exitQuestion", "exitQuestion", data.exitQuestion);
    read.Text(root, "consentText", "consentText", data.consentText);
    read.Text(root, "rateQuestion", "rateQuestion", data.rateQuestion);

    if (root.contains("modes")) {
        const json& modes = root["modes"];
        if (!modes.is_array() || modes.size() != data.modes.size()) {
            read.Bad("modes", "is not a list of six modes");
        } else {
            for (std::size_t i = 0; i < modes.size(); ++i) {
                const std::string path = "modes[" + std::to_string(i) + "]";
                if (!modes[i].is_object()) {
                    read.Bad(path, "is not an object");
                    continue;
                }
                read.Text(modes[i], "name", path + ".name", data.modes[i].name);
                read.Text(modes[i], "blurb", path + ".blurb", data.modes[i].blurb);
            }
        }
    }
    if (root.contains("messages")) {
        const json& m = root["messages"];
        if (!m.is_object()) {
            read.Bad("messages", "is not an object");
        } else {
            read.Text(m, "locked", "messages.locked", data.lockedMessage);
            read.Text(m, "deathRace", "messages.deathRace", data.deathRaceMessage);
            read.Text(m, "stuntRace", "messages.stuntRace", data.stuntRaceMessage);
            read.Text(m, "freeStyle", "messages.freeStyle", data.freeStyleMessage);
            read.Text(m, "timeUnlocked", "messages.timeUnlocked", data.timeUnlockedMessage);
        }
    }
    if (root.contains("links")) {
        const json& l = root["links"];
        if (!l.is_object()) {
            read.Bad("links", "is not an object");
        } else {
            read.Link(l, "moreGames", "links.moreGames", data.moreGamesUrl);
            read.Link(l, "social", "links.social", data.socialUrl);
            read.Link(l, "privacyPolicy", "links.privacyPolicy", data.privacyPolicyUrl);
            read.Link(l, "terms", "links.terms", data.termsUrl);
        }
    }
    if (root.contains("promotions")) {
        const json& list = root["promotions"];
        if (!list.is_array()) {
            read.Bad("promotions", "is not a list");
        } else {
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::string path = "promotions[" + std::to_string(i) + "]";
                const json& p = list[i];
                if (!p.is_object()) {
                    read.Bad(path, "is not an object; that promotion is left out");
                    continue;
                }
                Promotion promo;
                read.Text(p, "name", path + ".name", promo.name);
                read.Text(p, "analytics", path + ".analytics", promo.analytics);
                if (!read.Link(p, "link", path + ".link", promo.link) || promo.name.empty()) {
                    read.Bad(path, "needs a name and a link; that promotion is left out");
                    continue;
                }
                if (p.contains("color")) {
                    const json& c = p["color"];
                    bool ok = c.is_array() && c.size() == 3;
                    for (std::size_t k = 0; ok && k < 3; ++k)
                        ok = c[k].is_number() && c[k].get<double>() >= 0.0 && c[k].get<double>() <= 1.0;
                    if (ok)
                        promo.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1.f};
                    else
                        read.Bad(path + ".color", "is not three numbers from 0 to 1");
                }
                data.promotions.push_back(std::move(promo));
            }
        }
    }
    return data;
}
