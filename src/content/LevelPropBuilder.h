#pragma once

#include "data/LevelData.h"
#include "platform/core/GameObject.h"

// One prop or pickup of a level (drum, wooden box, boost pad, fire ring, shield, repair,
// health, checkpoint, chase volume, flip element, stunt zones): its look, its collider or
// trigger, its tag and its behaviour.
class LevelPropBuilder {
public:
    static engine::GameObject& Build(const LevelData::Prop& prop, engine::Transform* parent);
};
