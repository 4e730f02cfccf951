#include "presentation/VideoPlayerHandler.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using namespace engine;

void VideoPlayerHandler::OnEnable() { StartRoutine(PlayVideo(), "PlayVideo"); }

void VideoPlayerHandler::OnDisable() {
    if (vp) vp->Stop();
}

Routine VideoPlayerHandler::PlayVideo() {
    if (!vp) {
        Log::Warning("VideoPlayerHandler on '" + gameObject().name() + "': no video player; nothing to show");
        co_return;
    }
    vp->Prepare();
    if (!vp->isPrepared()) co_await WaitSeconds(0.2f);
    if (!vp) co_return;
    // A slow preparation still binds: the player's texture exists from the start of
    // preparation and Play starts the clip as soon as it is ready.
    if (!vp->isPrepared())
        Log::Info("VideoPlayerHandler on '" + gameObject().name() +
                  "': video not ready after 0.2 s; playing when it is");
    if (rawimage)
        rawimage->texture = vp->texture();
    else
        Log::Warning("VideoPlayerHandler on '" + gameObject().name() + "': no raw image to show the video on");
    vp->Play();
}
