// Command-line options: what a valid line sets, and that every bad line is
// refused by the real program with exit code 2 and a message saying why,
// before any window or game starts.
#include "harness/options.h"

#include <gtest/gtest.h>

#include "program.h"

namespace vm {
namespace {

// Puts the program name in front of the test's arguments, so they sit where a real command line
// puts them, and calls ParseOptions with the matching count and pointer array. It checks that the
// result equals expectOk, printing the parser's error text only when that check fails. The options
// are returned even from a failed parse, so a caller could inspect what was set before the
// refusal.
Options Parse(std::vector<const char*> args, bool expectOk = true) {
    args.insert(args.begin(), "valtmire");
    Options options;
    std::string error;
    // The cast is needed because ParseOptions takes an int count while the vector gives a size_t.
    EXPECT_EQ(ParseOptions(static_cast<int>(args.size()), args.data(), options, error), expectOk) << error;
    return options;
}

// Both spellings of a valued option are covered here, the separate word ("--frames 900") and the
// attached form ("--shot=900:…", "--trace=…"). Both must land in the same fields.
TEST(Options, HeadlessLineSetsEveryField) {
    Options o = Parse({"--headless", "--frames", "900", "--seed", "4294967295", "--dat", "fixtures/dat",
                       "--input", "run.txt", "--practice", "boss:6", "--players", "2", "--shot", "10:a.png",
                       "--shot=900:dir/b:c.png", "--state-out", "state.json", "--trace=trace.jsonl"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 900);
    EXPECT_TRUE(o.seedGiven);
    // 4294967295 is the largest unsigned 32-bit value and is accepted. The bad-line table below
    // refuses 4294967296, one more.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.datDir, "fixtures/dat");
    EXPECT_EQ(o.inputPath, "run.txt");
    EXPECT_EQ(o.practice, PracticeKind::Boss);
    EXPECT_EQ(o.practiceStage, 6);
    EXPECT_EQ(o.players, 2);
    ASSERT_EQ(o.shots.size(), 2u);
    EXPECT_EQ(o.shots[0].frame, 10);
    EXPECT_EQ(o.shots[0].path, "a.png");
    EXPECT_EQ(o.shots[1].frame, 900);
    EXPECT_EQ(o.shots[1].path, "dir/b:c.png");  // only the first colon splits
    EXPECT_EQ(o.stateOut, "state.json");
    EXPECT_EQ(o.tracePath, "trace.jsonl");
}

TEST(Options, DefaultsAndWindowChoices) {
    // An empty list still passes the program name, so this is the program started with no options
    // at all.
    Options bare = Parse({});
    EXPECT_FALSE(bare.headless);
    EXPECT_EQ(bare.screen, ScreenChoice::Ask);  // the start-up question is asked
    EXPECT_EQ(bare.scale, 1);
    EXPECT_EQ(bare.seed, 1u);
    EXPECT_FALSE(bare.seedGiven);

    // A headless line must carry --frames (the table below refuses "--headless" alone), so one
    // frame is the smallest valid headless line.
    Options headless = Parse({"--headless", "--frames", "1"});
    EXPECT_EQ(headless.practice, PracticeKind::None);
    EXPECT_EQ(headless.players, 1);
    EXPECT_TRUE(headless.datDir.empty());

    // Scale 8 is the top of the accepted range; the table below refuses 9 and 0.
    EXPECT_EQ(Parse({"--windowed", "--scale", "8"}).screen, ScreenChoice::Windowed);
    // Practice stage 0 is accepted alongside a window choice. The table below refuses stage:7.
    EXPECT_EQ(Parse({"--fullscreen", "--practice", "stage:0"}).screen, ScreenChoice::Fullscreen);
    EXPECT_EQ(Parse({"--windowed", "--scale", "8"}).scale, 8);

    // The language: none given unless --lang says so, in either mode.
    EXPECT_FALSE(bare.languageGiven);
    EXPECT_FALSE(headless.languageGiven);
    // The language is set through the separate form here and through the attached form "--lang=ja"
    // below, and both set languageGiven.
    const Options english = Parse({"--headless", "--frames", "1", "--lang", "en"});
    EXPECT_TRUE(english.languageGiven);
    EXPECT_EQ(english.language, Language::English);
    const Options japanese = Parse({"--windowed", "--lang=ja"});
    EXPECT_TRUE(japanese.languageGiven);
    EXPECT_EQ(japanese.language, Language::Japanese);

    // A host asks the router for its port unless told not to, in either mode.
    EXPECT_TRUE(Parse({"--headless", "--frames", "9", "--net-host", "7460"}).portMapping);
    // --no-port-mapping turns the mapping off after --net-host. The next line shows it is also
    // accepted with no online option in a windowed line.
    EXPECT_FALSE(Parse({"--headless", "--frames", "9", "--net-host", "7460", "--no-port-mapping"}).portMapping);
    EXPECT_FALSE(Parse({"--no-port-mapping", "--windowed"}).portMapping);
}

// One refused command line with a piece of the error text it must produce. The arguments are
// strings because they are handed to the real program rather than to ParseOptions.
struct BadLine {
    std::vector<std::string> args;
    std::string message;  // part of the error text
};

TEST(Options, OnlineLinesSetTheAddressAndTheJoinCode) {
    struct Case {
        std::vector<const char*> args;
        std::string join, code;
    };
    for (const Case& c : {Case{{"--net-join", "198.51.100.7:7460/k4pz7"}, "198.51.100.7:7460", "K4PZ7"},
                          Case{{"--net-join", "host.example:7460"}, "host.example:7460", ""},
                          Case{{"--net-host", "7460", "--net-code", "m2x9"}, "", "M2X9"},
                          // Look-alikes are read as one: O as 0, I and L as 1.
                          Case{{"--net-host", "7460", "--net-code", "SOLID"}, "", "S011D"},
                          Case{{"--net-join", "h:1/s01id"}, "h:1", "S011D"},
                          Case{{"--net-host", "7460"}, "", ""}}) {
        const Options o = Parse(c.args);
        EXPECT_EQ(o.netJoin, c.join);
        EXPECT_EQ(o.netCode, c.code);
    }
    // --version on its own is a valid line.
    EXPECT_TRUE(Parse({"--version"}).version);
}

// Each line runs the built program in a child process under a time limit. Each must exit with 2,
// write an error beginning "valtmire: " that contains the case's message, and also print the usage
// text.
TEST(Options, ProgramRefusesBadLinesWithExitTwo) {
    const BadLine cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--headless"}, "--headless needs --frames N"},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--headless", "--frames", "-5"}, "--frames needs a whole number of frames from 1 up, not '-5'"},
        {{"--headless", "--frames", "0"}, "not '0'"},
        {{"--headless", "--frames", "12x"}, "not '12x'"},
        {{"--headless", "--frames", "5", "--frames", "6"}, "--frames given twice"},
        {{"--headless", "--frames", "5", "--seed", "-1"}, "--seed needs"},
        {{"--headless", "--frames", "5", "--seed", "4294967296"}, "--seed needs"},
        {{"--headless", "--frames", "5", "--practice", "stage:7"}, "--practice needs stage:K or boss:K"},
        {{"--headless", "--frames", "5", "--practice", "level:1"}, "not 'level:1'"},
        {{"--headless", "--frames", "5", "--practice", "boss:"}, "not 'boss:'"},
        {{"--headless", "--frames", "5", "--practice", "stage"}, "not 'stage'"},
        {{"--headless", "--frames", "5", "--practice", "stage:0", "--players", "3"},
         "--players needs 1 or 2"},
        {{"--headless", "--frames", "5", "--players", "2"}, "--players needs --practice"},
        {{"--headless", "--frames", "5", "--shot", "abc"}, "--shot needs F:PATH"},
        {{"--headless", "--frames", "5", "--shot", "3"}, "not '3'"},
        {{"--headless", "--frames", "5", "--shot", "3:"}, "not '3:'"},
        {{"--headless", "--frames", "5", "--shot", "0:a.png"}, "not '0:a.png'"},
        {{"--headless", "--frames", "5", "--shot", "6:a.png"}, "--shot frame 6 is after the last frame 5"},
        {{"--headless", "--frames", "5", "--windowed"}, "window options, not for --headless"},
        {{"--headless", "--frames", "5", "--headless=yes"}, "--headless takes no value"},
        {{"--windowed", "--fullscreen"}, "--windowed and --fullscreen exclude each other"},
        {{"--windowed", "--scale", "9"}, "--scale needs a whole number from 1 to 8, not '9'"},
        {{"--windowed", "--scale", "0"}, "not '0'"},
        {{"--windowed", "--input", "x.txt"}, "--input and --shot need --headless"},
        {{"--windowed", "--no-exit"}, "--no-exit needs --headless"},
        {{"--headless", "--frames", "5", "--lang", "fr"}, "--lang needs ja or en, not 'fr'"},
        {{"--headless", "--frames", "5", "--lang", "EN"}, "not 'EN'"},
        {{"--headless", "--frames", "5", "--lang"}, "--lang needs a value"},
        {{"--lang", "en", "--lang", "ja"}, "--lang given twice"},
        {{"--headless", "--frames", "5", "--no-exit=1"}, "--no-exit takes no value"},
        {{"--headless", "--frames", "5", "--dat", "no-such-dir"}, "--dat: 'no-such-dir' is not a directory"},
        // Online play.
        {{"--headless", "--frames", "5", "--net-host", "0"}, "--net-host needs a UDP port from 1 to 65535, not '0'"},
        {{"--headless", "--frames", "5", "--net-join", "host"}, "--net-join needs HOST:PORT"},
        {{"--headless", "--frames", "5", "--net-join", "host:99999"}, "not 'host:99999'"},
        {{"--headless", "--frames", "5", "--net-host", "7000", "--net-join", "a:7000"},
         "--net-host and --net-join exclude each other"},
        {{"--headless", "--frames", "5", "--net-delay", "2"}, "--net-delay needs --net-host or --net-join"},
        {{"--headless", "--frames", "5", "--net-host", "7000", "--net-delay", "9"},
         "--net-delay needs a number of frames from 0 to 8, not '9'"},
        {{"--headless", "--frames", "5", "--net-join", "a:7000", "--practice", "stage:1"},
         "--net-join takes the start, seed and players from the host"},
        {{"--headless", "--frames", "5", "--net-join", "a:7000", "--seed", "3"}, "takes the start, seed and players"},
        {{"--headless", "--frames", "5", "--net-join", "a:7000", "--players", "2"}, "takes the start, seed and players"},
        {{"--headless", "--frames", "5", "--net-host", "7000", "--practice", "stage:1", "--players", "2"},
         "an online game is always played by two"},
        {{"--headless", "--frames", "5", "--net-host", "7000", "--sync-test", "2"}, "not for an online game"},
        // Join codes: 4 to 8 letters or digits.
        {{"--headless", "--frames", "5", "--net-host", "7000", "--net-code", "K4P"}, "--net-code needs 4 to 8"},
        {{"--headless", "--frames", "5", "--net-host", "7000", "--net-code", "K4PZ7K4PZ"}, "not 'K4PZ7K4PZ'"},
        {{"--headless", "--frames", "5", "--net-host", "7000", "--net-code", "K4PZ "}, "not 'K4PZ '"},
        {{"--headless", "--frames", "5", "--net-host", "7000", "--net-code", "K4-Z"}, "not 'K4-Z'"},
        {{"--headless", "--frames", "5", "--net-join", "a:7000", "--net-code", "K4PZ"}, "--net-code is the host's"},
        {{"--headless", "--frames", "5", "--net-code", "K4PZ"}, "--net-code is the host's"},
        {{"--headless", "--frames", "5", "--net-join", "a:7000/"}, "the join code after '/'"},
        {{"--headless", "--frames", "5", "--net-join", "a:7000/K4P\u00e9"}, "the join code after '/'"},
        {{"--headless", "--frames", "5", "--net-join", "a/K4PZ"}, "--net-join needs HOST:PORT"},
    };
    // All cases run in one test directory, so "no-such-dir" is looked up relative to it.
    const std::string dir = testprog::TestDir();
    for (const BadLine& c : cases) {
        std::string line;
        // The joined line is shown by SCOPED_TRACE, so a failing expectation names the command
        // line that caused it.
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        testprog::RunResult r = testprog::RunProgram(c.args, dir, testprog::kRefusalLimitSeconds);
        EXPECT_EQ(r.exitCode, 2);
        // rfind with a start position of 0 can only match at the very beginning, so this is a
        // starts-with check on the error text.
        EXPECT_EQ(r.err.rfind("valtmire: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage: valtmire"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace vm
