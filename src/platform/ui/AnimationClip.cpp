/*
 * Holds curves of timed keys and timed events, and writes the curves' interpolated values into an
 * object tree for a requested time. Add and AddEvent build the clip and return it for chaining,
 * keeping keys and events in time order, which Evaluate and length rely on. Sample resolves each
 * curve's path from the given root, evaluates the curve and sets one property on the object found.
 * It uses t exactly as given: it does not apply wrapMode and does not run events.
 */
#include "platform/ui/AnimationClip.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// Times outside the key range hold the first or last value, with no extrapolation. A curve without
// keys gives 0, though Sample skips such curves before asking.
float AnimationClip::Curve::Evaluate(float t) const {
    if (keys.empty()) return 0.f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than t. The two returns above guarantee that it is
    // neither the first key nor the end, so both neighbours exist. With keys (0, 10) and (2, 20),
    // t = 0.5 gives 10 + 10 * 0.25 = 12.5.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    const float span = b.time - a.time;
    return span <= 0.f ? b.value : a.value + (b.value - a.value) * ((t - a.time) / span);
}

float AnimationClip::length() const {
    float len = 0.f;
    // Only the last key of each curve is read, which is enough because keys are sorted. A clip
    // with no keys or events has length 0.
    for (const auto& c : curves)
        if (!c.keys.empty()) len = std::max(len, c.keys.back().time);
    for (const auto& e : events) len = std::max(len, e.time);
    return len;
}

AnimationClip& AnimationClip::Add(Property property, std::vector<Key> keys, std::string path) {
    // The stable sort keeps keys of equal time in the order given, so two keys at one time make a
    // step: the curve runs up to the first value and continues from the second.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    curves.push_back({std::move(path), property, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::function<void(GameObject&)> action) {
    events.push_back({time, std::move(action)});
    std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return *this;
}

void AnimationClip::Sample(GameObject& root, float t) const {
    // Curves apply in the order they were added, so when two write the same property of one
    // object, the later one wins.
    for (const Curve& c : curves) {
        if (c.keys.empty()) continue;  // a curve without keys leaves its property alone
        GameObject* target = &root;
        if (!c.path.empty()) {
            Transform* found = root.transform().Find(c.path);
            if (!found) continue;  // a missing child is simply not animated
            target = &found->gameObject();
        }
        const float v = c.Evaluate(t);
        Transform& tr = target->transform();
        auto rt = [&] { return target->GetComponent<RectTransform>(); };
        // The axis and channel setters read the whole vector, replace one component and write it
        // back, so the other components keep their current values.
        auto setPos = [&](int axis) {
            Vector3 p = tr.localPosition();
            p[axis] = v;
            tr.localPosition(p);
        };
        auto setScale = [&](int axis) {
            Vector3 s = tr.localScale();
            s[axis] = v;
            tr.localScale(s);
        };
        auto setEuler = [&](int axis) {
            Vector3 e = tr.localEulerAngles();
            e[axis] = v;
            tr.localEulerAngles(e);
        };
        auto setColor = [&](int channel) {
            if (Graphic* g = target->GetComponent<Graphic>()) {
                Vector4 col = g->color();
                col[channel] = v;
                g->color(col);
            }
        };
        switch (c.property) {
            case Property::AnchoredPositionX:
            case Property::AnchoredPositionY:
                if (RectTransform* r = rt()) {
                    Vector2 p = r->anchoredPosition();
                    p[c.property == Property::AnchoredPositionX ? 0 : 1] = v;
                    r->anchoredPosition(p);
                }
                break;
            case Property::SizeDeltaX:
            case Property::SizeDeltaY:
                if (RectTransform* r = rt()) {
                    Vector2 s = r->sizeDelta();
                    s[c.property == Property::SizeDeltaX ? 0 : 1] = v;
                    r->sizeDelta(s);
                }
                break;
            case Property::LocalPositionX: setPos(0); break;
            case Property::LocalPositionY: setPos(1); break;
            case Property::LocalPositionZ: setPos(2); break;
            case Property::LocalScaleX: setScale(0); break;
            case Property::LocalScaleY: setScale(1); break;
            case Property::LocalScaleZ: setScale(2); break;
            case Property::LocalScale: tr.localScale(Vector3(v)); break;
            case Property::LocalEulerX: setEuler(0); break;
            case Property::LocalEulerY: setEuler(1); break;
            case Property::LocalEulerZ: setEuler(2); break;
            case Property::GroupAlpha:
                if (CanvasGroup* g = target->GetComponent<CanvasGroup>()) g->alpha(v);
                break;
            case Property::ColorR: setColor(0); break;
            case Property::ColorG: setColor(1); break;
            case Property::ColorB: setColor(2); break;
            case Property::ColorA: setColor(3); break;
            case Property::FillAmount:
                if (Image* img = target->GetComponent<Image>()) img->fillAmount(v);
                break;
            case Property::Active:
                // The root is never switched by its own clip; an Active curve works on children
                // only. The value is still interpolated, so keys 0 at time 0 and 1 at time 1 show
                // the child just after 0.5.
                if (target != &root) target->SetActive(v > 0.5f);
                break;
        }
    }
}

}  // namespace engine
