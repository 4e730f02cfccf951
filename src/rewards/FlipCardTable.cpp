/*
 * Reads the hourly bonus's card file into a table, giving the caller either a table that passed
 * its checks or an empty optional. One reader object gathers failures from the file read, the
 * parse and the field checks, so the steps run on without returning early. Load asks that reader
 * for the verdict at the end, logs the error and drops the partly filled table.
 */
#include "rewards/FlipCardTable.h"

#include "data/DataFileText.h"
#include "data/GameData.h"
#include "data/JsonFieldReader.h"
#include "platform/core/Log.h"

std::optional<FlipCardTable> FlipCardTable::Load(const std::filesystem::path& file, const std::string& shownName) {
    using Range = JsonFieldReader::Range;
    JsonFieldReader r(shownName);
    const std::string text = DataFileText::Read(file, r);
    FlipCardTable out;
    if (auto root = r.ok() ? r.Parse(text) : std::nullopt;
        root && r.Object(*root, "", {"title", "hint", "backColor", "faces", "cards"})) {
        r.String(*root, "", "title", out.title, true);
        r.String(*root, "", "hint", out.hint, true);
        r.Color(*root, "", "backColor", out.backColor, true);
        r.Array(*root, "", "faces", true, [&](const JsonFieldReader::Json& f, const std::string& path) {
            if (!r.Object(f, path, {"name", "coins", "color"})) return;
            Face face;
            r.String(f, path, "name", face.name, true);
            r.Int(f, path, "coins", face.coins, Range::Between(1, 1'000'000), true);
            r.Color(f, path, "color", face.color, true);
            out.faces.push_back(face);
        });
        // A rejected entry is left out of the list, so the count means something only while no
        // error stands. An empty list or four faces fail here; three pass.
        if (r.ok() && (out.faces.empty() || out.faces.size() > kMaxFaces))
            r.Fail("faces", "must list 1 to " + std::to_string(kMaxFaces) + " faces, one per reward level");
        r.Array(*root, "", "cards", true, [&](const JsonFieldReader::Json& c, const std::string& path) {
            if (!r.Object(c, path, {"delay"})) return;
            float delay = 0.f;
            r.Float(c, path, "delay", delay, Range::Between(0, 60), true);
            // Stored even when the number was refused, since the final check then discards the
            // whole table.
            out.delays.push_back(delay);
        });
        if (r.ok() && out.delays.empty()) r.Fail("cards", "must list at least 1 card");
    }
    if (!r.ok()) {
        engine::Log::Error(r.error());
        return std::nullopt;
    }
    return out;
}

std::optional<FlipCardTable> FlipCardTable::LoadShipped() {
    return Load(GameData::Path(kFileName), std::string("data/") + kFileName);
}
