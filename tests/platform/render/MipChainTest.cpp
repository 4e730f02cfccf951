#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/render/MipChain.h"

using namespace engine;

namespace {

// An image whose every channel of a pixel holds the same value.
std::vector<std::uint8_t> Grey(const std::vector<int>& values) {
    std::vector<std::uint8_t> px;
    for (int v : values)
        for (int c = 0; c < 4; ++c) px.push_back(static_cast<std::uint8_t>(v));
    return px;
}

std::vector<int> Channel(const MipChain::Level& level, int channel) {
    std::vector<int> out;
    for (std::size_t i = static_cast<std::size_t>(channel); i < level.pixels.size(); i += 4)
        out.push_back(level.pixels[i]);
    return out;
}

TEST(MipChainTest, EvenSidesHalveToTheRoundedMeanOfEachBlock) {
    // 4 × 2: blocks {0, 1, 2, 3} and {10, 20, 30, 41}.
    const auto px = Grey({0, 1, 10, 20, 2, 3, 30, 41});
    MipChain::Level next;
    MipChain::Next(px.data(), 4, 2, next);
    EXPECT_EQ(next.width, 2);
    EXPECT_EQ(next.height, 1);
    EXPECT_EQ(Channel(next, 0), (std::vector<int>{2, 25}));  // 1.5 and 25.25, rounded
    EXPECT_EQ(Channel(next, 3), Channel(next, 0));
}

TEST(MipChainTest, ChannelsAreFilteredApart) {
    const std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 0, 255, 255, 255, 0};
    MipChain::Level next;
    MipChain::Next(px.data(), 2, 2, next);
    EXPECT_EQ(next.width, 1);
    EXPECT_EQ(next.height, 1);
    EXPECT_EQ(next.pixels, (std::vector<std::uint8_t>{128, 128, 128, 128}));
}

TEST(MipChainTest, SidesShrinkDownToOnePixel) {
    struct Case {
        int width, height, nextWidth, nextHeight;
    };
    const Case cases[] = {{1024, 512, 512, 256}, {96, 96, 48, 48}, {3, 3, 1, 1}, {5, 2, 2, 1},
                          {1, 8, 1, 4},          {8, 1, 4, 1},     {1, 1, 1, 1}, {45, 45, 22, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::vector<std::uint8_t> px(static_cast<std::size_t>(c.width * c.height * 4), 77);
        MipChain::Level next;
        MipChain::Next(px.data(), c.width, c.height, next);
        EXPECT_EQ(next.width, c.nextWidth);
        EXPECT_EQ(next.height, c.nextHeight);
        ASSERT_EQ(next.pixels.size(), static_cast<std::size_t>(c.nextWidth * c.nextHeight * 4));
        // A flat image stays flat at every size.
        for (std::uint8_t v : next.pixels) EXPECT_EQ(v, 77);
    }
}

TEST(MipChainTest, OddSidesReadLinearlyAtEachPixelCentre) {
    MipChain::Level next;
    // Three to one: the centre of the single pixel is the centre of the middle one.
    const auto three = Grey({0, 90, 200});
    MipChain::Next(three.data(), 3, 1, next);
    EXPECT_EQ(Channel(next, 0), (std::vector<int>{90}));
    // Five to two: centres at 0.75 and 3.25 source pixels.
    const auto five = Grey({0, 100, 0, 200, 0});
    MipChain::Next(five.data(), 5, 1, next);
    EXPECT_EQ(Channel(next, 0), (std::vector<int>{75, 150}));
    // A single column of odd height, filtered down it.
    const auto column = Grey({40, 80, 120});
    MipChain::Next(column.data(), 1, 3, next);
    EXPECT_EQ(next.width, 1);
    EXPECT_EQ(Channel(next, 0), (std::vector<int>{80}));
}

}  // namespace
