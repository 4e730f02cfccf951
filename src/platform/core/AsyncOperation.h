#pragma once

#include <string>

namespace engine {

// An asynchronous scene load. Progress stops at 0.9 while activation is held back.
class AsyncOperation {
public:
    explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowActivation_; }
    void allowSceneActivation(bool allow) { allowActivation_ = allow; }
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class Engine;
    std::string sceneName_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
};

}  // namespace engine
