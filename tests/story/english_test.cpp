// The English story text: revealed over the frames of its Japanese page,
// laid out by words inside the panel, and drawn only where the English script
// has the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/language.h"
#include "core/world.h"
#include "platform/platform.h"
#include "story/story.h"
#include "story/story_english.h"
#include "story/story_fixture.h"

namespace vm {
namespace {

// Creates the font once, on the first call, and hands every later caller the same handle, so all
// rows and widths in these tests are measured with one face.
int LatinFont() {
    static const int font = plat::CreateFontToHandle("DejaVu Sans Condensed", 18, 2, 3);
    return font;
}

// Collects the English rows for the current page from the shared story script and player state.
// The success flag is ignored, so a page with no English text gives an empty vector.
std::vector<EnglishRow> Rows(int stage = 0, int chapter = 1, int font = LatinFont()) {
    std::vector<EnglishRow> rows;
    EnglishStoryRows(g_storyScript, g_storyPlayer, stage, chapter, font, rows);
    return rows;
}

// Keeps only the text of each row, so the expectations can compare strings without positions.
std::vector<std::string> Texts(const std::vector<EnglishRow>& rows) {
    std::vector<std::string> out;
    for (const EnglishRow& row : rows) out.emplace_back(row.text);
    return out;
}

// Measures a row in pixels with the same font that laid it out, so the test can check it against
// the panel's right edge.
int Width(const EnglishRow& row, int font = LatinFont()) {
    return plat::GetDrawStringWidthToHandle(row.text.data(), static_cast<int>(row.text.size()), font);
}

using Strings = std::vector<std::string>;

// The expected prefixes match rounding 14 × frame / 8 down. Frame 1 gives 1 character, frame 4
// gives 7, frame 6 gives 10 (10.5 rounded down), frame 7 gives 12 ("Hello there" plus "B"), and
// frame 8 gives all 14.
TEST_F(Story, EnglishPageAppearsOverTheFramesItsJapanesePageTypes) {
    // The first page takes 8 typing frames: 5 characters, a change of
    // record, 2 characters. Its English text has 14 characters.
    WriteScript(0, 1,
                "a,0,0,0,0,0,0,あいうえお\n"
                "b,0,0,0,0,0,0,かきC\n"
                "c,0,0,0,0,0,0,さC\n");
    WriteEnglish(0, 1,
                 "a,0,0,0,0,0,0,Hello there\n"
                 "b,0,0,0,0,0,0,Bye\n"
                 "c,0,0,0,0,0,0,Next page\n");
    SetLanguage(Language::English);
    LoadStory(0, 1);
    // Before any frame has run, nothing is revealed.
    EXPECT_EQ(Texts(Rows()), Strings{});
    const struct {
        int frame;
        Strings shown;
    } steps[] = {
        {1, {"H"}},
        {4, {"Hello t"}},
        {6, {"Hello ther"}},            // the change of record counts as a frame
        {7, {"Hello there", "B"}},      // one frame before the Japanese page ends: not all of it
        {8, {"Hello there", "Bye"}},    // complete in the frame the Japanese page is
        {9, {"Hello there", "Bye"}},    // waiting at the page end
    };
    // Counts the frames stepped so far. Each step runs frames up to its own frame number, then
    // checks, so the steps must be listed in rising frame order.
    int frame = 0;
    for (const auto& step : steps) {
        while (frame < step.frame) {
            Frame();
            ++frame;
        }
        SCOPED_TRACE(frame);
        EXPECT_EQ(Texts(Rows()), step.shown);
    }
    Frame(&ButtonMap::shot);  // turns the page; the next one types its only character
    // This page types a single Japanese character, so its whole English text is due in the first
    // frame.
    EXPECT_EQ(Texts(Rows()), Strings{"Next page"});
}

TEST_F(Story, AConfirmDuringTypingShowsTheWholeEnglishPageAtOnce) {
    WriteScript(0, 1, "a,0,0,0,0,0,0,あいうえおかきくけこC\n");
    WriteEnglish(0, 1, "a,0,0,0,0,0,0,All at once\n");
    LoadStory(0, 1);
    Frame();
    Frame();
    // Two of the ten typing frames have passed. Eleven characters × 2 / 10 rounds down to 2, which
    // gives "Al".
    EXPECT_EQ(Texts(Rows()), Strings{"Al"});
    Frame(&ButtonMap::shot);
    EXPECT_EQ(Texts(Rows()), Strings{"All at once"});
}

TEST_F(Story, EnglishRowsBreakAtWordsInsideThePanel) {
    const std::string longText =
        "Each time it rings the tide rises, and the isles sink a little further while the bell rings on.";
    const std::string longWord(50, 'm');  // no space to break at: cut where the row is full
    WriteScript(0, 1,
                "a,0,0,0,0,0,0,あ\n"
                "b,0,0,0,0,0,0,い\n"
                "c,0,0,0,0,0,0,うC\n");
    WriteEnglish(0, 1,
                 "a,0,0,0,0,0,0," + longText + "\n"
                 "b,0,0,0,0,0,0,Short.\n"
                 "c,0,0,0,0,0,0," + longWord + "\n");
    LoadStory(0, 1);
    Frame(&ButtonMap::shot);
    const std::vector<EnglishRow> rows = Rows();
    ASSERT_GE(rows.size(), 5u);
    std::string first, last;
    size_t r = 0;
    // Joins rows until the row that starts with 'S'. This relies on no wrapped row of the long
    // text starting with a capital S. Rows are joined with single spaces because a break drops the
    // space it breaks at.
    for (; r < rows.size() && rows[r].text.front() != 'S'; ++r) first += (first.empty() ? "" : " ") + std::string(rows[r].text);
    EXPECT_EQ(first, longText) << "rows are broken between words, the spaces between them dropped";
    ASSERT_LT(r, rows.size());
    EXPECT_EQ(rows[r].text, "Short.") << "a record starts a row of its own";
    // The pieces of the long word are joined without spaces, since the word was cut inside itself
    // rather than at a space.
    for (++r; r < rows.size(); ++r) last += rows[r].text;
    EXPECT_EQ(last, longWord);
    const int lineHeight = plat::GetFontLineSpaceToHandle(LatinFont());
    // Every row must start at the panel's left edge, fit before its right and bottom edges, and
    // sit at least one line height below the row above it.
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(std::string(rows[i].text));
        EXPECT_EQ(rows[i].x, kStoryTextLeft);
        EXPECT_LE(kStoryTextLeft + Width(rows[i]), kStoryTextRight);
        EXPECT_LE(rows[i].y + lineHeight, kStoryTextBottom);
        if (i > 0) {
            EXPECT_GE(rows[i].y - rows[i - 1].y, lineHeight) << "rows overlap";
        }
    }
}

TEST_F(Story, AnEnglishPageTooLongForThePanelLosesRowsRatherThanPassingItsEdge) {
    std::string japanese, english;
    // Nine one-character records with a 'C' only on the last make a single page of nine English
    // rows, more than the panel holds.
    for (int i = 0; i < 9; ++i) {
        japanese += "r,0,0,0,0,0,0," + std::string(i == 8 ? "あC" : "あ") + "\n";
        english += "r,0,0,0,0,0,0,Row " + std::to_string(i) + "\n";
    }
    WriteScript(0, 1, japanese);
    WriteEnglish(0, 1, english);
    LoadStory(0, 1);
    Frame(&ButtonMap::shot);
    const std::vector<EnglishRow> rows = Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(rows.size(), 9u);
    EXPECT_LE(rows.back().y + plat::GetFontLineSpaceToHandle(LatinFont()), kStoryTextBottom);
}

TEST_F(Story, WithoutAMatchingEnglishPageTheJapaneseTextIsDrawn) {
    WriteScript(0, 1,
                "a,0,0,0,0,0,0,あC\n"
                "b,0,0,0,0,0,0,いC\n");
    WriteScript(0, 2, "a,0,0,0,0,0,0,うC\n");
    WriteEnglish(0, 1,
                 "a,0,0,0,0,0,0,One\n"
                 "z,0,0,0,0,0,0,Another label\n");
    LoadStory(0, 1);
    Frame();
    std::vector<EnglishRow> rows;
    // The page's first record is labelled 'a' in both scripts, so English rows exist.
    EXPECT_TRUE(EnglishStoryRows(g_storyScript, g_storyPlayer, 0, 1, LatinFont(), rows));
    EXPECT_FALSE(EnglishStoryRows(g_storyScript, g_storyPlayer, 0, 2, LatinFont(), rows))
        << "the script of another scene";
    // The page now starts at record 'b', while the English record at that position is labelled
    // 'z'.
    Frame(&ButtonMap::shot);
    EXPECT_FALSE(EnglishStoryRows(g_storyScript, g_storyPlayer, 0, 1, LatinFont(), rows)) << "labels differ";
    // A failed call leaves the output vector empty rather than keeping the earlier rows.
    EXPECT_TRUE(rows.empty());

    LoadStory(0, 2);  // no English file
    Frame();
    EXPECT_FALSE(EnglishStoryRows(g_storyScript, g_storyPlayer, 0, 2, LatinFont(), rows));
    // With no English file for the scene, no English script is loaded and the call returns null.
    EXPECT_EQ(EnglishStory(0, 2), nullptr);
}

// A face that cannot be found must measure text exactly like the Japanese face and must draw
// Japanese glyphs. The comparison with the Latin face runs only when that face measures
// differently, which shows it is installed.
TEST(EnglishFace, TheLatinFaceIsUsedWhenInstalledAndTheJapaneseFaceOtherwise) {
    const int japanese = plat::CreateFontToHandle("HGPｺﾞｼｯｸE", 18, 2, 3);
    const int missing = plat::CreateFontToHandle("No Such Face Anywhere", 18, 2, 3);
    const char* text = "Hold it. Where do you think you're going?";
    const int japaneseWidth = plat::GetDrawFormatStringWidthToHandle(japanese, "%s", text);
    EXPECT_EQ(plat::GetDrawFormatStringWidthToHandle(missing, "%s", text), japaneseWidth);
    EXPECT_GT(plat::GetDrawFormatStringWidthToHandle(missing, "%s", "あいう"), 0) << "a face with Japanese glyphs";
    if (plat::GetDrawFormatStringWidthToHandle(LatinFont(), "%s", text) == japaneseWidth) {
        GTEST_SKIP() << "DejaVu Sans Condensed is not installed (fonts-dejavu-extra)";
    }
    EXPECT_LT(plat::GetDrawFormatStringWidthToHandle(LatinFont(), "%s", text), japaneseWidth)
        << "the condensed face sets English narrower";
}

}  // namespace
}  // namespace vm
