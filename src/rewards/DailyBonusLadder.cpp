/*
 * Loads the daily ladder from a JSON file, checking it field by field, and puts coin amounts into
 * the reward sentences. Load sends the reads through one JsonFieldReader and looks at its ok() at
 * the end, so a caller gets either a complete ladder or nothing, never a partly read one.
 */
#include "rewards/DailyBonusLadder.h"

#include "data/DataFileText.h"
#include "data/GameData.h"
#include "data/JsonFieldReader.h"
#include "platform/core/Log.h"

namespace Kestrel {

std::string WithAmount(std::string text, int amount) {
    const std::string token = "{amount}", value = std::to_string(amount);
    // The search resumes after the inserted number, so replaced text is not scanned again: "Win
    // {amount}" with 50 is changed at position 4 and searched on from position 6.
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
        text.replace(at, token.size(), value);
    return text;
}

std::optional<DailyBonusLadder> DailyBonusLadder::Load(const std::filesystem::path& file, const std::string& shownName,
                                                       int truckCount) {
    using Range = JsonFieldReader::Range;
    JsonFieldReader r(shownName);
    const std::string text = DataFileText::Read(file, r);
    DailyBonusLadder out;
    // Parsing is skipped when reading the file has already failed, so the text of a failed read is
    // not parsed.
    if (auto root = r.ok() ? r.Parse(text) : std::nullopt;
        root && r.Object(*root, "", {"title", "coinsReward", "truckReward", "ownedTruckReward", "entries"})) {
        r.String(*root, "", "title", out.title, true);
        r.String(*root, "", "coinsReward", out.coinsReward, true);
        r.String(*root, "", "truckReward", out.truckReward, true);
        r.String(*root, "", "ownedTruckReward", out.ownedTruckReward, true);
        r.Array(*root, "", "entries", true, [&](const JsonFieldReader::Json& e, const std::string& path) {
            if (!r.Object(e, path, {"type", "coins", "truck", "color"})) return;
            Entry entry;
            std::string type;
            r.String(e, path, "type", type, true, {"coins", "truck"});
            entry.type = type == "truck" ? BonusType::Truck : BonusType::Coins;
            if (entry.type == BonusType::Coins) {
                r.Int(e, path, "coins", entry.integer, Range::Between(1, 1'000'000), true);
            } else {
                // Truck entries start at index 1 and end at the last truck: a truckCount of 8
                // accepts 1 to 7. With a count of 0 the upper limit is 1,000.
                r.Int(e, path, "truck", entry.integer, Range::Between(1, truckCount > 0 ? truckCount - 1 : 1'000),
                      true);
                r.Int(e, path, "coins", entry.coinValue, Range::Between(1, 1'000'000), true);
            }
            r.Color(e, path, "color", entry.color, true);
            out.entries.push_back(entry);
        });
        // Tested only while nothing has failed, since an earlier error may itself be why the list
        // is empty.
        if (r.ok() && out.entries.empty()) r.Fail("entries", "must list at least 1 entry");
    }
    if (!r.ok()) {
        engine::Log::Error(r.error());
        return std::nullopt;
    }
    return out;
}

std::optional<DailyBonusLadder> DailyBonusLadder::LoadShipped(int truckCount) {
    return Load(GameData::Path(kFileName), std::string("data/") + kFileName, truckCount);
}

}  // namespace Kestrel
