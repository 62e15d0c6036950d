// Story scenes: the dialogue script and its page-by-page player.
#pragma once

#include <string_view>

#include "app/game_state.h"

namespace vm {

constexpr int kStoryRecords = 128;  // the last slot only ever holds the end marker
constexpr int kStoryLabelBytes = 50;
constexpr int kStoryTextBytes = 256;
constexpr int kStoryRows = 5;

struct StoryRecord {
    char label[kStoryLabelBytes + 1];
    int overlay;     // 0 none, 1..4 storyOverlayImage
    int background;  // 1 = the stage's animated story background
    int portrait;    // 0..9
    int showPortrait;
    int spare1;
    int spare2;
    char text[kStoryTextBytes];  // Shift-JIS; "C" ends a page, "X" first ends the script
};

struct StoryScript {
    StoryRecord records[kStoryRecords];
    int count;  // records read by the last successful load
};

struct StoryPlayer {
    int line;
    int offset;
    int row;
    char display[kStoryRows][kStoryTextBytes];
    int portraitShown;
    int portraitIndex;
    int brightness;
    int sceneFrame;
    // The rows converted to UTF-8 for drawing, refreshed when a row changes.
    char displayUtf8[kStoryRows][kStoryTextBytes * 2];
};

extern StoryScript g_storyScript;
extern StoryPlayer g_storyPlayer;

// Empties the script (only the end marker left) and resets the player.
void ResetStory();
// Loads "dat/adv/<stage>_<chapter>.str". On failure prints "adv read_error\n"
// and keeps the previous script.
void LoadStory(int stageIndex, int chapter);
// The reading itself, from the file's bytes: at most 127 records, then the
// end marker. Records after the marker are left as they were.
void ParseStoryScript(std::string_view bytes, StoryScript& script);
void PlayStory(int nextScene, int chapter);

// Scene handlers: a load scene loads its chapter of the current stage and
// hands over to its play scene; a play scene ends in nextScene.
template <int Chapter, int PlayScene>
void StoryLoadScene() {
    LoadStory(g_game.stageIndex, Chapter);
    g_game.scene = PlayScene;
}
template <int Chapter, int NextScene>
void StoryScene() {
    PlayStory(NextScene, Chapter);
}

}  // namespace vm
