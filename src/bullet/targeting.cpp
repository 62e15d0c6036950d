/*
 * Chooses the aim target from the two player records by life state, then by squared distance.
 */
#include "bullet/targeting.h"

namespace vm {

const PlayerRecord& PickTargetPlayer(double x, double y) {
    const PlayerRecord& p1 = g_players[0];
    const PlayerRecord& p2 = g_players[1];
    const bool playing1 = p1.lifeState == 1;
    const bool playing2 = p2.lifeState == 1;
    if (playing1 && !playing2) return p1;
    if (playing2 && !playing1) return p2;
    const double d1 = (p1.x - x) * (p1.x - x) + (p1.y - y) * (p1.y - y);
    const double d2 = (p2.x - x) * (p2.x - x) + (p2.y - y) * (p2.y - y);
    // The strict comparison keeps p1 when the distances are equal.
    return d2 < d1 ? p2 : p1;
}

}  // namespace vm
