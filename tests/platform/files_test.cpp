// Content files: the dat/ directory, the readers and atomic writes.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/fixtures.h"

namespace plat_test {
namespace {

namespace fs = std::filesystem;

// Each case goes through ResolvePath with the TempDir as the dat directory. A "dat" prefix with
// either slash maps into that directory. A bare relative name such as "txt.txt" comes back
// unchanged. Any whole ".." segment, an absolute path or an empty string yields "". "dat/..hidden"
// passes because only a segment that is exactly ".." is refused, not a name that starts with dots.
TEST(Paths, DatPathsResolveIntoTheContentDirectoryAndEscapesAreRefused) {
    TempDir dir;
    struct Case {
        const char* path;
        std::string expect;  // empty: refused
    };
    const Case cases[] = {
        {"dat/csv/stage_1.stg", dir.str() + "/csv/stage_1.stg"},
        {"dat\\adv\\1_1.str", dir.str() + "/adv/1_1.str"},
        {"dat/..hidden", dir.str() + "/..hidden"},
        {"txt.txt", "txt.txt"},
        {"dat/../secret", ""},
        {"dat/csv/../../secret", ""},
        {"../secret", ""},
        {"dat/..", ""},
        {"/etc/passwd", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::ResolvePath(c.path), c.expect) << c.path;
    // A null path is treated like a refused one and gives "", with no crash.
    EXPECT_EQ(plat::ResolvePath(nullptr), "");

    // The reader follows the same rules.
    WriteText(dir / "inside.txt", "x");
    fs::create_directories(dir / "sub");
    // FileRead_open returns a positive handle on success and 0 on any refusal, so 0 is never a
    // valid handle.
    const int h = plat::FileRead_open("dat/inside.txt");
    EXPECT_GT(h, 0);
    plat::FileRead_close(h);
    // inside.txt exists and the path would land on it, yet the ".." segment alone is enough to
    // refuse it.
    EXPECT_EQ(plat::FileRead_open("dat/sub/../inside.txt"), 0);
    EXPECT_EQ(plat::FileRead_open("dat/sub"), 0) << "a directory is not a file";
    EXPECT_EQ(plat::FileRead_open("dat/absent.txt"), 0);
}

TEST(FileReader, GetcReadsEveryByteThenEnds) {
    TempDir dir;
    // The length-taking constructor keeps the leading NUL. The bytes cover NUL, 0xFF and CR LF, so
    // getc must return raw unsigned values with no end-of-line translation.
    const std::string bytes("\x00\x41\xff\r\n", 5);
    WriteText(dir / "bytes.bin", bytes);
    const int h = plat::FileRead_open("dat/bytes.bin");
    ASSERT_GT(h, 0);
    // The loop variable is unsigned char, so 0xFF is compared as 255 and can never be mistaken for
    // the -1 end value.
    for (unsigned char expected : bytes) {
        EXPECT_EQ(plat::FileRead_eof(h), 0);
        EXPECT_EQ(plat::FileRead_getc(h), expected);
    }
    // End is reported right after the last byte, without a failed read first.
    EXPECT_NE(plat::FileRead_eof(h), 0) << "the end is reached once the last byte is read";
    EXPECT_EQ(plat::FileRead_getc(h), -1);
    EXPECT_EQ(plat::FileRead_getc(h), -1);
    EXPECT_EQ(plat::FileRead_close(h), 0);
    // After close the handle is stale: getc gives -1 and a second close gives -1.
    EXPECT_EQ(plat::FileRead_getc(h), -1);
    EXPECT_EQ(plat::FileRead_close(h), -1);

    WriteText(dir / "empty.txt", "");
    const int e = plat::FileRead_open("dat/empty.txt");
    ASSERT_GT(e, 0);
    // An empty file is at end before any read.
    EXPECT_NE(plat::FileRead_eof(e), 0);
    plat::FileRead_close(e);
}

// gets returns the line length, NUL-terminates the buffer and strips "\n" or "\r\n". A line that
// does not fit in bufSize-1 bytes is cut, and the rest comes back as the next line. With a buffer
// of 4, "abc\r\nx" gives "abc" then "x": a terminator right at the cut is consumed and adds no
// empty line. A lone "\r" is kept: it stays inside "a\rb", and after a cut it starts the next
// piece ("\rXY").
TEST(FileReader, GetsSplitsLinesWithinTheBuffer) {
    TempDir dir;
    struct Case {
        std::string content;
        int bufSize;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ab\r\ncd\nlast", 64, {"ab", "cd", "last"}},
        {"\r\n\r\nx\r\n", 64, {"", "", "x"}},
        {"abcdef\n", 4, {"abc", "def"}},
        {"abc\r\nx", 4, {"abc", "x"}},
        {"abc\rXY\n", 4, {"abc", "\rXY"}},
        {"a\rb\n", 64, {"a\rb"}},
        {"", 64, {}},
    };
    for (const Case& c : cases) {
        WriteText(dir / "lines.txt", c.content);
        const int h = plat::FileRead_open("dat/lines.txt");
        ASSERT_GT(h, 0);
        std::vector<std::string> got;
        char buf[64];
        int n;
        // gets returns -1 only once no byte is left, so an unterminated last line such as "last"
        // is still delivered.
        while ((n = plat::FileRead_gets(buf, c.bufSize, h)) != -1) {
            ASSERT_LT(n, c.bufSize);
            ASSERT_EQ(buf[n], '\0');
            got.emplace_back(buf, static_cast<size_t>(n));
            // This bound stops the loop if gets keeps returning a line without consuming input.
            ASSERT_LT(got.size(), 20u) << "no progress";
        }
        EXPECT_EQ(got, c.lines) << "content " << testing::PrintToString(c.content) << " buffer " << c.bufSize;
        EXPECT_NE(plat::FileRead_eof(h), 0);
        plat::FileRead_close(h);
    }
    // A buffer with no room for a byte cannot make progress and is refused.
    WriteText(dir / "lines.txt", "abc\n");
    const int h = plat::FileRead_open("dat/lines.txt");
    char one[1];
    // A buffer of 1 only has room for the terminator, so gets returns -1 instead of looping
    // forever on zero-length lines.
    EXPECT_EQ(plat::FileRead_gets(one, 1, h), -1);
    plat::FileRead_close(h);
}

// Opens the same file until open returns 0 to find the table's limit. The 1000 guard fails the
// test if no limit appears. Closing the last handle must free a slot that the next open can take.
TEST(FileReader, TheHandleTableIsBoundedAndSlotsComeBack) {
    TempDir dir;
    WriteText(dir / "a.txt", "a");
    std::vector<int> open;
    int h;
    while ((h = plat::FileRead_open("dat/a.txt")) > 0) {
        open.push_back(h);
        ASSERT_LT(open.size(), 1000u);
    }
    EXPECT_FALSE(open.empty());
    plat::FileRead_close(open.back());
    open.pop_back();
    h = plat::FileRead_open("dat/a.txt");
    EXPECT_GT(h, 0);
    open.push_back(h);
    for (int o : open) plat::FileRead_close(o);
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporary) {
    TempDir dir;
    fs::create_directories(dir / "control");
    ASSERT_TRUE(plat::WriteFileAtomic("dat/control/sp.cnt", "first\r\n"));
    EXPECT_EQ(ReadText(dir / "control/sp.cnt"), "first\r\n");
    ASSERT_TRUE(plat::WriteFileAtomic("dat/control/sp.cnt", "second"));
    EXPECT_EQ(ReadText(dir / "control/sp.cnt"), "second");
    // Only the target may remain, so a temporary written beside it must be gone once the write
    // succeeds.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir / "control")) {
        ++entries;
        EXPECT_EQ(e.path().filename(), "sp.cnt");
    }
    EXPECT_EQ(entries, 1);
}

TEST(AtomicWrite, FailuresReportFalseAndKeepWhatWasThere) {
    TempDir dir;
    // The target is a directory: the rename fails, the directory stays.
    fs::create_directories(dir / "taken/inner");
    WriteText(dir / "taken/inner/keep.txt", "kept");
    EXPECT_FALSE(plat::WriteFileAtomic("dat/taken", "new"));
    EXPECT_EQ(ReadText(dir / "taken/inner/keep.txt"), "kept");
    int entries = 0;
    // The dat root must hold only "taken" after the failed rename, which shows the temporary was
    // removed on failure too.
    for (const auto& e : fs::directory_iterator(dir.str())) {
        ++entries;
        EXPECT_EQ(e.path().filename(), "taken") << "a temporary file was left behind";
    }
    EXPECT_EQ(entries, 1);
    // Missing parent directories are not created, so the write fails.
    EXPECT_FALSE(plat::WriteFileAtomic("dat/no/such/dir/x.cfg", "x"));
    EXPECT_FALSE(plat::WriteFileAtomic("dat/../escape.cfg", "x"));
    // Checks that nothing was written next to the dat directory.
    EXPECT_FALSE(fs::exists(fs::path(dir.str()).parent_path() / "escape.cfg"));
}

// A frame run a second time writes nothing, but its save must report what
// the first run's did: a save that failed fails again, one that worked works.
TEST(AtomicWrite, AMutedWriteReportsWhatTheLastRealWriteOfThatFileReported) {
    TempDir dir;
    fs::create_directories(dir / "control");
    fs::create_directories(dir / "taken/inner");
    const struct {
        const char* path;
        bool real;
    } cases[] = {
        {"dat/control/sp.cnt", true},
        {"dat/taken", false},
        {"dat/no/such/dir/x.cfg", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(plat::WriteFileAtomic(c.path, "real"), c.real);
        plat::SetOutputsMuted(true);
        EXPECT_EQ(plat::WriteFileAtomic(c.path, "muted"), c.real);
        plat::SetOutputsMuted(false);
    }
    EXPECT_EQ(ReadText(dir / "control/sp.cnt"), "real") << "a muted write wrote";
    // Once the folder is there, the next real write works and so does its re-run.
    fs::remove_all(dir / "taken");
    // With the directory gone, the real write now succeeds, and the muted repeat reports true. The
    // remembered result is per file and is replaced by each real write.
    EXPECT_TRUE(plat::WriteFileAtomic("dat/taken", "now"));
    plat::SetOutputsMuted(true);
    EXPECT_TRUE(plat::WriteFileAtomic("dat/taken", "muted"));
    plat::SetOutputsMuted(false);
}

// ------------------------------------------------- reading from memory ---

// The same file read through the handle and from its bytes, call for call:
// every getc, every gets with a small buffer (lines cut at the buffer), and
// the end test in between, must agree.
TEST(ByteReader, GivesWhatTheFileReaderGives) {
    TempDir dir;
    const std::string contents[] = {
        "",
        std::string("\x00\x41\xff\r\n", 5),
        "ab\r\ncd\nlast",
        "\r\n\r\nx\r\n",
        "abcdef\nabc\r\nx",
        "abc\rXY\nabc\r\r\n\r",
        "a\rb\n\r",
        "abc\r",
    };
    for (const std::string& content : contents) {
        SCOPED_TRACE(testing::PrintToString(content));
        WriteText(dir / "same.bin", content);
        // Buffers of 2, 3 and 4 force lines to be cut mid-way; 64 keeps every line whole.
        for (int bufSize : {2, 3, 4, 64}) {
            // A fixed mix of calls: gets, getc, eof, over and over.
            const int h = plat::FileRead_open("dat/same.bin");
            ASSERT_GT(h, 0);
            plat::ByteReader in(content);
            // Forty steps in a fixed gets, getc, eof cycle run well past every input's end, so
            // both readers' end-of-input results are compared as well.
            for (int step = 0; step < 40; ++step) {
                // Both buffers start zeroed, so the string comparison stays defined even if a gets
                // at end of input leaves them untouched.
                char a[64] = {}, b[64] = {};
                switch (step % 3) {
                    case 0:
                        ASSERT_EQ(in.Gets(b, bufSize), plat::FileRead_gets(a, bufSize, h)) << "step " << step;
                        ASSERT_STREQ(b, a);
                        break;
                    case 1:
                        ASSERT_EQ(in.Getc(), plat::FileRead_getc(h)) << "step " << step;
                        break;
                    default:
                        // Eof returns bool while FileRead_eof returns an int, hence the != 0.
                        ASSERT_EQ(in.Eof(), plat::FileRead_eof(h) != 0) << "step " << step;
                        break;
                }
            }
            plat::FileRead_close(h);
        }
    }
}

TEST(WholeFile, ReadsEveryByteOfARegularFile) {
    TempDir dir;
    const std::string bytes("x\x00y\xff\r\n", 6);
    WriteText(dir / "whole.bin", bytes);
    std::string got = "stale";
    EXPECT_TRUE(plat::ReadWholeFile("dat/whole.bin", got));
    EXPECT_EQ(got, bytes);
    EXPECT_FALSE(plat::ReadWholeFile("dat/absent.bin", got));
    EXPECT_EQ(got, "");
    EXPECT_FALSE(plat::ReadWholeFile("dat/../whole.bin", got));
}

// A named pipe with no writer would block an open for reading for ever; a
// folder is no file either. Both are refused at once by every way in.
TEST(WholeFile, APipeOrAFolderIsRefusedWithoutWaiting) {
    TempDir dir;
    // mkfifo makes a named pipe. With no writer, opening it for reading would block, so each call
    // below must refuse it before opening.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    fs::create_directories(dir / "folder");
    for (const char* path : {"dat/pipe", "dat/folder"}) {
        SCOPED_TRACE(path);
        std::string got;
        EXPECT_FALSE(plat::ReadWholeFile(path, got));
        EXPECT_EQ(plat::FileRead_open(path), 0);
        // The check runs on the resolved path, so the pipe and the folder are both rejected as
        // non-regular before any open.
        EXPECT_FALSE(plat::IsRegularFile(plat::ResolvePath(path)));
    }
}

}  // namespace
}  // namespace plat_test
