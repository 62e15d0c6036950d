// The attack patterns of the stage 1 to 3 bosses, driven as the game drives
// them: StartShooter, then one attack step per frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "boss_fixture.h"

namespace vm::testing {
namespace {

constexpr double kPi = 3.14159263;  // the game's value

class BossPatternTest : public BossTest {
   protected:
    static void Frame() {
        ClearSeRequests();
        StepBossAttacks();
    }
    // The bullets of one shooter spawned in the last frame (moved once), by mode.
    static std::vector<const Bullet*> Fresh(const BossShooter& s, int mode) {
        std::vector<const Bullet*> out;
        for (const Bullet& b : s.bullets) {
            if (b.active && b.age == 1 && b.mode == mode) out.push_back(&b);
        }
        return out;
    }
    static std::vector<Bullet*> Active(BossShooter& s, int mode) {
        std::vector<Bullet*> out;
        for (Bullet& b : s.bullets) {
            if (b.active && b.mode == mode) out.push_back(&b);
        }
        return out;
    }
    static int EffectsOfKind(int kind) {
        int n = 0;
        for (const Effect& e : g_effects) n += e.active && e.kind == kind ? 1 : 0;
        return n;
    }
};

// Counters first, first + every, ..., last.
struct Counters {
    int first, last, every;
};

std::vector<int> Expand(std::initializer_list<Counters> runs) {
    std::vector<int> out;
    for (const Counters& r : runs) {
        for (int c = r.first; c <= r.last; c += r.every) out.push_back(c);
    }
    return out;
}

struct PatternCase {
    const char* what;
    int pattern;
    int duration;
    int mode;       // the bullets counted
    int perVolley;  // how many of them each volley brings
    std::vector<int> volleys;
    bool flash;  // spawn flashes at those bullets
    int sound;   // -1: the pattern requests no sound at all
    std::vector<int> sounds;
};

TEST_F(BossPatternTest, VolleysSoundsAndDurations) {
    const PatternCase cases[] = {
        {"rows A", 0, 300, 0, 4, Expand({{0, 4, 1}}), true, 13, {0}},
        {"rows B", 1, 300, 0, 4, Expand({{0, 4, 1}}), true, 13, {0}},
        {"torches", 2, 1200, 0, 3, {0}, false, 27, {0}},
        // A segment every frame from the second on; the one of the last
        // call vanishes with the shooter in that same step.
        {"torch beam", 3, 1200, 2, 1, Expand({{1, 1199, 1}}), false, 27, {0}},
        {"aimed shots", 4, 480, 0, 1, Expand({{0, 360, 60}}), true, 10, Expand({{0, 360, 60}})},
        {"spiral: 30 rings of 8", 5, 300, 1, 8, Expand({{0, 58, 2}}), true, 25, {0}},
        {"trail shots", 6, 600, 2, 1, Expand({{0, 480, 60}}), true, 34, Expand({{0, 480, 60}})},
        {"big fan: 4 bursts of 10", 7, 400, 0, 1,
         Expand({{0, 18, 2}, {80, 98, 2}, {160, 178, 2}, {240, 258, 2}}), true, 28, Expand({{0, 240, 80}})},
        {"vertical beams", 8, 900, 10, 2, {30}, false, 22, {30}},
        {"left beam", 8, 900, 11, 1, {90}, false, 22, {30}},
        {"falling shots", 8, 900, 1, 1, Expand({{150, 780, 30}}), true, 22, {30}},
        {"rising shots", 9, 900, 1, 1, Expand({{150, 780, 30}}), true, 22, {30}},
        {"right beam up", 9, 900, 12, 1, {90}, false, 22, {30}},
        {"short fan", 20, 300, 10, 5, {0}, false, 13, {0}},
        {"eight-way: 20 rings in 40 frames", 21, 300, 10, 8, Expand({{0, 38, 2}}), false, 26, {0}},
        {"heads down", 22, 300, 10, 4, {0}, false, 29, {0}},
        {"heads up", 23, 300, 10, 4, {0}, false, -1, {}},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        BossRecord& boss = FightingBoss(0, 320, 240);
        ASSERT_EQ(StartShooter(boss.shooters, c.pattern, c.duration), 0);
        const BossShooter& s = boss.shooters[0];
        std::vector<int> volleys;
        std::vector<int> sounds;
        bool flashSeen = false;
        bool otherSound = false;
        for (int f = 0; f <= c.duration; ++f) {
            ASSERT_EQ(s.state, 1) << "ended early, at counter " << s.counter;
            const int counter = s.counter;
            const int effects = CountActiveEffects();
            Frame();
            const size_t fresh = Fresh(s, c.mode).size();
            if (fresh > 0) {
                volleys.push_back(counter);
                EXPECT_EQ(fresh, static_cast<size_t>(c.perVolley)) << "at counter " << counter;
                if (counter == c.volleys.front()) flashSeen = CountActiveEffects() > effects;
            }
            for (int id = 0; id < kSeSlots; ++id) {
                if (!Requested(id)) continue;
                if (id == c.sound) {
                    sounds.push_back(counter);
                } else {
                    otherSound = true;
                }
            }
        }
        EXPECT_EQ(s.state, 0);  // cleared after the call at counter = duration
        EXPECT_EQ(volleys, c.volleys);
        EXPECT_EQ(flashSeen, c.flash);
        EXPECT_EQ(sounds, c.sounds);
        EXPECT_FALSE(otherSound);
    }
}

// ---- 0, 1: sideways rows ---------------------------------------------------------

struct RowsCase {
    int pattern;
    double row0Base;  // row 0 of volley i starts here + 20 (i mod 2) + 120 (i div 2)
    double xBase;     // x = xBase + GetRand(10000) / 100
    int colour;
};

TEST_F(BossPatternTest, RowsTakeTheirPlacesFromTheBossAndTwoDrawsEach) {
    // The boss at (400, 200); the fourth volley (i = 3) steps the rows 140 px.
    const RowsCase cases[] = {{0, 240, 400 - 100, 7}, {1, 200, 400, 3}};
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pattern " << c.pattern);
        Reset();
        BossRecord& boss = FightingBoss(0, 400, 200);
        StartShooter(boss.shooters, c.pattern, 300);
        for (int f = 0; f < 3; ++f) Frame();
        plat::SRand(77);
        struct Draw {
            int y, x;
        } draws[4];
        for (Draw& d : draws) {
            d.y = plat::GetRand(10000);
            d.x = plat::GetRand(10000);
            plat::GetRand(8);  // the spawn flash's frame
        }
        plat::SRand(77);
        Frame();
        const std::vector<const Bullet*> v = Fresh(boss.shooters[0], 0);
        ASSERT_EQ(v.size(), 4u);
        const double rowY[4] = {c.row0Base + 140, c.row0Base + 140, 200 - 140, 200 - 140};
        for (int n = 0; n < 4; ++n) {
            const Bullet& b = *v[n];
            const bool right = n % 2 == 0;
            EXPECT_NEAR(b.y, rowY[n] + draws[n].y * 10.0 / 10000 - 5, 1e-9) << n;
            // Moved once at 7.7 px: braked in the frame it was fired.
            EXPECT_NEAR(b.x, c.xBase + draws[n].x * 100.0 / 10000 + (right ? 7.7 : -7.7), 1e-9) << n;
            EXPECT_NEAR(b.vx, right ? 7.7 : -7.7, 1e-12);
            EXPECT_EQ(b.heading, 0);
            EXPECT_EQ(b.angle, right ? kPi / 2 : -kPi / 2);
            EXPECT_EQ(b.colour, c.colour);
            EXPECT_EQ(b.graphic, 1);
            EXPECT_EQ(b.blendKind, 2);
            EXPECT_EQ(b.width, 15);
        }
    }
}

TEST_F(BossPatternTest, RowsBrakeFromEightToTwoAndFlyOnAtTwo) {
    BossRecord& boss = FightingBoss(0, 400, 200);
    StartShooter(boss.shooters, 0, 300);
    Frame();
    const Bullet& right = boss.shooters[0].bullets[0];
    const Bullet& left = boss.shooters[0].bullets[1];
    for (int f = 1; f < 20; ++f) Frame();
    EXPECT_EQ(right.age, 20);
    EXPECT_NEAR(right.vx, 2, 1e-9);
    EXPECT_NEAR(left.vx, -2, 1e-9);
    const double x = right.x;
    for (int f = 0; f < 60; ++f) Frame();
    EXPECT_NEAR(right.vx, 2, 1e-9);
    EXPECT_NEAR(right.x - x, 120, 1e-6);
    EXPECT_EQ(right.active, 1);
}

// ---- 2, 3: orbiting torches -------------------------------------------------------

TEST_F(BossPatternTest, TorchesStandStillForTheFirst240FramesThenSnapAroundTheBoss) {
    const struct {
        int pattern;
        double start;
    } cases[] = {{2, -kPi / 2}, {3, kPi / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pattern " << c.pattern);
        Reset();
        BossRecord& boss = FightingBoss(0, 320, 240);
        StartShooter(boss.shooters, c.pattern, 1200);
        Frame();
        BossShooter& s = boss.shooters[0];
        const std::vector<Bullet*> near = Active(s, 0);
        const std::vector<Bullet*> far = Active(s, 1);
        ASSERT_EQ(near.size(), 3u);
        ASSERT_EQ(far.size(), 3u);
        const double sx = 40 * std::cos(c.start);
        const double sy = 40 * std::sin(c.start);
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(near[j]->x, 320 + sx, 1e-9);
            EXPECT_NEAR(near[j]->y, 240 + sy, 1e-9);
            EXPECT_NEAR(far[j]->y, 240 - sy, 1e-9);
            EXPECT_NEAR(near[j]->scale, 1 + 0.12 * j * j, 1e-12);
            EXPECT_EQ(near[j]->width, 40);
        }
        boss.x = 360;
        boss.y = 250;
        while (s.counter < 240) Frame();
        EXPECT_NEAR(near[0]->x, 320 + sx, 1e-9);
        EXPECT_NEAR(near[0]->y, 240 + sy, 1e-9);
        Frame();  // counter 240: the first turn, around the boss where it is now
        const double a = c.start + 0.013089969291666666;
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(near[j]->x, 360 + 40 * std::cos(a), 1e-9);
            EXPECT_NEAR(near[j]->y, 250 + 40 * std::sin(a), 1e-9);
            EXPECT_NEAR(far[j]->x, 360 - 40 * std::cos(a), 1e-9);
            EXPECT_NEAR(far[j]->boxX1, far[j]->x - 20, 1e-9);
            EXPECT_NEAR(far[j]->boxY2, far[j]->y + 20, 1e-9);
        }
        while (s.counter <= 959) Frame();
        EXPECT_NEAR(near[0]->angle, c.start + 720 * 0.013089969291666666, 1e-9);  // 1.5 turns
        boss.x = 200;
        Frame();
        EXPECT_NEAR(near[0]->x, 360 + 40 * std::cos(near[0]->angle), 1e-9);  // still again
    }
}

TEST_F(BossPatternTest, EachTorchPairStreamsOneSegmentAFrameAcrossItsAngleWideningFrom08To28) {
    BossRecord& boss = FightingBoss(0, 320, 240);
    StartShooter(boss.shooters, 2, 1200);
    BossShooter& s = boss.shooters[0];
    Frame();
    EXPECT_TRUE(Active(s, 2).empty());  // none before the flag is set
    Frame();                            // counter 1
    for (const int mode : {2, 3}) {
        const std::vector<const Bullet*> seg = Fresh(s, mode);
        ASSERT_EQ(seg.size(), 1u) << mode;
        // Across -PI/2 is leftward: 12 px a frame from 10 px left of the torch.
        EXPECT_NEAR(seg[0]->vx, -12, 1e-9);
        EXPECT_NEAR(seg[0]->vy, 0, 1e-6);
        // (The game's pi leaves the quarter turns a few 1e-7 px off.)
        EXPECT_NEAR(seg[0]->x, 320 - 10 - 12, 1e-6);
        EXPECT_NEAR(seg[0]->y, mode == 2 ? 200 : 280, 1e-6);
        EXPECT_NEAR(seg[0]->scale, 0.8, 1e-12);
        EXPECT_EQ(seg[0]->graphic, 0);
        EXPECT_EQ(seg[0]->colour, 6);
        EXPECT_EQ(seg[0]->width, 16);
    }
    while (s.counter < 100) Frame();
    Frame();
    EXPECT_NEAR(Fresh(s, 2)[0]->scale, 2.8, 1e-9);
    EXPECT_NEAR(Fresh(s, 3)[0]->scale, 2.8, 1e-9);
    // Every torch flickers: brightness 150..250 and a random mirror flag.
    int mirrored = 0;
    for (int f = 0; f < 20; ++f) {
        for (const Bullet* t : Active(s, 0)) {
            EXPECT_GE(t->blendParam, 150);
            EXPECT_LE(t->blendParam, 250);
            mirrored += t->mirrored;
        }
        Frame();
    }
    EXPECT_GT(mirrored, 0);
    EXPECT_LT(mirrored, 60);
    while (s.counter < 1140) Frame();
    // Shrunk by 1/60 on each of ages 1080..1139.
    const std::vector<Bullet*> torches = Active(s, 0);
    ASSERT_EQ(torches.size(), 3u);
    EXPECT_NEAR(torches[0]->scale, 0, 1e-9);
    EXPECT_NEAR(torches[2]->scale, 0.48, 1e-9);
}

// ---- 4 to 7 --------------------------------------------------------------------------

TEST_F(BossPatternTest, AimedShotGoesForThePlayerAtFive) {
    g_players[0].x = 100;
    g_players[0].y = 480;  // 300 left, 400 down of the boss
    BossRecord& boss = FightingBoss(0, 400, 80);
    StartShooter(boss.shooters, 4, 480);
    Frame();
    const std::vector<const Bullet*> v = Fresh(boss.shooters[0], 0);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(v[0]->x, 397, 1e-9);
    EXPECT_NEAR(v[0]->y, 84, 1e-9);
    EXPECT_EQ(v[0]->scale, 1.3);
}

TEST_F(BossPatternTest, SpiralRingsCloseInFrom100AndSpeedUpFrom2To5) {
    // Near the right edge, so that the leftward bullet of the first ring stays
    // in the field long enough to follow.
    BossRecord& boss = FightingBoss(0, 590, 240);
    StartShooter(boss.shooters, 5, 300);
    BossShooter& s = boss.shooters[0];
    for (int n = 0; n < 30; ++n) {
        Frame();  // counter 2n: ring n
        const std::vector<const Bullet*> ring = Fresh(s, 1);
        ASSERT_EQ(ring.size(), 8u) << n;
        for (int k = 0; k < 8; ++k) {
            const Bullet& b = *ring[k];
            const double a = k * (kPi / 4) + n * (kPi / 20);
            const double r = 100 - n * 10.0 / 3;
            EXPECT_NEAR(b.heading, a, 1e-9);
            // Spawned at r, then moved 2.1 outward in the same frame.
            EXPECT_NEAR(b.x, 590 + (r + 2.1) * std::cos(a), 1e-9);
            EXPECT_NEAR(b.y, 240 + (r + 2.1) * std::sin(a), 1e-9);
        }
        Frame();
    }
    const Bullet& first = s.bullets[4];  // ring 0, heading PI
    EXPECT_EQ(first.age, 60);
    EXPECT_NEAR(first.polarSpeed, 5, 1e-9);
    while (first.age < 91) Frame();
    EXPECT_EQ(first.polarSpeed, 5);  // set outright at age 90
}

TEST_F(BossPatternTest, TrailShotStartsThirtyFromTheBossRoughlyAimedAndLeavesATrailEveryFrame) {
    BossRecord& boss = FightingBoss(0, 400, 240);  // the player straight left at (100, 240)
    StartShooter(boss.shooters, 6, 600);
    plat::SRand(5);
    const int rb = plat::GetRand(10000);
    const int ra = plat::GetRand(10000);
    plat::SRand(5);
    Frame();
    const std::vector<const Bullet*> v = Fresh(boss.shooters[0], 2);
    ASSERT_EQ(v.size(), 1u);
    const double b = rb * 2 * (2 * kPi) / 10000 - 2 * kPi;
    const double a = std::atan2(0.0, -300.0) + ra * 2 * 1.0471975433333334 / 10000 - 1.0471975433333334;
    EXPECT_NEAR(v[0]->heading, a, 1e-9);
    EXPECT_NEAR(v[0]->x, 400 + 30 * std::cos(b) + 2 * std::cos(a), 1e-9);
    EXPECT_NEAR(v[0]->y, 240 + 30 * std::sin(b) + 2 * std::sin(a), 1e-9);
    EXPECT_EQ(v[0]->blendKind, 1);
    ASSERT_EQ(EffectsOfKind(11), 1);
    const double x1 = v[0]->x;
    const double y1 = v[0]->y;
    Frame();
    ASSERT_EQ(EffectsOfKind(11), 2);
    bool atMovedBullet = false;
    for (const Effect& e : g_effects) {
        if (e.active && e.kind == 11 && e.x == x1 && e.y == y1) atMovedBullet = true;
    }
    EXPECT_TRUE(atMovedBullet);
}

TEST_F(BossPatternTest, BigFanTurnsOnceOverTwentyFrames) {
    BossRecord& boss = FightingBoss(0, 320, 240);
    StartShooter(boss.shooters, 7, 400);
    BossShooter& s = boss.shooters[0];
    for (int n = 0; n < 10; ++n) {
        Frame();
        const std::vector<const Bullet*> v = Fresh(s, 0);
        ASSERT_EQ(v.size(), 1u);
        const double a = n * 2 * kPi / 9;
        EXPECT_NEAR(v[0]->heading, a, 1e-9);
        EXPECT_NEAR(v[0]->x, 320 + 45 * std::cos(a), 1e-9);
        EXPECT_NEAR(v[0]->y, 240 + 45 * std::sin(a), 1e-9);
        EXPECT_EQ(v[0]->graphic, 3);
        EXPECT_GE(v[0]->colour, 0);
        EXPECT_LE(v[0]->colour, 9);
        EXPECT_EQ(v[0]->blendKind, 0);
        Frame();
    }
}

// ---- 8, 9: beams ----------------------------------------------------------------------

struct BeamCase {
    int pattern;
    int bossIndex;
    double bossY;
    double originDy;
    int verticalKind;
    double boxTop, boxBottom;  // of a vertical beam, relative to its origin
    int blend;
};

TEST_F(BossPatternTest, BeamsAreHarmlessForThirtyFramesThenOpenFromTheirOriginsAndTravelWithTheBoss) {
    const BeamCase cases[] = {
        {8, 0, 100, 20, kEmitterLongLaserDown, 0, 2000, 0},
        {9, 1, 400, -20, kEmitterLongLaserUp, -2000, 0, 255},
    };
    for (const BeamCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pattern " << c.pattern);
        Reset();
        BossRecord& boss = FightingBoss(c.bossIndex, 320, c.bossY);
        boss.vx = 0.5;  // the beams take the boss's velocity, not its place
        StartShooter(boss.shooters, c.pattern, 900);
        BossShooter& s = boss.shooters[0];
        while (s.counter <= 30) Frame();
        const std::vector<Bullet*> v = Active(s, 10);
        ASSERT_EQ(v.size(), 2u);
        int emitters = 0;
        for (const Emitter& e : g_emitters) {
            if (!e.active) continue;
            EXPECT_EQ(e.kind, c.verticalKind);
            EXPECT_EQ(e.owner, c.bossIndex);
            EXPECT_EQ(e.y, c.bossY + c.originDy);
            EXPECT_EQ(e.x, emitters == 0 ? 270 : 370);
            ++emitters;
        }
        EXPECT_EQ(emitters, 2);
        EXPECT_EQ(v[0]->blendParam, c.blend);
        // Ages 0..29: a box of no size, which nothing can overlap.
        for (int age = 1; age <= 30; ++age) {
            for (const Bullet* b : v) {
                EXPECT_EQ(b->boxX1, b->boxX2);
                EXPECT_EQ(b->boxY1, b->boxY2);
            }
            if (age < 30) Frame();
        }
        while (s.counter <= 90) Frame();
        // Age 60: 30 wide, 2000 long from the origin in the drawn direction.
        const Bullet& left = *v[0];
        EXPECT_NEAR(left.x, 270 + 0.5 * 61, 1e-9);
        EXPECT_NEAR(left.boxX1, left.x - 15, 1e-9);
        EXPECT_NEAR(left.boxX2, left.x + 15, 1e-9);
        EXPECT_NEAR(left.boxY1, left.y + c.boxTop, 1e-9);
        EXPECT_NEAR(left.boxY2, left.y + c.boxBottom, 1e-9);
        const std::vector<Bullet*> h = Active(s, 11);
        const std::vector<Bullet*> hr = Active(s, 12);
        ASSERT_EQ(h.size(), 1u);
        ASSERT_EQ(hr.size(), 1u);
        int sideKinds = 0;
        for (const Emitter& e : g_emitters) {
            if (e.active && (e.kind == kEmitterSideLaserLeft || e.kind == kEmitterSideLaserRight)) {
                EXPECT_EQ(e.owner, c.bossIndex);
                sideKinds += e.kind;
            }
        }
        EXPECT_EQ(sideKinds, kEmitterSideLaserLeft + kEmitterSideLaserRight);
        while (s.counter <= 150) Frame();
        EXPECT_NEAR(h[0]->boxX1, h[0]->x - 2000, 1e-9);
        EXPECT_NEAR(h[0]->boxX2, h[0]->x, 1e-9);
        EXPECT_NEAR(hr[0]->boxX1, hr[0]->x, 1e-9);
        EXPECT_NEAR(hr[0]->boxX2, hr[0]->x + 2000, 1e-9);
        EXPECT_NEAR(h[0]->boxY1, h[0]->y - 15, 1e-9);
        EXPECT_NEAR(hr[0]->boxY2, hr[0]->y + 15, 1e-9);
        while (s.counter < 900) Frame();
        // Both kinds have narrowed for 20 frames by the last call: 30 - 20 x 0.6.
        EXPECT_NEAR(left.width, 18, 1e-9);
        EXPECT_NEAR(h[0]->height, 18, 1e-9);
    }
}

TEST_F(BossPatternTest, SingleShotsFallOrRiseAnywhereWithinAHalfTurn) {
    const struct {
        int pattern;
        double middle;  // straight down or straight up
    } cases[] = {{8, kPi / 2}, {9, -kPi / 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pattern " << c.pattern);
        for (const unsigned seed : {3u, 9u, 12345u}) {
            Reset();
            BossRecord& boss = FightingBoss(0, 320, 240);
            StartShooter(boss.shooters, c.pattern, 900);
            BossShooter& s = boss.shooters[0];
            while (s.counter < 150) Frame();
            plat::SRand(seed);
            // In the bullets' fill order: the colour is drawn first, then the spread.
            const int colour = plat::GetRand(8);
            const int spread = plat::GetRand(10000);
            const int flashFrame = plat::GetRand(8);  // the spawn flash, after the fill
            plat::SRand(seed);
            Frame();
            const std::vector<const Bullet*> v = Fresh(s, 1);
            ASSERT_EQ(v.size(), 1u);
            EXPECT_NEAR(v[0]->heading, c.middle + spread * kPi / 10000 - kPi / 2, 1e-9);
            EXPECT_EQ(v[0]->colour, colour);
            EXPECT_EQ(v[0]->polarSpeed, 3);
            EXPECT_EQ(v[0]->width, 10);
            EXPECT_EQ(v[0]->blendKind, 1);
            int flashes = 0;
            for (const Effect& e : g_effects) {
                if (!e.active || e.kind != 2) continue;
                ++flashes;
                EXPECT_EQ(e.frame, flashFrame);
            }
            EXPECT_EQ(flashes, 1);
        }
    }
}

// ---- 20, 21 --------------------------------------------------------------------------

TEST_F(BossPatternTest, ShortFanOpensTowardTheFarHalf) {
    const struct {
        double x, start;
    } cases[] = {{320, 2.3561944725}, {319.5, -0.7853981575}, {600, 2.3561944725}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "boss x " << c.x);
        Reset();
        BossRecord& boss = FightingBoss(0, c.x, 240);
        StartShooter(boss.shooters, 20, 300);
        Frame();
        const std::vector<const Bullet*> v = Fresh(boss.shooters[0], 10);
        ASSERT_EQ(v.size(), 5u);
        for (int n = 0; n < 5; ++n) {
            EXPECT_NEAR(v[n]->heading, c.start + n * kPi / 10, 1e-9);
            EXPECT_EQ(v[n]->polarSpeed, 3);
        }
    }
}

TEST_F(BossPatternTest, EightWayRingsLineUpInEightStraightStreams) {
    BossRecord& boss = FightingBoss(0, 320, 240);
    StartShooter(boss.shooters, 21, 300);
    for (int f = 0; f < 40; ++f) Frame();
    int n = 0;
    for (const Bullet& b : boss.shooters[0].bullets) {
        if (!b.active) continue;
        ++n;
        const double k = b.heading / (kPi / 4);
        EXPECT_NEAR(k, std::round(k), 1e-9);
        // On its ray: the cross product with the heading is zero.
        EXPECT_NEAR((b.x - 320) * std::sin(b.heading) - (b.y - 240) * std::cos(b.heading), 0, 1e-6);
    }
    EXPECT_EQ(n, 160);
}

// ---- 22, 23: bouncing heads ----------------------------------------------------------

struct HeadsCase {
    int pattern;
    int piecesPerSpot;  // trail and burst bullets laid at one spot
    int colour;
};

TEST_F(BossPatternTest, AHeadBurstsIntoEightAtASideEdgeButNotAtTheTop) {
    const HeadsCase cases[] = {{22, 2, 2}, {23, 1, 5}};
    for (const HeadsCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pattern " << c.pattern);
        Reset();
        BossRecord& boss = FightingBoss(0, 320, 240);
        StartShooter(boss.shooters, c.pattern, 300);
        BossShooter& s = boss.shooters[0];
        Frame();
        std::vector<Bullet*> heads = Active(s, 10);
        ASSERT_EQ(heads.size(), 4u);
        EXPECT_EQ(Active(s, 20).size(), static_cast<size_t>(4 * c.piecesPerSpot));
        for (Bullet& b : s.bullets) {
            if (b.active && b.mode != 10) b.active = 0;
        }
        // One head running right into the side edge, one up out of the top.
        Bullet& side = *heads[0];
        side.x = 626;
        side.y = 240;
        side.heading = side.angle = 0;
        side.polarSpeed = 6;
        Bullet& top = *heads[1];
        top.x = 320;
        top.y = -55;
        top.heading = top.angle = -kPi / 2;
        top.polarSpeed = 6;
        heads[2]->active = 0;
        heads[3]->active = 0;
        Frame();  // at 6 1/6 px: the side head reaches 632.2, the top one leaves the field
        EXPECT_EQ(side.active, 1);
        EXPECT_EQ(top.active, 0);
        EXPECT_TRUE(Active(s, 30).empty());
        const double x = side.x;
        Frame();  // x >= 640 - 8: it bursts
        EXPECT_TRUE(Active(s, 10).empty());
        const std::vector<const Bullet*> burst = Fresh(s, 30);
        ASSERT_EQ(burst.size(), static_cast<size_t>(8 * c.piecesPerSpot));
        for (size_t n = 0; n < burst.size(); ++n) {
            const Bullet& b = *burst[n];
            const int k = static_cast<int>(n) / c.piecesPerSpot;
            EXPECT_NEAR(b.heading, k * kPi / 4, 1e-9);
            EXPECT_NEAR(b.x, x + 3 * std::cos(b.heading), 1e-9);
            EXPECT_NEAR(b.y, 240 + 3 * std::sin(b.heading), 1e-9);
            const bool halo = c.piecesPerSpot == 2 && n % 2 == 0;
            EXPECT_EQ(b.graphic, halo ? 7 : 2);
            EXPECT_EQ(b.colour, halo ? 9 : c.colour);
        }
        for (int f = 0; f < 60; ++f) {
            Frame();
            EXPECT_TRUE(Fresh(s, 30).empty());  // no burst from the head that left at the top
        }
    }
}

TEST_F(BossPatternTest, HeadTrailsShrinkToNothingOverThirtyFrames) {
    const HeadsCase cases[] = {{22, 2, 2}, {23, 1, 5}};
    for (const HeadsCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pattern " << c.pattern);
        Reset();
        BossRecord& boss = FightingBoss(0, 320, 240);
        StartShooter(boss.shooters, c.pattern, 300);
        BossShooter& s = boss.shooters[0];
        for (int f = 0; f < 30; ++f) Frame();
        int oldest = 0;
        for (const Bullet* b : Active(s, 20)) {
            if (b->age != 30) continue;
            ++oldest;
            const bool halo = b->graphic == 7;
            EXPECT_NEAR(b->scale, halo ? 0.01 : 0, 1e-9);
            EXPECT_EQ(b->polarSpeed, 0);
            EXPECT_EQ(b->colour, halo ? 9 : c.colour);
        }
        EXPECT_EQ(oldest, 4 * c.piecesPerSpot);
        Frame();
        for (const Bullet* b : Active(s, 20)) EXPECT_LE(b->age, 30);
        // The heads sped up from 1 to 6 over their first 30 frames.
        for (const Bullet* h : Active(s, 10)) EXPECT_NEAR(h->polarSpeed, 6, 1e-9);
    }
}

// One pass over the bank in slot order: a trail laid into
// a slot after its head's is reached by the same pass and shrinks in the
// frame it is laid; one laid into a slot before its head's (freed earlier)
// is not reached again until the next frame, so it shrinks one time fewer.
TEST_F(BossPatternTest, HeadTrailsAreHandledOnceInSlotOrder) {
    const HeadsCase cases[] = {{22, 2, 2}, {23, 1, 5}};
    for (const HeadsCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pattern " << c.pattern);
        Reset();
        BossRecord& boss = FightingBoss(0, 320, 240);
        StartShooter(boss.shooters, c.pattern, 300);
        BossShooter& s = boss.shooters[0];
        for (int f = 0; f < 31; ++f) Frame();
        // Only the last head is left, with every slot below it free.
        std::vector<Bullet*> heads = Active(s, 10);
        ASSERT_EQ(heads.size(), 4u);
        Bullet* const head = heads[3];
        for (Bullet& b : s.bullets) {
            if (&b != head) b.active = 0;
        }
        const auto startScale = [](const Bullet* b) { return b->graphic == 7 ? 1.01 : 1.0; };
        Frame();
        const std::vector<const Bullet*> below = Fresh(s, 20);
        ASSERT_EQ(below.size(), static_cast<size_t>(c.piecesPerSpot));
        for (const Bullet* b : below) {
            EXPECT_LT(b, head);
            EXPECT_DOUBLE_EQ(b->scale, startScale(b));  // not reached in the frame it was laid
        }
        // Next frame the head lays again: into the free slot below it (not
        // reached) and, for pattern 22's second piece, into one above it (reached).
        Frame();
        for (const Bullet* b : below) EXPECT_NEAR(b->scale, startScale(b) - 1.0 / 30, 1e-12);
        const std::vector<const Bullet*> next = Fresh(s, 20);
        ASSERT_EQ(next.size(), static_cast<size_t>(c.piecesPerSpot));
        for (const Bullet* b : next) {
            EXPECT_NEAR(b->scale, b < head ? startScale(b) : startScale(b) - 1.0 / 30, 1e-12);
        }
        if (c.piecesPerSpot == 2) {
            EXPECT_GT(next.back(), head);
        }
        // A trail laid below its head shrinks 29 times in its 30 frames, then is removed.
        const Bullet* first = below.back();
        for (int f = 0; f < 28; ++f) Frame();
        ASSERT_EQ(first->age, 30);
        ASSERT_EQ(first->active, 1);
        EXPECT_NEAR(first->scale, startScale(first) - 29.0 / 30, 1e-12);
        Frame();
        // Removed when the pass reached it; the head, later in the same pass,
        // laid a new trail into the freed slot.
        EXPECT_EQ(first->age, 1);
    }
}

}  // namespace
}  // namespace vm::testing
