#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/ui/RectTransform.h"

// Showers coins from an interface element towards a target: AddCurrency makes
// currencyAmount copies of the coin template and, after a second, sends them off one per
// frame. The coins stay where they land.
class CurrencyTweener : public engine::Component {
public:
    engine::Handle<engine::RectTransform> targetTransform;
    engine::Prefab currencyTemplate;
    int currencyAmount = 50;

    void OnEnable() override;
    void AddCurrency();

    const std::vector<engine::Handle<engine::GameObject>>& pool() const { return currencyPool; }

private:
    engine::Routine FlyCoins();

    std::vector<engine::Handle<engine::GameObject>> currencyPool;
};
