// Game frames become the video's pictures: scaled by whole pixels (every
// game pixel a square, no blending across its edges) into 4:2:0 planes.
#include <gtest/gtest.h>

#include <vector>

#include "video/encoders.h"
#include "video/progress.h"

namespace {

using vm::video::kGameHeight;
using vm::video::kGameWidth;

TEST(VideoPicture, EveryGamePixelBecomesASharpSquareAtEachScale) {
    // A one-pixel white dot on black at (101, 51), and a red column at x = 300.
    std::vector<uint32_t> frame(kGameWidth * kGameHeight, 0);
    frame[51 * kGameWidth + 101] = 0xFFFFFF;
    for (int y = 0; y < kGameHeight; ++y) frame[y * kGameWidth + 300] = 0xFF0000;
    for (int scale = 1; scale <= 3; ++scale) {
        SCOPED_TRACE(scale);
        vm::video::YuvPicture p;
        vm::video::ScaleToYuv(frame.data(), scale, p);
        ASSERT_EQ(p.width, kGameWidth * scale);
        ASSERT_EQ(p.height, kGameHeight * scale);
        ASSERT_EQ(p.u.size(), static_cast<size_t>(p.width / 2) * (p.height / 2));
        auto luma = [&](int x, int y) { return p.y[static_cast<size_t>(y) * p.width + x]; };
        // The dot covers exactly its scale × scale square at full white.
        for (int y = 51 * scale - 1; y <= 52 * scale; ++y) {
            for (int x = 101 * scale - 1; x <= 102 * scale; ++x) {
                const bool inside = x >= 101 * scale && x < 102 * scale && y >= 51 * scale && y < 52 * scale;
                EXPECT_EQ(luma(x, y), inside ? 235 : 16) << x << "," << y;
            }
        }
        // Black is black in the chroma, the red column is red.
        EXPECT_EQ(p.u[0], 128);
        EXPECT_EQ(p.v[0], 128);
    }
    vm::video::YuvPicture p;
    vm::video::ScaleToYuv(frame.data(), 2, p);
    // At scale 2 each chroma sample is one game pixel: the column keeps its full colour.
    EXPECT_EQ(p.v[static_cast<size_t>(10) * (p.width / 2) + 300], 240);
    EXPECT_EQ(p.v[static_cast<size_t>(10) * (p.width / 2) + 301], 128);
}

TEST(VideoProgress, TheBarShowsFramesSpeedAndTimeLeft) {
    // 600 of 1200 frames (10 s of play) in 4 s: 2.5 × real time, 4 s to go.
    EXPECT_EQ(vm::video::ExportProgress::BarText(600, 1200, 4.0, 10),
              "[#####.....] 600/1200 frames  2.5x real time  0:04 left");
    EXPECT_EQ(vm::video::ExportProgress::BarText(0, 1200, 0.0, 4), "[....] 0/1200 frames");
    EXPECT_EQ(vm::video::ExportProgress::Summary(1200, 8.0, 2500000),
              "1200 frames (20.0 s of play) in 8.0 s, 2.5x real time, 2.50 MB");
}

}  // namespace
