#pragma once

namespace engine {

// How a looping tween starts its next loop.
enum class LoopType {
    Restart,      // jump back to the start value
    Yoyo,         // play backwards, then forwards again
    Incremental,  // carry on from the end value by the same change
};

// How a rotation tween reaches its end angles.
enum class RotateMode {
    Fast,           // shortest way to the end rotation (never more than 180 degrees)
    FastBeyond360,  // through every Euler degree between start and end (720 spins twice)
    WorldAxisAdd,   // adds the angles about the world axes to the start rotation
    LocalAxisAdd,   // adds the angles about the object's own axes
};

}  // namespace engine
