// --video on the real program: the file read back by ffprobe and ffmpeg has
// the right streams, length and size, its pictures are the --shot pictures,
// its sound is silent until the game first makes a sound; the trace is the
// plain replay's; and every way an export can go wrong leaves no file.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program.h"
#include "replay/replay_file.h"

namespace fs = std::filesystem;

namespace {

// At 60 frames a second the 300 frames make 5.0 s of video, and the tests expect exactly 300
// decoded pictures and a bar counting to /300.
constexpr int kFrames = 300;  // one replay checksum, at the last frame

// The output of a shell command (the test's own, fixed strings and paths).
std::string Capture(const std::string& command) {
    // Only the command's standard output is read, in 4096-byte pieces until fread returns 0;
    // pclose is the deleter, so the pipe is closed and the command waited for on every return, and
    // a failed popen gives an empty result.
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
    return out;
}

std::string Quote(const std::string& path) {
    return "'" + path + "'";
}

// A stage practice steered by the bot, recorded once for the whole suite.
class VideoRun : public testing::Test {
   protected:
    // Both recordings, a 300-frame bot practice and a 120-frame title run, are made once here and
    // then only read by the tests.
    static void SetUpTestSuite() {
        // ctest runs each test in its own process, side by side: each records its own.
        dir_ = fs::path(VALTMIRE_TEST_TMP) / ("VideoRun.suite." + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const std::string dat = testprog::MakeDat(dir_.string());
        const testprog::RunResult r = testprog::RunProgram(
            {"--headless", "--frames", std::to_string(kFrames), "--practice", "stage:0", "--autopilot", "--record",
             Replay(), "--dat", dat},
            dir_.string());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The title, silent until a key brings up the menu and its music.
        testprog::WriteFile((dir_ / "title.input").string(), "40 tap Z\n");
        const testprog::RunResult t = testprog::RunProgram(
            {"--headless", "--frames", "120", "--input", (dir_ / "title.input").string(), "--record", TitleReplay(),
             "--dat", dat},
            dir_.string());
        ASSERT_EQ(t.exitCode, 0) << t.err;
    }
    static std::string TitleReplay() { return (dir_ / "title.vrp").string(); }
    static std::string Replay() { return (dir_ / "run.vrp").string(); }

    // Plays the suite's replay with extra options in a fresh folder.
    static testprog::RunResult Play(const std::string& dir, std::vector<std::string> extra,
                                    const std::string& replay = Replay()) {
        // Each call builds its own dat in dir, and the extra options follow --replay and --dat, so
        // a test's own switches come last on the line.
        std::vector<std::string> args = {"--replay", replay, "--dat", testprog::MakeDat(dir)};
        args.insert(args.end(), extra.begin(), extra.end());
        return testprog::RunProgram(args, dir);
    }

    static void TearDownTestSuite() { fs::remove_all(dir_); }

    static fs::path dir_;
};

fs::path VideoRun::dir_;

// The names come in directory order, which is unspecified. Where FilesIn(...)[0] follows an
// EXPECT, the message is built only when the expectation fails, that is, when the folder is not
// empty.
std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

// Raw RGB pictures decoded by ffmpeg: the video's pictures number `frames`
// (from 1), or a PNG.
std::vector<uint8_t> DecodeFrames(const std::string& video, const std::vector<int>& frames) {
    std::string select;
    // ffmpeg numbers pictures from 0, hence f - 1; + joins the terms as an or, and the comma is
    // escaped because a bare comma separates filters. For {1, 150, 300} the filter is
    // eq(n\,0)+eq(n\,149)+eq(n\,299), and -vsync 0 keeps just those pictures, in order.
    for (int f : frames) select += (select.empty() ? "" : "+") + ("eq(n\\," + std::to_string(f - 1) + ")");
    const std::string out = Capture("ffmpeg -v error -i " + Quote(video) + " -vf \"select=" + select +
                                    "\" -vsync 0 -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
    return {out.begin(), out.end()};
}

std::vector<uint8_t> DecodePng(const std::string& png) {
    const std::string out =
        Capture("ffmpeg -v error -i " + Quote(png) + " -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
    return {out.begin(), out.end()};
}

// This is 10·log10(255² / mean squared error) over n bytes: if every byte is off by 5, the mean is
// 25 and the result is 10·log10(2601) ≈ 34.2 dB, above the 30 used below. Identical bytes give 99
// rather than a division by zero.
double Psnr(const uint8_t* a, const uint8_t* b, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const double d = static_cast<double>(a[i]) - b[i];
        sum += d * d;
    }
    if (sum == 0) return 99;
    return 10 * std::log10(255.0 * 255.0 / (sum / static_cast<double>(n)));
}

// The sound as 48 kHz stereo 16-bit samples.
std::vector<int16_t> DecodeSound(const std::string& video) {
    const std::string out = Capture("ffmpeg -v error -i " + Quote(video) +
                                    " -vn -f s16le -ac 2 -ar 48000 - 2>/dev/null");
    // Two bytes per sample, so an odd trailing byte is dropped; the copy reads s16le bytes as host
    // int16 values, which agree on a little-endian machine.
    std::vector<int16_t> samples(out.size() / 2);
    std::memcpy(samples.data(), out.data(), samples.size() * 2);
    return samples;
}

// The loudest sample in game frames [from, to) (counted from 1).
int Peak(const std::vector<int16_t>& s, int from, int to) {
    int peak = 0;
    // At 48000 samples a second and 60 frames, one game frame holds 800 stereo pairs, 1600 values,
    // and frame f starts at (f - 1) · 1600. Peak(s, 1, 3) scans values 0 to 3199, frames 1 and 2;
    // the end is also clamped to the decoded length.
    for (size_t i = static_cast<size_t>(from - 1) * 800 * 2; i < static_cast<size_t>(to - 1) * 800 * 2 && i < s.size(); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
}

// The plain run and the video run play the same replay, each in its own folder with its own dat,
// and their traces must match byte for byte, so recording a video leaves the play unchanged.
TEST_F(VideoRun, TheFileHasTheReplaysLengthStreamsAndPicturesAndTheSameTrace) {
    const std::string dir = testprog::TestDir();
    const std::vector<int> shotFrames = {1, 150, kFrames};
    std::vector<std::string> plain = {"--headless", "--trace", dir + "/plain.jsonl"};
    for (int f : shotFrames) {
        plain.push_back("--shot");
        plain.push_back(std::to_string(f) + ":" + dir + "/shot" + std::to_string(f) + ".png");
    }
    testprog::RunResult r = Play(dir + "/plain", plain);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string video = dir + "/clip.webm";
    r = Play(dir + "/video", {"--video", video, "--video-scale", "1", "--video-quality", "high", "--trace",
                              dir + "/video.jsonl"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(testprog::ReadFile(dir + "/video.jsonl"), testprog::ReadFile(dir + "/plain.jsonl"));
    // Without a terminal, one line at the end.
    EXPECT_NE(r.err.find(std::to_string(kFrames) + " frames"), std::string::npos) << r.err;

    // With p=0:nk=0, compact prints one line per stream of key=value fields joined by |; at scale
    // 1 the picture is the game's 640 × 480, and the sound stream reports a frame rate of 0/0.
    const std::string streams = Capture("ffprobe -v error -show_entries stream=codec_name,width,height,r_frame_rate,"
                                        "sample_rate,channels -of compact=p=0:nk=0 " + Quote(video));
    EXPECT_EQ(streams,
              "codec_name=vp9|width=640|height=480|r_frame_rate=60/1\n"
              "codec_name=opus|sample_rate=48000|channels=2|r_frame_rate=0/0\n");
    const double duration = std::stod(
        Capture("ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 " + Quote(video)));
    // The length may differ from 300 / 60 = 5.0 s by at most one frame's time.
    EXPECT_NEAR(duration, kFrames / 60.0, 1.0 / 60.0);
    // -count_frames makes ffprobe decode the whole stream, so nb_read_frames counts the pictures
    // actually present.
    const std::string count = Capture("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                      "stream=nb_read_frames -of default=nw=1:nk=1 " + Quote(video));
    EXPECT_EQ(std::stoi(count), kFrames);

    const std::vector<uint8_t> pictures = DecodeFrames(video, shotFrames);
    constexpr size_t kPicture = 640 * 480 * 3;
    // The selected pictures arrive back to back, 640 · 480 · 3 = 921600 bytes each.
    ASSERT_EQ(pictures.size(), kPicture * shotFrames.size());
    for (size_t k = 0; k < shotFrames.size(); ++k) {
        SCOPED_TRACE(shotFrames[k]);
        const std::vector<uint8_t> shot = DecodePng(dir + "/shot" + std::to_string(shotFrames[k]) + ".png");
        ASSERT_EQ(shot.size(), kPicture);
        EXPECT_GE(Psnr(pictures.data() + k * kPicture, shot.data(), kPicture), 30.0);
    }
    // A picture that is not the frame's: the pictures are told apart.
    const std::vector<uint8_t> last = DecodePng(dir + "/shot" + std::to_string(kFrames) + ".png");
    // Video picture 150, at offset kPicture, against the shot of frame 300 must score below the
    // same 30 dB, so that threshold tells frames apart.
    EXPECT_LT(Psnr(pictures.data() + kPicture, last.data(), kPicture), 30.0);
}

TEST_F(VideoRun, TheSoundIsSilentUntilTheGamesFirstSoundAndThenHeard) {
    const std::string dir = testprog::TestDir();
    testprog::RunResult r = Play(dir + "/plain", {"--headless", "--trace", dir + "/plain.jsonl"}, TitleReplay());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The first frame that starts a sound effect or the music, from the trace.
    const std::vector<testjson::Value> trace = testprog::ReadTrace(dir + "/plain.jsonl");
    int first = 0;
    for (const testjson::Value& row : trace) {
        // Music step 2: the menu's piece has started.
        if (!row["se"].items.empty() || row["bgm"].Int() == 2) {
            first = row["f"].Int();
            break;
        }
    }
    // Above 10 leaves a silent stretch to measure; below 100 keeps the sound inside the 120-frame
    // clip.
    ASSERT_GT(first, 10) << "the run makes a sound from its first frames";
    ASSERT_LT(first, 100);
    const std::string video = dir + "/clip.webm";
    r = Play(dir + "/video", {"--video", video, "--video-scale", "1"}, TitleReplay());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<int16_t> sound = DecodeSound(video);
    // 119 frames' worth, 119 · 800 · 2 = 190400 values, so both windows below, which end before
    // frame 110, lie within the decoded sound.
    ASSERT_GE(sound.size(), static_cast<size_t>(119) * 800 * 2);
    // Peak(sound, 1, first - 1) spans frames 1 to first - 2, one frame short of the first sound;
    // under 60 counts as silence, and over 1000 within the ten frames from first counts as heard.
    EXPECT_LT(Peak(sound, 1, first - 1), 60) << "frame " << first;
    EXPECT_GT(Peak(sound, first, first + 10), 1000) << "frame " << first;
}

TEST_F(VideoRun, AnExistingFileIsKeptWithoutForceAndReplacedWithIt) {
    const std::string dir = testprog::TestDir();
    const std::string video = dir + "/clip.webm";
    testprog::WriteFile(video, "mine");
    testprog::RunResult r = Play(dir + "/a", {"--video", video, "--video-scale", "1", "--frames", "30"});
    // Without --force, an existing target ends the run with exit code 2 and leaves the file
    // reading mine.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("already exists"), std::string::npos) << r.err;
    EXPECT_EQ(testprog::ReadFile(video), "mine");
    r = Play(dir + "/b", {"--video", video, "--video-scale", "1", "--frames", "30", "--force"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A WebM file begins with the four EBML header bytes 1A 45 DF A3, so the old content has been
    // replaced.
    EXPECT_EQ(testprog::ReadFile(video).substr(0, 4), "\x1A\x45\xDF\xA3");
    EXPECT_EQ(FilesIn(dir).size(), 3u);  // a, b and the video: no temporary file left
}

TEST_F(VideoRun, FailuresLeaveNoFileAndSayWhy) {
    const std::string dir = testprog::TestDir();
    testprog::WriteFile(dir + "/plain.txt", "a file, not a folder");
    // The same replay with its input changed mid-way: it stops matching.
    vm::replay::ReplayData data;
    std::string error;
    ASSERT_TRUE(vm::replay::Decode(testprog::ReadFile(Replay()), data, error)) << error;
    // frames is indexed from 0, so frames 100 to 129 are entries 99 to 128; each has bit 3 of its
    // input word flipped, and re-encoding keeps the file readable while the play drifts from it.
    for (int f = 100; f < 130; ++f) data.frames[f - 1] ^= vm::replay::InputWord{1} << 3;
    testprog::WriteFile(dir + "/changed.vrp", vm::replay::Encode(data));
    std::string damaged = testprog::ReadFile(Replay());
    // A single bit flipped 20 bytes from the end of the encoded replay makes the damaged copy.
    damaged[damaged.size() - 20] ^= 0x04;
    testprog::WriteFile(dir + "/damaged.vrp", damaged);

    struct Case {
        const char* name;
        std::string replay;
        std::string target;
        int exitCode;
        const char* says;
    };
    // Refusals exit with 2 and a replay that stops matching exits with 3; out must stay empty
    // after every case.
    const Case cases[] = {
        {"folder is a file", Replay(), dir + "/plain.txt/clip.webm", 2, "cannot write the video there"},
        {"no such folder", Replay(), dir + "/none/clip.webm", 2, "cannot write the video there"},
        {"target is a folder", Replay(), dir, 2, "is a folder"},
        {"damaged replay", dir + "/damaged.vrp", dir + "/out/clip.webm", 2, "damaged"},
        {"replay stops matching", dir + "/changed.vrp", dir + "/out/clip.webm", 3, "no longer matches"},
    };
    fs::create_directories(dir + "/out");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // &c - cases is the case's index, 0 to 4, giving each run its own folder and dat.
        const std::string run = dir + "/run_" + std::to_string(&c - cases);
        fs::create_directories(run);
        const testprog::RunResult r = testprog::RunProgram(
            {"--replay", c.replay, "--dat", testprog::MakeDat(run), "--video", c.target, "--video-scale", "1"}, run);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(fs::is_empty(dir + "/out")) << FilesIn(dir + "/out")[0];
    }
}

TEST_F(VideoRun, AWriteThatFailsMidwayLeavesNoFile) {
    // A file size limit stands in for a full disk: writes fail part of the way.
    const std::string dir = testprog::TestDir();
    fs::create_directories(dir + "/out");
    // trap '' XFSZ ignores the signal a file-size limit sends, so a write past the ulimit -f size
    // fails with an error the program can report instead of ending it; 2>&1 merges its messages
    // into the captured text and echo appends the exit status.
    const std::string command = "trap '' XFSZ; ulimit -f 64; " + Quote(VALTMIRE_BIN) + " --replay " +
                                Quote(Replay()) + " --dat " + Quote(testprog::MakeDat(dir)) + " --video " +
                                Quote(dir + "/out/clip.webm") + " --video-scale 1 --video-quality high 2>&1; echo \"exit $?\"";
    const std::string said = Capture(command);  // popen runs it through the shell
    EXPECT_NE(said.find("cannot write the video"), std::string::npos) << said;
    EXPECT_NE(said.find("exit 1"), std::string::npos) << said;
    EXPECT_TRUE(fs::is_empty(dir + "/out")) << FilesIn(dir + "/out")[0];
}

TEST_F(VideoRun, CtrlCCancelsAndLeavesNoFile) {
    const std::string dir = testprog::TestDir();
    fs::create_directories(dir + "/out");
    const std::string dat = testprog::MakeDat(dir);
    // Scale 3 at high quality is slow enough to be caught in the middle.
    const int pid = testprog::StartProcess({VALTMIRE_BIN, "--replay", Replay(), "--dat", dat, "--video",
                                            dir + "/out/clip.webm", "--video-scale", "3", "--video-quality", "high"},
                                           dir, "", dir + "/err.txt");
    ASSERT_GT(pid, 0);
    // Once the temporary file is there, the encoding has begun.
    for (int k = 0; k < 600 && fs::is_empty(dir + "/out"); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(fs::is_empty(dir + "/out"));
    kill(pid, SIGINT);
    const testprog::RunResult r = testprog::WaitProcess(pid, 120);
    const std::string err = testprog::ReadFile(dir + "/err.txt");
    // A finished export's summary reads like 1200 frames (20.0 s of play), so finding frames (
    // means the interrupt came too late to cancel.
    if (err.find("frames (") != std::string::npos) GTEST_SKIP() << "the export ended before the interrupt";
    EXPECT_EQ(r.exitCode, 1) << err;
    EXPECT_NE(err.find("cancelled"), std::string::npos) << err;
    EXPECT_TRUE(fs::is_empty(dir + "/out")) << FilesIn(dir + "/out")[0];
}

TEST_F(VideoRun, OnATerminalABarIsDrawnAndQCancels) {
    const std::string dir = testprog::TestDir();
    fs::create_directories(dir + "/out");
    const std::string dat = testprog::MakeDat(dir);
    // a.data() gives a non-const char* in C++17, and argv ends with the null pointer execv
    // requires.
    std::vector<std::string> args = {VALTMIRE_BIN, "--replay", Replay(), "--dat", dat, "--video",
                                     dir + "/out/clip.webm", "--video-scale", "3", "--video-quality", "high"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int terminal = -1;
    // forkpty gives the child a new terminal as its standard streams, so the program sees a
    // terminal and draws its bar; the parent reads and types through terminal.
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execv(argv[0], argv.data());
        // _exit keeps a child whose execv failed from running the test's own code or cleanup.
        _exit(127);
    }
    // Reads what the program writes until `until` shows or it ends.
    std::string screen;
    // screen keeps everything read, so the second search also sees earlier text; read returning 0
    // or less means the child's side has closed.
    auto readUntil = [&](const std::string& until) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(300);
        while (screen.find(until) == std::string::npos && std::chrono::steady_clock::now() < end) {
            pollfd p{terminal, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[512];
            const ssize_t n = read(terminal, buffer, sizeof buffer);
            if (n <= 0) break;
            screen.append(buffer, static_cast<size_t>(n));
        }
    };
    readUntil("(q: cancel)");
    const bool barShown = screen.find("(q: cancel)") != std::string::npos;
    EXPECT_TRUE(barShown) << screen;
    // The bar counts done/total frames, as in 600/1200 frames, so /300 frames shows the replay's
    // length.
    EXPECT_NE(screen.find("/300 frames"), std::string::npos) << screen;
    ASSERT_EQ(write(terminal, "q", 1), 1);
    readUntil("no file written");
    int status = 0;
    waitpid(pid, &status, 0);
    close(terminal);
    // As with Ctrl-C, a summary line means the export finished before the q arrived.
    if (screen.find("frames (") != std::string::npos) GTEST_SKIP() << "the export ended before the key";
    EXPECT_NE(screen.find("export cancelled"), std::string::npos) << screen;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_TRUE(fs::is_empty(dir + "/out")) << FilesIn(dir + "/out")[0];
}

}  // namespace
