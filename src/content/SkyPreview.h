#pragma once

namespace engine {
class Scene;
}

// The sky alone, seen towards the four compass points at once (one quarter of the screen
// each, west at the top left), for looking at the clouds all round the horizon
// (`--scene sky --screenshot shot.png`).
class SkyPreview {
public:
    static constexpr const char* kName = "sky";
    // Headings (degrees about the vertical from +Z) of the top-left, top-right, bottom-left
    // and bottom-right quarters.
    static constexpr float kHeadings[4] = {-90.f, 0.f, 90.f, 180.f};

    static void Build(engine::Scene& scene);
};
