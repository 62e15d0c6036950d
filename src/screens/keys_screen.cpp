/*
 * Runs the keyboard key binding screen: a table of actions against the two players, followed by a
 * Restore row and a Back row. Each frame KeysScene counts down the note, clamps the cursor and
 * column, draws, and then acts by phase. In the choosing phase it moves the cursor or column or
 * starts a rebind. While waiting for a key it takes the next keyboard key to go down and checks it
 * against the current bindings. While waiting for release it ignores input until every key is up.
 * Accepted keys and restored defaults take effect at once and are written to keys.cfg; a failed
 * write only shows a note. All state lives in g_keysScreen and is cleared on leaving.
 */
#include "screens/keys_screen.h"

#include <cstdio>

#include "assets/assets.h"
#include "assets/sound.h"
#include "core/language.h"
#include "input/input.h"
#include "input/key_bindings.h"
#include "platform/platform.h"
#include "screens/extras_draw.h"

namespace vm {

namespace {


// The two action rows come after the kKeySlotCount table rows. A cursor below kKeySlotCount names
// a key slot, and the two values after it name Restore and Back.
constexpr int kRestoreRow = kKeySlotCount;
constexpr int kBackRow = kKeySlotCount + 1;
constexpr int kRowCount = kKeySlotCount + 2;

// The phase is stored as a plain int in KeysScreen, so KeysScene treats any unknown value as
// choosing.
enum Phase { kChoosing = 0, kWaitingForKey = 1, kWaitingForRelease = 2 };
enum Note { kNoNote = 0, kNoteTaken, kNoteReserved, kNoteRestored, kNoteNotSaved };
// How long a note stays under the table: three seconds.
constexpr int kNoteFrames = 180;

// The table fills the upper panel: the title and the players' names on its
// first line, then an action per row, a column per player.
constexpr int kTitleY = 46;
constexpr int kFirstRowY = 70;
constexpr int kRowStep = 16;
constexpr int kLabelX = 50;
constexpr int kColumnX[2] = {320, 470};
constexpr int kColumnWidth = 140;
constexpr int kNoteY = 376;

// Each row is 16 px below the one before. For example, row 2 sits at 70 + 32 = 102.
int RowY(int row) {
    return kFirstRowY + kRowStep * row;
}

const char* PlayerName(int pad) {
    return pad == 0 ? "1P" : "2P";
}

void DrawCellHighlight(int column, int row) {
    // The small face sets its letters a few pixels below the line's top.
    const int x = kColumnX[column] - 8;
    const int y = RowY(row) + 1;
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, 90);
    // The box covers one row plus 2 px and starts a pixel below the row's top.
    const int bottom = y + kRowStep + 2;
    plat::DrawBox(x, y, x + kColumnWidth, bottom, plat::GetColor(255, 216, 144), 1);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
    plat::DrawBox(x, y, x + kColumnWidth, bottom, plat::GetColor(255, 224, 140), 0);
}

void DrawTable(const KeysScreen& s) {
    const unsigned gold = plat::GetColor(255, 224, 140);
    const unsigned white = g_assets.colorWhite;
    plat::DrawFormatStringToHandle(kLabelX, kTitleY, plat::GetColor(255, 232, 176), g_assets.fontBold, "%s",
                                   Pick("キーボードのキー設定", "Keyboard keys"));
    for (int pad = 0; pad < 2; ++pad) {
        plat::DrawFormatStringToHandle(kColumnX[pad], kTitleY, gold, g_assets.fontBold, "%s",
                                       PlayerName(pad));
    }
    // The highlight is drawn before the labels so the text lies over it. When the cursor is on the
    // action rows, the table gets no highlight.
    if (s.cursor < kKeySlotCount) DrawCellHighlight(s.column, s.cursor);
    for (int slot = 0; slot < kKeySlotCount; ++slot) {
        const int y = RowY(slot);
        plat::DrawFormatStringToHandle(kLabelX, y, white, g_assets.fontSmall, "%s", KeySlotLabel(slot));
        for (int pad = 0; pad < 2; ++pad) {
            // The cell being rebound shows the prompt in gold instead of its current key.
            const bool asking = s.phase == kWaitingForKey && s.cursor == slot && s.column == pad;
            const char* text = asking ? Pick("新しいキーを…", "Press a key") : KeyLabel(BoundKey(pad, slot));
            plat::DrawFormatStringToHandle(kColumnX[pad], y, asking ? gold : white, g_assets.fontSmall, "%s",
                                           text);
        }
    }
}

void DrawNote(const KeysScreen& s) {
    char text[160];
    const unsigned warm = plat::GetColor(255, 170, 150);
    unsigned colour = warm;
    // The waiting prompt takes priority over any note, whatever the note's timer shows.
    if (s.phase == kWaitingForKey) {
        std::snprintf(text, sizeof text, "%s",
                      Pick("新しいキーを押してください（パッドのボタンでやめます）",
                           "Press the new key (a pad button cancels)"));
        colour = plat::GetColor(255, 224, 140);
    } else if (s.noteFrames <= 0) {
        return;
    } else if (s.note == kNoteTaken) {
        std::snprintf(text, sizeof text,
                      Pick("そのキーは%sの「%s」に使われています", "That key is already used for %s %s"),
                      PlayerName(s.notePad), KeySlotLabel(s.noteSlot));
    } else if (s.note == kNoteReserved) {
        std::snprintf(text, sizeof text, "%s",
                      Pick("そのキーはゲームが使うため選べません", "That key is reserved"));
    } else if (s.note == kNoteRestored) {
        std::snprintf(text, sizeof text, "%s", Pick("初期設定のキーに戻しました", "Default keys restored"));
        colour = plat::GetColor(200, 216, 255);
    } else if (s.note == kNoteNotSaved) {
        std::snprintf(text, sizeof text, "%s",
                      Pick("キーを保存できませんでした（この起動中は有効です）",
                           "The keys could not be saved (they work until the game ends)"));
    } else {
        return;
    }
    DrawTextCentredAt(320, kNoteY, g_assets.fontSmall, text, colour);
}

void DrawKeysScreen(const KeysScreen& s) {
    // A bar at y -100 is drawn off the screen, so the settings bar shows only on the two action
    // rows.
    const int barY = s.cursor == kRestoreRow ? kSettingsActionRowY[0]
                     : s.cursor == kBackRow  ? kSettingsActionRowY[1]
                                             : -100;  // the table has its own highlight
    DrawSettingsFrame("", barY);
    DrawTable(s);
    DrawSettingsRow(kSettingsActionRowY[0], Pick("初期設定に戻す", "Restore defaults"), "");
    DrawSettingsRow(kSettingsActionRowY[1], Pick("戻る", "Back"), "");
    DrawNote(s);
    DrawSettingsHint(Pick("ショットで選んで新しいキーを押す　左右で1P・2P",
                          "Shot, then the new key   Left / right: 1P or 2P"));
}

void ShowNote(KeysScreen& s, int note) {
    s.note = note;
    s.noteFrames = kNoteFrames;
}

// Keeps the keys chosen so far; a failed write says so, the keys still work.
void SaveKeys(KeysScreen& s) {
    if (!WriteKeyBindings()) ShowNote(s, kNoteNotSaved);
}

// The key pressed while waiting: taken, refused or kept as it was.
void TakeKey(KeysScreen& s, int key) {
    // The check is made against the bindings as they are now, for this column and slot.
    const KeyCheck check = CheckKey(CurrentKeyBindings(), s.column, s.cursor, key);
    switch (check.verdict) {
        case KeyVerdict::Accepted: {
            KeyBindings keys = CurrentKeyBindings();
            // The whole binding table is copied, one cell is changed, and the table is set back.
            keys.key[s.column][s.cursor] = key;
            SetKeyBindings(keys);
            // Clearing the timer drops any earlier note. A failed save just below then shows its
            // own note instead.
            s.noteFrames = 0;
            SaveKeys(s);
            RequestSe(se::Decide);
            break;
        }
        // Pressing the key the cell already has changes nothing and writes no file.
        case KeyVerdict::Unchanged:
            s.noteFrames = 0;
            break;
        case KeyVerdict::Taken:
            ShowNote(s, kNoteTaken);
            // The conflicting player and slot are stored after ShowNote, for the note's text.
            s.notePad = check.pad;
            s.noteSlot = check.slot;
            break;
        case KeyVerdict::Reserved:
            ShowNote(s, kNoteReserved);
            break;
    }
}

bool AnyPadButtonPressed() {
    for (int pad = 0; pad < 2; ++pad) {
        // Only button indices 4 to 15 are polled, so indices 0 to 3 never cancel the wait.
        for (int b = 4; b < 16; ++b) {
            if (CheckStatePad(pad, b) == 1) return true;
        }
    }
    return false;
}

void Leave(KeysScreen& s) {
    RequestSe(se::Decide);
    // The whole screen state is reset on leaving, so the next visit starts on the first row, in
    // the first player's column, with no note.
    s = KeysScreen{};
    g_game.scene = SCENE_CONFIG;
}

void Choose(KeysScreen& s) {
    // A cursor move uses up the frame, so a shot in the same frame is not also taken.
    if (StepRowCursor(s.cursor, kRowCount)) return;
    if (s.cursor < kKeySlotCount &&
        (PressedOnEitherPad(&ButtonMap::left) || PressedOnEitherPad(&ButtonMap::right))) {
        // With two columns, left and right both flip between 0 and 1.
        s.column = 1 - s.column;
        RequestSe(se::Cursor);
        return;
    }
    if (PressedOnEitherPad(&ButtonMap::skip) || PressedOnEitherPad(&ButtonMap::pause)) {
        Leave(s);
        return;
    }
    if (!PressedOnEitherPad(&ButtonMap::shot)) return;
    if (s.cursor == kBackRow) {
        Leave(s);
    } else if (s.cursor == kRestoreRow) {
        // The Restore note is set first. SaveKeys runs after it, so a failed write replaces that
        // note with the failure note.
        SetKeyBindings(kDefaultKeyBindings);
        ShowNote(s, kNoteRestored);
        SaveKeys(s);
        RequestSe(se::Decide);
    } else {
        s.phase = kWaitingForKey;
        s.noteFrames = 0;
        RequestSe(se::Decide);
    }
}

}  // namespace

void ResetKeysScreen() {
    g_keysScreen = KeysScreen{};
}

void KeysScene() {
    KeysScreen& s = g_keysScreen;
    // The cursor and column are clamped before drawing, so any column other than 1 becomes 0 and
    // the table lookups stay in range.
    if (s.noteFrames > 0) s.noteFrames -= 1;
    if (s.cursor < 0 || s.cursor >= kRowCount) s.cursor = 0;
    s.column = s.column == 1 ? 1 : 0;
    DrawKeysScreen(s);
    switch (s.phase) {
        case kWaitingForKey:
            // The keyboard as it is, not as the players' keys read it: any key
            // may be the new one. The shot key that opened the question is
            // still held then, and only a key going down counts.
            if (const int key = KeyboardKeyPressed()) {
                TakeKey(s, key);
                // Whatever the verdict, the screen waits for release, so the key just pressed is
                // not read as menu input.
                s.phase = kWaitingForRelease;
            } else if (AnyPadButtonPressed()) {
                // A pad button ends the wait without changing anything.
                s.phase = kChoosing;
            }
            break;
        case kWaitingForRelease:
            // The key just pressed reads as its new action once the keys
            // change: nothing counts until every key is let go.
            if (!KeyboardKeyHeld()) s.phase = kChoosing;
            break;
        default:
            // Any phase other than the two waiting ones is normalised to choosing before input is
            // handled.
            s.phase = kChoosing;
            Choose(s);
            break;
    }
}

}  // namespace vm
