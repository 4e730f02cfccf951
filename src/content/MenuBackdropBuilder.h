#pragma once

namespace engine {
class GameObject;
}
class MainMenuScript;
struct MenuData;

namespace content {

struct MenuBuilt;

// The backdrop behind the main menu's title: an arena floor under an evening sky with the
// player's truck parked in the light.
void BuildMenuBackdrop(MainMenuScript& menu);

}  // namespace content
