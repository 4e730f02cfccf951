#pragma once

#include <string>

class GamePlayHud;

// What a built-in driver does once its run has an outcome: nothing (tests), leave the program
// (headless), or the next level or a restart (the window's demo), `delay` real seconds later.
class AfterTheRun {
public:
    enum class Then { Stay, Quit, Continue };
    Then then = Then::Stay;
    float delay = 6.f;

    // Called every frame after the outcome; acts once. `driver` names the driver in the log.
    void Step(GamePlayHud& hud, const std::string& driver);

private:
    float since_ = 0.f;
    bool done_ = false;
};
