// The replay list (kept replays, played back in the window) and the
// question after a game whether to keep its replay, both shown in the
// replay list's scene.
#pragma once

#include <string>

#include "replay/replay_file.h"

namespace vm {

// The replay list's scene: up/down choose, shot plays, pause or skip goes
// back to the sub-menu. Also shows the keep question and messages.
void ReplayListScene();

// After a recorded game: asks "リプレイを保存しますか？"; either answer goes
// on to the title.
void AskToKeepReplay(replay::ReplayData data);
// After a playback: the list again, first showing `message` when not empty.
void ReturnToReplayList(const std::string& message);

// True while the replay scene asks whether to keep the last game's replay.
bool KeepQuestionShown();
// The message the replay scene shows ("" when it shows the list or the question).
std::string ShownReplayMessage();

// Forgets the list (program start, tests).
void ResetReplayScreen();

// What the list shows for a replay: "1人プレイ", "練習 ボス" ...; and the
// stage reached: "ステージ3", "エクストラ".
std::string ReplayModeText(const replay::ReplayData& data);
std::string ReplayStageText(const replay::ReplayData& data);
// The player's message for a replay that cannot be played.
std::string RefusalText(const std::string& error);

}  // namespace vm
