#include <gtest/gtest.h>

#include <string>

#include "data/TruckCatalogue.h"
#include "garage/CarSelectionScript.h"
#include "menu/MenuTestScene.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

std::string Whole(float value) { return std::to_string(static_cast<int>(value + 0.5f)); }

// The shipped garage, scrolled truck by truck with its arrow: the bars read each truck's own
// top speed in km/h and its health, as the truck drives and fights.
TEST(GarageBars, ShowEveryShippedTrucksTopSpeedAndHealth) {
    MenuTestScene scene;
    scene.prefs().SetInt(ConsentScript::kConsentKey, ConsentScript::kAgreed);
    scene.DailyBonusClaimedToday();
    scene.Launch();
    scene.CloseAd();
    scene.menu().Play();
    scene.CloseAd();
    scene.menu().SingleMode();
    scene.CloseAd();
    scene.Run(2.3f);
    scene.LevelButtons(0)[0]->GetComponent<Button>()->Press();
    scene.CloseAd();
    ASSERT_TRUE(CarSelectionScript::instance) << "the level opens the garage";
    CarSelectionScript& garage = *CarSelectionScript::instance;
    const TruckCatalogue& trucks = TruckCatalogue::Shipped();
    for (int i = 0; i < trucks.size(); ++i) {
        const TruckEntry& t = trucks.At(i);
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(garage.speedText && garage.healthText);
        EXPECT_EQ(garage.speedText->text(), Whole(t.maxspeed));
        EXPECT_EQ(garage.healthText->text(), Whole(t.health));
        garage.moveRight();
    }
}

}  // namespace
