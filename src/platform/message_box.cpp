// Message boxes drawn in the game's own window with the game's font, so that
// the Japanese texts read on every desktop whatever fonts the system's own
// dialogs have. The window backend runs the box; this file keeps its state,
// its answers and its drawing, which the headless tests can reach.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"

namespace plat::detail {
namespace {

// Keys that answer a box, by scan code.
constexpr int kKeyEscape = 0x01;
constexpr int kKeyTab = 0x0F;
constexpr int kKeyY = 0x15;
constexpr int kKeyReturn = 0x1C;
constexpr int kKeyZ = 0x2C;
constexpr int kKeyN = 0x31;
constexpr int kKeySpace = 0x39;
constexpr int kKeyPadEnter = 0x9C;
constexpr int kKeyUp = 0xC8;
constexpr int kKeyLeft = 0xCB;
constexpr int kKeyRight = 0xCD;
constexpr int kKeyDown = 0xD0;

// Pad state bits.
constexpr int kPadDown = 1 << 0;
constexpr int kPadLeft = 1 << 1;
constexpr int kPadRight = 1 << 2;
constexpr int kPadUp = 1 << 3;
constexpr int kPadButton1 = 1 << 4;  // the shot button by default
constexpr int kPadButton2 = 1 << 5;
constexpr int kPadStart = 1 << 10;  // button 7, the pause button by default

// Sizes, in screen pixels.
constexpr int kScreenMargin = 16;
constexpr int kMargin = 20;
constexpr int kMinPanelW = 300;
// 608 pixels: the screen's width less a 16-pixel margin on each side.
constexpr int kMaxPanelW = kScreenW - 2 * kScreenMargin;
constexpr int kMinButtonW = 96;
constexpr int kButtonGap = 16;

// Colours (0xRRGGBB).
constexpr unsigned kDimAlpha = 150;
constexpr unsigned kPanelFill = 0x161E34;
constexpr unsigned kPanelEdge = 0x96AAD2;
constexpr unsigned kTitleFill = 0x2C3A60;
constexpr unsigned kCaptionText = 0xEBF0FF;
constexpr unsigned kBodyText = 0xE6E6E6;
constexpr unsigned kButtonFill = 0x28324E;
constexpr unsigned kButtonEdge = 0x6E7DA0;
constexpr unsigned kButtonText = 0xC8CDDC;
constexpr unsigned kFocusFill = 0xD6AA50;
constexpr unsigned kFocusText = 0x141420;

// Only the low four bits choose the buttons, so flags in higher bits do not matter; every value
// but MB_YESNO gives a single OK.
bool IsYesNo(int type) {
    return (type & 0x0F) == MB_YESNO;
}

// Length of the UTF-8 sequence that starts with byte c (1 for a stray byte).
size_t SequenceLength(unsigned char c) {
    // Lead bytes 0xF0 to 0xF7 start four bytes, 0xE0 to 0xEF three and 0xC0 to 0xDF two; any other
    // byte counts as one, so a broken sequence still advances.
    if (c >= 0xF0 && c < 0xF8) return 4;
    if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0) return 2;
    return 1;
}

// Fill and Frame turn a rectangle into the two corners DrawBox takes, the far one at x+w, y+h, and
// differ only in its last argument.
void Fill(const SDL_Rect& r, unsigned colour) {
    DrawBox(r.x, r.y, r.x + r.w, r.y + r.h, colour, 1);
}

void Frame(const SDL_Rect& r, unsigned colour) {
    DrawBox(r.x, r.y, r.x + r.w, r.y + r.h, colour, 0);
}

}  // namespace

// Each paragraph between newlines is cut from the front while it is too wide; every paragraph,
// even an empty one, yields at least one line.
std::vector<std::string> WrapText(int fontHandle, const std::string& text, int maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= lets an empty text give one empty line and a trailing newline give a final empty
    // line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string rest = text.substr(start, end - start);
        // Break a paragraph too wide for the box: after its last space that
        // fits, or between two characters where there is none (Japanese).
        while (TextWidth(fontHandle, rest.c_str()) > maxWidth) {
            size_t fit = 0;
            size_t lastSpace = std::string::npos;
            // Grows the prefix one UTF-8 sequence at a time, measuring it each time, so a cut
            // never splits a character; lastSpace keeps the last space inside the fitting prefix.
            for (size_t i = 0; i < rest.size();) {
                const size_t next =
                    std::min(rest.size(), i + SequenceLength(static_cast<unsigned char>(rest[i])));
                if (TextWidth(fontHandle, rest.substr(0, next).c_str()) > maxWidth) break;
                if (rest[i] == ' ') lastSpace = i;
                fit = next;
                i = next;
            }
            // A first character wider than the box is taken alone anyway, so that each pass
            // shortens rest and the loop ends.
            if (fit == 0) fit = std::min(rest.size(), SequenceLength(static_cast<unsigned char>(rest[0])));
            size_t cut = fit;
            size_t resume = fit;
            // With 'aa b' fitting but not 'aa bb', fit is 4 and lastSpace 2: the line is 'aa', the
            // space is dropped and 'bb' remains. A space at 0 is not used, since it would give an
            // empty line.
            if (lastSpace != std::string::npos && lastSpace > 0 && fit < rest.size()) {
                cut = lastSpace;
                resume = lastSpace + 1;
            }
            lines.push_back(rest.substr(0, cut));
            rest.erase(0, resume);
        }
        lines.push_back(rest);
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

// labels_ and answers_ run in parallel and focus_ indexes both; a null text or caption becomes
// empty.
MessageBoxDialog::MessageBoxDialog(const char* text, const char* caption, int type)
    : text_(text ? text : ""), caption_(caption ? caption : ""), type_(type) {
    if (IsYesNo(type)) {
        labels_ = {"Yes", "No"};
        answers_ = {IDYES, IDNO};
    } else {
        labels_ = {"OK"};
        answers_ = {IDOK};
    }
}

int MessageBoxDialog::EscapeAnswer() const {
    return DefaultAnswer(type_);
}

// Arrows stop at the ends instead of wrapping; with the single OK button the focus stays 0.
void MessageBoxDialog::Move(int step) {
    const int count = static_cast<int>(answers_.size());
    focus_ = std::clamp(focus_ + step, 0, count - 1);
}

void MessageBoxDialog::KeyDown(int scanCode) {
    if (Answered()) return;
    const bool yesNo = IsYesNo(type_);
    switch (scanCode) {
        case kKeyLeft:
        case kKeyUp:
            Move(-1);
            break;
        case kKeyRight:
        case kKeyDown:
            Move(1);
            break;
        case kKeyTab:
            // Tab wraps: from No (1) it goes back to Yes (0).
            focus_ = (focus_ + 1) % static_cast<int>(answers_.size());
            break;
        case kKeyReturn:
        case kKeyPadEnter:
        case kKeySpace:
        case kKeyZ:
            answer_ = answers_[focus_];
            break;
        case kKeyEscape:
            answer_ = EscapeAnswer();
            break;
        case kKeyY:
            if (yesNo) answer_ = IDYES;
            break;
        case kKeyN:
            if (yesNo) answer_ = IDNO;
            break;
        default:
            break;
    }
}

void MessageBoxDialog::PadDown(int bits) {
    // When several bits arrive together, choosing wins over cancelling and both win over moving.
    if (Answered() || bits == 0) return;
    if (bits & (kPadButton1 | kPadStart)) {
        answer_ = answers_[focus_];
    } else if (bits & kPadButton2) {
        answer_ = EscapeAnswer();
    } else if (bits & (kPadLeft | kPadUp)) {
        Move(-1);
    } else if (bits & (kPadRight | kPadDown)) {
        Move(1);
    }
}

// A box closed unanswered gets No for Yes/No and OK otherwise, the same as Escape.
void MessageBoxDialog::Dismiss() {
    if (!Answered()) answer_ = DefaultAnswer(type_);
}

const MessageBoxDialog::Layout& MessageBoxDialog::Place() {
    // The layout is worked out on the first call and reused, so the text and font it measured are
    // fixed from then on.
    if (placed_) return layout_;
    placed_ = true;
    Layout& L = layout_;
    L.font = MessageBoxFont();
    // At least 1, since the line count below divides by it.
    const int lineH = std::max(1, FontLineHeight(L.font));
    L.lineH = lineH;

    const int titleH = lineH + 10;
    const int buttonH = lineH + 12;
    int buttonW = kMinButtonW;
    // Every button takes the widest label plus 16 pixels on each side, never less than 96: Yes and
    // No at the minimum make 2*96+16 = 208 pixels.
    for (const std::string& label : labels_)
        buttonW = std::max(buttonW, TextWidth(L.font, label.c_str()) + 32);
    const int count = static_cast<int>(labels_.size());
    const int buttonsW = count * buttonW + (count - 1) * kButtonGap;

    const int innerMax = kMaxPanelW - 2 * kMargin;
    L.lines = WrapText(L.font, text_, innerMax);
    // A text too long for the screen keeps the lines that fit.
    const int maxLines = std::max(1, (kScreenH - 2 * kScreenMargin - titleH - buttonH - 3 * kMargin) / lineH);
    // With a 20-pixel line the title is 30 and the buttons 32 high, so (480-32-30-32-60)/20 = 16
    // lines are kept.
    if (static_cast<int>(L.lines.size()) > maxLines) L.lines.resize(static_cast<size_t>(maxLines));

    int contentW = std::max(buttonsW, TextWidth(L.font, caption_.c_str()));
    for (const std::string& line : L.lines) contentW = std::max(contentW, TextWidth(L.font, line.c_str()));
    // The panel is at least 300 and at most 608 pixels wide, whatever the content.
    const int panelW = std::clamp(contentW + 2 * kMargin, kMinPanelW, kMaxPanelW);
    // Title, margin, text lines, margin, buttons, margin: 16 lines of 20 pixels make 442, within
    // the 448 the screen margins leave.
    const int panelH =
        titleH + kMargin + static_cast<int>(L.lines.size()) * lineH + kMargin + buttonH + kMargin;

    L.panel = SDL_Rect{(kScreenW - panelW) / 2, (kScreenH - panelH) / 2, panelW, panelH};
    L.title = SDL_Rect{L.panel.x, L.panel.y, panelW, titleH};
    L.textX = L.panel.x + kMargin;
    L.textY = L.title.y + titleH + kMargin;
    // The button row is centred across the panel and sits one margin above its bottom edge.
    const int buttonsX = L.panel.x + (panelW - buttonsW) / 2;
    const int buttonsY = L.panel.y + panelH - kMargin - buttonH;
    L.buttons.clear();
    for (int i = 0; i < count; ++i) {
        L.buttons.push_back(SDL_Rect{buttonsX + i * (buttonW + kButtonGap), buttonsY, buttonW, buttonH});
    }
    return layout_;
}

void MessageBoxDialog::Draw(int background) {
    const Layout& L = Place();
    // The game's blending and brightness are set aside for the box and restored by PopDrawState at
    // the end.
    PushPlainDrawState();
    if (background >= 0) {
        DrawGraph(0, 0, background, 0);
    } else {
        Fill(SDL_Rect{0, 0, kScreenW, kScreenH}, 0x000000);
    }
    // The frame behind stays visible but dimmed, so the box stands out.
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, kDimAlpha);
    Fill(SDL_Rect{0, 0, kScreenW, kScreenH}, 0x000000);
    // Back to opaque drawing so the panel and buttons cover the dimmed frame fully.
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 255);

    Fill(L.panel, kPanelFill);
    Fill(L.title, kTitleFill);
    Frame(L.panel, kPanelEdge);
    // Centres the caption in the title bar: 30 high with a 20-pixel line leaves 5 above.
    const int textGap = (L.title.h - L.lineH) / 2;
    DrawText(L.title.x + kMargin / 2, L.title.y + textGap, kCaptionText, L.font, caption_.c_str());
    for (size_t i = 0; i < L.lines.size(); ++i) {
        DrawText(L.textX, L.textY + static_cast<int>(i) * L.lineH, kBodyText, L.font, L.lines[i].c_str());
    }
    for (size_t i = 0; i < L.buttons.size(); ++i) {
        const SDL_Rect& b = L.buttons[i];
        const bool focused = static_cast<int>(i) == focus_;
        Fill(b, focused ? kFocusFill : kButtonFill);
        Frame(b, focused ? kPanelEdge : kButtonEdge);
        const int w = TextWidth(L.font, labels_[i].c_str());
        DrawText(b.x + (b.w - w) / 2, b.y + (b.h - L.lineH) / 2, focused ? kFocusText : kButtonText, L.font,
                 labels_[i].c_str());
    }
    PopDrawState();
}

}  // namespace plat::detail
