#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/VideoPlayer.h"

// Prepares the scene's video each time it is enabled, shows it on the raw image and plays it.
class VideoPlayerHandler : public engine::Component {
public:
    engine::Handle<engine::VideoPlayer> vp;
    engine::Handle<engine::RawImage> rawimage;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine PlayVideo();
};
