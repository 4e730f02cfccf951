/*
 * Checks picture sequences and video playback on UI widgets by ticking a test scene and looking at
 * what the widget shows after each tick. Sprite tests compare the image against the component's
 * own list, so a result is an index into that list. Components read their fields when enabled, so
 * the tests either fill them while the object is inactive or switch the component off and on after
 * filling them. The video tests share a scene with a one-second clip and a chosen preparation
 * time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/LogCapture.h"
#include "platform/core/Time.h"
#include "platform/ui/UiTestScene.h"
#include "presentation/SpriteAnimation.h"
#include "presentation/SpriteAnimationManager.h"
#include "presentation/SpriteFactory.h"
#include "presentation/VideoPlayerHandler.h"

using namespace engine;

namespace {

// Gives each sprite a texture of its own, which is what lets Shown tell them apart.
std::vector<Sprite> Frames(int n) {
    std::vector<Sprite> out;
    for (int i = 0; i < n; ++i) out.emplace_back(std::make_shared<Texture>(4, 4, "frame" + std::to_string(i)));
    return out;
}

// Returns the index of the picture on show, or -1 when the image holds none of the given frames,
// as after it has been blanked.
int Shown(const Image& image, const std::vector<Sprite>& frames) {
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (image.sprite() == frames[i]) return static_cast<int>(i);
    return -1;
}

TEST(SpriteAnimation, PlaysFourFramesATenthApartThenHoldsTheLast) {
    UiTestScene scene;
    Image& lock = scene.ImageWidget("lock", {0.f, 0.f}, {64.f, 64.f});
    lock.gameObject().SetActive(false);
    auto& anim = lock.gameObject().AddComponent<SpriteAnimation>();
    anim.sprites = Frames(4);
    lock.gameObject().SetActive(true);
    // No tick has run yet: the first picture appears during activation itself.
    EXPECT_EQ(Shown(lock, anim.sprites), 0);
    // Sample between frame changes: 0.05, 0.15, 0.25, 0.35 s, then well after.
    const int expected[] = {0, 1, 2, 3, 3, 3, 3, 3, 3, 3};
    scene.engine.Tick(0.05f);
    for (int step : expected) {
        EXPECT_EQ(Shown(lock, anim.sprites), step) << Time::time();
        scene.engine.Tick(0.1f);
    }
    // Enabling again replays nothing: the counter is never reset.
    anim.enabled(false);
    // Blanks the image so that any replayed frame would be noticed. The 0.5 s that follow are
    // longer than the 0.4 s four frames take.
    lock.sprite(Sprite());
    anim.enabled(true);
    for (int i = 0; i < 10; ++i) scene.engine.Tick(0.05f);
    EXPECT_EQ(Shown(lock, anim.sprites), -1);
    EXPECT_GE(anim.counter, 4);
}

TEST(SpriteAnimationManager, LoopsTwoRenderedFramesPerPicture) {
    UiTestScene scene;
    scene.engine.Tick(1.f / 60.f);
    Image& img = scene.ImageWidget("spinner", {0.f, 0.f}, {64.f, 64.f});
    auto& anim = img.gameObject().AddComponent<SpriteAnimationManager>();
    anim.sprites = Frames(3);
    // The component was enabled when added, before it had sprites. Switching it off and on starts
    // the routine again with the list filled.
    anim.enabled(false);
    anim.enabled(true);
    EXPECT_EQ(anim.targetImage.get(), &img);
    std::vector<int> seen;
    for (int i = 0; i < 12; ++i) {
        scene.engine.Tick(1.f / 60.f);
        seen.push_back(Shown(img, anim.sprites));
    }
    // After the first change, each picture stays for exactly two frames, wrapping around.
    std::size_t start = 0;
    while (start + 1 < seen.size() && seen[start] == seen[0]) ++start;
    // The first picture may have been seen for a partial stay, so pairs are counted from the first
    // change. This leaves at least three whole pairs among the 12 samples, and fails if the
    // picture never changed, since start then reaches 11.
    ASSERT_LT(start + 6, seen.size());
    for (std::size_t i = start; i + 1 < seen.size(); i += 2) {
        EXPECT_EQ(seen[i], seen[i + 1]) << i;
        if (i + 2 < seen.size()) {
            // With three pictures the samples run like 1, 1, 2, 2, 0, 0, so the one two places on
            // is the next index modulo 3.
            EXPECT_EQ(seen[i + 2], (seen[i] + 1) % 3) << i;
        }
    }
}

TEST(SpriteAnimationManager, WithoutFramesShowsNothingAndEndsAtOnce) {
    UiTestScene scene;
    Image& img = scene.ImageWidget("spinner", {0.f, 0.f}, {64.f, 64.f});
    auto& anim = img.gameObject().AddComponent<SpriteAnimationManager>();
    scene.engine.Tick(0.016f);
    EXPECT_EQ(anim.runningRoutineCount(), 0);
    EXPECT_FALSE(img.sprite());
}

TEST(SpriteAnimationManager, FramesReplacedWhilePlayingLoopWithinTheNewListOrEndIt) {
    UiTestScene scene;
    Image& img = scene.ImageWidget("spinner", {0.f, 0.f}, {64.f, 64.f});
    auto& anim = img.gameObject().AddComponent<SpriteAnimationManager>();
    anim.sprites = Frames(3);
    anim.enabled(false);
    anim.enabled(true);
    for (int i = 0; i < 5; ++i) scene.engine.Tick(1.f / 60.f);
    // The routine may be at index 1 or 2 of the old list here, so its next change must fit the new
    // length or it would read past the end.
    anim.sprites = Frames(1);
    // The picture on show is kept until the next change is due.
    for (int i = 0; i < 3; ++i) scene.engine.Tick(1.f / 60.f);
    for (int i = 0; i < 8; ++i) {
        scene.engine.Tick(1.f / 60.f);
        EXPECT_EQ(Shown(img, anim.sprites), 0) << i;
    }
    anim.sprites.clear();
    // Four frames are longer than one two-frame stay, so the routine meets the empty list and must
    // end.
    for (int i = 0; i < 4; ++i) scene.engine.Tick(1.f / 60.f);
    EXPECT_EQ(anim.runningRoutineCount(), 0);
}

// Wires a player of ten frames at 10 per second, so one pass lasts 1 s, to a handler and a raw
// image. The handler's object stays inactive, which lets a test adjust the player and subscribe
// before activating the holder starts the work.
struct VideoScene : UiTestScene {
    VideoPlayer* vp = nullptr;
    RawImage* raw = nullptr;
    VideoPlayerHandler* handler = nullptr;
    GameObject* holder = nullptr;
    VideoScene(int prepareFrames) {
        raw = &Widget("screen", {0.f, 0.f}, {320.f, 180.f}).gameObject().AddComponent<RawImage>();
        vp = &GameObject::Create("player").AddComponent<VideoPlayer>();
        vp->frameCount = 10;
        vp->frameRate = 10.f;
        vp->width = 16;
        vp->height = 8;
        vp->prepareFrames = prepareFrames;
        holder = &GameObject::Create("handler");
        holder->SetActive(false);
        handler = &holder->AddComponent<VideoPlayerHandler>();
        handler->vp = vp;
        handler->rawimage = raw;
    }
};

TEST(VideoPlayerHandler, PreparesBindsAndPlaysThenReportsTheEnd) {
    VideoScene scene(1);
    int ends = 0;
    scene.vp->loopPointReached.Subscribe([&] { ++ends; });
    scene.holder->SetActive(true);
    EXPECT_EQ(scene.raw->texture, nullptr);  // bound only after the wait
    for (int i = 0; i < 12; ++i) scene.engine.Tick(0.02f);
    ASSERT_NE(scene.raw->texture, nullptr);
    EXPECT_EQ(scene.raw->texture, scene.vp->texture());
    EXPECT_TRUE(scene.vp->isPlaying());
    // The texture object stays the same while frames are drawn into it, so progress is read from
    // its version number.
    const auto version = scene.vp->texture()->version();
    // 1.2 s outlasts the 1 s clip, so a player that does not loop has stopped on its last frame,
    // index 9.
    for (int i = 0; i < 60; ++i) scene.engine.Tick(0.02f);
    EXPECT_GT(scene.vp->texture()->version(), version);  // new frames were drawn
    EXPECT_FALSE(scene.vp->isPlaying());
    EXPECT_EQ(scene.vp->frame(), 9);
    EXPECT_EQ(ends, 1);
}

TEST(VideoPlayerHandler, ASlowPreparationStillBindsAndPlaysWhenReady) {
    VideoScene scene(40);
    scene.vp->isLooping = true;
    int ends = 0;
    scene.vp->loopPointReached.Subscribe([&] { ++ends; });
    LogCapture log;
    scene.holder->SetActive(true);
    // After 15 of the 40 preparation frames the handler has already given up waiting, logged once
    // and bound the texture, while playback is still to come.
    for (int i = 0; i < 15; ++i) scene.engine.Tick(0.02f);
    EXPECT_EQ(scene.raw->texture, scene.vp->texture());
    EXPECT_FALSE(scene.vp->isPrepared());
    EXPECT_EQ(log.Count("not ready"), 1);
    // About 25 of these ticks finish the preparation. The other 175 give 3.5 s of playback, enough
    // for three passes of the clip.
    for (int i = 0; i < 200; ++i) scene.engine.Tick(0.02f);
    EXPECT_TRUE(scene.vp->isPlaying());
    EXPECT_GE(ends, 2);  // loops, reporting each pass
    // Disabling the handler stops the video.
    scene.holder->SetActive(false);
    EXPECT_FALSE(scene.vp->isPlaying());
}

TEST(VideoPlayerHandler, MissingPlayerIsLoggedNotFatal) {
    UiTestScene scene;
    LogCapture log;
    GameObject& go = GameObject::Create("handler");
    go.SetActive(false);
    go.AddComponent<VideoPlayerHandler>();
    go.SetActive(true);
    scene.engine.Tick(0.3f);
    EXPECT_EQ(log.Count("no video player", LogLevel::Warning), 1);
}

}  // namespace
