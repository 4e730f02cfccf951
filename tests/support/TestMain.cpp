#include <gtest/gtest.h>

#include "audio/ClipLibrary.h"
#include "content/GameIdentity.h"
#include "platform/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The game's own name and folders, as its program sets them.
    engine::AppIdentity::Set(GameIdentity::Get());
    // Tests hear freshly synthesised sounds and write nothing to the user's cache.
    ClipLibrary::UseDiskCache(false);
    // Tests that care about log lines capture them; the rest stay quiet.
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    return RUN_ALL_TESTS();
}
