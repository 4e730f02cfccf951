#include <gtest/gtest.h>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests that care about log lines capture them; the rest stay quiet.
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    return RUN_ALL_TESTS();
}
