#include "content/GarageBuilder.h"

namespace content {

void BuildGarage(const GarageSlots&) {}

}  // namespace content
