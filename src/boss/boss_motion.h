// The boss motion step with its edge bounce, the box pass, and the moves
// every behaviour script is built from.
//
// A script only sets velocities at cycle positions; StepBossMotion then moves
// the boss. The building blocks below hold all of the arithmetic so that a
// script names a move instead of repeating it.
#pragma once

#include "boss/boss.h"

namespace vm {

// One frame of motion after the script: the centre moves by the straight
// velocity plus the polar part (that displacement is kept in moveX/moveY for
// the box), the velocity is negated on an axis whose new position lies
// beyond the edge margin of half the box size (the position itself is not
// corrected), then frame += 1 and the sprite frame follows it.
void StepBossMotion(BossRecord& boss);

// The box moves by the frame's displacement, before any bounce, so it stays
// centred on the boss.
void MoveBossBox(BossRecord& boss);

enum class Axis { X, Y };

inline Axis Other(Axis axis) {
    return axis == Axis::X ? Axis::Y : Axis::X;
}

double& Position(BossRecord& boss, Axis axis);
double& Velocity(BossRecord& boss, Axis axis);

// Whether cycle position a lies in first..last, both included.
inline bool Within(int a, int first, int last) {
    return a >= first && a <= last;
}

// vx = vy = 0.
void Stop(BossRecord& boss);

// vy = +2 or -2, by one GetRand(1) (0 goes down).
void Hop(BossRecord& boss);

// Eased move of N frames on one axis. The start (at the first frame of its
// window) keeps the distance D in moveDistance and sets v = 2D/N; every frame
// of the window, the first included, then takes 2D/N^2 off v. After N frames
// v is 0 and the boss has covered (N-1)/N of D; a window longer than N turns
// it back slightly. The other axis is left alone.
void StartEase(BossRecord& boss, Axis axis, double distance, int n);
void StepEase(BossRecord& boss, Axis axis, int n);
// Both at once for a window starting at `first`: the start when a == first,
// then the step. The distance runs to `target` from where the boss is.
void EaseTo(BossRecord& boss, int a, int first, Axis axis, double target, int n);

// Eased move on both axes at once. The distance of the `whole` axis is
// truncated toward zero and kept in scriptInt, the other in moveDistance;
// each axis eases over its own distance.
void StartDiagonal(BossRecord& boss, double dx, double dy, Axis whole, int n);
void StepDiagonal(BossRecord& boss, Axis whole, int n);
void DiagonalTo(BossRecord& boss, int a, int first, double tx, double ty, Axis whole, int n);

// The figure-eight wave started at cycle position `first`: with
// k = (a - first) mod 480, vx = sin(k s) Ax and vy = sin((k + 120) s) Ay,
// s = 2 PI / 480; the boss turns round every half loop.
void Wave(BossRecord& boss, int a, int first, double ax, double ay);

// A random speed in [c - r, c + r] (one draw).
double Drift(double r, double c);

// The attack p for d frames in the boss's first free shooter; dropped when
// all four run.
void Attack(BossRecord& boss, int pattern, int duration);

}  // namespace vm
