#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"

// The parts of a truck's body the model builder draws, in metres in the truck's frame.
struct TruckShape {
    engine::Vector3 cab{1.9f, 0.9f, 1.5f};  // width, height, length
    float cabAt = 0.5f;                     // the cab's centre ahead of the body's
    engine::Vector3 bed{0.f};               // an open bed behind the cab; zero for none
    float cage = 0.f;                       // a roll cage's height over the cab; zero for none
    int lights = 2;                         // headlamps across the front
    int exhausts = 0;                       // stacks behind the cab
    float bumper = 0.3f;                    // depth of the bumpers front and back
};

// One truck of data/trucks.json: how it looks, how it drives, what it costs.
struct TruckEntry {
    std::string name;
    // Look: "pickup", "muscle", "van", "buggy", "tanker", "sport" — the body the model builder
    // draws; paint is the body colour, accent the trim and cab details.
    std::string body = "pickup";
    engine::Vector4 paint{0.9f, 0.45f, 0.08f, 1.f};
    engine::Vector4 accent{0.1f, 0.1f, 0.11f, 1.f};
    engine::Vector4 rim{0.75f, 0.75f, 0.78f, 1.f};
    // Dimensions: the body box and the wheels.
    engine::Vector3 bodySize{2.2f, 0.7f, 4.2f};
    float wheelRadius = 0.85f;
    float wheelWidth = 0.7f;
    float track = 2.7f;      // wheel centre to wheel centre across
    float wheelbase = 2.6f;  // front axle to rear axle
    TruckShape shape;
    // Drive: mass (kg), tuning of the vehicle controller.
    float mass = 2000.f;
    float engineTorque = 7000.f;
    // The truck's real top speed in km/h; `topSpeed` below is only the garage bar's fill.
    float maxspeed = 120.f;
    float brakeTorque = 4000.f;
    float minEngineRPM = 1000.f;
    float grip = 1.f;  // tyre friction factor
    // Combat and the garage.
    float health = 100.f;
    int price = 0;
    // Garage bars, 0 to 1: what the garage shows, not what the truck does.
    float acceleration = 0.5f;
    float healthStat = 0.5f;
    float topSpeed = 0.5f;
};

// The truck catalogue, in garage order (truck i at entry i).
class TruckCatalogue {
public:
    // The catalogue needs at least this many trucks (the lend-a-truck draw uses 1..14).
    static constexpr int kMinTrucks = 15;

    // Reads and checks a catalogue; on a fault nothing is returned and `error` names the
    // file and the field.
    static std::optional<TruckCatalogue> Load(const std::string& path, std::string& error);
    // The same checks on a text already read; `file` names it in the error.
    static std::optional<TruckCatalogue> Parse(const std::string& text, const std::string& file, std::string& error);
    // data/trucks.json, loaded once; an unreadable catalogue logs its error and yields a
    // built-in catalogue of plain trucks so the game still runs.
    static const TruckCatalogue& Shipped();

    int size() const { return static_cast<int>(trucks.size()); }
    // Entry i, or entry 0 with a warning for an index out of range.
    const TruckEntry& At(int index) const;

    std::vector<TruckEntry> trucks;
};
