#pragma once

#include <cstdint>

namespace vm {

// What the screens keep between frames: cursors, fades and timers.

struct PictureScreen {
    int frame;
    int brightness;
};

struct TitleScreen : PictureScreen {};

struct MenuScreen {
    int phase;  // 0 fading in, 1 waiting for input, 2 fading out
    int frame;
    int brightness;
    int cursor;  // 0..6
};

struct PauseMenu {
    int cursor;  // 0 back to the game, 1 back to the title
};

struct ContinueScreen {
    int frame;
    int cursor;  // 0 yes, 1 no
};

struct GameOverScreen : PictureScreen {};

struct ResultScreen : PictureScreen {};

struct Gallery {
    int cursor;    // 0 EX, 1 S, 2 A, 3 return
    int selected;  // copy of cursor, refreshed every frame
    int viewing;   // 1 while the large picture is shown
    int frame;
    int brightness;
};

struct ExtrasMenu {
    int cursor = 0;  // 0 practice, 1 replays, 2 online, 3 assist options, 4 back
};

struct PracticeScreen {
    int cursor = 0;  // rows: 0 what, 1 players, 2 power, 3 lives, 4 start, 5 back
    int choice = 0;  // index into the offered list (stage 0's course first)
    int players = 1;
    int powerStep = 0;  // index into the power steps
    int lives = 3;
};

// The online lobby: what to play, the input delay, the port to host on and
// the address to join, then host, join or back.
struct LobbyScreen {
    int cursor = 0;  // rows: 0 game, 1 delay, 2 port, 3 address, 4 paste, 5 host, 6 join, 7 back
    int choice = 0;  // 0 a new game, then the practice starts offered
    int delay = 2;
    char port[8] = "7460";
    char address[64] = "";
    int errorFrames = 0;  // how long the error line stays up
    int error = 0;        // which error: 1 a port, 2 an address
    // The lobby file's values, read on the first visit (0 until then).
    int settingsRead = 0;
    // The hosts joined last, newest first, and when; the one shown (-1 none).
    int recentCount = 0;
    int recentShown = -1;
    char recent[5][64] = {};
    int64_t recentWhen[5] = {};
    // Frames after the return from an online game in which no press counts:
    // the button that answered there may still be down.
    int settleFrames = 0;
};

struct AssistScreen {
    int cursor = 0;        // rows: 0 hit boxes, 1 shake, 2 flashes, 3 practice speed, 4 boss gauges, 5 back
    int failedFrames = 0;  // how long "保存できませんでした" stays up
};

// The keyboard keys screen: a cursor over both players' actions, then
// "restore defaults" and "back".
struct KeysScreen {
    int cursor = 0;   // rows: 0..9 the actions, 10 restore defaults, 11 back
    int column = 0;   // on an action row: 0 the first player, 1 the second
    int phase = 0;    // 0 choosing, 1 waiting for the new key, 2 waiting for every key to be let go
    int note = 0;     // the line under the table: 0 none, then see keys_screen.cpp
    int noteFrames = 0;
    int notePad = 0, noteSlot = 0;  // for a refused key: whose action has it
};

}  // namespace vm
