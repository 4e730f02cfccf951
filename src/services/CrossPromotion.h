#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "services/CrossGame.h"

namespace engine {
class Image;
}

// A banner that shows a randomly chosen promoted game every 7 s and opens its store page
// when tapped. With nothing to promote it hides itself.
class CrossPromotion : public engine::Component {
public:
    std::vector<CrossGame> crossGames;
    int currentGame = -1;
    engine::Handle<engine::Image> imageComponent;
    engine::RoutineHandle cpRoutine;

    static constexpr float kPeriodSeconds = 7.f;

    void OnEnable() override;
    void OnDisable() override;
    void GenerateImpression();
    void SetupCrossPromotion(int currentCP);

private:
    engine::Routine Rotate();
};
