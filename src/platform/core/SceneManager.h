#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"

namespace engine {

// Scenes by name. Loads replace the active scene; objects marked to survive stay.
class SceneManager {
public:
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool HasScene(std::string_view name);
    // Replaces the active scene at the end of the current frame (at once outside a frame).
    // An unknown name logs an error, changes nothing and returns false.
    static bool LoadScene(const std::string& name);
    // Builds the scene over the next frames; null (with an error logged) for an unknown name.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene& GetActiveScene();
    static const std::string& activeSceneName();

    // Raised after a scene has been activated, with its name.
    static inline Event<const std::string&> sceneLoaded;
};

}  // namespace engine
