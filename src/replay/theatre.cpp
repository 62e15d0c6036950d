#include "replay/theatre.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "assets/sound.h"
#include "platform/platform.h"
#include "player/player.h"

namespace vm::replay {

namespace {

constexpr int kDying = 2;

Theatre g_theatre;

void AddMark(std::vector<int>& marks, int frame) {
    const auto at = std::lower_bound(marks.begin(), marks.end(), frame);
    if (at == marks.end() || *at != frame) marks.insert(at, frame);
}

}  // namespace

Theatre& TheTheatre() {
    return g_theatre;
}

bool TheatreOn() {
    return ShownReplayFrame() >= 0;
}

void Theatre::Reset() {
    keys_.Clear();
    for (Recent& r : recent_) r.frame = -1;
    music_ = MusicMark{};
    speed_ = kNormalSpeed;
    speedCarry_ = 0;
    paused_ = stepForward_ = stepBack_ = takeOverNow_ = false;
    seekTo_ = -1;
    startSeek_ = false;
    renumbered_ = 0;
    takeOverAt_ = -1;
    takeOverPass_ = 0;
    pass_ = 0;
    startPass_ = -1;
    lastScene_ = -1;
    lastLife_[0] = lastLife_[1] = 0;
    stageStarts_.clear();
    bossEntries_.clear();
    deaths_.clear();
}

void Theatre::Seek(int frame) {
    seekTo_ = std::max(0, frame);
}

void Theatre::SetSpeed(int quarters) {
    for (const int q : kSpeedQuarters) {
        if (q == quarters) speed_ = q;
    }
    speedCarry_ = 0;
}

void Theatre::Pause() {
    paused_ = true;
}

void Theatre::Resume() {
    paused_ = false;
}

void Theatre::StepForward() {
    paused_ = true;
    stepForward_ = true;
}

void Theatre::StepBack() {
    paused_ = true;
    stepBack_ = true;
}

void Theatre::TakeOverNow() {
    takeOverNow_ = true;
}

void Theatre::SeekAtStart(int frame) {
    if (frame <= 0) return;
    seekTo_ = frame;
    startSeek_ = true;
}

void Theatre::TakeOverAt(int frame) {
    takeOverAt_ = frame;
}

int Theatre::TakeRenumberedPass() {
    const int n = renumbered_;
    renumbered_ = 0;
    return n;
}

// The first frame playback can show again: the first one kept (a menu
// replay's start, or a run replay's first frame, the one that loads the game).
int Theatre::FirstFrame() const {
    const int first = keys_.FirstFrame();
    return first >= 0 ? first : std::max(ShownReplayFrame(), 0);
}

void Theatre::BeforePass(int pass) {
    pass_ = pass;
    if (!TheatreOn() || !PlaybackStarted()) return;
    if (startPass_ < 0) startPass_ = pass - 1 - ShownReplayFrame();
    const int shown = ShownReplayFrame();
    if (takeOverNow_ || (takeOverAt_ >= 0 && shown >= takeOverAt_)) {
        takeOverNow_ = false;
        takeOverAt_ = -1;
        paused_ = false;
        TakeOver();
        takeOverPass_ = pass - 1;
    }
}

void Theatre::Keep(int frameBefore) {
    Recent& r = recent_[static_cast<size_t>(frameBefore) % recent_.size()];
    r.frame = frameBefore;
    SaveWorld(r.world);
    r.playback = CurrentPlaybackMark();
    r.music = music_;
}

void Theatre::NoteMarks() {
    const int frame = ShownReplayFrame();
    const int scene = g_game.scene;
    if (scene != lastScene_) {
        if (scene == SCENE_STAGE_LOAD) AddMark(stageStarts_, frame);
        if (scene == SCENE_BOSS_LOAD) AddMark(bossEntries_, frame);
    }
    lastScene_ = scene;
    for (int p = 0; p < 2; ++p) {
        const int life = g_players[p].lifeState;
        if (life == kDying && lastLife_[p] != kDying) AddMark(deaths_, frame);
        lastLife_[p] = life;
    }
}

void Theatre::AfterAnyStep() {
    if (!PlaybackStarted()) return;
    NoteMarks();
    const int frame = ShownReplayFrame();
    keys_.Plan(PlaybackLength());
    // The first frame playback reaches is kept whatever its number, so that
    // every frame after it can be reached again.
    if (keys_.Wants(frame) || keys_.Count() == 0) {
        const int started = std::clamp(g_sound.lastPlayedCount, 0, kSeSlots);
        keys_.Capture(frame, CurrentPlaybackMark(), music_,
                      std::vector<int>(g_sound.lastPlayed, g_sound.lastPlayed + started));
    }
}

bool Theatre::ShownStep(const TheatreSteps& steps) {
    const int before = ShownReplayFrame();
    if (PlaybackStarted() && before % kKeepEvery == 0) Keep(before);
    const bool ok = steps.shown();
    // The sound device says which piece plays; how long it has, the frames count.
    MusicMark now = CurrentMusicMark();
    const bool samePiece = std::strcmp(now.name, music_.name) == 0 && now.number == music_.number;
    if (now.playing) now.playedFrames = samePiece && music_.playing ? music_.playedFrames + 1 : 1;
    music_ = now;
    AfterAnyStep();
    return ok;
}

// The marks are read from changes between frames: after the world was put
// back, they are read from the world's own frame on.
void Theatre::WatchFrom() {
    lastScene_ = g_game.scene;
    for (int p = 0; p < 2; ++p) lastLife_[p] = g_players[p].lifeState;
}

const Theatre::Recent* Theatre::RecentAtOrBefore(int frame) const {
    for (int f = frame; f >= 0 && f > frame - kRecentWorlds; --f) {
        const Recent& r = recent_[static_cast<size_t>(f) % recent_.size()];
        if (r.frame == f) return &r;
    }
    return nullptr;
}

void Theatre::QuietRun(int toFrame, const TheatreSteps& steps, bool keepRecent, bool placeMusic) {
    MusicMark music = music_;
    {
        ResimulationScope quiet;
        FollowMusic(&music);
        while (ShownReplayFrame() >= 0 && ShownReplayFrame() < toFrame && !StopLoop()) {
            const int before = ShownReplayFrame();
            if (keepRecent && toFrame - before <= kRecentWorlds) {
                music_ = music;
                Keep(before);
            }
            steps.quiet();
            AdvanceMusicMark(music);
            music_ = music;
            AfterAnyStep();
        }
        FollowMusic(nullptr);
    }
    music_ = music;
    if (!placeMusic) return;
    StopAllSe();
    ApplyMusicMark(music);
}

void Theatre::FillAhead(const TheatreSteps& steps, double budgetMs) {
    const int last = keys_.LastFrame();
    const int shown = ShownReplayFrame();
    if (last < 0 || shown < 0 || !PlaybackStarted() || last >= PlaybackLength() || last <= shown) return;
    const Keyframe* key = keys_.AtOrBefore(last);
    if (!key) return;
    const auto start = std::chrono::steady_clock::now();
    SaveWorld(scratch_);
    const PlaybackMark mark = CurrentPlaybackMark();
    const MusicMark music = music_;
    const SoundTable sounds = g_sound;
    const int scene = lastScene_, life[2] = {lastLife_[0], lastLife_[1]};
    if (keys_.Restore(*key)) {
        RestorePlaybackMark(key->playback);
        music_ = key->music;
        WatchFrom();
        // A frame at a time until the time is spent, whole intervals kept.
        for (int to = last + kKeyframeInterval / 10; to <= PlaybackLength(); to += kKeyframeInterval / 10) {
            QuietRun(to, steps, /*keepRecent=*/false, /*placeMusic=*/false);
            const double spent =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (spent >= budgetMs || StopLoop()) break;
        }
    }
    // A replay that stopped matching on the way has ended its playback.
    if (!TheatreOn()) return;
    RestoreWorld(scratch_);
    RestorePlaybackMark(mark);
    music_ = music;
    g_sound = sounds;
    lastScene_ = scene;
    lastLife_[0] = life[0];
    lastLife_[1] = life[1];
}

void Theatre::Redraw(const TheatreSteps& steps) {
    const int shown = ShownReplayFrame();
    if (shown < 1) return;
    const Recent* r = RecentAtOrBefore(shown - 1);
    if (!r) return;
    // The shown frame again from the world before it, drawn and silent; then
    // the world is put back as it was.
    SaveWorld(scratch_);
    const PlaybackMark mark = CurrentPlaybackMark();
    const SoundTable sounds = g_sound;
    const MusicMark music = music_;
    RestoreWorld(r->world);
    RestorePlaybackMark(r->playback);
    music_ = r->music;
    // Kept a few frames earlier: up to the frame before, kept on the way.
    if (r->frame < shown - 1) QuietRun(shown - 1, steps, /*keepRecent=*/true, /*placeMusic=*/false);
    {
        ResimulationScope quiet;
        plat::SetOutputsMuted(false);  // drawing on; the game still starts no sound
        steps.quiet();
    }
    if (!TheatreOn()) return;
    RestoreWorld(scratch_);
    RestorePlaybackMark(mark);
    g_sound = sounds;
    music_ = music;
    WatchFrom();
}

void Theatre::RunAheadTo(int frame, const TheatreSteps& steps) {
    QuietRun(frame, steps);
}

bool Theatre::GoTo(int frame, const TheatreSteps& steps) {
    const int shown = ShownReplayFrame();
    const int target = std::clamp(frame, FirstFrame(), PlaybackLength());
    if (target == shown) {
        Redraw(steps);
        return true;
    }
    const int base = target - 1;  // the world wanted before the shown step
    if (base < FirstFrame() && shown <= base) return ShownStep(steps);
    if (base < FirstFrame()) {
        const Keyframe* first = keys_.AtOrBefore(target);
        if (first && keys_.Restore(*first)) {
            RestorePlaybackMark(first->playback);
            WatchFrom();
            // Shown as it was: with the sounds its step started.
            g_sound.lastPlayedCount = static_cast<int>(first->soundsStarted.size());
            std::copy(first->soundsStarted.begin(), first->soundsStarted.end(), g_sound.lastPlayed);
            music_ = first->music;
            StopAllSe();
            ApplyMusicMark(music_);
        }
        Redraw(steps);
        return true;
    }
    const Recent* r = RecentAtOrBefore(base);
    if (r && (shown > base || r->frame > shown)) {
        RestoreWorld(r->world);
        RestorePlaybackMark(r->playback);
        WatchFrom();
        music_ = r->music;
        QuietRun(base, steps);  // a few frames at most
    } else {
        const Keyframe* key = keys_.AtOrBefore(base);
        // From the kept world when it is nearer than the frame shown, or
        // when the target lies behind.
        if (key && (shown > base || key->frame > shown) && keys_.Restore(*key)) {
            RestorePlaybackMark(key->playback);
            WatchFrom();
            music_ = key->music;
        }
        QuietRun(base, steps);
    }
    return ShownStep(steps);
}

bool Theatre::RunPass(const TheatreSteps& steps) {
    if (!PlaybackStarted()) return ShownStep(steps);
    const int shown = ShownReplayFrame();
    if (seekTo_ >= 0) {
        const int target = seekTo_;
        seekTo_ = -1;
        const bool ok = GoTo(target, steps);
        if (startSeek_) {
            startSeek_ = false;
            renumbered_ = startPass_ + ShownReplayFrame();
        }
        return ok;
    }
    if (stepBack_) {
        stepBack_ = false;
        stepForward_ = false;
        return GoTo(shown - 1, steps);
    }
    if (stepForward_) {
        stepForward_ = false;
        return ShownStep(steps);
    }
    if (paused_) {
        Redraw(steps);
        return true;
    }
    // Holding the list's skip button plays at ×4 at least.
    speedCarry_ += StepsThisPass() > 1 ? std::max(speed_, StepsThisPass() * kNormalSpeed) : speed_;
    const int stepsNow = speedCarry_ / kNormalSpeed;
    speedCarry_ %= kNormalSpeed;
    if (stepsNow == 0) {
        Redraw(steps);
        return true;
    }
    // Faster than normal: the frames between those shown run quietly.
    if (stepsNow > 1) QuietRun(shown + stepsNow - 1, steps);
    if (StopLoop()) return true;
    return ShownStep(steps);
}

}  // namespace vm::replay
