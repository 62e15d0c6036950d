/*
 * Runs the practice menu one frame per call: PracticeMenuScene rebuilds the offered list from
 * practice progress, draws the rows, steps the row cursor, then leaves for the extras menu, starts
 * a practice game, or changes the value under the cursor. All settings live in g_practiceScreen,
 * so they persist between visits until ResetPracticeScreen. The stored choice is an index into the
 * rebuilt list, and CurrentChoice pulls it back inside that list.
 */
#include "screens/practice_screen.h"

#include <cstdio>
#include <iterator>

#include "core/language.h"
#include "core/world.h"
#include "assets/sound.h"
#include "input/input.h"
#include "practice/practice.h"
#include "screens/extras_draw.h"
#include "stage/status.h"

namespace vm {


namespace {


enum Row { kWhatRow, kPlayersRow, kPowerRow, kLivesRow, kStartRow, kBackRow, kRowCount };
// Four value rows, then the two action rows, on the shared settings layout.
constexpr int kRowY[kRowCount] = {kSettingsValueRowY[0], kSettingsValueRowY[1],  kSettingsValueRowY[2],
                                  kSettingsValueRowY[3], kSettingsActionRowY[0], kSettingsActionRowY[1]};
constexpr int kPowerSteps = static_cast<int>(std::size(kPracticePowers));
// Stage index 6 is named without a number and always shows two players, whatever the players
// setting holds.
constexpr int kExtraStage = 6;

constexpr Text kTitle = {"練習", "Practice"};
constexpr Text kWhatLabel = {"練習する場面", "Stage"};
constexpr Text kPlayersLabel = {"人数", "Players"};
constexpr Text kPlayersValue = {"%d人", "%d"};
constexpr Text kPowerLabel = {"パワー", "Power"};
constexpr Text kLivesLabel = {"残機", "Lives"};
constexpr Text kStartLabel = {"練習を始める", "Start practice"};
constexpr Text kBackLabel = {"戻る", "Back"};
constexpr Text kHint = {"上下で項目、左右で変更、ショットで決定", "Up/Down: choose   Left/Right: change   Shot: confirm"};
// A choice's name: the part of the stage, then the stage.
constexpr Text kStagePart = {"道中", "stage"};
constexpr Text kBossPart = {"ボス", "boss"};
constexpr Text kExtraChoice = {"エクストラ %s", "Extra (%s)"};
constexpr Text kStageChoice = {"ステージ%d %s", "Stage %d (%s)"};
// The power chosen, as the level the status strip will show in play.
constexpr Text kPowerValue = {"Lv %d", "Lv %d"};

// The offered entry the screen stands on, kept inside the list (what is
// offered may have grown since the last visit, never shrunk below one).
PracticeChoice CurrentChoice(const PracticeChoice (&list)[14], int count) {
    int& choice = g_practiceScreen.choice;
    // With 3 choices offered and a stored choice of 5, the screen falls back to the first choice,
    // and that index is stored.
    if (choice < 0 || choice >= count) choice = 0;
    return list[choice];
}

}  // namespace

void PracticeChoiceName(const PracticeChoice& c, char* out, int size) {
    const char* part = c.boss ? kBossPart.get() : kStagePart.get();
    if (c.stageIndex == kExtraStage) {
        std::snprintf(out, size, kExtraChoice.get(), part);
    } else {
        // The index counts from 0, so index 1 with boss set is shown as stage 2 with the boss
        // part.
        std::snprintf(out, size, kStageChoice.get(), c.stageIndex + 1, part);
    }
}

namespace {

void DrawPracticeScreen(const PracticeChoice& c) {
    const PracticeScreen& s = g_practiceScreen;
    // An out-of-range cursor highlights the first row instead of reading past the table.
    DrawSettingsFrame(kTitle.get(), kRowY[s.cursor >= 0 && s.cursor < kRowCount ? s.cursor : 0]);
    char value[64];
    PracticeChoiceName(c, value, sizeof value);
    DrawSettingsRow(kRowY[kWhatRow], kWhatLabel.get(), value);
    const bool extra = c.stageIndex == kExtraStage;
    std::snprintf(value, sizeof value, kPlayersValue.get(), extra ? 2 : s.players);
    DrawSettingsRow(kRowY[kPlayersRow], kPlayersLabel.get(), value, extra);
    // PracticeMenuScene pulls powerStep into range before this draw, so the table index stays
    // valid.
    std::snprintf(value, sizeof value, kPowerValue.get(), PowerLevel(kPracticePowers[s.powerStep]));
    DrawSettingsRow(kRowY[kPowerRow], kPowerLabel.get(), value);
    std::snprintf(value, sizeof value, "%d", s.lives);
    DrawSettingsRow(kRowY[kLivesRow], kLivesLabel.get(), value);
    DrawSettingsRow(kRowY[kStartRow], kStartLabel.get(), "");
    DrawSettingsRow(kRowY[kBackRow], kBackLabel.get(), "");
    DrawSettingsHint(kHint.get());
}

// -1, 0 or +1 from left/right this frame.
int Sideways() {
    if (PressedOnEitherPad(&ButtonMap::left)) return -1;
    if (PressedOnEitherPad(&ButtonMap::right)) return 1;
    return 0;
}

// Steps a value inside [lo, hi], wrapping at the ends.
int Cycle(int value, int delta, int lo, int hi) {
    value += delta;
    // One step past an end lands on the other end: Cycle(5, 1, 1, 5) gives 1 and Cycle(0, -1, 0,
    // 4) gives 4. A larger delta goes to the far end, not around by remainder.
    if (value < lo) return hi;
    if (value > hi) return lo;
    return value;
}

void ChangeRow(int row, int delta, int count) {
    PracticeScreen& s = g_practiceScreen;
    switch (row) {
        case kWhatRow:
            s.choice = Cycle(s.choice, delta, 0, count - 1);
            break;
        case kPlayersRow:
            s.players = Cycle(s.players, delta, 1, 2);
            break;
        case kPowerRow:
            s.powerStep = Cycle(s.powerStep, delta, 0, kPowerSteps - 1);
            break;
        case kLivesRow:
            s.lives = Cycle(s.lives, delta, kPracticeMinLives, kPracticeMaxLives);
            break;
        default:
            // The action rows hold no value: no change and no sound.
            return;
    }
    RequestSe(se::Cursor);
}

}  // namespace

int OfferedPracticeChoices(PracticeChoice (&out)[14]) {
    int n = 0;
    // Each stage adds its course, then its boss battle, so the list stays in stage order with the
    // course first.
    for (int stage = 0; stage < kPracticeStages; ++stage) {
        // Stage 0 and its bosses are always there, whatever the progress says.
        if (stage == 0 || g_practiceProgress.stage[stage]) out[n++] = {false, stage};
        if (stage == 0 || g_practiceProgress.boss[stage]) out[n++] = {true, stage};
    }
    return n;
}

void ResetPracticeScreen() {
    g_practiceScreen = PracticeScreen{};
}

void PracticeMenuScene() {
    PracticeScreen& s = g_practiceScreen;
    // The guard runs before drawing and starting, since both index kPracticePowers with this step.
    if (s.powerStep < 0 || s.powerStep >= kPowerSteps) s.powerStep = 0;
    PracticeChoice list[14];
    const int count = OfferedPracticeChoices(list);
    DrawPracticeScreen(CurrentChoice(list, count));

    // When this reports true, no other key is taken in this frame.
    if (StepRowCursor(s.cursor, kRowCount)) return;
    const bool shot = PressedOnEitherPad(&ButtonMap::shot);
    if (PressedOnEitherPad(&ButtonMap::skip) || PressedOnEitherPad(&ButtonMap::pause) ||
        (s.cursor == kBackRow && shot)) {
        // The next visit opens on the first row.
        s.cursor = 0;
        g_game.scene = SCENE_EXTRAS_MENU;
        RequestSe(se::Decide);
        return;
    }
    if (s.cursor == kStartRow && shot) {
        const PracticeChoice c = CurrentChoice(list, count);
        RequestSe(se::Decide);
        // The cursor stays on this row: back from the game, a retry is one press.
        StartPracticeGame(c.boss ? PracticeKind::Boss : PracticeKind::Stage, c.stageIndex, s.players,
                          kPracticePowers[s.powerStep], s.lives);
        return;
    }
    // Shot on a value row steps it forward, like right.
    const int delta = shot ? 1 : Sideways();
    // The count bounds how far the stage choice wraps.
    if (delta != 0) ChangeRow(s.cursor, delta, count);
}

}  // namespace vm
