// The question after an online game, drawn in both languages with the
// game's own fonts and pictures. VALTMIRE_SHOT_DIR=DIR also writes each
// picture there (rematch-ja.png, rematch-en.png) for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "core/language.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "screens/lobby.h"

namespace vm {
namespace {

// The question is drawn into the headless screen and the pixels are read back; a failed read is
// recorded as a test failure and still returns the vector.
std::vector<uint32_t> Drawn(const RematchView& view) {
    DrawRematchQuestion(view);
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(plat::headless::ReadScreen(pixels));
    return pixels;
}

TEST(RematchScreen, ShowsBothAnswersInEitherLanguage) {
    // Without the generated images there is nothing real to draw with, so the test is skipped.
    if (!std::filesystem::exists(std::filesystem::path(VALTMIRE_DAT) / "img/char/chmodel.img")) {
        GTEST_SKIP() << "no generated images in " << VALTMIRE_DAT;
    }
    plat::SetDatDir(VALTMIRE_DAT);
    plat::headless::SetDrawingEnabled(true);
    const char* shotDir = std::getenv("VALTMIRE_SHOT_DIR");
    for (Language language : {Language::Japanese, Language::English}) {
        SCOPED_TRACE(language == Language::Japanese ? "ja" : "en");
        SetLanguage(language);
        // Clearing before loading makes the fonts and pictures of the language just set the ones
        // in use.
        ClearAssets();
        LoadAllAssets();
        RematchView undecided;
        RematchView waiting;
        waiting.local = 1;
        waiting.cursor = kRematchAgain;
        // left copies waiting and adds the other player's answer and the kept replay, so b and c
        // differ only in those.
        RematchView left = waiting;
        left.peer = 2;
        left.kept = 1;
        const std::vector<uint32_t> a = Drawn(undecided);
        const std::vector<uint32_t> b = Drawn(left);
        const std::vector<uint32_t> c = Drawn(waiting);
        EXPECT_NE(a, c) << "this player's answer shows";
        EXPECT_NE(b, c) << "the other player's answer and the kept replay show";
        if (shotDir != nullptr) {
            // The first screenshot holds the last screen drawn, which is waiting; left is redrawn
            // for the answered picture.
            const std::string name = std::string(shotDir) + "/rematch-" + (language == Language::Japanese ? "ja" : "en");
            EXPECT_TRUE(plat::headless::SaveScreenshot((name + ".png").c_str()));
            Drawn(left);
            EXPECT_TRUE(plat::headless::SaveScreenshot((name + "-answered.png").c_str()));
        }
    }
    // Drawing, language and assets are put back so later tests start from the defaults.
    plat::headless::SetDrawingEnabled(false);
    SetLanguage(Language::Japanese);
    ClearAssets();
}

}  // namespace
}  // namespace vm
