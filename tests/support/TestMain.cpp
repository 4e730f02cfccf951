#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "audio/ClipLibrary.h"
#include "content/GameIdentity.h"
#include "platform/core/Log.h"
#include "presentation/SpriteFactory.h"
#include "presentation/SurfaceFactory.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The game's own name and folders, as its program sets them.
    engine::AppIdentity::Set(GameIdentity::Get());
    // Tests hear freshly synthesised sounds, see freshly drawn sprites and surfaces and write nothing to
    // the user's cache; the game programs some tests start keep theirs in the build folder.
    ClipLibrary::UseDiskCache(false);
    SpriteFactory::UseDiskCache(false);
    SurfaceFactory::UseDiskCache(false);
    if (const char* bin = std::getenv("KT_TEST_BIN_DIR"); bin && *bin)
        setenv("XDG_CACHE_HOME", (std::string(bin) + "/test-cache").c_str(), 1);
    // Tests that care about log lines capture them; the rest stay quiet.
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    return RUN_ALL_TESTS();
}
