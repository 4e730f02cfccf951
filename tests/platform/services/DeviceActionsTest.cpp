/*
 * Covers opening addresses, spawning programs, vibrating and quitting, without starting a browser
 * or needing a controller. DeviceActions keeps its launcher, vibrator and counters as static
 * state, so the fixture swaps in a recording launcher before each test and clears everything
 * afterwards. OpenURL first filters the address and then hands an argument list to the launcher,
 * and the tests look at both the list and the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/LogCapture.h"
#include "platform/services/DeviceActions.h"

using namespace engine;

namespace {

struct DeviceActionsTest : ::testing::Test {
    std::vector<std::vector<std::string>> launched;
    bool launcherSucceeds = true;
    std::vector<int> vibrations;

    void SetUp() override {
        DeviceActions::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return launcherSucceeds;
        });
        DeviceActions::ResetCounters();
    }
    void TearDown() override {
        // The installed callbacks capture this fixture, so they must be gone before it is
        // destroyed.
        DeviceActions::SetLauncher({});
        DeviceActions::SetVibrator({});
        DeviceActions::ResetCounters();
    }
};

TEST_F(DeviceActionsTest, RefusesEverythingButHttpHttpsAndMarketAddresses) {
    // Among these are addresses with no host, one whose leading dash an opener could read as an
    // option, and ones containing a space or a line break.
    const char* refused[] = {
        "javascript:alert(1)",
        "file:///etc/passwd",
        "; rm -rf ~",
        "",
        "http://",
        "http:///etc/passwd",
        "ftp://example.com/file",
        "-https://example.com",
        "https://example.com/a b",
        "https://example.com/\nFAKE LOG LINE",
        "market:details?id=x",
    };
    for (const char* address : refused) {
        LogCapture log;
        EXPECT_FALSE(DeviceActions::OpenURL(address)) << address;
        EXPECT_EQ(log.Count("refused to open the address", LogLevel::Warning), 1) << address;
        // The address with a line break must not be able to forge a second log entry.
        EXPECT_EQ(log.Count("\n"), 0) << "the log line stays one line";
    }
    EXPECT_TRUE(launched.empty());
}

TEST_F(DeviceActionsTest, AcceptedAddressesReachTheOpenerAsOneArgument) {
    // Shell characters are acceptable because the address travels as one element of an argument
    // list. The scheme matches in any case, and the address is passed on unchanged.
    const std::string accepted[] = {
        "https://example.com/games?q=a;b&c=$(rm${IFS}-rf${IFS}~)|`id`&d='quoted'",
        "http://kestrel.example/privacy",
        "HTTPS://EXAMPLE.COM/",
        "market://details?id=com.kestrel.trucks",
    };
    for (const std::string& address : accepted) EXPECT_TRUE(DeviceActions::OpenURL(address)) << address;
    // Stops here on a mismatch, since the loop uses the same index for both lists.
    ASSERT_EQ(launched.size(), std::size(accepted));
    for (std::size_t i = 0; i < launched.size(); ++i)
        EXPECT_EQ(launched[i], (std::vector<std::string>{"xdg-open", accepted[i]}));
}

TEST_F(DeviceActionsTest, AnOpenerThatCannotStartIsReportedAsFailure) {
    launcherSucceeds = false;
    LogCapture log;
    EXPECT_FALSE(DeviceActions::OpenURL("https://example.com"));
    EXPECT_EQ(log.Count("could not start the desktop opener", LogLevel::Error), 1);
}

// Uses the real spawn function and so needs no fixture. It has its own suite name because
// GoogleTest does not allow TEST and TEST_F in one suite.
TEST(DeviceSpawnTest, SpawnsProgramsWithoutAShell) {
    EXPECT_TRUE(DeviceActions::SpawnDetached({"true"}));
    LogCapture log;
    EXPECT_FALSE(DeviceActions::SpawnDetached({"kestrel-no-such-program-here"}));
    EXPECT_EQ(log.Count("could not start kestrel-no-such-program-here", LogLevel::Error), 1);
    EXPECT_FALSE(DeviceActions::SpawnDetached({}));
}

TEST_F(DeviceActionsTest, VibrationGoesToTheVibratorOrIsSkippedWithoutAController) {
    {
        LogCapture log;
        DeviceActions::Vibrate();  // no SDL controller subsystem in tests
        EXPECT_EQ(log.Count("vibration skipped", LogLevel::Debug), 1);
    }
    DeviceActions::SetVibrator([this](int ms) { vibrations.push_back(ms); });
    DeviceActions::Vibrate();
    EXPECT_EQ(vibrations, std::vector<int>{DeviceActions::kVibrationMilliseconds});
    // The skipped call counts as well as the delivered one.
    EXPECT_EQ(DeviceActions::vibrationCount(), 2);
}

TEST_F(DeviceActionsTest, QuitRaisesTheFlagTheMainLoopReads) {
    EXPECT_FALSE(DeviceActions::quitRequested());
    DeviceActions::Quit();
    // A second request is harmless and leaves the flag raised.
    DeviceActions::Quit();
    EXPECT_TRUE(DeviceActions::quitRequested());
}

}  // namespace
