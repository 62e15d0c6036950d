// The replay list (kept replays, played back in the window) and the
// question after a game whether to keep its replay, both shown in the
// replay list's scene.
#pragma once

#include <ctime>
#include <string>

#include "replay/replay_file.h"

namespace vm {

// The replay list's scene: up/down choose, shot plays, pause or skip goes
// back to the sub-menu. Also shows the keep question and messages.
void ReplayListScene();

// How a recorded game ended: lost on the game-over screen, lost by declining
// to continue, or otherwise (an ending, the pause menu).
enum class GameEnd { Other, GameOver, Declined };
// After a recorded game: asks "リプレイを保存しますか？"; either answer goes
// on to the title. A lost game is asked over the game-over picture; declining
// to continue shows that picture on its own first, as the game-over screen
// would have.
void AskToKeepReplay(replay::ReplayData data, GameEnd end = GameEnd::Other);
// After a playback: the list again, first showing `message` when not empty.
void ReturnToReplayList(const std::string& message);

// True while the replay scene asks whether to keep the last game's replay.
bool KeepQuestionShown();
// The message the replay scene shows ("" when it shows the list or the question).
std::string ShownReplayMessage();

// Forgets the list (program start, tests).
void ResetReplayScreen();

// The date of a replay as the list shows it: "2026/12/14 21:05" in
// Japanese, "14 Dec 2026 21:05" in English.
std::string ReplayDateText(const std::tm& tm);
// What the list shows for a replay: "1人プレイ", "練習 ボス" ...; and the
// stage reached: "ステージ3", "エクストラ".
std::string ReplayModeText(const replay::ReplayData& data);
std::string ReplayStageText(const replay::ReplayData& data);
// The player's message for a replay that cannot be played.
std::string RefusalText(const std::string& error);

}  // namespace vm
