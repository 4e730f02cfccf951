#include "content/LevelPropBuilder.h"

#include "platform/core/Transform.h"

engine::GameObject& LevelPropBuilder::Build(const LevelData::Prop& prop, engine::Transform* parent) {
    engine::GameObject& go = engine::GameObject::Create(prop.kind, parent);
    go.transform().localPosition(prop.position);
    go.transform().localEulerAngles({0.f, prop.yaw, 0.f});
    return go;
}
