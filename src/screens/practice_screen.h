// The practice screen: a stage or a boss battle the player has reached, the
// number of players, the starting power and lives, then the practice game.
#pragma once

#include "core/world.h"

namespace vm {


inline PracticeScreen& g_practiceScreen = g_world.records.screens.practiceScreen;

// The starting powers offered: the ordinary start and the power at each
// level of the shot (two shots from 10, options from 20, 30 and 60).
inline constexpr int kPracticePowers[] = {0, 10, 20, 30, 60};
inline constexpr int kPracticeMinLives = 1;
inline constexpr int kPracticeMaxLives = 5;

// What the practice screen offers, in order: for each stage 0..6 its
// course, then its boss battle, each only when reached.
struct PracticeChoice {
    bool boss;
    int stageIndex;
};
// Fills `out` (room for 14) and returns how many are offered.
int OfferedPracticeChoices(PracticeChoice (&out)[14]);

// The choice as the screens name it ("ステージ2 ボス").
void PracticeChoiceName(const PracticeChoice& c, char* out, int size);

void ResetPracticeScreen();
void PracticeMenuScene();

}  // namespace vm
