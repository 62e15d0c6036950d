// Story scenes: the dialogue script and its page-by-page player.
#pragma once

#include <string_view>

#include "core/world.h"

namespace vm {


inline StoryScript& g_storyScript = g_world.records.storyScript;
inline StoryPlayer& g_storyPlayer = g_world.records.storyPlayer;

// Empties the script (only the end marker left) and resets the player.
void ResetStory();
// Loads "dat/adv/<stage>_<chapter>.str". On failure prints "adv read_error\n"
// and keeps the previous script.
void LoadStory(int stageIndex, int chapter);
// The reading itself, from the file's bytes: at most 127 records, then the
// end marker. Records after the marker are left as they were.
void ParseStoryScript(std::string_view bytes, StoryScript& script);
void PlayStory(int nextScene, int chapter);
// True when the page on screen is typed out and waits for shot to turn it
// (or the script's end has come).
bool StoryPageComplete();
// Draws the text of the page on screen: its English text when English texts
// are chosen and the scene has them, otherwise the Japanese rows typed so far.
void DrawStoryText(int chapter);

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
