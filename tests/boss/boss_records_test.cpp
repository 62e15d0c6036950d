// The boss table: the stage set-ups, the players' shots against a boss and
// the defeat with its delayed burst.
#include <cmath>
#include <cstdint>
#include <string>

#include "boss/boss_fixture.h"
#include "platform/headless.h"
#include "support/temp_dat_dir.h"

namespace vm::testing {
namespace {

// Checks the boss table from three sides: SetUpBosses filling each stage's records and auras,
// HitBoss spending the players' shots against a boss, and UpdateBossDefeats turning a boss below
// zero hp into a beaten one. A hit only lowers hp; the beaten state, the burst emitter and its
// sound come later, from the defeat step. kAuraKind and kSparkKind are the effect kinds counted
// here: the aura set-up gives each boss and the spark each hit leaves.
constexpr int kAuraKind = 3;
constexpr int kSparkKind = 30;

// Counts the active effects of one kind across the whole effect table.
int CountEffects(int kind) {
    int n = 0;
    for (const Effect& e : g_effects) n += (e.active != 0 && e.kind == kind) ? 1 : 0;
    return n;
}

// Junk in every field a set-up must write, so that a field it forgets shows.
void Scribble(BossRecord& b) {
    b.state = 2;
    b.behaviour = 9;
    b.touchKills = 1;
    b.brightness = 17;
    b.frame = 4321;
    b.hp = -55;
    b.drawScale = 3;
    b.animFrame = 2;
    b.slot = 7;
    b.graphic = 9;
    b.heading = 1.5;
    b.angle = 2.5;
    b.polarSpeed = 3.5;
    b.mirrored = 1;
    b.x = b.y = -1;
    b.vx = b.vy = 6;
    b.boxX1 = b.boxY1 = b.boxX2 = b.boxY2 = 1;
    b.width = b.height = 1;
    b.scriptInt = 77;
    b.moveDistance = 88;
}

using SetUpTest = BossTest;

// Every row starts from scribbled records, so each field checked was written by SetUpBosses. hp
// rises by 200 per stage from 1000, and the box is the 40 x 40 around the start, so (600, 50)
// gives 580..620 x 30..70.
TEST_F(SetUpTest, EveryStageFillsBothBossesFromItsRow) {
    struct Row {
        int stage;
        int boss;
        int graphic;
        int behaviour;
        int hp;
        double x, y;
        int mirrored;
    };
    const Row rows[] = {
        {0, 0, 0, 4, 1000, 600, 50, 0},   {0, 1, 1, 5, 1000, 50, 150, 1},  {1, 0, 2, 2, 1200, 600, 240, 0},
        {1, 1, 3, 3, 1200, 50, 150, 0},   {2, 0, 2, 6, 1400, 600, 50, 0},  {2, 1, 4, 7, 1400, 600, 150, 0},
        {3, 0, 4, 8, 1600, 600, 50, 0},   {3, 1, 5, 9, 1600, 600, 150, 1}, {4, 0, 5, 10, 1800, 600, 50, 0},
        {4, 1, 3, 11, 1800, 600, 150, 1}, {5, 0, 6, 12, 2000, 600, 50, 0}, {5, 1, 7, 13, 2000, 600, 150, 1},
    };
    for (const Row& r : rows) {
        Reset();
        Scribble(g_bosses[0]);
        Scribble(g_bosses[1]);
        SetUpBosses(r.stage);
        const BossRecord& b = g_bosses[r.boss];
        SCOPED_TRACE("stage " + std::to_string(r.stage) + " boss " + std::to_string(r.boss));
        EXPECT_EQ(b.state, kBossFighting);
        EXPECT_EQ(b.graphic, r.graphic);
        EXPECT_EQ(b.behaviour, r.behaviour);
        EXPECT_EQ(b.hp, r.hp);
        EXPECT_EQ(b.x, r.x);
        EXPECT_EQ(b.y, r.y);
        EXPECT_EQ(b.mirrored, r.mirrored);
        EXPECT_EQ(b.slot, r.boss);
        EXPECT_EQ(b.frame, 0);
        EXPECT_EQ(b.brightness, 255);
        EXPECT_EQ(b.drawScale, 1);
        EXPECT_EQ(b.touchKills, 0);
        EXPECT_EQ(b.heading, 0);
        EXPECT_EQ(b.angle, 0);
        EXPECT_EQ(b.polarSpeed, 0);
        EXPECT_EQ(b.vx, 0);
        EXPECT_EQ(b.vy, 0);
        EXPECT_EQ(b.width, 40);
        EXPECT_EQ(b.height, 40);
        EXPECT_EQ(b.boxX1, r.x - 20);
        EXPECT_EQ(b.boxY1, r.y - 20);
        EXPECT_EQ(b.boxX2, r.x + 20);
        EXPECT_EQ(b.boxY2, r.y + 20);
    }
}

// Stage 3's auras land in the first two slots of the cleared effect table: boss i's in slot i,
// with frame i, at that boss's start point.
TEST_F(SetUpTest, EachBossGetsItsAuraWithItsOwnFrameAndOwner) {
    SetUpBosses(3);
    ASSERT_EQ(CountEffects(kAuraKind), 2);
    for (int i = 0; i < 2; ++i) {
        const Effect& aura = g_effects[i];
        EXPECT_EQ(aura.kind, kAuraKind);
        EXPECT_EQ(aura.frame, i);
        EXPECT_EQ(aura.owner, i);
        EXPECT_EQ(aura.x, g_bosses[i].x);
        EXPECT_EQ(aura.y, g_bosses[i].y);
    }
}

// Set-up leaves shooter 2 of boss B as found, keeping its state, its pattern and its live bullet.
TEST_F(SetUpTest, RunningShootersAreLeftAlone) {
    g_bosses[1].shooters[2].state = 1;
    g_bosses[1].shooters[2].pattern = 7;
    g_bosses[1].shooters[2].bullets[5].active = 1;
    SetUpBosses(0);
    EXPECT_EQ(g_bosses[1].shooters[2].state, 1);
    EXPECT_EQ(g_bosses[1].shooters[2].pattern, 7);
    EXPECT_EQ(g_bosses[1].shooters[2].bullets[5].active, 1);
}

// The extra stage's single boss is 100 x 100 around (500, 240), which gives the box 450..550 x
// 190..290, and it kills on touch. Boss B is absent and no aura is made.
TEST_F(SetUpTest, TheExtraStageHasOneLargeBossThatKillsOnContact) {
    Scribble(g_bosses[0]);
    Scribble(g_bosses[1]);
    SetUpBosses(6);
    const BossRecord& a = g_bosses[0];
    EXPECT_EQ(a.state, kBossFighting);
    EXPECT_EQ(a.graphic, 8);
    EXPECT_EQ(a.behaviour, 14);
    EXPECT_EQ(a.hp, 2500);
    EXPECT_EQ(a.x, 500);
    EXPECT_EQ(a.y, 240);
    EXPECT_EQ(a.touchKills, 1);
    EXPECT_EQ(a.width, 100);
    EXPECT_EQ(a.height, 100);
    EXPECT_EQ(a.boxX1, 450);
    EXPECT_EQ(a.boxY1, 190);
    EXPECT_EQ(a.boxX2, 550);
    EXPECT_EQ(a.boxY2, 290);
    EXPECT_EQ(a.vx, 0);
    EXPECT_EQ(a.frame, 0);
    EXPECT_EQ(g_bosses[1].state, kBossAbsent);
    EXPECT_EQ(CountEffects(kAuraKind), 0);

    // The battle ends with the single boss: its partner counts as done.
    EXPECT_FALSE(BothBossesDone());
    // hp -1 is below zero, so the defeat step beats A, and the absent B already counts as done.
    g_bosses[0].hp = -1;
    UpdateBossDefeats();
    EXPECT_TRUE(BothBossesDone());
}

// ---------------------------------------------------------------- shots ---

using BossShotTest = BossTest;

// A main or option shot takes off its own damage. A charged shot takes 50 whatever its damage, and
// so does the 2P anchored main shot, while the 2P charged shot does not hit at all. Every hit
// spends the shot, requests sound 16 and leaves one spark.
TEST_F(BossShotTest, EveryShotGroupTakesItsDamageAndIsUsedUp) {
    enum Group { kMain, kOption, kCharged };
    struct Case {
        const char* name;
        int player;
        Group group;
        int slot;
        int anchored;
        int damage;
        int taken;  // 0: the shot does not hit
    };
    const Case cases[] = {
        {"1P main shot", 0, kMain, 0, 0, 12, 12},
        {"1P last main shot", 0, kMain, 15, 0, 8, 8},
        {"1P option shot", 0, kOption, 29, 0, 3, 3},
        {"1P charged shot, weak", 0, kCharged, 0, 0, 7, 50},
        {"1P charged shot, strong", 0, kCharged, 0, 0, 400, 50},
        {"2P main shot", 1, kMain, 15, 0, 9, 9},
        {"2P anchor", 1, kMain, 3, 1, 9, 50},
        {"2P option shot", 1, kOption, 29, 0, 4, 4},
        {"2P anchor point", 1, kCharged, 0, 0, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        BossRecord& boss = FightingBoss(0, 300, 240);
        PlayerRecord& p = g_players[c.player];
        PlayerShot& s = c.group == kMain     ? p.shots[c.slot]
                        : c.group == kOption ? p.optionShots[c.slot]
                                             : p.chargedShot;
        // The 16 x 16 shot at (310, 235) spans 302..318 x 227..243, inside the boss box 280..320 x
        // 220..260.
        s = Shot(310, 235).Box(16, 16).Damage(c.damage).Anchored(c.anchored);
        HitBoss(boss);
        EXPECT_EQ(boss.hp, 1000 - c.taken);
        EXPECT_EQ(s.active, c.taken > 0 ? 0 : 1);
        EXPECT_EQ(Requested(16), c.taken > 0);
        EXPECT_EQ(CountEffects(kSparkKind), c.taken > 0 ? 1 : 0);
    }
}

// The shot's centre is 18 pixels right of and below the boss's, yet the spark must lie within 5 of
// the boss centre.
TEST_F(BossShotTest, TheSparkLandsOnTheBossNotOnTheShot) {
    BossRecord& boss = FightingBoss(0, 300, 240);
    g_players[0].shots[0] = Shot(318, 258).Box(16, 16).Damage(10);
    HitBoss(boss);
    ASSERT_EQ(CountEffects(kSparkKind), 1);
    EXPECT_LE(std::abs(g_effects[0].x - 300), 5);
    EXPECT_LE(std::abs(g_effects[0].y - 240), 5);
}

// The boxes must overlap, not just touch. A shot at x 272 ends at 280, the boss's left edge, and
// misses; at 272.5 it ends at 280.5 and hits.
TEST_F(BossShotTest, BoxesThatOnlyTouchDoNotHit) {
    // The boss box is 280..320 x 220..260; the shot is 16 x 16.
    struct Case {
        double x, y;
        bool hits;
    };
    const Case cases[] = {
        {272, 240, false}, {272.5, 240, true},  // left edge
        {328, 240, false}, {327.5, 240, true},  // right edge
        {300, 212, false}, {300, 212.5, true},  // top edge
        {300, 268, false}, {300, 267.5, true},  // bottom edge
        {328, 268, false},                      // corner to corner
    };
    for (const Case& c : cases) {
        Reset();
        BossRecord& boss = FightingBoss(0, 300, 240);
        g_players[0].shots[0] = Shot(c.x, c.y).Box(16, 16).Damage(10);
        HitBoss(boss);
        EXPECT_EQ(boss.hp, c.hits ? 990 : 1000) << "shot at " << c.x << ", " << c.y;
    }
}

// Two overlapping 10-damage shots take 15 hp to -5 in one call, each leaving its own spark. The
// option shot at x 500 is far from the box.
TEST_F(BossShotTest, EveryOverlappingShotOfTheFrameCounts) {
    BossRecord& boss = FightingBoss(0, 300, 240);
    boss.hp = 15;
    g_players[0].shots[2] = Shot(300, 240).Box(16, 16).Damage(10);
    g_players[0].shots[9] = Shot(305, 240).Box(16, 16).Damage(10);
    g_players[0].optionShots[0] = Shot(500, 240).Box(16, 16).Damage(10);  // elsewhere
    HitBoss(boss);
    EXPECT_EQ(boss.hp, -5);
    EXPECT_EQ(g_players[0].shots[2].active, 0);
    EXPECT_EQ(g_players[0].shots[9].active, 0);
    EXPECT_EQ(g_players[0].optionShots[0].active, 1);
    EXPECT_EQ(CountEffects(kSparkKind), 2);
    // The defeat is decided once, by the defeat step.
    EXPECT_EQ(boss.state, kBossFighting);
    UpdateBossDefeats();
    EXPECT_EQ(boss.state, kBossBeaten);
}

// hp 0 is not below zero, so a boss brought exactly to 0 fights on. A 1-damage 2P option shot,
// which counts even with playerCount 1, takes it to -1, and the defeat step beats it.
TEST_F(BossShotTest, ZeroHitPointsStillFightsAndTheNextHitDefeats) {
    BossRecord& boss = FightingBoss(0, 300, 240);
    boss.hp = 10;
    g_players[0].shots[0] = Shot(300, 240).Box(16, 16).Damage(10);
    HitBoss(boss);
    UpdateBossDefeats();
    EXPECT_EQ(boss.hp, 0);
    EXPECT_EQ(boss.state, kBossFighting);

    g_players[1].optionShots[4] = Shot(300, 240).Box(16, 16).Damage(1);
    HitBoss(boss);
    UpdateBossDefeats();
    EXPECT_EQ(boss.hp, -1);
    EXPECT_EQ(boss.state, kBossBeaten);
}

// The shot at 315 spans 307..323, overlapping both A's 280..320 and B's 310..350. Calling HitBoss
// for A first spends it, so B's call finds it inactive.
TEST_F(BossShotTest, AShotOverBothBossesIsSpentOnBossA) {
    BossRecord& a = FightingBoss(0, 300, 240);
    BossRecord& b = FightingBoss(1, 330, 240);
    g_players[0].shots[0] = Shot(315, 240).Box(16, 16).Damage(10);
    HitBoss(a);
    HitBoss(b);
    EXPECT_EQ(a.hp, 990);
    EXPECT_EQ(b.hp, 1000);
}

// In each state other than fighting, neither the main shot nor the charged shot is spent and no
// sound 16 is requested.
TEST_F(BossShotTest, OnlyAFightingBossIsHit) {
    for (const int state : {kBossEmpty, kBossBeaten, kBossAbsent}) {
        Reset();
        BossRecord& boss = FightingBoss(0, 300, 240);
        boss.state = state;
        g_players[0].shots[0] = Shot(300, 240).Box(16, 16).Damage(10);
        g_players[0].chargedShot = Shot(300, 240).Box(16, 16).Damage(10);
        HitBoss(boss);
        EXPECT_EQ(boss.hp, 1000) << "state " << state;
        EXPECT_EQ(g_players[0].shots[0].active, 1) << "state " << state;
        EXPECT_EQ(g_players[0].chargedShot.active, 1) << "state " << state;
        EXPECT_FALSE(Requested(16)) << "state " << state;
    }
}

// ---------------------------------------------------------------- defeat ---

// A 2-second mono 16-bit WAV tone.
std::string ToneWav() {
    const int rate = 22050;
    // 44100 samples of two bytes each, two seconds of sound.
    const uint32_t samples = rate * 2;
    std::string out;
    // Writes v little-endian, low byte first, as WAV fields are stored.
    auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    };
    out += "RIFF";
    // The RIFF size counts the 36 header bytes after this field plus the sample data.
    put(36 + samples * 2, 4);
    out += "WAVEfmt ";
    // The fmt chunk: 16 bytes long, PCM format 1, one channel, the rate, a byte rate of rate × 2,
    // a block align of 2 and 16 bits per sample.
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        // Amplitude 6000 of 32767; the cast through int16_t keeps negative samples as their
        // two's-complement bits.
        put(static_cast<uint16_t>(static_cast<int16_t>(std::sin(i * 0.1) * 6000)), 2);
    }
    return out;
}

using BossDefeatTest = BossTest;

// A starts at frame 700 with hp -1. The first defeat step marks it beaten and restarts its frame
// at 0, and each later step counts on. At frame 2 the burst emitter appears at A's position and
// sound 11 is requested, in that step only.
TEST_F(BossDefeatTest, TheBurstAndItsSoundComeTwoFramesAfterTheDefeat) {
    BossRecord& a = FightingBoss(0, 250, 120);
    BossRecord& b = FightingBoss(1, 400, 300);
    a.frame = 700;
    a.hp = -1;
    struct Step {
        int frame;
        int emitters;
        bool sound;
    };
    // After the defeat frame, then each following frame.
    const Step steps[] = {{0, 0, false}, {1, 0, false}, {2, 1, true}, {3, 1, false}, {4, 1, false}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        // Cleared each step, so Requested shows only this step's requests.
        ClearSeRequests();
        UpdateBossDefeats();
        SCOPED_TRACE("defeat step " + std::to_string(i));
        EXPECT_EQ(a.state, kBossBeaten);
        EXPECT_EQ(a.frame, steps[i].frame);
        EXPECT_EQ(CountActiveEmitters(), steps[i].emitters);
        EXPECT_EQ(Requested(11), steps[i].sound);
    }
    EXPECT_EQ(g_emitters[0].kind, kEmitterBossExplosion);
    EXPECT_EQ(g_emitters[0].x, 250);
    EXPECT_EQ(g_emitters[0].y, 120);
    // The other boss fights on untouched.
    EXPECT_EQ(b.state, kBossFighting);
    EXPECT_EQ(b.frame, 0);
}

// The tone is loaded from a temporary dat directory, and its handle is stored in seHandle slot 40
// for the defeat step to reach. hp 0 leaves it playing, while hp -1 stops it.
TEST_F(BossDefeatTest, TheDefeatCutsOffEverySoundEffect) {
    vmtest::TempDatDir dat;
    dat.Write("se/tone.wav", ToneWav());
    const int handle = plat::LoadSoundMem("dat/se/tone.wav");
    ASSERT_GE(handle, 0);
    g_sound.seHandle[40] = handle;
    plat::PlaySoundMem(handle, 1);
    ASSERT_EQ(plat::CheckSoundMem(handle), 1);

    BossRecord& boss = FightingBoss(1, 300, 240);
    boss.hp = 0;
    UpdateBossDefeats();  // not beaten yet: the sound plays on
    EXPECT_EQ(plat::CheckSoundMem(handle), 1);

    boss.hp = -1;
    UpdateBossDefeats();
    EXPECT_EQ(plat::CheckSoundMem(handle), 0);
    plat::DeleteSoundMem(handle);
}

// An absent boss with hp -5 stays absent through three defeat steps, with its frame unmoved and no
// burst emitted.
TEST_F(BossDefeatTest, OnlyAFightingBossIsDefeated) {
    BossRecord& absent = FightingBoss(1, 300, 240);
    absent.state = kBossAbsent;
    absent.hp = -5;
    UpdateBossDefeats();
    UpdateBossDefeats();
    UpdateBossDefeats();
    EXPECT_EQ(absent.state, kBossAbsent);
    EXPECT_EQ(absent.frame, 0);
    EXPECT_EQ(CountActiveEmitters(), 0);
}

}  // namespace
}  // namespace vm::testing
