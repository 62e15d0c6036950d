// The boss halves of the effect pool and the emitters: auras and laser parts
// that follow their boss and vanish when it is beaten, the laser, explosion
// and gathering sequences, and the explosion's screen shake.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/sound.h"
#include "boss/boss.h"
#include "bullet/effect.h"
#include "bullet/emitter.h"
#include "core/random_draws.h"
#include "core/world.h"
#include "platform/platform.h"
#include "support/fresh_world.h"
#include "support/records.h"

namespace vm {
namespace {

using testing::Boss;

class BossEffects : public testing::FreshWorldTest<BossEffects> {
   public:
    static void Reset() {
        FreshWorldTest::Reset();
        plat::SRand(11);
    }

   protected:
    // The boss's own motion between two effect steps (the behaviour step).
    static void MoveBoss(BossRecord& b) {
        b.x += b.vx;
        b.y += b.vy;
    }

    static std::vector<const Effect*> Of(int kind) {
        std::vector<const Effect*> found;
        for (const Effect& e : g_effects) {
            if (e.active && e.kind == kind) found.push_back(&e);
        }
        return found;
    }
    static int Count(int kind) { return static_cast<int>(Of(kind).size()); }
};

// ---- auras -----------------------------------------------------------------------

TEST_F(BossEffects, EachAuraSitsOnItsOwnBossAndEndsWhenThatBossIsBeaten) {
    BossRecord& a = Boss(0).At(600, 50).Moving(-2, 1);
    BossRecord& b = Boss(1).At(50, 150).Moving(3, 0);
    SpawnBossAura(a.x, a.y, 0, 0);
    SpawnBossAura(b.x, b.y, 1, 1);
    for (int frame = 1; frame <= 20; ++frame) {
        MoveBoss(a);
        MoveBoss(b);
        StepEffects();
    }
    // Each on its own boss's centre, not the other's, turned by PI/30 a frame.
    EXPECT_DOUBLE_EQ(g_effects[0].x, 560);
    EXPECT_DOUBLE_EQ(g_effects[0].y, 70);
    EXPECT_DOUBLE_EQ(g_effects[1].x, 110);
    EXPECT_DOUBLE_EQ(g_effects[1].y, 150);
    EXPECT_NEAR(g_effects[0].angle, 20 * PI / 30, 1e-9);

    // Boss B is beaten: its aura ends in the next step; boss A's lives on.
    b.state = kBossBeaten;
    StepEffects();
    EXPECT_EQ(g_effects[1].active, 0);
    EXPECT_EQ(g_effects[0].active, 1);
    for (int frame = 0; frame < 500; ++frame) StepEffects();
    EXPECT_EQ(g_effects[0].active, 1);  // no lifetime: it lasts as long as its boss fights
    a.state = kBossBeaten;
    StepEffects();
    EXPECT_EQ(g_effects[0].active, 0);
}

// ---- lasers ----------------------------------------------------------------------

TEST_F(BossEffects, ALaserRidesWithItsBossAndVanishesWhenItIsBeatenWhileTheWarningsRunOut) {
    BossRecord& boss = Boss(1).At(300, 100).Moving(2, -1);
    Boss(0).At(500, 400);  // the other boss fights on, standing still
    StartLaserEmitter(boss.x, boss.y, 1, kEmitterLongLaserDown);
    StartGatherEmitter(0, 0, 1);
    StepEffects();  // the emitters spawn their first effects after the effect step
    ASSERT_EQ(Count(15), 2);
    ASSERT_EQ(Count(18), 1);
    ASSERT_EQ(Count(13), 2);
    const double beamX = Of(15)[0]->x;
    const double headX = Of(18)[0]->x;
    const double headY = Of(18)[0]->y;
    const double warningY = Of(13)[0]->y;
    EXPECT_DOUBLE_EQ(beamX, 299);

    for (int frame = 1; frame <= 10; ++frame) {
        MoveBoss(boss);
        StepEffects();
    }
    // Beam and head moved with the boss's velocity, 10 frames of (2, -1); the
    // warnings stay where they were raised (they only narrow about their middle).
    EXPECT_DOUBLE_EQ(Of(15)[0]->x, beamX + 20);
    EXPECT_DOUBLE_EQ(Of(18)[0]->x, headX + 20);
    EXPECT_DOUBLE_EQ(Of(18)[0]->y, headY - 10);
    EXPECT_DOUBLE_EQ(Of(13)[0]->y, warningY);
    ASSERT_GT(Count(29), 0);
    ASSERT_GT(Count(28), 0);

    boss.state = kBossBeaten;
    StepEffects();
    EXPECT_EQ(Count(15), 0);
    EXPECT_EQ(Count(18), 0);
    EXPECT_EQ(Count(29), 0);
    // The warnings, and the gathering ring that shrinks away by itself, run on.
    EXPECT_EQ(Count(13), 2);
    EXPECT_GT(Count(28), 0);
    // The warnings end by their lifetime of 40, the laser's flash (spawned at
    // its age 30) by its own of 10.
    for (int frame = 12; frame <= 30; ++frame) StepEffects();
    EXPECT_EQ(Count(13), 2);
    EXPECT_EQ(Count(14), 1);
    for (int frame = 31; frame <= 41; ++frame) StepEffects();
    EXPECT_EQ(Count(13), 0);
    EXPECT_EQ(Count(14), 0);
}

TEST_F(BossEffects, EveryLaserPartOfABeatenBossEnds) {
    // One of each boss-following laser part, of boss 0, with no lifetime.
    for (const int kind : {15, 17, 18, 24, 25, 29}) {
        SCOPED_TRACE(kind);
        Reset();
        BossRecord& boss = Boss(0).At(320, 240).Moving(1.5, 0.5);
        Effect e{};
        e.kind = kind;
        e.lifetime = -1;
        e.owner = 0;
        e.x = 100;
        e.y = 100;
        SpawnEffect(e);
        StepEffects();
        EXPECT_DOUBLE_EQ(g_effects[0].vx, 1.5);
        EXPECT_DOUBLE_EQ(g_effects[0].vy, 0.5);
        EXPECT_EQ(g_effects[0].active, 1);
        boss.state = kBossBeaten;
        StepEffects();
        EXPECT_EQ(g_effects[0].active, 0);
    }
}

TEST_F(BossEffects, VerticalLasersRunTheirBeamFromTheEmitterUpOrDown) {
    struct Case {
        int emitterKind;
        int warningKind, beamKind, beamGroup, beamFrame, headKind, lifetime, flashKind;
        double beamY, beamHeight;  // beam start relative to y, and its (signed) length
    };
    const Case cases[] = {
        {kEmitterLongLaserDown, 13, 15, 15, 4, 18, 900, 14, 500, 1000},
        {kEmitterLongLaserUp, 13, 15, 15, 4, 18, 900, 14, -500, -1000},
        {kEmitterShortLaserDown, 22, 24, 14, 3, 25, 300, 23, 150, 300},
        {kEmitterShortLaserUp, 22, 24, 14, 3, 25, 300, 23, -150, -300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emitterKind);
        Reset();
        Boss(0).At(200, 240);
        StartLaserEmitter(200, 240, 0, c.emitterKind);
        StepEmitters();

        const std::vector<const Effect*> warnings = Of(c.warningKind);
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_DOUBLE_EQ(warnings[0]->x, 145);
        EXPECT_DOUBLE_EQ(warnings[1]->x, 155);
        for (const Effect* w : warnings) {
            EXPECT_EQ(w->drawStyle, 2);
            EXPECT_DOUBLE_EQ(w->width, 100);
            EXPECT_DOUBLE_EQ(w->height, 2000);
            EXPECT_EQ(w->lifetime, 40);
            EXPECT_EQ(w->blendParam, 10);
        }
        const std::vector<const Effect*> beams = Of(c.beamKind);
        ASSERT_EQ(beams.size(), 2u);
        for (const Effect* b : beams) {
            EXPECT_EQ(b->imageGroup, c.beamGroup);
            EXPECT_EQ(b->frame, c.beamFrame);
            EXPECT_EQ(b->drawStyle, 2);
            EXPECT_EQ(b->lifetime, c.lifetime);
            EXPECT_EQ(b->owner, 0);
            EXPECT_DOUBLE_EQ(b->x, 199);
            EXPECT_DOUBLE_EQ(b->y, 240 + c.beamY);
            EXPECT_DOUBLE_EQ(b->width, 2);
            EXPECT_DOUBLE_EQ(b->height, c.beamHeight);
        }
        const std::vector<const Effect*> heads = Of(c.headKind);
        ASSERT_EQ(heads.size(), 1u);
        EXPECT_EQ(heads[0]->drawStyle, 0);
        EXPECT_DOUBLE_EQ(heads[0]->scale, 0.4);
        EXPECT_DOUBLE_EQ(heads[0]->x, 200);
        EXPECT_DOUBLE_EQ(heads[0]->y, 240);
        EXPECT_EQ(heads[0]->lifetime, c.lifetime);

        for (int age = 1; age <= 30; ++age) StepEmitters();
        const std::vector<const Effect*> flashes = Of(c.flashKind);
        ASSERT_EQ(flashes.size(), 1u);
        EXPECT_EQ(flashes[0]->blendParam, 30);
        EXPECT_EQ(flashes[0]->lifetime, 10);
        EXPECT_DOUBLE_EQ(flashes[0]->x, 0);
        EXPECT_DOUBLE_EQ(flashes[0]->y, 240);
    }
}

TEST_F(BossEffects, HorizontalLasersPointLeftOrRight) {
    for (const int kind : {kEmitterSideLaserLeft, kEmitterSideLaserRight}) {
        SCOPED_TRACE(kind);
        Reset();
        const double length = kind == kEmitterSideLaserLeft ? -1000 : 1000;
        StartSideLaserEmitter(kind, 320, 200, 1);
        StepEmitters();
        const std::vector<const Effect*> warnings = Of(16);
        ASSERT_EQ(warnings.size(), 2u);
        EXPECT_DOUBLE_EQ(warnings[0]->y, 205);
        EXPECT_DOUBLE_EQ(warnings[1]->y, 195);
        for (const Effect* w : warnings) {
            EXPECT_DOUBLE_EQ(w->x, 320);
            EXPECT_DOUBLE_EQ(w->width, length);
            EXPECT_DOUBLE_EQ(w->height, 100);
        }
        const std::vector<const Effect*> beams = Of(17);
        ASSERT_EQ(beams.size(), 2u);
        for (const Effect* b : beams) {
            EXPECT_DOUBLE_EQ(b->width, length);
            EXPECT_DOUBLE_EQ(b->height, 2);
            EXPECT_EQ(b->lifetime, 840);
            EXPECT_EQ(b->owner, 1);
        }
        for (int age = 1; age <= 30; ++age) StepEmitters();
        // The age-30 flash of the horizontal lasers has strength 0.
        const std::vector<const Effect*> flashes = Of(14);
        ASSERT_EQ(flashes.size(), 1u);
        EXPECT_EQ(flashes[0]->blendParam, 0);
        EXPECT_EQ(flashes[0]->lifetime, 30);
    }
}

TEST_F(BossEffects, TwoLasersStartedInOneFrameRunInTheirOwnSlots) {
    StartLaserEmitter(100, 50, 0, kEmitterShortLaserDown);
    StartSideLaserEmitter(kEmitterSideLaserRight, 320, 200, 1);
    // Kinds the other start does not take start nothing.
    StartSideLaserEmitter(kEmitterLongLaserDown, 1, 1, 0);
    StartLaserEmitter(1, 1, 0, kEmitterSideLaserLeft);
    ASSERT_EQ(CountActiveEmitters(), 2);
    EXPECT_EQ(g_emitters[0].kind, kEmitterShortLaserDown);
    EXPECT_EQ(g_emitters[0].owner, 0);
    EXPECT_EQ(g_emitters[1].kind, kEmitterSideLaserRight);
    EXPECT_EQ(g_emitters[1].owner, 1);

    StepEmitters();
    // Each spawned its own sequence at its own place.
    ASSERT_EQ(Count(22), 2);
    EXPECT_DOUBLE_EQ(Of(22)[0]->x, 45);
    ASSERT_EQ(Count(16), 2);
    EXPECT_DOUBLE_EQ(Of(16)[0]->x, 320);
    EXPECT_EQ(Count(24), 2);
    EXPECT_EQ(Count(17), 2);
    EXPECT_EQ(g_emitters[0].age, 1);
    EXPECT_EQ(g_emitters[1].age, 1);

    for (int age = 1; age <= 120; ++age) StepEmitters();
    EXPECT_EQ(CountActiveEmitters(), 0);
}

// ---- boss explosion ----------------------------------------------------------------

TEST_F(BossEffects, TheExplosionBurstsForTwoSecondsAroundTheBossThenShakes) {
    StartBossExplosion(300, 200);
    std::vector<int> sparkAges, bloomAges;
    for (int age = 0; age <= 120; ++age) {
        const int sparks = Count(10);
        const int blooms = Count(27);
        StepEmitters();
        if (Count(10) > sparks) sparkAges.push_back(age);
        if (Count(27) > blooms) {
            bloomAges.push_back(age);
            EXPECT_EQ(Count(27) - blooms, 1);
        }
        if (age == 0) {
            ASSERT_EQ(Count(1), 1);
            EXPECT_EQ(Of(1)[0]->imageGroup, 7);
            EXPECT_EQ(Of(1)[0]->blendParam, 200);
            EXPECT_EQ(Count(10), 3);
        }
        EXPECT_EQ(g_shake.shaking, age == 120 ? 1 : 0) << "age " << age;
    }
    EXPECT_EQ(g_emitters[0].active, 0);
    std::vector<int> every5;
    for (int age = 0; age < 120; age += 5) every5.push_back(age);
    EXPECT_EQ(sparkAges, every5);
    EXPECT_EQ(bloomAges, (std::vector<int>{0, 30, 60, 90}));
    for (const Effect* s : Of(10)) {
        EXPECT_LE(std::hypot(s->x - 300, s->y - 200), 100 + 1e-9);
        EXPECT_EQ(s->lifetime, 30);
    }
    EXPECT_EQ(g_shake.shakeAmplitude, 5);
    EXPECT_EQ(g_shake.shakeDuration, 60);
    EXPECT_EQ(g_shake.shakeCounter, 0);
}

TEST_F(BossEffects, AShakeAlreadyRunningIsNotRestartedByASecondExplosion) {
    StartShake(5, 60);
    for (int i = 0; i < 40; ++i) StepShake();
    const ShakeState running = g_shake;
    ASSERT_EQ(running.shaking, 1);

    StartBossExplosion(100, 100);
    for (int age = 0; age <= 120; ++age) StepEmitters();
    EXPECT_EQ(g_shake.shakeCounter, running.shakeCounter);
    EXPECT_EQ(g_shake.shakeDuration, 60);

    // Once that shake has ended, the next explosion starts a new one.
    for (int i = 0; i < 20; ++i) StepShake();
    ASSERT_EQ(g_shake.shaking, 0);
    StartBossExplosion(100, 100);
    for (int age = 0; age <= 120; ++age) StepEmitters();
    EXPECT_EQ(g_shake.shaking, 1);
    EXPECT_EQ(g_shake.shakeCounter, 0);
}

// ---- gathering cue ------------------------------------------------------------------

TEST_F(BossEffects, TheGatheringCueClosesInOnItsOwnerBoss) {
    Boss(0).At(500, 100);
    Boss(1).At(400, 200);
    StartGatherEmitter(10, 10, 1);  // the emitter's own position is not used
    StepEffects();
    EXPECT_EQ(g_sound.seRequest[41].play, 1);
    ASSERT_EQ(Count(28), 1);
    EXPECT_DOUBLE_EQ(Of(28)[0]->x, 400);
    EXPECT_DOUBLE_EQ(Of(28)[0]->y, 200);
    EXPECT_DOUBLE_EQ(Of(28)[0]->scale, 8.0);
    const std::vector<const Effect*> first = Of(29);
    ASSERT_EQ(first.size(), 10u);
    for (const Effect* p : first) EXPECT_NEAR(std::hypot(p->x - 400, p->y - 200), 250, 1e-9);

    // Thirty frames later the first ten particles have reached the centre.
    for (int i = 0; i < 30; ++i) StepEffects();
    for (const Effect* p : first) {
        ASSERT_TRUE(p->active);
        EXPECT_NEAR(p->x, 400, 1e-9);
        EXPECT_NEAR(p->y, 200, 1e-9);
    }
    // Rings every 20 ages and particles every 10, through age 80.
    for (int i = 0; i < 60; ++i) StepEffects();
    EXPECT_EQ(g_emitters[0].active, 0);
}

// The cue runs to its end whatever becomes of its boss: a boss beaten
// during its cue still gets its rings and particles, placed on the wreck, and
// their random numbers are drawn as for a boss still fighting. The particles
// end in the next step (their kind ends once the boss is beaten).
TEST_F(BossEffects, ABossBeatenDuringItsGatheringCueKeepsSpawningOnTheWreckAndDrawingItsNumbers) {
    BossRecord& boss = Boss(0).At(400, 200);
    StartGatherEmitter(0, 0, 0);
    for (int i = 0; i < 15; ++i) StepEffects();  // ages 0..14
    boss.state = kBossBeaten;
    for (int age = 15; age <= 80; ++age) {
        SCOPED_TRACE(::testing::Message() << "age " << age);
        // The numbers this age's step should draw, from the generator as it stands.
        const uint64_t state = plat::GetRandState();
        struct Draw {
            int frame;
            double b;
        } expected[10];
        if (age % 10 == 0) {
            for (Draw& d : expected) {
                d.frame = plat::GetRand(8);
                d.b = DrawHeading();
            }
        }
        const int next = plat::GetRand(10000);  // the first number after the step's own
        plat::SetRandState(state);
        StepEffects();
        const std::vector<const Effect*> rings = Of(28);
        const int fresh = static_cast<int>(
            std::count_if(rings.begin(), rings.end(), [](const Effect* r) { return r->scale == 8.0; }));
        EXPECT_EQ(fresh, age % 20 == 0 ? 1 : 0);
        for (const Effect* r : rings) {
            if (r->scale != 8.0) continue;
            EXPECT_DOUBLE_EQ(r->x, 400);
            EXPECT_DOUBLE_EQ(r->y, 200);
        }
        const std::vector<const Effect*> particles = Of(29);
        if (age % 10 != 0) {
            EXPECT_TRUE(particles.empty());
        } else {
            ASSERT_EQ(particles.size(), 10u);
            for (int k = 0; k < 10; ++k) {
                EXPECT_EQ(particles[k]->frame, expected[k].frame);
                EXPECT_DOUBLE_EQ(particles[k]->heading, expected[k].b);
                EXPECT_DOUBLE_EQ(particles[k]->x, 400 + 250 * std::cos(expected[k].b));
                EXPECT_DOUBLE_EQ(particles[k]->y, 200 + 250 * std::sin(expected[k].b));
            }
        }
        // The step drew exactly its own numbers: the next one is the one expected.
        const uint64_t after = plat::GetRandState();
        EXPECT_EQ(plat::GetRand(10000), next);
        plat::SetRandState(after);
    }
    EXPECT_EQ(g_emitters[0].active, 0);
}

}  // namespace
}  // namespace vm
