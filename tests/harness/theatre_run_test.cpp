// The replay theatre on the real program: a replay entered by --seek, or
// moved about by a script's playback lines (seek forward and back, frame
// steps, pause, speeds), shows exactly the frames straight playback shows;
// a replay taken over at a frame plays on with the new input and records a
// replay that plays back to the same end; options out of range are usage
// errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "program.h"

namespace {

using namespace testprog;

const std::string kScripts = std::string(VALTMIRE_SOURCE_DIR) + "/tests/replays/";

// A trace line split into its pass number, its replay frame (-1 when the
// row has none) and the rest of the line after the pass number.
struct Row {
    int f = 0;
    int rf = -1;
    std::string rest;
};

std::vector<Row> Rows(const std::string& path) {
    std::vector<Row> rows;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) {
        Row row;
        const size_t comma = line.find(',');
        row.f = std::stoi(line.substr(5, comma - 5));  // {"f":N,
        row.rest = line.substr(comma + 1);
        if (row.rest.rfind("\"rf\":", 0) == 0) row.rf = std::stoi(row.rest.substr(5));
        rows.push_back(row);
    }
    return rows;
}

RunResult Headless(const std::string& dir, std::vector<std::string> args) {
    std::filesystem::create_directories(dir);
    args.insert(args.begin(), {"--headless", "--dat", MakeDat(dir)});
    return RunProgram(args, dir);
}

// Plays `replay` straight through into dir/plain.jsonl; returns its rows.
std::vector<Row> PlayStraight(const std::string& dir, const std::string& replay) {
    const RunResult r = Headless(dir + "/plain", {"--replay", replay, "--trace", dir + "/plain.jsonl"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return Rows(dir + "/plain.jsonl");
}

// Every row shown during playback is straight playback's row of the same
// replay frame (a run replay's pass N shows its frame N).
void ExpectFramesOfStraightPlay(const std::vector<Row>& rows, const std::vector<Row>& plain) {
    for (const Row& row : rows) {
        ASSERT_GE(row.rf, 1) << "pass " << row.f;
        ASSERT_LE(row.rf, static_cast<int>(plain.size()));
        EXPECT_EQ(row.rest, plain[row.rf - 1].rest) << "pass " << row.f << " showing replay frame " << row.rf;
    }
}

// A run replay of `frames` frames recorded by the program with `options`.
std::string Record(const std::string& dir, int frames, std::vector<std::string> options) {
    const std::string path = dir + "/r.vrp";
    options.insert(options.end(), {"--record", path});
    RunHeadless(dir + "/record", frames, options);
    return path;
}

// An online game's recording: host and joiner on the loopback.
std::string RecordOnline(const std::string& dir, int frames) {
    const std::string path = dir + "/r.vrp";
    std::filesystem::create_directories(dir + "/host");
    std::filesystem::create_directories(dir + "/join");
    const int port = 20000 + static_cast<int>(::getpid() % 20000);
    const int host = StartProcess({VALTMIRE_BIN, "--headless", "--frames", std::to_string(frames), "--dat",
                                   MakeDat(dir + "/host"), "--net-host", std::to_string(port), "--practice",
                                   "stage:0", "--seed", "5", "--autopilot", "--record", path},
                                  dir + "/host", "", dir + "/host.err");
    const int join = StartProcess({VALTMIRE_BIN, "--headless", "--frames", std::to_string(frames), "--dat",
                                   MakeDat(dir + "/join"), "--net-join", "127.0.0.1:" + std::to_string(port),
                                   "--autopilot"},
                                  dir + "/join", "", dir + "/join.err");
    const RunResult h = WaitProcess(host, 120), j = WaitProcess(join, 120);
    EXPECT_EQ(h.exitCode, 0) << ReadFile(dir + "/host.err");
    EXPECT_EQ(j.exitCode, 0) << ReadFile(dir + "/join.err");
    return path;
}

struct Start {
    const char* name;
    int frames;
    std::vector<std::string> options;  // empty: an online game's recording
};

const Start kStarts[] = {
    {"menu game", 1500, {"--seed", "3", "--input", kScripts + "newgame.input"}},
    {"stage practice", 1200, {"--practice", "stage:1", "--autopilot"}},
    {"boss practice", 1200, {"--practice", "boss:3", "--autopilot"}},
    {"two players", 1200, {"--practice", "boss:0", "--players", "2", "--autopilot"}},
    {"online recording", 1200, {}},
};

TEST(Theatre, SeekingForwardAndBackShowsTheFramesOfStraightPlayback) {
    const std::string top = TestDir();
    for (const Start& start : kStarts) {
        SCOPED_TRACE(start.name);
        const std::string dir = top + "/" + std::to_string(&start - kStarts);
        std::filesystem::create_directories(dir);
        const std::string replay =
            start.options.empty() ? RecordOnline(dir, start.frames) : Record(dir, start.frames, start.options);
        const std::vector<Row> plain = PlayStraight(dir, replay);
        ASSERT_EQ(plain.size(), static_cast<size_t>(start.frames));

        // --seek: the run starts at frame 700, numbered as straight playback
        // numbers it, and ends in the state straight playback has there.
        RunResult r = Headless(dir + "/seek", {"--replay", replay, "--seek", "700", "--frames", "200", "--trace",
                                          dir + "/seek.jsonl", "--state-out", dir + "/seek.json"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        r = Headless(dir + "/upto", {"--replay", replay, "--frames", "899", "--state-out", dir + "/upto.json"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(ReadFile(dir + "/seek.json"), ReadFile(dir + "/upto.json"));
        const std::vector<Row> sought = Rows(dir + "/seek.jsonl");
        ASSERT_EQ(sought.size(), 200u);
        for (size_t i = 0; i < sought.size(); ++i) {
            EXPECT_EQ(sought[i].f, 700 + static_cast<int>(i));
            EXPECT_EQ(sought[i].rf, 700 + static_cast<int>(i));
        }
        ExpectFramesOfStraightPlay(sought, plain);

        // Playback lines: ahead past anything kept, back through the kept
        // worlds, frame steps both ways, a pause and the slow and fast speeds.
        WriteFile(dir + "/steer.input",
                  "3 seek 1000\n10 seek 150\n12 back\n13 back\n14 step\n20 pause\n25 step\n30 resume\n"
                  "31 speed 4\n40 speed 0.25\n50 speed 0.5\n60 speed 8\n70 speed 1\n80 seek 1\n90 seek 640\n");
        r = Headless(dir + "/steer",
                {"--replay", replay, "--input", dir + "/steer.input", "--frames", "120", "--trace", dir + "/steer.jsonl"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::vector<Row> steered = Rows(dir + "/steer.jsonl");
        ASSERT_EQ(steered.size(), 120u);
        ExpectFramesOfStraightPlay(steered, plain);
        // Pass -> frame shown: a step pauses, ×¼ and ×½ show a frame for four
        // and two passes, ×4 and ×8 move four and eight frames a pass.
        const int expected[][2] = {{3, 1000}, {10, 150}, {12, 150}, {13, 149}, {14, 150}, {24, 150},
                                   {25, 151}, {29, 151}, {30, 152}, {31, 156}, {39, 188}, {40, 188},
                                   {43, 189}, {47, 190}, {51, 191}, {53, 192}, {59, 195}, {60, 203},
                                   {69, 275}, {70, 276}, {80, 1},   {90, 640}, {120, 670}};
        for (const auto& [pass, frame] : expected) EXPECT_EQ(steered[pass - 1].rf, frame) << "pass " << pass;
    }
}

TEST(Theatre, ATakenOverReplayPlaysOnWithTheNewInputAndItsRecordingReplays) {
    const std::string dir = TestDir();
    const std::string replay = Record(dir, 900, {"--practice", "boss:1", "--autopilot"});
    const std::vector<Row> plain = PlayStraight(dir, replay);
    RunResult r = Headless(dir + "/plainend", {"--replay", replay, "--state-out", dir + "/plain.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // From frame 400 the script flies up and fires: its frames count from the take-over.
    WriteFile(dir + "/after.input", "1 +UP\n1 +Z\n90 -UP\n200 -Z\n");
    r = Headless(dir + "/take", {"--replay", replay, "--take-over", "400", "--input", dir + "/after.input", "--frames",
                            "900", "--record", dir + "/out.vrp", "--trace", dir + "/take.jsonl", "--state-out",
                            dir + "/take.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<Row> taken = Rows(dir + "/take.jsonl");
    ASSERT_EQ(taken.size(), 900u);
    for (int f = 1; f <= 400; ++f) ASSERT_EQ(taken[f - 1].rest, plain[f - 1].rest) << "frame " << f;
    EXPECT_EQ(taken[400].rf, -1);  // the players' game, not the replay's
    EXPECT_NE(taken[440].rest.substr(taken[440].rest.find("\"p\"")),
              plain[440].rest.substr(plain[440].rest.find("\"p\"")));
    EXPECT_NE(ReadFile(dir + "/take.json"), ReadFile(dir + "/plain.json"));

    // The recording: the replay's input up to the take-over, the script's after it.
    r = Headless(dir + "/again", {"--replay", dir + "/out.vrp", "--trace", dir + "/again.jsonl", "--state-out",
                             dir + "/again.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(dir + "/again.json"), ReadFile(dir + "/take.json"));
    const std::vector<Row> again = Rows(dir + "/again.jsonl");
    ASSERT_EQ(again.size(), 900u);
    for (int f = 1; f <= 400; ++f) ASSERT_EQ(again[f - 1].rest, plain[f - 1].rest) << "frame " << f;

    // The bot takes over just as well.
    r = Headless(dir + "/bot", {"--replay", replay, "--take-over", "0", "--autopilot", "--frames", "300", "--record",
                           dir + "/bot.vrp", "--state-out", dir + "/bot.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    r = Headless(dir + "/botagain", {"--replay", dir + "/bot.vrp", "--state-out", dir + "/botagain.json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(dir + "/botagain.json"), ReadFile(dir + "/bot.json"));
}

TEST(Theatre, OutOfRangeOrMisplacedTheatreOptionsAreUsageErrors) {
    const std::string dir = TestDir();
    const std::string replay = Record(dir, 300, {"--practice", "stage:0", "--autopilot"});
    WriteFile(dir + "/keys.input", "5 +UP\n");
    WriteFile(dir + "/steer.input", "5 pause\n");
    WriteFile(dir + "/badspeed.input", "5 speed 3\n");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--replay", replay, "--seek", "301"}, "--seek 301 is after the replay's last frame 300"},
        {{"--replay", replay, "--take-over", "301", "--autopilot"}, "--take-over 301 is after the replay's last frame 300"},
        {{"--frames", "10", "--seek", "5"}, "--seek and --take-over need --replay"},
        {{"--frames", "10", "--take-over", "5"}, "--seek and --take-over need --replay"},
        {{"--replay", replay, "--input", dir + "/keys.input"}, "keys.input:1: a replay plays its own input"},
        {{"--replay", replay, "--take-over", "10", "--input", dir + "/steer.input"},
         "steer.input:1: playback lines are not for --take-over"},
        {{"--replay", replay, "--input", dir + "/badspeed.input"}, "badspeed.input:1: bad speed '3'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const RunResult r = Headless(dir + "/run" + std::to_string(&c - cases), c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The frame sought is the first shown: a shot of it is taken.
    const RunResult shot = Headless(dir + "/shot", {"--replay", replay, "--seek", "250", "--frames", "10", "--shot",
                                                    "250:" + dir + "/s.png"});
    EXPECT_EQ(shot.exitCode, 0) << shot.err;
    EXPECT_GT(ReadFile(dir + "/s.png").size(), 1000u);
    // The last frame itself is in range.
    const RunResult r = Headless(dir + "/end", {"--replay", replay, "--seek", "300", "--trace", dir + "/end.jsonl"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Rows(dir + "/end.jsonl").back().rf, 300);
}

}  // namespace
