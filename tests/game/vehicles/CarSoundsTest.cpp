// The sounds a car makes on top of its engine and brakes: a horn when a tap sends it
// off, a screech when a tap stops it, and a crash sound as heavy as the impact.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "game/vehicles/CarWithAI.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSynth.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/Node.h"
#include "support/CrashFixture.h"
#include "support/LevelFixture.h"

namespace {

// Half a second of steady sine. The tests tell clips apart by pointer, so the differing pitches
// play no part in the checks.
std::shared_ptr<platform::AudioClip> Clip(const char* name, float hz) {
    return platform::AudioSynth(8000).Tone(platform::Waveform::Sine, hz, hz, 0, 0.5f, 0.5f).Build(name);
}

class CarSoundsTest : public testing_support::LevelFixture {
protected:
    // Default member initialisers run before this body, so `device` already exists when it is
    // installed.
    CarSoundsTest() { platform::Audio::SetDevice(device); }

    /// A started, crashable car with its effect source and sounds.
    CarWithAI& Car(const char* name, platform::SplinePath* road, double percent) {
        CarWithAI& car = net.AddCar(name, road, percent);
        Step();
        body.Dress(car);
        auto& effects = car.rotateParent->AddComponent<platform::AudioSource>();
        effects.playOnAwake = false;
        car.effectSource.Reset(&effects);
        car.hornSound = horn;
        car.screechSound = screech;
        // Ordered from lightest to heaviest, because CrashSoundIndex returns a position in this
        // list.
        car.crashSounds = {light, hard, heavy};
        return car;
    }

    std::shared_ptr<platform::SilentAudioDevice> device = std::make_shared<platform::SilentAudioDevice>();
    std::shared_ptr<platform::AudioClip> horn = Clip("horn", 400), screech = Clip("screech", 1800);
    std::shared_ptr<platform::AudioClip> light = Clip("light", 100), hard = Clip("hard", 200),
                                         heavy = Clip("heavy", 300);
    testing_support::CrashBody body;
};

TEST_F(CarSoundsTest, TheCrashSoundStepsUpAtEachClosingSpeedItReaches) {
    CarWithAI& car = Car("Car", net.SS->Roads[0].get(), 0.5);
    // Two thresholds make three bands: below 8 gives index 0, from 8 to below 20 gives 1, and 20
    // or more gives 2.
    ASSERT_EQ(car.crashSoundSpeeds, (std::vector<float>{8, 20}));
    struct Case {
        float speed;
        int index;
    };
    // Speeds just under and exactly on each threshold show that reaching it is enough: 7.99 stays
    // at 0 while 8 gives 1. Infinity must land in the last band, not past the list.
    for (const Case& c : {Case{0, 0}, Case{7.99f, 0}, Case{8, 1}, Case{19.99f, 1}, Case{20, 2}, Case{500, 2},
                          Case{std::numeric_limits<float>::infinity(), 2}})
        EXPECT_EQ(car.CrashSoundIndex(c.speed), c.index) << c.speed;
    // A speed of 50 passes both thresholds and would pick index 2, but two sounds end at index 1.
    car.crashSounds = {light, hard};
    EXPECT_EQ(car.CrashSoundIndex(50), 1) << "more steps than sounds: the heaviest there is";
    car.crashSounds.clear();
    // With an empty list the index is -1, which PlayCrashSound must not use to look up a clip.
    EXPECT_EQ(car.CrashSoundIndex(50), -1);
    const int plays = device->playCount();
    car.PlayCrashSound(50);
    EXPECT_EQ(device->playCount(), plays) << "no sounds, nothing played";
}

TEST_F(CarSoundsTest, AContactPlaysOneCrashSoundPickedByHowFastTheCarsClose) {
    struct Case {
        float speed;
        const platform::AudioClip* expected;
    };
    // One speed from each band: 3 is below 8, 15 lies between the thresholds and 25 is above 20.
    for (const Case& c : {Case{3, light.get()}, Case{15, hard.get()}, Case{25, heavy.get()}}) {
        SCOPED_TRACE(c.speed);
        // A sent car drives north on the feeder into a car standing beside it.
        CarWithAI& runner = Car("Runner", net.SS->Roads[0].get(), 0.5);
        CarWithAI& standing = Car("Standing", net.SS->Roads[0].get(), 0.2);
        standing.node().setPosition(runner.node().position() + glm::vec3(2.5f, 0, 0));
        runner.isTriggered = true;
        runner.splineFollower->followSpeed = c.speed;
        const int plays = device->playCount();
        // The contact is delivered by hand, with no frame run after the cars are placed, so each
        // car hears of it exactly once.
        runner.OnTriggerEnter(*standing._collider);
        standing.OnTriggerEnter(*runner._collider);  // both hear of the one contact
        ASSERT_TRUE(runner.IsCrashed && standing.IsCrashed);
        // Counted over both calls: if each car played its own sound, the total would rise by 2.
        EXPECT_EQ(device->playCount(), plays + 1);
        EXPECT_EQ(device->lastPlayed(), c.expected);
        // Removed at once, because Car() runs a frame in the next round and these wrecks would
        // still stand on the same road.
        platform::DestroyImmediate(&runner.node());
        platform::DestroyImmediate(&standing.node());
    }
}

TEST_F(CarSoundsTest, ATapSoundsTheHornOfAStandingCarAndTheScreechOfAMovingOne) {
    CarWithAI& standing = Car("Standing", net.SS->Roads[0].get(), 0.2);
    CarWithAI& moving = Car("Moving", net.W0->Roads[0].get(), 0.3);
    // The speed at the moment of the tap picks the sound: 0 gives the horn, 20 the screech.
    standing.splineFollower->followSpeed = 0;
    moving.splineFollower->followSpeed = 20;
    standing.OnTap();
    EXPECT_EQ(device->lastPlayed(), horn.get());
    moving.OnTap();
    EXPECT_EQ(device->lastPlayed(), screech.get());
    // The count is compared because the last clip played would be the screech whether or not the
    // second tap made a sound.
    const int plays = device->playCount();
    moving.OnTap();
    EXPECT_EQ(device->playCount(), plays) << "a tap the car ignores is silent";
}

}  // namespace
