#include "data/TruckCatalogue.h"

#include "data/GameData.h"
#include "data/JsonFieldReader.h"
#include "platform/core/Log.h"
#include "platform/core/TextFile.h"

namespace {

using Json = JsonFieldReader::Json;
using Range = JsonFieldReader::Range;

const std::vector<std::string>& BodyKinds() {
    static const std::vector<std::string> kinds = {"pickup", "muscle", "van", "buggy", "tanker", "sport"};
    return kinds;
}

// Zero is refused for the cab but allowed for the bed and cage, where it means the truck has none.
// cabAt is signed: -1 puts the cab's centre a metre behind the body's.
void ReadShape(JsonFieldReader& r, const Json& j, const std::string& at, TruckShape& s) {
    if (!r.Object(j, at, {"cab", "cabAt", "bed", "cage", "lights", "exhausts", "bumper"})) return;
    const Range part = Range::Between(0.0, 20.0);
    r.Vec3(j, at, "cab", s.cab, Range{0.0, 20.0, true});
    r.Float(j, at, "cabAt", s.cabAt, Range::Between(-10.0, 10.0));
    r.Vec3(j, at, "bed", s.bed, part);
    r.Float(j, at, "cage", s.cage, part);
    r.Int(j, at, "lights", s.lights, Range::Between(0, 8));
    r.Int(j, at, "exhausts", s.exhausts, Range::Between(0, 4));
    r.Float(j, at, "bumper", s.bumper, Range::Between(0.0, 2.0));
}

void ReadTruck(JsonFieldReader& r, const Json& j, const std::string& at, TruckEntry& t) {
    if (!r.Object(j, at, {"name",         "body",         "paint",       "accent",       "rim",   "bodySize",
                          "wheelRadius",  "wheelWidth",   "track",       "wheelbase",    "shape", "mass",
                          "engineTorque", "maxspeed",     "brakeTorque", "minEngineRPM", "grip",  "health",
                          "price",        "acceleration", "healthStat",  "topSpeed"}))
        return;
    // The `true` shuts out zero itself: a track of 0 is refused, 0.1 passes.
    const Range dimension{0.0, 20.0, true};
    r.String(j, at, "name", t.name, true);
    r.String(j, at, "body", t.body, true, BodyKinds());
    r.Color(j, at, "paint", t.paint, true);
    r.Color(j, at, "accent", t.accent);
    r.Color(j, at, "rim", t.rim);
    r.Vec3(j, at, "bodySize", t.bodySize, dimension);
    r.Float(j, at, "wheelRadius", t.wheelRadius, Range{0.0, 5.0, true});
    r.Float(j, at, "wheelWidth", t.wheelWidth, Range{0.0, 5.0, true});
    r.Float(j, at, "track", t.track, dimension);
    r.Float(j, at, "wheelbase", t.wheelbase, dimension);
    // Without a shape the entry keeps TruckShape's defaults. Has comes first because indexing a
    // const Json needs the key to exist.
    if (r.Has(j, "shape")) ReadShape(r, j["shape"], at + ".shape", t.shape);
    // Health divides the damage taken, mass the forces: neither may be zero.
    r.Float(j, at, "mass", t.mass, Range{0.0, 100000.0, true}, true);
    r.Float(j, at, "engineTorque", t.engineTorque, Range{0.0, 1e6, true}, true);
    r.Float(j, at, "maxspeed", t.maxspeed, Range{0.0, 1000.0, true}, true);
    r.Float(j, at, "brakeTorque", t.brakeTorque, Range::Between(0.0, 1e6));
    r.Float(j, at, "minEngineRPM", t.minEngineRPM, Range::Between(0.0, 20000.0));
    r.Float(j, at, "grip", t.grip, Range{0.0, 10.0, true}, true);
    r.Float(j, at, "health", t.health, Range{0.0, 1e6, true}, true);
    r.Int(j, at, "price", t.price, Range::Between(0, 100000000), true);
    // Nothing ties these bars to engineTorque, health or maxspeed, so retuning a truck leaves them
    // unchanged until they are edited too.
    r.Float(j, at, "acceleration", t.acceleration, Range::Unit(), true);
    r.Float(j, at, "healthStat", t.healthStat, Range::Unit(), true);
    r.Float(j, at, "topSpeed", t.topSpeed, Range::Unit(), true);
}

std::optional<TruckCatalogue> ParseCatalogue(const std::string& text, const std::string& file, std::string& error) {
    JsonFieldReader r(file);
    TruckCatalogue catalogue;
    if (std::optional<Json> root = r.Parse(text); root && r.Object(*root, "", {"trucks"})) {
        // The entry is appended first and filled in place; the reference holds because nothing
        // else is appended until ReadTruck returns. A half-read entry never gets out, as a fault
        // discards the whole catalogue.
        r.Array(*root, "", "trucks", true,
                [&](const Json& j, const std::string& at) { ReadTruck(r, j, at, catalogue.trucks.emplace_back()); });
        if (r.ok() && catalogue.size() < TruckCatalogue::kMinTrucks)
            r.Fail("trucks", "must have at least " + std::to_string(TruckCatalogue::kMinTrucks) + " entries");
        // Indexing entry 0 relies on the count check above: a short or empty list has already
        // failed by now.
        if (r.ok() && catalogue.trucks[0].price != 0)
            r.Fail("trucks[0].price", "must be 0: the first truck is always free");
    }
    if (!r.ok()) {
        error = r.error();
        return std::nullopt;
    }
    error.clear();
    return catalogue;
}

// Plain trucks in a few colours, for a game whose catalogue could not be read.
TruckCatalogue BuiltIn() {
    TruckCatalogue catalogue;
    for (int i = 0; i < TruckCatalogue::kMinTrucks; ++i) {
        TruckEntry& t = catalogue.trucks.emplace_back();
        t.name = "Truck " + std::to_string(i + 1);
        // The cast avoids integer division, which would give 0 for each truck. Truck 0 is painted
        // (0.3, 0.8, 0.5) and truck 14, with hue 14/15, about (0.86, 0.33, 0.22).
        const float hue = static_cast<float>(i) / TruckCatalogue::kMinTrucks;
        t.paint = {0.3f + 0.6f * hue, 0.8f - 0.5f * hue, 0.2f + 0.3f * (1.f - hue), 1.f};
        // Truck 0 stays free, as ParseCatalogue demands of a file; truck 14 costs 14000.
        t.price = i * 1000;
    }
    return catalogue;
}

}  // namespace

std::optional<TruckCatalogue> TruckCatalogue::Load(const std::string& path, std::string& error) {
    const std::optional<std::string> text = engine::TextFile::Read(path);
    if (!text) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    return ParseCatalogue(*text, path, error);
}

std::optional<TruckCatalogue> TruckCatalogue::Parse(const std::string& text, const std::string& file,
                                                    std::string& error) {
    return ParseCatalogue(text, file, error);
}

const TruckCatalogue& TruckCatalogue::Shipped() {
    // The lambda runs once, on the first call, so later edits to the file are not picked up.
    static const TruckCatalogue shipped = [] {
        std::string error;
        if (std::optional<TruckCatalogue> loaded = Load(GameData::Path("trucks.json"), error)) return *loaded;
        engine::Log::Error("TruckCatalogue: " + error + "; using plain built-in trucks");
        return BuiltIn();
    }();
    return shipped;
}

const TruckEntry& TruckCatalogue::At(int index) const {
    static const TruckEntry plain;
    // The sign is tested before the cast, which would turn -1 into a huge index. With 15 trucks,
    // index 15 falls through to truck 0.
    if (index >= 0 && index < size()) return trucks[static_cast<size_t>(index)];
    if (trucks.empty()) {
        engine::Log::Warning("TruckCatalogue: empty catalogue; using a plain truck");
        return plain;
    }
    engine::Log::Warning("TruckCatalogue: no truck " + std::to_string(index) + " in a catalogue of " +
                         std::to_string(size()) + "; using truck 0");
    return trucks.front();
}
