#pragma once

// The player's stored graphics setting, handed to the renderer when the game starts (the
// command line's --quality still wins). A value the game does not know is logged and read
// as "auto".
class GraphicsSetting {
public:
    static void Apply();
};
