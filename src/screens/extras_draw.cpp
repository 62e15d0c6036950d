/*
 * Drawing helpers shared by the settings-style screens, plus one cursor step. Text is centred by
 * measuring its width in the given font and starting half that width left of x. The spaced variant
 * measures each UTF-8 character on its own so that it can add tracking between characters.
 * DrawSettingsFrame lays down the backdrop, the title and the highlight bar; callers then draw
 * rows and a hint over it. StepRowCursor is the only function here that reads input and plays a
 * sound.
 */
#include "screens/extras_draw.h"

#include <algorithm>
#include <cstring>

#include "assets/assets.h"
#include "assets/sound.h"
#include "input/input.h"
#include "platform/platform.h"

namespace vm {

namespace {

constexpr int kLabelX = 60;
constexpr int kValueX = 330;
// This bounds the glyph array on the stack. Characters past the 64th are dropped rather than
// drawn.
constexpr int kMaxSpacedChars = 64;  // a spaced line is a short caption
// Inside the frames of the settings screens' panels (x 20..620).
constexpr int kPanelLeft = 22;
constexpr int kPanelRight = 618;
constexpr int kBarHeight = 30;

}  // namespace

void DrawTextCentredAt(int x, int y, int font, const char* text, unsigned color) {
    const int w = plat::GetDrawFormatStringWidthToHandle(font, "%s", text);
    plat::DrawFormatStringToHandle(x - w / 2, y, color, font, "%s", text);
}

void DrawSpacedTextCentredAt(int x, int y, int font, const char* text, unsigned color, int tracking) {
    // Each UTF-8 character is measured once and drawn on its own.
    struct Glyph {
        char bytes[5];
        int width;
    };
    Glyph glyphs[kMaxSpacedChars];
    int count = 0;
    // The width starts at minus one tracking so that tracking is counted only between characters.
    // For example, three 10 px glyphs with tracking 2 give -2 + 3 × 12 = 34, which equals 30 + 2 ×
    // 2.
    int width = -tracking;
    for (const char* p = text; *p != 0 && count < kMaxSpacedChars;) {
        int n = 1;
        while (n < 4 && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) ++n;
        Glyph& g = glyphs[count++];
        std::memcpy(g.bytes, p, n);
        g.bytes[n] = 0;
        // The width is measured on the n bytes in place in the source text. Each glyph is then
        // drawn at this width plus tracking, so the drawn run matches the total used for centring.
        g.width = plat::GetDrawStringWidthToHandle(p, n, font);
        width += g.width + tracking;
        p += n;
    }
    // The run starts half its total width left of x. For example, x 320 and width 34 start the run
    // at 303.
    int left = x - width / 2;
    for (int i = 0; i < count; ++i) {
        plat::DrawFormatStringToHandle(left, y, color, font, "%s", glyphs[i].bytes);
        left += glyphs[i].width + tracking;
    }
}

void DrawSettingsFrame(const char* title, int cursorY) {
    plat::SetDrawBright(255, 255, 255);
    plat::DrawGraph(0, 0, g_assets.configBackImage, 0);
    DrawTextCentredAt(320, 46, g_assets.fontBold, title, plat::GetColor(255, 232, 176));
    DrawPanelBar(cursorY);
}

void DrawPanelBar(int y) {
    // The bar picture spans the screen; only its part inside the panels'
    // frames is drawn.
    plat::DrawRectGraphF(static_cast<float>(kPanelLeft), static_cast<float>(y), kPanelLeft, 0,
                         kPanelRight - kPanelLeft, kBarHeight, g_assets.configCursorImage, 1);
}

void DrawSettingsRow(int y, const char* label, const char* value, bool dim) {
    plat::DrawFormatStringToHandle(kLabelX, y + 5, g_assets.colorWhite, g_assets.fontText, "%s", label);
    // A null or empty value draws only the label, as the action rows need.
    if (value != nullptr && value[0] != '\0') {
        const unsigned colour = dim ? plat::GetColor(150, 150, 170) : plat::GetColor(255, 224, 140);
        plat::DrawFormatStringToHandle(kValueX, y + 5, colour, g_assets.fontText, "%s", value);
    }
}

void DrawSettingsHint(const char* text) {
    DrawTextCentredAt(320, 446, g_assets.fontSmall, text, plat::GetColor(200, 216, 255));
}

void DrawQuestionPanel(int top, int bottom) {
    constexpr int kLeft = 150;
    constexpr int kRight = 490;
    // The translucent fill comes first. The blend mode is then reset before the outline, so the
    // frame and everything drawn after it are not left translucent.
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, 225);
    plat::DrawBox(kLeft, top, kRight, bottom, plat::GetColor(14, 18, 38), 1);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
    plat::DrawBox(kLeft, top, kRight, bottom, plat::GetColor(150, 160, 190), 0);
}

void DrawAnswers(const char* const* answers, int count, int y, int step, int cursor) {
    int widest = 0;
    for (int i = 0; i < count; ++i)
        widest = std::max(widest, plat::GetDrawFormatStringWidthToHandle(g_assets.fontText, "%s", answers[i]));
    // A cursor outside 0..count-1 draws no bar, so the answers show with none chosen.
    if (cursor >= 0 && cursor < count) {
        const int top = y + step * cursor - 5;
        plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, 100);
        // The bar reaches 20 px past the widest answer on each side but is never narrower than 160
        // px. For example, a widest answer of 100 px gives a half-width of 70, which is raised to
        // 80.
        const int half = std::max(widest / 2 + 20, 80);
        plat::DrawBox(320 - half, top, 320 + half, top + 28, g_assets.colorRed, 1);
        plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
    }
    for (int i = 0; i < count; ++i) DrawTextCentredAt(320, y + step * i, g_assets.fontText, answers[i], g_assets.colorWhite);
}

bool StepRowCursor(int& cursor, int rows) {
    if (PressedOnEitherPad(&ButtonMap::up)) {
        // Both ends wrap: up from row 0 goes to rows-1, and down from the last row goes to 0. Up
        // is checked first, so pressing up and down together moves up.
        cursor = cursor > 0 ? cursor - 1 : rows - 1;
    } else if (PressedOnEitherPad(&ButtonMap::down)) {
        cursor = cursor < rows - 1 ? cursor + 1 : 0;
    } else {
        return false;
    }
    RequestSe(se::Cursor);
    return true;
}

}  // namespace vm
