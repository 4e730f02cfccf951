/*
 * Keeps the object's Text showing the coin balance: written on enable, then polled each
 * LateUpdate.
 */
#include "presentation/CoinBalanceLabel.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progress/Constant.h"

namespace Kestrel {

void CoinBalanceLabel::OnEnable() { Refresh(true); }

void CoinBalanceLabel::LateUpdate() { Refresh(false); }

void CoinBalanceLabel::Refresh(bool always) {
    const int coins = Constant::GetCoins();
    // An unchanged count skips the component lookup and string building; enabling passes true to
    // write regardless.
    if (!always && coins == shown_) return;
    shown_ = coins;
    if (auto* text = gameObject().GetComponent<engine::Text>()) text->text(std::to_string(coins));
}

}  // namespace Kestrel
