/*
 * Writes files through a callback and checks that the target either gets the whole new content or
 * keeps the old, with no temporary file left in the folder. Each test works in a temporary folder
 * of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/AtomicFile.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct AtomicFileTest : ::testing::Test {
    test::TempDir dir;
    // This refers into dir, so dir must be declared first.
    const fs::path& folder = dir.path();
    int Entries() const {
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
        return n;
    }
};

TEST_F(AtomicFileTest, WritesIntoANewFolderAndReplacesWhatWasThere) {
    const fs::path file = folder / "deep" / "kept.bin";
    ASSERT_TRUE(AtomicFile::Write(file, [](std::ostream& out) { out << "first"; }));
    EXPECT_EQ(test::ReadBytes(file), "first");
    ASSERT_TRUE(AtomicFile::Write(file, [](std::ostream& out) { out << "second, longer"; }));
    EXPECT_EQ(test::ReadBytes(file), "second, longer");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "deep"), fs::directory_iterator{}), 1)
        << "no temporary file is left beside it";
}

TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    const fs::path file = folder / "kept.bin";
    ASSERT_TRUE(AtomicFile::Write(file, [](std::ostream& out) { out << "old"; }));
    // Part of the text is already written when the stream goes bad. Its final state makes Write
    // fail and keep the old file.
    EXPECT_FALSE(AtomicFile::Write(file, [](std::ostream& out) {
        out << "half";
        out.setstate(std::ios::badbit);  // as a full disk would
    }));
    EXPECT_EQ(test::ReadBytes(file), "old");
    EXPECT_EQ(Entries(), 1);
}

TEST_F(AtomicFileTest, AFolderThatIsAFileCannotBeWritten) {
    fs::create_directories(folder);
    std::ofstream(folder / "plain") << "x";
    // The parent is a plain file, so no folder can be made there, and nothing else may appear
    // beside it.
    EXPECT_FALSE(AtomicFile::Write(folder / "plain" / "kept.bin", [](std::ostream& out) { out << "y"; }));
    EXPECT_EQ(Entries(), 1);
}

}  // namespace
