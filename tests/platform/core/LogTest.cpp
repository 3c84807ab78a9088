// The log's three outputs: a sink takes every line; without one, the file takes every
// line and the terminal shows warnings and errors unless told to show more.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Log.h"
#include "support/TempDataFolder.h"

namespace {

using platform::Log;
using platform::LogLevel;

// Writes one line at each level, lowest first. The expectations below match these texts and this
// order word for word, so an edit here must be repeated there.
void WriteEveryLevel() {
    Log::Debug("step CRASH");
    Log::Info("started");
    Log::Warning("odd value");
    Log::Error("broken file");
}

/// What standard error shows of WriteEveryLevel with no sink installed.
std::string Terminal() {
    // An installed sink would swallow the lines, so it is taken out for the call and put back
    // afterwards; whatever the caller had installed survives.
    const Log::Sink previous = Log::SetSink({});
    testing::internal::CaptureStderr();
    WriteEveryLevel();
    std::string shown = testing::internal::GetCapturedStderr();
    Log::SetSink(previous);
    return shown;
}

TEST(LogTest, TheTerminalShowsWarningsAndErrorsUnlessAskedForMore) {
    ASSERT_EQ(Log::terminalLevel(), LogLevel::Warning);
    EXPECT_EQ(Terminal(), "warning: odd value\nerror: broken file\n");
    Log::SetTerminalLevel(LogLevel::Debug);
    EXPECT_EQ(Terminal(), "step CRASH\nstarted\nwarning: odd value\nerror: broken file\n");
    // Quiet outranks the Debug level still in force: even the warning goes.
    Log::SetQuiet(true);
    EXPECT_EQ(Terminal(), "error: broken file\n");
    // Level and quiet flag belong to the whole process, so both are put back for the tests that
    // follow.
    Log::SetQuiet(false);
    Log::SetTerminalLevel(LogLevel::Warning);
}

TEST(LogTest, TheFileTakesEveryLineWithItsLevelAndASinkTakesThemAll) {
    testing_support::TempDataFolder temp;
    const std::filesystem::path file = temp.path() / "crashroads.log";
    ASSERT_TRUE(Log::OpenFile(file));
    // Called for what it writes to the open file; the returned text is not needed.
    Terminal();
    // Closed before reading, so no line is still waiting in a buffer.
    Log::CloseFile();
    std::ifstream in(file);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, "debug: step CRASH\ninfo: started\nwarning: odd value\nerror: broken file\n");

    platform::LogCapture capture;
    WriteEveryLevel();
    ASSERT_EQ(capture.Entries().size(), 4u);
    EXPECT_EQ(capture.Entries()[0].level, LogLevel::Debug);
    EXPECT_EQ(capture.Entries()[2].level, LogLevel::Warning);
    // Errors() gives the bare texts of error lines, without the "error: " prefix that the file
    // carries.
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"broken file"});

    EXPECT_FALSE(Log::OpenFile(temp.path() / "no such folder" / "x.log")) << "an unwritable file is refused";
}

}  // namespace
