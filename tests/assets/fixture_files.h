// Small content folders for the asset tests: images written as BMP (the
// image loader goes by content, not by the ".img" name) and sounds as WAV.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/scratch_dir.h"

namespace fixture {

inline void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(f.good()) << path;
}

// A 24-bit uncompressed BMP of w x h in one colour.
inline void WriteBmp(const std::filesystem::path& path, int w, int h, uint8_t r = 40, uint8_t g = 160,
                     uint8_t b = 220) {
    const int rowBytes = (w * 3 + 3) / 4 * 4;
    const uint32_t pixelBytes = static_cast<uint32_t>(rowBytes * h);
    std::vector<uint8_t> out;
    out.reserve(54 + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    PutLe(out, 54 + pixelBytes, 4);
    PutLe(out, 0, 4);
    PutLe(out, 54, 4);
    PutLe(out, 40, 4);  // BITMAPINFOHEADER
    PutLe(out, static_cast<uint32_t>(w), 4);
    PutLe(out, static_cast<uint32_t>(h), 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutLe(out, 0, 4);  // no compression
    PutLe(out, pixelBytes, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            out.push_back(b);
            out.push_back(g);
            out.push_back(r);
        }
        for (int p = w * 3; p < rowBytes; ++p) out.push_back(0);
    }
    WriteBytes(path, out);
}

// A mono 16-bit 22050 Hz WAV tone lasting `ms` milliseconds.
inline void WriteWav(const std::filesystem::path& path, int ms) {
    const int rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(rate * ms / 1000);
    std::vector<uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutLe(out, 36 + samples * 2, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, rate, 4);
    PutLe(out, rate * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        const double s = std::sin(2.0 * 3.14159265 * 440.0 * i / rate) * 8000.0;
        PutLe(out, static_cast<uint32_t>(static_cast<int16_t>(s)), 2);
    }
    WriteBytes(path, out);
}

// A content folder under the test build's temporary directory. "dat/..."
// paths resolve into it while the test runs.
class DatDir {
   public:
    explicit DatDir(const char* name) : root_(vmtest::ScratchDir(name)) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~DatDir() { plat::SetDatDir(VALTMIRE_DAT); }

    // Where a "dat/..." game path lives in this folder.
    std::filesystem::path Path(const std::string& datPath) const {
        const std::string prefix = "dat/";
        return root_ / (datPath.rfind(prefix, 0) == 0 ? datPath.substr(prefix.size()) : datPath);
    }
    void Image(const std::string& datPath, int w, int h) const { WriteBmp(Path(datPath), w, h); }
    void Sound(const std::string& datPath, int ms) const { WriteWav(Path(datPath), ms); }
    void Use() const { plat::SetDatDir(root_.string().c_str()); }

   private:
    std::filesystem::path root_;
};

}  // namespace fixture
