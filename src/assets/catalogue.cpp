// The image catalogue: every image file, how it is cut, and which handle
// slots it fills. The catalogue is data; one loader walks it.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

#include "assets/assets.h"
#include "core/language.h"
#include "platform/platform.h"

namespace vm {

namespace {

// Every member is a 4-byte int or unsigned, so the record can be filled as
// raw words.
static_assert(std::is_trivially_copyable_v<Assets> && sizeof(Assets) % sizeof(int) == 0);

Assets ClearedAssets() {
    Assets a;
    std::memset(&a, 0xFF, sizeof a);  // every handle -1
    a.colorWhite = 0;
    a.colorRed = 0;
    a.colorGreen = 0;
    return a;
}

}  // namespace

// Starts cleared, so that slots no file fills are invalid rather than handle 0.
Assets g_assets = ClearedAssets();

namespace {

// The English pictures of the worded slots, kept at the same places in a
// record of their own; while English is shown the two records have swapped
// those slots.
Assets g_otherLanguage = ClearedAssets();
Language g_shownLanguage = Language::Japanese;

}  // namespace

void ClearAssets() {
    g_assets = ClearedAssets();
    g_otherLanguage = ClearedAssets();
    g_shownLanguage = Language::Japanese;
}

namespace {

// One line of the catalogue. `file` may hold one "%d", replaced by
// first, first + 1, ... for each of `count` files. A whole image fills one
// slot per file; a strip fills `cells` consecutive slots per file.
struct ImageEntry {
    const char* file;
    int* handles;
    int cells;  // 0: whole image
    int columns;
    int rows;
    int w;
    int h;
    int first;
    int count;
    // The picture has words: an English copy of it lies under the same name
    // below dat/en/, and the slot shows the copy of the current language.
    bool worded = false;
};

constexpr ImageEntry Whole(const char* file, int* handle) {
    return {file, handle, 0, 0, 0, 0, 0, 0, 1};
}

constexpr ImageEntry Wholes(const char* pattern, int first, int count, int* handles) {
    return {pattern, handles, 0, 0, 0, 0, 0, first, count};
}

// A strip of `cells` cells of w x h, `columns` to a row.
constexpr ImageEntry Strip(const char* file, int* handles, int cells, int columns, int w, int h) {
    return {file, handles, cells, columns, (cells + columns - 1) / columns, w, h, 0, 1};
}

constexpr ImageEntry Strips(const char* pattern, int first, int count, int* handles, int cells, int columns,
                            int w, int h) {
    return {pattern, handles, cells, columns, (cells + columns - 1) / columns, w, h, first, count};
}

constexpr ImageEntry Worded(ImageEntry e) {
    e.worded = true;
    return e;
}

// Writes `pattern` with its "%d" (if any) replaced by `number`.
void ExpandName(char* out, size_t size, const char* pattern, int number) {
    const char* mark = std::strstr(pattern, "%d");
    if (mark == nullptr) {
        std::snprintf(out, size, "%s", pattern);
        return;
    }
    std::snprintf(out, size, "%.*s%d%s", static_cast<int>(mark - pattern), pattern, number, mark + 2);
}

int* OtherLanguageSlot(int* slot) {
    const auto offset = reinterpret_cast<char*>(slot) - reinterpret_cast<char*>(&g_assets);
    return reinterpret_cast<int*>(reinterpret_cast<char*>(&g_otherLanguage) + offset);
}

// "dat/img/..." -> "dat/en/img/...".
void EnglishName(char* out, size_t size, const char* path) {
    std::snprintf(out, size, "dat/en/%s", std::strncmp(path, "dat/", 4) == 0 ? path + 4 : path);
}

int SlotCount(const ImageEntry& e) {
    return e.count * (e.cells == 0 ? 1 : e.cells);
}

void SwapLanguage(const ImageEntry& e) {
    if (!e.worded) return;
    for (int i = 0; i < SlotCount(e); ++i) std::swap(e.handles[i], *OtherLanguageSlot(e.handles + i));
}

void LoadEntryInto(const ImageEntry& e, int* handles, bool english) {
    char name[96], path[104];
    const int stride = e.cells == 0 ? 1 : e.cells;
    for (int i = 0; i < e.count; ++i) {
        ExpandName(name, sizeof name, e.file, e.first + i);
        if (english) {
            EnglishName(path, sizeof path, name);
        } else {
            std::snprintf(path, sizeof path, "%s", name);
        }
        int* out = handles + i * stride;
        if (e.cells == 0) {
            *out = plat::LoadGraph(path);
        } else if (plat::LoadDivGraph(path, e.cells, e.columns, e.rows, e.w, e.h, out) != 0) {
            for (int c = 0; c < e.cells; ++c) out[c] = -1;
        }
    }
}

// Loads the entry's pictures; a worded one's English copies too, and the
// slots then show those of the language shown.
void LoadEntry(const ImageEntry& e) {
    LoadEntryInto(e, e.handles, false);
    if (!e.worded) return;
    LoadEntryInto(e, OtherLanguageSlot(e.handles), true);
    if (g_shownLanguage == Language::English) SwapLanguage(e);
}

template <size_t N>
void LoadTable(const ImageEntry (&table)[N]) {
    for (const ImageEntry& e : table) LoadEntry(e);
}

constexpr Assets& A = g_assets;

constexpr ImageEntry kConfigImages[] = {
    Whole("dat/img/config/b0.img", &A.configBackImage),
    Worded(Whole("dat/img/config/b1.img", &A.configTitleImage)),
    Whole("dat/img/config/b2.img", &A.configCursorImage),
    Worded(Whole("dat/img/config/text/1p.img", &A.configLabelImage[0])),
    Worded(Whole("dat/img/config/text/1psub.img", &A.configLabelImage[1])),
    Worded(Whole("dat/img/config/text/2p.img", &A.configLabelImage[2])),
    Worded(Whole("dat/img/config/text/2psub.img", &A.configLabelImage[3])),
    Worded(Whole("dat/img/config/text/stop.img", &A.configLabelImage[4])),
    Worded(Whole("dat/img/config/text/bgm.img", &A.configLabelImage[5])),
    Worded(Whole("dat/img/config/text/se.img", &A.configLabelImage[6])),
    Worded(Whole("dat/img/config/text/save.img", &A.configLabelImage[7])),
    Worded(Whole("dat/img/config/text/return.img", &A.configLabelImage[8])),
    Wholes("dat/img/config/number/small/%d.img", 0, 10, A.smallDigitImage),
    Wholes("dat/img/config/number/large/%d.img", 1, 5, A.largeDigitImage),
};

constexpr ImageEntry kFrontImages[] = {
    Worded(Whole("dat/img/back/zl00.img", &A.titleImage)),
    Worded(Whole("dat/img/back/gameover.img", &A.gameOverImage)),
    Worded(Whole("dat/img/title/t01.img", &A.menuBackImage)),
    Whole("dat/img/title/t02.img", &A.menuCursorImage),
    // Menu items 0..6: one player, two players, extra stage, gallery,
    // configuration, practice and replays, exit.
    Worded(Whole("dat/img/title/t03.img", &A.menuItemImage[0])),
    Worded(Whole("dat/img/title/t04.img", &A.menuItemImage[1])),
    Worded(Whole("dat/img/title/t07.img", &A.menuItemImage[2])),
    Worded(Whole("dat/img/title/t06.img", &A.menuItemImage[3])),
    Worded(Whole("dat/img/title/t05.img", &A.menuItemImage[4])),
    Worded(Whole("dat/img/title/t09.img", &A.menuItemImage[5])),
    Worded(Whole("dat/img/title/t08.img", &A.menuItemImage[6])),
};

constexpr ImageEntry kStoryImages[] = {
    // Overlay 0 means "no overlay" and stays empty.
    Whole("dat/img/adv/black.img", &A.storyOverlayImage[1]),
    Whole("dat/img/special/large/ed_a.img", &A.storyOverlayImage[2]),
    Whole("dat/img/special/large/ed_s.img", &A.storyOverlayImage[3]),
    Whole("dat/img/special/large/ed_ex.img", &A.storyOverlayImage[4]),
    Worded(Whole("dat/img/adv/barota.img", &A.portraitImage[0])),
    Worded(Whole("dat/img/adv/feluna.img", &A.portraitImage[1])),
    Worded(Whole("dat/img/adv/tepali.img", &A.portraitImage[2])),
    Worded(Whole("dat/img/adv/ruvena.img", &A.portraitImage[3])),
    Worded(Whole("dat/img/adv/pikko.img", &A.portraitImage[4])),
    Worded(Whole("dat/img/adv/dalmer.img", &A.portraitImage[5])),
    Worded(Whole("dat/img/adv/zelim.img", &A.portraitImage[6])),
    Worded(Whole("dat/img/adv/osmara.img", &A.portraitImage[7])),
    Worded(Whole("dat/img/adv/talva.img", &A.portraitImage[8])),
    Worded(Whole("dat/img/adv/kestre.img", &A.portraitImage[9])),
    Strips("dat/img/adv/back/stage%d.img", 1, 6, &A.storyBackImage[0][0], 4, 4, 640, 480),
};

// The first character, with the status images of both characters.
constexpr ImageEntry kFirstCharacterImages[] = {
    Strip("dat/img/char/chmodel.img", A.playerSprite[0], 12, 4, 48, 48),
    Strip("dat/img/char/baro_att.img", A.playerAttackSprite[0], 4, 4, 48, 48),
    Wholes("dat/img/state/level/barota/level%d.img", 1, 5, A.levelImage[0]),
    Wholes("dat/img/state/level/feluna/level%d.img", 1, 5, A.levelImage[1]),
    Whole("dat/img/state/charge/barota_charge.img", &A.chargeBarImage[0]),
    Whole("dat/img/state/charge/feluna_charge.img", &A.chargeBarImage[1]),
    Whole("dat/img/state/continue/barota_continue.img", &A.continueIconImage[0]),
    Whole("dat/img/state/continue/feluna_continue.img", &A.continueIconImage[1]),
    Wholes("dat/img/state/life/barota/life%d.img", 1, 2, A.lifeIconImage[0]),
    Wholes("dat/img/state/life/feluna/life%d.img", 1, 2, A.lifeIconImage[1]),
    Strip("dat/img/char/gorrum.img", A.companionImage, 4, 4, 150, 150),
    Strip("dat/img/char/gorrum_at.img", A.companionAttackImage, 4, 4, 150, 150),
    Worded(Wholes("dat/img/state/stage/stage%d.img", 1, 6, A.stageNameImage)),
    Worded(Whole("dat/img/state/stage/stageex.img", &A.stageNameImage[6])),
    // Entry 1 stays empty; the charged shot is drawn from entries 2..5.
    Whole("dat/img/char/b_shot.img", &A.shotImageSet1[0]),
    Strip("dat/img/char/b_t_shot.img", &A.shotImageSet1[2], 4, 4, 300, 110),
    Whole("dat/img/char/b_opt.img", &A.optionImage[0]),
    Whole("dat/img/char/b_opt_shot.img", &A.optionShotImage[0]),
};

constexpr ImageEntry kSecondCharacterImages[] = {
    Strip("dat/img/char/chmodel2.img", A.playerSprite[1], 12, 4, 48, 48),
    Strip("dat/img/char/baro_att.img", A.playerAttackSprite[1], 4, 4, 48, 48),
    Whole("dat/img/char/f_shot.img", &A.shotImageSet2[0]),
    Whole("dat/img/char/anchor.img", &A.shotImageSet2[1]),
    Whole("dat/img/char/chane.img", &A.shotImageSet2[2]),
    Whole("dat/img/char/f_opt.img", &A.optionImage[1]),
    Whole("dat/img/char/f_opt_shot.img", &A.optionShotImage[1]),
};

constexpr ImageEntry kEnemyImages[] = {
    Strip("dat/img/enemy/kedama.img", A.enemySprite[0], 4, 4, 32, 32),
    Strip("dat/img/enemy/yousei1.img", A.enemySprite[1], 4, 4, 64, 64),
    Strip("dat/img/enemy/yousei2.img", A.enemySprite[2], 4, 4, 64, 64),
    Strip("dat/img/enemy/yousei3.img", A.enemySprite[3], 4, 4, 64, 64),
    Strip("dat/img/enemy/kedama2.img", A.enemySprite[4], 4, 4, 32, 32),
    Strip("dat/img/bullet/bullet1.img", A.enemyBulletImage, 10, 10, 21, 21),
};

constexpr ImageEntry kBossImages[] = {
    Strip("dat/img/char/tepali.img", A.bossSprite[0], 4, 4, 60, 60),
    Strip("dat/img/char/ruvena.img", A.bossSprite[1], 4, 4, 60, 60),
    Strip("dat/img/char/pikko.img", A.bossSprite[2], 4, 4, 60, 60),
    Strip("dat/img/char/vexo.img", A.bossSprite[3], 4, 4, 60, 60),
    Strip("dat/img/char/zelim.img", A.bossSprite[4], 4, 4, 60, 60),
    Strip("dat/img/char/osmara.img", A.bossSprite[5], 4, 4, 60, 60),
    Strip("dat/img/char/kestre.img", A.bossSprite[6], 4, 4, 60, 60),
    Strip("dat/img/char/talva.img", A.bossSprite[7], 4, 4, 60, 60),
    // Graphic 8 does not animate: the same whole picture in all four frames,
    // each frame its own handle.
    Wholes("dat/img/char/bk.img", 0, 4, A.bossSprite[8]),
};

constexpr ImageEntry kBulletImages[] = {
    Strip("dat/img/bullet/ufo01.img", A.ufoImage, 4, 4, 80, 80),
    Strip("dat/img/bullet/bullet3.img", A.bulletImage[0], 10, 10, 32, 64),
    Strip("dat/img/bullet/bullet1.img", A.bulletImage[1], 10, 10, 21, 21),
    Strip("dat/img/bullet/bullet6.img", A.bulletImage[2], 10, 5, 64, 32),
    Strip("dat/img/bullet/bullet4.img", A.bulletImage[3], 10, 10, 64, 64),
    Strip("dat/img/bullet/bullet5.img", A.bulletImage[4], 10, 5, 100, 50),
    Strip("dat/img/bullet/bullet7.img", A.bulletImage[5], 10, 10, 256, 256),
    // Row 6: single pictures; cells 3..5 stay empty.
    Whole("dat/img/bullet/aofire.img", &A.bulletImage[6][0]),
    Whole("dat/img/bullet/lazer.img", &A.bulletImage[6][1]),
    Whole("dat/img/bullet/talva_b.img", &A.bulletImage[6][2]),
    Whole("dat/img/bullet/master_back.img", &A.bulletImage[6][6]),
    Whole("dat/img/bullet/master_back2.img", &A.bulletImage[6][7]),
    Whole("dat/img/bullet/master_back3.img", &A.bulletImage[6][8]),
    Whole("dat/img/bullet/back.img", &A.bulletImage[6][9]),
    // Row 7: single pictures.
    Whole("dat/img/bullet/master_r.img", &A.bulletImage[7][0]),
    Whole("dat/img/bullet/master_g.img", &A.bulletImage[7][1]),
    Whole("dat/img/bullet/master_b.img", &A.bulletImage[7][2]),
    Whole("dat/img/bullet/master_r2.img", &A.bulletImage[7][3]),
    Whole("dat/img/bullet/master_g2.img", &A.bulletImage[7][4]),
    Whole("dat/img/bullet/master_b2.img", &A.bulletImage[7][5]),
    Whole("dat/img/bullet/master_r3.img", &A.bulletImage[7][6]),
    Whole("dat/img/bullet/master_g3.img", &A.bulletImage[7][7]),
    Whole("dat/img/bullet/master_b3.img", &A.bulletImage[7][8]),
    Whole("dat/img/bullet/black2.img", &A.bulletImage[7][9]),
};

// Effect rows; the cells of a row that no file fills, and rows 11..13, stay empty.
constexpr ImageEntry kEffectImages[] = {
    Strip("dat/img/eff/Circle_Hex.img", A.effectImage[0], 8, 4, 256, 256),
    Strip("dat/img/eff/circle_naname.img", A.effectImage[1], 8, 4, 256, 256),
    Strip("dat/img/eff/eff1.img", A.effectImage[2], 10, 10, 32, 32),
    Strip("dat/img/eff/wa.img", A.effectImage[3], 10, 10, 32, 32),
    Strip("dat/img/eff/Circle_Pnt_ss.img", A.effectImage[4], 8, 4, 64, 64),
    Strip("dat/img/eff/circle_emp.img", A.effectImage[5], 10, 5, 128, 128),
    Strip("dat/img/eff/circle_light.img", A.effectImage[6], 10, 5, 256, 256),
    Strip("dat/img/eff/circle_l1.img", A.effectImage[7], 8, 4, 128, 128),
    Strip("dat/img/eff/circle_l2.img", A.effectImage[8], 8, 4, 128, 128),
    Strip("dat/img/bullet/bullet7.img", A.effectImage[9], 10, 10, 256, 256),
    Strip("dat/img/eff/baku_eff.img", A.effectImage[10], 10, 10, 76, 256),
    Whole("dat/img/bullet/black.img", &A.effectImage[14][0]),
    Whole("dat/img/bullet/talva_l.img", &A.effectImage[14][1]),
    Whole("dat/img/bullet/talva_lback.img", &A.effectImage[14][2]),
    Whole("dat/img/eff/lazer_body_v2.img", &A.effectImage[14][3]),
    Whole("dat/img/eff/felu_c.img", &A.effectImage[14][4]),
    Whole("dat/img/eff/dust.img", &A.effectImage[14][5]),
    Whole("dat/img/eff/spup.img", &A.effectImage[15][0]),
    Whole("dat/img/eff/moya.img", &A.effectImage[15][1]),
    Whole("dat/img/eff/boss_del.img", &A.effectImage[15][2]),
    Whole("dat/img/eff/anchor_eff2.img", &A.effectImage[15][3]),
    Whole("dat/img/eff/lazer_body_v.img", &A.effectImage[15][4]),
    Whole("dat/img/eff/sorvik_baku.img", &A.effectImage[15][5]),
    Whole("dat/img/eff/lazer_light.img", &A.effectImage[15][6]),
    Whole("dat/img/eff/lazer_body_h.img", &A.effectImage[15][7]),
    Whole("dat/img/eff/lazer_head.img", &A.effectImage[15][8]),
    Whole("dat/img/eff/white_out.img", &A.effectImage[15][9]),
    Wholes("dat/img/eff/b%d.img", 1, 5, A.effectImage[16]),
    Whole("dat/img/eff/felu_eff.img", &A.effectImage[16][5]),
};

constexpr ImageEntry kItemImages[] = {
    Strips("dat/img/item/p%d.img", 0, 3, &A.itemImage[0][0], 2, 2, 35, 35),
};

constexpr ImageEntry kTurretImages[] = {
    Strip("dat/img/enemy/yousei.img", A.turretSprite, 4, 4, 32, 32),
    Whole("dat/img/bullet/tama1.img", &A.turretBulletImage),
};

constexpr ImageEntry kEndingImages[] = {
    Worded(Whole("dat/img/special/b0.img", &A.galleryBackImage)),
    Whole("dat/img/special/b1.img", &A.galleryCursorImage),
    Worded(Whole("dat/img/special/ret.img", &A.galleryReturnImage)),
    // Endings in the order EX, S, A.
    Worded(Whole("dat/img/special/end/ex.img", &A.endingEntryImage[0])),
    Worded(Whole("dat/img/special/end/s.img", &A.endingEntryImage[1])),
    Worded(Whole("dat/img/special/end/a.img", &A.endingEntryImage[2])),
    Worded(Whole("dat/img/special/end_secret/ex.img", &A.endingLockedImage[0])),
    Worded(Whole("dat/img/special/end_secret/s.img", &A.endingLockedImage[1])),
    Worded(Whole("dat/img/special/end_secret/a.img", &A.endingLockedImage[2])),
    Whole("dat/img/special/small/ed_ex.img", &A.endingSmallImage[0]),
    Whole("dat/img/special/small/ed_s.img", &A.endingSmallImage[1]),
    Whole("dat/img/special/small/ed_a.img", &A.endingSmallImage[2]),
    Whole("dat/img/special/large/ed_ex.img", &A.endingLargeImage[0]),
    Whole("dat/img/special/large/ed_s.img", &A.endingLargeImage[1]),
    Whole("dat/img/special/large/ed_a.img", &A.endingLargeImage[2]),
};

// Art folder (dat/img/stage0N) of each stage index. Stage 5 reuses the second
// stage's art; the extra stage (6) has the first stage's blocks over the
// fifth stage's backdrop.
constexpr int kStageCount = 7;
constexpr int kBlockFolder[kStageCount] = {1, 2, 3, 4, 5, 2, 1};
constexpr int kBackdropFolder[kStageCount] = {1, 2, 3, 4, 5, 2, 5};

// Cell 3 is the same block in every stage, with a handle of its own per stage.
constexpr const char* kBlockFiles[4] = {"dat/img/stage0%d/b2.img", "dat/img/stage0%d/tb.img",
                                        "dat/img/stage0%d/kb.img", "dat/img/stage01/eb.img"};
constexpr const char* kBackdropFiles[2] = {"dat/img/stage0%d/sb1.img", "dat/img/stage0%d/sb2.img"};

constexpr ImageEntry BlockEntry(int stage, int cell) {
    return Wholes(kBlockFiles[cell], kBlockFolder[stage], 1, &A.stageTileImage[stage][cell]);
}

constexpr ImageEntry BackdropEntry(int stage, int layer) {
    return Wholes(kBackdropFiles[layer], kBackdropFolder[stage], 1, &A.backdropImage[stage][layer]);
}

void LoadBackdrops() {
    for (int s = 0; s < kStageCount; ++s) {
        for (int layer = 0; layer < 2; ++layer) LoadEntry(BackdropEntry(s, layer));
    }
}

void LoadStageBlocks() {
    for (int s = 0; s < kStageCount; ++s) {
        for (int cell = 0; cell < 4; ++cell) LoadEntry(BlockEntry(s, cell));
    }
}

// Every table, for looking a slot up.
constexpr std::span<const ImageEntry> kAllTables[] = {
    kConfigImages, kFrontImages,  kStoryImages,  kFirstCharacterImages, kSecondCharacterImages, kEnemyImages,
    kBossImages,   kBulletImages, kEffectImages, kItemImages,           kTurretImages,          kEndingImages,
};

// Writes the file of `e` that fills `slot`, if any.
bool EntryFileFor(const ImageEntry& e, const int* slot, char* out, size_t size) {
    const int stride = e.cells == 0 ? 1 : e.cells;
    // Compared as addresses: the slot may lie in any table of the record.
    const uintptr_t at = reinterpret_cast<uintptr_t>(slot);
    const uintptr_t base = reinterpret_cast<uintptr_t>(e.handles);
    if (at < base || (at - base) % sizeof(int) != 0) return false;
    const size_t index = (at - base) / sizeof(int);
    if (index >= static_cast<size_t>(e.count * stride)) return false;
    char name[96];
    ExpandName(name, sizeof name, e.file, e.first + static_cast<int>(index) / stride);
    if (e.worded && g_shownLanguage == Language::English) {
        EnglishName(out, size, name);
    } else {
        std::snprintf(out, size, "%s", name);
    }
    return true;
}

void LoadFontsAndColours() {
    // "HGPｺﾞｼｯｸE" is the face the text was laid out for; the kit falls back
    // to the bundled Japanese gothic face when it is not installed.
    static const char kFace[] = "HGPｺﾞｼｯｸE";
    static const char kLatinFace[] = "DejaVu Sans Condensed";
    A.fontSmall = plat::CreateFontToHandle(kFace, 15, 2, 3);
    A.fontText = plat::CreateFontToHandle(kFace, 18, 2, 3);
    A.fontBold = plat::CreateFontToHandle(kFace, 18, 3, 3);
    A.fontSmallBold = plat::CreateFontToHandle(kFace, 15, 3, 3);
    // The Japanese face sets quotes and apostrophes full width, which
    // reads badly in English; a condensed Latin face also fits an English
    // page into the panel. Without it the Japanese face is used.
    A.fontLatin = plat::CreateFontToHandle(kLatinFace, 18, 2, 3);
    A.colorWhite = plat::GetColor(255, 255, 255);
    A.colorRed = plat::GetColor(255, 0, 0);
    A.colorGreen = plat::GetColor(0, 255, 0);
}

}  // namespace

void LoadAllAssets() {
    g_shownLanguage = CurrentLanguage();
    // The pictures of the screens around the game, of the story and the
    // stage backdrops are read when a screen first shows them (and let go
    // when it is left), so that only what is on screen takes memory.
    plat::SetLoadOnDemand(true);
    LoadTable(kConfigImages);
    LoadTable(kFrontImages);
    LoadTable(kStoryImages);
    LoadBackdrops();
    plat::SetLoadOnDemand(false);
    LoadFontsAndColours();
    // The game's own pictures stay in for the whole run: packed together,
    // so that their pages hold little empty room.
    plat::LoadPacked([] {
        LoadTable(kFirstCharacterImages);
        LoadTable(kSecondCharacterImages);
        LoadTable(kEnemyImages);
        LoadTable(kBossImages);
        LoadTable(kBulletImages);
        LoadTable(kEffectImages);
        LoadTable(kItemImages);
        LoadStageBlocks();
        LoadTable(kTurretImages);
    });
}

void LoadEndingAssets() {
    plat::SetLoadOnDemand(true);
    LoadTable(kEndingImages);
    plat::SetLoadOnDemand(false);
}

void UseLanguage(Language language) {
    SetLanguage(language);
    if (language == g_shownLanguage) return;
    for (const std::span<const ImageEntry> table : kAllTables) {
        for (const ImageEntry& e : table) SwapLanguage(e);
    }
    g_shownLanguage = language;
}

bool CatalogueFileFor(const int* slot, char* out, int size) {
    if (out == nullptr || size <= 0) return false;
    const size_t n = static_cast<size_t>(size);
    for (const std::span<const ImageEntry> table : kAllTables) {
        for (const ImageEntry& e : table) {
            if (EntryFileFor(e, slot, out, n)) return true;
        }
    }
    for (int s = 0; s < kStageCount; ++s) {
        for (int cell = 0; cell < 4; ++cell) {
            if (EntryFileFor(BlockEntry(s, cell), slot, out, n)) return true;
        }
        for (int layer = 0; layer < 2; ++layer) {
            if (EntryFileFor(BackdropEntry(s, layer), slot, out, n)) return true;
        }
    }
    out[0] = '\0';
    return false;
}

}  // namespace vm
