#pragma once

#include <cstdint>

namespace engine {

// A per-engine service stepped with the frame (physics, tweens, audio, navigation...).
// Created on first use through Engine::System<T>() and destroyed after every scene object.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower orders run first within a phase.
    virtual int order() const { return 0; }
    // The empty defaults tell the engine the hook is not implemented, so a frame calls each
    // hook only on the systems that do something in it.
    // After the components' FixedUpdate, once per fixed step.
    virtual void FixedStep(float /*dt*/) { implemented_ &= ~kFixedStepBit; }
    // After the components' Update, before routines resume.
    virtual void Update() { implemented_ &= ~kUpdateBit; }
    // After the components' LateUpdate.
    virtual void LateUpdate() { implemented_ &= ~kLateUpdateBit; }
    // Before the components' OnGUI.
    virtual void BeforeGUI() { implemented_ &= ~kBeforeGUIBit; }
    // After the destroy queue has been flushed.
    virtual void EndOfFrame() { implemented_ &= ~kEndOfFrameBit; }

private:
    friend class Engine;

    static constexpr std::uint8_t kFixedStepBit = 1, kUpdateBit = 2, kLateUpdateBit = 4, kBeforeGUIBit = 8,
                                  kEndOfFrameBit = 16;
    // The engine's hook lists, in the order a frame runs them.
    enum class Hook { FixedStep, Update, LateUpdate, BeforeGUI, EndOfFrame };
    static constexpr int kHookCount = 5;
    static constexpr std::uint8_t kHookBits[kHookCount] = {kFixedStepBit, kUpdateBit, kLateUpdateBit, kBeforeGUIBit,
                                                           kEndOfFrameBit};
    std::uint8_t implemented_ = kFixedStepBit | kUpdateBit | kLateUpdateBit | kBeforeGUIBit | kEndOfFrameBit;
};

}  // namespace engine
