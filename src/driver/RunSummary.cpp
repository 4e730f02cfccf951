/*
 * Puts the state of the run into a single line of text: the outcome the HUD holds, the player's
 * truck if there is one, then each object tagged Enemy in the order the tag search returns them.
 */
#include "driver/RunSummary.h"

#include <cstdio>

#include "levelplay/GamePlayHud.h"
#include "levelplay/LevelLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {
// Longer text than the buffer holds is cut at 95 characters, never written past its end.
std::string At(const Vector3& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return buf;
}
}  // namespace

std::string RunSummary::OutcomeName() {
    const GamePlayHud* hud = GamePlayHud::Current();
    // No HUD and an undecided run read the same.
    if (!hud) return "none";
    switch (hud->outcome()) {
        case GamePlayHud::Outcome::Won: return "won";
        case GamePlayHud::Outcome::Lost: return "lost";
        default: return "none";
    }
}

std::string RunSummary::Line() {
    std::string line = "outcome " + OutcomeName();
    if (GameObject* car = LevelLoader::Player()) line += ", player " + At(car->transform().position());
    for (GameObject* enemy : GameObject::FindGameObjectsWithTag("Enemy"))
        line += ", " + enemy->name() + " " + At(enemy->transform().position());
    return line;
}
