// The 73 movement patterns. Entries that differ only in their numbers share
// one routine and a row of constants. Each routine reads the enemy's age
// (0 in the call of the spawn frame) and sets motion fields; the motion step
// of MoveEnemies moves the enemy afterwards.
#include "enemy/move_patterns.h"

#include <climits>
#include <cmath>

#include "core/random_draws.h"
#include "bullet/targeting.h"
#include "platform/platform.h"

namespace vm {

namespace {

// ---- velocity set at fixed ages ---------------------------------------------

constexpr unsigned char kSetVx = 1;
constexpr unsigned char kSetVy = 2;

struct Key {
    int age;
    unsigned char sets;  // which of vx, vy this key sets
    double vx, vy;
};

constexpr Key Vx(int age, double vx) {
    return {age, kSetVx, vx, 0};
}
constexpr Key Vy(int age, double vy) {
    return {age, kSetVy, 0, vy};
}
constexpr Key Vxy(int age, double vx, double vy) {
    return {age, kSetVx | kSetVy, vx, vy};
}

struct KeyRow {
    int count;
    Key keys[5];
};

void ApplyKeys(EnemyRecord& e, const KeyRow& r) {
    for (int i = 0; i < r.count; ++i) {
        const Key& k = r.keys[i];
        if (k.age != e.age) continue;
        if (k.sets & kSetVx) e.vx = k.vx;
        if (k.sets & kSetVy) e.vy = k.vy;
    }
}

template <const KeyRow& R>
void Keyframes(EnemyRecord& e) {
    ApplyKeys(e, R);
}

// Straight flights, set once at the spawn.
constexpr KeyRow kStraightDown5 = {1, {Vxy(0, 0, 5)}};     // 21
constexpr KeyRow kStraightUp5 = {1, {Vxy(0, 0, -5)}};      // 22
constexpr KeyRow kStraightLeft5 = {1, {Vx(0, -5)}};        // 27
constexpr KeyRow kStraightRight5 = {1, {Vx(0, 5)}};        // 28
constexpr KeyRow kStraightUpRight = {1, {Vxy(0, 5, -3)}};  // 29
constexpr KeyRow kStraightDown3 = {1, {Vxy(0, 0, 3)}};     // 55
constexpr KeyRow kStraightUp3 = {1, {Vxy(0, 0, -3)}};      // 56
constexpr KeyRow kStraightLeft3 = {1, {Vx(0, -3)}};        // 58
constexpr KeyRow kStraightRight3 = {1, {Vx(0, 3)}};        // 59

// Turns at fixed ages.
constexpr KeyRow kTurnBackDown = {2, {Vx(0, -3), Vxy(160, 3, 2)}};                      // 0
constexpr KeyRow kTurnBackUp = {2, {Vx(0, -3), Vxy(160, 3, -2)}};                       // 1
constexpr KeyRow kDiveBackDown = {3, {Vxy(0, 3.5, 0), Vxy(150, -3.5, 3), Vy(185, 0)}};  // 4
constexpr KeyRow kDiveBackUp = {3, {Vxy(0, 3.5, 0), Vxy(150, -3.5, -3), Vy(185, 0)}};   // 5

constexpr KeyRow StepAndReturn(double vy) {  // 10..13
    return {3, {Vxy(0, 3.5, 0), Vxy(160, 0, vy), Vxy(180, -3.5, 0)}};
}
constexpr KeyRow kStepDown = StepAndReturn(3.5);     // 10
constexpr KeyRow kStepDownFar = StepAndReturn(7.5);  // 11
constexpr KeyRow kStepUp = StepAndReturn(-3.5);      // 12
constexpr KeyRow kStepUpFar = StepAndReturn(-7.5);   // 13

constexpr KeyRow Stairs(double vy) {  // 23, 24
    return {5, {Vxy(0, -4, 0), Vxy(30, 0, vy), Vxy(60, -4, 0), Vxy(90, 0, vy), Vxy(120, -4, 0)}};
}
constexpr KeyRow kStairsUp = Stairs(-4);   // 23
constexpr KeyRow kStairsDown = Stairs(4);  // 24

constexpr KeyRow DoubleDrop(double vy) {  // 51, 52
    return {5, {Vx(0, -5), Vy(40, vy), Vy(60, 0), Vy(90, vy), Vxy(110, 5, 0)}};
}
constexpr KeyRow kDoubleDropDown = DoubleDrop(5);  // 51
constexpr KeyRow kDoubleDropUp = DoubleDrop(-5);   // 52

constexpr KeyRow ZigZag(double first) {  // 53, 54
    return {5, {Vxy(0, -6, 0), Vxy(20, 0, first), Vxy(40, -6, 0), Vxy(60, 0, -first), Vxy(80, -6, 0)}};
}
constexpr KeyRow kZigZagUp = ZigZag(-6);   // 53
constexpr KeyRow kZigZagDown = ZigZag(6);  // 54

constexpr KeyRow kStepDownRight = {3, {Vx(0, 3), Vxy(60, 0, 3), Vxy(130, 3, 0)}};  // 60
constexpr KeyRow kInThenUp = {2, {Vx(0, -3), Vxy(80, 0, -3)}};                     // 63
constexpr KeyRow kInThenDown = {2, {Vx(0, -3), Vxy(80, 0, 3)}};                    // 64
constexpr KeyRow kOutThenUp = {2, {Vx(0, 3), Vxy(60, 0, -3)}};                     // 65
constexpr KeyRow kOutThenDown = {2, {Vx(0, 3), Vxy(60, 0, 3)}};                    // 66
constexpr KeyRow kDropThenRight = {2, {Vy(0, 6), Vxy(40, 6, 0)}};                  // 67
constexpr KeyRow kStepUpRight = {3, {Vx(0, 3), Vxy(60, 0, -3), Vxy(120, 3, 0)}};   // 68
constexpr KeyRow kRiseThenLeft = {2, {Vy(0, -3), Vxy(120, -3, 0)}};                // 69

constexpr KeyRow Hook(double vy) {  // 71, 72
    return {4, {Vx(0, -5), Vy(40, vy), Vxy(110, 5, 0), Vxy(150, -5, -vy)}};
}
constexpr KeyRow kHookDown = Hook(3.5);  // 71
constexpr KeyRow kHookUp = Hook(-3.5);   // 72

// ---- 2, 3: a swing of vy that builds up and is taken back ---------------------

struct SwayRow {
    double step;  // added to vy on [60, 120), taken off on [160, 220)
};

template <const SwayRow& R>
void Sway(EnemyRecord& e) {
    const int a = e.age;
    if (a == 0) {
        e.vx = -3;
        e.vy = 0;
    }
    if (a >= 60 && a < 120) e.vy += R.step;
    if (a >= 160 && a < 220) e.vy -= R.step;
}
constexpr SwayRow kSwayDown = {0.05};  // 2
constexpr SwayRow kSwayUp = {-0.05};   // 3

// ---- 6..9, 25, 26: a sine wave on one axis, a steady speed on the other -------

struct WaveRow {
    bool onX;      // the wave drives vx (else vy)
    double other;  // the other axis, set at the spawn
    double amplitude;
    int period;  // frames per wave
};

template <const WaveRow& R>
void Wave(EnemyRecord& e) {
    const int a = e.age;
    const double wave = R.amplitude * std::sin((a % R.period) * PI / (R.period / 2));
    if (R.onX) {
        if (a == 0) e.vy = R.other;
        e.vx = wave;
    } else {
        if (a == 0) e.vx = R.other;
        e.vy = wave;
    }
}
constexpr WaveRow kWaveDown = {false, -2, 5, 120};      // 6
constexpr WaveRow kWaveUp = {false, -2, -5, 120};       // 7
constexpr WaveRow kSlowWaveDown = {false, -3, 1, 360};  // 8
constexpr WaveRow kSlowWaveUp = {false, -3, -1, 360};   // 9
constexpr WaveRow kSurgeUp = {true, -1, -5, 120};       // 25
constexpr WaveRow kSurgeDown = {true, 1, -5, 120};      // 26

// ---- 14..19: a curve that bends from leftwards into a vertical dive ----------

struct SwoopRow {
    int end;  // the bend runs on [60, end); the dive starts at end
    double dvx, dvy;
    double diveVy;
};

template <const SwoopRow& R>
void Swoop(EnemyRecord& e) {
    const int a = e.age;
    if (a == 0) {
        e.vx = -4;
        e.vy = 0;
    }
    if (a >= 60 && a < R.end) {
        e.vx += R.dvx;
        e.vy += R.dvy;
    }
    if (a == R.end) {
        e.vx = 0;
        e.vy = R.diveVy;
    }
}
constexpr SwoopRow kSwoopDownShort = {120, 1.0 / 15, 0.1, 6};      // 14
constexpr SwoopRow kSwoopDown = {180, 1.0 / 30, 0.05, 6};          // 15
constexpr SwoopRow kSwoopDownLong = {240, 1.0 / 45, 1.0 / 30, 6};  // 16
constexpr SwoopRow kSwoopUpShort = {120, 1.0 / 15, -0.1, -6};      // 17
constexpr SwoopRow kSwoopUp = {180, 1.0 / 30, -0.05, -6};          // 18
constexpr SwoopRow kSwoopUpLong = {240, 1.0 / 45, -1.0 / 30, -6};  // 19

// ---- 20: drifts right, then wanders left and right at random, then leaves ----

void Wander(EnemyRecord& e) {
    const int a = e.age;
    if (a == 0) {
        e.vx = 4;
        e.vy = 0;
    }
    if (a >= 120 && a < 600 && a % 60 == 0) e.vx = DrawSymmetric(4);
    if (a == 600) e.vx = -4;
}

// ---- 30: stops, then drifts right in random small turns, faster and faster ---

void Flutter(EnemyRecord& e) {
    const int a = e.age;
    if (a == 0) e.vx = 5;
    if (a == 30) e.vx = 0;
    // A new direction every 10 frames, within PI/4 of straight right.
    if (a >= 30 && a % 10 == 0) e.heading = DrawSymmetric(PI / 4);
    if (a >= 30) e.polarSpeed = 0.95;
    if (a >= 60) e.vx += 0.06;
}

// ---- 31, 32: in, a loop of three and a quarter turns, out -------------------

struct LoopRow {
    double inVx;
    double cosScale;  // vx = cosScale * cos t in the loop
    double outVx;
};

template <const LoopRow& R>
void Loop(EnemyRecord& e) {
    const int a = e.age;
    if (a == 0) e.vx = R.inVx;
    if (a >= 100 && a < 620) {
        const double t = (a + 60) * PI / 80;
        e.vx = R.cosScale * std::cos(t);
        e.vy = 3 * std::sin(t);
    }
    if (a >= 620) {
        e.vx = R.outVx;
        e.vy = 0;
    }
}
constexpr LoopRow kLoopFromRight = {-4, 3, 3};  // 31
constexpr LoopRow kLoopFromLeft = {4, -3, -3};  // 32

// ---- 33, 34: circles drifting up and sideways, for 400 frames ----------------

struct DriftCircleRow {
    double driftX;
};

template <const DriftCircleRow& R>
void DriftCircle(EnemyRecord& e) {
    const int a = e.age;
    if (a >= 400) return;
    const double t = (a + 60) * PI / 80;
    e.vx = 2 * std::sin(t) + R.driftX;
    e.vy = 2 * std::cos(t) - 0.5;
}
constexpr DriftCircleRow kDriftCircleLeft = {-1};  // 33
constexpr DriftCircleRow kDriftCircleRight = {1};  // 34

// ---- 35, 36, 46: a wavy approach, one loop, then away --------------------------

struct WaveLoopRow {
    double vx;
    double waveScale;  // vy = waveScale * cos((a + 60) PI / 20) on the approach
    int loopAfter;     // the loop runs from loopAfter + 1 to 200
    double outVx, outVy;
};

template <const WaveLoopRow& R>
void WaveLoop(EnemyRecord& e) {
    const int a = e.age;
    if (a > 200) {
        e.heading = 0;
        e.polarSpeed = 0;
        e.vx = R.outVx;
        e.vy = R.outVy;
    } else if (a > R.loopAfter) {
        e.vx = 0;
        e.vy = 0;
        e.heading = -0.03 * PI * a;
        e.polarSpeed = 4;
    } else {
        e.vx = R.vx;
        e.vy = R.waveScale * std::cos((a + 60) * PI / 20);
    }
}
constexpr WaveLoopRow kWaveLoopLeft = {-3, 3, 100, 3, -2};      // 35
constexpr WaveLoopRow kWaveLoopRight = {4, 3, 120, -3, -2};     // 36
constexpr WaveLoopRow kWaveLoopRightLow = {4, -3, 120, -3, 2};  // 46

// ---- 37, 38: straight up or down, swaying sideways ---------------------------

struct SwayVerticalRow {
    double vy;
};

template <const SwayVerticalRow& R>
void SwayVertical(EnemyRecord& e) {
    e.vx = 3 * std::cos((e.age + 60) * PI / 20);
    e.vy = R.vy;
}
constexpr SwayVerticalRow kSwayingDown = {3};  // 37
constexpr SwayVerticalRow kSwayingUp = {-3};   // 38

// ---- 39: stays where it was spawned ------------------------------------------

void Still(EnemyRecord&) {}

// ---- 40..43: slides out faster and faster, stops, then flees the other way ---

struct SkidRow {
    double outSlope;   // vx = outSlope * a before age 70
    double backSlope;  // vx = backSlope * a after age 70
    double vyBase;     // vy = vyBase - cos((a + 60) PI / 20) after age 70
};

template <const SkidRow& R>
void Skid(EnemyRecord& e) {
    const int a = e.age;
    if (a < 70) e.vx = R.outSlope * a;
    if (a == 70) e.vx = 0;
    if (a > 70) {
        e.vx = R.backSlope * a;
        e.vy = R.vyBase - std::cos((a + 60) * PI / 20);
    }
}
constexpr SkidRow kSkidRightFleeUp = {0.2, -0.1, -3};   // 40
constexpr SkidRow kSkidRightFleeDown = {0.2, -0.1, 3};  // 41
constexpr SkidRow kSkidLeftFleeUp = {-0.2, 0.1, -3};    // 42
constexpr SkidRow kSkidLeftFleeDown = {-0.2, 0.1, 3};   // 43

// ---- 44, 45: rolling circles along the field --------------------------------

struct RollRow {
    double driftX;
};

template <const RollRow& R>
void Roll(EnemyRecord& e) {
    const double t = (e.age + 60) * PI / 60;
    e.vx = R.driftX - 3 * std::cos(t);
    e.vy = 3 * std::sin(t);
}
constexpr RollRow kRollLeft = {-1.5};  // 44
constexpr RollRow kRollRight = {1.5};  // 45

// ---- 47..50, 57: an approach, then a chase of the target player --------------

struct ChaseRow {
    bool approachOnX;  // the approach speed is vx (else vy); the chase zeroes the same axis
    double approach;
    int chaseFrom;   // the approach runs before this age
    int chaseUntil;  // the chase runs before this age; later the enemy flies on
    double chaseSpeed;
};

template <const ChaseRow& R>
void Chase(EnemyRecord& e) {
    const int a = e.age;
    double& axis = R.approachOnX ? e.vx : e.vy;
    if (a < R.chaseFrom) {
        axis = R.approach;
    } else if (a < R.chaseUntil) {
        axis = 0;
        e.polarSpeed = R.chaseSpeed;
        const PlayerRecord& target = PickTargetPlayer(e.x, e.y);
        e.heading = std::atan2(target.y - e.y, target.x - e.x);
    }
}
constexpr ChaseRow kChaseFromRight = {true, -3, 60, 300, 3};   // 47
constexpr ChaseRow kChaseFromLeft = {true, 3, 60, 300, 3};     // 48
constexpr ChaseRow kChaseFromBelow = {false, -3, 60, 300, 3};  // 49
constexpr ChaseRow kChaseFromAbove = {false, 3, 60, 300, 3};   // 50
constexpr ChaseRow kSlowChaser = {true, 0, 0, INT_MAX, 1};     // 57

// ---- 61, 62: in, stop, then hover up and down between y = 16 and y = 480 -----

struct HoverRow {
    double inVx;
};

template <const HoverRow& R>
void Hover(EnemyRecord& e) {
    const int a = e.age;
    if (a == 0) e.vx = R.inVx;
    if (a == 60) {
        e.vx = 0;
        e.vy = 0;
    }
    if (a >= 90 && (a - 90) % 180 == 0) e.vy = DrawSymmetric(3);
    if (e.y >= 480 || e.y < 16) e.vy = -e.vy;
}
constexpr HoverRow kHoverFromRight = {-3};  // 61
constexpr HoverRow kHoverFromLeft = {3};    // 62

// ---- 70: a spinning hop, then leftwards --------------------------------------

void Hop(EnemyRecord& e) {
    const int a = e.age;
    if (a == 0) {
        e.vx = -1;
        e.vy = -12;
    }
    if (a >= 0 && a < 60) {
        e.vy += 0.2;
        e.angle += PI / 5;
    }
    if (a == 60) {
        e.vx = -3;
        e.vy = 0;
        e.angle = 0;
    }
}

}  // namespace

const MovePattern kMovePatternTable[] = {
    Keyframes<kTurnBackDown>,        // 0
    Keyframes<kTurnBackUp>,          // 1
    Sway<kSwayDown>,                 // 2
    Sway<kSwayUp>,                   // 3
    Keyframes<kDiveBackDown>,        // 4
    Keyframes<kDiveBackUp>,          // 5
    Wave<kWaveDown>,                 // 6
    Wave<kWaveUp>,                   // 7
    Wave<kSlowWaveDown>,             // 8
    Wave<kSlowWaveUp>,               // 9
    Keyframes<kStepDown>,            // 10
    Keyframes<kStepDownFar>,         // 11
    Keyframes<kStepUp>,              // 12
    Keyframes<kStepUpFar>,           // 13
    Swoop<kSwoopDownShort>,          // 14
    Swoop<kSwoopDown>,               // 15
    Swoop<kSwoopDownLong>,           // 16
    Swoop<kSwoopUpShort>,            // 17
    Swoop<kSwoopUp>,                 // 18
    Swoop<kSwoopUpLong>,             // 19
    Wander,                          // 20
    Keyframes<kStraightDown5>,       // 21
    Keyframes<kStraightUp5>,         // 22
    Keyframes<kStairsUp>,            // 23
    Keyframes<kStairsDown>,          // 24
    Wave<kSurgeUp>,                  // 25
    Wave<kSurgeDown>,                // 26
    Keyframes<kStraightLeft5>,       // 27
    Keyframes<kStraightRight5>,      // 28
    Keyframes<kStraightUpRight>,     // 29
    Flutter,                         // 30
    Loop<kLoopFromRight>,            // 31
    Loop<kLoopFromLeft>,             // 32
    DriftCircle<kDriftCircleLeft>,   // 33
    DriftCircle<kDriftCircleRight>,  // 34
    WaveLoop<kWaveLoopLeft>,         // 35
    WaveLoop<kWaveLoopRight>,        // 36
    SwayVertical<kSwayingDown>,      // 37
    SwayVertical<kSwayingUp>,        // 38
    Still,                           // 39
    Skid<kSkidRightFleeUp>,          // 40
    Skid<kSkidRightFleeDown>,        // 41
    Skid<kSkidLeftFleeUp>,           // 42
    Skid<kSkidLeftFleeDown>,         // 43
    Roll<kRollLeft>,                 // 44
    Roll<kRollRight>,                // 45
    WaveLoop<kWaveLoopRightLow>,     // 46
    Chase<kChaseFromRight>,          // 47
    Chase<kChaseFromLeft>,           // 48
    Chase<kChaseFromBelow>,          // 49
    Chase<kChaseFromAbove>,          // 50
    Keyframes<kDoubleDropDown>,      // 51
    Keyframes<kDoubleDropUp>,        // 52
    Keyframes<kZigZagUp>,            // 53
    Keyframes<kZigZagDown>,          // 54
    Keyframes<kStraightDown3>,       // 55
    Keyframes<kStraightUp3>,         // 56
    Chase<kSlowChaser>,              // 57
    Keyframes<kStraightLeft3>,       // 58
    Keyframes<kStraightRight3>,      // 59
    Keyframes<kStepDownRight>,       // 60
    Hover<kHoverFromRight>,          // 61
    Hover<kHoverFromLeft>,           // 62
    Keyframes<kInThenUp>,            // 63
    Keyframes<kInThenDown>,          // 64
    Keyframes<kOutThenUp>,           // 65
    Keyframes<kOutThenDown>,         // 66
    Keyframes<kDropThenRight>,       // 67
    Keyframes<kStepUpRight>,         // 68
    Keyframes<kRiseThenLeft>,        // 69
    Hop,                             // 70
    Keyframes<kHookDown>,            // 71
    Keyframes<kHookUp>,              // 72
};
static_assert(sizeof kMovePatternTable / sizeof kMovePatternTable[0] == kMovePatterns);

void RunMovePattern(EnemyRecord& e) {
    if (e.movePattern < 0 || e.movePattern >= kMovePatterns) return;
    kMovePatternTable[e.movePattern](e);
}

}  // namespace vm
