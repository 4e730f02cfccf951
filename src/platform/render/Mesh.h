#pragma once
// Moved to platform/geometry/Mesh.h; kept so code written against the old path still builds.
#include "platform/geometry/Mesh.h"
