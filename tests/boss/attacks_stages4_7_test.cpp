// The boss attacks of stages 4 to 6 and the extra stage, driven as the game
// drives them: StartShooter, then one attack step per frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "boss_fixture.h"
#include "core/random_draws.h"

namespace vm::testing {
namespace {

class LateAttackTest : public BossTest {
   protected:
    // Starts `pattern` for `duration` frames in the boss's first free shooter.
    static BossShooter& Start(BossRecord& boss, int pattern, int duration) {
        const int i = StartShooter(boss.shooters, pattern, duration);
        EXPECT_GE(i, 0);
        return boss.shooters[i < 0 ? 0 : i];
    }
    // One frame of the attack step and the box pass, with fresh sound requests.
    static void Frame() {
        ClearSeRequests();
        StepBossAttacks();
    }
    static void Frames(int n) {
        for (int k = 0; k < n; ++k) Frame();
    }
    // Slots of the bullets spawned in the last frame (moved once, so age 1).
    static std::vector<int> NewSlots(const BossShooter& s, int mode = -1) {
        std::vector<int> slots;
        for (int k = 0; k < kBossShooterSlots; ++k) {
            const Bullet& b = s.bullets[k];
            if (b.active && b.age == 1 && (mode < 0 || b.mode == mode)) slots.push_back(k);
        }
        return slots;
    }
    static std::vector<const Bullet*> WithMode(const BossShooter& s, int mode) {
        std::vector<const Bullet*> out;
        for (const Bullet& b : s.bullets) {
            if (b.active && b.mode == mode) out.push_back(&b);
        }
        return out;
    }
    static int CountEffects(int kind) {
        int n = 0;
        for (const Effect& e : g_effects) n += (e.active && e.kind == kind) ? 1 : 0;
        return n;
    }
    static int AnySoundRequested() {
        for (int id = 0; id < kSeSlots; ++id) {
            if (Requested(id)) return id;
        }
        return -1;
    }
    static bool OffField(const Bullet& b) { return b.x >= 700 || b.x < -60 || b.y >= 540 || b.y < -60; }
};

// ---- volley timing ----------------------------------------------------------

// Frames first, first + every, ..., last (only `first` when every is 0).
struct Schedule {
    int first, every, last;
    bool Has(int c) const {
        if (c < first || c > last) return false;
        return every == 0 ? c == first : (c - first) % every == 0;
    }
};

struct VolleyCase {
    int pattern;
    int duration;
    Schedule volleys;
    int perVolley;
    int se;  // -1: the attack is silent
    Schedule sounds;
};

TEST_F(LateAttackTest, VolleysComeAtTheirFramesWithTheirBulletsAndSounds) {
    const VolleyCase cases[] = {
        {11, 800, {0, 30, 780}, 1, -1, {}},              // c < 800, every 30, no sound
        {16, 800, {0, 30, 780}, 1, 42, {0, 30, 780}},    // a sound with each shot
        {17, 600, {0, 30, 570}, 2, 42, {0, 30, 570}},    // pairs
        {18, 800, {0, 100, 500}, 1, 43, {0, 100, 500}},  // six orbs
        {26, 500, {0, 60, 240}, 40, -1, {}},             // twenty pairs, five times
        {31, 200, {0, 10, 10}, 20, 45, {0, 0, 0}},       // two rings, one sound
        {33, 600, {0, 4, 296}, 1, 10, {0, 10, 290}},     // c < 300
        {12, 1480, {0, 0, 0}, 40, 33, {0, 0, 0}},        // one ring and its halo
        {32, 1500, {0, 0, 0}, 2, 44, {0, 0, 0}},         // one star and its halo
        {24, 300, {0, 0, 0}, 1, 32, {0, 0, 0}},          // one beam
        {25, 300, {0, 0, 0}, 1, 32, {0, 0, 0}},
        {19, 70, {0, 0, 0}, 2, 46, {0, 0, 0}},  // two identical beams
        {29, 70, {0, 0, 0}, 2, 46, {0, 0, 0}},
    };
    for (const VolleyCase& v : cases) {
        SCOPED_TRACE(::testing::Message() << "pattern " << v.pattern);
        Reset();
        BossRecord& boss = FightingBoss(0, 320, 240);
        const BossShooter& s = Start(boss, v.pattern, v.duration);
        for (int c = 0; c < v.duration; ++c) {
            Frame();
            ASSERT_EQ(NewSlots(s).size(), v.volleys.Has(c) ? size_t(v.perVolley) : 0u) << "counter " << c;
            if (v.se >= 0) {
                ASSERT_EQ(Requested(v.se), v.sounds.Has(c)) << "counter " << c;
            } else {
                ASSERT_EQ(AnySoundRequested(), -1) << "counter " << c;
            }
        }
        Frame();  // counter = duration: the shooter ends with its bullets
        EXPECT_EQ(s.state, 0);
        EXPECT_EQ(Live(boss, 0), 0);
    }
}

// Where the volleys go: the spread of the directions of every bullet fired
// over the attack, and the speed and image of its shots.
struct DirectionCase {
    int pattern;
    int duration;
    double bossHeading;
    double lo, hi;  // every direction within [lo, hi]
    double spread;  // max - min at least this
    double speed;
    int graphic;  // of the last bullet of a volley
    int blendKind;
};

TEST_F(LateAttackTest, VolleysGoWhereTheirPatternAimsThem) {
    const DirectionCase cases[] = {
        {11, 800, 1.0, 1.0 - PI / 2, 1.0 + PI / 2, PI / 2, 5, 2, 0},   // around the boss's heading
        {16, 800, 1.0, -PI / 2, -PI / 2, 0, 5, 3, 0},                  // straight up
        {26, 300, 1.0, -PI / 2, PI / 2 + 1e-9, PI - 1e-9, 1.5, 1, 1},  // up through right to down
    };
    for (const DirectionCase& t : cases) {
        SCOPED_TRACE(::testing::Message() << "pattern " << t.pattern);
        Reset();
        BossRecord& boss = FightingBoss(0, 320, 240);
        boss.heading = t.bossHeading;
        const BossShooter& s = Start(boss, t.pattern, t.duration);
        double lo = 100, hi = -100;
        for (int c = 0; c < t.duration; ++c) {
            Frame();
            const std::vector<int> fresh = NewSlots(s);
            for (const int k : fresh) {
                const Bullet& b = s.bullets[k];
                lo = std::min(lo, b.heading);
                hi = std::max(hi, b.heading);
                EXPECT_EQ(b.polarSpeed, t.speed);
            }
            if (!fresh.empty()) {
                EXPECT_EQ(s.bullets[fresh.back()].graphic, t.graphic);
                EXPECT_EQ(s.bullets[fresh.back()].blendKind, t.blendKind);
            }
        }
        EXPECT_GE(lo, t.lo);
        EXPECT_LE(hi, t.hi);
        EXPECT_GE(hi - lo, t.spread);
    }
}

TEST_F(LateAttackTest, HalfRingShotsFlickerEveryFrameWhileTheirHalosStayFaint) {
    BossRecord& boss = FightingBoss(0, 320, 240);
    const BossShooter& s = Start(boss, 26, 500);
    Frames(30);
    int lowest = 255, highest = 0;
    for (const Bullet* b : WithMode(s, 11)) {
        lowest = std::min(lowest, b->blendParam);
        highest = std::max(highest, b->blendParam);
    }
    EXPECT_GE(lowest, 150);
    EXPECT_LE(highest, 250);
    EXPECT_GT(highest - lowest, 50);  // twenty fresh draws, not one value
    for (const Bullet* b : WithMode(s, 10)) EXPECT_EQ(b->blendParam, 50);
}

// ---- pattern 10 ---------------------------------------------------------------

TEST_F(LateAttackTest, StreamFiresTwentyPairsFromWhereTheBossWasAlongItsStartingHeading) {
    BossRecord& boss = FightingBoss(0, 320, 240);
    boss.heading = 0.5;
    const BossShooter& s = Start(boss, 10, 200);
    std::vector<int> pairFrames;
    for (int c = 0; c < 120; ++c) {
        Frame();
        EXPECT_EQ(Requested(31), c == 0);
        // The boss moves and turns; neither the head nor the stream follows.
        boss.x += 3;
        boss.heading += 0.1;
        const std::vector<const Bullet*> heads = WithMode(s, 1);
        ASSERT_EQ(heads.size(), 1u);
        EXPECT_EQ(heads[0]->x, 320);
        EXPECT_EQ(heads[0]->y, 240);
        const std::vector<int> pair = NewSlots(s, 10);
        if (pair.empty()) continue;
        pairFrames.push_back(c);
        ASSERT_EQ(pair.size(), 2u) << "counter " << c;
        const Bullet& back = s.bullets[pair[0]];
        const Bullet& shot = s.bullets[pair[1]];
        EXPECT_EQ(back.graphic * 10 + back.colour, 69);
        EXPECT_EQ(back.blendKind, 2);
        EXPECT_EQ(back.blendParam, 40);
        EXPECT_EQ(back.scale, 0.3);
        EXPECT_EQ(shot.graphic * 10 + shot.colour, 40);
        EXPECT_EQ(shot.blendKind, 1);
        EXPECT_EQ(shot.blendParam, 255);
        for (const Bullet* b : {&back, &shot}) {
            EXPECT_EQ(b->heading, 0.5);
            EXPECT_EQ(b->polarSpeed, 5);
            EXPECT_EQ(b->width, 30);
            EXPECT_NEAR(b->x, 320 + 5 * std::cos(0.5), 1e-9);
            EXPECT_NEAR(b->y, 240 + 5 * std::sin(0.5), 1e-9);
        }
    }
    std::vector<int> expected;
    for (int c = 0; c <= 76; c += 4) expected.push_back(c);
    EXPECT_EQ(pairFrames, expected);  // twenty pairs in 80 frames
}

// ---- pattern 12 ---------------------------------------------------------------

TEST_F(LateAttackTest, FollowRingOpensToRadiusHundredThenRidesWithTheBossPastTheEdge) {
    BossRecord& boss = FightingBoss(0, 320, 240);
    const BossShooter& s = Start(boss, 12, 1480);
    Frames(60);
    ASSERT_EQ(Live(boss, 0), 40);
    std::vector<double> xs, ys;
    for (const Bullet& b : s.bullets) {
        if (!b.active) continue;
        EXPECT_NEAR(std::hypot(b.x - 320, b.y - 240), 100, 1e-9);
        xs.push_back(b.x);
        ys.push_back(b.y);
    }
    // From age 60 the ring stops opening and takes the boss's velocity; far
    // enough to leave the field while the bullets are still young.
    boss.vx = 12;
    boss.vy = -1;
    Frames(35);
    int k = 0;
    for (const Bullet& b : s.bullets) {
        if (!b.active) continue;
        EXPECT_EQ(b.polarSpeed, 0);
        EXPECT_NEAR(b.x, xs[k] + 35 * 12, 1e-9);
        EXPECT_NEAR(b.y, ys[k] - 35, 1e-9);
        if (b.mode == 1) {
            EXPECT_GE(b.blendParam, 100);
            EXPECT_LE(b.blendParam, 150);
            EXPECT_GE(b.scale, 0.26);
            EXPECT_LE(b.scale, 0.34);
        } else {
            EXPECT_EQ(b.blendParam, 80);
        }
        ++k;
    }
    EXPECT_EQ(k, 40);  // none removed, though most are beyond x = 700
}

// ---- patterns 13 and 14 -------------------------------------------------------

TEST_F(LateAttackTest, FallingBurstsBurstFromEvenSlotsAtAgeSixtyAndOddOnesFlyOn) {
    struct Case {
        int pattern;
        double bossY;
        double direction;
    };
    const Case cases[] = {{13, 60, PI / 2}, {14, 420, -PI / 2}};
    for (const Case& t : cases) {
        SCOPED_TRACE(::testing::Message() << "pattern " << t.pattern);
        Reset();
        BossRecord& boss = FightingBoss(0, 320, t.bossY);
        const BossShooter& s = Start(boss, t.pattern, 900);
        const Bullet& first = s.bullets[0];
        const Bullet& second = s.bullets[1];
        for (int c = 0; c < 60; ++c) {
            Frame();
            bool sound = false;
            for (int id = 36; id <= 39; ++id) sound = sound || Requested(id);
            EXPECT_EQ(sound, c % 10 == 0) << "counter " << c;
        }
        // 1 -> 6 over ages 0..59, along the pattern's direction.
        EXPECT_EQ(first.mode, 5);
        EXPECT_EQ(first.heading, t.direction);
        EXPECT_NEAR(first.polarSpeed, 6, 1e-9);
        const double px = first.x, py = first.y;
        Frame();  // counter 60: the slot 0 parent is 60 frames old
        EXPECT_EQ(first.active, 0);
        const std::vector<int> children = NewSlots(s, 6);
        ASSERT_EQ(children.size(), 1u);
        const Bullet& child = s.bullets[children[0]];
        EXPECT_NEAR(std::hypot(child.x - px, child.y - py), 1, 1e-9);  // from the parent, at speed 1
        EXPECT_EQ(child.scale, 0.5);
        EXPECT_EQ(child.width, 6);
        Frames(3);  // counter 63: the slot 1 parent turns 60 and flies on
        EXPECT_EQ(second.mode, 5);
        EXPECT_EQ(second.age, 61);
        EXPECT_NEAR(second.polarSpeed, 6, 1e-9);
        EXPECT_TRUE(NewSlots(s, 6).empty());
        // The counter 63 parent took the freed slot 0, so it bursts in turn.
        EXPECT_EQ(first.mode, 5);
        EXPECT_EQ(first.age, 1);
        Frames(59);
        EXPECT_EQ(first.age, 60);
        Frame();
        EXPECT_EQ(first.active, 0);
        EXPECT_EQ(NewSlots(s, 6).size(), 1u);
    }
}

TEST_F(LateAttackTest, FallingBurstDrawsItsPlaceAngleFirstThenRadiusThenColour) {
    FightingBoss(0, 320, 240);
    plat::SRand(3);
    const int se = 36 + plat::GetRand(3);
    const double dir = DrawSymmetric(6.28318526);
    const double r = DrawSymmetric(50);
    const int colour = plat::GetRand(9);
    plat::SRand(3);
    const BossShooter& s = Start(g_bosses[0], 13, 900);
    Frame();
    EXPECT_TRUE(Requested(se));
    const Bullet& b = s.bullets[0];
    EXPECT_EQ(b.colour, colour);
    // Spawned r from the boss toward dir, then moved 1 + 1/12 downward.
    EXPECT_NEAR(b.x, 320 + r * std::cos(dir), 1e-6);
    EXPECT_NEAR(b.y, 240 + r * std::sin(dir) + 1 + 1.0 / 12, 1e-6);
}

// ---- pattern 15 ---------------------------------------------------------------

TEST_F(LateAttackTest, GreatBeamFiresToTheFacedSideWithALayerEveryTwentyFrames) {
    struct Case {
        unsigned char mirrored;
        double bossX;
        double beamX;  // boss x + 350 facing right, - 350 facing left
        double particleX;
        double particleVx;
    };
    const Case cases[] = {{1, 200, 550, 300, -5}, {0, 450, 100, 350, 5}};
    const int colours[] = {0, 4, 8, 1, 5, 6, 2, 3, 7, 0, 4};
    for (const Case& t : cases) {
        SCOPED_TRACE(::testing::Message() << "mirrored " << int(t.mirrored));
        Reset();
        BossRecord& boss = FightingBoss(0, t.bossX, 240);
        boss.mirrored = t.mirrored;
        boss.vx = 1;  // the beam rides with the boss's velocity
        const BossShooter& s = Start(boss, 15, 220);
        std::vector<int> layerFrames, layerColours;
        for (int c = 0; c < 220; ++c) {
            Frame();
            EXPECT_EQ(Requested(40), c == 0);
            if (c == 0) {
                const std::vector<int> back = NewSlots(s, 5);
                ASSERT_EQ(back.size(), 3u);
                for (int n = 0; n < 3; ++n) {
                    const Bullet& b = s.bullets[back[n]];
                    EXPECT_EQ(b.graphic * 10 + b.colour, 66 + n);
                    EXPECT_EQ(b.blendKind, 2);
                    EXPECT_EQ(b.blendParam, 80);
                    EXPECT_EQ(b.mirrored, t.mirrored);
                    EXPECT_EQ(b.x, t.beamX + 1);
                }
                EXPECT_EQ(CountEffects(19), 1);  // the screen flash
            }
            for (const int k : NewSlots(s, 1)) {
                const Bullet& b = s.bullets[k];
                layerFrames.push_back(c);
                layerColours.push_back(b.colour);
                EXPECT_EQ(b.graphic, 7);
                EXPECT_EQ(b.mirrored, t.mirrored);
                EXPECT_EQ(b.x, t.beamX + 1);
                EXPECT_EQ(b.boxX1, t.beamX + 1 - 400);
                EXPECT_EQ(b.boxX2, t.beamX + 1 + 400);
                EXPECT_EQ(b.boxY1, 165);
                EXPECT_EQ(b.boxY2, 315);
            }
            // The first layer swells to 241 in steps of 12, holds 255 and is gone at 80.
            const Bullet& firstLayer = s.bullets[3];
            if (c == 19) {
                EXPECT_EQ(firstLayer.blendParam, 241);
            }
            if (c == 59) {
                EXPECT_EQ(firstLayer.blendParam, 255);
            }
            if (c == 79) {
                EXPECT_EQ(firstLayer.active, 1);
                EXPECT_EQ(firstLayer.x, t.beamX + 80);
            }
            if (c == 80) {
                EXPECT_EQ(firstLayer.active, 0);
            }
        }
        std::vector<int> expected;
        for (int c = 0; c <= 200; c += 20) expected.push_back(c);
        EXPECT_EQ(layerFrames, expected);
        EXPECT_EQ(layerColours, std::vector<int>(colours, colours + 11));
        // Charge particles every 10 frames beside the boss, moving toward it.
        Frame();  // counter 220, the last
        int particles = 0;
        for (const Effect& e : g_effects) {
            if (!e.active || e.kind != 20) continue;
            ++particles;
            EXPECT_EQ(e.x, t.particleX);
            EXPECT_EQ(e.vx, t.particleVx);
        }
        EXPECT_EQ(particles, 23);
    }
}

// ---- patterns 17 and 18 -------------------------------------------------------

TEST_F(LateAttackTest, CurvingPairsGoToTheFarHalfAndBendDownOnlyFromTheUpperHalf) {
    struct Case {
        double bossY;
        double lo, hi;  // the launch direction
        bool bends;
    };
    const Case cases[] = {{300, -PI / 2 - PI / 4, -PI / 4, false},
                          {240, -PI / 2 - PI / 4, -PI / 4, false},
                          {100, PI / 4, PI / 2 + PI / 4, true}};
    for (const Case& t : cases) {
        SCOPED_TRACE(::testing::Message() << "boss y " << t.bossY);
        Reset();
        BossRecord& boss = FightingBoss(0, 320, t.bossY);
        const BossShooter& s = Start(boss, 17, 600);
        Frame();
        const Bullet& halo = s.bullets[0];
        const Bullet& shot = s.bullets[1];
        EXPECT_EQ(halo.angle, shot.angle);
        EXPECT_GE(shot.angle, t.lo);
        EXPECT_LE(shot.angle, t.hi);
        Frames(4);
        // The draw angle stays; the heading closes a thirtieth of its gap to
        // straight down each frame.
        const double a = shot.angle;
        const double expected = t.bends ? PI / 2 + (a - PI / 2) * std::pow(29.0 / 30, 5) : a;
        EXPECT_NEAR(shot.heading, expected, 1e-9);
        EXPECT_NEAR(halo.heading, expected, 1e-9);
    }
}

TEST_F(LateAttackTest, OrbsBounceSixTimesThenLeaveTheFieldAndStayUntilTheEnd) {
    BossRecord& boss = FightingBoss(0, 320, 200);
    const BossShooter& s = Start(boss, 18, 800);
    const Bullet& orb = s.bullets[0];
    Frame();
    EXPECT_EQ(orb.width, 60);
    EXPECT_NEAR(orb.x - orb.vx, 320, 1e-9);  // spawned 50 below the boss
    EXPECT_NEAR(orb.y - orb.vy, 250, 1e-9);
    EXPECT_GE(orb.vx, 2);
    EXPECT_LE(orb.vx, 4);
    int bounces = 0;
    double spinAtLast = 0;
    bool leftField = false;
    for (int c = 1; c < 800; ++c) {
        const double vx = orb.vx, vy = orb.vy;
        const int before = bounces;
        Frame();
        ASSERT_EQ(orb.active, 1) << "counter " << c;
        bounces += (orb.vx != vx) + (orb.vy != vy);
        if (before < 6) {
            EXPECT_GT(orb.x, 50 - 5);
            EXPECT_LT(orb.x, 600 + 5);
            spinAtLast = orb.angle;
        } else {
            EXPECT_EQ(orb.angle, spinAtLast) << "counter " << c;  // no more spin
            leftField = leftField || OffField(orb);
        }
    }
    EXPECT_EQ(bounces, 6);
    EXPECT_TRUE(leftField);
    EXPECT_TRUE(OffField(orb));
    EXPECT_EQ(orb.workInt, 6);
}

// ---- beams: patterns 19/29 and 24/25 ------------------------------------------

TEST_F(LateAttackTest, SideBeamBoxIs540By20BesideTheBossFromAge30To59Only) {
    const struct {
        int pattern;
        double centreX;
    } cases[] = {{19, 320 - 270}, {29, 320 + 270}};
    for (const auto& t : cases) {
        SCOPED_TRACE(::testing::Message() << "pattern " << t.pattern);
        Reset();
        BossRecord& boss = FightingBoss(0, 320, 240);
        const BossShooter& s = Start(boss, t.pattern, 70);
        for (int c = 0; c < 70; ++c) {
            Frame();
            for (const Bullet* b : {&s.bullets[0], &s.bullets[1]}) {
                ASSERT_EQ(b->active, 1);
                EXPECT_EQ(b->x, t.centreX);
                if (c >= 30 && c <= 59) {
                    EXPECT_EQ(b->boxX1, t.centreX - 270) << "counter " << c;
                    EXPECT_EQ(b->boxX2, t.centreX + 270);
                    EXPECT_EQ(b->boxY1, 230);
                    EXPECT_EQ(b->boxY2, 250);
                } else {
                    EXPECT_EQ(b->boxX1, b->boxX2) << "counter " << c;
                    EXPECT_EQ(b->boxY1, b->boxY2);
                }
            }
            EXPECT_EQ(s.flag, c >= 10 ? 1 : 0);
        }
        // Per beam: two glows along it and one at the boss.
        int glows = 0, muzzle = 0;
        for (const Effect& e : g_effects) {
            if (!e.active || e.kind != 21) continue;
            (e.imageGroup == 14 && e.x == t.centreX ? glows : muzzle) += 1;
            if (e.imageGroup == 9) {
                EXPECT_EQ(e.x, 320);
            }
        }
        EXPECT_EQ(glows, 4);
        EXPECT_EQ(muzzle, 2);
    }
}

TEST_F(LateAttackTest, ShortBeamGrowsToThirtyByThreeHundredRidesWithTheBossAndNarrows) {
    const struct {
        int pattern;
        double originY;
        int emitterKind;
        double top, bottom;  // box rows relative to the beam's y
    } cases[] = {{24, 250, 6, 0, 300}, {25, 150, 7, -300, 0}};
    for (const auto& t : cases) {
        SCOPED_TRACE(::testing::Message() << "pattern " << t.pattern);
        Reset();
        BossRecord& boss = FightingBoss(0, 320, 200);
        boss.slot = 1;
        boss.vx = 1;  // the script sweeps the boss; the beam takes its velocity
        const BossShooter& s = Start(boss, t.pattern, 300);
        const Bullet& beam = s.bullets[0];
        struct Check {
            int counter;
            double width;
        };
        // 0..29 opens by 1 a frame, 30..249 holds 30, from 250 narrows by 0.6.
        const Check checks[] = {{0, 1}, {14, 15}, {29, 30}, {30, 30}, {249, 30}, {250, 29.4}, {299, 0}};
        int next = 0;
        for (int c = 0; c < 300; ++c) {
            Frame();
            if (c == 0) {
                EXPECT_TRUE(Requested(32));
                EXPECT_EQ(g_emitters[0].kind, t.emitterKind);
                EXPECT_EQ(g_emitters[0].owner, 1);
                EXPECT_EQ(g_emitters[0].x, 320);
                EXPECT_EQ(g_emitters[0].y, t.originY);
            }
            ASSERT_EQ(beam.active, 1);
            EXPECT_EQ(beam.x, 320 + c + 1);
            if (next < 7 && checks[next].counter == c) {
                const double w = checks[next].width;
                EXPECT_NEAR(beam.boxX1, beam.x - w / 2, 1e-9) << "counter " << c;
                EXPECT_NEAR(beam.boxX2, beam.x + w / 2, 1e-9) << "counter " << c;
                EXPECT_EQ(beam.boxY1, t.originY + t.top);
                EXPECT_EQ(beam.boxY2, t.originY + t.bottom);
                ++next;
            }
        }
        EXPECT_EQ(next, 7);
    }
}

// ---- pattern 27 ---------------------------------------------------------------

TEST_F(LateAttackTest, SaucersComeInPairsAndFireAimedPairsEveryHundredFiftyFrames) {
    BossRecord& boss = FightingBoss(0, 320, 240);
    const BossShooter& s = Start(boss, 27, 500);
    const Schedule saucers{0, 60, 240};
    for (int c = 0; c < 500; ++c) {
        Frame();
        EXPECT_EQ(Requested(30), c == 0);
        const std::vector<int> newSaucers = NewSlots(s, 10);
        ASSERT_EQ(newSaucers.size(), saucers.Has(c) ? 2u : 0u) << "counter " << c;
        // Saucers fire at ages 0 and 150 inside the field; their pairs of
        // ages 300 and 450 start beyond the left edge and are removed at once.
        int firing = 0;
        for (int k = 0; k < 2; ++k) firing += saucers.Has(c - 150 * k) ? 2 : 0;
        ASSERT_EQ(NewSlots(s, 11).size(), size_t(2 * firing)) << "counter " << c;
        if (c == 0) {
            EXPECT_EQ(s.bullets[newSaucers[0]].y, 50);
            EXPECT_EQ(s.bullets[newSaucers[1]].y, 430);
            EXPECT_EQ(s.bullets[newSaucers[0]].x, 697);
        }
    }
}

TEST_F(LateAttackTest, SaucerPairsAreAimedAtThePlayerFromTheSaucer) {
    FightingBoss(0, 320, 240);
    const BossShooter& s = Start(g_bosses[0], 27, 500);
    Frames(151);  // the first two saucers fire again at age 150, from x 250
    int checked = 0;
    for (const int k : NewSlots(s, 11)) {
        const Bullet& b = s.bullets[k];
        const double fromY = b.y - 1.5 * std::sin(b.heading);
        const double fromX = b.x - 1.5 * std::cos(b.heading);
        EXPECT_NEAR(fromX, 250, 1e-9);
        EXPECT_NEAR(b.heading, std::atan2(240 - fromY, 100 - 250), 1e-12);
        ++checked;
    }
    EXPECT_EQ(checked, 4);
}

// ---- pattern 28 ---------------------------------------------------------------

TEST_F(LateAttackTest, WheelBulletsTravelTheirRadiusInSixtyFramesThenCircleTheirSpawnPoint) {
    BossRecord& boss = FightingBoss(0, 320, 240);
    const BossShooter& s = Start(boss, 28, 1480);
    Frame();
    EXPECT_TRUE(Requested(35));
    ASSERT_EQ(Live(boss, 0), 80);
    Frames(59);
    for (const Bullet& b : s.bullets) {
        if (!b.active) continue;
        EXPECT_EQ(b.workReal, 50 + 16 * b.workInt);
        EXPECT_NEAR(std::hypot(b.x - 320, b.y - 240), b.workReal, 1e-9);
    }
    Frame();  // age 60: stops where it is
    for (const Bullet& b : s.bullets) {
        if (!b.active) continue;
        EXPECT_EQ(b.polarSpeed, 0);
        EXPECT_NEAR(std::hypot(b.x - 320, b.y - 240), b.workReal, 1e-9);
        if (b.mode == 2) {
            EXPECT_EQ(b.blendParam, 80);
        }
    }
    // One frame of wheeling: each bullet stays on its circle, turning 2 PI /
    // (120 + j); the outer ones are slower.
    std::vector<double> before;
    for (const Bullet& b : s.bullets) before.push_back(std::atan2(b.y - 240, b.x - 320));
    Frame();
    for (int k = 0; k < kBossShooterSlots; ++k) {
        const Bullet& b = s.bullets[k];
        if (!b.active) continue;
        EXPECT_NEAR(std::hypot(b.x - 320, b.y - 240), b.workReal, 1e-9);
        double turn = std::atan2(b.y - 240, b.x - 320) - before[k];
        if (turn < -PI) turn += 2 * PI;
        EXPECT_NEAR(turn, 2 * PI / (120 + b.workInt), 1e-6);
    }
}

TEST_F(LateAttackTest, WheelOuterSpokesShootEverySevenFramesFromAge840AndKeepTheBossVelocity) {
    BossRecord& boss = FightingBoss(0, 320, 240);
    const BossShooter& s = Start(boss, 28, 1480);
    for (int c = 0; c < 840; ++c) {
        Frame();
        ASSERT_TRUE(WithMode(s, 10).empty()) << "counter " << c;
    }
    Frame();  // counter 840
    const std::vector<int> shots = NewSlots(s, 10);
    ASSERT_EQ(shots.size(), 4u);
    for (const int k : shots) {
        const Bullet& shot = s.bullets[k];
        EXPECT_EQ(shot.polarSpeed, 3);
        EXPECT_EQ(shot.cullWindow, 0);
        // Fired from an outer spoke, along its heading.
        bool fromSpoke = false;
        for (const Bullet* spoke : WithMode(s, 1)) {
            if (spoke->workInt == 9 && std::abs(spoke->heading - shot.heading) < 1e-12) fromSpoke = true;
        }
        EXPECT_TRUE(fromSpoke);
    }
    boss.vx = 0.5;
    for (int c = 841; c < 861; ++c) {
        Frame();
        EXPECT_EQ(NewSlots(s, 10).size(), (c - 840) % 7 == 0 ? 4u : 0u) << "counter " << c;
    }
    // The boss's velocity is added to the shots every frame, never reset.
    EXPECT_NEAR(s.bullets[shots[0]].vx, 20 * 0.5, 1e-12);
}

// ---- patterns 31 to 33 --------------------------------------------------------

TEST_F(LateAttackTest, DoubleRingSpeedsUpFromOneToThirteenAndIsNeverCulled) {
    BossRecord& boss = FightingBoss(0, 320, 240);
    const BossShooter& s = Start(boss, 31, 200);
    Frames(60);
    for (int n = 0; n < 20; ++n) {
        EXPECT_NEAR(s.bullets[n].polarSpeed, 13, 1e-9);       // first ring, 60 frames old
        EXPECT_NEAR(s.bullets[20 + n].polarSpeed, 11, 1e-9);  // second ring, 50
        EXPECT_NEAR(s.bullets[n].heading, n * PI / 10, 1e-12);
    }
    Frames(40);
    for (int k = 0; k < 40; ++k) {
        ASSERT_EQ(s.bullets[k].active, 1);
        EXPECT_NEAR(s.bullets[k].polarSpeed, 13, 1e-9);
        EXPECT_TRUE(OffField(s.bullets[k]));
    }
}

TEST_F(LateAttackTest, HomingStarTurnsByTheUnwrappedDifferenceTheLongWayAcrossTheSeam) {
    // The target starts left and slightly below the boss (direction 3.0).
    g_players[0].x = 320 + 200 * std::cos(3.0);
    g_players[0].y = 240 + 200 * std::sin(3.0);
    BossRecord& boss = FightingBoss(0, 320, 240);
    const BossShooter& s = Start(boss, 32, 1500);
    Frame();
    const Bullet& halo = s.bullets[0];
    const Bullet& star = s.bullets[1];
    EXPECT_EQ(halo.mode, 4);
    EXPECT_EQ(star.mode, 3);
    EXPECT_NEAR(star.heading, 3.0, 1e-9);
    // Move the target just across the seam: left and slightly above the
    // star (direction -3.0). The short turn would be +0.28; the star turns
    // a tenth of -6.0 instead.
    g_players[0].x = star.x + 200 * std::cos(-3.0);
    g_players[0].y = star.y + 200 * std::sin(-3.0);
    const double before = star.heading;
    const double angleBefore = star.angle;
    Frame();
    EXPECT_NEAR(star.heading, before + (-3.0 - before) / 10, 1e-9);
    EXPECT_LT(star.heading, 2.5);
    EXPECT_NEAR(star.angle, angleBefore + PI / 30, 1e-12);  // it spins
    EXPECT_GE(star.blendParam, 200);
    EXPECT_LE(star.blendParam, 255);
    // From age 600 the star no longer homes.
    Frames(598);
    ASSERT_EQ(star.age, 600);
    const double frozen = star.heading;
    g_players[0].x = 600;
    g_players[0].y = 50;
    Frames(5);
    EXPECT_EQ(star.heading, frozen);
    EXPECT_EQ(halo.active, 1);
}

TEST_F(LateAttackTest, FountainDrawsVxThenVyAndItsBulletsFallBackAndStay) {
    BossRecord& boss = FightingBoss(0, 320, 240);
    plat::SRand(11);
    const int colour = plat::GetRand(8);
    const double vx = DrawSymmetric(10);
    const double vy = DrawSymmetric(2) - 8;
    plat::SRand(11);
    const BossShooter& s = Start(boss, 33, 600);
    Frame();
    const Bullet& first = s.bullets[0];
    EXPECT_EQ(first.colour, colour);
    EXPECT_EQ(first.vx, vx);
    EXPECT_NEAR(first.vy, vy + 0.1, 1e-12);
    Frames(598);  // up to counter 599
    int live = 0, away = 0;
    for (const Bullet& b : s.bullets) {
        if (!b.active) continue;
        ++live;
        away += OffField(b) ? 1 : 0;
        // Thrown up at 6..10 and pulled down by 0.1 every frame.
        const double thrown = b.vy - 0.1 * b.age;
        EXPECT_GE(thrown, -10 - 1e-9);
        EXPECT_LE(thrown, -6 + 1e-9);
        EXPECT_GE(b.vx, -10);
        EXPECT_LE(b.vx, 10);
    }
    EXPECT_EQ(live, 75);  // every bullet since counter 0, every 4 frames below 300
    EXPECT_GT(away, 0);
}

}  // namespace
}  // namespace vm::testing
