// Effect emitters: the pool, the passes of a step in kind order, and the
// extra-life sparkle's sequence.
#include "bullet/emitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bullet/effect.h"
#include "core/world.h"
#include "platform/platform.h"

namespace vm {
namespace {

class EmitterTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ResetWorld();
        plat::SRand(7);
    }
    void TearDown() override { ResetWorld(); }

    // Counts the active effects of one kind. Tests compare the count before and after a step to
    // see what that step spawned.
    static int CountEffects(int kind) {
        int n = 0;
        for (const Effect& e : g_effects) n += (e.active && e.kind == kind) ? 1 : 0;
        return n;
    }
};

// Every step of the watched table is recorded as (kind, slot, age).
struct Step {
    // The defaulted equality lets EXPECT_EQ compare whole vectors of recorded steps.
    int kind, slot, age;
    bool operator==(const Step&) const = default;
};
// Kept global so that Record, passed as a plain function pointer, can append to it. Each test
// clears it before stepping.
std::vector<Step> g_steps;

void Record(Emitter& em) {
    // The slot is the pointer's offset from g_emitters, so Record only gives meaningful slots for
    // emitters stored in that table.
    g_steps.push_back({em.kind, static_cast<int>(&em - g_emitters), em.age});
}

TEST_F(EmitterTest, AStepMakesOnePassPerKindInKindOrder) {
    // Slots filled in an order that differs from the kind order, with two
    // emitters of one kind, and a kind-1 emitter that no pass takes.
    const int kinds[] = {9, 2, 0, 8, 3, 5, 1, 4, 7, 6, 9};
    for (int slot = 0; slot < 11; ++slot) {
        g_emitters[slot] = Emitter{1, 0, kinds[slot], 0, 0, 0};
    }
    EmitterKind watched[kEmitterKinds];
    // Every kind runs Record with an end age of 100, so no emitter ends during this single step.
    for (EmitterKind& k : watched) k = {Record, 100};
    g_steps.clear();
    StepEmitters(watched);

    // The passes take kinds in the order 0, 4, 5, 6, 7, 2, 3, 8, 9, not in slot order. Within a
    // pass, slots are taken in ascending order, so the two kind-9 emitters run from slot 0 and
    // then slot 10.
    const std::vector<Step> expected = {
        {0, 2, 0}, {4, 7, 0}, {5, 5, 0}, {6, 9, 0}, {7, 8, 0},
        {2, 1, 0}, {3, 4, 0}, {8, 3, 0}, {9, 0, 0}, {9, 10, 0},
    };
    EXPECT_EQ(g_steps, expected);
    EXPECT_EQ(g_emitters[6].age, 0);  // kind 1 was not stepped
    // A stepped emitter's age goes up by one after its step.
    EXPECT_EQ(g_emitters[0].age, 1);
}

TEST_F(EmitterTest, AnEmitterEndsAfterTheStepOfItsEndAge) {
    EmitterKind watched[kEmitterKinds];
    for (EmitterKind& k : watched) k = {Record, 2};
    g_emitters[3] = Emitter{1, 0, 4, 0, 0, 0};
    g_steps.clear();
    for (int i = 0; i < 5; ++i) StepEmitters(watched);
    // Stepped at ages 0, 1 and 2; freed in the last of them, its age still counted.
    const std::vector<Step> expected = {{4, 3, 0}, {4, 3, 1}, {4, 3, 2}};
    EXPECT_EQ(g_steps, expected);
    EXPECT_EQ(g_emitters[3].active, 0);
    // The age is 3 because the freeing step still counts. The last two of the five calls find the
    // slot inactive and record nothing.
    EXPECT_EQ(g_emitters[3].age, 3);
}

TEST_F(EmitterTest, StartsTakeTheLowestFreeSlotAndAFullPoolDropsThem) {
    // Fills every emitter slot, so the next start has nowhere to go and must leave the table
    // untouched.
    for (int i = 0; i < kEmitterSlots; ++i) StartLifeSparkle(i, 467, 0);
    EXPECT_EQ(CountActiveEmitters(), kEmitterSlots);
    EXPECT_EQ(FindFreeSlot(g_emitters), -1);
    StartLifeSparkle(999, 467, 1);
    for (const Emitter& em : g_emitters) EXPECT_NE(em.x, 999);

    g_emitters[6].active = 0;
    g_emitters[2].active = 0;
    // Slots 2 and 6 are free, and the start takes slot 2, the lower one.
    StartLifeSparkle(50, 460, 1);
    const Emitter& em = g_emitters[2];
    EXPECT_EQ(em.active, 1);
    EXPECT_EQ(em.age, 0);
    EXPECT_EQ(em.kind, kEmitterLifeSparkle);
    EXPECT_EQ(em.owner, 1);
    EXPECT_DOUBLE_EQ(em.x, 50);
    EXPECT_DOUBLE_EQ(em.y, 460);
    EXPECT_EQ(g_emitters[6].active, 0);
}

TEST_F(EmitterTest, TheLifeSparkleSpawnsEveryFifthStepUpToAgeSixty) {
    StartLifeSparkle(94, 467, 0);
    std::vector<int> spawnAges;
    int steps = 0;
    // The cap of 100 steps stops the loop if the emitter were never to end.
    while (g_emitters[0].active && steps < 100) {
        const int age = g_emitters[0].age;
        const int before = CountEffects(31);
        StepEmitters();
        ++steps;
        const int spawned = CountEffects(31) - before;
        // A single step spawns at most one sparkle.
        ASSERT_LE(spawned, 1) << "age " << age;
        if (spawned == 1) spawnAges.push_back(age);
    }
    std::vector<int> expected;
    for (int age = 0; age <= 60; age += 5) expected.push_back(age);
    EXPECT_EQ(spawnAges, expected);
    // Runs its steps at ages 0..61 and ends in the last one.
    EXPECT_EQ(steps, 62);
}

TEST_F(EmitterTest, SparklesCarryThePlayersColourAndRiseAroundTheMark) {
    for (const int owner : {0, 1}) {
        SCOPED_TRACE(owner);
        ClearEffects();
        ClearEmitters();
        // Places the mark at x 94 for owner 0 and at x 370 for owner 1.
        const double x = owner * 276 + 94;
        StartLifeSparkle(x, 467, owner);
        for (int i = 0; i < 62; ++i) StepEmitters();
        int seen = 0;
        for (const Effect& e : g_effects) {
            if (!e.active) continue;
            ++seen;
            EXPECT_EQ(e.kind, 31);
            EXPECT_EQ(e.imageGroup, 9);
            EXPECT_EQ(e.frame, owner == 0 ? 2 : 6);
            EXPECT_EQ(e.blendKind, 1);
            EXPECT_EQ(e.blendParam, 200);
            EXPECT_EQ(e.lifetime, 20);
            EXPECT_EQ(e.owner, owner);
            EXPECT_EQ(e.drawStyle, 0);
            EXPECT_DOUBLE_EQ(e.vx, 0);
            EXPECT_DOUBLE_EQ(e.polarSpeed, 0);
            EXPECT_GE(e.scale, 0.05);
            EXPECT_LE(e.scale, 0.15);
            EXPECT_GE(e.vy, -1.5);
            EXPECT_LE(e.vy, -0.5);
            EXPECT_LE(std::abs(e.x - x), 10);
            EXPECT_LE(std::abs(e.y - 467), 10);
        }
        // The 13 sparkles come from ages 0, 5, …, 60. StepEmitters alone never ages the effects,
        // so every sparkle is still active despite its lifetime of 20.
        EXPECT_EQ(seen, 13);
    }
}

TEST_F(EmitterTest, EffectsRunTheEmittersAfterMovingTheirOwnEffects) {
    StartLifeSparkle(94, 467, 0);
    // StepEffects moves and ages its effects first and runs the emitters afterwards, so the
    // sparkle spawned here is still at age 0.
    StepEffects();
    // The sparkle spawned in this step has not been moved or aged yet.
    int seen = 0;
    for (const Effect& e : g_effects) {
        if (!e.active) continue;
        ++seen;
        EXPECT_EQ(e.age, 0);
        EXPECT_LE(std::abs(e.y - 467), 10);
    }
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(g_emitters[0].age, 1);
}

TEST_F(EmitterTest, AFullEffectPoolDropsSingleSparklesButTheSequenceRunsOn) {
    // Every effect slot is filled with a kind-2 effect that never expires, so the sparkle at age 0
    // has no room.
    for (int i = 0; i < kEffectSlots; ++i) {
        Effect e{};
        e.kind = 2;
        e.lifetime = -1;
        SpawnEffect(e);
    }
    StartLifeSparkle(94, 467, 0);
    StepEmitters();
    EXPECT_EQ(CountEffects(31), 0);
    // The emitter ages even though its sparkle was dropped.
    EXPECT_EQ(g_emitters[0].age, 1);

    g_effects[100].active = 0;
    // Five more steps run ages 1 to 5. Only the one at age 5 spawns, into the freed slot 100.
    for (int i = 0; i < 5; ++i) StepEmitters();
    EXPECT_EQ(CountEffects(31), 1);
}

}  // namespace
}  // namespace vm
