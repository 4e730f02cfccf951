/*
 * Checks that the mode and level options are taken off the argument list, range-checked with an
 * exact error text, and turned into the scene and run state to start from.
 */
#include <gtest/gtest.h>

#include "content/GameCommandLine.h"
#include "progress/Constant.h"

namespace {

TEST(GameCommandLine, ModeAndLevelAreTakenOffTheLineAndChecked) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string error;
    };
    const Case cases[] = {
        {{"kt", "--mode", "3", "--level", "4", "--headless"}, true, ""},
        {{"kt", "--mode", "6"}, false, "--mode expects 0 to 5, not '6'"},
        {{"kt", "--mode", "-1"}, false, "--mode expects 0 to 5, not '-1'"},
        {{"kt", "--mode", "2", "--level", "0"}, false, "--level expects 1 to 10, not '0'"},
        {{"kt", "--mode", "2", "--level", "11"}, false, "--level expects 1 to 10, not '11'"},
        {{"kt", "--mode", "2x"}, false, "--mode expects 0 to 5, not '2x'"},
        {{"kt", "--level", "2"}, false, "--level needs --mode"},
        {{"kt", "--mode"}, false, "--mode needs a value"},
    };
    for (const Case& c : cases) {
        // Extract edits the list in place, so it works on a copy of the table's entry.
        std::vector<std::string> args = c.args;
        GameOptions options;
        std::string error;
        EXPECT_EQ(GameCommandLine::Extract(args, options, error), c.ok) << c.args[1];
        EXPECT_EQ(error, c.error);
        if (c.ok) {
            // Options it does not own stay on the line in their order; the pairs for mode and
            // level are gone.
            EXPECT_EQ(args, (std::vector<std::string>{"kt", "--headless"}));
            // Constant's fields are static, so the run state is reset before and after.
            Constant::ResetRunState();
            EXPECT_EQ(GameCommandLine::Apply(options), "GamePlay_StuntMode");
            EXPECT_EQ(Constant::modeID, 3);
            EXPECT_EQ(Constant::Selected_Level, 4);
            Constant::ResetRunState();
        }
    }
}

}  // namespace
