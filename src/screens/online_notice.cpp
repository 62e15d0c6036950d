/*
 * Builds and draws the online stall notice. FormatStallNotice writes the current language's
 * waiting line, with the seconds filled in, into a caller's buffer. DrawStallNotice formats into a
 * 96-byte buffer, draws an opaque band with a light line on each edge across the playfield, and
 * centres the text on it.
 */
#include "screens/online_notice.h"

#include <cstdio>
#include <cstring>

#include "assets/assets.h"
#include "core/language.h"
#include "platform/platform.h"

namespace vm {

namespace {

constexpr Text kWaitingText = {"通信を待っています（あと %d 秒）",
                               "Waiting for the other player (%d s left)"};

// In the middle of the playfield (above the status strip), on an opaque
// band: drawn again each pass over the same picture, it never darkens.
constexpr int kBandTop = 196, kBandBottom = 236, kPlayfieldWidth = 640;

}  // namespace

void FormatStallNotice(int secondsLeft, char* out, int size) {
    // snprintf cuts the text to fit size, ending it with a terminating zero.
    std::snprintf(out, static_cast<size_t>(size), kWaitingText.get(), secondsLeft);
}

void DrawStallNotice(int secondsLeft) {
    char text[96];
    FormatStallNotice(secondsLeft, text, sizeof text);
    // The Latin font is used only for English texts and only when it is loaded (a handle of 0 or
    // more).
    const int font = EnglishTexts() && g_assets.fontLatin >= 0 ? g_assets.fontLatin : g_assets.fontText;
    const int width = plat::GetDrawStringWidthToHandle(text, static_cast<int>(std::strlen(text)), font);
    plat::DrawBox(0, kBandTop, kPlayfieldWidth, kBandBottom, plat::GetColor(8, 10, 28), 1);
    plat::DrawBox(0, kBandTop, kPlayfieldWidth, kBandTop + 1, plat::GetColor(120, 140, 220), 1);
    plat::DrawBox(0, kBandBottom - 1, kPlayfieldWidth, kBandBottom, plat::GetColor(120, 140, 220), 1);
    const int lineHeight = plat::GetFontLineSpaceToHandle(font);
    // For example, a text 300 wide with a line height of 20 lands at x 170 and y (196+236-20)/2 =
    // 206.
    plat::DrawFormatStringToHandle((kPlayfieldWidth - width) / 2, (kBandTop + kBandBottom - lineHeight) / 2,
                                   plat::GetColor(255, 255, 255), font, "%s", text);
}

}  // namespace vm
