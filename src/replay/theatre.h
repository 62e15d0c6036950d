// The replay theatre: a replay being played can be paused, stepped a frame
// forward or back, played slower or faster, moved to any frame, and handed
// to the players at any frame. Every frame shown is a frame of the replay's
// game as straight playback reaches it: going back puts a kept world back
// (keyframes.h) and runs the frames after it again, quietly, as a rollback
// does.
//
// The frame loop asks the theatre to run each pass while a replay plays; the
// harness (script lines) and the window (keys, timeline.cpp) send it commands.
#pragma once

#include <functional>
#include <vector>

#include "replay/keyframes.h"

namespace vm::replay {

// Playback speeds in quarters of the normal speed: ×¼ ×½ ×1 ×2 ×4 ×8.
constexpr int kSpeedQuarters[] = {1, 2, 4, 8, 16, 32};
constexpr int kNormalSpeed = 4;
// Recent worlds kept whole, so that stepping back costs a few frames: every
// kKeepEvery-th frame while playing, and every frame a seek runs up to.
constexpr int kRecentWorlds = 48;
constexpr int kKeepEvery = 4;

// How the frame loop runs one game step: `shown` as an ordinary pass does
// (drawn, heard, watched by the sync test; false when that test failed),
// `quiet` without the sync test (the theatre runs it muted).
struct TheatreSteps {
    std::function<bool()> shown;
    std::function<void()> quiet;
};

// Seek, step and mark positions are replay frames: the frames done, so
// frame N is the game after the replay's N-th frame of input.
class Theatre {
   public:
    // Forgets everything: a new replay starts.
    void Reset();

    // Before each pass of the frame loop (`pass` counts from 1): a take-over
    // that is due happens here, before the pass's input is fed.
    void BeforePass(int pass);
    // Runs the pass while a replay plays. False when the sync test failed.
    bool RunPass(const TheatreSteps& steps);
    // After RunPass: the number straight playback gives the pass just run,
    // once after a seek asked with SeekAtStart; 0 otherwise.
    int TakeRenumberedPass();

    // Commands, taking effect in the next pass.
    void Seek(int frame);
    void SetSpeed(int quarters);
    void Pause();
    void Resume();
    void StepForward();
    void StepBack();
    // Hands the game over at the frame shown (the window's take-over press).
    void TakeOverNow();

    // The headless options: start at `frame` (the passes are numbered as
    // straight playback numbers them), or hand over once `frame` is shown.
    void SeekAtStart(int frame);
    void TakeOverAt(int frame);
    // The pass after which the live input took over (its frames count from
    // the next pass); 0 before a take-over.
    int TakeOverPass() const { return takeOverPass_; }
    // True while SeekAtStart's seek has not been run yet.
    bool StartSeekPending() const { return startSeek_ && seekTo_ >= 0; }

    bool Paused() const { return paused_; }
    int SpeedQuarters() const { return speed_; }
    const KeyframeStore& Keyframes() const { return keys_; }

    // Timeline marks met so far, in replay frames: stage starts, boss
    // entries, deaths.
    const std::vector<int>& StageStarts() const { return stageStarts_; }
    const std::vector<int>& BossEntries() const { return bossEntries_; }
    const std::vector<int>& Deaths() const { return deaths_; }

    // Runs the replay quietly from where it stands to frame `frame`, keeping
    // worlds on the way (benchmarks).
    void RunAheadTo(int frame, const TheatreSteps& steps);
    // Window: spends up to `budgetMs` running the frames past the last kept
    // world, from that world, and then puts the frame shown back; so seeks
    // ahead and the marks of the whole replay soon need no waiting.
    void FillAhead(const TheatreSteps& steps, double budgetMs);
    // Makes `frame` the frame shown, as a seek does (benchmarks, tests).
    bool GoTo(int frame, const TheatreSteps& steps);

   private:
    struct Recent {
        int frame = -1;
        WorldSnapshot world;
        PlaybackMark playback;
        MusicMark music;
    };

    bool ShownStep(const TheatreSteps& steps);
    const Recent* RecentAtOrBefore(int frame) const;
    // keepRecent: the last frames before toFrame go into the recent worlds;
    // placeMusic: the sound device is given the music of toFrame afterwards.
    void QuietRun(int toFrame, const TheatreSteps& steps, bool keepRecent = true, bool placeMusic = true);
    void WatchFrom();
    void Redraw(const TheatreSteps& steps);
    void Keep(int frameBefore);
    void AfterAnyStep();
    void NoteMarks();
    int FirstFrame() const;

    KeyframeStore keys_;
    std::vector<Recent> recent_ = std::vector<Recent>(kRecentWorlds);
    WorldSnapshot scratch_;
    MusicMark music_;
    int speed_ = kNormalSpeed;
    int speedCarry_ = 0;
    bool paused_ = false;
    bool stepForward_ = false;
    bool stepBack_ = false;
    bool takeOverNow_ = false;
    int seekTo_ = -1;
    bool startSeek_ = false;
    int renumbered_ = 0;
    int takeOverAt_ = -1;
    int takeOverPass_ = 0;
    int pass_ = 0;
    int startPass_ = -1;  // the pass at whose end replay frame 0 stood
    // Mark watching: the last step's scene and life states.
    int lastScene_ = -1;
    int lastLife_[2] = {0, 0};
    std::vector<int> stageStarts_, bossEntries_, deaths_;
};

// The theatre of the replay being played.
Theatre& TheTheatre();
// True while the frame loop should run its passes through the theatre.
bool TheatreOn();

}  // namespace vm::replay
