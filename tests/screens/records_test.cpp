// The record files of reached endings and of the extra-stage unlock.
#include "screens/records.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/world.h"
#include "support/temp_dat_dir.h"
#include "platform/paths.h"
#include "platform/platform.h"

namespace vm {
namespace {

using vmtest::BoxesSince;
using vmtest::TempDatDir;

// Paths are relative to the scratch dat directory that dat_ reads and writes.
constexpr const char* kSp = "control/sp.cnt";
constexpr const char* kExtra = "control/extra.cnt";
// The exact box text that both a failed read and a failed write of the extra file are expected to
// log.
constexpr const char* kMissingExtraBox = "error: エクストラファイルが見つかりません";

class RecordsTest : public testing::Test {
   protected:
    // Resetting on both sides keeps flags and the unlock set here from leaking into the next test.
    void SetUp() override { ResetWorld(); }
    void TearDown() override { ResetWorld(); }

    // The argument order EX, S, A follows the header of the file, and Flags() reads them back in
    // the same order.
    static void SetFlags(int ex, int s, int a) {
        g_game.clearFlags[CLEAR_EX] = ex;
        g_game.clearFlags[CLEAR_S] = s;
        g_game.clearFlags[CLEAR_A] = a;
    }
    static std::vector<int> Flags() {
        return {g_game.clearFlags[CLEAR_EX], g_game.clearFlags[CLEAR_S], g_game.clearFlags[CLEAR_A]};
    }
    // Runs f and returns what it wrote to the standard output.
    template <typename F>
    static std::string Stdout(F f) {
        testing::internal::CaptureStdout();
        f();
        // Flushing before the capture ends makes sure buffered stdio output lands in the captured
        // text.
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }

    // Each test gets its own directory; Block("control") makes that folder unwritable for the
    // failure cases.
    TempDatDir dat_;
};

TEST_F(RecordsTest, ClearFlagsRoundTrip) {
    SetFlags(1, 0, 1);
    EXPECT_EQ(Stdout(WriteClearFlags), "");
    EXPECT_EQ(dat_.Read(kSp), "/EX,S,A\n1,0,1\n");
    // Changing the flags in memory before reading proves that 1,0,1 came back from the file.
    SetFlags(0, 1, 0);
    ReadClearFlags();
    EXPECT_EQ(Flags(), (std::vector<int>{1, 0, 1}));
}

TEST_F(RecordsTest, ReadClearFlagsFixtures) {
    struct Case {
        const char* name;
        const char* file;
        // Starting every case at 1,1,1 makes a rejected file visible, because rejection clears all
        // three to 0.
        std::vector<int> expected;  // flags before reading are 1,1,1
    };
    const Case cases[] = {
        {"shipped default", "/EX,S,A\n0,0,0\n", {0, 0, 0}},
        {"CR LF line ends", "/EX,S,A\r\n0,1,0\r\n", {0, 1, 0}},
        {"no line end after the flags", "/EX,S,A\n1,0,1", {1, 0, 1}},
        // A damaged file is never used: no ending reached.
        {"header without a line break", "/EX,S,A", {0, 0, 0}},
        {"values cut short", "/EX,S,A\n0", {0, 0, 0}},
        {"junk", "/EX,S,A\nx,,1\n", {0, 0, 0}},
        {"flags out of range", "/EX,S,A\n2,0,3\n", {0, 0, 0}},
        {"one flag too many", "/EX,S,A\n1,1,1,1\n", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dat_.Write(kSp, c.file);
        SetFlags(1, 1, 1);
        // Even damaged files read silently; only a missing file prints.
        EXPECT_EQ(Stdout(ReadClearFlags), "");
        EXPECT_EQ(Flags(), c.expected);
    }
}

TEST_F(RecordsTest, MissingClearFlagsPrintsReadErrorAndKeepsFlags) {
    SetFlags(0, 1, 1);
    const size_t boxes = plat::MessageBoxLog().size();
    // A missing flags file reports on stdout rather than with a box, and the flags in memory stay
    // as they were.
    EXPECT_EQ(Stdout(ReadClearFlags), "readError\n");
    EXPECT_EQ(Flags(), (std::vector<int>{0, 1, 1}));
    EXPECT_TRUE(BoxesSince(boxes).empty());
}

TEST_F(RecordsTest, UnwritableClearFlagsPrintsReadErrorAndKeepsTheFlags) {
    dat_.Block("control");
    SetFlags(1, 1, 0);
    // The write failure uses the same "readError" line.
    EXPECT_EQ(Stdout(WriteClearFlags), "readError\n");
    EXPECT_EQ(Flags(), (std::vector<int>{1, 1, 0}));
}

TEST_F(RecordsTest, ExtraUnlockRoundTrip) {
    g_game.extraUnlocked = 1;
    WriteExtraUnlock();
    EXPECT_EQ(dat_.Read(kExtra), "1\n");
    g_game.extraUnlocked = 0;
    ReadExtraUnlock();
    EXPECT_EQ(g_game.extraUnlocked, 1);

    // A file written by hand is read just like one the game wrote.
    dat_.Write(kExtra, "0\n");
    ReadExtraUnlock();
    EXPECT_EQ(g_game.extraUnlocked, 0);
}

TEST_F(RecordsTest, MissingExtraFileShowsTheBoxAndKeepsTheUnlock) {
    g_game.extraUnlocked = 1;
    const size_t boxes = plat::MessageBoxLog().size();
    ReadExtraUnlock();
    // For the extra file, a missing file raises a box, while the flags file only prints.
    EXPECT_EQ(BoxesSince(boxes), std::vector<std::string>{kMissingExtraBox});
    EXPECT_EQ(g_game.extraUnlocked, 1);
}

TEST_F(RecordsTest, UnwritableExtraFileShowsTheSameBox) {
    dat_.Block("control");
    g_game.extraUnlocked = 1;
    const size_t boxes = plat::MessageBoxLog().size();
    WriteExtraUnlock();
    EXPECT_EQ(BoxesSince(boxes), std::vector<std::string>{kMissingExtraBox});
    EXPECT_EQ(g_game.extraUnlocked, 1);
}

TEST_F(RecordsTest, ADamagedExtraFileGivesTheClosedExtraStage) {
    // Also an empty file: only a missing one keeps what was in memory.
    for (const char* text : {"", "7\n", "1,0\n", "-1\n", "x\n"}) {
        dat_.Write(kExtra, text);
        // The value is set to 1 before each read, so the expected 0 can only come from the read.
        g_game.extraUnlocked = 1;
        ReadExtraUnlock();
        EXPECT_EQ(g_game.extraUnlocked, 0) << text;
    }
}

TEST(RecordCheck, OnlyFilesShapedAsTheGameWritesThemAreSound) {
    struct Case {
        const char* text;
        bool sound;
    };
    const Case clearFlags[] = {
        {"/EX,S,A\n0,0,0\n", true},
        {"/EX,S,A\n1,0,1\n", true},
        {"/EX,S,A\r\n1,1,1\r\n", true},
        {"/EX,S,A\n0,1,0", true},
        {"", false},
        {"/EX,S,A\n", false},
        {"/EX,S,A0,0,0\n", false},
        {"/EX,S,B\n0,0,0\n", false},
        {"/EX,S,A\n0,0\n", false},
        {"/EX,S,A\n0,0,2\n", false},
        {"/EX,S,A\n0,0,0,0\n", false},
        {"/EX,S,A\n0,0,0\n\n", false},
        {"/EX,S,A\n0;0;0\n", false},
        {"/EX,S,A\n-1,0,0\n", false},
        {"\x89PNG\r\n", false},
    };
    // Both checks work on text alone, so no file is needed here.
    for (const Case& c : clearFlags) EXPECT_EQ(ClearFlagsTextIsSound(c.text), c.sound) << c.text;
    const Case extra[] = {
        {"0\n", true},  {"1\n", true},   {"1", true},      {"1\r\n", true}, {"", false},
        {"2\n", false}, {"10\n", false}, {"1,0\n", false}, {"\n", false},   {"x\n", false},
    };
    for (const Case& c : extra) EXPECT_EQ(ExtraUnlockTextIsSound(c.text), c.sound) << c.text;
}

TEST(RecordCheck, TheShippedDefaultsAreSound) {
    // A default that failed the check would be moved aside at every start.
    const std::string content = std::string(VALTMIRE_SOURCE_DIR) + "/content/control/";
    std::string sp, extra;
    ASSERT_TRUE(plat::ReadWholeFile(content + "sp.cnt", sp));
    ASSERT_TRUE(plat::ReadWholeFile(content + "extra.cnt", extra));
    EXPECT_TRUE(ClearFlagsTextIsSound(sp));
    EXPECT_TRUE(ExtraUnlockTextIsSound(extra));
}

}  // namespace
}  // namespace vm
