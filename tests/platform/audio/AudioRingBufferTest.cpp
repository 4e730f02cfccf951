/*
 * Checks that a sample queue of fixed capacity returns samples in order, makes room by dropping
 * the oldest and fills short reads with zeros.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioRingBuffer.h"

using engine::AudioRingBuffer;

TEST(AudioRingBufferTest, ReadsInOrderAcrossTheWrapAndPadsWithSilence) {
    AudioRingBuffer ring(8);
    const float a[] = {1, 2, 3, 4, 5, 6};
    ring.Write(a, 6);
    float out[8];
    EXPECT_EQ(ring.Read(out, 4), 4u);
    EXPECT_EQ(out[3], 4.0f);
    const float b[] = {7, 8, 9, 10, 11};
    EXPECT_EQ(ring.Write(b, 5), 0u);  // 2 left + 5 fit in 8
    EXPECT_EQ(ring.Read(out, 8), 7u);
    const std::vector<float> got(out, out + 8);
    EXPECT_EQ(got, (std::vector<float>{5, 6, 7, 8, 9, 10, 11, 0}));
}

TEST(AudioRingBufferTest, OverflowDropsTheOldestSamples) {
    AudioRingBuffer ring(4);
    const float a[] = {1, 2, 3};
    ring.Write(a, 3);
    const float b[] = {4, 5, 6};
    // Three samples are held and three arrive in a ring of 4, so 1 and 2 go: Write returns the
    // number lost.
    EXPECT_EQ(ring.Write(b, 3), 2u);
    float out[4];
    ring.Read(out, 4);
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{3, 4, 5, 6}));
    const float big[] = {1, 2, 3, 4, 5, 6, 7};
    // The ring is empty, so the three lost are the input's own first ones.
    EXPECT_EQ(ring.Write(big, 7), 3u);
    ring.Read(out, 4);
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{4, 5, 6, 7}));
}
