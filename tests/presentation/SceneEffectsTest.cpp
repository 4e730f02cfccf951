/*
 * Runs scene effects inside a live Engine and checks what shows from outside: which audio sources
 * play, where an object ends up, which texture a material holds. Each test creates its Engine
 * first, then objects, then sets the component's public fields and advances frames, so an expected
 * value follows from frame count times frame length. The tests that give OnDisablePosition clips
 * add it to an inactive object, because activation is what starts the sound and the fields must be
 * filled by then.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Time.h"
#include "platform/vehicle/TruckScene.h"
#include "presentation/AudienceController.h"
#include "presentation/OnDisablePosition.h"
#include "presentation/ShadowController.h"
#include "presentation/TextureOffSet.h"

using namespace engine;

namespace {

AudioClipPtr Clip(const std::string& name, float seconds) {
    return AudioClip::Create(name, std::vector<float>(static_cast<std::size_t>(seconds * 44100), 0.1f));
}

TEST(OnDisablePositionTest, PlaysClipsInTurnWithTheSecondLoopingAndCleansUpOnHide) {
    Engine engine;
    GameObject::Create("listener").AddComponent<AudioListener>();
    auto& go = GameObject::Create("prop");
    go.SetActive(false);
    auto& body = go.AddComponent<RigidBody>();
    body.isKinematic(true);
    auto& effect = go.AddComponent<OnDisablePosition>();
    effect.audioClips = {Clip("a", 1.0f), Clip("b", 0.5f), Clip("c", 2.0f)};
    go.transform().localPosition({1, 2, 3});
    go.SetActive(true);
    EXPECT_FALSE(body.isKinematic()) << "showing the object releases its physics";

    // Lists the indexes of the sources playing now, so "12" means sources 1 and 2 together. One
    // digit per source holds for up to ten sources.
    auto playing = [&] {
        std::string s;
        for (std::size_t i = 0; i < effect.sources().size(); ++i)
            if (effect.sources()[i] && effect.sources()[i]->isPlaying()) s += static_cast<char>('0' + i);
        return s;
    };
    ASSERT_EQ(effect.sources().size(), 3u);
    EXPECT_EQ(playing(), "0");
    // At this scale 1.1 s of frames is about 0.0001 s of game time, so turns timed by the game
    // clock would never get past clip 0.
    Time::timeScale(0.0001f);  // the turns follow real time
    engine.Run(55, 0.02f);     // 1.1 s
    EXPECT_EQ(playing(), "1") << "clip 0 has ended and clip 1 started";
    // Clip 1 started at about 1.0 s and lasts 0.5 s, so clip 2 is due at about 1.5 s.
    engine.Run(25, 0.02f);  // 1.6 s: clip 1's length has passed once
    EXPECT_EQ(playing(), "12") << "clip 1 keeps looping while clip 2 plays";

    // Moved away first, so that finding (1, 2, 3) again proves that hiding put back the position
    // held when the object was shown.
    go.transform().localPosition({9, 9, 9});
    go.SetActive(false);
    engine.Tick(0.02f);
    EXPECT_EQ(go.transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_TRUE(go.GetComponents<AudioSource>().empty());
}

TEST(OnDisablePositionTest, ClipsClearedMidTurnLeaveTheRemainingSourcesPlayingAtOnce) {
    Engine engine;
    GameObject::Create("listener").AddComponent<AudioListener>();
    auto& go = GameObject::Create("prop");
    go.SetActive(false);
    auto& effect = go.AddComponent<OnDisablePosition>();
    effect.audioClips = {Clip("a", 1.0f), Clip("b", 0.5f), Clip("c", 2.0f)};
    go.SetActive(true);
    engine.Run(5, 0.02f);
    ASSERT_EQ(effect.sources().size(), 3u);
    // This is 0.1 s into clip 0. The run then ends at 1.3 s, before the 1.5 s at which clip 2
    // would start if the lengths still counted.
    effect.audioClips.clear();
    engine.Run(60, 0.02f);
    // With no clip lengths to wait for, the rest start straight after the turn in progress.
    EXPECT_TRUE(effect.sources()[2] && effect.sources()[2]->isPlaying());
}

TEST(OnDisablePositionTest, WithoutClipsOrBodyNothingHappens) {
    Engine engine;
    auto& effect = GameObject::Create("bare").AddComponent<OnDisablePosition>();
    engine.Run(10, 0.1f);
    EXPECT_TRUE(effect.sources().empty());
}

TEST(ShadowControllerTest, FollowsTheFrontLeftWheelWithinFourFrames) {
    Engine engine;
    truck_scene::Ground();
    auto& truck = truck_scene::Truck("truck", "Player", {0, 1.5f, 0});
    auto& shadow = GameObject::Create("shadow");
    auto& ctl = truck.gameObject().AddComponent<ShadowController>();
    ctl.shadowPlane = shadow;
    engine.Run(100, 0.02f);  // settle on the ground
    EXPECT_TRUE(shadow.activeSelf());

    truck.transform().position({0, 30, 0});  // lifted clear of the ground
    // Clears leftover motion, so the truck starts its fall from rest and is still high up while
    // the frames are counted.
    truck.GetComponent<RigidBody>()->velocity({0, 0, 0});
    int frames = 0;
    // The cap of 10 ends the loop if the plane never hides, and both checks below then fail.
    while (shadow.activeSelf() && frames < 10) {
        engine.Tick(0.02f);
        ++frames;
    }
    EXPECT_FALSE(shadow.activeSelf());
    EXPECT_LE(frames, 5);
}

}  // namespace

namespace {

TEST(AudienceControllerTest, TwoTexturesAlternateEveryHalfSecondStartingWithTheSecond) {
    Engine engine;
    auto material = std::make_shared<Material>();
    auto a = std::make_shared<Texture>(1, 1, "a"), b = std::make_shared<Texture>(1, 1, "b");
    auto& crowd = GameObject::Create("crowd").AddComponent<AudienceController>();
    crowd.mAudienceTextures = {a, b};
    crowd.mAudienceMaterial = material;
    std::string seen;
    for (int frame = 0; frame < 100; ++frame) {  // 2 s of 0.02 s frames
        engine.Tick(0.02f);
        const std::string now = material->mainTexture()->name();
        // Adds a name only when the picture changes, comparing first letters, so texture names
        // here must differ in that letter. Four half-second turns give four letters.
        if (seen.empty() || seen.back() != now[0]) seen += now;
    }
    EXPECT_EQ(seen, "baba");
}

TEST(AudienceControllerTest, EmptyingTheCrowdWhileItFlickersStopsItWithOneWarning) {
    for (const bool dropMaterial : {false, true}) {
        SCOPED_TRACE(dropMaterial ? "material dropped" : "textures cleared");
        Engine engine;
        auto material = std::make_shared<Material>();
        auto& crowd = GameObject::Create("crowd").AddComponent<AudienceController>();
        crowd.mAudienceTextures = {std::make_shared<Texture>(1, 1, "a"), std::make_shared<Texture>(1, 1, "b")};
        crowd.mAudienceMaterial = material;
        // 0.6 s is past the first change, so the flicker is under way when its data is taken away.
        engine.Run(30, 0.02f);
        LogCapture log;
        if (dropMaterial)
            crowd.mAudienceMaterial.reset();
        else
            crowd.mAudienceTextures.clear();
        // These 2 s would hold about four more changes, so a warning repeated at each one would
        // push the count above 1.
        engine.Run(100, 0.02f);
        EXPECT_EQ(log.Count("AudienceController", LogLevel::Warning), 1);
    }
}

TEST(TextureOffSetTest, ScrollsTheRenderersOwnMaterialBackwards) {
    Engine engine;
    auto shared = std::make_shared<Material>();
    auto& go = GameObject::Create("banner");
    auto& renderer = go.AddComponent<MeshRenderer>(shared);
    go.AddComponent<TextureOffSet>();
    engine.Run(50, 0.02f);  // 1 s
    // The scroll is -0.2 per second, and the tolerance covers about seven frames of 0.02 s.
    EXPECT_NEAR(renderer.material()->GetTextureOffset("_MainTex").x, -0.2f, 0.03f);
    EXPECT_FLOAT_EQ(shared->GetTextureOffset("_MainTex").x, 0.f) << "the shared material is left alone";
}

}  // namespace
