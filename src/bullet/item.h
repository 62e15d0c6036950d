// Items: the pick-ups that dead enemies leave behind (speed, power, extra
// life). An item drifts left at 2 pixels per frame until a player touches it
// or it leaves the area around the field. The pick-up itself is part of the
// player's hit test (player/hits.h); drawing belongs to the playfield.
//
// The table lives for the whole run and is never cleared as a whole: items
// still on the field when a game ends drift on when the next stage begins.
#pragma once

#include "core/world.h"

namespace vm {


inline Item (&g_items)[kItemSlots] = g_world.records.items;

// An enemy's drop at its last position. Does nothing for kind -1; otherwise
// takes the first free slot (none free: nothing is dropped).
void DropItem(int kind, double x, double y);

// Once per stage frame, after the effects: each active item moves by its
// velocity and is freed once it is outside -50 <= x < 690, -50 <= y < 530;
// its age counts up either way.
void MoveItems();
// Then each active item's box moves by the same velocity.
void MoveItemBoxes();

// Every slot freed. The game itself never clears the table as a whole; this
// is for tests and tools that need a known start.
void ClearItems();

// How many slots are in use.
int CountActiveItems();

// Playfield drawing: each active item, its base image at its angle and the
// overlay spinning over it, both centred and shaken with the field.
void DrawItems();

}  // namespace vm
