#pragma once

class SoundManager_Script;

// What lives for the whole run of the game, made by whichever screen opens first: the ads
// facade with the large banner, and the sound player.
class LongLivedServices {
public:
    // The menu synthesises its sounds off the first frame; a level started directly needs
    // its own sounds at once (the menu music is made aside).
    enum class Clips { Background, Now };
    static SoundManager_Script& Ensure(Clips clips);
};
