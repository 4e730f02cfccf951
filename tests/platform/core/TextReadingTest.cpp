/*
 * Checks two strict readers: one returns a file's bytes unchanged, and the other accepts a text
 * only if the whole of it is a number that fits the target type.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/core/ExactNumber.h"
#include "platform/core/TextFile.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

TEST(TextFileTest, ReadsEveryByteAndTellsAMissingFileFromAnEmptyOne) {
    test::TempDir dir;
    // The explicit length carries the string past its embedded zero byte. Without it the
    // constructor would stop there and keep 13 of the 22 bytes.
    const std::string bytes("line\r\nwith a \0 inside\n", 22);
    test::WriteBytes(dir / "data.txt", bytes);
    test::WriteBytes(dir / "empty.txt", "");
    EXPECT_EQ(TextFile::Read(dir / "data.txt"), bytes);
    // An empty file gives a result that holds an empty string, while a missing file gives one that
    // tests false. Callers have to test the result, not the length of the text.
    EXPECT_EQ(TextFile::Read(dir / "empty.txt"), std::string());
    EXPECT_FALSE(TextFile::Read(dir / "missing.txt"));
}

TEST(ExactNumberTest, TakesOnlyAWholeNumberInRange) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {
        {"42", true, 42},
        {"-7", true, -7},
        {"0", true, 0},
        {"", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"+1", false, 0},
        {"12x", false, 0},
        {"1.5", false, 0},
        {"0x10", false, 0},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
    };
    for (const Case& c : cases) {
        int v = 0;
        EXPECT_EQ(ExactNumber::Parse(c.text, v), c.ok) << '"' << c.text << '"';
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    std::int64_t big = 0;
    // This is 2^53 + 1, which a double cannot hold. Parsing by way of a double would give a number
    // ending in 992.
    EXPECT_TRUE(ExactNumber::Parse("9007199254740993", big));
    EXPECT_EQ(big, 9007199254740993);
    float f = 0.f;
    EXPECT_TRUE(ExactNumber::Parse("0.25", f));
    EXPECT_EQ(f, 0.25f);
    EXPECT_FALSE(ExactNumber::Parse("0.25s", f));
}

}  // namespace
