// Premultiplied alpha for the GPU renderer: the pictures' colours are stored
// already multiplied by their alpha, so that one blend function
// (ONE, ONE_MINUS_SRC_ALPHA) draws both alpha-blended and additive images.
// The tint decides which: its alpha scales what the destination keeps, and
// an alpha of zero keeps all of it (additive). A frame that switches
// between the two modes then never changes the GPU's blend state, which on
// a software GL costs both time and memory at every switch.
#include "platform/internal.h"

namespace plat::detail {

namespace {

Uint8 Scale(Uint8 v, Uint8 by) {
    return static_cast<Uint8>((v * by + 127) / 255);
}

}  // namespace

void PremultiplyPixels(Uint32* pixels, int w, int h, int pitchPixels) {
    for (int y = 0; y < h; ++y) {
        Uint32* row = pixels + static_cast<size_t>(y) * pitchPixels;
        for (int x = 0; x < w; ++x) {
            const Uint32 p = row[x];
            const Uint8 a = static_cast<Uint8>(p >> 24);
            if (a == 255) continue;
            if (a == 0) {
                row[x] = 0;
                continue;
            }
            const Uint8 r = Scale(static_cast<Uint8>(p >> 16), a);
            const Uint8 g = Scale(static_cast<Uint8>(p >> 8), a);
            const Uint8 b = Scale(static_cast<Uint8>(p), a);
            row[x] = (static_cast<Uint32>(a) << 24) | (static_cast<Uint32>(r) << 16) |
                     (static_cast<Uint32>(g) << 8) | b;
        }
    }
}

SDL_Color PremultipliedTint(SDL_BlendMode mode, SDL_Color straight) {
    if (mode == SDL_BLENDMODE_NONE) return straight;
    const Uint8 a = straight.a;
    return SDL_Color{Scale(straight.r, a), Scale(straight.g, a), Scale(straight.b, a),
                     mode == SDL_BLENDMODE_ADD ? Uint8{0} : a};
}

SDL_BlendMode PremultipliedBlendMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

}  // namespace plat::detail
