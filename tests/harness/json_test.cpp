// The JSON the harness writes: string escaping, numbers, the trace line and
// the state dump read back by a strict reader.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/world.h"
#include "assets/sound.h"
#include "boss/boss.h"
#include "harness/json_writer.h"
#include "harness/state_dump.h"
#include "harness/trace.h"
#include "json_reader.h"
#include "platform/platform.h"

namespace vm {
namespace {

// Returns what AppendJsonString writes, surrounding quotes included.
std::string Quote(std::string_view s) {
    std::string out;
    AppendJsonString(out, s);
    return out;
}

TEST(JsonWriter, StringsAreEscapedAndAlwaysValidUtf8) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
        {"a\nb\tc\rd\be\ff", R"("a\nb\tc\rd\be\ff")"},
        {std::string_view("\x01\x1f\x00z", 4), R"("\u0001\u001f\u0000z")"},
        {"\x7f", "\"\x7f\""},
        // Japanese text and a 4-byte character pass through unchanged.
        {"不明なメニューが選択されました\n", "\"不明なメニューが選択されました\\n\""},
        {"\xF0\x9F\x8E\xAE", "\"\xF0\x9F\x8E\xAE\""},
        // Stray bytes become U+FFFD, one per byte.
        {"a\xFF"
         "b",
         "\"a\xEF\xBF\xBD"
         "b\""},
        {"\x80", "\"\xEF\xBF\xBD\""},
        {"\xE3\x81", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                                  // cut short at the end
        {"\xE3\x81z", "\"\xEF\xBF\xBD\xEF\xBF\xBDz\""},                                // cut short by ASCII
        {"\xC0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                                  // overlong NUL
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // surrogate
        {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // above U+10FFFF
    };
    for (const auto& [in, want] : cases) {
        // PrintToString escapes the input, so invisible bytes can be read in a failure.
        SCOPED_TRACE(testing::PrintToString(std::string(in)));
        EXPECT_EQ(Quote(in), want);
        EXPECT_NO_THROW(testjson::Parse(Quote(in)));
    }
    // Quoting and then parsing must give back the original bytes, including a control byte and a
    // quote.
    EXPECT_EQ(testjson::Parse(Quote(std::string_view("x\x01\"y", 4))).text, std::string("x\x01\"y"));
}

// Whole values are written without a fraction, and large ones in exponent form such as "1e+300".
// NaN and infinity become null, since JSON has no form for them.
TEST(JsonWriter, NumbersReadBackExactly) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},
        {150.0, "150"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {3.14159263, "3.14159263"},
        {1e300, "1e+300"},
        {std::nan(""), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto& [value, want] : cases) {
        std::string out;
        AppendJsonDouble(out, value);
        EXPECT_EQ(out, want);
    }
    // This value needs many significant digits, and exact equality after the read-back shows that
    // none were lost.
    const double awkward = 1.0 / 3.0 + 1e-9;
    std::string out;
    AppendJsonDouble(out, awkward);
    EXPECT_EQ(testjson::Parse(out).number, awkward);
}

// The same calls are made once in compact form and once in pretty form. Commas go only between
// siblings, indentation is two spaces per level, and an empty array or object stays "[]" or "{}"
// even when pretty.
TEST(JsonWriter, NestingCommasAndPrettyForm) {
    std::string compact, pretty;
    for (std::string* out : {&compact, &pretty}) {
        JsonWriter w(*out, out == &pretty);
        w.BeginObject();
        w.Int("a", -3);
        w.Key("list");
        w.BeginArray();
        w.BeginArray();
        w.EndArray();
        w.Null();
        w.Bool(true);
        w.EndArray();
        w.Key("o");
        w.BeginObject();
        w.EndObject();
        w.String("s", "x");
        w.EndObject();
    }
    EXPECT_EQ(compact, R"({"a":-3,"list":[[],null,true],"o":{},"s":"x"})");
    EXPECT_EQ(pretty,
              "{\n  \"a\": -3,\n  \"list\": [\n    [],\n    null,\n    true\n  ],\n  \"o\": {},\n"
              "  \"s\": \"x\"\n}");
}

// These tests write the globals g_game and g_sound. Copies taken in SetUp are put back in TearDown
// so that later tests see them unchanged.
class HarnessOutput : public testing::Test {
   protected:
    void SetUp() override {
        savedGame_ = g_game;
        savedSound_ = g_sound;
    }
    void TearDown() override {
        g_game = savedGame_;
        g_sound = savedSound_;
    }
    GameState savedGame_;
    SoundTable savedSound_;
};

// Keys appear in a fixed order. "se" lists lastPlayed only up to lastPlayedCount, so a count of 0
// gives an empty array even though entries remain set.
TEST_F(HarnessOutput, TraceLineHasTheContractForm) {
    g_game.scene = 6;
    g_game.stageFrame = 1234;
    g_musicState = 2;
    g_sound.lastPlayed[0] = 18;
    g_sound.lastPlayed[1] = 9;
    g_sound.lastPlayedCount = 2;
    std::string line;
    TraceWriter::FormatFrame(77, line);
    EXPECT_EQ(line, R"({"f":77,"scene":6,"stageFrame":1234,"se":[18,9],"bgm":2,"p":[[0,0,0],[0,0,0]],)"
                    R"("bullets":0,"enemies":0,"items":0})");

    g_sound.lastPlayedCount = 0;
    TraceWriter::FormatFrame(78, line);
    EXPECT_NE(line.find(R"("se":[],)"), std::string::npos) << line;
}

// The bgm name is bgmName, "_" and bgmNumber, so "stg" and 3 give "stg_3". Text from printfDx
// becomes the last debugText entry, with its quotes and Japanese intact after the round trip.
TEST_F(HarnessOutput, StateDumpHasEveryFieldAndTheBgmName) {
    g_game.scene = 20;
    g_game.stageIndex = 3;
    g_game.clearFlags[1] = 1;
    g_musicState = 8;
    std::snprintf(g_sound.bgmName, sizeof g_sound.bgmName, "stg");
    g_sound.bgmNumber = 3;
    plat::printfDx("harness \"dump\" 確認\n");

    testjson::Value s = testjson::Parse(BuildStateJson(4321));
    EXPECT_EQ(s["frame"].Int(), 4321);
    EXPECT_EQ(s["scene"].Int(), 20);
    EXPECT_EQ(s["stageIndex"].Int(), 3);
    for (const char* key : {"playerCount", "stageFrame", "stageLength", "frameClock", "extraUnlocked",
                            "enemies", "enemyBullets", "items", "effects", "emitters", "turretBullets"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(s[key].type, testjson::Value::Number);
    }
    ASSERT_EQ(s["clearFlags"].items.size(), 3u);
    EXPECT_EQ(s["clearFlags"][1].Int(), 1);
    EXPECT_EQ(s["musicState"].Int(), 8);
    EXPECT_EQ(s["bgm"].text, "stg_3");
    for (const char* key : {"x", "y", "vx", "vy"}) EXPECT_EQ(s["scroll"][key].type, testjson::Value::Number);

    ASSERT_EQ(s["players"].items.size(), 2u);
    for (const testjson::Value& p : s["players"].items) {
        for (const char* key :
             {"lifeState", "stateFrame", "blinkCount", "power", "lives", "charge", "formation", "continues",
              "speed", "x", "y", "shots", "optionShots", "options", "chargedShot"}) {
            SCOPED_TRACE(key);
            EXPECT_EQ(p[key].type, testjson::Value::Number);
        }
    }
    ASSERT_EQ(s["bosses"].items.size(), 2u);
    for (const testjson::Value& b : s["bosses"].items) {
        for (const char* key : {"state", "hp", "x", "y", "frame", "bullets"}) {
            SCOPED_TRACE(key);
            EXPECT_EQ(b[key].type, testjson::Value::Number);
        }
        ASSERT_EQ(b["patterns"].items.size(), 4u);
        for (const testjson::Value& pattern : b["patterns"].items) EXPECT_EQ(pattern.Int(), -1);  // free
    }

    ASSERT_EQ(s["debugText"].type, testjson::Value::Array);
    ASSERT_FALSE(s["debugText"].items.empty());
    EXPECT_EQ(s["debugText"].items.back().text, "harness \"dump\" 確認\n");
    EXPECT_EQ(s["messageBoxes"].type, testjson::Value::Array);

    // With an empty name, bgm is written as null instead of a string.
    g_sound.bgmName[0] = '\0';
    EXPECT_EQ(testjson::Parse(BuildStateJson(1))["bgm"].type, testjson::Value::Null);
}

// Both boss records as the harness reports them: the dump's fields, a free
// shooter's pattern as -1, and every live boss bullet in the trace's count.
TEST_F(HarnessOutput, BossRecordsAreDumpedAndTheirBulletsCounted) {
    // The boss records are cleared before and after, so slots set here do not reach other tests.
    // Boss a's bullets sit at slots 0, 500 and 999, and boss b's at 3 and 4.
    ClearBosses();
    BossRecord& a = g_bosses[0];
    a.state = kBossFighting;
    a.hp = 777;
    a.x = 123.5;
    a.y = 45;
    a.frame = 9;
    a.shooters[1].state = 1;
    a.shooters[1].pattern = 12;
    for (const int slot : {0, 500, 999}) a.shooters[1].bullets[slot].active = 1;
    // This shooter's state is never set, so its pattern is reported as -1 even though 7 is stored.
    a.shooters[3].pattern = 7;  // left over in a free shooter: not reported
    BossRecord& b = g_bosses[1];
    b.state = kBossAbsent;
    b.shooters[0].state = 1;
    b.shooters[0].pattern = 0;
    for (const int slot : {3, 4}) b.shooters[0].bullets[slot].active = 1;

    const testjson::Value s = testjson::Parse(BuildStateJson(1));
    const testjson::Value& da = s["bosses"].items[0];
    EXPECT_EQ(da["state"].Int(), 1);
    EXPECT_EQ(da["hp"].Int(), 777);
    EXPECT_EQ(da["x"].number, 123.5);
    EXPECT_EQ(da["y"].number, 45.0);
    EXPECT_EQ(da["frame"].Int(), 9);
    EXPECT_EQ(da["bullets"].Int(), 3);
    const int patternsA[4] = {-1, 12, -1, -1};
    const int patternsB[4] = {0, -1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(da["patterns"].items[i].Int(), patternsA[i]) << i;
        EXPECT_EQ(s["bosses"].items[1]["patterns"].items[i].Int(), patternsB[i]) << i;
    }
    // kBossFighting is dumped as 1 and kBossAbsent as 3. The absent boss's two bullets are still
    // counted.
    EXPECT_EQ(s["bosses"].items[1]["state"].Int(), 3);
    EXPECT_EQ(s["bosses"].items[1]["bullets"].Int(), 2);

    std::string line;
    TraceWriter::FormatFrame(5, line);
    // The trace's bullet count of 5 is boss a's 3 plus boss b's 2, with no other bullets live.
    EXPECT_NE(line.find(R"("bullets":5,)"), std::string::npos) << line;
    ClearBosses();
}

}  // namespace
}  // namespace vm
