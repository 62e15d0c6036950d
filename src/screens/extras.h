// The practice/replay/assist sub-menu reached from the main menu, and the
// start-up settings of the screens behind it.
#pragma once

namespace vm {

struct Options;

struct ExtrasMenu {
    int cursor = 0;  // 0 practice, 1 replays, 2 assist options, 3 back
};

extern ExtrasMenu g_extrasMenu;

void ResetExtrasMenu();
void ExtrasMenuScene();

// At start-up, from the command line: whether the player's assist.cfg and
// practice progress are used (a window game: yes; a scripted run: no), the
// assist options the harness turns on, and a practice start's power and lives.
void SetUpExtras(const Options& options);

}  // namespace vm
