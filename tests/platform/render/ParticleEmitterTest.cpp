/*
 * Steps a scene frame by frame to check the particle emitter: how many particles a burst may add,
 * how long they live, how they move and change, and that bursts are repeatable. Each test takes an
 * emitter from MakeEmitter, sets its fields, calls Emit and steps the scene, as particles age and
 * move only with the frames.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/render/ParticleEmitter.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

class ParticleEmitterTest : public testing_support::SceneFixture {
protected:
    ParticleEmitter& MakeEmitter(int room) {
        // Filled in before it wakes, as when read from a scene file.
        Node& node = CreateNode("Sparks");
        // An active node would wake the emitter on adding it, before its room is set.
        node.SetActive(false);
        auto& e = node.AddComponent<ParticleEmitter>();
        e.maxParticles = room;
        node.SetActive(true);
        return e;
    }
};

TEST_F(ParticleEmitterTest, ABurstLivesItsLifetimeInTheRoomSetAsideAndNoLonger) {
    ParticleEmitter& e = MakeEmitter(10);
    e.lifetimeMin = 0.4f;
    e.lifetimeMax = 0.6f;
    ASSERT_EQ(e.capacity(), 10) << "room is set aside when the emitter wakes";
    const ParticleEmitter::Particle* storage = e.particles().data();

    // 6 of the 10 places fill, so the next burst gets 4 and the third none.
    EXPECT_EQ(e.Emit(6, {0, 5, 0}), 6);
    EXPECT_EQ(e.Emit(6, {0, 5, 0}), 4) << "a burst beyond the room sends fewer";
    EXPECT_EQ(e.Emit(1, {0, 5, 0}), 0);
    for (int frame = 0; frame < 300; ++frame) {
        e.Emit(3, {0, 5, 0});
        Step();
    }
    EXPECT_EQ(e.particles().data(), storage) << "bursts and frames never reallocate";
    EXPECT_EQ(e.capacity(), 10);

    e.Clear();
    e.Emit(5, {0, 5, 0});
    // 0.35 s is under the shortest life of 0.4; 0.3 s more makes 0.65, past the longest, 0.6.
    StepSeconds(0.35);
    EXPECT_EQ(e.particles().size(), 5u) << "younger than the shortest lifetime";
    StepSeconds(0.3);
    EXPECT_TRUE(e.particles().empty()) << "older than the longest";
}

TEST_F(ParticleEmitterTest, ParticlesFallAndBounceOnTheFloorAndChangeSizeAndColourOverLife) {
    ParticleEmitter& e = MakeEmitter(50);
    e.lifetimeMin = e.lifetimeMax = 2;
    // Bursts start at y = 1, so an offset of 1 puts the floor at y = 0.
    e.floorOffset = 1;
    e.startSize = 2;
    e.endSize = 1;
    e.sizeJitter = 0;
    e.startColor = Color(1, 1, 0, 1);
    e.endColor = Color(1, 0, 0, 0);
    e.Emit(50, {3, 1, 3});
    const ParticleEmitter::Particle first = e.particles().front();
    EXPECT_FLOAT_EQ(e.SizeOf(first), 2);
    EXPECT_EQ(e.ColorOf(first), e.startColor);
    float highest = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Step();
        for (const auto& p : e.particles()) {
            EXPECT_GE(p.position.y, 0.0f) << "never below the floor";
            highest = std::max(highest, p.position.y);
        }
    }
    EXPECT_GT(highest, 1.5f) << "a burst goes up before it falls";
    // 60 frames are 1 s of a 2 s life: size is halfway from 2 to 1, green halfway from 1 to 0.
    const ParticleEmitter::Particle& half = e.particles().front();
    EXPECT_NEAR(ParticleEmitter::AgeOf(half), 0.5f, 0.01f);
    EXPECT_NEAR(e.SizeOf(half), 1.5f, 0.01f);
    EXPECT_NEAR(e.ColorOf(half).g, 0.5f, 0.01f);
}

TEST_F(ParticleEmitterTest, BurstsDrawFromTheirOwnRandomSourceAndRepeatWithTheSeed) {
    ParticleEmitter& a = MakeEmitter(20);
    ParticleEmitter& b = MakeEmitter(20);
    const Random::State before = Random::GetState();
    a.Emit(20, {0, 0, 0});
    b.Emit(20, {0, 0, 0});
    const Random::State after = Random::GetState();
    EXPECT_TRUE(std::equal(before.words, before.words + 4, after.words)) << "the game's draws are untouched";
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
}

}  // namespace
