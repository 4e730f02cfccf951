/*
 * Scales the turn by frame time, so speed ignores frame rate.
 */
#include "presentation/SimpleRotate.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;

void SimpleRotate::Update() { transform().Rotate(Vector3(0.f, 20.f * Time::deltaTime(), 0.f)); }
