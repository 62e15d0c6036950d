// Drawing and the cursor shared by the sub-menu, the practice screen and the
// assist screen.
#pragma once

namespace vm {

// Text centred on x, its top at y.
void DrawTextCentredAt(int x, int y, int font, const char* text, unsigned color);
// The same with `tracking` more pixels between characters (UTF-8 text, its
// first 64 characters).
void DrawSpacedTextCentredAt(int x, int y, int font, const char* text, unsigned color, int tracking);

// The settings-style screen: the configuration screen's backdrop (an upper
// panel for the values, y 40..240, a lower one for the actions, y 275..440),
// a title, and the highlight bar at cursorY.
void DrawSettingsFrame(const char* title, int cursorY);
// The highlight bar of the menus and settings screens at y, inside the
// panels' frames: the one bar every list of rows uses.
void DrawPanelBar(int y);

// The game's questions (continue, save the replay) and their messages: a
// framed panel across the middle of the screen from top to bottom, and the
// answers centred in it from y, one every `step` pixels, the chosen one on
// the translucent red bar the pause menu uses.
void DrawQuestionPanel(int top, int bottom);
void DrawAnswers(const char* const* answers, int count, int y, int step, int cursor);

// Row places on that backdrop: up to four value rows in the upper panel,
// up to three action rows in the lower one.
inline constexpr int kSettingsValueRowY[4] = {80, 118, 156, 194};
inline constexpr int kSettingsActionRowY[3] = {290, 330, 370};

// One settings row: its label at the left and its value (may be empty) at
// valueX; `dim` greys out a value that cannot be changed.
void DrawSettingsRow(int y, const char* label, const char* value, bool dim = false);

// The short hint line at the bottom of a settings screen.
void DrawSettingsHint(const char* text);

// Up and down on either pad move the cursor over `rows` rows, wrapping at
// both ends, with the cursor sound. True when it moved.
bool StepRowCursor(int& cursor, int rows);

}  // namespace vm
