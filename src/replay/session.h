// Recording and playing back replays while the game runs. The frame loop
// calls BeforeStep/AfterStep around every game step; the input layer's tap
// records what it reads or hands over the replay's input instead.
#pragma once

#include <cstdint>
#include <string>

#include "core/language.h"
#include "practice/practice.h"
#include "replay/replay_file.h"

namespace vm::replay {

// Window: every game started from the menu (not the demo) is recorded from
// its start until the return to the title, kept among the last 20, and the
// player is asked whether to keep it for good.
void EnableMenuRecording(bool on);

// Records this run from its next frame (the first): the start given, which
// tells how the run was started. Recorded() holds the replay so far.
void BeginRunRecording(const Start& start);
const ReplayData& Recorded();

// Online play: a run whose frames are handed over one at a time, once both
// players' input of the frame is certain (the frame loop of online play does
// not call BeforeStep/AfterStep). `checksum` is the state checksum after the
// frame, kept for every kChecksumInterval-th frame and the last.
void BeginHandedRecording(const Start& start);
void RecordHandedFrame(InputWord word, int stageIndex, uint64_t checksum);
// Ends a handed recording and gives what it recorded; a game from the menu
// is recorded again as before.
ReplayData TakeHandedRecording();

// Plays a replay. A run replay feeds its input from the next frame; a menu
// replay lets the game reach the title without input first and starts its
// game there. stopAtEnd: StopLoop() turns true once the replay's frames are
// used up.
void BeginPlayback(ReplayData data, bool stopAtEnd);
// The replay list: plays a menu replay in the running window game, now.
// Holding the skip button runs four frames per shown frame; the pause
// button leaves to the list. Returns false for a run replay (not playable
// from the list).
bool BeginPlaybackFromList(ReplayData data);

// True while a replay is being played (the game then writes no records).
bool PlayingBack();
// True while a replay is being recorded.
bool Recording();

// Around each game step, in the frame loop.
void BeforeStep();
void AfterStep();
// Game steps to run before the frame is shown: 4 while fast-forwarding.
int StepsThisPass();
// True while a replay chosen in the replay list is being watched: the
// playfield says so.
bool WatchingFromList();
// True when the frame loop should end: a checksum mismatch, or the end of a
// replay asked to stop there.
bool StopLoop();
// The game asked to end: during playback before the replay's last frame,
// that is a mismatch at the next frame.
void NoteExit();
// The replay frame (from 1) whose checksum did not match; 0 when none did.
int MismatchFrame();
// What a player is told when a replay stops matching; takes the frame.
inline constexpr Text kMismatchText = {"リプレイが一致しません（フレーム %d）", "The replay no longer matches (frame %d)"};

// The practice kinds as the file codes them, and back. OnlineCodeOf: the
// code of an online game's start.
PracticeCode CodeOf(PracticeKind kind);
PracticeKind KindOf(PracticeCode code);
PracticeCode OnlineCodeOf(PracticeKind kind);

// Ends any recording or playback (program end, tests).
void Reset();

// The playback's own place beside the world: what the theatre keeps with a
// kept world so that putting the world back also puts the replay back.
struct PlaybackMark {
    bool started = false;  // past a menu replay's wait for the title
    bool startsNextStep = false;
    bool over = false;
    uint32_t frame = 0;  // replay frames done
};
PlaybackMark CurrentPlaybackMark();
void RestorePlaybackMark(const PlaybackMark& mark);
// Replay frames done (the frame shown); -1 when no replay is played.
int ShownReplayFrame();
// The number of frames the replay being played holds.
int PlaybackLength();
// True once a menu replay's game has started (a run replay: from the start).
bool PlaybackStarted();
// Hands the game to the live input after the frame shown: the replay's later
// frames are dropped, and from the next step on the live input is recorded
// after the replay's. The game goes on as a replay's game (no records
// written). stopAtEnd: StopLoop() turns true once the recording is as long as
// the replay was.
void TakeOver();
// True after TakeOver() until the run ends.
bool TakenOver();
// The pad's own state (not the replay's) as last read while a replay plays.
int LivePadState(int pad);
// Window: the player's own button maps while a replay from the list plays.
const ButtonMap& LiveButtonMap(int pad);

}  // namespace vm::replay
