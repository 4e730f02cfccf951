#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// A mode's progress as a bar and "n/10", set once when the component starts.
class completionStats : public engine::Component {
public:
    engine::Handle<engine::Image> FillBar;
    engine::Handle<engine::Text> CompletionText;
    int ModePref = 0;

    void Start() override;

    float shownValue() const { return value; }
    // A number in its shortest decimal form: 2 shows as "2", 2.5 as "2.5".
    static std::string Shortest(float v);

private:
    float value = 0.f;
};
