/*
 * Runs the radar through whole engine ticks and judges it by what ends up in the UI draw list. A
 * test builds a RadarScene, sets up the radar and the opponents in world space and then ticks: the
 * first tick works out the layout for the screen size and paints the first frame. Positions are
 * screen pixels with y growing downwards, so ahead of the truck means a smaller y. The sweep angle
 * is static and carries over from one radar to the next, which is why it is compared with an
 * earlier reading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/RadarSystem.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Transform.h"
#include "platform/ui/UiTestScene.h"
#include "presentation/SpriteFactory.h"

using namespace engine;

namespace {

// Holds one tagged truck with a radar on it, set up but not yet ticked. ui is declared first, so
// the scene it builds exists before the constructor body creates the truck. truck and radar are
// borrowed pointers that are not deleted here.
struct RadarScene {
    UiTestScene ui;
    GameObject* truck = nullptr;
    RadarSystem* radar = nullptr;
    std::shared_ptr<Texture> blip = std::make_shared<Texture>(20, 20, "blip");

    explicit RadarScene(Vector2 screen) : ui(screen) {
        truck = &GameObject::Create("PlayerTruck");
        truck->tag("Player");
        radar = &truck->AddComponent<RadarSystem>();
        // Tags and icon textures pair up by index, so the blip texture belongs to "Enemy".
        radar->EnemyTag = {"Enemy"};
        radar->Navtexture = {blip};
    }
    GameObject& Enemy(Vector3 at) {
        GameObject& e = GameObject::Create("Opponent");
        e.tag("Enemy");
        e.transform().position(at);
        return e;
    }
    // Recognises icons by texture identity, which leaves out the background, compass and sweep.
    // The quads are returned as copies in paint order, so a result stays usable after the next
    // tick.
    std::vector<Quad2D> Blips() {
        std::vector<Quad2D> out;
        for (const auto& q : ui.ui().drawList().quads())
            if (q.texture == blip) out.push_back(q);
        return out;
    }
};

TEST(RadarSystem, ScalesItsLayoutToTheScreenAtStart) {
    // The disc grows with the width as far as the height allows (600 rows per unit).
    struct Case {
        float width, height, grow;
    };
    for (Case c : {Case{960.f, 640.f, 1.f}, Case{1920.f, 1080.f, 1.8f}, Case{2560.f, 1080.f, 1.8f},
                   Case{720.f, 1280.f, 0.75f}}) {
        RadarScene scene({c.width, c.height});
        scene.radar->PositionAlignment = AlignmentOfRadar::RightTop;
        scene.radar->PositionOffset = {50.f, 50.f};  // replaced at start whatever it was
        scene.ui.engine.Tick(0.016f);
        EXPECT_FLOAT_EQ(scene.radar->Size, 400.f * c.grow) << c.width;
        EXPECT_FLOAT_EQ(scene.radar->Scale, 1.f / c.grow) << c.width;
        EXPECT_NEAR(scene.radar->PositionOffset.x, 0.f, 1e-4f);
        // The drop follows the height alone and not the grow factor: at 1080 rows it is 163.52 x
        // 1.6875 = 275.94.
        EXPECT_NEAR(scene.radar->PositionOffset.y, 163.52f * c.height / 640.f, 1e-3f);
        EXPECT_NEAR(scene.radar->GetInposition().x, c.width - 400.f * c.grow, 1e-3f);
    }
}

TEST(RadarSystem, PlacesTheRadarByAlignment) {
    struct Case {
        AlignmentOfRadar alignment;
        Vector2 base;
    };
    // On the reference screen the radar is 400 across and sits 163.52 lower than its base.
    const Case cases[] = {
        {AlignmentOfRadar::None, {0.f, 0.f}},          {AlignmentOfRadar::LeftTop, {0.f, 0.f}},
        {AlignmentOfRadar::RightTop, {560.f, 0.f}},    {AlignmentOfRadar::LeftBot, {0.f, 240.f}},
        {AlignmentOfRadar::RightBot, {560.f, 240.f}},  {AlignmentOfRadar::MiddleTop, {280.f, 0.f}},
        {AlignmentOfRadar::MiddleBot, {280.f, 240.f}},
    };
    // A base is the screen size less the 400 of the disc, halved for the middle: 960 - 400 = 560
    // at the right, 280 in the middle, 640 - 400 = 240 at the bottom. None lands where LeftTop
    // does.
    for (const Case& c : cases) {
        RadarScene scene({960.f, 640.f});
        scene.radar->PositionAlignment = c.alignment;
        scene.ui.engine.Tick(0.016f);
        EXPECT_NEAR(scene.radar->GetInposition().x, c.base.x, 1e-3f) << static_cast<int>(c.alignment);
        EXPECT_NEAR(scene.radar->GetInposition().y, c.base.y + 163.52f, 1e-3f) << static_cast<int>(c.alignment);
    }
}

TEST(RadarSystem, DrawsAnOpponentAheadAboveTheCentre) {
    RadarScene scene({960.f, 640.f});
    scene.truck->transform().position({5.f, 0.f, 7.f});
    scene.Enemy({5.f, 3.f, 17.f});  // 10 ahead; height does not count on the disc
    scene.ui.engine.Tick(0.016f);
    // At a scale of 1 one world unit is one pixel, which the 10 pixels expected below rely on.
    ASSERT_FLOAT_EQ(scene.radar->Scale, 1.f);
    const auto blips = scene.Blips();
    ASSERT_EQ(blips.size(), 1u);
    const Vector2 centre = scene.radar->GetInposition() + Vector2(200.f);
    EXPECT_NEAR(blips[0].position.x + blips[0].size.x * 0.5f, centre.x, 1e-3f);
    EXPECT_NEAR(blips[0].position.y + blips[0].size.y * 0.5f, centre.y - 10.f, 1e-3f);
    EXPECT_EQ(blips[0].size, Vector2(20.f, 20.f));
}

TEST(RadarSystem, IconsThatWouldCrossTheRimAreNotDrawn) {
    struct Case {
        float x;
        bool drawn;
    };
    // Radius 200, icon half-width 10: the icon's centre must stay under 190 from the centre.
    for (Case c : {Case{185.f, true}, Case{189.9f, true}, Case{190.f, false}, Case{195.f, false}}) {
        RadarScene scene({960.f, 640.f});
        // Widens the detection range far past these positions, so the rim alone decides: 189.9 +
        // 10 stays inside 200, while 190 + 10 touches it and is dropped.
        scene.radar->Distance = 1000.f;
        scene.Enemy({c.x, 0.f, 0.f});
        scene.ui.engine.Tick(0.016f);
        EXPECT_EQ(scene.Blips().size(), c.drawn ? 1u : 0u) << c.x;
    }
    // Out of detection range is not drawn either, wherever it would land.
    RadarScene scene({960.f, 640.f});
    // 60 units ahead would land 60 pixels from the centre, well inside the 190 limit, so it is the
    // range of 50 that drops it.
    scene.radar->Distance = 50.f;
    scene.Enemy({0.f, 0.f, 60.f});
    scene.ui.engine.Tick(0.016f);
    EXPECT_TRUE(scene.Blips().empty());
}

TEST(RadarSystem, ZeroScaleIsTreatedAsOneFromTheFirstFrame) {
    RadarScene scene({960.f, 640.f});
    scene.radar->Scale = 0.f;
    scene.Enemy({0.f, 0.f, 10.f});
    scene.ui.engine.Tick(0.016f);
    EXPECT_FLOAT_EQ(scene.radar->Scale, 1.f);
    ASSERT_EQ(scene.Blips().size(), 1u);
}

TEST(RadarSystem, PaintsLayersInOrderTurnsWithTheTruckAndHidesOnRequest) {
    RadarScene scene({960.f, 640.f});
    scene.radar->NavBG = SpriteFactory::RadarDisc(64);
    scene.radar->NavCompass = SpriteFactory::RadarCompass(32);
    scene.radar->radarRotate = SpriteFactory::RadarSweep(64);
    scene.radar->ColorMult = {1.f, 1.f, 1.f, 0.5f};
    scene.radar->MapRotation = true;
    scene.truck->transform().eulerAngles({0.f, 30.f, 0.f});
    scene.Enemy({0.f, 0.f, 10.f});
    scene.ui.engine.Tick(0.016f);
    // Read after the first tick, because the static angle depends on the radars that ran before
    // this test.
    const int sweep0 = RadarSystem::GetRotationAngle();
    const auto& quads = scene.ui.ui().drawList().quads();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].texture, scene.radar->NavBG);
    EXPECT_EQ(quads[1].texture, scene.blip);
    EXPECT_EQ(quads[2].texture, scene.radar->NavCompass);
    EXPECT_EQ(quads[3].texture, scene.radar->radarRotate);
    for (const auto& q : quads) EXPECT_FLOAT_EQ(q.color.w, 0.5f);
    // With the map turning, background and icons turn against the heading (counter-clockwise
    // on screen, a positive quad angle); the compass stays upright.
    EXPECT_NEAR(quads[0].rotationDegrees, 30.f, 1e-3f);
    EXPECT_NEAR(quads[1].rotationDegrees, 30.f, 1e-3f);
    EXPECT_NEAR(quads[2].rotationDegrees, 0.f, 1e-3f);
    // The compass is sized for the screen: 32 x 32 on the reference screen.
    EXPECT_NEAR(quads[2].size.x, 32.f, 1e-3f);
    EXPECT_NEAR(quads[2].size.y, 32.f, 1e-3f);

    scene.ui.engine.Tick(0.016f);
    EXPECT_EQ(RadarSystem::GetRotationAngle(), sweep0 + 1);

    // A hidden radar clears its quads and also stops the sweep, unlike a frame that is merely not
    // drawn.
    scene.radar->Show = false;
    scene.ui.engine.Tick(0.016f);
    EXPECT_TRUE(scene.ui.ui().drawList().quads().empty());
    EXPECT_EQ(RadarSystem::GetRotationAngle(), sweep0 + 1);
}

// The radar agrees with the view: an opponent straight ahead of the truck shows where the
// centre arrow points, one on its left shows to the arrow's left, with the map fixed and
// with it turning, whichever way the truck faces (also a little nose-down, as on a slope).
TEST(RadarSystem, OpponentsAheadAndLeftShowWhereTheArrowPointsAndToItsLeft) {
    for (const bool turning : {false, true})
        for (const float heading : {0.f, 90.f, -90.f, 180.f, 35.f})
            for (const float pitch : {0.f, 4.f}) {
                RadarScene scene({960.f, 640.f});
                scene.radar->NavCompass = SpriteFactory::RadarCompass(32);
                scene.radar->MapRotation = turning;
                scene.truck->transform().SetPositionAndRotation({3.f, 0.f, -4.f}, math::Euler(pitch, heading, 0.f));
                const Transform& t = scene.truck->transform();
                // With a pitch of 4 the forward vector leaves the horizontal; dropping y and
                // normalising again puts both opponents at exact ground distances of 40 and 25.
                Vector3 ahead = t.forward(), left = -t.right();
                ahead.y = left.y = 0.f;
                const Vector3 at = t.position();
                // The creation order matters: blips[0] is read below as the one ahead and blips[1]
                // as the one on the left.
                scene.Enemy(at + glm::normalize(ahead) * 40.f);
                scene.Enemy(at + glm::normalize(left) * 25.f);
                scene.ui.engine.Tick(0.016f);
                const std::string what = std::string(turning ? "turning" : "fixed") + " map, heading " +
                                         std::to_string(heading) + ", pitch " + std::to_string(pitch);
                const auto& quads = scene.ui.ui().drawList().quads();
                const auto compass = std::find_if(
                    quads.begin(), quads.end(), [&](const Quad2D& q) { return q.texture == scene.radar->NavCompass; });
                ASSERT_NE(compass, quads.end()) << what;
                // The arrow is drawn pointing up; quads turn counter-clockwise on screen (y down).
                const float a = compass->rotationDegrees * math::kDeg2Rad;
                // Turns the up vector (0, -1) by a: at 0 the arrow is (0, -1), at 90 degrees it is
                // (-1, 0), pointing left.
                const Vector2 arrow(-std::sin(a), -std::cos(a));
                const Vector2 arrowLeft(arrow.y, -arrow.x);
                if (turning) {
                    EXPECT_NEAR(arrow.y, -1.f, 1e-3f) << what << ": the arrow points up";
                }
                const auto blips = scene.Blips();
                ASSERT_EQ(blips.size(), 2u) << what;
                const Vector2 centre = scene.radar->GetInposition() + Vector2(scene.radar->Size * 0.5f);
                const auto direction = [&](const Quad2D& q) {
                    return glm::normalize(q.position + q.size * 0.5f - centre);
                };
                EXPECT_GT(glm::dot(direction(blips[0]), arrow), 0.999f) << what << ": ahead";
                EXPECT_GT(glm::dot(direction(blips[1]), arrowLeft), 0.999f) << what << ": on the left";
            }
}

TEST(RadarSystem, MissingIconTexturesAreSkippedWithOneWarning) {
    RadarScene scene({960.f, 640.f});
    // Two tags against one texture leave "Drum" without an icon, while "Enemy" at index 0 keeps
    // its own. The second tick shows that the warning is not repeated.
    scene.radar->EnemyTag = {"Enemy", "Drum"};
    scene.Enemy({0.f, 0.f, 10.f});
    LogCapture log;
    scene.ui.engine.Tick(0.016f);
    scene.ui.engine.Tick(0.016f);
    EXPECT_EQ(log.Count("fewer icon textures", LogLevel::Warning), 1);
    EXPECT_EQ(scene.Blips().size(), 1u);
}

// With no frame drawn the radar paints nothing, but its sweep keeps turning as it would.
TEST(RadarSystem, PaintsNothingWhileNoFrameIsDrawnAndTheSweepGoesOn) {
    RadarScene scene({960.f, 640.f});
    scene.radar->NavBG = SpriteFactory::RadarDisc(64);
    scene.radar->radarRotate = SpriteFactory::RadarSweep(64);
    scene.Enemy({0.f, 0.f, 10.f});
    scene.ui.engine.Tick(0.016f);
    const int sweep0 = RadarSystem::GetRotationAngle();
    scene.ui.engine.framesDrawn = false;
    scene.ui.engine.Tick(0.016f);
    scene.ui.engine.Tick(0.016f);
    // The list must be emptied rather than keep the quads of the last drawn frame.
    EXPECT_TRUE(scene.ui.ui().drawList().quads().empty());
    EXPECT_EQ(RadarSystem::GetRotationAngle(), sweep0 + 2);
    scene.ui.engine.framesDrawn = true;
    scene.ui.engine.Tick(0.016f);
    EXPECT_EQ(scene.Blips().size(), 1u);
    EXPECT_EQ(RadarSystem::GetRotationAngle(), sweep0 + 3);
}

}  // namespace
