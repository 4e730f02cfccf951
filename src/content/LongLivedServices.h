#pragma once

// What lives for the whole run of the game, made by whichever screen opens first: the ads
// facade with the large banner, and the sound player.
class LongLivedServices {
public:
    static void Ensure();
};
