#pragma once

#include "platform/core/Handle.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Text;
}  // namespace engine
class MainMenuScript;

namespace content {

// What the main menu hands the garage builder: the parents it made for the garage, the
// menu's own canvas and cameras and the coin balance text. The garage fills the parents.
struct GarageSlots {
    engine::Handle<MainMenuScript> menu;
    // The garage opened after a level was chosen (Start leads into the level).
    engine::Handle<engine::GameObject> CarSelectionStuff;   // 3D showroom scenery
    engine::Handle<engine::GameObject> carSelectionCanvas;  // garage interface (a canvas)
    engine::Handle<engine::GameObject> Garage;              // garage room
    engine::Handle<engine::GameObject> garage_cheppy;       // shown only when opened from a level
    // The garage opened from the title screen (browse and paint only).
    engine::Handle<engine::GameObject> VehicleSelection;
    // The title screen's interface and its root canvas.
    engine::Handle<engine::GameObject> menuCanvas;
    engine::Handle<engine::Canvas> menuRootCanvas;
    // The menu's backdrop camera and the showroom camera (disabled until the garage opens).
    engine::Handle<engine::Camera> menuCamera;
    engine::Handle<engine::Camera> garageCamera;
    // The title screen's balance text.
    engine::Handle<engine::Text> CoinsText;
};

// Builds the garage into the slots. The menu calls it once while building its scene.
void BuildGarage(const GarageSlots& slots);

}  // namespace content
