// Message boxes drawn in the game's window: how keys and pads answer them,
// how the text is laid out, and what the box looks like over the frame.
#include <set>
#include <string>
#include <vector>

#include "platform/fixtures.h"
#include "platform/internal.h"

namespace plat_test {
namespace {

using plat::detail::MessageBoxDialog;

// The start-up question and caption are shared by several tests; the layout test expects this text
// to fit on a single line inside the panel.
constexpr const char* kQuestion = "フルスクリーンモードで起動しますか?";
constexpr const char* kQuestionCaption = "スクリーン設定";
// The flags are OR-ed into one type value; such a box has two buttons with Yes first, which the
// drawing test checks through buttons.size() == 2.
constexpr int kYesNo = plat::MB_YESNO | plat::MB_ICONQUESTION;

// Scan codes the box answers to.
constexpr int kEscape = 0x01, kTab = 0x0F, kY = 0x15, kReturn = 0x1C, kA = 0x1E, kZ = 0x2C, kN = 0x31,
              kSpace = 0x39, kPadEnter = 0x9C, kUp = 0xC8, kLeft = 0xCB, kRight = 0xCD, kDown = 0xD0;
// Pad state bits.
constexpr int kPadDown = 1 << 0, kPadLeft = 1 << 1, kPadRight = 1 << 2, kButton1 = 1 << 4, kButton2 = 1 << 5,
              kStart = 1 << 10;

// Each case builds a fresh box, feeds its inputs in order, then checks both whether the box was
// answered and with what, so focus and answers never carry over from one case to the next.
TEST(MessageBoxDialog, KeysAndPadsAnswerAsBefore) {
    // Tagging each event as key or pad lets one case mix both, as the OK-box case that presses
    // Right on the keyboard and then pad button 1.
    struct Input {
        bool pad;
        int value;
    };
    auto key = [](int code) { return Input{false, code}; };
    auto pad = [](int bits) { return Input{true, bits}; };
    struct Case {
        const char* what;
        int type;
        std::vector<Input> inputs;
        int answer;  // 0: not answered yet
    };
    // Together the cases fix the focus rules. Focus starts on the first button. Right and Down
    // move it on, and Left and Up move it back, stopping at the ends: Right twice stays on No, and
    // Up on Yes stays. Tab moves round, so two Tabs with two buttons land on Yes again. Escape and
    // pad button 2 answer No. Y and N answer directly whatever has the focus. After the first
    // answer, later input is ignored.
    const Case cases[] = {
        {"Return takes the first button, Yes", kYesNo, {key(kReturn)}, plat::IDYES},
        {"keypad Enter", kYesNo, {key(kPadEnter)}, plat::IDYES},
        {"Escape answers No", kYesNo, {key(kEscape)}, plat::IDNO},
        {"Right then Return", kYesNo, {key(kRight), key(kReturn)}, plat::IDNO},
        {"Down then Z", kYesNo, {key(kDown), key(kZ)}, plat::IDNO},
        {"Right, Right stays on No", kYesNo, {key(kRight), key(kRight), key(kSpace)}, plat::IDNO},
        {"Right, Left back to Yes", kYesNo, {key(kRight), key(kLeft), key(kReturn)}, plat::IDYES},
        {"Up on Yes stays", kYesNo, {key(kUp), key(kReturn)}, plat::IDYES},
        {"Tab moves round", kYesNo, {key(kTab), key(kTab), key(kReturn)}, plat::IDYES},
        {"N and Y answer directly", kYesNo, {key(kRight), key(kY)}, plat::IDYES},
        {"N", kYesNo, {key(kN)}, plat::IDNO},
        {"other keys do nothing", kYesNo, {key(kA), key(0x3B), key(0)}, 0},
        {"pad button 1 takes the focus", kYesNo, {pad(kButton1)}, plat::IDYES},
        {"pad right then Start", kYesNo, {pad(kPadRight), pad(kStart)}, plat::IDNO},
        {"pad down, left, button 1", kYesNo, {pad(kPadDown), pad(kPadLeft), pad(kButton1)}, plat::IDYES},
        {"pad button 2 cancels", kYesNo, {pad(kButton2)}, plat::IDNO},
        {"nothing pressed", kYesNo, {pad(0)}, 0},
        {"OK box: Return", plat::MB_OK, {key(kReturn)}, plat::IDOK},
        {"OK box: Escape", plat::MB_OK, {key(kEscape)}, plat::IDOK},
        {"OK box: Right, then button 1", plat::MB_OK, {key(kRight), pad(kButton1)}, plat::IDOK},
        {"OK box: N is no answer", plat::MB_OK, {key(kN)}, 0},
        {"the first answer stays", kYesNo, {key(kEscape), key(kReturn)}, plat::IDNO},
    };
    for (const Case& c : cases) {
        MessageBoxDialog box(kQuestion, kQuestionCaption, c.type);
        for (const Input& in : c.inputs) {
            if (in.pad) {
                box.PadDown(in.value);
            } else {
                box.KeyDown(in.value);
            }
        }
        // Answered() must match a nonzero expected answer, so a box that answers an ignored key
        // fails here. Answer() is read only when an answer is expected.
        EXPECT_EQ(box.Answered(), c.answer != 0) << c.what;
        if (c.answer != 0) {
            EXPECT_EQ(box.Answer(), c.answer) << c.what;
        }
    }
}

// Dismiss is the path for closing the window. A Yes/No question must come back IDNO, and an OK box
// still gets IDOK.
TEST(MessageBoxDialog, ClosingTheWindowGivesTheSafeAnswer) {
    MessageBoxDialog question(kQuestion, kQuestionCaption, kYesNo);
    question.Dismiss();
    EXPECT_EQ(question.Answer(), plat::IDNO) << "the window, not full screen";
    MessageBoxDialog error("コンフィグファイルが見つかりません", "error", plat::MB_OK);
    error.Dismiss();
    EXPECT_EQ(error.Answer(), plat::IDOK);
}

// Every line fits the panel, the panel fits the screen, and no text is lost
// or broken inside a word or a character.
TEST(MessageBoxDialog, TextIsWrappedInsideThePanelAndThePanelInsideTheScreen) {
    // Stands for the whole 640x480 screen; every panel and button must lie inside it.
    const SDL_Rect screen{0, 0, 640, 480};
    std::string japanese;
    // Twelve copies of a phrase with no spaces, so the wrap has to break between characters rather
    // than at a space.
    for (int i = 0; i < 12; ++i) japanese += "ステージデータが見つかりません";
    std::string latin;
    // Eight copies of a sentence; pop_back drops the last trailing space so the text ends on a
    // word.
    for (int i = 0; i < 8; ++i) latin += "dat/config/config.cfg cannot be written ";
    latin.pop_back();
    struct Case {
        const char* what;
        std::string text;
        size_t lines;  // 0: more than one, number not fixed
        bool whole;    // every character kept
    };
    // The last case, 200 newlines, cannot fit on the screen, so it is checked only for geometry
    // and for having more than one line, not for keeping every character.
    const Case cases[] = {
        {"the start-up question", kQuestion, 1, true},
        {"two lines", "一行目\n二行目", 2, true},
        {"long Japanese text", japanese, 0, true},
        {"long text with spaces", latin, 0, true},
        {"more lines than the screen holds", std::string(200, '\n'), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageBoxDialog box(c.text.c_str(), "error", plat::MB_OK);
        const MessageBoxDialog::Layout& L = box.Place();
        // A line height of zero means no font was loaded, and every later measure would be
        // meaningless, so the case stops here.
        ASSERT_GT(L.lineH, 0) << "the game's font did not open";
        SDL_Rect inside;
        // The panel lies wholly on screen only when its intersection with the screen equals the
        // panel itself.
        ASSERT_TRUE(SDL_IntersectRect(&L.panel, &screen, &inside));
        EXPECT_TRUE(SDL_RectEquals(&inside, &L.panel)) << "panel leaves the screen";
        const int right = L.panel.x + L.panel.w;
        for (const std::string& line : L.lines) {
            EXPECT_LE(L.textX + plat::detail::TextWidth(L.font, line.c_str()), right) << line;
        }
        // The text block, lines × lineH from textY, must end at or above the top of the first
        // button.
        EXPECT_LE(L.textY + static_cast<int>(L.lines.size()) * L.lineH, L.buttons[0].y);
        for (const SDL_Rect& b : L.buttons) {
            EXPECT_TRUE(SDL_IntersectRect(&b, &L.panel, &inside) && SDL_RectEquals(&inside, &b));
        }
        if (c.lines != 0) {
            EXPECT_EQ(L.lines.size(), c.lines);
        } else {
            EXPECT_GT(L.lines.size(), 1u);
        }
        if (c.whole) {
            // Lines broken at a space lose that space only.
            std::string joined, original;
            // Spaces and newlines are dropped on both sides before comparing. For example,
            // "一行目\n二行目" must join back to exactly "一行目二行目", so any lost, doubled or split
            // character shows up.
            for (const std::string& line : L.lines) joined += line;
            for (char ch : c.text) {
                if (ch != '\n' && ch != ' ') original += ch;
            }
            std::erase(joined, ' ');
            EXPECT_EQ(joined, original);
        }
    }
}

// The wrap width is the width of "alpha beta gamma " including its trailing space, so a line can
// hold about three short words and the text needs more than two lines.
TEST(MessageBoxDialog, WordsAreNotBrokenAtAWrap) {
    const int font = plat::detail::MessageBoxFont();
    ASSERT_GE(font, 0);
    const std::string text = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda";
    const int width = plat::detail::TextWidth(font, "alpha beta gamma ");
    const std::vector<std::string> lines = plat::detail::WrapText(font, text, width);
    ASSERT_GT(lines.size(), 2u);
    std::set<std::string> words;
    // Splits the text into its words. When no space is left, find returns npos and min clamps it
    // to the end, so the last word is taken and at moves past size(), ending the loop.
    for (size_t at = 0; at <= text.size();) {
        const size_t space = std::min(text.find(' ', at), text.size());
        words.insert(text.substr(at, space - at));
        at = space + 1;
    }
    for (const std::string& line : lines) {
        EXPECT_LE(plat::detail::TextWidth(font, line.c_str()), width) << line;
        EXPECT_FALSE(line.empty());
        EXPECT_NE(line.front(), ' ') << line;
        // The same split on each line. A line with a trailing space or a double space yields an
        // empty piece, and a word broken across lines yields a fragment. Neither is in the set,
        // because the text has single spaces only.
        for (size_t at = 0; at <= line.size();) {
            const size_t space = std::min(line.find(' ', at), line.size());
            const std::string word = line.substr(at, space - at);
            EXPECT_TRUE(words.count(word)) << "broken word '" << word << "'";
            at = space + 1;
        }
    }
}

// Drawn over a frame: the frame shows dimmed around the box, the box has its
// panel, its text in the font, and the focused button lit.
TEST(MessageBoxDialog, DrawnOverTheDimmedFrameWithTheFocusShown) {
    TempDir dir;
    DrawingScope drawing;
    // Fills the screen with a green of 200 and copies it into the off-screen graph frame, which
    // Draw then uses as the backdrop.
    plat::DrawBox(0, 0, 640, 480, plat::GetColor(40, 200, 90), 1);
    const int frame = plat::MakeScreen(640, 480);
    ASSERT_GE(frame, 0);
    ASSERT_EQ(plat::GetDrawScreenGraph(0, 0, 640, 480, frame), 0);
    // The game's own draw state must come back unchanged.
    plat::SetDrawBright(100, 100, 100);

    MessageBoxDialog box(kQuestion, kQuestionCaption, kYesNo);
    const MessageBoxDialog::Layout& L = box.Place();
    ASSERT_EQ(L.buttons.size(), 2u);
    // Samples a point 3 pixels inside a button's top-left corner, so the button's fill is read
    // rather than its border.
    auto inner = [](const SDL_Rect& r) { return std::pair{r.x + 3, r.y + 3}; };

    box.Draw(frame);
    {
        Screen shot(dir / "first.png");
        const Rgb outside = shot.At(5, 5);
        // A green channel between 20 and 150 means the backdrop's 200 shows through, darkened.
        EXPECT_GT(outside.g, 20) << "the frame shows behind the box";
        EXPECT_LT(outside.g, 150) << "and is dimmed";
        // A point near the panel's left edge, below the first text line, where no glyph falls,
        // gives the panel's own colour.
        const Rgb panel = shot.At(L.panel.x + 4, L.textY + L.lineH + 4);
        EXPECT_FALSE(Near(panel, outside, 20)) << "the panel covers the frame";
        // Some pixel of the text line is lit by a glyph.
        int lit = 0;
        for (int x = L.textX; x < L.panel.x + L.panel.w - 20; ++x) {
            // Counts pixels whose red channel is more than 100 above the panel's. The scan stops
            // 20 pixels short of the panel's right edge.
            for (int y = L.textY; y < L.textY + L.lineH; ++y) lit += shot.At(x, y).r > panel.r + 100;
        }
        EXPECT_GT(lit, 50) << "the question is drawn";
        const auto [yx, yy] = inner(L.buttons[0]);
        const auto [nx, ny] = inner(L.buttons[1]);
        EXPECT_FALSE(Near(shot.At(yx, yy), shot.At(nx, ny), 40)) << "Yes has the focus";
    }
    // The lit Yes colour is captured from its own shot, so the No button can be matched against it
    // after the focus moves.
    const Rgb focused = [&] {
        Screen shot(dir / "focus.png");
        return shot.At(inner(L.buttons[0]).first, inner(L.buttons[0]).second);
    }();

    box.KeyDown(kRight);
    box.Draw(frame);
    {
        Screen shot(dir / "moved.png");
        // After Right, No must show the focused colour within 4, and Yes must differ from it by
        // more than 40.
        EXPECT_TRUE(Near(shot.At(inner(L.buttons[1]).first, inner(L.buttons[1]).second), focused, 4))
            << "No has the focus";
        EXPECT_FALSE(Near(shot.At(inner(L.buttons[0]).first, inner(L.buttons[0]).second), focused, 40));
    }

    // Drawing the box leaves the game's brightness as it was.
    plat::DrawBox(0, 0, 10, 10, plat::GetColor(250, 250, 250), 1);
    {
        Screen shot(dir / "state.png");
        // With brightness 100 per channel, the white 250 box should read 250 × 100 / 255 ≈ 98,
        // which holds only if Draw restored the brightness set before it.
        EXPECT_TRUE(Near(shot.At(2, 2), Rgb{98, 98, 98}, 3)) << shot.At(2, 2);
    }
    plat::DeleteGraph(frame);
}

}  // namespace
}  // namespace plat_test
