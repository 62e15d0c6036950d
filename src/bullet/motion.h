// Motion and contact rules shared by every moving object: the motion step's
// displacement (a straight velocity plus a polar part) and the box overlap.
#pragma once

#include <cmath>

namespace vm {

// One frame's displacement of an object that carries a straight velocity
// (vx, vy) and a polar part (heading, polarSpeed).
template <typename T>
inline double PolarStepX(const T& o) {
    return o.vx + std::cos(o.heading) * o.polarSpeed;
}
template <typename T>
inline double PolarStepY(const T& o) {
    return o.vy + std::sin(o.heading) * o.polarSpeed;
}

// Box overlap with strict inequalities on all four sides: boxes that only
// share an edge do not touch.
inline bool BoxesTouch(double ax1, double ay1, double ax2, double ay2, double bx1, double by1, double bx2,
                       double by2) {
    return bx2 > ax1 && by2 > ay1 && bx1 < ax2 && by1 < ay2;
}

// The same test for two records that carry their boxes as boxX1 .. boxY2.
template <typename A, typename B>
inline bool BoxesTouch(const A& a, const B& b) {
    return BoxesTouch(a.boxX1, a.boxY1, a.boxX2, a.boxY2, b.boxX1, b.boxY1, b.boxX2, b.boxY2);
}

}  // namespace vm
