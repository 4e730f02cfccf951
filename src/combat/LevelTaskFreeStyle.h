#pragma once

#include <string>

#include "data/LevelData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

// The goals of a free-style level: a points total, flips and long jumps. The level is won
// when every objective step is done.
class LevelTaskFreeStyle : public engine::Component {
public:
    static inline engine::Handle<LevelTaskFreeStyle> instance;

    // The level's goals; the flip and jump counts go down and the flags off as they are met.
    LevelData::FreeStyleTask goals;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    // Fills the goals from level data.
    void Configure(const LevelData::FreeStyleTask& task);
    // Whether goals can be met: each asked-for goal needs a count above zero, and the
    // objective count must be one for the points plus one per flip and per jump. On a
    // fault `error` names the field.
    static bool Validate(const LevelData::FreeStyleTask& task, std::string& error);
    // The objective count the goals add up to.
    static int StepsOf(const LevelData::FreeStyleTask& task);

    engine::GameObject* mainCamera() const { return MainCamera.get(); }
    engine::GameObject* canvas() const { return Canvas.get(); }

private:
    engine::Routine FindPlayer();

    engine::Handle<engine::GameObject> MainCamera;
    engine::Handle<engine::GameObject> Canvas;
    engine::Handle<engine::GameObject> Player;
};
