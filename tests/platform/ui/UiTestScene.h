/*
 * Builds the smallest scene a UI test needs: an engine, a screen size and one canvas, with helpers
 * that hang widgets under it. The screen size is set before the canvas is created, and the default
 * size makes one canvas unit one pixel.
 */
#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

// An engine with one screen-space canvas, for the interface tests.
struct UiTestScene {
    // Declared first, so it exists before the constructor body creates objects in it. The pointers
    // below do not own what they point to.
    engine::Engine engine;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;

    explicit UiTestScene(engine::Vector2 screen = {1920.f, 1080.f}) {
        ui().screenSize(screen);
        // With no threshold, even a small pointer move counts as a drag.
        ui().eventSystem().dragThreshold = 0.f;
        canvasObject = &engine::GameObject::Create("Canvas");
        canvas = &canvasObject->AddComponent<engine::Canvas>();
    }

    engine::UISystem& ui() { return engine.System<engine::UISystem>(); }

    // A widget under `parent` (the canvas when null), anchored and pivoted as given.
    engine::RectTransform& Widget(const std::string& name, engine::Vector2 position, engine::Vector2 size,
                                  engine::GameObject* parent = nullptr, engine::Vector2 anchor = {0.5f, 0.5f},
                                  engine::Vector2 pivot = {0.5f, 0.5f}) {
        engine::GameObject& go = (parent ? *parent : *canvasObject).CreateChild(name);
        auto& rt = go.AddComponent<engine::RectTransform>();
        // Both anchors share one point, so nothing stretches with the parent and sizeDelta is the
        // widget's actual size.
        rt.anchorMin(anchor);
        rt.anchorMax(anchor);
        rt.pivot(pivot);
        rt.anchoredPosition(position);
        rt.sizeDelta(size);
        return rt;
    }
    engine::Image& ImageWidget(const std::string& name, engine::Vector2 position, engine::Vector2 size,
                               engine::GameObject* parent = nullptr) {
        return Widget(name, position, size, parent).gameObject().AddComponent<engine::Image>();
    }
};
