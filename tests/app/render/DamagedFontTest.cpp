// The game started from a folder whose own fonts are damaged: each is refused in a
// line naming it, and the screenshot is drawn with the system's DejaVu instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/TempDataFolder.h"

using testing_support::GameProcess;

namespace {

const std::filesystem::path systemFonts = "/usr/share/fonts/truetype/dejavu";
const std::string kShot = "--level 1 --time 2 --size 270x480 --data data --screenshot shot.png";

std::vector<char> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int LinesNaming(const std::string& text, const std::string& name) {
    std::istringstream lines(text);
    int count = 0;
    for (std::string line; std::getline(lines, line);) count += line.find(name) != std::string::npos;
    return count;
}

TEST(DamagedFont, IsRefusedInALineAndTheSystemFontDrawsTheScreenshot) {
    testing_support::TempDataFolder clean, damaged;
    const auto fonts = damaged.path() / "content" / "fonts";
    std::filesystem::create_directories(fonts);
    auto regular = ReadFile(systemFonts / "DejaVuSans.ttf");
    ASSERT_GT(regular.size(), 20u * 1024);
    regular.resize(20 * 1024);  // cut short
    WriteFile(fonts / "DejaVuSans.ttf", regular);
    auto bold = ReadFile(systemFonts / "DejaVuSans-Bold.ttf");
    std::mt19937 random(3);
    for (int i = 0; i < 200; ++i) bold[random() % bold.size()] ^= static_cast<char>(1 + random() % 255);
    WriteFile(fonts / "DejaVuSans-Bold.ttf", bold);

    const auto run = GameProcess::RunIn(damaged.path().string(), kShot);
    ASSERT_EQ(run.exitCode, 0) << run.text;
    // The level's labels are bold; the regular face is read only if something needs it.
    EXPECT_EQ(LinesNaming(run.text, "content/fonts/DejaVuSans-Bold.ttf"), 1) << run.text;
    EXPECT_LE(LinesNaming(run.text, "content/fonts/DejaVuSans.ttf"), 1) << run.text;
    EXPECT_EQ(run.text.find("No font"), std::string::npos) << run.text;

    // The same picture as from a folder without fonts of its own.
    const auto plain = GameProcess::RunIn(clean.path().string(), kShot);
    ASSERT_EQ(plain.exitCode, 0) << plain.text;
    EXPECT_EQ(LinesNaming(plain.text, "DejaVuSans"), 0) << plain.text;
    const auto picture = ReadFile(damaged.path() / "shot.png");
    ASSERT_FALSE(picture.empty());
    EXPECT_TRUE(picture == ReadFile(clean.path() / "shot.png"));
}

}  // namespace
