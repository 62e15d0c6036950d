// The generated dat/ folder against the asset catalogue: every image at the
// size its strip layout needs and loadable through the kit, every sound
// effect a clean 16-bit WAV, every music piece an OGG Vorbis loop of 30 to
// 60 seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// Build path of the generated dat folder. Files are read straight from beneath it, while
// plat::LoadGraph is given names that start with "dat/".
const fs::path kDat = VALTMIRE_DAT;

// Returns the file's whole content as bytes. A file that cannot be opened gives an empty vector,
// which the size assertions of the callers then reject before any header byte is read.
std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian 32-bit read. The top byte is widened to uint32_t before the 24-bit shift so that
// it never lands in the sign bit of an int. For example, the bytes 44 AC 00 00 give 0xAC44 =
// 44100.
uint32_t Le32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
// Little-endian 16-bit read. For example, 01 00 gives 1, the PCM format tag. The sample loop
// reinterprets the result as int16_t to recover the sign.
uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Every test of this fixture is skipped, not failed, when the generator has not produced the dat
// folder.
class GeneratedFiles : public ::testing::Test {
   protected:
    void SetUp() override {
        // The stamp is written only after a successful generator run.
        if (!fs::exists(kDat / ".assets_stamp")) GTEST_SKIP() << "assets were not generated in this build";
    }
};

// A zero width or height leaves that side unchecked. Positive sizes are still required.
struct ExpectedImage {
    std::string file;  // below dat/
    int w, h;          // 0 = any size
};

// Strip of `cells` cells of w x h in `cols` columns.
ExpectedImage StripOf(const std::string& file, int cells, int cols, int w, int h) {
    // The width is the columns times the cell width. The height is the rounded-up number of rows
    // times the cell height. For example, 12 cells in 4 columns of 48 x 48 give 192 x 144, and 10
    // cells in 5 columns of 64 x 32 give 320 x 64.
    return {file, cols * w, (cells + cols - 1) / cols * h};
}

// Lists every image the game loads from dat/, each with the size its layout needs. The
// English-copy test also uses this list to look up a copy by its relative path.
std::vector<ExpectedImage> Catalogue() {
    std::vector<ExpectedImage> v = {
        {"img/back/zl00.img", 640, 480},
        {"img/back/gameover.img", 640, 480},
        {"img/title/t01.img", 640, 480},
        {"img/title/t02.img", 640, 0},
        {"img/adv/black.img", 640, 480},
        {"img/config/b0.img", 640, 480},
        {"img/config/b1.img", 0, 0},
        {"img/config/b2.img", 640, 0},
        {"img/special/b0.img", 640, 480},
        {"img/special/b1.img", 640, 0},
        {"img/special/ret.img", 0, 0},
        {"img/eff/white_out.img", 640, 480},
        StripOf("img/char/chmodel.img", 12, 4, 48, 48),
        StripOf("img/char/chmodel2.img", 12, 4, 48, 48),
        StripOf("img/char/baro_att.img", 4, 4, 48, 48),
        StripOf("img/char/gorrum.img", 4, 4, 150, 150),
        StripOf("img/char/gorrum_at.img", 4, 4, 150, 150),
        StripOf("img/char/b_t_shot.img", 4, 4, 300, 110),
        StripOf("img/enemy/kedama.img", 4, 4, 32, 32),
        StripOf("img/enemy/kedama2.img", 4, 4, 32, 32),
        StripOf("img/enemy/yousei.img", 4, 4, 32, 32),
        StripOf("img/bullet/ufo01.img", 4, 4, 80, 80),
        StripOf("img/bullet/bullet1.img", 10, 10, 21, 21),
        StripOf("img/bullet/bullet3.img", 10, 10, 32, 64),
        StripOf("img/bullet/bullet6.img", 10, 5, 64, 32),
        StripOf("img/bullet/bullet4.img", 10, 10, 64, 64),
        StripOf("img/bullet/bullet5.img", 10, 5, 100, 50),
        StripOf("img/bullet/bullet7.img", 10, 10, 256, 256),
        StripOf("img/eff/Circle_Hex.img", 8, 4, 256, 256),
        StripOf("img/eff/circle_naname.img", 8, 4, 256, 256),
        StripOf("img/eff/eff1.img", 10, 10, 32, 32),
        StripOf("img/eff/wa.img", 10, 10, 32, 32),
        StripOf("img/eff/Circle_Pnt_ss.img", 8, 4, 64, 64),
        StripOf("img/eff/circle_emp.img", 10, 5, 128, 128),
        StripOf("img/eff/circle_light.img", 10, 5, 256, 256),
        StripOf("img/eff/circle_l1.img", 8, 4, 128, 128),
        StripOf("img/eff/circle_l2.img", 8, 4, 128, 128),
        StripOf("img/eff/baku_eff.img", 10, 10, 76, 256),
        {"img/stage01/eb.img", 40, 40},
    };
    // Entries added this way default to 0 x 0, so only their existence, their PNG signature and
    // their loading are checked.
    auto add = [&v](const std::string& file, int w = 0, int h = 0) { v.push_back({file, w, h}); };
    for (int i = 1; i <= 3; ++i)
        v.push_back(StripOf("img/enemy/yousei" + std::to_string(i) + ".img", 4, 4, 64, 64));
    for (int i = 0; i < 3; ++i) v.push_back(StripOf("img/item/p" + std::to_string(i) + ".img", 2, 2, 35, 35));
    for (int i = 1; i <= 6; ++i)
        v.push_back(StripOf("img/adv/back/stage" + std::to_string(i) + ".img", 4, 4, 640, 480));
    for (const char* b : {"tepali", "ruvena", "pikko", "vexo", "zelim", "osmara", "kestre", "talva"}) {
        v.push_back(StripOf(std::string("img/char/") + b + ".img", 4, 4, 60, 60));
    }
    add("img/char/bk.img");
    // The names t03 to t09 are built as "t0" plus one digit, which holds only because t stays
    // below 10.
    for (int t = 3; t <= 9; ++t) add("img/title/t0" + std::to_string(t) + ".img");
    for (const char* p :
         {"barota", "feluna", "tepali", "ruvena", "pikko", "dalmer", "zelim", "osmara", "talva", "kestre"}) {
        add(std::string("img/adv/") + p + ".img");
    }
    for (const char* p : {"barota", "feluna"}) {
        const std::string who = p;
        for (int l = 1; l <= 5; ++l) add("img/state/level/" + who + "/level" + std::to_string(l) + ".img");
        add("img/state/charge/" + who + "_charge.img");
        add("img/state/continue/" + who + "_continue.img");
        add("img/state/life/" + who + "/life1.img");
        add("img/state/life/" + who + "/life2.img");
    }
    for (int s = 1; s <= 6; ++s) add("img/state/stage/stage" + std::to_string(s) + ".img");
    add("img/state/stage/stageex.img");
    for (const char* f :
         {"b_shot", "f_shot", "anchor", "chane", "b_opt", "f_opt", "b_opt_shot", "f_opt_shot"}) {
        add(std::string("img/char/") + f + ".img");
    }
    for (int s = 1; s <= 5; ++s) {
        const std::string dir = "img/stage0" + std::to_string(s) + "/";
        // The stage01 to stage05 folders share one set of block and backdrop sizes. Only the
        // blocks and the two screen-sized backdrop layers have fixed sizes.
        add(dir + "b2.img", 40, 40);
        add(dir + "kb.img", 40, 40);
        add(dir + "tb.img", 40, 240);  // pillars are 40 x 240 cells
        add(dir + "sb1.img", 640, 480);
        add(dir + "sb2.img", 640, 480);
    }
    for (const char* f :
         {"tama1",     "aofire",    "lazer",     "talva_b",  "master_back", "master_back2", "master_back3",
          "back",      "master_r",  "master_g",  "master_b", "master_r2",   "master_g2",    "master_b2",
          "master_r3", "master_g3", "master_b3", "black2",   "black",       "talva_l",      "talva_lback"}) {
        add(std::string("img/bullet/") + f + ".img");
    }
    for (const char* f : {"lazer_body_v2", "felu_c", "dust", "spup", "moya", "boss_del", "anchor_eff2",
                          "lazer_body_v", "sorvik_baku", "lazer_light", "lazer_body_h", "lazer_head", "b1",
                          "b2", "b3", "b4", "b5", "felu_eff"}) {
        add(std::string("img/eff/") + f + ".img");
    }
    for (const char* f : {"1p", "1psub", "2p", "2psub", "stop", "bgm", "se", "save", "return"}) {
        add(std::string("img/config/text/") + f + ".img");
    }
    // The small digits run 0 to 9, and the large digits are named 1 to 5.
    for (int d = 0; d <= 9; ++d) add("img/config/number/small/" + std::to_string(d) + ".img");
    for (int d = 1; d <= 5; ++d) add("img/config/number/large/" + std::to_string(d) + ".img");
    for (const char* e : {"ex", "s", "a"}) {
        const std::string id = e;
        add("img/special/end/" + id + ".img");
        add("img/special/end_secret/" + id + ".img");
        add("img/special/small/ed_" + id + ".img");
        // Of each ending's four pictures, only the large one has a fixed size.
        add("img/special/large/ed_" + id + ".img", 640, 480);
    }
    return v;
}

// An ASSERT inside the loop ends the whole test at the first bad file. SCOPED_TRACE names that
// file in the failure.
TEST_F(GeneratedFiles, EveryImageLoadsWithItsCatalogueSize) {
    for (const ExpectedImage& want : Catalogue()) {
        SCOPED_TRACE(want.file);
        const fs::path path = kDat / want.file;
        ASSERT_TRUE(fs::exists(path));
        // PNG content whatever the extension: the kit sniffs the signature.
        const std::vector<uint8_t> bytes = ReadAll(path);
        ASSERT_GE(bytes.size(), 8u);
        // The eight-byte PNG signature is compared directly, so a file that merely loads through
        // another decoder still fails.
        EXPECT_EQ(0, std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8));
        const int handle = plat::LoadGraph(("dat/" + want.file).c_str());
        ASSERT_NE(handle, -1);
        int w = 0, h = 0;
        ASSERT_EQ(0, plat::GetGraphSize(handle, &w, &h));
        // Each side is checked only where the catalogue fixes it, so 640 x 0 entries check just
        // the width.
        if (want.w) {
            EXPECT_EQ(w, want.w);
        }
        if (want.h) {
            EXPECT_EQ(h, want.h);
        }
        EXPECT_GT(w, 0);
        EXPECT_GT(h, 0);
    }
}

// The English copies of the pictures with words (below en/) stand for
// pictures of the catalogue and meet the same sizes: a copy the game would
// cut or place differently from its Japanese picture fails here.
TEST_F(GeneratedFiles, EnglishCopiesHaveTheSizesOfTheirPictures) {
    // Collects every regular file below en/ as a path relative to en/, so that it can match
    // catalogue names such as "img/title/t03.img".
    std::vector<std::string> copies;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(kDat / "en")) {
        if (e.is_regular_file()) copies.push_back(fs::relative(e.path(), kDat / "en").string());
    }
    // The list must not be empty: no copies at all would otherwise pass this test vacuously.
    EXPECT_FALSE(copies.empty());
    const std::vector<ExpectedImage> catalogue = Catalogue();
    for (const std::string& copy : copies) {
        SCOPED_TRACE("en/" + copy);
        auto want = std::find_if(catalogue.begin(), catalogue.end(),
                                 [&](const ExpectedImage& e) { return e.file == copy; });
        ASSERT_NE(want, catalogue.end()) << "an English copy of a picture the game does not load";
        const int handle = plat::LoadGraph(("dat/en/" + copy).c_str());
        ASSERT_NE(handle, -1);
        // The Japanese picture is loaded as well, because its height is the standard wherever the
        // catalogue leaves the height open.
        const int original = plat::LoadGraph(("dat/" + copy).c_str());
        ASSERT_NE(original, -1);
        int w = 0, h = 0, ow = 0, oh = 0;
        ASSERT_EQ(0, plat::GetGraphSize(handle, &w, &h));
        ASSERT_EQ(0, plat::GetGraphSize(original, &ow, &oh));
        // The width is checked only where the catalogue fixes it, since a label's width follows
        // its words.
        if (want->w) EXPECT_EQ(w, want->w);
        // A label is as wide as its words, and as high as the Japanese one.
        EXPECT_EQ(h, want->h ? want->h : oh);
    }
}

// Sound-effect names. Each is read as se/<name>.wav.
const char* const kSounds[] = {
    "baro_shot", "baro_t_shot", "ch_death", "it1up",   "ch_pup",   "baro_charge", "e_death1",    "itpup",
    "itsup",     "decide",      "b1s",      "b_death", "b2nss",    "felu_charge", "felu_t_shot", "bdamage",
    "kabe",      "cursor",      "k_dam",    "paper",   "ch_pdown", "b3nnl",       "goro",        "don",
    "b1ks",      "b1yl",        "b2nsl",    "b3nns1",  "b3nns2",   "b4nhu",       "b4nhl1",      "b4nhl2",
    "b5hsb",     "b5hsh",       "b5hsk",    "b5hss1",  "b5hss2",   "b5hss3",      "b5hss4",      "b6mm",
    "b6mmc",     "b6mrs",       "b6rt",     "b7kh",    "b7ks",     "b6rml",
};

// The header offsets assume the canonical 44-byte layout: RIFF at 0, "WAVEfmt " at 8, the format
// tag at 20, channels at 22, the sample rate at 24, bits per sample at 34, "data" at 36, the data
// length at 40 and the samples from 44. Any other chunk order fails at the "data" check.
TEST_F(GeneratedFiles, SoundEffectsArePcmWavesThatNeitherClipNorStaySilent) {
    for (const char* name : kSounds) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> b = ReadAll(kDat / "se" / (std::string(name) + ".wav"));
        // 46 bytes is the 44-byte header plus one 16-bit sample.
        ASSERT_GE(b.size(), 46u);
        EXPECT_EQ(0, std::memcmp(b.data(), "RIFF", 4));
        EXPECT_EQ(0, std::memcmp(b.data() + 8, "WAVEfmt ", 8));
        EXPECT_EQ(Le16(b.data() + 20), 1);  // PCM
        const int channels = Le16(b.data() + 22);
        EXPECT_TRUE(channels == 1 || channels == 2);
        EXPECT_EQ(Le32(b.data() + 24), 44100u);
        EXPECT_EQ(Le16(b.data() + 34), 16);
        ASSERT_EQ(0, std::memcmp(b.data() + 36, "data", 4));
        const uint32_t bytes = Le32(b.data() + 40);
        // The file must end exactly where the data chunk says, with no trailing chunks or
        // truncation.
        ASSERT_EQ(b.size(), 44u + bytes);
        int peak = 0;
        // Steps one 16-bit sample at a time, regardless of the channel count. The i + 1 < bytes
        // test keeps an odd data length from reading a half sample.
        for (uint32_t i = 0; i + 1 < bytes; i += 2) {
            int s = static_cast<int16_t>(Le16(b.data() + 44 + i));
            // The absolute value is taken in int, so -32768 becomes 32768. That exceeds the 32767
            // limit below and counts as clipped.
            peak = std::max(peak, s < 0 ? -s : s);
        }
        EXPECT_GT(peak, 8000) << "too quiet";
        EXPECT_LT(peak, 32767) << "clipped";
    }
}

// Three fixed pieces plus stg_0 to stg_6 and boss_0 to boss_6, 17 files in all.
TEST_F(GeneratedFiles, MusicPiecesAreStereoVorbisLoopsOfHalfAMinuteToAMinute) {
    std::vector<std::string> pieces = {"ttl_0", "adv_0", "end_0"};
    for (int k = 0; k <= 6; ++k) {
        pieces.push_back("stg_" + std::to_string(k));
        pieces.push_back("boss_" + std::to_string(k));
    }
    for (const std::string& piece : pieces) {
        SCOPED_TRACE(piece);
        const std::vector<uint8_t> b = ReadAll(kDat / "bgm" / (piece + ".dat"));
        ASSERT_GE(b.size(), 64u);
        ASSERT_EQ(0, std::memcmp(b.data(), "OggS", 4));
        // First packet: the Vorbis identification header.
        const uint8_t segments = b[26];
        const uint8_t* id = b.data() + 27 + segments;
        // The identification packet begins with type byte 1 and "vorbis". After a 4-byte version,
        // the channel count is at byte 11 and the sample rate at bytes 12 to 15.
        ASSERT_EQ(0, std::memcmp(id, "\x01vorbis", 7));
        EXPECT_EQ(id[11], 2);              // channels
        EXPECT_EQ(Le32(id + 12), 44100u);  // sample rate
        // Length: the granule position of the last page, in samples.
        size_t last = 0;
        for (size_t i = 0; i + 4 <= b.size(); ++i) {
            if (std::memcmp(b.data() + i, "OggS", 4) == 0) last = i;
        }
        // The granule position is 8 little-endian bytes at page offset 6, built here from two
        // 32-bit halves.
        const uint64_t granule = Le32(b.data() + last + 6) | static_cast<uint64_t>(Le32(b.data() + last + 10))
                                                                 << 32;
        // The granule counts samples, so dividing by 44100 gives seconds. For example, 1,323,000
        // is 30 s and 2,646,000 is 60 s.
        const double seconds = granule / 44100.0;
        EXPECT_GE(seconds, 30.0);
        EXPECT_LE(seconds, 60.0);
    }
}

// The gallery's highlight bar is drawn additively across the screen's width
// at the cursor's row: past the list (the preview panel starts at x 245) it
// must add nothing, or the bar runs over the panel's frame.
TEST_F(GeneratedFiles, TheGalleryBarStaysInsideTheList) {
    // The picture is read straight from the build's dat folder with SDL_image, bypassing the kit's
    // handles so that raw pixels can be inspected.
    SDL_Surface* loaded = IMG_Load((kDat / "img/special/b1.img").string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Converting to SDL_PIXELFORMAT_RGBA32 fixes the byte order in memory as R, G, B, A, whatever
    // the format of the file.
    SDL_Surface* bar = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(bar, nullptr);
    // Address of pixel (x, y): rows are pitch bytes apart and each pixel is 4 bytes.
    auto pixel = [bar](int x, int y) {
        return static_cast<const uint8_t*>(bar->pixels) + y * bar->pitch + x * 4;
    };
    // Adds nothing: the colour key (made clear on loading), black, or clear.
    auto dark = [](const uint8_t* p) {
        // Matches the exact colour key, one of the three ways a pixel adds nothing.
        const bool key = p[0] == 234 && p[1] == 122 && p[2] == 98;
        return key || p[3] == 0 || (p[0] == 0 && p[1] == 0 && p[2] == 0);
    };
    int lit = 0, litPastList = 0;
    for (int y = 0; y < bar->h; ++y) {
        for (int x = 0; x < bar->w; ++x) {
            if (dark(pixel(x, y))) continue;
            ++lit;
            // Lit pixels at x 245 or beyond would fall under the preview panel.
            if (x >= 245) ++litPastList;
        }
    }
    SDL_FreeSurface(bar);
    // At least one lit pixel is required, so a blank bar does not pass.
    EXPECT_GT(lit, 0);
    EXPECT_EQ(litPastList, 0);
}

}  // namespace
