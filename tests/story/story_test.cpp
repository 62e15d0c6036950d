/*
 * Checks the story loader and player against scripts that the Story fixture writes as real
 * Shift-JIS files, and checks the Shift-JIS conversion against buffer overruns. Each player test
 * loads a script with LoadStory and then steps it with Frame(), which clears sound requests, sets
 * at most one button counter, runs one frame with SCENE_STAGE_LOAD as the scene to go to, and lets
 * go of all input. A finished script shows up as g_game.scene becoming that scene. The record
 * after the last loaded one always has text starting with 'X', which the end-of-script checks
 * read.
 */
#include "story/story.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/world.h"
#include "assets/sound.h"
#include "input/input.h"
#include "platform/platform.h"
#include "story/sjis.h"
#include "story/story_fixture.h"

namespace vm {
namespace {

TEST_F(Story, LoaderReadsFieldsSkipsCommentsAndEndsWithTheMarker) {
    WriteScript(0, 1,
                "/ 最初のコメント行\n"
                "場面一,1,1,3,1,9,9,あいうC\n"
                "/ 途中のコメント\n"
                "二/ラベルの途中から注釈\n"
                "行目,2,a,7,0,0,0,えお\n");
    LoadStory(0, 1);
    ASSERT_EQ(g_storyScript.count, 2);
    const StoryRecord& first = g_storyScript.records[0];
    EXPECT_EQ(Utf8(first.label), "場面一");
    EXPECT_EQ(first.overlay, 1);
    EXPECT_EQ(first.background, 1);
    EXPECT_EQ(first.portrait, 3);
    EXPECT_EQ(first.showPortrait, 1);
    EXPECT_EQ(Utf8(first.text), "あいうC");
    const StoryRecord& second = g_storyScript.records[1];
    EXPECT_EQ(Utf8(second.label), "二行目");  // the comment cut the label, which goes on at the next line
    EXPECT_EQ(second.overlay, 2);
    // The value "a" in the background field is not a digit, so it reads as 0.
    EXPECT_EQ(second.background, 0);  // a non-digit reads as 0
    EXPECT_EQ(second.portrait, 7);
    EXPECT_EQ(Utf8(second.text), "えお");
    // The end marker sits at index count, just past the last record.
    EXPECT_EQ(g_storyScript.records[2].text[0], 'X');
}

TEST_F(Story, LoaderLimitsAndDamagedFilesEndSafely) {
    struct Case {
        const char* name;
        std::string script;
        int records;
    };
    std::string many;
    for (int i = 0; i < 200; ++i) many += "l,0,0,0,0,0,0,あC\n";
    // The only comma comes after 60 bytes, yet the line still loads as one record.
    std::string longLabel(60, 'a');  // no "," within 50 bytes: field 2 starts at byte 51
    const Case cases[] = {
        {"more than 127 records", many, 127},
        {"comment running into the end of the file", "a,0,0,0,0,0,0,あC\n/ 改行のない注釈", 1},
        {"no record at all", "/ 注釈だけ\n", 0},
        {"empty file", "", 0},
        {"label without a comma", longLabel + ",0,0,0,0,0,0,x\n", 1},
    };
    // ResetStory before each case leaves only the end marker, so a case that loads nothing is
    // checked against an empty script rather than the previous one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStory();
        WriteScript(0, 2, c.script);
        LoadStory(0, 2);
        EXPECT_EQ(g_storyScript.count, c.records);
        EXPECT_EQ(g_storyScript.records[c.records].text[0], 'X');
    }
}

TEST_F(Story, MissingScriptPrintsTheErrorAndReplaysThePreviousOne) {
    WriteScript(0, 1, "a,0,0,0,0,0,0,あC\n");
    LoadStory(0, 1);
    const size_t before = plat::DebugTextLog().size();
    // No file exists for stage 3 chapter 2, so exactly one debug line is logged and the records
    // loaded earlier stay in place.
    LoadStory(3, 2);
    ASSERT_EQ(plat::DebugTextLog().size(), before + 1);
    EXPECT_EQ(plat::DebugTextLog().back(), "adv read_error\n");
    EXPECT_EQ(Utf8(g_storyScript.records[0].text), "あC");
}

TEST_F(Story, WithNoScriptEverLoadedTheSceneEndsAtOnce) {
    LoadStory(5, 3);  // missing
    // SetUp's ResetStory left only the end marker, so the first frame reaches it and leaves the
    // scene.
    Frame();
    EXPECT_EQ(g_game.scene, SCENE_STAGE_LOAD);
}

TEST_F(Story, TypesACharacterPerFrameAndConfirmCompletesThenTurnsThePage) {
    WriteScript(0, 1,
                "a,0,0,2,1,0,0,あい\n"
                "b,0,0,2,1,0,0,うC\n"
                "c,0,0,4,1,0,0,かC\n");
    LoadStory(0, 1);
    Frame();
    EXPECT_EQ(Row(0), "あ");
    EXPECT_EQ(g_storyPlayer.portraitIndex, 2);
    EXPECT_EQ(g_storyPlayer.portraitShown, 1);
    // A counter of 1 means pressed this frame; pad 1's shot confirms just as pad 0's does.
    Frame(&ButtonMap::shot, 1, 1);  // the second pad confirms too: the page completes
    EXPECT_EQ(Row(0), "あい");
    EXPECT_EQ(Row(1), "う");
    EXPECT_EQ(g_storyPlayer.row, 1);
    // Completing a page makes no sound; only turning it requests sound 20.
    EXPECT_EQ(g_sound.seRequest[20].play, 0);
    Frame();  // waiting at the page end
    EXPECT_EQ(Row(1), "う");
    Frame(&ButtonMap::shot);  // turns the page with its sound
    EXPECT_EQ(g_sound.seRequest[20].play, 1);
    EXPECT_EQ(g_storyPlayer.row, 0);
    EXPECT_EQ(Row(0), "か");
    EXPECT_EQ(g_storyPlayer.portraitIndex, 4);
    Frame(&ButtonMap::shot);  // the last "C": the end marker ends the scene in this frame
    EXPECT_EQ(g_game.scene, SCENE_STAGE_LOAD);
    EXPECT_EQ(g_storyPlayer.line, 0);
    EXPECT_EQ(g_storyPlayer.portraitShown, 0);
}

TEST_F(Story, HoldingSkipRunsTwoFramesAPageWithoutThePageSound) {
    WriteScript(0, 1,
                "a,0,0,0,0,0,0,あいうえおC\n"
                "b,0,0,0,0,0,0,かきくけこC\n"
                "c,0,0,0,0,0,0,さしすせそC\n");
    LoadStory(0, 1);
    int frames = 0;
    bool sound = false;
    while (g_game.scene != SCENE_STAGE_LOAD && frames < 50) {
        // The counter starts at 2 and grows by one each frame, so skip is held throughout and
        // never a fresh press.
        Frame(&ButtonMap::skip, 2 + frames, 1);
        sound = sound || g_sound.seRequest[20].play == 1;
        ++frames;
    }
    // Three pages take two frames each, six in all.
    EXPECT_EQ(frames, 6);
    EXPECT_FALSE(sound);
}

TEST_F(Story, ChapterOneFadesInAndTheOthersStartBright) {
    WriteScript(0, 1, "a,0,0,0,0,0,0,あいうえおかきくけこさしすせそC\n");
    LoadStory(0, 1);
    for (int f = 0; f < 64; ++f) {
        Frame();
        // The brightness rises by 4 a frame, reaching 256 after 64 frames; the long line keeps the
        // page from ending during the fade.
        ASSERT_EQ(g_storyPlayer.brightness, 4 * (f + 1));
    }
    Frame();
    // After the fade it settles at 255.
    EXPECT_EQ(g_storyPlayer.brightness, 255);

    LoadStory(0, 1);
    // Chapter 2 is already at full brightness on its first frame.
    PlayStory(SCENE_BOSS_LOAD, 2);
    EXPECT_EQ(g_storyPlayer.brightness, 255);
}

TEST_F(Story, APageLongerThanFiveRowsScrollsInsteadOfOverrunning) {
    std::string script;
    for (int i = 0; i < 7; ++i) script += "r,0,0,0,0,0,0," + std::string(i == 6 ? "おわりC" : "ぎょう") + "\n";
    WriteScript(0, 1, script);
    LoadStory(0, 1);
    Frame(&ButtonMap::shot);
    // Seven one-row records on one page: the cursor stays on row 4, the fifth and last row, and
    // the last line lands there.
    EXPECT_EQ(g_storyPlayer.row, 4);
    EXPECT_EQ(Row(4), "おわり");
    EXPECT_EQ(Row(0), "ぎょう");
}


// The output fills up exactly and the next byte is no character: the
// conversion stops there, inside the buffer, with its end in the last byte.
TEST(SjisConversion, ABadByteRightAfterTheOutputFillsStaysInsideTheBuffer) {
    const char* inputs[] = {"abc\x80", "abc\x80\x80\x80zz", "ab\xa0\x80"};
    for (const char* in : inputs) {
        SCOPED_TRACE(::testing::PrintToString(std::string(in)));
        char buf[12];
        // Bytes 4 to 11 are guard bytes filled with 'Z' that the conversion must leave alone.
        std::memset(buf, 'Z', sizeof buf);
        SjisToUtf8(in, buf, 4);
        EXPECT_NE(std::memchr(buf, '\0', 4), nullptr);
        EXPECT_EQ(std::string(buf + 4, 8), std::string(8, 'Z')) << "written past the buffer";
    }
}

}  // namespace
}  // namespace vm
