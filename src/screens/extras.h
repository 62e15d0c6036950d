// The practice/replay/assist sub-menu reached from the main menu, and the
// start-up settings of the screens behind it.
#pragma once

#include "core/language.h"
#include "core/world.h"

namespace vm {

struct Options;


inline ExtrasMenu& g_extrasMenu = g_world.records.screens.extrasMenu;

void ResetExtrasMenu();
void ExtrasMenuScene();

// At start-up, from the command line: whether the player's assist.cfg and
// practice progress are used (a window game: yes; a scripted run: no), the
// assist options the harness turns on, and a practice start's power and lives.
void SetUpExtras(const Options& options);

// The language the program starts in: --lang when given; else Japanese for a
// scripted run (which never reads the player's files) and the player's
// setting for a played game (assist.cfg, or the locale on a first start).
Language StartLanguage(const Options& options);

}  // namespace vm
