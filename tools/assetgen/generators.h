// Entry points of the asset generators, one per area. Each writes its files
// below the dat directory through the writer it is given.
#pragma once

#include "paint.h"

namespace assetgen {

void GenerateFrontImages(Writer& out);       // title, menu, game over
void GenerateScreenImages(Writer& out);      // configuration screen, gallery, endings
void GenerateStoryImages(Writer& out);       // portraits, overlay
void GenerateStoryBackgrounds(Writer& out);  // the animated place behind each stage's story
void GenerateCharacterImages(Writer& out);   // players, companion, shots, options
void GenerateEnemyImages(Writer& out);       // enemies, turrets, bosses, items
void GenerateBulletImages(Writer& out);      // bullet strips and single bullet images
void GenerateEffectImages(Writer& out);      // effect rows and single effect images
void GenerateStageImages(Writer& out);       // blocks and backdrops of every stage folder
void GenerateStatusImages(Writer& out);      // the status strip pieces

void GenerateSounds(Writer& out);  // every sound effect
int MusicPieceCount();
void GenerateMusicPiece(Writer& out, int index);  // one "bgm/<name>_<n>.dat"

// The desktop icons (PNG at 48, 128 and 256 px and an SVG) in dir, outside
// the dat tree. Returns the number of files that could not be written.
int GenerateIcons(const std::string& dir);

}  // namespace assetgen
