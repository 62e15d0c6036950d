// The game-wide record that every scene shares, the scene numbers, the
// practice game asked for and the frame loop's own values.
#pragma once

namespace vm {

// Scene numbers. Numbers not listed have no handler: such a scene only runs
// the frame epilogue.
enum SceneState : int {
    SCENE_LOAD_ALL = 0,
    SCENE_RESET_TO_TITLE = 1,
    SCENE_START_GAME = 2,
    SCENE_TITLE = 4,
    SCENE_MENU = 6,
    SCENE_CONFIG = 8,
    SCENE_STORY_LOAD_1 = 11,
    SCENE_STORY_1 = 12,
    SCENE_STORY_LOAD_2 = 13,
    SCENE_STORY_2 = 14,
    SCENE_STORY_LOAD_3 = 15,
    SCENE_STORY_3 = 16,
    SCENE_STAGE_LOAD = 18,
    SCENE_STAGE = 20,
    SCENE_BOSS_LOAD = 23,
    SCENE_BOSS = 24,
    SCENE_STAGE_ADVANCE = 29,
    SCENE_STORY_LOAD_4 = 34,
    SCENE_STORY_4 = 35,
    SCENE_RESULT = 37,
    SCENE_GAME_OVER = 38,
    SCENE_EXIT = 39,
    SCENE_PAUSE_STAGE = 40,
    SCENE_PAUSE_BOSS = 41,
    SCENE_RECORDS = 42,
    SCENE_CONTINUE_STAGE = 43,
    SCENE_CONTINUE_BOSS = 44,
    // Screens around the game's rules: the practice/replay/assist sub-menu and
    // its screens.
    SCENE_EXTRAS_MENU = 45,
    SCENE_PRACTICE_MENU = 46,
    SCENE_REPLAY_LIST = 47,
    SCENE_ASSIST_OPTIONS = 48,
    SCENE_ONLINE_LOBBY = 49,
    // The players' keyboard keys, reached from the configuration screen.
    SCENE_KEYS = 50,
    SCENE_COUNT = 51,
};

enum ClearFlag { CLEAR_EX = 0, CLEAR_S = 1, CLEAR_A = 2 };

struct GameState {
    int scene = 0;
    int stageIndex = 0;     // 0..5 the six stages, 6 the extra stage
    int playerCount = 0;    // 1 or 2
    int extraUnlocked = 0;  // 1 = the extra stage is offered in the menu
    int clearFlags[3] = {0, 0, 0};
    int stageFrame = 0;
    int stageLength = 0;
    int stageBrightness = 0;
    int frameClock = 0;
};

// Stage and Boss: a practice start. NewGame: a whole two-player game from its
// first story, started at once (an online game).
enum class PracticeKind { None, Stage, Boss, NewGame };

struct Practice {
    // The practice game asked for or being played; None once it has ended.
    PracticeKind kind = PracticeKind::None;
    int stageIndex = 0;
    int players = 1;
    // Chosen on the practice screen: the players' power and lives at the
    // start; -1 keeps the ordinary start.
    int power = -1;
    int lives = -1;
    bool applied = false;  // a practice start happens once, at the first title visit
    // Started on the practice screen: its end goes back there, not to the title.
    bool fromScreen = false;
    // The record flags as they stood when the practice game began.
    int savedClearFlags[3] = {};
    int savedExtraUnlocked = 0;
};

// The menu's demo: whether it plays, and the menu's idle count that starts it.
struct DemoState {
    bool running = false;
    int idleFrames = 0;  // menu frames waited without input
    int turn = 0;        // demos played so far
};

// The stage and boss frame loops' own values.
struct StageLoopState {
    bool practiceBossJumpTaken = false;  // a boss practice has jumped to its battle
};

}  // namespace vm
