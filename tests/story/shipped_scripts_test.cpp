// The story scripts the game ships, in both languages: the English scripts
// mirror the Japanese ones record for record, and every page of either stays
// inside the text panel when it is drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/language.h"
#include "core/world.h"
#include "assets/assets.h"
#include "input/input.h"
#include "platform/fixtures.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "story/story.h"
#include "story/story_english.h"
#include "story/story_page.h"
#include "support/frame_input.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

struct Scene {
    int stage, chapter;
};

// Every scene with a Japanese script in the assembled content.
std::vector<Scene> ShippedScenes() {
    std::vector<Scene> scenes;
    for (int stage = 0; stage < 7; ++stage) {
        for (int chapter = 1; chapter <= 4; ++chapter) {
            const std::string name = std::to_string(stage) + "_" + std::to_string(chapter) + ".str";
            if (fs::exists(fs::path(VALTMIRE_DAT) / "adv" / name)) scenes.push_back({stage, chapter});
        }
    }
    return scenes;
}

std::string SceneName(const Scene& s) {
    return std::to_string(s.stage) + "_" + std::to_string(s.chapter);
}

StoryScript Parse(const std::string& path) {
    StoryScript script{};
    std::string bytes;
    EXPECT_TRUE(plat::ReadWholeFile(path.c_str(), bytes)) << path;
    ParseStoryScript(bytes, script);
    return script;
}

TEST(ShippedStory, EveryEnglishScriptMirrorsItsJapaneseScript) {
    const std::vector<Scene> scenes = ShippedScenes();
    ASSERT_FALSE(scenes.empty());
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(SceneName(scene));
        const StoryScript japanese = Parse("dat/adv/" + SceneName(scene) + ".str");
        const StoryScript english = Parse("dat/adv_en/" + SceneName(scene) + ".str");
        ASSERT_EQ(english.count, japanese.count);
        for (int r = 0; r < japanese.count; ++r) {
            const StoryRecord& ja = japanese.records[r];
            const StoryRecord& en = english.records[r];
            SCOPED_TRACE(ja.label);
            EXPECT_STREQ(en.label, ja.label);
            EXPECT_EQ(en.overlay, ja.overlay);
            EXPECT_EQ(en.background, ja.background);
            EXPECT_EQ(en.portrait, ja.portrait);
            EXPECT_EQ(en.showPortrait, ja.showPortrait);
            const std::string text = en.text;
            EXPECT_FALSE(text.empty());
            EXPECT_NE(text.front(), 'X') << "would end the scene";
            // Plain ASCII: the Japanese face, the fallback when the Latin one
            // is missing, sets typographic quotes and dashes full width.
            for (char c : text) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "character " << static_cast<int>(c);
            EXPECT_EQ(text.find("  "), std::string::npos);
            EXPECT_NE(text.back(), ' ');
        }
    }
    // And no English script without a Japanese one.
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(VALTMIRE_DAT) / "adv_en")) {
        EXPECT_TRUE(fs::exists(fs::path(VALTMIRE_DAT) / "adv" / e.path().filename())) << e.path();
    }
}

// Inside the frame line the portraits draw around the text panel (x 13..626,
// y 335..472) and right of the portrait's bust.
constexpr int kInsideLeft = kStoryTextLeft - 2, kInsideTop = 337, kInsideRight = 625, kInsideBottom = 471;

class ShippedPages : public ::testing::Test {
   protected:
    static void SetUpTestSuite() {
        plat::SetDatDir(VALTMIRE_DAT);
        ClearAssets();
        LoadAllAssets();
    }
    void TearDown() override {
        SetLanguage(Language::Japanese);
        testing::ReleaseAllInput();
    }

    // One frame of the scene with shot pressed: completes a page being
    // typed, or turns a complete one.
    static void Press(const Scene& scene) {
        testing::SetHeld(0, &ButtonMap::shot, 1);
        PlayStory(SCENE_STAGE_LOAD, scene.chapter);
        testing::ReleaseAllInput();
    }

    // The text of the page on screen, drawn alone over black: every lit
    // pixel must lie inside the panel. Returns how many are lit.
    static int CheckPageInside(const Scene& scene, const std::string& what) {
        std::vector<uint32_t> screen;
        {
            plat_test::DrawingScope drawing;
            DrawStoryText(scene.chapter);
            EXPECT_TRUE(plat::headless::ReadScreen(screen));
        }
        int lit = 0, outside = 0;
        for (size_t i = 0; i < screen.size(); ++i) {
            if (screen[i] == 0) continue;
            ++lit;
            const int x = static_cast<int>(i % 640), y = static_cast<int>(i / 640);
            const bool inside = x >= kInsideLeft && x < kInsideRight && y >= kInsideTop && y < kInsideBottom;
            if (!inside && outside++ == 0) ADD_FAILURE() << what << ": text at (" << x << ", " << y << ")";
        }
        return lit;
    }

    // The English page shown whole: every word of its records, rows apart.
    static void CheckEnglishPageWhole(const Scene& scene, int font, const std::string& what) {
        std::vector<EnglishRow> rows;
        ASSERT_TRUE(EnglishStoryRows(g_storyScript, g_storyPlayer, scene.stage, scene.chapter, font, rows)) << what;
        const StoryPage page = CurrentStoryPage(g_storyScript, g_storyPlayer);
        const StoryScript* english = EnglishStory(scene.stage, scene.chapter);
        std::string expected, shown;
        for (int r = page.first; r <= page.last; ++r) expected += (expected.empty() ? "" : " ") + std::string(english->records[r].text);
        for (const EnglishRow& row : rows) shown += (shown.empty() ? "" : " ") + std::string(row.text);
        EXPECT_EQ(shown, expected) << what << ": rows were left out or a word was cut";
        // A wrapped record breaks between phrases: no row ends on a word
        // that leans on the next (no record ends on one either).
        for (const EnglishRow& row : rows) {
            const std::string text(row.text);
            const std::string last = text.substr(text.find_last_of(' ') == std::string::npos ? 0 : text.find_last_of(' ') + 1);
            for (const char* weak : {"the", "a", "an", "of", "and", "to", "with", "in", "my", "your"}) {
                EXPECT_NE(last, weak) << what << ": \"" << text << "\" breaks inside a phrase";
            }
        }
        const int lineHeight = plat::GetFontLineSpaceToHandle(font);
        for (size_t i = 1; i < rows.size(); ++i) {
            EXPECT_GE(rows[i].y - rows[i - 1].y, lineHeight) << what << ": rows overlap";
        }
    }
};

TEST_F(ShippedPages, EveryPageOfEveryScriptStaysInsideThePanel) {
    const int latin = g_assets.fontLatin;
    struct Variant {
        const char* name;
        Language language;
        int latinFont;  // -1: the Latin face is missing
    };
    const Variant variants[] = {
        {"Japanese", Language::Japanese, latin},
        {"English", Language::English, latin},
        {"English in the Japanese face", Language::English, -1},
    };
    for (const Variant& v : variants) {
        SetLanguage(v.language);
        g_assets.fontLatin = v.latinFont;
        for (const Scene& scene : ShippedScenes()) {
            ResetWorld();
            ResetStory();
            g_game.stageIndex = scene.stage;
            LoadStory(scene.stage, scene.chapter);
            for (int page = 1; page < 200; ++page) {
                Press(scene);  // the page shows whole
                if (g_game.scene == SCENE_STAGE_LOAD) break;
                const std::string what = std::string(v.name) + " " + SceneName(scene) + " page " + std::to_string(page);
                EXPECT_GT(CheckPageInside(scene, what), 0) << what << ": nothing drawn";
                if (v.language == Language::English) CheckEnglishPageWhole(scene, EnglishStoryFont(), what);
                Press(scene);  // the page turns
                if (g_game.scene == SCENE_STAGE_LOAD) break;
            }
            EXPECT_EQ(g_game.scene, SCENE_STAGE_LOAD) << SceneName(scene) << " did not end";
        }
    }
    g_assets.fontLatin = latin;
}

}  // namespace
}  // namespace vm
