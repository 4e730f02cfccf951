/*
 * Forwards each scene request to the current engine, so registrations and the active scene belong
 * to that engine and nothing is stored here.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"

namespace engine {

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
    Engine::Current().RegisterScene(name, std::move(builder));
}
bool SceneManager::HasScene(std::string_view name) { return Engine::Current().HasScene(name); }
bool SceneManager::LoadScene(const std::string& name) { return Engine::Current().LoadScene(name); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return Engine::Current().LoadSceneAsync(name);
}
Scene& SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }
// The reference points into the active scene and lasts only as long as that scene does.
const std::string& SceneManager::activeSceneName() { return Engine::Current().activeScene().name(); }

}  // namespace engine
