// The 15 boss behaviour scripts and the per-frame run of scripts and motion.
//
// Each script takes its cycle position a = frame mod its cycle length and
// acts at fixed positions; every cycle repeats identically. The two bosses
// of a stage share one routine with a row of constants each. The moves come
// from boss_motion.h.
#include "boss/behaviours.h"

#include "boss/boss_motion.h"
#include "bullet/emitter.h"
#include "core/random_draws.h"
#include "bullet/targeting.h"
#include "platform/platform.h"

namespace vm {

namespace {

constexpr int kNone = -1;

// An attack to start: pattern (kNone: none) and duration.
struct Start {
    int pattern = kNone;
    int duration = 0;
};

// ---- stage 1 -----------------------------------------------------------------
//
// Four stretches of stops and hops, each followed by an eased move of N 80
// to the next corner of the field.

constexpr int kStage1Cycle = 2720;
constexpr int kStage1EaseFrames = 80;

// Every `period` frames from `first` the boss stops (and may attack); it
// hops `hopAt` frames into each period, 0 meaning right after the stop.
struct HopLeg {
    int first, last;
    int period, hopAt;
    int mirrorAtStart = kNone;
    Start atStart;
    int altAtStart = kNone;  // picked instead of atStart when GetRand(1) gives 0
    int mirrorEveryFrame = kNone;
    Start atStop;
};

struct EaseLeg {
    int first, last;
    Axis axis;
    double target;
};

struct Stage1Row {
    HopLeg hops[4];
    EaseLeg eases[4];
};

constexpr Stage1Row kStage1A = {
    {
        {0, 599, 60, 0, 0, {attack::AimedShots, 480}, kNone, kNone, {}},
        {680, 1279, 150, 60, kNone, {}, kNone, 0, {attack::SpiralRings, 300}},
        {1360, 1959, 60, 0, 1, {attack::AimedShots, 480}, kNone, kNone, {}},
        {2020, 2619, 150, 60, kNone, {}, kNone, kNone, {attack::AimedShots, 300}},
    },
    {
        {600, 679, Axis::Y, 240},
        {1280, 1359, Axis::X, 40},
        {1960, 2019, Axis::Y, 240},  // shorter than N: stops short while still moving
        {2620, 2719, Axis::X, 600},  // longer than N: turns back slightly at the end
    },
};

constexpr Stage1Row kStage1B = {
    {
        {0, 599, 60, 0, 1, {attack::TrailShots, 600}, attack::AimedShots, kNone, {}},
        {680, 1279, 150, 60, 0, {attack::TrailShots, 600}, kNone, kNone, {}},
        {1360, 1959, 60, 0, 0, {attack::AimedShots, 480}, kNone, kNone, {}},
        {2020, 2619, 150, 60, kNone, {}, kNone, 1, {attack::EightWay, 300}},
    },
    {
        {600, 679, Axis::X, 600},
        {1280, 1359, Axis::Y, 240},
        {1960, 2019, Axis::X, 40},
        {2620, 2719, Axis::Y, 240},
    },
};

void RunHopLeg(BossRecord& b, int a, const HopLeg& leg) {
    if (!Within(a, leg.first, leg.last)) return;
    const int t = a - leg.first;
    if (t == 0) {
        if (leg.mirrorAtStart != kNone) b.mirrored = static_cast<unsigned char>(leg.mirrorAtStart);
        if (leg.atStart.pattern != kNone) {
            int pattern = leg.atStart.pattern;
            if (leg.altAtStart != kNone && plat::GetRand(1) == 0) pattern = leg.altAtStart;
            Attack(b, pattern, leg.atStart.duration);
        }
    }
    if (leg.mirrorEveryFrame != kNone) b.mirrored = static_cast<unsigned char>(leg.mirrorEveryFrame);
    const int phase = t % leg.period;
    if (phase == 0) {
        Stop(b);
        if (leg.atStop.pattern != kNone) Attack(b, leg.atStop.pattern, leg.atStop.duration);
    }
    if (phase == leg.hopAt) Hop(b);
}

template <const Stage1Row& R>
void Stage1(BossRecord& b) {
    const int a = b.frame % kStage1Cycle;
    for (const HopLeg& leg : R.hops) RunHopLeg(b, a, leg);
    for (const EaseLeg& leg : R.eases) {
        if (Within(a, leg.first, leg.last)) EaseTo(b, a, leg.first, leg.axis, leg.target, kStage1EaseFrames);
    }
}

// ---- stage 2 -----------------------------------------------------------------
//
// Two halves of 1700 frames of the same shape: hops with the variant attack,
// a move to mid-height, a long attack and a figure-eight wave.

constexpr int kStage2Cycle = 3400;
constexpr int kStage2Half = 1700;

struct Stage2Row {
    bool followsA;  // takes its variant from boss A's instead of drawing one
    int longAttack[2];
    double waveX[2], waveY[2];
};

constexpr Stage2Row kStage2A = {false, {attack::TorchesUp, attack::TorchesDown}, {-3.7, 3.7}, {2.7, -2.7}};
constexpr Stage2Row kStage2B = {true, {attack::TorchesDown, attack::TorchesUp}, {3.7, -3.7}, {-2.7, 2.7}};

// The attack of the hop stretch. Boss A draws ShortFan or SidewaysRowsA; boss
// B then uses ShortFan with A's ShortFan and SidewaysRowsB with A's
// SidewaysRowsA, so the pair fires matching attacks.
int Stage2Variant(const Stage2Row& row) {
    if (row.followsA) return g_bosses[0].scriptInt != 0 ? attack::ShortFan : attack::SidewaysRowsB;
    return plat::GetRand(1) != 0 ? attack::ShortFan : attack::SidewaysRowsA;
}

template <const Stage2Row& R>
void Stage2(BossRecord& b) {
    const int a = b.frame % kStage2Cycle;
    const int half = a / kStage2Half;
    const int t = a % kStage2Half;
    if (Within(t, 0, 419)) {
        if (t == 0) b.scriptInt = Stage2Variant(R);
        if (t % 140 == 0) {
            Stop(b);
            Attack(b, b.scriptInt, 300);
        } else if (t % 60 == 10) {
            Hop(b);
        }
    } else if (Within(t, 420, 499)) {
        EaseTo(b, t, 420, Axis::Y, 240, 80);
    } else if (t == 500) {
        Stop(b);
        Attack(b, R.longAttack[half], 1200);
    } else if (Within(t, 740, 1459)) {
        Wave(b, t, 740, R.waveX[half], R.waveY[half]);
    } else if (Within(t, 1460, 1699)) {
        Stop(b);
    }
}

// ---- stage 3 -----------------------------------------------------------------
//
// A variant opening (vertical steps, or a sweep along one edge), then the
// same programme for both: a beam attack from the right, a slow move left
// and back.

constexpr int kStage3Cycle = 1580;

struct Stage3Row {
    bool followsA;    // takes boss A's variant instead of drawing one
    double sweepY;    // variant 1: the edge it sweeps along
    int sweepAttack;  // variant 1: every 100 frames of the sweep
    double beamY;     // where it fires the beams from
    int beamAttack;
    bool returnsUp;  // eases back to y 150 at the end of the cycle
};

constexpr Stage3Row kStage3A = {false, 50, attack::BouncingHeadsDown, 50, attack::BeamsDown, false};
constexpr Stage3Row kStage3B = {true, 410, attack::BouncingHeadsUp, 420, attack::BeamsUp, true};

void Stage3Steps(BossRecord& b, int a) {
    if (a == 1) Attack(b, attack::BigFan, 400);
    const double step = Within(a, 1, 159) ? 2 : Within(a, 240, 399) ? -2 : 0;
    if (step == 0) return;
    if (a % 80 == 0) {
        Stop(b);
    } else if (a % 80 == 10) {
        b.vy = step;
    }
}

void Stage3Sweep(BossRecord& b, int a, const Stage3Row& row) {
    if (Within(a, 1, 59)) EaseTo(b, a, 1, Axis::Y, row.sweepY, 59);
    if (a == 60) b.vx = Drift(2, 3);
    if (Within(a, 61, 399) && a % 100 == 0) Attack(b, row.sweepAttack, 300);
}

template <const Stage3Row& R>
void Stage3(BossRecord& b) {
    const int a = b.frame % kStage3Cycle;
    if (a == 0) {
        // Boss A's work value holds a move distance once its cycle is past the
        // opening (it may have been beaten then): any non-zero value is variant 1.
        b.scriptInt = R.followsA ? (g_bosses[0].scriptInt != 0 ? 1 : 0) : plat::GetRand(1);
    }
    if (Within(a, 1, 399)) {
        if (b.scriptInt == 0) {
            Stage3Steps(b, a);
        } else {
            Stage3Sweep(b, a, R);
        }
    } else if (Within(a, 400, 479)) {
        DiagonalTo(b, a, 400, 600, R.beamY, Axis::X, 80);
    } else if (a == 480) {
        Stop(b);
        Attack(b, R.beamAttack, 900);
    } else if (Within(a, 800, 919)) {
        EaseTo(b, a, 800, Axis::X, 200, 120);
    } else if (a == 920 || a == 1380) {
        Stop(b);
    } else if (Within(a, 1260, 1379)) {
        EaseTo(b, a, 1260, Axis::X, 500, 120);
    } else if (R.returnsUp && Within(a, 1480, 1559)) {
        EaseTo(b, a, 1480, Axis::Y, 150, 80);
    }
}

// ---- stage 4 -----------------------------------------------------------------
//
// A rectangle round the field (direction by the boss's own variant) with
// attacks aimed along the heading, then a finish chosen by the shared
// variant that boss A draws.

constexpr int kStage4Cycle = 1500;

struct RectangleSide {
    double heading;
    Axis axis;
    double target;
};

constexpr RectangleSide kRectangle[2][5] = {
    {{PI, Axis::Y, 430},
     {-PI / 2, Axis::X, 40},
     {0, Axis::Y, 50},
     {PI / 2, Axis::X, 600},
     {PI, Axis::Y, 240}},
    {{PI, Axis::Y, 50},
     {PI / 2, Axis::X, 40},
     {0, Axis::Y, 430},
     {-PI / 2, Axis::X, 600},
     {PI, Axis::Y, 240}},
};

struct Stage4Finish {
    double tx, ty;  // where it goes first
    int attackAt;
    Start attack;
    bool dash;  // drifts right, dashes left and eases to the left edge
};

struct Stage4Row {
    int streamEvery;  // attack 10 every this many frames, up to 900
    int sideFirst[5];
    int sideFrames[5];
    bool drawsShared;
    Stage4Finish finish[2];  // by the shared variant
};

constexpr Stage4Row kStage4A = {
    100,
    {0, 100, 300, 500, 700},
    {100, 200, 200, 200, 100},
    true,
    {{600, 50, 1160, {attack::ShortBeamDown, 300}, true}, {600, 240, 1100, {attack::Saucers, 500}, false}},
};

constexpr Stage4Row kStage4B = {
    150,
    {0, 125, 375, 625, 875},
    {125, 250, 250, 250, 125},
    false,
    {{600, 400, 1160, {attack::ShortBeamUp, 300}, true}, {20, 240, 1100, {attack::HalfRingFans, 500}, false}},
};

void Stage4Rectangle(BossRecord& b, int a, const Stage4Row& row) {
    for (int i = 0; i < 5; ++i) {
        const int first = row.sideFirst[i];
        const int n = row.sideFrames[i];
        if (!Within(a, first, first + n - 1)) continue;
        const RectangleSide& side = kRectangle[b.scriptInt != 0 ? 1 : 0][i];
        if (a == first) {
            b.heading = side.heading;
            Velocity(b, Other(side.axis)) = 0;
        }
        EaseTo(b, a, first, side.axis, side.target, n);
    }
}

void Stage4Finale(BossRecord& b, int a, const Stage4Finish& f) {
    if (Within(a, 1001, 1059)) {
        DiagonalTo(b, a, 1001, f.tx, f.ty, Axis::Y, 59);
    } else if (Within(a, 1060, 1099) || Within(a, 1460, 1499)) {
        Stop(b);
    } else if (Within(a, 1400, 1459)) {
        DiagonalTo(b, a, 1400, 600, 240, Axis::Y, 60);
    } else if (f.dash) {
        if (a == 1200) {
            b.vx = 0.5;
        } else if (a == 1260) {
            b.vx = -8;
        } else if (Within(a, 1320, 1349)) {
            EaseTo(b, a, 1320, Axis::X, 30, 30);
        } else if (Within(a, 1350, 1399)) {
            Stop(b);
        }
    }
    if (a == f.attackAt) Attack(b, f.attack.pattern, f.attack.duration);
}

template <const Stage4Row& R>
void Stage4(BossRecord& b) {
    const int a = b.frame % kStage4Cycle;
    if (a <= 900 && a % R.streamEvery == 0) Attack(b, attack::HeadingStream, 200);
    if (a == 0) {
        b.scriptInt = plat::GetRand(1);
        Attack(b, attack::HeadingSpray, 800);
    }
    Stage4Rectangle(b, a, R);
    if (R.drawsShared && a == 1000) g_sharedVariant = plat::GetRand(1);
    Stage4Finale(b, a, R.finish[g_sharedVariant != 0 ? 1 : 0]);
}

// ---- stage 5 -----------------------------------------------------------------
//
// Both bosses take their corners, then follow the shared variant that boss A
// draws: a drifting ring attack together, or (variant 1) A roams the right
// side while B fires from the left edge. Both end with a falling-burst attack.

constexpr int kStage5Cycle = 2700;

struct Stage5Row {
    double openX, openY;
    bool drawsShared;
    Start variantAttack;  // variant 1, at 120 and every 600 frames up to variantLast
    int variantLast;
    double homeX, homeY;  // variant 1: where it settles
    bool roams;           // variant 1: random moves round its home
    double endX, endY;
    Start endAttack;
};

constexpr Stage5Row kStage5A = {.openX = 600,
                                .openY = 50,
                                .drawsShared = true,
                                .variantAttack = {attack::Wheel, 1480},
                                .variantLast = 120,
                                .homeX = 600,
                                .homeY = 240,
                                .roams = true,
                                .endX = 320,
                                .endY = 50,
                                .endAttack = {attack::FallingBurstsDown, 900}};
constexpr Stage5Row kStage5B = {.openX = 60,
                                .openY = 400,
                                .drawsShared = false,
                                .variantAttack = {attack::TrailShots, 600},
                                .variantLast = 1320,
                                .homeX = 50,
                                .homeY = 240,
                                .roams = false,
                                .endX = 320,
                                .endY = 430,
                                .endAttack = {attack::FallingBurstsUp, 900}};

void Stage5Roam(BossRecord& b, int a, const Stage5Row& row) {
    if (Within(a, 240, 899)) {
        if ((a - 240) % 100 == 0) {
            const double dx = DrawSymmetric(100);
            const double dy = static_cast<int>(DrawSymmetric(100));
            StartDiagonal(b, dx, dy, Axis::Y, 100);
        }
        StepDiagonal(b, Axis::Y, 100);
    } else if (Within(a, 900, 959)) {
        DiagonalTo(b, a, 900, row.homeX, row.homeY, Axis::Y, 60);
    } else if (Within(a, 960, 999)) {
        Stop(b);
    }
}

template <const Stage5Row& R>
void Stage5(BossRecord& b) {
    const int a = b.frame % kStage5Cycle;
    if (Within(a, 0, 59)) DiagonalTo(b, a, 0, R.openX, R.openY, Axis::Y, 60);
    if (R.drawsShared && a == 60) g_sharedVariant = plat::GetRand(1);
    if (Within(a, 61, 179)) Stop(b);
    if (g_sharedVariant == 0) {
        if (a == 120) Attack(b, attack::FollowRing, 1480);
        if (a == 180) {
            b.vx = Drift(1, 3);
            b.vy = Drift(1, 3);
        }
    } else {
        if (Within(a, 120, R.variantLast) && (a - 120) % 600 == 0) {
            Attack(b, R.variantAttack.pattern, R.variantAttack.duration);
        }
        if (Within(a, 180, 239)) DiagonalTo(b, a, 180, R.homeX, R.homeY, Axis::Y, 60);
        if (R.roams) Stage5Roam(b, a, R);
    }
    if (Within(a, 1600, 1659)) {
        DiagonalTo(b, a, 1600, R.endX, R.endY, Axis::Y, 60);
    } else if (Within(a, 1660, 1699)) {
        Stop(b);
    } else if (a == 1700) {
        Attack(b, R.endAttack.pattern, R.endAttack.duration);
    }
}

// ---- stage 6 -----------------------------------------------------------------
//
// Both bosses open level with the targeted player on opposite sides, have a
// middle part of their own, gather at mid-field, and end at an edge aiming
// short beams at the player every hundred frames.

constexpr int kStage6Cycle = 3200;
constexpr int kStage6MoveFrames = 60;

struct Stage6Row {
    bool followsA;                         // takes the side boss A left instead of drawing one
    double rightX, leftX;                  // opening x on each side (mirrored 0 on the right)
    void (*middle)(BossRecord& b, int a);  // 60..1499
    double gatherY;                        // the mid-field spot at 1500
    bool stopsAfterGather;                 // stops at 1560
    Start wideAttack;                      // at 1600
    bool sweeps;                           // sets off sideways at 1600
    double edgeX;                          // the edge it aims from, 2500..3099
    unsigned char edgeMirror;
    Start aimedAttack;
};

// Opening: level with the targeted player, at the side picked.
void Stage6Opening(BossRecord& b, const Stage6Row& row) {
    const PlayerRecord& target = PickTargetPlayer(b.x, b.y);
    const bool right = row.followsA ? g_bosses[0].mirrored != 0 : plat::GetRand(1) == 0;
    const double tx = right ? row.rightX : row.leftX;
    b.mirrored = right ? 0 : 1;
    StartDiagonal(b, tx - b.x, target.y - b.y, Axis::Y, kStage6MoveFrames);
}

// Every hundred frames: ease level with the targeted player, then fire.
void Stage6Aim(BossRecord& b, int a, const Stage6Row& row) {
    const int t = (a - 2560) % 100;
    if (t == 0) {
        const PlayerRecord& target = PickTargetPlayer(b.x, b.y);
        StartEase(b, Axis::Y, target.y - b.y, kStage6MoveFrames);
    }
    if (t < kStage6MoveFrames) {
        StepEase(b, Axis::Y, kStage6MoveFrames);
    } else if (t == kStage6MoveFrames) {
        Stop(b);
        Attack(b, row.aimedAttack.pattern, row.aimedAttack.duration);
    }
}

// Boss A: the gathering cue, then the great beam four times with a small
// random vertical move after each.
void Stage6MiddleA(BossRecord& b, int a) {
    if (Within(a, 60, 199)) {
        Stop(b);
        if (a == 120) StartGatherEmitter(b.x, b.y, b.slot);
    } else if (Within(a, 200, 1199)) {
        const int t = (a - 200) % 300;
        if (t == 0) {
            b.vy = 0;
            Attack(b, attack::GreatBeam, 220);
        }
        if (t == 220) StartEase(b, Axis::Y, DrawSymmetric(100), kStage6MoveFrames);
        if (Within(t, 220, 279)) StepEase(b, Axis::Y, kStage6MoveFrames);
        if (t == 280) b.vy = 0;
    }
}

// Boss B: a spinning dash to the opposite edge, then curving pairs on the move.
constexpr double kDashSpinStep = PI / 5;

void Stage6MiddleB(BossRecord& b, int a) {
    if (Within(a, 60, 199)) {
        Stop(b);
    } else if (Within(a, 200, 259)) {
        if (a == 200) StartDiagonal(b, 320 - b.x, (b.y > 240 ? 30 : 430) - b.y, Axis::X, kStage6MoveFrames);
        StepDiagonal(b, Axis::X, kStage6MoveFrames);
        b.angle += kDashSpinStep;
    } else if (Within(a, 260, 299)) {
        Stop(b);
        b.angle = 0;
    } else if (a == 300) {
        Attack(b, attack::CurvingPairs, 1000);
        b.vx = Drift(1, 5);
    }
}

constexpr Stage6Row kStage6A = {.followsA = false,
                                .rightX = 620,
                                .leftX = 30,
                                .middle = Stage6MiddleA,
                                .gatherY = 430,
                                .stopsAfterGather = true,
                                .wideAttack = {attack::ShotsUp, 800},
                                .sweeps = true,
                                .edgeX = 30,
                                .edgeMirror = 1,
                                .aimedAttack = {attack::SideBeamRight, 70}};
constexpr Stage6Row kStage6B = {.followsA = true,
                                .rightX = 580,
                                .leftX = 60,
                                .middle = Stage6MiddleB,
                                .gatherY = 50,
                                .stopsAfterGather = false,
                                .wideAttack = {attack::BouncingOrbs, 800},
                                .sweeps = false,
                                .edgeX = 630,
                                .edgeMirror = 0,
                                .aimedAttack = {attack::SideBeamLeft, 70}};

template <const Stage6Row& R>
void Stage6(BossRecord& b) {
    const int a = b.frame % kStage6Cycle;
    if (a == 0) Stage6Opening(b, R);
    if (Within(a, 0, 59)) {
        StepDiagonal(b, Axis::Y, kStage6MoveFrames);
    } else if (Within(a, 60, 1499)) {
        R.middle(b, a);
    } else if (Within(a, 1500, 1559)) {
        if (a == 1500) Stop(b);
        DiagonalTo(b, a, 1500, 320, R.gatherY, Axis::Y, kStage6MoveFrames);
    } else if (a == 1560 && R.stopsAfterGather) {
        Stop(b);
    } else if (a == 1600) {
        Attack(b, R.wideAttack.pattern, R.wideAttack.duration);
        if (R.sweeps) b.vx = plat::GetRand(1) == 0 ? Drift(1, 5) : Drift(1, -5);
    } else if (Within(a, 2500, 2559)) {
        if (a == 2500) Stop(b);
        DiagonalTo(b, a, 2500, R.edgeX, 240, Axis::Y, kStage6MoveFrames);
    } else if (Within(a, 2560, 3099)) {
        if (a == 2560) {
            b.mirrored = R.edgeMirror;
            Stop(b);
        }
        Stage6Aim(b, a, R);
    }
}

// ---- extra stage -------------------------------------------------------------
//
// Bounces diagonally round the field, faster once hurt; a new velocity only
// at the start of each cycle.

constexpr int kExtraCycle = 2000;

double ExtraBaseSpeed(const BossRecord& b) {
    if (b.hp < 1000) return 5 + DrawSymmetric(0.5);
    if (b.hp < 2000) return 4;
    return 3;
}

void ExtraBoss(BossRecord& b) {
    const int a = b.frame % kExtraCycle;
    const double base = ExtraBaseSpeed(b);
    if (a == 0) {
        const double vyJitter = DrawSpan(2);  // drawn first
        b.vx = DrawSymmetric(1) + base;
        b.vy = base + vyJitter - 1;
    } else if (a % 600 == 0) {
        StartGatherEmitter(b.x, b.y, b.slot);
    } else if (a % 600 == 80) {
        if (plat::GetRand(1) == 0) {
            Attack(b, attack::DoubleRing, 200);
        } else {
            Attack(b, attack::Fountain, 600);
        }
    } else if (a % 800 == 0) {
        Attack(b, attack::HomingStars, 1500);
    }
}

}  // namespace

const BossBehaviour kBossBehaviours[kBossBehaviourCount] = {
    nullptr,          nullptr,          Stage2<kStage2A>, Stage2<kStage2B>, Stage1<kStage1A>,
    Stage1<kStage1B>, Stage3<kStage3A>, Stage3<kStage3B>, Stage4<kStage4A>, Stage4<kStage4B>,
    Stage5<kStage5A>, Stage5<kStage5B>, Stage6<kStage6A>, Stage6<kStage6B>, ExtraBoss,
};
static_assert(sizeof(kBossBehaviours) / sizeof(kBossBehaviours[0]) == kBossBehaviourCount,
              "one entry per behaviour script");

void RunBossBehaviours() {
    for (BossRecord& b : g_bosses) {
        if (b.state != kBossFighting) continue;
        if (b.behaviour >= 0 && b.behaviour < kBossBehaviourCount &&
            kBossBehaviours[b.behaviour] != nullptr) {
            kBossBehaviours[b.behaviour](b);
        }
        StepBossMotion(b);
    }
}

void MoveBossBoxes() {
    for (BossRecord& b : g_bosses) {
        if (b.state == kBossFighting) MoveBossBox(b);
    }
}

}  // namespace vm
