#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A named clip of keyframed properties of an object and its children, with optional
// events at chosen times. Values between keys are interpolated linearly.
struct AnimationClip {
    enum class WrapMode { Once, Loop, PingPong, ClampForever };
    enum class Property {
        AnchoredPositionX,
        AnchoredPositionY,
        SizeDeltaX,
        SizeDeltaY,
        LocalPositionX,
        LocalPositionY,
        LocalPositionZ,
        LocalScaleX,
        LocalScaleY,
        LocalScaleZ,
        LocalScale,  // all three axes at once
        LocalEulerX,
        LocalEulerY,
        LocalEulerZ,
        GroupAlpha,  // the object's CanvasGroup
        ColorR,      // the object's Graphic
        ColorG,
        ColorB,
        ColorA,
        FillAmount,  // the object's Image
        Active,      // shown while the value is above one half
    };
    struct Key {
        float time = 0.f;
        float value = 0.f;
    };
    struct Curve {
        std::string path;  // child path from the animated object, "" for itself
        Property property = Property::LocalScale;
        std::vector<Key> keys;  // sorted by time
        float Evaluate(float t) const;
    };
    struct EventMarker {
        float time = 0.f;
        std::function<void(GameObject&)> action;
    };

    std::string name;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<Curve> curves;
    std::vector<EventMarker> events;

    // The time of the last key or event.
    float length() const;
    AnimationClip& Add(Property property, std::vector<Key> keys, std::string path = {});
    AnimationClip& AddEvent(float time, std::function<void(GameObject&)> action);
    // Writes every curve's value at time t into the object tree.
    void Sample(GameObject& root, float t) const;
};

}  // namespace engine
