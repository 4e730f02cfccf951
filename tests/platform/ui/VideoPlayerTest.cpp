#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/ui/VideoPlayer.h"

using namespace engine;

namespace {

// The clip's public settings may be edited while it plays; the player must stay within the
// picture it made and stop cleanly on a clip that can no longer be played.
TEST(VideoPlayer, EditingTheClipWhilePlayingNeitherOverrunsNorDividesByZero) {
    struct Case {
        const char* what;
        void (*edit)(VideoPlayer&);
        bool keepsPlaying;
    };
    const Case cases[] = {
        {"bigger picture", [](VideoPlayer& v) { v.width = 1024, v.height = 1024; }, true},
        {"no frames", [](VideoPlayer& v) { v.frameCount = 0; }, false},
        {"no frame rate", [](VideoPlayer& v) { v.frameRate = 0.f; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        auto& vp = GameObject::Create("video").AddComponent<VideoPlayer>();
        vp.width = 16;
        vp.height = 8;
        vp.frameCount = 10;
        vp.frameRate = 10.f;
        vp.isLooping = true;
        vp.Play();
        for (int i = 0; i < 5; ++i) engine.Tick(0.05f);
        ASSERT_TRUE(vp.isPlaying());
        LogCapture log;
        c.edit(vp);
        for (int i = 0; i < 40; ++i) engine.Tick(0.05f);
        EXPECT_EQ(vp.isPlaying(), c.keepsPlaying);
        EXPECT_EQ(vp.texture()->width(), 16);
        EXPECT_EQ(log.Count("VideoPlayer", LogLevel::Error), c.keepsPlaying ? 0 : 1);
    }
}

}  // namespace
