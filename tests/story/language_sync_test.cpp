// The language changes only what is drawn. Story scenes played through the
// scene machine with the same presses (during typing, at page ends, skip
// held) go through the same worlds frame by frame in English and Japanese,
// so two players of one online game may read different languages.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/language.h"
#include "core/world.h"
#include "app/scene.h"
#include "assets/assets.h"
#include "input/input.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "story/story.h"
#include "story/story_english.h"
#include "support/scratch_dat.h"

namespace vm {
namespace {

struct Played {
    std::vector<uint64_t> checksums;  // the world after each frame
    int englishFrames = 0;            // frames that showed English text
};

class LanguageSync : public ::testing::Test {
   protected:
    std::string dat_;
    void SetUp() override { dat_ = vmtest::MakeScratchDat("languagesync"); }
    void TearDown() override {
        SetLanguage(Language::Japanese);
        plat::headless::ReleaseAll();
        plat::headless::SetDrawingEnabled(false);
        plat::SetDatDir(VALTMIRE_DAT);
    }

    Played Play(Language language) {
        SetLanguage(language);
        plat::SetDatDir(dat_.c_str());
        plat::headless::ReleaseAll();
        plat::headless::SetDrawingEnabled(true);
        ResetWorld();
        plat::SRand(3);
        StepScene();  // LoadAll
        Played played;
        const struct {
            int stage, chapter, loadScene;
        } scenes[] = {
            {0, 1, SCENE_STORY_LOAD_1},
            {2, 3, SCENE_STORY_LOAD_3},
            {4, 4, SCENE_STORY_LOAD_4},
            {6, 2, SCENE_STORY_LOAD_2},
        };
        int n = 0;
        for (const auto& s : scenes) {
            g_game.stageIndex = s.stage;
            g_game.playerCount = 2;
            g_game.scene = s.loadScene;
            const int playScene = s.loadScene + 1;
            for (int f = 0; f < 3000 && (g_game.scene == s.loadScene || g_game.scene == playScene); ++f, ++n) {
                // Shot taps at uneven times, some on the second player's
                // keys, and a stretch of skip held.
                plat::headless::SetKey(plat::KEY_INPUT_Z, n % 17 == 0 || n % 29 == 0);
                plat::headless::SetKey(plat::KEY_INPUT_S, n % 41 == 0);
                plat::headless::SetKey(plat::KEY_INPUT_LSHIFT, n % 400 >= 360);
                UpdateInput();
                StepScene();
                played.checksums.push_back(WorldChecksum());
                std::vector<EnglishRow> rows;
                if (EnglishTexts() &&
                    EnglishStoryRows(g_storyScript, g_storyPlayer, s.stage, s.chapter, EnglishStoryFont(), rows) &&
                    !rows.empty()) {
                    ++played.englishFrames;
                }
            }
            EXPECT_NE(g_game.scene, playScene) << "scene " << s.stage << "_" << s.chapter << " did not end";
        }
        return played;
    }
};

TEST_F(LanguageSync, StoryScenesPlayTheSameFramesInEnglishAndJapanese) {
    const Played japanese = Play(Language::Japanese);
    const Played english = Play(Language::English);
    EXPECT_GT(english.englishFrames, 0) << "the English text was never shown";
    ASSERT_EQ(english.checksums.size(), japanese.checksums.size());
    for (size_t i = 0; i < japanese.checksums.size(); ++i) {
        ASSERT_EQ(english.checksums[i], japanese.checksums[i]) << "the worlds part at frame " << i;
    }
}

}  // namespace
}  // namespace vm
