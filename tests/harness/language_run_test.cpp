// The language through the real program: the same input plays the same game
// in Japanese and in English, frame for frame, while the pictures differ; a
// scripted run is Japanese unless --lang says otherwise, whatever the
// player's settings file says, and leaves that file alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program.h"

namespace {

using testprog::ReadFile;
using testprog::RunHeadless;
using testprog::TestDir;
using testprog::WriteFile;

struct Game {
    const char* name;
    std::vector<std::string> options;  // besides the language
    int frames;
    std::vector<int> shots;  // frames whose pictures have words in them
};

TEST(LanguageRun, TheSameInputPlaysTheSameGameInEitherLanguage) {
    const std::string source = VALTMIRE_SOURCE_DIR;
    const Game games[] = {
        // From the title through the menu into a new game: its story, then
        // stage 1 with the stage's name in the status strip.
        {"menu game", {"--input", source + "/tests/replays/newgame.input"}, 1500, {100, 1500}},
        // A practice stage under the autopilot.
        {"stage", {"--practice", "stage:2", "--players", "2", "--autopilot"}, 1200, {1200}},
    };
    const std::string root = TestDir();
    for (const Game& g : games) {
        SCOPED_TRACE(g.name);
        auto run = [&](const std::string& lang) {
            const std::string dir = root + "/" + g.name + "/" + lang;
            std::filesystem::create_directories(dir);
            std::vector<std::string> args = g.options;
            args.insert(args.end(), {"--state-out", dir + "/state.json"});
            for (int f : g.shots) args.insert(args.end(), {"--shot", std::to_string(f) + ":" + dir + "/" + std::to_string(f) + ".png"});
            if (lang != "default") args.insert(args.end(), {"--lang", lang});
            RunHeadless(dir, g.frames, args);
            return dir;
        };
        const std::string ja = run("ja"), en = run("en"), plain = run("default");
        EXPECT_EQ(ReadFile(ja + "/trace.jsonl"), ReadFile(en + "/trace.jsonl"));
        EXPECT_EQ(ReadFile(ja + "/state.json"), ReadFile(en + "/state.json"));
        for (int f : g.shots) {
            const std::string name = "/" + std::to_string(f) + ".png";
            EXPECT_NE(ReadFile(ja + name), ReadFile(en + name)) << "frame " << f << " has words to translate";
            EXPECT_EQ(ReadFile(ja + name), ReadFile(plain + name)) << "frame " << f << ": a scripted run is Japanese";
        }
    }
}

TEST(LanguageRun, AScriptedRunNeitherReadsNorWritesThePlayersLanguage) {
    const std::string root = TestDir();
    auto menuShot = [&](const std::string& name, const std::string& settings) {
        const std::string dir = root + "/" + name;
        std::filesystem::create_directories(dir);
        // The run's own dat/ (made by RunHeadless around what is there) with the player's file in it.
        const std::string dat = dir + "/dat";
        std::filesystem::create_directories(dat + "/config");
        if (!settings.empty()) WriteFile(dat + "/config/assist.cfg", settings);
        RunHeadless(dir, 100,
                    {"--input", std::string(VALTMIRE_SOURCE_DIR) + "/tests/replays/menu.input", "--shot",
                     "100:" + dir + "/menu.png"});
        if (!settings.empty()) EXPECT_EQ(ReadFile(dat + "/config/assist.cfg"), settings);
        return ReadFile(dir + "/menu.png");
    };
    EXPECT_EQ(menuShot("no-file", ""), menuShot("english-file", "lang=en\n"));
}

}  // namespace
