#pragma once

class MainMenuScript;

namespace content {

// The backdrop behind the main menu's title: an arena floor under an evening sky with the
// player's truck parked in the light.
void BuildMenuBackdrop(MainMenuScript& menu);

}  // namespace content
