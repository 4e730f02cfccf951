#pragma once

#include "platform/core/Component.h"

namespace Kestrel {

// A coin read-out that is the stored balance whenever it is on screen, whoever paid or spent
// the coins (a bonus, a video, a purchase) and however soon its dialog closed.
class CoinBalanceLabel : public engine::Component {
public:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Refresh(bool always);

    int shown_ = 0;
};

}  // namespace Kestrel
