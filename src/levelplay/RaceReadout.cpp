/*
 * Refreshes the place label and turns the arrow on each Update. It asks the current race for the
 * player's position and next point, and shows plate and arrow only while both a race and a
 * player's truck exist.
 */
#include "levelplay/RaceReadout.h"

#include <cmath>

#include "combat/RaceProgress.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/RunStage.h"

using namespace engine;

// The teens are tested first, on the last two digits: 112 gives 12 and so "112th", while 21 gives
// "21st".
std::string RaceReadout::Ordinal(int place) {
    const int tens = place % 100;
    const char* suffix = tens >= 11 && tens <= 13 ? "th"
                         : place % 10 == 1        ? "st"
                         : place % 10 == 2        ? "nd"
                         : place % 10 == 3        ? "rd"
                                                  : "th";
    return std::to_string(place) + suffix;
}

void RaceReadout::Update() {
    const RaceProgress* race = RaceProgress::Current();
    const GameObject* car = RunStage::Player();
    const bool shown = race && car;
    if (GameObject* p = plate.get(); p && p->activeSelf() != shown) p->SetActive(shown);
    if (RectTransform* a = arrow.get(); a && a->gameObject().activeSelf() != shown) a->gameObject().SetActive(shown);
    if (!shown) return;
    const int now = race->Position(*car), of = race->RacerCount();
    // The text is rebuilt only when a figure changes. The remembered figures are updated only
    // together with a label, so one assigned later still gets its text.
    if (Text* label = place.get(); label && (now != shownPlace_ || of != shownOf_)) {
        shownPlace_ = now, shownOf_ = of;
        label->text(Ordinal(now) + " / " + std::to_string(of));
    }
    const std::optional<Vector3> next = race->NextPoint(*car);
    // With no next point the arrow keeps its last angle.
    if (!next) return;
    // Turned by where the course goes against where the camera looks, as the player sees it.
    const Camera* camera = Camera::main();
    const Vector3 view = camera ? camera->transform().forward() : car->transform().forward();
    const Vector3 to = *next - car->transform().position();
    // Headings on the ground plane, with height ignored: 0 degrees along +z, 90 along +x. For a
    // view at 170 and a course at -170, DeltaAngle gives 20, the short way round, not -340, and
    // the arrow is set to -20.
    const float seen = std::atan2(view.x, view.z), wanted = std::atan2(to.x, to.z);
    arrowAngle_ = math::DeltaAngle(seen * math::kRad2Deg, wanted * math::kRad2Deg);
    // Interface angles turn counter-clockwise: a course off to the right turns it clockwise.
    if (RectTransform* a = arrow.get()) a->transform().localEulerAngles({0.f, 0.f, -arrowAngle_});
}
