/*
 * These tests cover the first character's weapons: the main volley by power, the charge built by
 * holding the shot button, the companion's modes, the charged shot, the options that appear at
 * power thresholds, their formations and their shots. Each test starts from the fixture's 1P
 * record at (100, 150), with its movement history filled and the companion placed. It then calls
 * single steps directly or runs whole frames through FirstPlayerFrame. That function's argument is
 * the shot button's held-frame count for the frame: 1 is a fresh press and 0 is released. Sound
 * requests are read by number, and tests that loop over cases clear them or re-run the set-up,
 * because the records are global.
 */
#include "player/first_character.h"

#include <cmath>

#include "assets/assets.h"
#include "bullet/effect.h"
#include "core/random_draws.h"
#include "platform/platform.h"
#include "player_fixture.h"
#include "support/records.h"

namespace vm::testing {
namespace {

// The fixture's set-up is called again by tests that need a fresh record per case, and P() is the
// shared 1P record.
class FirstCharacter : public PlayerTest {
   protected:
    void SetUp() override {
        PlayerTest::SetUp();
        InitPlayer(g_players[0], 0, 150);
        FillHistory(g_players[0], g_history[0]);
        PlaceCompanion();
    }
    static PlayerRecord& P() { return g_players[0]; }
};

// ---- main volley ---------------------------------------------------------------------

TEST_F(FirstCharacter, VolleyIsOneShotBelowPowerTenAndTwoWeakerShotsFromTen) {
    struct Case {
        int power;
        int shots;
        int damage;
        double y0, y1;
    };
    // Below power 10 the single shot leaves at the player's y 150 with damage 10. From 10, two
    // shots of damage 8 leave 20 px above and below, at 130 and 170. y1 is unused for single
    // shots.
    const Case cases[] = {{0, 1, 10, 150, 0}, {9, 1, 10, 150, 0}, {10, 2, 8, 130, 170}, {19, 2, 8, 130, 170}};
    for (const Case& c : cases) {
        InitPlayer(P(), 0, 150);
        P().power = c.power;
        ClearSeRequests();
        FireMainShot(P());
        EXPECT_EQ(CountActive(P().shots, kMainShots), c.shots) << "power " << c.power;
        EXPECT_TRUE(Requested(0));
        for (int i = 0; i < c.shots; ++i) {
            const PlayerShot& s = P().shots[i];
            EXPECT_EQ(s.damage, c.damage);
            EXPECT_DOUBLE_EQ(s.y, i == 0 ? c.y0 : c.y1);
            // Every shot starts at x 100 moving 12 right, with a box 16 px either side (84..116)
            // and 8 px above and below its y.
            EXPECT_DOUBLE_EQ(s.x, 100);
            EXPECT_DOUBLE_EQ(s.vx, 12);
            EXPECT_EQ(s.blendKind, 2);
            EXPECT_DOUBLE_EQ(s.boxX1, 84);
            EXPECT_DOUBLE_EQ(s.boxX2, 116);
            EXPECT_DOUBLE_EQ(s.boxY1, s.y - 8);
            EXPECT_DOUBLE_EQ(s.boxY2, s.y + 8);
        }
    }
}

TEST_F(FirstCharacter, VolleyUsesOnlyFreeSlots) {
    // With every slot busy the volley places nothing and requests no sound.
    for (PlayerShot& s : P().shots) s.active = 1;
    FireMainShot(P());
    EXPECT_FALSE(Requested(0));  // nothing fired, nothing heard

    P().shots[9].active = 0;
    P().power = 10;
    FireMainShot(P());
    EXPECT_EQ(CountActive(P().shots, kMainShots), kMainShots);
    // The upper shot is placed first, so with one free slot the lower shot of the pair is dropped.
    EXPECT_DOUBLE_EQ(P().shots[9].y, 130);  // the upper shot took the only slot
    EXPECT_TRUE(Requested(0));
}

TEST_F(FirstCharacter, HoldingTheButtonFiresOneVolleyPerPress) {
    // The shot is spawned and moved in the same frame: 100 + 12 = 112, and the box edge 84 + 12 =
    // 96.
    FirstPlayerFrame(1);
    // Fired and moved in the same frame.
    EXPECT_DOUBLE_EQ(P().shots[0].x, 112);
    EXPECT_DOUBLE_EQ(P().shots[0].boxX1, 96);
    EXPECT_EQ(P().shots[0].age, 1);
    // Frames held 2..10 fire nothing more. Only a release followed by a new press gives the second
    // volley.
    for (int i = 2; i <= 10; ++i) FirstPlayerFrame(i);
    EXPECT_EQ(CountActive(P().shots, kMainShots), 1);
    FirstPlayerFrame(0);
    FirstPlayerFrame(1);
    EXPECT_EQ(CountActive(P().shots, kMainShots), 2);
}

TEST_F(FirstCharacter, MainShotsLeaveTheFieldPastItsMargins) {
    struct Case {
        double x, y, vx, vy;
        bool kept;
    };
    // These cases pin the margins for shots moving 12 a frame. Moving right, x 678 stays and 679
    // goes. Moving up from y -38 stays, moving down from 519 goes, and moving left from x -40
    // goes.
    const Case cases[] = {{678, 100, 12, 0, true},
                          {679, 100, 12, 0, false},
                          {100, -38, 0, -12, true},
                          {100, 519, 0, 12, false},
                          {-40, 100, -12, 0, false}};
    for (const Case& c : cases) {
        PlayerShot& s = P().shots[0];
        s = Shot(c.x, c.y).Moving(c.vx, c.vy);
        // Only the left box edge is set, so the check below shows the box moving by vx with the
        // shot.
        s.boxX1 = c.x - 16;
        MoveMainShots(P());
        EXPECT_EQ(s.active == 1, c.kept) << c.x << "," << c.y;
        if (c.kept) {
            EXPECT_DOUBLE_EQ(s.boxX1, c.x + c.vx - 16);
        }
    }
}

// ---- charge, companion, charged shot -------------------------------------------------------

TEST_F(FirstCharacter, ReleaseAt80LaunchesTheChargedShotThreeFramesLaterAnd79DoesNot) {
    // 79 frames is one short of the charged-shot threshold, 80 is exactly at it, and 95 is above
    // it. The release resets the charge and restarts the companion's clock in all three cases.
    for (int held : {79, 80, 95}) {
        SetUp();
        HoldAndRelease(held);
        const bool launches = held >= 80;
        EXPECT_EQ(P().charge, 0) << held;
        EXPECT_EQ(g_companion.mode, launches ? 2 : 0) << held;
        EXPECT_EQ(g_companion.frame, 1);
        // The charged shot appears only on the third frame after the release, together with sound
        // 1.
        FirstPlayerFrame(0);
        FirstPlayerFrame(0);
        EXPECT_EQ(P().chargedShot.active, 0) << held;
        FirstPlayerFrame(0);
        EXPECT_EQ(P().chargedShot.active, launches ? 1 : 0) << held;
        EXPECT_EQ(Requested(1), launches) << held;
        if (!launches) continue;
        const PlayerShot& s = P().chargedShot;
        EXPECT_EQ(s.damage, 100);
        EXPECT_DOUBLE_EQ(s.x, 100);
        EXPECT_DOUBLE_EQ(s.y, 150);
        // The box reaches 100 px from the shot's centre (100, 150) on the left and below.
        EXPECT_DOUBLE_EQ(s.boxX1, 0);
        EXPECT_DOUBLE_EQ(s.boxY2, 250);
        // The attack pose lasts until the 19th frame after the release.
        for (int i = 4; i < 19; ++i) FirstPlayerFrame(0);
        EXPECT_EQ(g_companion.mode, 2);
        FirstPlayerFrame(0);
        EXPECT_EQ(g_companion.mode, 0);
    }
}

TEST_F(FirstCharacter, SmallChargeIsKeptForTheNextPress) {
    // A release after 4 frames keeps the charge. A new press adds one to make 5, and a release at
    // 5 clears it and restarts the clock.
    HoldAndRelease(4);
    EXPECT_EQ(P().charge, 4);
    FirstPlayerFrame(0);
    EXPECT_EQ(P().charge, 4);
    FirstPlayerFrame(1);
    EXPECT_EQ(P().charge, 5);
    const int frameBefore = g_companion.frame;
    FirstPlayerFrame(0);
    EXPECT_EQ(P().charge, 0);
    EXPECT_EQ(g_companion.mode, 0);
    EXPECT_EQ(g_companion.frame, 1);  // clock restarted by a release of 5 or more
    EXPECT_GT(frameBefore, 1);
}

TEST_F(FirstCharacter, ChargingSoundStartsAtTwentyAndParticlesFromFive) {
    // Sound 5 plays only when the charge reaches 20. From charge 5, each frame adds two particles,
    // so at charge i there are 2 × (i - 4): charge 5 gives 2 and charge 21 gives 34.
    for (int i = 1; i <= 21; ++i) {
        FirstPlayerFrame(i);
        EXPECT_EQ(Requested(5), i == 20) << "charge " << i;
        EXPECT_EQ(CountActiveEffects(), i < 5 ? 0 : 2 * (i - 4)) << "charge " << i;
    }
    const Effect& e = g_effects[0];
    EXPECT_EQ(e.kind, 8);
    EXPECT_EQ(e.imageGroup, 15);
    EXPECT_EQ(e.lifetime, 67);
    // Each particle starts 90 px from (50, 130), on the side opposite its heading.
    EXPECT_NEAR(e.x, 50 - 90 * std::cos(e.heading), 1e-9);  // around the companion point
    EXPECT_NEAR(e.y, 130 - 90 * std::sin(e.heading), 1e-9);
}

// With the effect pool full a held charge spawns nothing and must not move
// the game's random sequence; with one slot left the particle takes the very
// next random angle.
TEST_F(FirstCharacter, ChargeParticlesSearchThePoolBeforeDrawingRandomNumbers) {
    // With every effect slot taken, the charge still grows and the companion mode is still
    // written, but the random state must stay unchanged.
    for (Effect& e : g_effects) e.active = 1;
    P().charge = 30;
    SetHeld(0, &ButtonMap::shot, 31);
    g_companion.mode = 7;
    const uint64_t before = plat::GetRandState();
    UpdateCharge(P());
    EXPECT_EQ(P().charge, 31);
    EXPECT_EQ(plat::GetRandState(), before);
    EXPECT_EQ(g_companion.mode, 0);  // the companion still flickers by the charge (31 mod 10)

    g_effects[kEffectSlots - 1] = Effect{};
    const uint64_t start = plat::GetRandState();
    // Draw once to learn the next value, then rewind so UpdateCharge draws the same one.
    // GetRand(10000) maps onto -2π..2π: 0 gives -2π and 5000 gives 0.
    const double expectedAngle = plat::GetRand(10000) * 4 * PI / 10000 - 2 * PI;
    plat::SetRandState(start);
    UpdateCharge(P());
    const Effect& e = g_effects[kEffectSlots - 1];
    EXPECT_EQ(e.active, 1);
    EXPECT_EQ(e.kind, 8);
    EXPECT_DOUBLE_EQ(e.heading, expectedAngle);
}

TEST_F(FirstCharacter, CompanionFlickersIntoViewAsTheChargeGrows) {
    constexpr int kUnchanged = 7;  // a mode no charge value writes
    struct Case {
        int charge;  // after this frame's growth
        int mode;
    };
    // The companion alternates between modes 0 and 1 through the charge range; for example, 40 and
    // 42 give 0 and 43 gives 1. Charges below 5 or above 80 leave the mode untouched.
    const Case cases[] = {{5, 0},  {6, 1},  {15, 0}, {16, 1}, {39, 1},          {40, 0},
                          {42, 0}, {43, 1}, {79, 1}, {80, 1}, {81, kUnchanged}, {4, kUnchanged}};
    for (const Case& c : cases) {
        // UpdateCharge adds one while the button is held, so the case's charge is reached after
        // the call.
        P().charge = c.charge - 1;
        g_companion.mode = kUnchanged;
        SetHeld(0, &ButtonMap::shot, 30);
        UpdateCharge(P());
        EXPECT_EQ(P().charge, c.charge);
        EXPECT_EQ(g_companion.mode, c.mode) << "charge " << c.charge;
    }
}

TEST_F(FirstCharacter, ChargeHoldsStillWhileTheChargedShotFliesAndOutOfPlay) {
    // While the charged shot is active, holding does not grow the charge. When out of play
    // (lifeState 0), neither holding nor releasing changes it, although a release at 12 would
    // otherwise clear it.
    SetHeld(0, &ButtonMap::shot, 30);
    P().charge = 12;
    P().chargedShot.active = 1;
    UpdateCharge(P());
    EXPECT_EQ(P().charge, 12);

    P().chargedShot.active = 0;
    P().lifeState = 0;
    UpdateCharge(P());
    SetHeld(0, &ButtonMap::shot, 0);
    UpdateCharge(P());
    EXPECT_EQ(P().charge, 12);
}

TEST_F(FirstCharacter, ChargedShotCyclesItsFramesAndLeavesPast740) {
    // The frame index steps every five moves through four images: age 4 gives 0, 5 gives 1 and 20
    // wraps to 0. After 21 moves x is 730 and the shot is still active; the 22nd move removes it.
    FireChargedShot(P());
    // Four frames of five: ages 0-4, 5-9, 10-14, 15-19, then round again.
    const int frameAt[][2] = {{4, 0}, {5, 1}, {14, 2}, {15, 3}, {20, 0}};
    int next = 0;
    for (int age = 1; age <= 21; ++age) {
        MoveChargedShot(P());
        if (next < 5 && frameAt[next][0] == age) {
            EXPECT_EQ(P().chargedShot.imageIndex, frameAt[next][1]) << "age " << age;
            ++next;
        }
    }
    EXPECT_DOUBLE_EQ(P().chargedShot.x, 730);
    EXPECT_EQ(P().chargedShot.active, 1);
    MoveChargedShot(P());
    EXPECT_EQ(P().chargedShot.active, 0);
}

// ---- options -------------------------------------------------------------------------------

TEST_F(FirstCharacter, OptionsFollowThePowerThresholds) {
    struct Case {
        int power;
        int options;
    };
    // The thresholds are 20, 30 and 60 for one, two and three options. The last case drops from
    // three straight to none.
    const Case cases[] = {{19, 0}, {20, 1}, {29, 1}, {30, 2}, {59, 2}, {60, 3}, {10, 0}};
    int before = 0;
    for (const Case& c : cases) {
        ClearSeRequests();
        P().power = c.power;
        // The player moves 7 px each case, so a new option at P().x shows it appears at the
        // current position.
        P().x += 7;
        UpdateOptions(P());
        EXPECT_EQ(CountActiveOptions(P()), c.options) << "power " << c.power;
        for (int k = 0; k < c.options; ++k) EXPECT_EQ(P().options[k].active, 1);
        // Sound 4 marks a gain and sound 21 a loss; a case whose count is unchanged plays neither.
        EXPECT_EQ(Requested(4), c.options > before) << "power " << c.power;
        EXPECT_EQ(Requested(21), c.options < before) << "power " << c.power;
        if (c.options > before) {
            const PlayerOption& o = P().options[c.options - 1];
            EXPECT_DOUBLE_EQ(o.x, P().x);  // appears on the player
            EXPECT_EQ(o.moveFrame, 0);
            EXPECT_EQ(o.image, g_assets.optionImage[0]);
        }
        before = c.options;
    }
}

TEST_F(FirstCharacter, SecondCharacterLosesOptionsSilently) {
    // The 2P record (pad 1) uses option image 1 and gains options with sound 4, but loses them
    // without sound 21.
    PlayerRecord& p = g_players[1];
    InitPlayer(p, 1, 330);
    p.power = 30;
    UpdateOptions(p);
    EXPECT_TRUE(Requested(4));
    EXPECT_EQ(p.options[0].image, g_assets.optionImage[1]);
    ClearSeRequests();
    p.power = 0;
    UpdateOptions(p);
    EXPECT_EQ(CountActiveOptions(p), 0);
    EXPECT_FALSE(Requested(21));
}

struct Point {
    double x, y;
};

TEST_F(FirstCharacter, FormationsPlaceOptionsAroundThePlayer) {
    struct Case {
        int formation;
        Point target[3];
    };
    // Targets relative to the player at (100, 150): formation 1 puts options at (+50, -50), (+50,
    // +50) and (-50, 0); formation 2 at (-50, 0), (-30, -50) and (-30, +50).
    const Case cases[] = {
        {1, {{150, 100}, {150, 200}, {50, 150}}},
        {2, {{50, 150}, {70, 100}, {70, 200}}},
    };
    for (const Case& c : cases) {
        P().power = 60;
        P().formation = c.formation;
        // Cleared options start from the player with moveFrame 0, so the glide below begins at
        // (100, 150).
        for (PlayerOption& o : P().options) o = PlayerOption{};
        UpdateOptions(P());
        RunFormation(P(), g_history[0]);
        for (int k = 0; k < 3; ++k) {
            const PlayerOption& o = P().options[k];
            // Each step moves an option 1/30 of the way to its target; for example, formation 1's
            // first option moves to x 100 + 50/30.
            EXPECT_NEAR(o.x, 100 + (c.target[k].x - 100) / 30, 1e-12) << c.formation << " option " << k;
            EXPECT_NEAR(o.y, 150 + (c.target[k].y - 150) / 30, 1e-12) << c.formation << " option " << k;
        }
        // After 30 steps the options are within 1e-9 of their targets. The 31st step places them
        // exactly on their targets.
        for (int i = 1; i < 30; ++i) RunFormation(P(), g_history[0]);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(P().options[k].x, c.target[k].x, 1e-9) << c.formation << " option " << k;
            EXPECT_NEAR(P().options[k].y, c.target[k].y, 1e-9);
        }
        RunFormation(P(), g_history[0]);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(P().options[k].x, c.target[k].x);
    }
}

TEST_F(FirstCharacter, GlideKeepsUpWithAMovingPlayer) {
    P().power = 20;
    UpdateOptions(P());
    // The player's own move is added on top of the glide step, but stepX keeps only the glide
    // part, 50/30.
    P().moveX = 2;
    P().moveY = -1;
    RunFormation(P(), g_history[0]);  // front: option 1 heads for (x + 50, y - 50)
    EXPECT_DOUBLE_EQ(P().options[0].x, 100 + 50.0 / 30 + 2);
    EXPECT_DOUBLE_EQ(P().options[0].y, 150 - 50.0 / 30 - 1);
    EXPECT_DOUBLE_EQ(P().options[0].stepX, 50.0 / 30);
}

TEST_F(FirstCharacter, TrailOptionsSitOnHistoryPointsBySpeed) {
    // Entry i holds (1000 + i, 2000 + i), so an option's position shows which history entry it
    // sits on.
    for (int i = 0; i < kHistoryPoints; ++i) {
        g_history[0].x[i] = 1000 + i;
        g_history[0].y[i] = 2000 + i;
    }
    struct Case {
        double speed;
        int entry[3];
    };
    // A speed that would reach past the history uses its oldest point.
    const Case cases[] = {{4, {15, 30, 45}}, {4.5, {13, 26, 40}}, {7, {8, 17, 25}}, {1.5, {40, 80, 99}}};
    for (const Case& c : cases) {
        P().power = 60;
        P().formation = 0;
        P().speed = c.speed;
        UpdateOptions(P());
        // A moveFrame of 30 ends the glide, so the option is placed directly on its history entry.
        for (PlayerOption& o : P().options) o.moveFrame = 30;  // glide over
        RunFormation(P(), g_history[0]);
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(P().options[k].x, 1000 + c.entry[k]) << "speed " << c.speed << " option " << k;
            EXPECT_DOUBLE_EQ(P().options[k].y, 2000 + c.entry[k]);
        }
    }
}

// ---- option shots ------------------------------------------------------------------------------

TEST_F(FirstCharacter, OptionShotsByFormationAndCharacter) {
    struct Case {
        int pad;
        int formation;
        int damage;
        Point v[6];  // options 1, 2, 3, two shots each
    };
    // Formation 0 fires up and down at 10, formation 1 fires forward at 10 with ±8 (the third
    // option backward), and formation 2 fires straight back. Damage depends on the pad and
    // formation: 3, 10, 3 for 1P and 5, 8, 5 for 2P.
    const Case cases[] = {
        {0, 0, 3, {{0, -10}, {0, 10}, {0, -10}, {0, 10}, {0, -10}, {0, 10}}},
        {0, 1, 10, {{10, -8}, {10, 8}, {10, -8}, {10, 8}, {-10, -8}, {-10, 8}}},
        {0, 2, 3, {{-10, 0}, {-10, 0}, {-10, 0}, {-10, 0}, {-10, 0}, {-10, 0}}},
        {1, 0, 5, {{0, -10}, {0, 10}, {0, -10}, {0, 10}, {0, -10}, {0, 10}}},
        {1, 1, 8, {{10, -8}, {10, 8}, {10, -8}, {10, 8}, {-10, -8}, {-10, 8}}},
        {1, 2, 5, {{-10, 0}, {-10, 0}, {-10, 0}, {-10, 0}, {-10, 0}, {-10, 0}}},
    };
    for (const Case& c : cases) {
        PlayerRecord& p = g_players[c.pad];
        InitPlayer(p, c.pad, 200);
        p.power = 60;
        p.formation = c.formation;
        UpdateOptions(p);
        for (int k = 0; k < 3; ++k) {
            // Each option gets its own position, so a shot's origin shows which option fired it;
            // shots 2k and 2k+1 belong to option k.
            p.options[k].x = 300 + 10 * k;
            p.options[k].y = 100 * (k + 1);
        }
        SetHeld(c.pad, &ButtonMap::shot, 1);
        FireOptionShots(p);
        SetHeld(c.pad, &ButtonMap::shot, 0);
        ASSERT_EQ(CountActive(p.optionShots, kOptionShots), 6);
        for (int i = 0; i < 6; ++i) {
            const PlayerShot& s = p.optionShots[i];
            const int k = i / 2;
            EXPECT_DOUBLE_EQ(s.vx, c.v[i].x)
                << "pad " << c.pad << " formation " << c.formation << " shot " << i;
            EXPECT_DOUBLE_EQ(s.vy, c.v[i].y)
                << "pad " << c.pad << " formation " << c.formation << " shot " << i;
            EXPECT_EQ(s.damage, c.damage);
            EXPECT_EQ(s.imageIndex, g_assets.optionShotImage[c.pad]);
            EXPECT_DOUBLE_EQ(s.x, 300 + 10 * k);
            // The shot box reaches 15 px from the option's position.
            EXPECT_DOUBLE_EQ(s.boxY1, 100 * (k + 1) - 15);
            EXPECT_DOUBLE_EQ(s.boxX2, 300 + 10 * k + 15);
        }
    }
}

TEST_F(FirstCharacter, OptionShotsFireOnAPressInAnyLifeStateWhileSlotsLast) {
    P().power = 20;
    UpdateOptions(P());
    for (int lifeState : {0, 2}) {
        P().lifeState = lifeState;
        for (PlayerShot& s : P().optionShots) s.active = 0;
        // A held count of 2 is a hold, not a press, so no option shot leaves in either life state.
        SetHeld(0, &ButtonMap::shot, 2);  // held, not pressed
        FireOptionShots(P());
        EXPECT_EQ(CountActive(P().optionShots, kOptionShots), 0);
        SetHeld(0, &ButtonMap::shot, 1);
        FireOptionShots(P());
        EXPECT_EQ(CountActive(P().optionShots, kOptionShots), 2) << "lifeState " << lifeState;
    }

    for (PlayerShot& s : P().optionShots) s.active = 1;
    // With only slot 17 free, the first shot of the first option takes it and the rest find no
    // room.
    P().optionShots[17].active = 0;
    FireOptionShots(P());
    EXPECT_EQ(CountActive(P().optionShots, kOptionShots), kOptionShots);
    EXPECT_DOUBLE_EQ(P().optionShots[17].vy, -8);  // only the first shot (formation 1) found a slot
}

TEST_F(FirstCharacter, OptionShotsLeaveTheFieldPastItsMargins) {
    struct Case {
        double x, y, vx, vy;
        bool kept;
    };
    // For option shots moving 10 a frame, x 680 stays and 681 goes, y -40 moving up stays and -41
    // goes, and y 525 moving down goes. Unlike main shots, x -40 moving left still stays.
    const Case cases[] = {{680, 100, 10, 0, true},   {681, 100, 10, 0, false}, {100, -40, 0, -10, true},
                          {100, -41, 0, -10, false}, {100, 525, 0, 10, false}, {-40, 100, -10, 0, true}};
    for (const Case& c : cases) {
        PlayerShot& s = P().optionShots[0];
        s = Shot(c.x, c.y).Moving(c.vx, c.vy);
        s.boxY1 = c.y - 15;
        MoveOptionShots(P());
        EXPECT_EQ(s.active == 1, c.kept) << c.x << "," << c.y;
        if (c.kept) {
            // A kept shot ages by one and its box moves with it by vy.
            EXPECT_EQ(s.age, 1);
            EXPECT_DOUBLE_EQ(s.boxY1, c.y + c.vy - 15);
        }
    }
}

}  // namespace
}  // namespace vm::testing
