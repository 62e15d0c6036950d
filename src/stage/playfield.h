// Drawing of one whole stage or boss frame, bottom layer first.
#pragma once

namespace vm {

// The full playfield: backdrop, players and their shots, enemies, bosses,
// items, terrain, effects in their layers, and the status strip.
void DrawPlayfield();

// The fighting bosses, each at its own brightness, scale, angle and mirror
// flag, shaken with the field.
void DrawBosses();
// Every live bullet of both bosses' running shooters.
void DrawBossBullets();

// The solid cells of the active window, then the turrets' bullets.
void DrawTerrain();

}  // namespace vm
