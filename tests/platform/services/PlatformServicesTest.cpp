/*
 * Checks process-wide platform services from the outside: where game data lives, how folders are
 * made, the target frame rate, haptic counts and saving pixels as PNG. Part of this state is
 * static, so the tests that change it call Statics::ResetAll and then check that the default has
 * come back. Refused file work is expected to return false and leave an entry in the fixture's
 * log, which is why the log is counted beside the return value. Files are written under a
 * temporary folder, and environment changes are undone when their scope ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "platform/services/Application.h"
#include "platform/services/CountingHaptics.h"
#include "platform/services/PixelBufferCapture.h"
#include "platform/services/PngWriter.h"
#include "platform/services/Services.h"
#include "support/SceneFixture.h"
#include "support/TempDataFolder.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

using PlatformServicesTest = testing_support::SceneFixture;

/// Sets an environment variable for one scope, restoring the old value after.
class ScopedEnv {
public:
    // A null value unsets the variable, which is a different case from setting it to an empty
    // string. The name is kept as a pointer and not copied, so it must outlive the object; the
    // string literals used below do.
    ScopedEnv(const char* name, const char* value) : key(name) {
        // The old value is copied into a string first, because setenv may invalidate the pointer
        // that getenv returned.
        if (const char* old = std::getenv(name)) previous = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (previous) setenv(key, previous->c_str(), 1);
        else unsetenv(key);
    }

private:
    const char* key;
    // Empty means the variable was not set before, so the destructor unsets it again and does not
    // leave an empty value behind.
    std::optional<std::string> previous;
};

TEST_F(PlatformServicesTest, TheDataFolderFollowsTheUsersDataHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/xdg", "/home/ann", "/srv/xdg/crashroads/data"},
        {nullptr, "/home/ann", "/home/ann/.local/share/crashroads/data"},
        {"", "/home/ann", "/home/ann/.local/share/crashroads/data"},
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/crashroads/data"},  // relative values are ignored
    };
    for (const auto& c : cases) {
        // Both guards end with the iteration, so the next case starts from the real environment
        // again.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Application::dataFolder(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
    {
        // No home at all: the account's, never a folder relative to wherever the game was started.
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr);
        EXPECT_TRUE(Application::dataFolder().is_absolute()) << Application::dataFolder();
    }
    Application::SetDataFolder("relative/data");
    // The relative override is joined to the working directory: started in /work, it becomes
    // /work/relative/data.
    EXPECT_EQ(Application::dataFolder(), fs::current_path() / "relative/data") << "made absolute when given";
    Application::SetDataFolder("/tmp/elsewhere");
    EXPECT_EQ(Application::dataFolder(), fs::path("/tmp/elsewhere"));
    Statics::ResetAll();
    EXPECT_NE(Application::dataFolder(), fs::path("/tmp/elsewhere")) << "a reset drops the override";
}

TEST_F(PlatformServicesTest, FoldersAreCreatedWithTheirParentsAndFailuresAreReported) {
    testing_support::TempDataFolder data;
    // Normalising turns data/../Screenshots into Screenshots. Made step by step, the same path
    // would leave a stray "data" folder behind.
    const fs::path screenshots = data.path() / "data" / ".." / "Screenshots";
    EXPECT_TRUE(Application::CreateFolder(screenshots));
    EXPECT_TRUE(fs::is_directory(data.path() / "Screenshots"));
    EXPECT_FALSE(fs::exists(data.path() / "data")) << "the path is normalised before it is made";
    EXPECT_TRUE(Application::CreateFolder(data.path() / "a" / "b" / "c"));
    EXPECT_TRUE(Application::CreateFolder(data.path() / "a")) << "an existing folder is fine";
    EXPECT_TRUE(log.Errors().empty());

    // The unnamed stream is closed at the end of this statement, so the file is on disk before the
    // next line. It then stands in the way twice: as the folder itself and as a parent.
    std::ofstream(data.path() / "file") << "x";
    EXPECT_FALSE(Application::CreateFolder(data.path() / "file"));
    EXPECT_FALSE(Application::CreateFolder(data.path() / "file" / "below"));
    // An ASSERT, because the next line reads entry 1 and must not run when it is missing.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[1].find("file/below"), std::string::npos) << log.Errors()[1];
}

TEST_F(PlatformServicesTest, TheTargetFrameRateIs60UntilChanged) {
    EXPECT_EQ(Application::targetFrameRate(), 60);
    Application::setTargetFrameRate(30);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    Statics::ResetAll();
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST_F(PlatformServicesTest, HeadlessHapticsCountPresetsAndVibrations) {
    // A cast to a reference throws std::bad_cast when another haptics type is installed, so the
    // test fails here and does not go on with a bad object.
    auto& haptics = dynamic_cast<CountingHaptics&>(Services::haptics());
    haptics.Play(HapticPreset::MediumImpact);
    haptics.Play(HapticPreset::MediumImpact);
    haptics.Play(HapticPreset::Success);
    haptics.Vibrate();
    EXPECT_EQ(haptics.count(HapticPreset::MediumImpact), 2);
    EXPECT_EQ(haptics.count(HapticPreset::HeavyImpact), 0);
    // Two medium impacts and one success make 3; Vibrate has its own counter and is not in the
    // total.
    EXPECT_EQ(haptics.total(), 3);
    EXPECT_EQ(haptics.vibrations, 1);
    EXPECT_STREQ(HapticPresetName(HapticPreset::MediumImpact), "MediumImpact");
    Statics::ResetAll();
    EXPECT_EQ(dynamic_cast<CountingHaptics&>(Services::haptics()).total(), 0) << "each test starts at zero";
}

TEST_F(PlatformServicesTest, ACaptureWritesAPngWithTheTopRowFirst) {
    testing_support::TempDataFolder data;
    PixelBufferCapture capture;
    const fs::path file = data.path() / "level_3.png";
    EXPECT_FALSE(capture.CaptureToFile(file)) << "nothing drawn yet";
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(fs::exists(file));

    // 3 × 2, rows from the bottom as GL reads them: bottom row red, top row blue.
    capture.width = 3;
    capture.height = 2;
    // A pixel is four bytes, RGBA, so one row of three takes 12 bytes and the whole buffer 24.
    for (int i = 0; i < 3; ++i) capture.pixels.insert(capture.pixels.end(), {255, 0, 0, 255});
    for (int i = 0; i < 3; ++i) capture.pixels.insert(capture.pixels.end(), {0, 0, 255, 128});
    std::ofstream(file) << "an older capture";
    ASSERT_TRUE(capture.CaptureToFile(file));
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels gives RGBA whatever the file holds. The buffer belongs to the caller
    // until stbi_image_free.
    unsigned char* png = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr) << "the older file is replaced by a readable PNG";
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // The first pixel of the file is the buffer's second row, blue with its alpha of 128 kept.
    // Byte 12 starts the file's second row, which is the red one.
    EXPECT_EQ(std::vector<unsigned char>(png, png + 4), (std::vector<unsigned char>{0, 0, 255, 128}));
    EXPECT_EQ(std::vector<unsigned char>(png + 12, png + 16), (std::vector<unsigned char>{255, 0, 0, 255}));
    stbi_image_free(png);
    // The refused attempt at the top is not counted.
    EXPECT_EQ(capture.captures, 1);
}

TEST_F(PlatformServicesTest, ThePngWriterRefusesBadInputWithAnError) {
    testing_support::TempDataFolder data;
    // Sixteen bytes are exactly one 2 × 2 RGBA image. The 4 × 2 case below needs 32 and so comes
    // up short.
    const std::vector<std::uint8_t> four(4 * 4, 255);
    struct Case {
        const char* what;
        fs::path file;
        int width, height;
        std::size_t bytes;
    };
    const Case cases[] = {
        {"zero width", data.path() / "a.png", 0, 1, 16},
        {"too few pixels", data.path() / "b.png", 4, 2, 16},
        {"missing folder", data.path() / "none" / "c.png", 2, 2, 16},
    };
    for (const auto& c : cases) {
        // Cleared per case, so the single error counted below belongs to this case.
        log.Clear();
        EXPECT_FALSE(PngWriter::Write(c.file, c.width, c.height, std::span(four.data(), c.bytes))) << c.what;
        ASSERT_EQ(log.Errors().size(), 1u) << c.what;
        EXPECT_NE(log.Errors()[0].find(c.file.string()), std::string::npos) << log.Errors()[0];
        EXPECT_FALSE(fs::exists(c.file)) << c.what;
    }
    // The same pixels with a fitting size and an existing folder are accepted.
    EXPECT_TRUE(PngWriter::Write(data.path() / "ok.png", 2, 2, four));
}

}  // namespace
