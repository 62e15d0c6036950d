// Helpers for the kit-layer tests: scratch directories, generated PNG and
// WAV files, and the headless back buffer read back as pixels.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/platform.h"

namespace plat_test {

struct Rgb {
    int r, g, b;
};

inline bool Near(const Rgb& a, const Rgb& b, int tol = 2) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A fresh directory under the test build's tmp/, removed afterwards. While
// it lives, "dat/..." paths resolve into it.
class TempDir {
   public:
    TempDir() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "scratch";
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::path(VALTMIRE_TEST_TMP) / "platform" / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        plat::SetDatDir(path_.c_str());
    }
    ~TempDir() {
        plat::SetDatDir(VALTMIRE_DAT);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string operator/(const std::string& leaf) const { return (path_ / leaf).string(); }
    std::string str() const { return path_.string(); }

   private:
    std::filesystem::path path_;
};

// Writes a w x h PNG whose pixel (x, y) is colour(x, y) (fully opaque).
inline void WritePng(const std::string& path, int w, int h, const std::function<Rgb(int, int)>& colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            Rgb c = colour(x, y);
            row[x] = 0xFF000000u | (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) |
                     static_cast<uint32_t>(c.b);
        }
    }
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

inline void WritePngSolid(const std::string& path, int w, int h, Rgb c) {
    WritePng(path, w, h, [c](int, int) { return c; });
}

// A 16-bit PCM WAV of silence lasting `ms` milliseconds. declaredBytes
// overrides the size written in the data chunk header.
inline void WriteWav(const std::string& path, int ms, int rate = 22050, int channels = 1,
                     int64_t declaredBytes = -1) {
    const uint32_t byteRate = static_cast<uint32_t>(rate * channels * 2);
    const uint32_t dataBytes = static_cast<uint32_t>(static_cast<uint64_t>(byteRate) * ms / 1000);
    const uint32_t header = declaredBytes >= 0 ? static_cast<uint32_t>(declaredBytes) : dataBytes;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    auto u32 = [f](uint32_t v) {
        const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [f](uint16_t v) {
        const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + dataBytes);
    std::fwrite("WAVE", 1, 4, f);
    // An extra chunk before "fmt " that a reader must skip.
    std::fwrite("LIST", 1, 4, f);
    u32(3);
    std::fwrite("abc\0", 1, 4, f);  // odd size, padded to even
    std::fwrite("fmt ", 1, 4, f);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(byteRate);
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(header);
    std::vector<char> silence(dataBytes, 0);
    std::fwrite(silence.data(), 1, silence.size(), f);
    std::fclose(f);
}

inline void WriteText(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline std::string ReadText(const std::string& path) {
    std::string out;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

// The headless back buffer as written by SaveScreenshot.
class Screen {
   public:
    explicit Screen(const std::string& pngPath) {
        EXPECT_TRUE(plat::headless::SaveScreenshot(pngPath.c_str()));
        SDL_Surface* raw = IMG_Load(pngPath.c_str());
        EXPECT_NE(raw, nullptr);
        if (!raw) return;
        surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
    }
    ~Screen() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    int w() const { return surface_ ? surface_->w : 0; }
    int h() const { return surface_ ? surface_->h : 0; }
    Rgb At(int x, int y) const {
        if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {-1, -1, -1};
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                            y * surface_->pitch);
        const uint32_t p = row[x];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF)};
    }

   private:
    SDL_Surface* surface_ = nullptr;
};

// Turns drawing on over a black screen with the default draw state, and off again.
class DrawingScope {
   public:
    DrawingScope() {
        plat::clsDx();  // debug text from earlier tests would cover the pixels under test
        plat::headless::SetDrawingEnabled(true);
        Reset();
        plat::ClearDrawScreen();
    }
    ~DrawingScope() {
        Reset();
        plat::headless::SetDrawingEnabled(false);
    }
    static void Reset() {
        plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 255);
        plat::SetDrawBright(255, 255, 255);
        plat::SetDrawMode(plat::DX_DRAWMODE_NEAREST);
    }
};

}  // namespace plat_test
