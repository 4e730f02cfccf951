/*
 * Exercises two static registries: overlay sources, which are callbacks asked for a draw list when
 * ForEach runs, and 2D shader sources, which are looked up by name. Their contents outlive a test
 * body, so the first test removes the sources it added, and the second measures the generation
 * against its starting value.
 */
#include <gtest/gtest.h>

#include "platform/render/Overlay2D.h"
#include "platform/render/Shader2DRegistry.h"

using namespace engine;

namespace {

TEST(Overlay2DTest, SourcesAreDrawnInTheOrderAddedAndEmptyOnesSkipped) {
    DrawList2D ui, debug;
    ui.Add(Quad2D{});
    debug.Add(Quad2D{});
    debug.Add(Quad2D{});
    const auto a = Overlay2D::AddSource([&] { return &ui; });
    const auto none = Overlay2D::AddSource([] { return static_cast<const DrawList2D*>(nullptr); });
    const auto b = Overlay2D::AddSource([&] { return &debug; });
    std::vector<std::size_t> seen;
    Overlay2D::ForEach([&](const DrawList2D& list) { seen.push_back(list.quads().size()); });
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2}));

    // A source may remove itself while the lists are being drawn.
    std::uint64_t self = 0;
    // The lambda captures self by reference because the id exists only once AddSource has
    // returned. It still hands over its list in the pass that removes it, hence three lists below:
    // ui, debug and ui again.
    self = Overlay2D::AddSource([&] {
        Overlay2D::RemoveSource(self);
        return &ui;
    });
    seen.clear();
    Overlay2D::ForEach([&](const DrawList2D& list) { seen.push_back(list.quads().size()); });
    EXPECT_EQ(seen.size(), 3u);
    for (auto id : {a, none, b}) Overlay2D::RemoveSource(id);
    EXPECT_EQ(Overlay2D::sourceCount(), 0);
}

TEST(Shader2DRegistryTest, NamedSourcesCanBeReplacedAndBumpTheGeneration) {
    const int before = Shader2DRegistry::generation();
    EXPECT_FALSE(Shader2DRegistry::Has("Test/Ring"));
    EXPECT_TRUE(Shader2DRegistry::Source("Test/Ring").empty());
    Shader2DRegistry::Register("Test/Ring", "void main() { fragColor = vColor; }");
    Shader2DRegistry::Register("Test/Ring", "void main() { fragColor = vec4(1.0); }");
    EXPECT_TRUE(Shader2DRegistry::Has("Test/Ring"));
    EXPECT_EQ(Shader2DRegistry::Source("Test/Ring"), "void main() { fragColor = vec4(1.0); }");
    // Replacing a source counts as a change just as adding one does.
    EXPECT_EQ(Shader2DRegistry::generation(), before + 2);
}

}  // namespace
