// The two player records and everything a player owns on the playfield.
#pragma once

#include "core/world.h"

namespace vm {


// [0] the 1P record, [1] the 2P record.
inline PlayerRecord (&g_players)[2] = g_world.records.players;
inline PositionHistory (&g_history)[2] = g_world.records.history;

}  // namespace vm
