#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace engine {
class GameObject;
}
class LevelCardStarsManager;
class MainMenuScript;
class SpriteAnimation;

// What every mode's level button does: shows its stars and the newest level's border,
// reveals the open levels (the newest with its padlock animation), keeps the others locked,
// and on press picks the level and opens the garage. The members differ only in the mode.
class LevelButtonBase : public engine::Component {
public:
    int level = 1;
    engine::Handle<SpriteAnimation> locked;
    engine::Handle<MainMenuScript> menu;
    engine::Handle<LevelCardStarsManager> starsManager;
    engine::Handle<engine::GameObject> BorderImage;
    int stars = 0;
    // Scene data: start the level at once instead of opening the garage first.
    bool startsDirectly = false;

    static constexpr float kFirstRevealSeconds = 1.f;
    static constexpr float kSecondRevealSeconds = 1.2f;

    int mode() const { return mode_; }
    // U: the stored count of opened levels of this mode (default 1).
    int UnlockedLevels() const;
    // C: the run-state current level of this mode.
    int CurrentLevel() const;
    // Open now: the button only ever starts a level at or below the current one.
    bool IsOpen() const { return level <= CurrentLevel(); }

    void OnEnable() override;
    void refreshLevel();
    void OnPlayPressed();
    // The display steps and the reveal, as when the button becomes active.
    void Redraw();

protected:
    explicit LevelButtonBase(int mode) : mode_(mode) {}

private:
    engine::Routine Reveal();
    void SetInteractable(bool value);
    int mode_;
};
