#include "content/BonusBuilder.h"

namespace content {

void BuildBonusDialogs(const BonusSlots&) {}

}  // namespace content
