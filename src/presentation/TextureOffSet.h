#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/render/MeshRenderer.h"

// Scrolls the object's own copy of its material horizontally, 0.2 texture widths a second.
class TextureOffSet : public engine::Component {
public:
    void Start() override;
    void FixedUpdate() override;

private:
    float scrollSpeed = -0.2f;
    engine::Handle<engine::MeshRenderer> rend;
    float startTime = 0.f;
};
