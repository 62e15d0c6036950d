// Practice starts: begin a game straight at a stage or at its bosses,
// skipping the title, the menu and the first story.
//
// The start asked on the command line becomes the first game of the run. It
// is an ordinary game from then on, except that reaching an ending records
// nothing, and it ends like any game, at the next return to the title: every
// later game starts from the menu, with its first story and its own music.
#pragma once

#include <string>
#include <string_view>

#include "core/world.h"

namespace vm {


// True while a practice game is asked for or being played.
bool PracticeGameRunning();

// At every reset to the title. A practice game that has just returned to the
// title ends here and its record flags go back to what they were before it;
// one started on the practice screen shows that screen instead of the title.
// At the first visit an asked practice start replaces the title by a new
// game. Returns true when it started the practice game.
bool PracticeAtTitle();

// At the start of a practice game: skip the first story and go straight to
// the stage load, with the music control where the story would have left it.
// Returns false (and does nothing) outside a practice game.
bool PracticeSkipsFirstStory();

// At the start of a practice game, after the players were reset: the power
// and lives chosen on the practice screen (or on the command line) replace
// the ordinary start for every player in play.
void ApplyPracticeStartValues();

// A practice start at the bosses jumps from the first stage load straight to
// the boss set-up, once per run. TakePracticeBossJump is asked by the stage
// load: true, once, when it should jump. ResetPracticeBossJump forgets that
// the jump was taken.
bool TakePracticeBossJump();
void ResetPracticeBossJump();

// Starts a practice game from the practice screen: the game begins at the
// next reset to the title, as a practice asked on the command line does, and
// its end returns to the practice screen.
void StartPracticeGame(PracticeKind kind, int stageIndex, int players, int power, int lives);

// How far ordinary games have come: which stages and which boss battles
// have been reached, the ones the practice screen offers. Stage 0 and its
// bosses are always offered.
inline constexpr int kPracticeStages = 7;  // the six stages and the extra stage

struct PracticeProgress {
    bool stage[kPracticeStages] = {true};
    bool boss[kPracticeStages] = {true};
};

extern PracticeProgress g_practiceProgress;

// The progress file's text, and its reading: anything but a file as written
// here gives the defaults (stage 0 and its bosses).
std::string FormatPracticeProgress(const PracticeProgress& progress);
PracticeProgress ParsePracticeProgress(std::string_view bytes);

// Reads "practice.dat" from the data folder into g_practiceProgress (the
// defaults when missing or damaged, a damaged file kept aside as
// practice.dat.bad; nothing when player files are not kept).
void LoadPracticeProgress();

// An ordinary game (neither a practice nor the demo) has reached the stage
// load or the boss set-up of the current stage: marked as reached, and the
// file written when that is new.
void NoteStageReached();
void NoteBossReached();

}  // namespace vm
