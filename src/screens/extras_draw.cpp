#include "screens/extras_draw.h"

#include <cstring>

#include "assets/assets.h"
#include "assets/sound.h"
#include "input/input.h"
#include "platform/platform.h"

namespace vm {

namespace {

constexpr int kLabelX = 60;
constexpr int kValueX = 330;
constexpr int kMaxSpacedChars = 64;  // a spaced line is a short caption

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
    int width = -tracking;
    for (const char* p = text; *p != 0 && count < kMaxSpacedChars;) {
        int n = 1;
        while (n < 4 && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) ++n;
        Glyph& g = glyphs[count++];
        std::memcpy(g.bytes, p, n);
        g.bytes[n] = 0;
        g.width = plat::GetDrawStringWidthToHandle(p, n, font);
        width += g.width + tracking;
        p += n;
    }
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
    plat::DrawGraph(0, cursorY, g_assets.configCursorImage, 1);
}

void DrawSettingsRow(int y, const char* label, const char* value, bool dim) {
    plat::DrawFormatStringToHandle(kLabelX, y + 5, g_assets.colorWhite, g_assets.fontText, "%s", label);
    if (value != nullptr && value[0] != '\0') {
        const unsigned colour = dim ? plat::GetColor(150, 150, 170) : plat::GetColor(255, 224, 140);
        plat::DrawFormatStringToHandle(kValueX, y + 5, colour, g_assets.fontText, "%s", value);
    }
}

void DrawSettingsHint(const char* text) {
    DrawTextCentredAt(320, 446, g_assets.fontSmall, text, plat::GetColor(200, 216, 255));
}

bool StepRowCursor(int& cursor, int rows) {
    if (PressedOnEitherPad(&ButtonMap::up)) {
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
