// The image catalogue against a small content folder: strips cut into the
// right cells, series and single images in their slots, gaps left invalid,
// and the later stages borrowing earlier stages' art.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "core/language.h"
#include "fixture_files.h"
#include "platform/platform.h"

namespace vm {
namespace {

// The defaulted == lets EXPECT_EQ compare sizes. PrintTo below prints them in failures.
struct Size {
    int w = 0;
    int h = 0;
    bool operator==(const Size&) const = default;
};

// Returns {-1, -1} when GetGraphSize reports failure, so an invalid slot never equals any real
// fixture size.
Size SizeOf(int handle) {
    Size s;
    if (plat::GetGraphSize(handle, &s.w, &s.h) != 0) return {-1, -1};
    return s;
}

// Found by googletest through argument-dependent lookup, so mismatches print as "WxH".
void PrintTo(const Size& s, std::ostream* os) {
    *os << s.w << "x" << s.h;
}

// Sizes of the art folders' pictures: each folder and file has its own
// width, so a slot's size tells which file filled it.
int BlockWidth(int folder, int file) {
    // Keeps every block file's width distinct. For example, folder 2, file 1 gives 100 + 10 + 2 =
    // 112. Folders 1 to 5 and files 0 to 2 span 101 to 125.
    return 100 + 10 * file + folder;
}
int BackdropWidth(int folder, int layer) {
    // Backdrop widths span 151 to 165, with no overlap with the block widths. For example, folder
    // 5, layer 1 gives 165.
    return 150 + 10 * layer + folder;
}
// The end block's size matches no other fixture picture, so any slot holding it is recognisable.
constexpr Size kEndBlock{99, 9};

// The fixture content is built and loaded once per suite. The raw pointer dat_ is released in
// TearDownTestSuite.
class CatalogueTest : public ::testing::Test {
   protected:
    static void SetUpTestSuite() {
        dat_ = new fixture::DatDir("assets_catalogue");
        const fixture::DatDir& d = *dat_;
        // Strips. kedama.img (enemy kind 0) and item p1.img are missing on purpose.
        d.Image("dat/img/char/chmodel.img", 4 * 48, 3 * 48);
        // Four cells in one row; the strip test expects them in shotImageSet1 entries 2 to 5.
        d.Image("dat/img/char/b_t_shot.img", 4 * 300, 110);
        // 5 x 2 cells of 64 x 32, read back as bullet row 2.
        d.Image("dat/img/bullet/bullet6.img", 5 * 64, 2 * 32);
        d.Image("dat/img/eff/Circle_Pnt_ss.img", 4 * 64, 2 * 64);
        d.Image("dat/img/enemy/yousei1.img", 4 * 64, 64);
        d.Image("dat/img/item/p0.img", 2 * 35, 35);
        d.Image("dat/img/item/p2.img", 2 * 35, 35);
        // Single images, each with a size of its own.
        d.Image("dat/img/char/b_shot.img", 7, 5);
        // Seven single pictures of widths 11 to 17. The slot test expects widths 13, 14 and 17 at
        // cells 2, 6 and 9 of bullet row 6, with cells 3 to 5 left invalid between them.
        const char* row6[] = {"aofire",       "lazer",        "talva_b", "master_back",
                              "master_back2", "master_back3", "back"};
        for (int i = 0; i < 7; ++i) d.Image(std::string("dat/img/bullet/") + row6[i] + ".img", 11 + i, 3);
        const char* row14[] = {"bullet/black",      "bullet/talva_l", "bullet/talva_lback",
                               "eff/lazer_body_v2", "eff/felu_c",     "eff/dust"};
        // Widths 21 to 26. Width 26 (dust) is expected at effect row 14 cell 5, and cells 6 to 9
        // stay invalid.
        for (int i = 0; i < 6; ++i) d.Image(std::string("dat/img/") + row14[i] + ".img", 21 + i, 4);
        // b1 to b5 (widths 31 to 35) fill effect row 16 cells 0 to 4. felu_eff (width 36) fills
        // cell 5.
        for (int i = 1; i <= 5; ++i) d.Image("dat/img/eff/b" + std::to_string(i) + ".img", 30 + i, 5);
        d.Image("dat/img/eff/felu_eff.img", 36, 5);
        // The test for boss graphic 8 expects this whole 70 x 50 picture in each of its four
        // frames.
        d.Image("dat/img/char/bk.img", 70, 50);
        // Level pictures take widths 51 to 55 for barota and 41 to 45 for feluna. Large digit
        // files 1 to 5 take widths 61 to 65 and are expected at indices 0 to 4.
        for (int i = 1; i <= 5; ++i) {
            d.Image("dat/img/state/level/barota/level" + std::to_string(i) + ".img", 50 + i, 6);
            d.Image("dat/img/state/level/feluna/level" + std::to_string(i) + ".img", 40 + i, 6);
            d.Image("dat/img/config/number/large/" + std::to_string(i) + ".img", 60 + i, 7);
        }
        for (int i = 0; i <= 9; ++i)
            d.Image("dat/img/config/number/small/" + std::to_string(i) + ".img", 70 + i, 7);
        for (int i = 1; i <= 6; ++i)
            d.Image("dat/img/state/stage/stage" + std::to_string(i) + ".img", 80 + i, 8);
        d.Image("dat/img/state/stage/stageex.img", 87, 8);
        // t03 to t09 get widths 153 to 159, so the slot test can tell which file each menu item
        // holds; item 2 is t07 and item 3 is t06. t01 is not written, so titleImage must stay
        // invalid.
        for (int k = 3; k <= 9; ++k) d.Image("dat/img/title/t0" + std::to_string(k) + ".img", 150 + k, 9);
        d.Image("dat/img/adv/black.img", 160, 10);
        // ed_a, ed_s and ed_ex take widths 161 to 163. The slot test finds 161 and 163 both as
        // story overlays and as large ending pictures.
        d.Image("dat/img/special/large/ed_a.img", 161, 10);
        d.Image("dat/img/special/large/ed_s.img", 162, 10);
        d.Image("dat/img/special/large/ed_ex.img", 163, 10);
        d.Image("dat/img/adv/kestre.img", 170, 10);
        d.Image("dat/img/special/end/ex.img", 171, 10);
        d.Image("dat/img/special/end_secret/a.img", 172, 10);
        // The five art folders; stages 5 and 6 have none of their own.
        const char* blocks[] = {"b2", "tb", "kb"};
        const char* layers[] = {"sb1", "sb2"};
        for (int folder = 1; folder <= 5; ++folder) {
            const std::string dir = "dat/img/stage0" + std::to_string(folder) + "/";
            for (int f = 0; f < 3; ++f) d.Image(dir + blocks[f] + ".img", BlockWidth(folder, f), 9);
            for (int l = 0; l < 2; ++l) d.Image(dir + layers[l] + ".img", BackdropWidth(folder, l), 9);
        }
        // The end block exists only in stage01, yet every stage's tile cell 3 is expected to hold
        // it.
        d.Image("dat/img/stage01/eb.img", kEndBlock.w, kEndBlock.h);

        // Loading runs with the fixture folder in use. The dat directory then goes back to
        // VALTMIRE_DAT, while the handles stay in g_assets for every test of the suite.
        d.Use();
        // Clearing first makes slots without a file read -1 instead of holding handles from an
        // earlier load.
        ClearAssets();
        LoadAllAssets();
        LoadEndingAssets();
        plat::SetDatDir(VALTMIRE_DAT);
    }
    static void TearDownTestSuite() {
        delete dat_;
        dat_ = nullptr;
    }
    static fixture::DatDir* dat_;
};

fixture::DatDir* CatalogueTest::dat_ = nullptr;

// Each case points at count consecutive handles. Besides the size of each cell, the set checks
// that no two cells share a handle.
TEST_F(CatalogueTest, StripsAreCutIntoCellsOfTheirSize) {
    struct Case {
        const char* what;
        const int* cells;
        int count;
        Size cell;
    };
    const Assets& a = g_assets;
    const Case cases[] = {
        {"player 0, 12 cells in 4 x 3", a.playerSprite[0], 12, {48, 48}},
        {"charged shot, entries 2..5", &a.shotImageSet1[2], 4, {300, 110}},
        {"bullet row 2, 5 x 2", a.bulletImage[2], 10, {64, 32}},
        {"effect row 4, 8 cells in 4 x 2", a.effectImage[4], 8, {64, 64}},
        {"enemy kind 1", a.enemySprite[1], 4, {64, 64}},
        {"item kind 0", a.itemImage[0], 2, {35, 35}},
        {"item kind 2", a.itemImage[2], 2, {35, 35}},
    };
    for (const Case& c : cases) {
        std::set<int> distinct;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(SizeOf(c.cells[i]), c.cell) << c.what << ", cell " << i;
            distinct.insert(c.cells[i]);
        }
        EXPECT_EQ(distinct.size(), static_cast<size_t>(c.count)) << c.what << ": cells share a handle";
    }
}

TEST_F(CatalogueTest, NumberedAndSingleImagesLandInTheirSlots) {
    struct Case {
        const char* what;
        int handle;
        Size size;
    };
    const Assets& a = g_assets;
    const Case cases[] = {
        {"b_shot", a.shotImageSet1[0], {7, 5}},
        {"barota level1", a.levelImage[0][0], {51, 6}},
        {"feluna level5", a.levelImage[1][4], {45, 6}},
        {"small digit 0", a.smallDigitImage[0], {70, 7}},
        {"small digit 9", a.smallDigitImage[9], {79, 7}},
        {"large digit file 1 at index 0", a.largeDigitImage[0], {61, 7}},
        {"large digit file 5 at index 4", a.largeDigitImage[4], {65, 7}},
        {"stage name 6", a.stageNameImage[5], {86, 8}},
        {"stage name ex", a.stageNameImage[6], {87, 8}},
        {"menu item 0 = t03", a.menuItemImage[0], {153, 9}},
        {"menu item 2 = t07", a.menuItemImage[2], {157, 9}},
        {"menu item 3 = t06", a.menuItemImage[3], {156, 9}},
        {"menu item 4 = t05", a.menuItemImage[4], {155, 9}},
        {"menu item 5 = t09", a.menuItemImage[5], {159, 9}},
        {"menu item 6 = t08", a.menuItemImage[6], {158, 9}},
        {"overlay 1 = black", a.storyOverlayImage[1], {160, 10}},
        {"overlay 2 = ending A", a.storyOverlayImage[2], {161, 10}},
        {"overlay 4 = ending EX", a.storyOverlayImage[4], {163, 10}},
        {"portrait 9", a.portraitImage[9], {170, 10}},
        {"bullet row 6 cell 2", a.bulletImage[6][2], {13, 3}},
        {"bullet row 6 cell 6", a.bulletImage[6][6], {14, 3}},
        {"bullet row 6 cell 9", a.bulletImage[6][9], {17, 3}},
        {"effect row 14 cell 5", a.effectImage[14][5], {26, 4}},
        {"effect row 16 cell 0 = b1", a.effectImage[16][0], {31, 5}},
        {"effect row 16 cell 4 = b5", a.effectImage[16][4], {35, 5}},
        {"effect row 16 cell 5", a.effectImage[16][5], {36, 5}},
        {"ending entry EX", a.endingEntryImage[0], {171, 10}},
        {"ending locked A", a.endingLockedImage[2], {172, 10}},
        {"ending large EX", a.endingLargeImage[0], {163, 10}},
        {"ending large A", a.endingLargeImage[2], {161, 10}},
    };
    for (const Case& c : cases) EXPECT_EQ(SizeOf(c.handle), c.size) << c.what;
}

// Every listed slot must hold -1. "effect rows 11..13" walks 30 consecutive ints across three
// 10-cell rows, relying on the rows lying contiguously.
TEST_F(CatalogueTest, MissingFilesAndUnfilledCellsAreInvalid) {
    struct Case {
        const char* what;
        const int* slots;
        int count;
    };
    const Assets& a = g_assets;
    const Case cases[] = {
        {"title picture (no file)", &a.titleImage, 1},
        {"enemy kind 0 (no file)", a.enemySprite[0], 4},
        {"item kind 1 (no file)", a.itemImage[1], 2},
        {"overlay 0", &a.storyOverlayImage[0], 1},
        {"shot set 1 entry 1", &a.shotImageSet1[1], 1},
        {"bullet row 6 cells 3..5", &a.bulletImage[6][3], 3},
        {"effect row 4 cells 8..9", &a.effectImage[4][8], 2},
        {"effect rows 11..13", a.effectImage[11], 30},
        {"effect row 14 cells 6..9", &a.effectImage[14][6], 4},
        {"effect row 16 cells 6..9", &a.effectImage[16][6], 4},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(c.slots[i], -1) << c.what << ", slot " << i;
    }
}

// The arrays are indexed by stage index 0 to 6. For example, index 6 layer 1 must be
// BackdropWidth(5, 1) = 165, and index 5 block 0 must be BlockWidth(2, 0) = 102.
TEST_F(CatalogueTest, LaterStagesReuseEarlierStageArt) {
    // Art folder of each stage index: stage 5 is drawn with the second
    // stage's blocks and backdrop, the extra stage with the first stage's
    // blocks over the fifth stage's backdrop.
    const int blockFolder[7] = {1, 2, 3, 4, 5, 2, 1};
    const int backdropFolder[7] = {1, 2, 3, 4, 5, 2, 5};
    std::set<int> endBlockHandles;
    for (int s = 0; s < 7; ++s) {
        for (int f = 0; f < 3; ++f) {
            EXPECT_EQ(SizeOf(g_assets.stageTileImage[s][f]), (Size{BlockWidth(blockFolder[s], f), 9}))
                << "stage " << s << " block " << f;
        }
        for (int l = 0; l < 2; ++l) {
            EXPECT_EQ(SizeOf(g_assets.backdropImage[s][l]), (Size{BackdropWidth(backdropFolder[s], l), 9}))
                << "stage " << s << " layer " << l;
        }
        EXPECT_EQ(SizeOf(g_assets.stageTileImage[s][3]), kEndBlock) << "stage " << s;
        endBlockHandles.insert(g_assets.stageTileImage[s][3]);
    }
    // Seven distinct handles of the same picture, one per stage.
    EXPECT_EQ(endBlockHandles.size(), 7u) << "cell 3 is loaded separately for each stage";
}

TEST_F(CatalogueTest, BossGraphicEightIsTheWholePictureInEveryFrame) {
    std::set<int> handles;
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(SizeOf(g_assets.bossSprite[8][frame]), (Size{70, 50})) << "frame " << frame;
        handles.insert(g_assets.bossSprite[8][frame]);
    }
    EXPECT_EQ(handles.size(), 4u);
}

// Font handles must be non-negative and the colours must match GetColor for pure white, red and
// green.
TEST_F(CatalogueTest, FontsAndColoursAreMade) {
    EXPECT_GE(g_assets.fontSmall, 0);
    EXPECT_GE(g_assets.fontText, 0);
    EXPECT_GE(g_assets.fontBold, 0);
    EXPECT_GE(g_assets.fontSmallBold, 0);
    EXPECT_GE(g_assets.fontLatin, 0);  // the Japanese face stands in when the Latin one is missing
    EXPECT_EQ(g_assets.colorWhite, plat::GetColor(255, 255, 255));
    EXPECT_EQ(g_assets.colorRed, plat::GetColor(255, 0, 0));
    EXPECT_EQ(g_assets.colorGreen, plat::GetColor(0, 255, 0));
    // The small font is narrower than the text font, the bold one wider.
    const int small = plat::GetDrawFormatStringWidthToHandle(g_assets.fontSmall, "%s", "つづけますか");
    const int text = plat::GetDrawFormatStringWidthToHandle(g_assets.fontText, "%s", "つづけますか");
    EXPECT_LT(small, text);
}

// Restores a copy of the whole Assets afterwards, so later tests in the process still see the
// loaded handles. After ClearAssets, image slots read -1 and colours read 0.
TEST(CatalogueClearTest, ClearAssetsInvalidatesEveryHandle) {
    const Assets saved = g_assets;
    g_assets.titleImage = 5;
    g_assets.effectImage[16][9] = 7;
    g_assets.colorRed = 99;
    ClearAssets();
    EXPECT_EQ(g_assets.titleImage, -1);
    EXPECT_EQ(g_assets.effectImage[16][9], -1);
    EXPECT_EQ(g_assets.bulletImage[0][0], -1);
    EXPECT_EQ(g_assets.colorRed, 0u);
    g_assets = saved;
}

// The slots that no file fills: the ones the catalogue leaves as gaps, the
// fonts and the colours.
std::set<const void*> SlotsWithoutFile(const Assets& a) {
    // Collects addresses inside the given Assets object, so the caller must compare them with
    // words of that same object.
    std::set<const void*> none = {
        &a.storyOverlayImage[0], &a.shotImageSet1[1], &a.fontSmall, &a.fontText,  &a.fontBold, &a.fontLatin,
        &a.fontSmallBold,        &a.colorWhite,       &a.colorRed,  &a.colorGreen};
    for (int c = 3; c <= 5; ++c) none.insert(&a.bulletImage[6][c]);
    // These effect rows have only eight cells, for example row 4 from the eight-cell
    // Circle_Pnt_ss, leaving cells 8 and 9 without a file.
    for (int row : {0, 1, 4, 7, 8}) {
        none.insert(&a.effectImage[row][8]);
        none.insert(&a.effectImage[row][9]);
    }
    for (int row = 11; row <= 13; ++row) {
        for (int c = 0; c < 10; ++c) none.insert(&a.effectImage[row][c]);
    }
    for (int c = 6; c <= 9; ++c) {
        none.insert(&a.effectImage[14][c]);
        none.insert(&a.effectImage[16][c]);
    }
    return none;
}

// Every member of Assets is an int-sized word.
const int* Words(const Assets& a) {
    // Treats Assets as a flat array of ints, which holds only while every member is int-sized and
    // there is no padding. kWordCount is derived on the same assumption.
    return reinterpret_cast<const int*>(&a);
}
constexpr size_t kWordCount = sizeof(Assets) / sizeof(int);

// CatalogueFileFor must name a file for every word except the gaps, and name none for the gaps.
// The cases then check exact paths, including borrowed art such as stage index 5's tile 0 from
// stage02.
TEST(CatalogueCoverageTest, EverySlotButTheGapsHasAFile) {
    const std::set<const void*> none = SlotsWithoutFile(g_assets);
    const int* words = Words(g_assets);
    char file[96];
    for (size_t i = 0; i < kWordCount; ++i) {
        const bool hasFile = CatalogueFileFor(&words[i], file, sizeof file);
        EXPECT_EQ(hasFile, none.count(&words[i]) == 0) << "word " << i << " of Assets: \"" << file << "\"";
    }
    struct Case {
        const int* slot;
        const char* file;
    };
    const Assets& a = g_assets;
    const Case cases[] = {
        {&a.largeDigitImage[0], "dat/img/config/number/large/1.img"},
        {&a.storyBackImage[5][3], "dat/img/adv/back/stage6.img"},
        {&a.itemImage[2][1], "dat/img/item/p2.img"},
        {&a.bossSprite[8][3], "dat/img/char/bk.img"},
        {&a.stageTileImage[5][0], "dat/img/stage02/b2.img"},
        {&a.stageTileImage[6][3], "dat/img/stage01/eb.img"},
        {&a.backdropImage[6][1], "dat/img/stage05/sb2.img"},
        {&a.endingLargeImage[2], "dat/img/special/large/ed_a.img"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CatalogueFileFor(c.slot, file, sizeof file)) << c.file;
        EXPECT_STREQ(file, c.file);
    }
}

// With the generated content in build/dat, every slot the catalogue names is
// filled, in either language: this catches a file that the generator and the
// catalogue name or cut differently, and a picture with words that has no
// English copy.
TEST(GeneratedContentTest, EveryNamedSlotIsFilled) {
    // Skipped when the generator has not produced images in the build's dat folder.
    if (!std::filesystem::exists(std::filesystem::path(VALTMIRE_DAT) / "img/char/chmodel.img")) {
        GTEST_SKIP() << "no generated images in " << VALTMIRE_DAT;
    }
    plat::SetDatDir(VALTMIRE_DAT);
    // The loaded handles are saved and put back at the end, after the language is reset to
    // Japanese, so the other suites keep their state.
    const Assets saved = g_assets;
    for (Language language : {Language::Japanese, Language::English}) {
        SetLanguage(language);
        ClearAssets();
        LoadAllAssets();
        LoadEndingAssets();
        const int* words = Words(g_assets);
        char file[96];
        for (size_t i = 0; i < kWordCount; ++i) {
            // Only slots that have a catalogue file are checked. Each must hold a non-negative
            // handle in both languages.
            if (!CatalogueFileFor(&words[i], file, sizeof file)) continue;
            EXPECT_GE(words[i], 0) << file << " (word " << i << " of Assets) was not loaded";
        }
        EXPECT_GE(g_assets.fontSmall, 0);
    }
    SetLanguage(Language::Japanese);
    ClearAssets();
    g_assets = saved;
}

// Pictures with words have English copies under dat/en/; the slots show the
// copies of the language shown, whether it is chosen before the pictures
// load or changed afterwards, and the pictures without words stay as they are.
class CatalogueLanguageTest : public ::testing::Test {
   protected:
    void SetUp() override {
        // A fresh folder for each test, released in TearDown after the language and the assets are
        // restored.
        dat_ = std::make_unique<fixture::DatDir>("assets_catalogue_language");
        const fixture::DatDir& d = *dat_;
        // Japanese widths are 10 to 14 and English widths 20 to 22, so a slot's width tells which
        // language's file filled it.
        d.Image("dat/img/title/t03.img", 10, 1);  // a menu item
        d.Image("dat/en/img/title/t03.img", 20, 1);
        d.Image("dat/img/state/stage/stage2.img", 11, 1);  // a stage name, loaded with the game's own pictures
        d.Image("dat/en/img/state/stage/stage2.img", 21, 1);
        d.Image("dat/img/special/end/s.img", 12, 1);  // an ending's name, loaded later
        d.Image("dat/en/img/special/end/s.img", 22, 1);
        d.Image("dat/img/title/t02.img", 13, 1);  // the menu cursor: no words
        // The cursor has no words, so this copy must be ignored: the cursor keeps width 13 in
        // English.
        d.Image("dat/en/img/title/t02.img", 23, 1);  // a stray copy, never used
        // With no English copy, menu item 1 is invalid in English, which SizeOf reports as width
        // -1.
        d.Image("dat/img/title/t04.img", 14, 1);  // a worded picture whose copy is missing
        d.Use();
        saved_ = g_assets;
    }
    void TearDown() override {
        UseLanguage(Language::Japanese);
        ClearAssets();
        g_assets = saved_;
        dat_.reset();
    }
    // Widths of: menu item 0, stage name 1, ending entry S, the cursor, menu item 1.
    static std::vector<int> Widths() {
        std::vector<int> w;
        for (int handle : {g_assets.menuItemImage[0], g_assets.stageNameImage[1], g_assets.endingEntryImage[1],
                           g_assets.menuCursorImage, g_assets.menuItemImage[1]}) {
            w.push_back(SizeOf(handle).w);
        }
        return w;
    }
    // SetLanguage chooses the language before a full reload. The test contrasts it with
    // UseLanguage, which switches slots that are already loaded.
    static void Load(Language language) {
        SetLanguage(language);
        ClearAssets();
        LoadAllAssets();
        LoadEndingAssets();
    }
    std::unique_ptr<fixture::DatDir> dat_;
    Assets saved_;
};

// Switches live with UseLanguage in both directions, repeats a switch to show a no-op, then
// reloads in English and checks the files CatalogueFileFor names for worded and unworded pictures.
TEST_F(CatalogueLanguageTest, SlotsShowThePicturesOfTheLanguageShown) {
    const std::vector<int> japanese = {10, 11, 12, 13, 14};
    const std::vector<int> english = {20, 21, 22, 13, -1};
    Load(Language::Japanese);
    EXPECT_EQ(Widths(), japanese);
    UseLanguage(Language::English);
    EXPECT_EQ(CurrentLanguage(), Language::English);
    EXPECT_EQ(Widths(), english);
    UseLanguage(Language::English);  // no change: not swapped back
    EXPECT_EQ(Widths(), english);
    UseLanguage(Language::Japanese);
    EXPECT_EQ(Widths(), japanese);

    Load(Language::English);
    EXPECT_EQ(Widths(), english);
    char file[96];
    ASSERT_TRUE(CatalogueFileFor(&g_assets.menuItemImage[0], file, sizeof file));
    EXPECT_STREQ(file, "dat/en/img/title/t03.img");
    ASSERT_TRUE(CatalogueFileFor(&g_assets.menuCursorImage, file, sizeof file));
    EXPECT_STREQ(file, "dat/img/title/t02.img");
    UseLanguage(Language::Japanese);
    EXPECT_EQ(Widths(), japanese);
    ASSERT_TRUE(CatalogueFileFor(&g_assets.menuItemImage[0], file, sizeof file));
    EXPECT_STREQ(file, "dat/img/title/t03.img");
}

}  // namespace
}  // namespace vm
