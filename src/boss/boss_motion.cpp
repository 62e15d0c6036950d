/*
 * Moves a boss each frame and supplies the moves its behaviour scripts use. A script sets vx/vy
 * (and heading/polarSpeed) at cycle positions. StepBossMotion then adds the polar part, moves the
 * centre, keeps that displacement in moveX/moveY and bounces at the edges. MoveBossBox later
 * shifts the box by the same displacement. The ease helpers carry moveDistance and scriptInt from
 * their start call to their step calls, so the start must run on the window's first frame before
 * any step.
 */
#include "boss/boss_motion.h"

#include <cmath>

#include "core/random_draws.h"
#include "platform/platform.h"

namespace vm {

namespace {

constexpr double kFieldWidth = 640;
constexpr double kFieldHeight = 480;

// 2 PI / 480: one loop of the wave in 480 frames.
constexpr double kWaveStep = PI / 240;
constexpr int kWaveLoop = 480;
constexpr int kWaveHalf = 240;
constexpr int kWaveQuarter = 120;

constexpr double kHopSpeed = 2;

}  // namespace

void StepBossMotion(BossRecord& b) {
    // The displacement is stored before the bounce, so the box later moves exactly as far as the
    // centre did.
    b.moveX = b.vx + std::cos(b.heading) * b.polarSpeed;
    b.moveY = b.vy + std::sin(b.heading) * b.polarSpeed;
    b.x += b.moveX;
    b.y += b.moveY;
    // Only the velocity turns; a boss still beyond the margin next frame turns again.
    if (b.x >= kFieldWidth - b.width / 2 || b.x < b.width / 2) b.vx = -b.vx;
    // With height 40 the margin is 20: any y of 460 or more reverses vy.
    if (b.y >= kFieldHeight - b.height / 2 || b.y < b.height / 2) b.vy = -b.vy;
    b.frame += 1;
    // Four sprite frames of five boss frames each: frame 27 gives 7 / 5 = 1.
    b.animFrame = (b.frame % 20) / 5;
}

void MoveBossBox(BossRecord& b) {
    b.boxX1 += b.moveX;
    b.boxY1 += b.moveY;
    b.boxX2 += b.moveX;
    b.boxY2 += b.moveY;
}

double& Position(BossRecord& b, Axis axis) {
    return axis == Axis::X ? b.x : b.y;
}

double& Velocity(BossRecord& b, Axis axis) {
    return axis == Axis::X ? b.vx : b.vy;
}

void Stop(BossRecord& b) {
    b.vx = 0;
    b.vy = 0;
}

void Hop(BossRecord& b) {
    b.vy = plat::GetRand(1) == 0 ? kHopSpeed : -kHopSpeed;
}

void StartEase(BossRecord& b, Axis axis, double distance, int n) {
    b.moveDistance = distance;
    // Distance 100 over n = 50 starts v at 4; each step takes 2*100/2500 = 0.08 off, so v reaches
    // 0 after 50 steps.
    Velocity(b, axis) = 2 * distance / n;
}

void StepEase(BossRecord& b, Axis axis, int n) {
    // n is widened before squaring, so n * n is computed in double and not in int.
    Velocity(b, axis) -= 2 * b.moveDistance / (static_cast<double>(n) * n);
}

void EaseTo(BossRecord& b, int a, int first, Axis axis, double target, int n) {
    if (a == first) StartEase(b, axis, target - Position(b, axis), n);
    StepEase(b, axis, n);
}

void StartDiagonal(BossRecord& b, double dx, double dy, Axis whole, int n) {
    const double wholeDistance = whole == Axis::X ? dx : dy;
    const double otherDistance = whole == Axis::X ? dy : dx;
    // A whole-axis distance of 99.7 is kept as 99, so that axis falls short by the dropped
    // fraction.
    b.scriptInt = static_cast<int>(wholeDistance);
    b.moveDistance = otherDistance;
    Velocity(b, whole) = 2.0 * b.scriptInt / n;
    Velocity(b, Other(whole)) = 2 * otherDistance / n;
}

void StepDiagonal(BossRecord& b, Axis whole, int n) {
    const double nn = static_cast<double>(n) * n;
    Velocity(b, whole) -= 2.0 * b.scriptInt / nn;
    Velocity(b, Other(whole)) -= 2 * b.moveDistance / nn;
}

void DiagonalTo(BossRecord& b, int a, int first, double tx, double ty, Axis whole, int n) {
    if (a == first) StartDiagonal(b, tx - b.x, ty - b.y, whole, n);
    StepDiagonal(b, whole, n);
}

void Wave(BossRecord& b, int a, int first, double ax, double ay) {
    const int k = (a - first) % kWaveLoop;
    // At k = 0, vy = ay and vx = 0. At k = 120, vx = ax and vy = 0.
    b.vy = std::sin((k + kWaveQuarter) * kWaveStep) * ay;
    b.vx = std::sin(k * kWaveStep) * ax;
    // Fires at k = 120 and k = 360 of every loop.
    if ((a - first) % kWaveHalf == kWaveQuarter) b.mirrored = b.mirrored == 0 ? 1 : 0;
}

double Drift(double r, double c) {
    return DrawSymmetric(r) + c;
}

void Attack(BossRecord& b, int pattern, int duration) {
    StartShooter(b.shooters, pattern, duration);
}

}  // namespace vm
