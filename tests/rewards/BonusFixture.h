#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/services/AnalyticsRecorder.h"
#include "platform/services/DateTime.h"
#include "platform/services/PrefStore.h"
#include "platform/services/WallClock.h"
#include "platform/ui/UISystem.h"
#include "progress/TimeManagement.h"
#include "rewards/HourlyBonus.h"

// A zone with one daylight-saving change: `before` ahead of universal time until the change,
// `after` from it on. Moved by hand like the fake clock.
class ZoneClock final : public engine::WallClock {
public:
    ZoneClock(engine::DateTime utc, engine::DateTime changeUtc, int beforeMinutes, int afterMinutes)
        : utc_(utc), change_(changeUtc), before_(0, 0, beforeMinutes, 0), after_(0, 0, afterMinutes, 0) {}
    engine::DateTime UtcNow() const override { return utc_; }
    engine::TimeSpan UtcOffsetAt(engine::DateTime utc) const override { return utc < change_ ? before_ : after_; }
    void Advance(engine::TimeSpan span) { utc_ += span; }

private:
    engine::DateTime utc_, change_;
    engine::TimeSpan before_, after_;
};

// Fresh store, analytics recorder and a wall clock in a zone with a daylight-saving change
// (spring forward on 2027-03-28 at 01:00 UTC, from one hour ahead to two); the engine's
// clock is ticked by hand.
struct BonusFixture : ::testing::Test {
    engine::Engine engine;
    engine::PrefStore::Scope store{engine::PrefStore::OpenInMemory()};
    engine::AnalyticsRecorder* analytics = nullptr;
    std::unique_ptr<engine::AnalyticsSink::Scope> analyticsScope;
    ZoneClock* clock = nullptr;
    std::unique_ptr<engine::WallClock::Scope> clockScope;

    static engine::DateTime At(int y, int mo, int d, int h, int mi = 0) {
        return *engine::DateTime::FromParts(y, mo, d, h, mi);
    }
    static engine::DateTime SpringForward() { return At(2027, 3, 28, 1); }

    BonusFixture() {
        auto recorder = std::make_unique<engine::AnalyticsRecorder>();
        analytics = recorder.get();
        analyticsScope = std::make_unique<engine::AnalyticsSink::Scope>(std::move(recorder));
        auto zone = std::make_unique<ZoneClock>(At(2027, 3, 20, 9), SpringForward(), 60, 120);
        clock = zone.get();
        clockScope = std::make_unique<engine::WallClock::Scope>(std::move(zone));
        engine.System<engine::UISystem>().screenSize({1920.f, 1080.f});
        engine::Random::InitState(7);
    }
    ~BonusFixture() override {
        Kestrel::TimeManagement::instance.Reset();
        Kestrel::HourlyBonus::instance.Reset();
    }
    engine::PrefStore& prefs() { return engine::PrefStore::Instance(); }
    void Advance(engine::TimeSpan span) { clock->Advance(span); }
    // Ticks `seconds` of game time in frames of 1/60 s, moving the wall clock along.
    void Play(float seconds) {
        const int frames = static_cast<int>(seconds * 60.f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            clock->Advance(engine::TimeSpan::FromSeconds(1.0 / 60.0));
            engine.Tick(1.f / 60.f);
        }
    }
};
