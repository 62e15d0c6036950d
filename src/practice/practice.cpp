#include "practice/practice.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>

#include "core/machine.h"
#include "core/world.h"
#include "assets/sound.h"
#include "assist/assist.h"
#include "autopilot/demo.h"
#include "player/player.h"
#include "profile/profile.h"
#include "replay/session.h"

namespace vm {

namespace {

// Music state the story before a stage leaves behind: the stage load starts
// the stage music from there.
constexpr int kMusicAfterFirstStory = 4;
// The step the title menu leaves the music at when a game starts.
constexpr int kMusicAfterMenu = 2;

constexpr std::string_view kProgressHeader = "VALTMIRE PRACTICE 1";
// The file as written is three short lines; anything longer is not ours.
constexpr size_t kMaxProgressBytes = 256;

bool& g_practiceBossJumpTaken = g_world.records.stageLoop.practiceBossJumpTaken;

// "stages 1010000": one digit per stage, nothing else on the line.
bool ReadReachedLine(std::string_view line, std::string_view name, bool (&out)[kPracticeStages]) {
    if (line.size() != name.size() + 1 + kPracticeStages) return false;
    if (line.substr(0, name.size()) != name || line[name.size()] != ' ') return false;
    for (int i = 0; i < kPracticeStages; ++i) {
        const char c = line[name.size() + 1 + i];
        if (c != '0' && c != '1') return false;
        out[i] = c == '1';
    }
    return true;
}

std::string ReachedLine(const char* name, const bool (&reached)[kPracticeStages]) {
    std::string line = name;
    line += ' ';
    for (bool r : reached) line += r ? '1' : '0';
    return line + "\n";
}

void SaveProgress() {
    if (!PlayerFilesKept()) return;
    // Progress that cannot be kept only costs the offer of a stage later on.
    if (!profile::WriteAtomic(profile::PathOf(profile::SavedFile::PracticeProgress),
                              FormatPracticeProgress(g_practiceProgress))) {
        std::fprintf(stderr, "valtmire: cannot write the practice progress file\n");
    }
}

// Only what the player reached in a game of their own counts: not a
// practice, not the demo, not a replay being watched.
bool OrdinaryGame() {
    return !PracticeGameRunning() && !DemoRunning() && !replay::PlayingBack();
}

void NoteReached(bool (&reached)[kPracticeStages], uint8_t& machineBits) {
    const int stage = g_game.stageIndex;
    if (stage < 0 || stage >= kPracticeStages) return;
    // A replay of a game that reached a stage leaves what the recorded game
    // left for the practice screen later in its run, and nothing of the player's.
    if (replay::PlayingBack() && !PracticeGameRunning() && !DemoRunning()) {
        machineBits |= static_cast<uint8_t>(1u << stage);
        return;
    }
    if (!OrdinaryGame() || reached[stage]) return;
    reached[stage] = true;
    machineBits = ReachedBits(reached);
    SaveProgress();
}

}  // namespace

PracticeProgress g_practiceProgress;

bool PracticeGameRunning() {
    return g_practice.kind != PracticeKind::None;
}

bool PracticeAtTitle() {
    if (g_practice.kind == PracticeKind::None) return false;
    if (g_practice.applied) {
        // The practice game is over. Nothing it reached was recorded; the
        // flags in memory go back to what they were, also when a record file
        // is missing and could not restore them.
        g_practice.kind = PracticeKind::None;
        std::copy(std::begin(g_practice.savedClearFlags), std::end(g_practice.savedClearFlags),
                  std::begin(g_game.clearFlags));
        g_game.extraUnlocked = g_practice.savedExtraUnlocked;
        // One started on the practice screen goes back there, its choices
        // as they were, so that another try is one press away.
        if (g_practice.fromScreen) g_game.scene = SCENE_PRACTICE_MENU;
        return false;
    }
    g_practice.applied = true;
    std::copy(std::begin(g_game.clearFlags), std::end(g_game.clearFlags),
              std::begin(g_practice.savedClearFlags));
    g_practice.savedExtraUnlocked = g_game.extraUnlocked;
    g_game.stageIndex = g_practice.stageIndex;
    g_game.playerCount = g_practice.stageIndex >= 6 ? 2 : g_practice.players;
    g_game.scene = SCENE_START_GAME;
    return true;
}

void ApplyPracticeStartValues() {
    if (!PracticeGameRunning()) return;
    for (int p = 0; p < g_game.playerCount && p < 2; ++p) {
        if (g_practice.power >= 0) g_players[p].power = g_practice.power;
        if (g_practice.lives >= 0) g_players[p].lives = g_practice.lives;
    }
}

bool TakePracticeBossJump() {
    if (g_practice.kind != PracticeKind::Boss || g_practiceBossJumpTaken) return false;
    g_practiceBossJumpTaken = true;
    return true;
}

void ResetPracticeBossJump() {
    g_practiceBossJumpTaken = false;
}

void StartPracticeGame(PracticeKind kind, int stageIndex, int players, int power, int lives) {
    g_practice = Practice{};
    g_practice.kind = kind;
    g_practice.stageIndex = stageIndex;
    // The extra stage is always played by two.
    g_practice.players = stageIndex >= 6 ? 2 : players;
    g_practice.power = power;
    g_practice.lives = lives;
    g_practice.fromScreen = true;
    // A boss practice earlier in this run has taken its jump already.
    ResetPracticeBossJump();
    g_game.scene = SCENE_RESET_TO_TITLE;
}

std::string FormatPracticeProgress(const PracticeProgress& progress) {
    return std::string(kProgressHeader) + "\n" + ReachedLine("stages", progress.stage) +
           ReachedLine("bosses", progress.boss);
}

namespace {

// The progress in a file as written by FormatPracticeProgress; nothing for
// anything else.
std::optional<PracticeProgress> ReadProgress(std::string_view bytes) {
    if (bytes.size() > kMaxProgressBytes) return std::nullopt;
    std::string_view lines[3];
    for (std::string_view& line : lines) {
        const size_t eol = bytes.find('\n');
        if (eol == std::string_view::npos) return std::nullopt;
        line = bytes.substr(0, eol);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        bytes.remove_prefix(eol + 1);
    }
    PracticeProgress p;
    if (!bytes.empty() || lines[0] != kProgressHeader || !ReadReachedLine(lines[1], "stages", p.stage) ||
        !ReadReachedLine(lines[2], "bosses", p.boss)) {
        return std::nullopt;
    }
    // Stage 0 and its bosses are always offered, whatever the file says.
    p.stage[0] = p.boss[0] = true;
    return p;
}

}  // namespace

PracticeProgress ParsePracticeProgress(std::string_view bytes) {
    return ReadProgress(bytes).value_or(PracticeProgress{});
}

void LoadPracticeProgress() {
    if (g_machinePinned) {
        FromReachedBits(g_machine.practiceStages, g_practiceProgress.stage);
        FromReachedBits(g_machine.practiceBosses, g_practiceProgress.boss);
        return;
    }
    if (!PlayerFilesKept()) return;
    const std::string path = profile::PathOf(profile::SavedFile::PracticeProgress);
    std::string bytes;
    g_practiceProgress = PracticeProgress{};
    if (!profile::ReadFile(path, bytes)) return;
    if (std::optional<PracticeProgress> read = ReadProgress(bytes)) {
        g_practiceProgress = *read;
        return;
    }
    // A damaged file is kept aside rather than replaced by the next progress.
    const std::string aside = profile::KeepAside(path);
    std::fprintf(stderr, "valtmire: the practice progress file was damaged%s%s\n",
                 aside.empty() ? "" : "; kept as ", aside.c_str());
}

void NoteStageReached() {
    NoteReached(g_practiceProgress.stage, g_machine.practiceStages);
}

void NoteBossReached() {
    NoteReached(g_practiceProgress.boss, g_machine.practiceBosses);
}

bool PracticeSkipsFirstStory() {
    if (!PracticeGameRunning()) return false;
    if (g_practice.kind == PracticeKind::NewGame) {
        // A new game started this way (online) never passed the menu: the
        // music goes on from where the menu leaves it, as in a menu's game.
        g_musicState = kMusicAfterMenu;
        return false;
    }
    g_game.scene = SCENE_STAGE_LOAD;
    g_musicState = kMusicAfterFirstStory;
    return true;
}

}  // namespace vm
