// The window's size on the screen and the letterbox of the picture in it.
#include "platform/fixtures.h"
#include "platform/internal.h"

namespace plat_test {
namespace {

// From the cases, the picture is 640 x 480 per scale step and the frame adds to the window's size.
// For example, 3 on 1920 x 1440 fits exactly, but a 2 x 30 frame makes it 1922 wide, so 2 is
// chosen. The scale never drops below 1, a 0 x 0 area keeps the request, and a request of 12 comes
// back as 8.
TEST(WindowFit, TheScaleIsTheLargestThatFitsTheUsableArea) {
    struct Case {
        const char* what;
        int requested, usableW, usableH, frameW, frameH;
        int scale;
    };
    const Case cases[] = {
        {"fits", 2, 1920, 1080, 0, 0, 2},
        {"1024 x 768 screen", 2, 1024, 768, 0, 0, 1},
        {"too tall for 3", 3, 1920, 1040, 0, 0, 2},
        {"too wide for 3", 3, 1900, 1600, 0, 0, 2},
        {"exactly fits", 3, 1920, 1440, 0, 0, 3},
        {"the frame tips it over", 3, 1920, 1440, 2, 30, 2},
        {"below a panel", 2, 1600, 960, 0, 28, 1},
        {"even 1 does not fit", 4, 600, 400, 0, 0, 1},
        {"the display did not say", 3, 0, 0, 0, 0, 3},
        {"out of range asks", 12, 8000, 8000, 0, 0, 8},
        {"zero asks for 1", 0, 1920, 1080, 0, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::detail::FitWindowScale(c.requested, c.usableW, c.usableH, c.frameW, c.frameH),
                  c.scale)
            << c.what;
    }
}

// The picture keeps its 4:3 shape at the largest size that fits and is centred. For 1920 x 1080
// that is 1440 x 1080 at x (1920-1440)/2 = 240, and for 1280 x 1024 it is 1280 x 960 at y 32. For
// 641 wide, the odd pixel is dropped, giving x 0, and 0 x 0 gives the bare 640 x 480.
TEST(WindowFit, ThePictureIsLetterboxedWholeAndCentred) {
    struct Case {
        int outW, outH;
        SDL_Rect rect;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},    {1280, 960, {0, 0, 1280, 960}},   {1920, 1080, {240, 0, 1440, 1080}},
        {1280, 720, {160, 0, 960, 720}}, {1280, 1024, {0, 32, 1280, 960}}, {1024, 768, {0, 0, 1024, 768}},
        {800, 480, {80, 0, 640, 480}},   {641, 480, {0, 0, 640, 480}},     {0, 0, {0, 0, 640, 480}},
    };
    for (const Case& c : cases) {
        const SDL_Rect r = plat::detail::LetterboxRect(c.outW, c.outH);
        EXPECT_TRUE(SDL_RectEquals(&r, &c.rect))
            << c.outW << "x" << c.outH << " gave " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

}  // namespace
}  // namespace plat_test
