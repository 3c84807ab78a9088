// Whole-file writes: the file is the old one or the new one, never a part of either.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/AtomicFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;

// Opened as binary so that line endings are compared as stored. A file that can't be opened reads
// as "".
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Every entry of `folder` but `keep`: what a write left behind.
int Others(const fs::path& folder, const fs::path& keep) {
    // Looks at one level only and compares file names, so `keep` has to lie directly in `folder`.
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != keep.filename()) ++count;
    return count;
}

TEST(AtomicFile, WritesANewFileAndReplacesAnOldOneWholeLeavingNoTemporary) {
    testing_support::TempDataFolder folder;
    const fs::path file = folder.path() / "Table.md";
    std::string error;
    ASSERT_TRUE(platform::AtomicFile::Write(file, "first\n", error)) << error;
    EXPECT_EQ(Read(file), "first\n");
    // New files don't normally carry the execute bit, so finding it after the second write shows
    // that the permissions were carried over to the replacement.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec);
    ASSERT_TRUE(platform::AtomicFile::Write(file, "second, longer\n", error)) << error;
    EXPECT_EQ(Read(file), "second, longer\n");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_exec, fs::perms::owner_exec) << "permissions kept";
    EXPECT_EQ(Others(folder.path(), file), 0);
}

TEST(AtomicFile, AFailedWriteNamesTheFileAndLeavesTheOldOneAsItWas) {
    testing_support::TempDataFolder folder;
    const fs::path file = folder.path() / "Level00.txt";
    std::ofstream(file) << "the old replay\n";
    std::string error;
    {
        // The inner braces end the limit before the checks below, so that later writes aren't
        // restricted by it.
        const testing_support::FileSizeLimit full(4);  // a disk with four bytes left
        EXPECT_FALSE(platform::AtomicFile::Write(file, "a new replay, longer than four bytes\n", error));
    }
    EXPECT_NE(error.find("Level00.txt"), std::string::npos) << error;
    EXPECT_EQ(Read(file), "the old replay\n");
    EXPECT_EQ(Others(folder.path(), file), 0) << "no temporary left behind";

    // The parent folder is missing, so there is nowhere to put even a temporary file. Write has to
    // report this and not create the folder.
    EXPECT_FALSE(platform::AtomicFile::Write(folder.path() / "no such folder" / "x.txt", "x", error));
    EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
}

TEST(AtomicFile, ADeviceIsWrittenInPlaceAndALinkKeptWithItsTargetReplaced) {
    std::string error;
    // Linux provides this device, and every write to it fails for lack of space. Other systems
    // skip the block.
    if (fs::exists("/dev/full")) {
        EXPECT_FALSE(platform::AtomicFile::Write("/dev/full", "lost", error)) << "a full device is an error";
        EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
        EXPECT_TRUE(fs::is_character_file("/dev/full")) << "the device is not replaced by a file";
    }
    testing_support::TempDataFolder folder;
    const fs::path target = folder.path() / "real.txt", link = folder.path() / "link.txt";
    std::ofstream(target) << "old";
    fs::create_symlink(target, link);
    // Writing through the link must change the file it points to. Replacing the path itself would
    // turn the link into a regular file and leave "old" in the target.
    ASSERT_TRUE(platform::AtomicFile::Write(link, "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), "new");
}

}  // namespace
