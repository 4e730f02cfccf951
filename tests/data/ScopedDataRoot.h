#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "data/GameData.h"

// Points the game at other data for one test.
struct ScopedDataRoot {
    explicit ScopedDataRoot(const std::string& root) { GameData::OverrideRoot(root); }
    ~ScopedDataRoot() { GameData::OverrideRoot(""); }
};

// Sets (or, with nullptr, clears) an environment variable for one test.
struct ScopedEnvVar {
    ScopedEnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvVar() {
        if (previous_)
            setenv(name_.c_str(), previous_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    std::string name_;
    std::optional<std::string> previous_;
};
