#include <gtest/gtest.h>

#include "platform/render/Renderer.h"

using namespace engine;

namespace {

// Without a context nothing may reach OpenGL; bad sizes must be refused before anything
// is allocated for them.
TEST(RendererTest, ReadingAnEmptyOrNegativeFramebufferGivesNoPixels) {
    Renderer renderer;
    for (const auto& [w, h] : {std::pair{0, 0}, {-1, 1}, {1, -1}, {-1, -1}, {0, 7}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        EXPECT_TRUE(renderer.ReadPixels(w, h).empty());
    }
}

}  // namespace
