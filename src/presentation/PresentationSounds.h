#pragma once

#include <functional>

namespace Kestrel {

// Where the tween components reach the game's sound player. The sound subsystem installs
// `whoosh` (calling SoundManager_Script's WhooshSound when the player exists); until then,
// and whenever it is empty, the components stay silent.
class PresentationSounds {
public:
    static inline std::function<void()> whoosh;

    static void Whoosh();
};

}  // namespace Kestrel
