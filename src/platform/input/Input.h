#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/MathTypes.h"

union SDL_Event;

namespace engine {

// The virtual keys the game and the interface read. Keyboard and gamepad both land here:
// arrows = d-pad / left stick, Space = A, Escape = B or Back, Enter = Start.
enum class Key { Left, Right, Up, Down, W, A, S, D, Space, Escape, Enter, F11, Count };

// One press, move or release of one pointer, in drawable pixels from the top-left. The
// mouse is pointer 0; each finger on a touch screen is a pointer of its own (1, 2, ...).
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    int pointerId = 0;
    Vector2 position{0.f};
};

// Per-frame input state, filled by the app from SDL events (tests set it by hand).
//   GetKey: held now.  GetKeyDown / GetKeyUp: changed during this frame.
//   pointerEvents: every press, move and release of this frame, in order, per pointer, so
//     two fingers can hold two pads and nothing pressed or released between frames is lost.
//   pointer*: a summary (the last pointer that moved; any press or release this frame).
//   backPressed: Escape or the gamepad's B/Back went down this frame.
// BeginFrame() clears the this-frame flags; the app calls it before pumping events.
class Input {
public:
    static bool GetKey(Key key) { return held_[Index(key)]; }
    static bool GetKeyDown(Key key) { return down_[Index(key)]; }
    static bool GetKeyUp(Key key) { return up_[Index(key)]; }
    // -1..1 from A/D, the arrows and the left stick.
    static float horizontal();
    // -1..1 from S/W, the arrows and the left stick.
    static float vertical();

    static Vector2 pointerPosition() { return pointer_; }
    static bool pointerHeld() { return pointerHeld_; }
    static bool pointerDown() { return pointerDown_; }
    static bool pointerUp() { return pointerUp_; }
    static bool backPressed() { return GetKeyDown(Key::Escape); }
    static const std::vector<PointerEvent>& pointerEvents() { return events_; }

    // Feeding the state.
    static void BeginFrame();
    static void SetKey(Key key, bool held);
    static void SetPointer(const Vector2& pixels);
    static void SetPointerButton(bool held);
    // A finger's press, move or release (touch ids as the device reports them).
    static void SetTouch(std::int64_t touchId, const Vector2& pixels, PointerEvent::Kind kind);
    static void SetStick(float x, float y);
    static void Reset();
    // Translates one SDL event; `pixelScale` maps window points to drawable pixels.
    static void ProcessEvent(const SDL_Event& event, float pixelScale, const Vector2& drawableSize);
    // Closes any opened gamepad (the app calls it at shutdown).
    static void CloseGamepads();

private:
    static int Index(Key key) { return static_cast<int>(key); }
    static constexpr int kCount = static_cast<int>(Key::Count);
    static inline std::array<bool, kCount> held_{};
    static inline std::array<bool, kCount> down_{};
    static inline std::array<bool, kCount> up_{};
    static inline Vector2 pointer_{0.f};
    static inline Vector2 stick_{0.f};
    static inline bool pointerHeld_ = false;
    static inline bool pointerDown_ = false;
    static inline bool pointerUp_ = false;
    static inline std::vector<PointerEvent> events_;
    // Fingers down now, by device id; a finger's pointer id is its slot + 1.
    static constexpr std::int64_t kNoTouch = -1;
    static inline std::vector<std::int64_t> touches_;
};

}  // namespace engine
