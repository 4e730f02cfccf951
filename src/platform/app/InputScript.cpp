/*
 * Turns a comma-separated script into a list of timed steps, then plays them into Input as game
 * time passes. Parse fills the list, and each Apply call makes at most one change, looking for a
 * due release before it looks for a due press. The pressed and released flags kept in each step
 * are the only playback state, so a step plays once.
 */
#include "platform/app/InputScript.h"

#include <cmath>
#include <sstream>

namespace engine {

namespace {

// The whole text must be a number: "2.5s" is refused because stof uses 3 of its 4 characters. stof
// throws on empty or out-of-range text, which is caught here and becomes false.
bool ReadFloat(const std::string& text, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool ReadKey(const std::string& name, Key& out) {
    static const std::pair<const char*, Key> kKeys[] = {
        {"Left", Key::Left},   {"Right", Key::Right},   {"Up", Key::Up},      {"Down", Key::Down},
        {"Space", Key::Space}, {"Escape", Key::Escape}, {"Enter", Key::Enter}};
    for (const auto& [keyName, key] : kKeys)
        if (name == keyName) {
            out = key;
            return true;
        }
    return false;
}

}  // namespace

bool InputScript::Parse(const std::string& text, InputScript& out, std::string& error) {
    // An earlier script is dropped even when the new one fails, and steps read before the bad one
    // stay in out. Empty text gives no steps and succeeds.
    out.steps_.clear();
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ',')) {
        const auto colon = item.find(':');
        Step step;
        if (colon == std::string::npos || !ReadFloat(item.substr(0, colon), step.at) || step.at < 0.f) {
            error = "--input step '" + item + "' does not start with a time in seconds and ':'";
            return false;
        }
        const std::string what = item.substr(colon + 1);
        if (what.rfind("click@", 0) == 0) {
            const std::string at = what.substr(6);
            const auto x = at.find('x');
            if (x == std::string::npos || !ReadFloat(at.substr(0, x), step.point.x) ||
                !ReadFloat(at.substr(x + 1), step.point.y)) {
                error = "--input step '" + item + "' needs a tap point like click@640x360";
                return false;
            }
            step.click = true;
        } else {
            const auto plus = what.find('+');
            // Without a '+', plus is npos and substr takes the whole text as the key name.
            if (!ReadKey(what.substr(0, plus), step.key)) {
                error = "--input step '" + item + "' names no key (Left, Right, Up, Down, Space, Escape, Enter)";
                return false;
            }
            if (plus != std::string::npos && (!ReadFloat(what.substr(plus + 1), step.hold) || step.hold < 0.f)) {
                error = "--input step '" + item + "' needs a hold in seconds after '+', like Up+2.5";
                return false;
            }
        }
        out.steps_.push_back(step);
    }
    return true;
}

void InputScript::Apply(double gameTime) {
    for (Step& step : steps_) {
        // "1:Up+2.5" is released at 1 + 2.5 = 3.5. With a hold of 0 the release is already due at
        // the press time, but this loop runs before the press loop, so it waits for the next call.
        if (step.pressed && !step.released && gameTime >= static_cast<double>(step.at + step.hold)) {
            if (step.click)
                Input::SetPointerButton(false);
            else
                Input::SetKey(step.key, false);
            step.released = true;
            // One change per frame keeps a press and its release in separate frames.
            return;
        }
    }
    // Reached only when no release was due. Steps with the same time are pressed on successive
    // calls, in the order they were written.
    for (Step& step : steps_) {
        if (step.pressed || step.at > gameTime) continue;
        if (step.click) {
            Input::SetPointer(step.point);
            Input::SetPointerButton(true);
        } else {
            Input::SetKey(step.key, true);
        }
        step.pressed = true;
        return;
    }
}

}  // namespace engine
