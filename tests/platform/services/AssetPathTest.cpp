/*
 * Pins the order in which AssetPath::RootFor picks the data folder, then installs the built game
 * into a temporary prefix and starts it there. The first test works on bare folders and the
 * KT_DATA_DIR variable. The second needs a finished build, named by KT_TEST_BIN_DIR, and goes
 * through the shell for both the install and the run.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/AssetPath.h"
#include "platform/services/ScopedEnv.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::AssetPath;
using engine::test::ScopedEnv;
using engine::test::TempDir;

TEST(AssetPathTest, InstalledDataBesideTheProgramThenTheSourceTreeAndTheEnvironmentFirst) {
    TempDir prefix;
    const fs::path bin = prefix.path() / "bin";
    fs::create_directories(bin);
    {
        // A null value unsets the variable, so a KT_DATA_DIR in the caller's environment cannot
        // decide the two lookups below.
        ScopedEnv unset("KT_DATA_DIR", nullptr);
        EXPECT_EQ(AssetPath::RootFor(bin), fs::path(KT_SOURCE_DIR) / "data") << "nothing installed";
        fs::create_directories(prefix.path() / "share" / "kestrel-trucks" / "data");
        EXPECT_EQ(AssetPath::RootFor(bin), prefix.path() / "share" / "kestrel-trucks" / "data");
    }
    // The installed folder still exists here, so this shows that the variable wins over it.
    ScopedEnv set("KT_DATA_DIR", "/opt/kt-data");
    EXPECT_EQ(AssetPath::RootFor(bin), fs::path("/opt/kt-data"));
}

// `cmake --install` lays out the program, its data, the desktop entry and the icon, and the
// installed program runs from anywhere without the source tree's help.
TEST(AssetPathTest, AnInstalledGameHasItsFilesAndRuns) {
    const char* binDir = std::getenv("KT_TEST_BIN_DIR");
    if (!binDir || !fs::exists(fs::path(binDir) / "kestrel-trucks.png"))
        GTEST_SKIP() << "run through ctest after a build";
    TempDir prefix;
    const std::string install = "cmake --install \"" + std::string(binDir) + "\" --prefix \"" + prefix.path().string() +
                                "\" > \"" + (prefix.path() / "install.log").string() + "\" 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0);
    for (const char* file : {"bin/kestrel-trucks", "share/applications/kestrel-trucks.desktop",
                             "share/icons/hicolor/256x256/apps/kestrel-trucks.png", "share/kestrel-trucks/data"})
        EXPECT_TRUE(fs::exists(prefix.path() / file)) << file;
    std::ifstream desktop(prefix.path() / "share/applications/kestrel-trucks.desktop");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(desktop)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Exec=kestrel-trucks"), std::string::npos);
    EXPECT_NE(text.find("Icon=kestrel-trucks"), std::string::npos);

    // Starting in / with KT_DATA_DIR removed leaves no relative path or override to hide missing
    // installed data. Leak detection is off so that an AddressSanitizer build does not turn leaks
    // into a failing exit status.
    const std::string run = "cd / && env -u KT_DATA_DIR ASAN_OPTIONS=detect_leaks=0 \"" +
                            (prefix.path() / "bin/kestrel-trucks").string() + "\" --headless --frames 3 --data-dir \"" +
                            (prefix.path() / "save").string() + "\" > /dev/null 2>&1";
    const int status = std::system(run.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}
