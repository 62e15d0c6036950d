// The two small jobs every bank of records shares: finding a free slot, and
// setting a box centred on a point.
#pragma once

#include <concepts>

namespace vm {

// A slot is free when its `active` is 0; a record kind with another flag
// passes its own test (an enemy's `alive`, a boss shooter's `state`).
struct ActiveIsZero {
    template <typename T>
    bool operator()(const T& slot) const {
        return slot.active == 0;
    }
};

// Index of the first free slot (the lowest index), or -1 when every slot is
// in use.
template <typename T, typename IsFree = ActiveIsZero>
    requires std::predicate<IsFree, const T&>
int FindFreeSlot(const T* bank, int n, IsFree isFree = {}) {
    for (int i = 0; i < n; ++i) {
        if (isFree(bank[i])) return i;
    }
    return -1;
}

template <typename T, int N, typename IsFree = ActiveIsZero>
    requires std::predicate<IsFree, const T&>
int FindFreeSlot(const T (&bank)[N], IsFree isFree = {}) {
    return FindFreeSlot(bank, N, isFree);
}

// Sets (x1, y1)-(x2, y2) to the box of width x height centred on (x, y).
inline void CentreBox(double x, double y, double width, double height, double& x1, double& y1, double& x2,
                      double& y2) {
    x1 = x - width / 2;
    y1 = y - height / 2;
    x2 = x + width / 2;
    y2 = y + height / 2;
}

// The box of a record with x, y, width, height and boxX1..boxY2, centred on
// its position.
template <typename T>
void CentreBoxOn(T& r) {
    CentreBox(r.x, r.y, r.width, r.height, r.boxX1, r.boxY1, r.boxX2, r.boxY2);
}

}  // namespace vm
