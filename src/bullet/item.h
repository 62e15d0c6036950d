// Items: the pick-ups that dead enemies leave behind (speed, power, extra
// life). An item drifts left at 2 pixels per frame until a player touches it
// or it leaves the area around the field. The pick-up itself is part of the
// player's hit test (player/hits.h); drawing belongs to the playfield.
//
// The table lives for the whole run and is never cleared as a whole: items
// still on the field when a game ends drift on when the next stage begins.
#pragma once

namespace vm {

struct Item {
    int active;                         // 1 while the item exists; 0 = free slot
    int age;                            // frames since the drop; drives the spinning overlay
    int kind;                           // 0 speed, 1 power, 2 extra life
    int scale;                          // draw scale, 1
    double angle;                       // draw angle of the base image, 0
    double x, y;                        // centre
    double vx, vy;                      // motion per frame: -2 and 0
    double boxX1, boxY1, boxX2, boxY2;  // pick-up box, 30 x 30 around the centre at the drop
    double width, height;               // 30 and 30
};

constexpr int kItemSlots = 16;

constexpr int kItemSpeed = 0;
constexpr int kItemPower = 1;
constexpr int kItemLife = 2;

extern Item g_items[kItemSlots];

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
