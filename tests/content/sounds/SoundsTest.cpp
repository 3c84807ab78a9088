// The sounds the content build synthesises: every one reads back as a mono clip of
// the length and loudness its use needs, the loops meet themselves without a click,
// and no two are the same.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"
#include "platform/content/DefaultContentFolder.h"

namespace {

namespace fs = std::filesystem;

// Checks the built WAV files in the default content folder against one table of names and limits.
// The parameterized test loads each row's file and measures its length, its loudness and how it
// ends, with one rule for loops and another for one-shots. A separate test then compares all the
// clips with each other and the number of files with the number of rows. A new sound therefore
// needs a row in the table, and the content build must have run before.
struct SoundCase {
    const char* file;
    float minSeconds;
    float maxSeconds;
    bool loop;
};

// gtest finds this by its name and signature and shows the file's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.file; }

// The two numbers are the shortest and longest length allowed in seconds, both included. The names
// carry no folder or extension; SoundFile adds them.
const SoundCase kSounds[] = {
    {"Engine", 0.5f, 2, false},       {"Brake", 0.2f, 1, false},          {"Screech", 0.5f, 1.5f, false},
    {"Horn", 0.2f, 1, false},         {"CrashLight", 0.08f, 0.5f, false}, {"CrashHard", 0.3f, 1, false},
    {"CrashHeavy", 0.8f, 2, false},   {"Start", 0.3f, 1.5f, false},       {"Win", 0.5f, 2, false},
    {"Lose", 0.8f, 2.5f, false},      {"Coin", 0.1f, 0.5f, false},        {"Click", 0.01f, 0.1f, false},
    {"MusicMenu", 4, 12, true},       {"MusicCity", 4, 12, true},         {"MusicSuburb", 4, 12, true},
    {"MusicIndustrial", 4, 12, true},
};

fs::path SoundFile(const char* name) {
    return fs::path(platform::DefaultContentFolder()) / "sounds" / (std::string(name) + ".wav");
}

// The largest distance from zero on channel 0, whichever the sign. A clip without samples gives 0
// and so fails the loudness check.
float Peak(const platform::AudioClip& clip) {
    float peak = 0;
    for (int i = 0; i < clip.samples(); ++i) peak = std::fmax(peak, std::fabs(clip.Sample(i, 0)));
    return peak;
}

class SoundsTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundsTest, ReadsBackAsAMonoClipOfItsLengthThatIsHeardAndLoopsWithoutASeam) {
    const SoundCase& c = GetParam();
    const fs::path file = SoundFile(c.file);
    const auto clip = platform::WavFile::Load(file);
    // Stops this case here, as everything below reads through the clip.
    ASSERT_TRUE(clip) << file;
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GE(clip->length(), c.minSeconds);
    EXPECT_LE(clip->length(), c.maxSeconds);
    const float peak = Peak(*clip);
    EXPECT_GT(peak, 0.15f) << "loud enough to hear";
    EXPECT_LT(peak, 0.999f) << "not clipped";
    if (c.loop) {
        // The step from the last sample to the first is no bigger than the steps inside.
        float largestStep = 0;
        // Starts at 1 because each sample is compared with the one before it. If the largest step
        // inside is 0.08, a loop ending on 0.03 and starting on -0.04 passes, since that jump is
        // 0.07.
        for (int i = 1; i < clip->samples(); ++i)
            largestStep = std::fmax(largestStep, std::fabs(clip->Sample(i, 0) - clip->Sample(i - 1, 0)));
        EXPECT_LE(std::fabs(clip->Sample(0, 0) - clip->Sample(clip->samples() - 1, 0)), largestStep);
        EXPECT_LT(fs::file_size(file), 200u * 1024) << "a loop is kept small";
    } else {
        // A one-shot stops after its last sample, so that sample must be near silence, or the cut
        // would be heard as a click.
        EXPECT_LT(std::fabs(clip->Sample(clip->samples() - 1, 0)), 0.02f) << "a one-shot fades out";
    }
}

// Names each case after its sound. gtest accepts only letters, digits and underscores here and
// needs each name once, which binds the names in the table.
std::string SoundName(const ::testing::TestParamInfo<SoundCase>& param) { return param.param.file; }

INSTANTIATE_TEST_SUITE_P(Content, SoundsTest, ::testing::ValuesIn(kSounds), SoundName);

TEST(SoundsDistinctTest, NoTwoSoundsAreTheSameAndEveryFileIsListed) {
    std::map<std::vector<std::int16_t>, std::string> seen;
    for (const SoundCase& c : kSounds) {
        const auto clip = platform::WavFile::Load(SoundFile(c.file));
        ASSERT_TRUE(clip) << c.file;
        // The samples themselves are the key. When an equal clip is already there, emplace inserts
        // nothing, fresh is false, and at points to the earlier entry, whose name goes into the
        // message.
        const auto [at, fresh] = seen.emplace(clip->ToInt16(), c.file);
        EXPECT_TRUE(fresh) << c.file << " is the same as " << at->second;
    }
    int files = 0;
    // The comparison adds 1 for each .wav file and 0 for others. All 16 rows have loaded by now,
    // so a higher count means a file that has no row.
    for (const auto& entry : fs::directory_iterator(fs::path(platform::DefaultContentFolder()) / "sounds"))
        files += entry.path().extension() == ".wav";
    EXPECT_EQ(files, static_cast<int>(std::size(kSounds))) << "a sound the table does not check";
}

}  // namespace
