// The story tests' fixture: a scratch content folder with script files
// written from UTF-8 text, and one frame of the story player at a time.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/language.h"
#include "core/world.h"
#include "assets/sound.h"
#include "input/input.h"
#include "platform/platform.h"
#include "story/sjis.h"
#include "story/story.h"
#include "support/frame_input.h"
#include "support/scratch_dir.h"

namespace vm {

namespace fs = std::filesystem;

// Real Shift-JIS made by iconv from UTF-8 source text.
inline std::string ToSjis(const std::string& utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    std::string out(utf8.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    const size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
    iconv_close(cd);
    EXPECT_NE(rc, static_cast<size_t>(-1)) << utf8;
    out.resize(out.size() - dstLeft);
    return out;
}

inline std::string Utf8(const char* sjis) {
    char buf[1024];
    SjisToUtf8(sjis, buf, sizeof buf);
    return buf;
}

class Story : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = vmtest::ScratchDir("story");
        fs::remove_all(dir);
        fs::create_directories(dir / "adv");
        fs::create_directories(dir / "adv_en");
        plat::SetDatDir(dir.c_str());
        ResetWorld();
        ResetStory();  // an empty script holds its end marker
    }
    void TearDown() override {
        SetLanguage(Language::Japanese);
        plat::SetDatDir(VALTMIRE_DAT);
    }

    // Writes dat/adv/<stage>_<chapter>.str from UTF-8 lines, as Shift-JIS with CR LF.
    void WriteScript(int stage, int chapter, const std::string& utf8Lines) {
        Write("adv", stage, chapter, ToSjis(WithCrLf(utf8Lines)));
    }
    // Writes the English script dat/adv_en/<stage>_<chapter>.str, UTF-8 with CR LF.
    void WriteEnglish(int stage, int chapter, const std::string& utf8Lines) {
        Write("adv_en", stage, chapter, WithCrLf(utf8Lines));
    }

    void Frame(int ButtonMap::*entry = nullptr, int held = 1, int pad = 0) {
        ClearSeRequests();
        if (entry != nullptr) testing::SetHeld(pad, entry, held);
        PlayStory(SCENE_STAGE_LOAD, 1);
        testing::ReleaseAllInput();
    }
    std::string Row(int row) const { return g_storyPlayer.displayUtf8[row]; }

   private:
    static std::string WithCrLf(const std::string& lines) {
        std::string text;
        for (char c : lines) {
            if (c == '\n') text += '\r';
            text += c;
        }
        return text;
    }
    void Write(const char* folder, int stage, int chapter, const std::string& bytes) {
        std::ofstream(dir / folder / (std::to_string(stage) + "_" + std::to_string(chapter) + ".str"),
                      std::ios::binary)
            << bytes;
    }
};

}  // namespace vm
