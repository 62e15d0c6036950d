// Measures how much of the playfield a screenshot buries under near-white
// light: the share of pixels above the status strip whose every channel is
// at least 230. Prints one line per PNG given ("share path"), then the
// brightest of them. Used to check the soft-flash option against the
// brightest frames of every stage and battle:
//
//   flashmeter shots/*.png
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>

namespace {

constexpr int kFieldHeight = 440;  // the status strip starts below
constexpr int kNearWhite = 230;

// Share in percent, or -1 when the file cannot be read.
double NearWhiteShare(const char* path) {
    SDL_Surface* loaded = IMG_Load(path);
    if (loaded == nullptr) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (s == nullptr) return -1;
    const int rows = s->h < kFieldHeight ? s->h : kFieldHeight;
    long white = 0;
    for (int y = 0; y < rows; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const Uint32 p = row[x];
            if (((p >> 16) & 0xFF) >= kNearWhite && ((p >> 8) & 0xFF) >= kNearWhite && (p & 0xFF) >= kNearWhite)
                ++white;
        }
    }
    const double share = rows > 0 ? 100.0 * static_cast<double>(white) / (static_cast<double>(rows) * s->w) : 0;
    SDL_FreeSurface(s);
    return share;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: flashmeter SHOT.png...\n");
        return 2;
    }
    double brightest = -1;
    const char* where = "";
    for (int i = 1; i < argc; ++i) {
        const double share = NearWhiteShare(argv[i]);
        if (share < 0) {
            std::fprintf(stderr, "flashmeter: cannot read %s\n", argv[i]);
            return 2;
        }
        std::printf("%.2f %s\n", share, argv[i]);
        if (share > brightest) {
            brightest = share;
            where = argv[i];
        }
    }
    std::printf("brightest %.2f %s\n", brightest, where);
    return 0;
}
