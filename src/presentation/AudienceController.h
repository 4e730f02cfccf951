#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

// A crowd that flickers through a set of pictures, one every half second of game time.
class AudienceController : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Texture>> mAudienceTextures;
    std::shared_ptr<engine::Material> mAudienceMaterial;

    void Start() override;
    int audienceIndex() const { return currentAudienceIndex; }

private:
    engine::Routine Flicker();

    int currentAudienceIndex = 0;
};
