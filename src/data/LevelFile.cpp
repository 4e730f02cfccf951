/*
 * Turns a level's JSON text into a LevelData, or into one error message. Load reads the file and
 * hands it to Parse, which sets the mode and number, then lets a LevelReader fill in the fields
 * and check them one by one. Only when every field has passed does the reader check the level as a
 * whole: waves against opponents, what each mode requires, and whether a race's paths pass its
 * check lines in order. All stages report to the same JsonFieldReader, which keeps the first
 * fault. A level with any fault is dropped, so half-filled values never reach the caller.
 */
#include "data/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "data/GameData.h"
#include "data/JsonFieldReader.h"
#include "data/TruckCatalogue.h"
#include "platform/core/TextFile.h"
#include "progress/GameMode.h"

namespace {

using Json = JsonFieldReader::Json;
using Range = JsonFieldReader::Range;

// Sizes the folder table and bounds the mode in both ModeFolder and Parse; a new mode needs this
// and a folder name together.
constexpr int kModes = 6;
constexpr int kMaxWaves = 3;  // the task releases at most a second and a third wave
// Indexed by mode number, so reordering the names would send a mode to another one's levels.
const char* const kFolders[kModes] = {"arena", "whirlpool", "deathrace", "stuntrace", "mudrace", "freestyle"};

// The names a prop's "kind" may have, the same twelve that LevelData::Prop lists. String quotes
// them all in its message when a kind is not among them.
const std::vector<std::string>& PropKinds() {
    static const std::vector<std::string> kinds = {"drum",   "woodbox",    "boost", "firering", "shield", "repair",
                                                   "health", "checkpoint", "chase", "flip",     "stunt",  "flipstunt"};
    return kinds;
}

Range Where() { return JsonFieldReader::Coordinate(); }
// The lower bound is exclusive, so a box with a zero side is refused.
Range Size() { return Range{0.0, 5000.0, true}; }
// Up to ten full turns either way.
Range Angle() { return Range::Between(-3600.0, 3600.0); }

// Which mode's screen shows a start countdown from three rigs.
bool NeedsThreeCameras(int mode) {
    return mode == GameMode::DeathRace || mode == GameMode::StuntRace || mode == GameMode::FreeStyle;
}
// Besides the finish itself, this decides whether check lines are required or forbidden.
bool NeedsFinish(int mode) {
    return mode == GameMode::DeathRace || mode == GameMode::StuntRace || mode == GameMode::MudRace;
}
// In these modes each wave's number must equal the opponents placed in it; see CheckWhole.
bool IsArena(int mode) { return mode == GameMode::Derby || mode == GameMode::Deadly; }

// Fills the level it is given by reference. The level's mode and number must be set before Read,
// as the closing checks depend on them.
class LevelReader {
public:
    LevelReader(JsonFieldReader& r, LevelData& level) : r_(r), level_(level) {}

    // The order of the reads decides which of several faults is reported, since only the first is
    // kept. Absent optional fields leave the defaults from LevelData in place.
    void Read(const Json& root) {
        if (!r_.Object(root, "",
                       {"name",   "ground",         "sky",        "blocks",       "ramps",     "mud",       "vortex",
                        "pit",    "playerPosition", "spawn",      "startCameras", "waypoints", "opponents", "waves",
                        "garage", "finish",         "failVolume", "checkLines",   "props",     "freeStyle", "route"}))
            return;
        r_.String(root, "", "name", level_.name, true);
        // Has must come first: the const operator[] of the JSON library has undefined behaviour
        // for a missing key. The same goes for the other single objects below.
        if (r_.Has(root, "ground")) ReadGround(root["ground"], "ground");
        if (r_.Has(root, "sky")) ReadSky(root["sky"], "sky");
        r_.Array(root, "", "blocks", false, [&](const Json& j, const std::string& at) { ReadBlock(j, at); });
        r_.Array(root, "", "ramps", false, [&](const Json& j, const std::string& at) { ReadRamp(j, at); });
        r_.Array(root, "", "mud", false, [&](const Json& j, const std::string& at) { ReadMud(j, at); });
        if (r_.Has(root, "vortex")) ReadVortex(root["vortex"], "vortex");
        if (r_.Has(root, "pit")) ReadPit(root["pit"], "pit");
        r_.Vec3(root, "", "playerPosition", level_.playerPosition, Where());
        if (r_.Has(root, "spawn")) level_.spawn = ReadPlacement(root["spawn"], "spawn");
        r_.Array(root, "", "startCameras", true, [&](const Json& j, const std::string& at) { ReadCamera(j, at); });
        // The entry is added before it is checked, so a fault leaves a default point behind; Parse
        // then discards the level with it.
        r_.Array(root, "", "waypoints", false, [&](const Json& j, const std::string& at) {
            r_.Vec3Value(j, at, level_.waypoints.emplace_back(), Where());
        });
        r_.Array(root, "", "opponents", false, [&](const Json& j, const std::string& at) { ReadOpponent(j, at); });
        r_.Array(root, "", "waves", true, [&](const Json& j, const std::string& at) {
            // Wave entries are bare numbers, which the keyed Int cannot read, so they are checked
            // by hand. Comparing as double refuses an integer too large for int before get<int>()
            // would narrow it.
            if (!j.is_number_integer() || j.get<double>() < 1 || j.get<double>() > 50)
                r_.Fail(at, "must be an integer from 1 to 50");
            else
                level_.waves.push_back(j.get<int>());
        });
        if (r_.Has(root, "garage")) {
            const LevelData::Placement p = ReadPlacement(root["garage"], "garage");
            level_.garage = LevelData::Garage{p.position, p.yaw};
        }
        if (r_.Has(root, "finish")) ReadFinish(root["finish"], "finish");
        if (r_.Has(root, "failVolume")) ReadFail(root["failVolume"], "failVolume");
        r_.Array(root, "", "checkLines", false, [&](const Json& j, const std::string& at) {
            if (r_.Object(j, at, {"position", "size", "yaw"})) level_.checkLines.push_back(ReadVolume(j, at));
        });
        r_.Array(root, "", "props", false, [&](const Json& j, const std::string& at) { ReadProp(j, at); });
        if (r_.Has(root, "freeStyle")) ReadFreeStyle(root["freeStyle"], "freeStyle");
        r_.Array(root, "", "route", false, [&](const Json& j, const std::string& at) {
            r_.Vec3Value(j, at, level_.route.emplace_back(), Where());
        });
        // The whole-level checks wait for clean fields: after a fault the lists stop filling, and
        // their lengths would mean nothing.
        if (r_.ok()) CheckWhole();
    }

private:
    void ReadGround(const Json& j, const std::string& at) {
        if (!r_.Object(j, at, {"size", "colorA", "colorB", "walls", "wallHeight"})) return;
        LevelData::Ground& g = level_.ground;
        r_.Vec2(j, at, "size", g.size, Range{1.0, 5000.0, false});
        r_.Color(j, at, "colorA", g.colorA);
        r_.Color(j, at, "colorB", g.colorB);
        r_.Bool(j, at, "walls", g.walls);
        r_.Float(j, at, "wallHeight", g.wallHeight, Size());
    }

    void ReadSky(const Json& j, const std::string& at) {
        if (!r_.Object(j, at,
                       {"top", "horizon", "ground", "sunEuler", "sunColor", "sunIntensity", "ambient", "fog",
                        "fogStart", "fogEnd"}))
            return;
        LevelData::Sky& s = level_.sky;
        r_.Color(j, at, "top", s.top);
        r_.Color(j, at, "horizon", s.horizon);
        r_.Color(j, at, "ground", s.ground);
        r_.Vec3(j, at, "sunEuler", s.sunEuler, Angle());
        r_.Color(j, at, "sunColor", s.sunColor);
        r_.Float(j, at, "sunIntensity", s.sunIntensity, Range::Between(0.0, 8.0));
        r_.Color(j, at, "ambient", s.ambient);
        r_.Color(j, at, "fog", s.fog);
        r_.Float(j, at, "fogStart", s.fogStart, Range::NonNegative());
        r_.Float(j, at, "fogEnd", s.fogEnd, Range::Positive());
        // Compared after both reads, so defaults take part: a file that sets only fogStart to 300
        // fails against the default fogEnd of 260.
        if (r_.ok() && s.fogEnd <= s.fogStart) r_.Fail(JsonFieldReader::Child(at, "fogEnd"), "must be above fogStart");
    }

    void ReadBlock(const Json& j, const std::string& at) {
        if (!r_.Object(j, at, {"position", "size", "euler", "color"})) return;
        LevelData::Block& b = level_.blocks.emplace_back();
        r_.Vec3(j, at, "position", b.position, Where(), true);
        r_.Vec3(j, at, "size", b.size, Size(), true);
        r_.Vec3(j, at, "euler", b.euler, Angle());
        r_.Color(j, at, "color", b.color);
    }

    void ReadRamp(const Json& j, const std::string& at) {
        if (!r_.Object(j, at, {"position", "size", "yaw", "color"})) return;
        LevelData::Ramp& ramp = level_.ramps.emplace_back();
        r_.Vec3(j, at, "position", ramp.position, Where(), true);
        r_.Vec3(j, at, "size", ramp.size, Size());
        r_.Float(j, at, "yaw", ramp.yaw, Angle());
        r_.Color(j, at, "color", ramp.color);
    }

    void ReadMud(const Json& j, const std::string& at) {
        if (!r_.Object(j, at, {"position", "size"})) return;
        LevelData::MudPatch& m = level_.mud.emplace_back();
        r_.Vec3(j, at, "position", m.position, Where(), true);
        r_.Vec2(j, at, "size", m.size, Size(), true);
    }

    // Reads into a local and then sets the optional, so the level has a vortex exactly when the
    // file names one. The strength may be left out and keeps its default; centre and radius may
    // not.
    void ReadVortex(const Json& j, const std::string& at) {
        if (!r_.Object(j, at, {"center", "radius", "strength"})) return;
        LevelData::Vortex v;
        r_.Vec3(j, at, "center", v.center, Where(), true);
        r_.Float(j, at, "radius", v.radius, Range{0.0, 500.0, true}, true);
        r_.Float(j, at, "strength", v.strength, Range{0.0, 1e6, true});
        level_.vortex = v;
    }

    void ReadPit(const Json& j, const std::string& at) {
        if (!r_.Object(j, at, {"center", "radius", "depth"})) return;
        LevelData::Pit p;
        r_.Vec3(j, at, "center", p.center, Where(), true);
        r_.Float(j, at, "radius", p.radius, Range{0.0, 500.0, true}, true);
        r_.Float(j, at, "depth", p.depth, Range{0.0, 500.0, true});
        level_.pit = p;
    }

    // Used for both the spawn point and the garage. On a fault it returns a default placement,
    // which the caller stores all the same; the recorded fault makes Parse refuse the level.
    LevelData::Placement ReadPlacement(const Json& j, const std::string& at) {
        LevelData::Placement p;
        if (!r_.Object(j, at, {"position", "yaw"})) return p;
        r_.Vec3(j, at, "position", p.position, Where(), true);
        r_.Float(j, at, "yaw", p.yaw, Angle());
        return p;
    }

    void ReadCamera(const Json& j, const std::string& at) {
        if (!r_.Object(j, at, {"position", "lookAt"})) return;
        LevelData::CameraRig& c = level_.startCameras.emplace_back();
        r_.Vec3(j, at, "position", c.position, Where(), true);
        r_.Vec3(j, at, "lookAt", c.lookAt, Where(), true);
        // A camera aimed at its own position would have no direction to look in.
        if (r_.ok() && c.position == c.lookAt)
            r_.Fail(JsonFieldReader::Child(at, "lookAt"), "must differ from position");
    }

    void ReadOpponent(const Json& j, const std::string& at) {
        if (!r_.Object(j, at, {"truck", "position", "yaw", "wave", "health", "maxSpeed", "paint"})) return;
        LevelData::Opponent& o = level_.opponents.emplace_back();
        // Levels may use only the trucks every catalogue is guaranteed to have.
        r_.Int(j, at, "truck", o.truck, Range::Between(0, TruckCatalogue::kMinTrucks - 1), true);
        r_.Vec3(j, at, "position", o.position, Where(), true);
        r_.Float(j, at, "yaw", o.yaw, Angle());
        // Waves count from 0 here, so the range is 0 to 2. Whether the level really has that wave
        // is settled in CheckWhole, once "waves" has been read.
        r_.Int(j, at, "wave", o.wave, Range::Between(0, kMaxWaves - 1));
        r_.Float(j, at, "health", o.health, Range::Between(0.0, 1e6));
        r_.Float(j, at, "maxSpeed", o.maxSpeed, Range::Between(0.0, 1000.0));
        r_.Color(j, at, "paint", o.paint);
    }

    // Does not check for unknown keys, because the accepted set differs: a finish also takes
    // "isSkidding". Callers must run Object on the value first.
    LevelData::Volume ReadVolume(const Json& j, const std::string& at) {
        LevelData::Volume v;
        r_.Vec3(j, at, "position", v.position, Where(), true);
        r_.Vec3(j, at, "size", v.size, Size());
        r_.Float(j, at, "yaw", v.yaw, Angle());
        return v;
    }

    void ReadFinish(const Json& j, const std::string& at) {
        if (!r_.Object(j, at, {"position", "size", "yaw", "isSkidding"})) return;
        LevelData::Finish f;
        f.volume = ReadVolume(j, at);
        r_.Bool(j, at, "isSkidding", f.isSkidding);
        level_.finish = f;
    }

    void ReadFail(const Json& j, const std::string& at) {
        if (r_.Object(j, at, {"position", "size", "yaw"})) level_.failVolume = ReadVolume(j, at);
    }

    void ReadProp(const Json& j, const std::string& at) {
        if (!r_.Object(j, at, {"kind", "position", "yaw", "size", "damage", "isTrigger", "target"})) return;
        LevelData::Prop& p = level_.props.emplace_back();
        r_.String(j, at, "kind", p.kind, true, PropKinds());
        r_.Vec3(j, at, "position", p.position, Where(), true);
        r_.Float(j, at, "yaw", p.yaw, Angle());
        // Unlike other sizes this one may be 0, which is also the default; the test below sorts
        // out mixtures such as [2, 0, 3].
        r_.Vec3(j, at, "size", p.size, Range::Between(0.0, 5000.0));
        r_.Float(j, at, "damage", p.damage, Range::Between(0.0, 1e6));
        r_.Bool(j, at, "isTrigger", p.isTrigger);
        r_.Vec3(j, at, "target", p.target, Where());
        // 0 everywhere means the kind's own size; a flat or partly zero size is a mistake.
        const bool zero = p.size == engine::Vector3(0.f);
        if (r_.ok() && !zero && (p.size.x <= 0.f || p.size.y <= 0.f || p.size.z <= 0.f))
            r_.Fail(JsonFieldReader::Child(at, "size"), "must be [0, 0, 0] or three numbers above 0");
    }

    void ReadFreeStyle(const Json& j, const std::string& at) {
        if (!r_.Object(j, at,
                       {"isPointLevel", "PointsRequired", "isFlipLevel", "FlipRequired", "IsJumpLevel", "JumpRequired",
                        "ObjectiveCount", "EarnedReward"}))
            return;
        LevelData::FreeStyleTask t;
        r_.Bool(j, at, "isPointLevel", t.isPointLevel);
        r_.Int(j, at, "PointsRequired", t.PointsRequired, Range::Between(0, 1000000));
        r_.Bool(j, at, "isFlipLevel", t.isFlipLevel);
        r_.Int(j, at, "FlipRequired", t.FlipRequired, Range::Between(0, 100));
        r_.Bool(j, at, "IsJumpLevel", t.IsJumpLevel);
        r_.Int(j, at, "JumpRequired", t.JumpRequired, Range::Between(0, 100));
        r_.Int(j, at, "ObjectiveCount", t.ObjectiveCount, Range::Between(1, 1000), true);
        r_.Int(j, at, "EarnedReward", t.EarnedReward, Range::Between(0, 1000000), true);
        // The goal checks compare fields with each other, which makes sense only when all of them
        // were read.
        if (!r_.ok()) return;
        auto field = [&](const char* key) { return JsonFieldReader::Child(at, key); };
        if (t.isPointLevel && t.PointsRequired < 1)
            r_.Fail(field("PointsRequired"), "must be at least 1 in a points level");
        if (t.isFlipLevel && t.FlipRequired < 1) r_.Fail(field("FlipRequired"), "must be at least 1 in a flip level");
        if (t.IsJumpLevel && t.JumpRequired < 1) r_.Fail(field("JumpRequired"), "must be at least 1 in a jump level");
        // The level is won when the count reaches 0: a count that disagrees with the goals
        // either wins early or never.
        const int expected =
            (t.isPointLevel ? 1 : 0) + (t.isFlipLevel ? t.FlipRequired : 0) + (t.IsJumpLevel ? t.JumpRequired : 0);
        if (expected == 0) r_.Fail(at, "must ask for points, flips or jumps");
        if (t.ObjectiveCount != expected)
            r_.Fail(field("ObjectiveCount"), "must be " + std::to_string(expected) + " for the goals set");
        level_.freeStyle = t;
    }

    // Checks what no single field can show. A fault does not end the method, so each check has to
    // cope with a level that failed an earlier one; the first fault in this order is the one
    // reported.
    void CheckWhole() {
        const int mode = level_.mode;
        const size_t cameras = level_.startCameras.size();
        // The countdown modes take exactly three rigs, the others three or more.
        if (NeedsThreeCameras(mode) ? cameras != 3 : cameras < 3)
            r_.Fail("startCameras",
                    NeedsThreeCameras(mode) ? "must have exactly 3 entries" : "must have at least 3 entries");
        if (level_.waves.empty()) r_.Fail("waves", "must have at least 1 entry");
        if (level_.waves.size() > static_cast<size_t>(kMaxWaves))
            r_.Fail("waves", "must have at most " + std::to_string(kMaxWaves) + " entries");
        // Waves are indexed from 0, so an opponent with wave 1 needs at least two entries in
        // "waves".
        for (size_t i = 0; i < level_.opponents.size(); ++i)
            if (static_cast<size_t>(level_.opponents[i].wave) >= level_.waves.size())
                r_.Fail(JsonFieldReader::Index("opponents", i) + ".wave", "names a wave the level does not have");
        // The two must agree exactly: waves [2, 1] needs two opponents with wave 0 and one with
        // wave 1.
        if (IsArena(mode))
            for (size_t k = 0; k < level_.waves.size(); ++k) {
                int count = 0;
                for (const auto& o : level_.opponents) count += o.wave == static_cast<int>(k) ? 1 : 0;
                if (count != level_.waves[k])
                    r_.Fail(JsonFieldReader::Index("waves", k), "asks for " + std::to_string(level_.waves[k]) +
                                                                    " opponents but the level has " +
                                                                    std::to_string(count) + " in that wave");
            }
        // Levels 1 to 5 release only the second wave's trucks at every transition: a third
        // wave there would never come and the level could not be won.
        if (IsArena(mode) && level_.number <= 5 && level_.waves.size() > 2)
            r_.Fail("waves", "must have at most 2 entries in levels 1 to 5");
        if (level_.waves.size() > 1 && !level_.garage)
            r_.Fail("garage", "is required when the level has more than one wave");
        // Two points are the least that make a loop to drive.
        if (!level_.opponents.empty() && level_.waypoints.size() < 2)
            r_.Fail("waypoints", "must have at least 2 entries when the level has opponents");
        if (NeedsFinish(mode) && !level_.finish) r_.Fail("finish", "is required in this mode");
        if (mode == GameMode::FreeStyle && !level_.freeStyle) r_.Fail("freeStyle", "is required in free style");
        if (mode != GameMode::FreeStyle && level_.freeStyle) r_.Fail("freeStyle", "belongs only in free-style levels");
        if (level_.pit) CheckPitFits();
        if (level_.route.size() == 1) r_.Fail("route", "must have no entry or at least 2");
        // Check lines are tested last, along paths made from the route, waypoints and opponents
        // read earlier.
        if (NeedsFinish(mode))
            CheckLinesOnTheWay();
        else if (!level_.checkLines.empty())
            r_.Fail("checkLines", "belongs only in race levels");
    }

    // A race is won on its course: the route, and the opponents' loop from where the first
    // opponent starts, must pass every check line in order, and reach the finish only once
    // past the first line after the last (a line beyond the finish could only be reached by
    // driving through the finish and back).
    void CheckLinesOnTheWay() {
        if (level_.checkLines.empty()) {
            r_.Fail("checkLines", "must have at least 1 entry in a race");
            return;
        }
        if (level_.route.size() < 2) {
            r_.Fail("route", "must have at least 2 entries in a race (the check lines are checked along it)");
            return;
        }
        // CourseFault sets faultLine_ only when it returns a text, so the index must be read
        // before the next call overwrites it.
        if (const std::string fault = CourseFault(level_.route, "the route"); !fault.empty())
            r_.Fail(JsonFieldReader::Index("checkLines", faultLine_), fault);
        if (level_.opponents.empty() || level_.waypoints.empty()) return;
        // The path runs from the first opponent's start through all waypoints and back to the
        // first one. Three waypoints give five points and four legs, so a line on the closing leg
        // is found too.
        std::vector<engine::Vector3> loop{level_.opponents.front().position};
        loop.insert(loop.end(), level_.waypoints.begin(), level_.waypoints.end());
        loop.push_back(level_.waypoints.front());
        // Reported under "waypoints", as it is the loop that misses the line; the text itself
        // names the line.
        if (const std::string fault = CourseFault(loop, "the opponents' loop"); !fault.empty())
            r_.Fail("waypoints", JsonFieldReader::Index("checkLines", faultLine_) + ": " + fault);
    }

    // What is wrong with a path along the course (and the line it concerns, in faultLine_),
    // or nothing.
    std::string CourseFault(const std::vector<engine::Vector3>& path, const std::string& what) {
        const std::vector<float> passes = Passes(path);
        const size_t lines = level_.checkLines.size();
        // Passes stops at the first line it misses, so the number passed is also the index of the
        // missed one: with three lines and one pass, the fault is at checkLines[1], "after
        // checkLines[0]".
        if (passes.size() < lines) {
            faultLine_ = passes.size();
            const std::string after =
                faultLine_ == 0 ? "" : " after " + JsonFieldReader::Index("checkLines", faultLine_ - 1);
            return what + " does not pass through it" + after + ", the way it faces";
        }
        // The search begins after the first line, so a finish crossed on the way to that line is
        // not held against the path.
        const float finish = ReachesFinish(path, passes.front());
        for (size_t k = 1; k < lines && finish >= 0.f; ++k)
            if (finish < passes[k]) {
                faultLine_ = k;
                return "lies past the finish: " + what + " reaches the finish before it";
            }
        return "";
    }

    // Where along the path (leg index + fraction) it passes each check line, forwards and in
    // order; as many as it passes before it misses one.
    std::vector<float> Passes(const std::vector<engine::Vector3>& path) const {
        std::vector<float> passes;
        size_t leg = 0;
        float past = -1.f;  // how far along `leg` the line before was passed
        for (const LevelData::Volume& line : level_.checkLines)
            for (;;) {
                if (leg + 1 >= path.size()) return passes;
                const float at = Crossing(line, path[leg], path[leg + 1]);
                // The leg is kept after a match, as one long leg may pass several lines: passes at
                // 0.25 and 0.75 both count if the lines come in that order. A line at 0.1 after
                // one at 0.25 does not, and the search moves on to later legs. Crossing's -1 is
                // never above `past`, so a miss moves on too.
                if (at > past) {
                    past = at;
                    passes.push_back(static_cast<float>(leg) + at);
                    break;
                }
                ++leg;
                past = -1.f;
            }
        return passes;
    }

    // Where along a-b (0 to 1) it enters the line's plane from behind within the box, or -1.
    static float Crossing(const LevelData::Volume& line, const engine::Vector3& a, const engine::Vector3& b) {
        const engine::Quaternion turn = engine::math::Euler(0.f, line.yaw, 0.f);
        const engine::Vector3 ahead = turn * engine::math::Forward(), right = turn * engine::math::Right();
        const float za = glm::dot(a - line.position, ahead), zb = glm::dot(b - line.position, ahead);
        // Only a move from behind to the plane or beyond counts; driving through backwards does
        // not. An end exactly on the plane belongs to the leg that arrives there, not to the one
        // that leaves, so a shared path point is not counted twice. It also keeps zb - za above 0
        // for the division.
        if (!(za < 0.f && zb >= 0.f)) return -1.f;
        const float t = -za / (zb - za);
        const engine::Vector3 p = a + (b - a) * t - line.position;
        const bool inside = std::abs(glm::dot(p, right)) <= line.size.x * 0.5f && std::abs(p.y) <= line.size.y * 0.5f;
        return inside ? t : -1.f;
    }

    // Where along the path (leg index + fraction) it first comes into the finish volume's
    // footprint after `from`, or -1.
    float ReachesFinish(const std::vector<engine::Vector3>& path, float from) const {
        if (!level_.finish) return -1.f;
        const LevelData::Volume& box = level_.finish->volume;
        const engine::Quaternion turn = engine::math::Euler(0.f, box.yaw, 0.f);
        const engine::Vector3 axes[2] = {turn * engine::math::Right(), turn * engine::math::Forward()};
        const float half[2] = {box.size.x * 0.5f, box.size.z * 0.5f};
        // Dropping the fraction gives the leg that `from` lies on; an entry on it still has to
        // come later than `from` to count.
        for (size_t leg = static_cast<size_t>(from); leg + 1 < path.size(); ++leg) {
            // The part of the leg inside the box's footprint, clipped axis by axis.
            float t0 = 0.f, t1 = 1.f;
            // Each axis narrows the stretch t0 to t1. With a = -10, d = 20 and a half size of 4
            // the leg is inside from 0.3 to 0.7. Once t0 passes t1 the leg misses the box.
            for (int i = 0; i < 2 && t0 <= t1; ++i) {
                const float a = glm::dot(path[leg] - box.position, axes[i]);
                const float d = glm::dot(path[leg + 1] - path[leg], axes[i]);
                // A leg parallel to this pair of sides would divide by almost 0. It is either
                // within them all along, leaving the stretch as it was, or outside, and t1 = -1
                // rules the leg out.
                if (std::abs(d) < 1e-6f) {
                    if (std::abs(a) > half[i]) t1 = -1.f;
                    continue;
                }
                const float ta = (-half[i] - a) / d, tb = (half[i] - a) / d;
                t0 = std::max(t0, std::min(ta, tb));
                t1 = std::min(t1, std::max(ta, tb));
            }
            const float at = static_cast<float>(leg) + t0;
            if (t0 <= t1 && at > from) return at;
        }
        return -1.f;
    }

    // The floor is built round the hole from boxes: the hole must lie inside the ground.
    void CheckPitFits() {
        const LevelData::Pit& p = *level_.pit;
        const engine::Vector2 half = level_.ground.size * 0.5f;
        if (std::abs(p.center.x) + p.radius >= half.x || std::abs(p.center.z) + p.radius >= half.y)
            r_.Fail("pit", "must lie inside the ground");
    }

    JsonFieldReader& r_;
    LevelData& level_;
    size_t faultLine_ = 0;  // the check line CourseFault found fault with
};

// The level number is the file name without folder and extension: "levels/arena/12.json" gives 12.
// An empty name, one with any non-digit, or a 0 gives 1, and the level then falls under the rule
// for levels 1 to 5.
int NumberFromFile(const std::string& file) {
    const std::string stem = std::filesystem::path(file).stem().string();
    int n = 0;
    for (char c : stem) {
        // The limit is tested before each multiplication, so n stays at or below 1000009 and
        // cannot overflow an int.
        if (c < '0' || c > '9' || n > 100000) return 1;
        n = n * 10 + (c - '0');
    }
    return stem.empty() || n < 1 ? 1 : n;
}

}  // namespace

// Never null: a mode out of range gets a placeholder name, so Path can still build a string from
// it.
const char* LevelFile::ModeFolder(int mode) { return mode >= 0 && mode < kModes ? kFolders[mode] : "unknown-mode"; }

// Mode 2 and number 7 give "levels/deathrace/7.json" under the game's data folder.
std::string LevelFile::Path(int mode, int number) {
    return GameData::Path(std::string("levels/") + ModeFolder(mode) + "/" + std::to_string(number) + ".json");
}

// The path goes on to Parse as the file name, so it starts the error messages and also supplies
// the level number.
std::optional<LevelData> LevelFile::Load(const std::string& path, int mode, std::string& error) {
    const std::optional<std::string> text = engine::TextFile::Read(path);
    if (!text) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    return Parse(*text, path, mode, error);
}

// Returns a level only when nothing was found wrong; otherwise `error` holds the first fault,
// starting with the file name. The mode is tested first because the level checks depend on it.
std::optional<LevelData> LevelFile::Parse(const std::string& text, const std::string& file, int mode,
                                          std::string& error) {
    JsonFieldReader r(file);
    if (mode < 0 || mode >= kModes) {
        r.Fail("", "mode " + std::to_string(mode) + " is not a game mode");
        error = r.error();
        return std::nullopt;
    }
    std::optional<Json> root = r.Parse(text);
    LevelData level;
    level.file = file;
    level.mode = mode;
    level.number = NumberFromFile(file);
    // A text that fails to parse leaves `root` empty with the fault already recorded, so the ok()
    // test below covers that case as well.
    if (root) LevelReader(r, level).Read(*root);
    if (!r.ok()) {
        error = r.error();
        return std::nullopt;
    }
    // Wipes any message left over from an earlier call that used the same string.
    error.clear();
    return level;
}
