#pragma once

namespace engine {

// A per-engine service stepped with the frame (physics, tweens, audio, navigation...).
// Created on first use through Engine::System<T>() and destroyed after every scene object.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower orders run first within a phase.
    virtual int order() const { return 0; }
    // After the components' FixedUpdate, once per fixed step.
    virtual void FixedStep(float /*dt*/) {}
    // After the components' Update, before routines resume.
    virtual void Update() {}
    // After the components' LateUpdate.
    virtual void LateUpdate() {}
    // Before the components' OnGUI.
    virtual void BeforeGUI() {}
    // After the destroy queue has been flushed.
    virtual void EndOfFrame() {}
};

}  // namespace engine
