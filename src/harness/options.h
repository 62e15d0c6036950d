// Command-line options of the program: the headless harness and the window
// extensions. Nothing here touches the kit, so the parser runs before start-up.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/language.h"
#include "practice/practice.h"

namespace vm {

struct ShotRequest {
    int frame;
    std::string path;
};

enum class ScreenChoice { Ask, Windowed, Fullscreen };

struct Options {
    bool help = false;
    bool version = false;  // --version: print the game's version and stop
    bool headless = false;
    int frames = 0;  // passes to run; 0 = until the window closes (window mode only)
    bool seedGiven = false;
    uint32_t seed = 1;
    std::string datDir;  // empty = "dat" beside the executable
    std::string inputPath;
    PracticeKind practice = PracticeKind::None;
    int practiceStage = 0;
    bool playersGiven = false;
    int players = 1;
    std::vector<ShotRequest> shots;  // in the order given
    std::string stateOut;
    std::string tracePath;
    ScreenChoice screen = ScreenChoice::Ask;
    int scale = 1;
    bool autopilot = false;  // the bot steers every player in play
    // Practice start values and assist options (screenshots and tests).
    int practicePower = -1;  // -1: the ordinary start
    int practiceLives = -1;
    bool assistHitBoxes = false;
    bool assistNoShake = false;
    bool assistSoftFlash = false;
    bool assistBossGauge = false;
    int assistSpeed = 0;  // 0: as the player's settings say
    // Replays: --record writes the replay of this run; --replay plays one
    // (its seed, practice and players; --frames may then be left out).
    std::string recordPath;
    std::string replayPath;
    // The replay theatre: start playback at this replay frame, or hand the
    // game to the bot or the script once this replay frame is shown (-1: no).
    int seek = -1;
    int takeOver = -1;
    int syncTest = 0;        // headless: frames rolled back and run again after each frame (0 = off)
    bool noExit = false;     // headless: the menu's exit item goes back to the title
    // Online play: host on a UDP port, or join HOST:PORT (read in main, which
    // may look the name up); the input delay in frames.
    int netHostPort = 0;  // 0: not hosting
    std::string netJoin;  // empty: not joining; HOST:PORT, without the join code
    // The join code: the host's (--net-code), or the one after the joiner's
    // address (HOST:PORT/CODE); empty: none. Upper case.
    std::string netCode;
    int netDelay = 2;
    bool portMapping = true;  // a host asks the router to forward its port (--no-port-mapping: not)
    // The language of the texts for this run (--lang ja|en); otherwise a
    // scripted run is Japanese and a played game follows the player's setting.
    bool languageGiven = false;
    Language language = Language::Japanese;
    // Video export of a replay (--video OUT.webm): the picture's scale,
    // quality (0 low, 1 normal, 2 high) and whether OUT may be replaced.
    std::string videoPath;
    int videoScale = 2;
    int videoQuality = 1;
    bool force = false;
    bool Online() const { return netHostPort > 0 || !netJoin.empty(); }
};

// Parses argv[1..argc-1]. On a bad option or value returns false with a
// one-line message in `error` (without the program name).
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);

// The usage text printed by --help and after an option error.
const char* UsageText();

}  // namespace vm
