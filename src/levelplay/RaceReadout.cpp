#include "levelplay/RaceReadout.h"

#include <cmath>

#include "levelplay/LevelLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

std::string RaceReadout::Ordinal(int place) {
    const int tens = place % 100;
    const char* suffix = tens >= 11 && tens <= 13 ? "th"
                         : place % 10 == 1        ? "st"
                         : place % 10 == 2        ? "nd"
                         : place % 10 == 3        ? "rd"
                                                  : "th";
    return std::to_string(place) + suffix;
}

int RaceReadout::PlayerPlace() const {
    const GameObject* car = LevelLoader::Player();
    if (!car || !standing) return 1;
    const float mine = standing->Progress(car->transform().position());
    int place = 1;
    for (const GameObject* e : GameObject::FindGameObjectsWithTag("Enemy"))
        if (e->activeInHierarchy() && standing->Progress(e->transform().position()) > mine) ++place;
    return place;
}

void RaceReadout::Update() {
    const GameObject* car = LevelLoader::Player();
    if (!car || !standing) return;
    const int of = 1 + static_cast<int>(GameObject::FindGameObjectsWithTag("Enemy").size());
    const int now = PlayerPlace();
    if (Text* label = place.get(); label && (now != shownPlace_ || of != shownOf_)) {
        shownPlace_ = now, shownOf_ = of;
        label->text(Ordinal(now) + " / " + std::to_string(of));
    }
    // Turned by where the course goes against where the camera looks, as the player sees it.
    const Camera* camera = Camera::main();
    const Vector3 view = camera ? camera->transform().forward() : car->transform().forward();
    const Vector3 to = standing->Ahead(car->transform().position()) - car->transform().position();
    const float seen = std::atan2(view.x, view.z), wanted = std::atan2(to.x, to.z);
    arrowAngle_ = math::DeltaAngle(seen * math::kRad2Deg, wanted * math::kRad2Deg);
    // Interface angles turn counter-clockwise: a course off to the right turns it clockwise.
    if (RectTransform* a = arrow.get()) a->transform().localEulerAngles({0.f, 0.f, -arrowAngle_});
}
