/*
 * Turns SDL keyboard, mouse, touch and gamepad events into one shared input state that the rest of
 * the program polls. ProcessEvent sorts each event and passes it to the Set functions, which
 * compare it with what was held before, record presses and releases as edges, and queue pointer
 * events in arrival order. Edges and queued events pile up until BeginFrame clears them, so it has
 * to run before a frame's events are fed in. Held keys, the stick and the fingers that are down
 * carry over between frames.
 */
#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"

namespace engine {

namespace {

// Owns the open controller handles: ProcessEvent adds one on connection, and removal or
// CloseGamepads closes it.
std::vector<SDL_GameController*>& Pads() {
    static std::vector<SDL_GameController*> pads;
    return pads;
}

// On false, `out` is left unwritten, so callers must test the result before using the key.
bool KeyFromKeycode(SDL_Keycode code, Key& out) {
    switch (code) {
        case SDLK_LEFT: out = Key::Left; return true;
        case SDLK_RIGHT: out = Key::Right; return true;
        case SDLK_UP: out = Key::Up; return true;
        case SDLK_DOWN: out = Key::Down; return true;
        case SDLK_w: out = Key::W; return true;
        case SDLK_a: out = Key::A; return true;
        case SDLK_s: out = Key::S; return true;
        case SDLK_d: out = Key::D; return true;
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: out = Key::Escape; return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: out = Key::Enter; return true;
        case SDLK_F11: out = Key::F11; return true;
        default: return false;
    }
}

bool KeyFromButton(Uint8 button, Key& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = Key::Left; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = Key::Right; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = Key::Up; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = Key::Down; return true;
        case SDL_CONTROLLER_BUTTON_A: out = Key::Space; return true;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: out = Key::Escape; return true;
        case SDL_CONTROLLER_BUTTON_START: out = Key::Enter; return true;
        default: return false;
    }
}

}  // namespace

float Input::horizontal() {
    float v = 0.f;
    if (GetKey(Key::Left) || GetKey(Key::A)) v -= 1.f;
    if (GetKey(Key::Right) || GetKey(Key::D)) v += 1.f;
    // The stick counts only where it outweighs the keys: at 0.3 with no key held the result is
    // 0.3, with Right held it is 1. Left and Right together cancel to 0, which lets the stick
    // through again.
    if (std::abs(stick_.x) > std::abs(v)) v = stick_.x;
    return std::clamp(v, -1.f, 1.f);
}

float Input::vertical() {
    float v = 0.f;
    if (GetKey(Key::Down) || GetKey(Key::S)) v -= 1.f;
    if (GetKey(Key::Up) || GetKey(Key::W)) v += 1.f;
    if (std::abs(stick_.y) > std::abs(v)) v = stick_.y;
    return std::clamp(v, -1.f, 1.f);
}

void Input::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
    pointerDown_ = pointerUp_ = false;
    events_.clear();
}

void Input::SetKey(Key key, bool held) {
    const int i = Index(key);
    if (i < 0 || i >= kCount) return;
    // Edges come from the old held_ value, so it is overwritten last. Repeating the same state
    // adds no edge, while a press and release within one frame leaves both down_ and up_ set.
    if (held && !held_[i]) down_[i] = true;
    if (!held && held_[i]) up_[i] = true;
    held_[i] = held;
}

void Input::SetPointer(const Vector2& pixels) {
    // Moves are queued only during a press; hovering just updates the position.
    if (pointerHeld_ && pixels != pointer_) events_.push_back({PointerEvent::Kind::Move, 0, pixels});
    pointer_ = pixels;
}

void Input::SetPointerButton(bool held) {
    if (held && !pointerHeld_) {
        pointerDown_ = true;
        events_.push_back({PointerEvent::Kind::Down, 0, pointer_});
    }
    if (!held && pointerHeld_) {
        pointerUp_ = true;
        events_.push_back({PointerEvent::Kind::Up, 0, pointer_});
    }
    pointerHeld_ = held;
}

void Input::SetTouch(std::int64_t touchId, const Vector2& pixels, PointerEvent::Kind kind) {
    auto slot = std::find(touches_.begin(), touches_.end(), touchId);
    if (kind == PointerEvent::Kind::Down) {
        if (slot != touches_.end()) return;  // already down
        // The lowest free slot, so ids stay small and a lifted finger's id is reused.
        slot = std::find(touches_.begin(), touches_.end(), kNoTouch);
        // insert may reallocate, so slot is taken from its return value. Slots are emptied but not
        // erased on release, which keeps the other fingers' ids steady: with 1 and 2 down, lifting
        // 1 and pressing again gives 1 while 2 stays 2.
        if (slot == touches_.end()) slot = touches_.insert(touches_.end(), touchId);
        *slot = touchId;
        pointerDown_ = true;
    } else if (slot == touches_.end()) {
        return;  // a finger we never saw go down
    }
    // Starts at 1 because 0 is the mouse.
    const int id = static_cast<int>(slot - touches_.begin()) + 1;
    events_.push_back({kind, id, pixels});
    pointer_ = pixels;
    if (kind == PointerEvent::Kind::Up) {
        *slot = kNoTouch;
        pointerUp_ = true;
    }
    // Stays true until the last finger lifts.
    pointerHeld_ = std::any_of(touches_.begin(), touches_.end(), [](std::int64_t t) { return t != kNoTouch; });
}

void Input::SetStick(float x, float y) { stick_ = {std::clamp(x, -1.f, 1.f), std::clamp(y, -1.f, 1.f)}; }

void Input::Reset() {
    // Cleared directly rather than through SetKey, so no key reports a release.
    held_.fill(false);
    BeginFrame();
    pointer_ = stick_ = Vector2(0.f);
    pointerHeld_ = false;
    touches_.clear();
}

void Input::ProcessEvent(const SDL_Event& e, float pixelScale, const Vector2& drawableSize) {
    Key key;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!e.key.repeat && KeyFromKeycode(e.key.keysym.sym, key)) SetKey(key, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            // SDL also synthesises mouse events from touches; they are skipped because the finger
            // cases below already deliver them.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                SetPointer(Vector2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * pixelScale);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                // Position first, so the press or release is queued where the button event
                // happened.
                SetPointer(Vector2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * pixelScale);
                SetPointerButton(e.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            const auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                              : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                       : PointerEvent::Kind::Move;
            // Touch and finger ids together name one finger.
            const std::int64_t finger = static_cast<std::int64_t>(
                (static_cast<std::uint64_t>(e.tfinger.touchId) << 32) ^ static_cast<std::uint64_t>(e.tfinger.fingerId));
            // SDL gives finger positions as 0..1 fractions of the window, hence the drawable size
            // instead of pixelScale.
            SetTouch(finger, Vector2(e.tfinger.x, e.tfinger.y) * drawableSize, kind);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                Pads().push_back(pad);
                Log::Info(std::string("Input: gamepad connected: ") +
                          (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed"));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto& pads = Pads();
            for (auto it = pads.begin(); it != pads.end(); ++it) {
                // On removal `which` is an instance id, whereas on connection it is a device
                // index, so the handle is found by its joystick's instance id.
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    pads.erase(it);
                    Log::Info("Input: gamepad disconnected");
                    break;
                }
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (KeyFromButton(e.cbutton.button, key)) SetKey(key, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // Dead zone, then the stick also acts as arrow keys so menus can be driven by it.
            const float v = e.caxis.value / 32767.f;
            // Values past the dead zone are not rescaled: raw 6553 is just under 0.2 and gives 0,
            // raw 9830 gives about 0.3.
            const float dz = std::abs(v) < 0.2f ? 0.f : v;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // Each event carries one axis, so the other keeps its stored value.
                SetStick(dz, stick_.y);
                // Both directions are set every time, so returning to the centre or flicking
                // across releases the old key.
                SetKey(Key::Left, dz < -0.5f);
                SetKey(Key::Right, dz > 0.5f);
            } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                SetStick(stick_.x, -dz);  // SDL's stick Y grows downwards
                // dz keeps SDL's sign here: pushing up to -0.8 stores 0.8 in the stick and holds
                // Up.
                SetKey(Key::Up, dz < -0.5f);
                SetKey(Key::Down, dz > 0.5f);
            }
            break;
        }
        default: break;
    }
}

void Input::CloseGamepads() {
    for (auto* pad : Pads()) SDL_GameControllerClose(pad);
    // Drops the closed handles, so a second call finds nothing to close.
    Pads().clear();
}

}  // namespace engine
