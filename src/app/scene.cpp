#include "app/scene.h"

#include <array>

#include "core/exit_request.h"
#include "core/online.h"
#include "core/world.h"
#include "app/stage_loop.h"
#include "assets/assets.h"
#include "assets/sound.h"
#include "input/config.h"
#include "input/input.h"
#include "input/key_bindings.h"
#include "player/player.h"
#include "screens/assist_screen.h"
#include "screens/config_screen.h"
#include "screens/ending.h"
#include "screens/extras.h"
#include "screens/keys_screen.h"
#include "screens/front.h"
#include "screens/pause.h"
#include "screens/practice_screen.h"
#include "screens/lobby.h"
#include "screens/records.h"
#include "screens/replay_screen.h"
#include "story/story.h"

namespace vm {
namespace {

// Scene number -> handler. A scene without a handler runs only the epilogue,
// so a stray value shows a still, blank frame instead of failing.
std::array<SceneHandler, SCENE_COUNT> MakeSceneTable() {
    std::array<SceneHandler, SCENE_COUNT> t{};
    t[SCENE_LOAD_ALL] = LoadAll;
    t[SCENE_RESET_TO_TITLE] = ResetToTitle;
    t[SCENE_START_GAME] = StartGame;
    t[SCENE_TITLE] = TitleScene;
    t[SCENE_MENU] = MenuScene;
    t[SCENE_CONFIG] = ConfigScene;
    t[SCENE_STORY_LOAD_1] = StoryLoadScene<1, SCENE_STORY_1>;
    t[SCENE_STORY_1] = StoryScene<1, SCENE_STAGE_LOAD>;
    t[SCENE_STORY_LOAD_2] = StoryLoadScene<2, SCENE_STORY_2>;
    t[SCENE_STORY_2] = StoryScene<2, SCENE_BOSS_LOAD>;
    t[SCENE_STORY_LOAD_3] = StoryLoadScene<3, SCENE_STORY_3>;
    t[SCENE_STORY_3] = StoryScene<3, SCENE_STAGE_ADVANCE>;
    t[SCENE_STORY_LOAD_4] = StoryLoadScene<4, SCENE_STORY_4>;
    t[SCENE_STORY_4] = StoryScene<4, SCENE_RESULT>;
    t[SCENE_STAGE_LOAD] = StageLoad;
    t[SCENE_STAGE] = StageFrame;
    t[SCENE_BOSS_LOAD] = BossLoad;
    t[SCENE_BOSS] = BossFrame;
    t[SCENE_STAGE_ADVANCE] = StageAdvance;
    t[SCENE_RESULT] = ResultScene;
    t[SCENE_GAME_OVER] = GameOverScene;
    t[SCENE_EXIT] = ExitScene;
    t[SCENE_PAUSE_STAGE] = PauseStageScene;
    t[SCENE_PAUSE_BOSS] = PauseBossScene;
    t[SCENE_RECORDS] = GalleryScene;
    t[SCENE_CONTINUE_STAGE] = ContinueStageScene;
    t[SCENE_CONTINUE_BOSS] = ContinueBossScene;
    t[SCENE_EXTRAS_MENU] = ExtrasMenuScene;
    t[SCENE_PRACTICE_MENU] = PracticeMenuScene;
    t[SCENE_ASSIST_OPTIONS] = AssistOptionsScene;
    t[SCENE_REPLAY_LIST] = ReplayListScene;
    t[SCENE_ONLINE_LOBBY] = OnlineLobbyScene;
    t[SCENE_KEYS] = KeysScene;
    return t;
}

const std::array<SceneHandler, SCENE_COUNT> kSceneTable = MakeSceneTable();
static_assert(std::tuple_size_v<decltype(kSceneTable)> == 51, "one slot per scene number 0..50");

}  // namespace

SceneHandler SceneHandlerFor(int scene) {
    if (scene < 0 || scene >= SCENE_COUNT) return nullptr;
    return kSceneTable[scene];
}

void StepScene() {
    ClearSeRequests();
    const SceneHandler handler = SceneHandlerFor(g_game.scene);
    if (handler != nullptr) handler();
    // The exit scene ends the program; nothing else runs in its frame.
    if (ExitRequested()) return;
    PlayRequestedSe();
    UpdateMusic();
}

void LoadAll() {
    // An online game starts again from this frame with the pictures and
    // sounds of this run already loaded (and may run it again after a rollback).
    static bool loaded = false;
    if (!OnlineGame() || !loaded) {
        LoadAllAssets();
        LoadSoundEffects();
        LoadEndingAssets();
        loaded = true;
    }
    SettleLoadedWorld();
}

void SettleLoadedWorld() {
    ResetStory();
    SetDefaultButtonMaps();
    ResetConfigScreen();
    ReadConfig();
    ReadRapidFireButtons();
    ReadKeyBindings();
    // The volumes, the rapid-fire buttons and the keys of this machine are its own;
    // the buttons in the world are the defaults on both machines of an
    // online game (each maps its own pad into the input words it sends).
    if (OnlineGame()) {
        SetDefaultButtonMaps();
        ResetConfigScreen();
    }
    g_game.scene = SCENE_RESET_TO_TITLE;
}

void StageAdvance() {
    const bool noContinueUsed = g_players[0].continues == 3 || g_players[1].continues == 3;
    if (g_game.stageIndex < 4) {
        g_game.stageIndex += 1;
        g_game.scene = SCENE_STORY_LOAD_1;
    } else if (g_game.stageIndex == 4) {
        if (noContinueUsed) {
            g_game.stageIndex = 5;
            g_game.scene = SCENE_STORY_LOAD_1;
        } else {
            g_game.clearFlags[CLEAR_A] = 1;
            WriteClearFlags();
            g_game.scene = SCENE_STORY_LOAD_4;
        }
    } else if (g_game.stageIndex == 5) {
        if (g_game.playerCount == 2 && noContinueUsed) {
            g_game.extraUnlocked = 1;
            WriteExtraUnlock();
        }
        g_game.clearFlags[CLEAR_S] = 1;
        WriteClearFlags();
        g_game.scene = SCENE_STORY_LOAD_4;
    }
    // The extra stage never comes here; a stage index of 6 or more leaves
    // the scene as it is.
}

void ExitScene() {
    RequestExit();
}

}  // namespace vm
