#pragma once
// Moved to platform/input/Input.h; kept so code written against the old path still builds.
#include "platform/input/Input.h"
