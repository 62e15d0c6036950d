// The graphics code's hooks for the backends: binding to a renderer and
// letting go of it, the warm-up draws, the flip of the off-screen frame
// into the window, the switches the harness and the benchmark use, and the
// count of what the renderer was asked to do.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "platform/graphics_internal.h"

namespace plat::detail {

Graphics G;

namespace {

DrawStats S;
SDL_Texture* statTexture = nullptr;
int statBlend = -1;

}  // namespace

// Area of the part of a rectangle that lies on the screen.
double ScreenArea(float x0, float y0, float x1, float y1) {
    const double w = std::min<double>(x1, kScreenW) - std::max<double>(x0, 0);
    const double h = std::min<double>(y1, kScreenH) - std::max<double>(y0, 0);
    return w > 0 && h > 0 ? w * h : 0;
}

// Notes one draw of `area` screen pixels; tex is null for a box.
void CountDraw(SDL_Texture* tex, SDL_BlendMode mode, double area) {
    if (tex) {
        ++S.draws;
        if (tex != statTexture) ++S.textureSwitches;
        statTexture = tex;
    } else {
        ++S.fills;
    }
    if (static_cast<int>(mode) != statBlend) ++S.blendSwitches;
    statBlend = static_cast<int>(mode);
    S.pixels += area;
    if (mode == SDL_BLENDMODE_ADD) S.addPixels += area;
    if (mode == SDL_BLENDMODE_BLEND) S.blendPixels += area;
}

namespace {

// Draws a 2x2 corner of the current target from a w x h texture, by copy
// and by free quad, in each of the blend modes and filterings.
void WarmDraws(int w, int h, std::span<const SDL_BlendMode> modes, std::span<const SDL_ScaleMode> scales) {
    SDL_Texture* tex = NewTexture(w, h, SDL_TEXTUREACCESS_STATIC);
    if (!tex) return;
    static const Uint32 kPixels[16] = {};
    SDL_UpdateTexture(tex, nullptr, kPixels, w * 4);
    const SDL_FRect dst{0, 0, 2, 2};
    const SDL_Color c{255, 255, 255, 128};
    const SDL_Vertex v[4] = {
        {{0, 0}, c, {0, 0}}, {{2, 0}, c, {1, 0}}, {{2, 2}, c, {1, 1}}, {{0, 2}, c, {0, 1}}};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    for (SDL_ScaleMode scale : scales) {
        SDL_RenderFlush(G.renderer);
        SDL_SetTextureScaleMode(tex, scale);
        for (SDL_BlendMode mode : modes) {
            SDL_SetTextureBlendMode(tex, mode);
            SDL_SetTextureColorMod(tex, 200, 200, 200);
            SDL_SetTextureAlphaMod(tex, 128);
            SDL_RenderCopyF(G.renderer, tex, nullptr, &dst);
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            SDL_RenderGeometry(G.renderer, tex, v, 4, kIndices, 6);
        }
    }
    SDL_RenderFlush(G.renderer);
    SDL_DestroyTexture(tex);
}

}  // namespace

// Draws once, off the visible frame, in every state the game draws in. A
// software GL compiles the code for each state the first time it is used,
// which can take tens of milliseconds: better at the start than in the
// middle of a battle. A state is the blend mode and filtering, the path
// (copies, free quads, boxes), whether each side of the texture is a power
// of two (atlas pages are 2048 wide but only as tall as what they hold;
// strings and pictures of their own are any size) and the target: the
// off-screen frame, and the window the frame is copied to at every flip.
void WarmUp() {
    const SDL_BlendMode straight[3] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD};
    const SDL_BlendMode premultiplied[1] = {G.premultipliedBlend};
    const std::span<const SDL_BlendMode> modes =
        G.premultiplied ? std::span<const SDL_BlendMode>(premultiplied) : std::span<const SDL_BlendMode>(straight);
    const SDL_BlendMode unblended[1] = {SDL_BLENDMODE_NONE};
    const SDL_ScaleMode both[2] = {SDL_ScaleModeNearest, SDL_ScaleModeLinear};
    // Sides of 4 and 3: a power of two or not, across and down.
    for (const auto& [w, h] : {std::pair{4, 4}, std::pair{4, 3}, std::pair{3, 4}, std::pair{3, 3}}) {
        WarmDraws(w, h, modes, both);
    }
    for (SDL_BlendMode mode : modes) {
        SDL_SetRenderDrawBlendMode(G.renderer, mode);
        SDL_SetRenderDrawColor(G.renderer, 0, 0, 0, 128);
        const SDL_Rect box{0, 0, 2, 2};
        SDL_RenderFillRect(G.renderer, &box);
    }
    SDL_RenderFlush(G.renderer);
    if (!G.screen) return;
    // The frame (640x480: neither side a power of two) copied unblended, as
    // it is into a picture of the screen and into the window at every flip,
    // smoothed there when the window is not a whole multiple of it. The
    // window is cleared before the first frame is shown.
    WarmDraws(3, 3, unblended, std::span(both).first(1));
    SDL_SetRenderTarget(G.renderer, nullptr);
    WarmDraws(3, 3, unblended, both);
    SDL_SetRenderTarget(G.renderer, G.screen);
}

// ------------------------------------------------------- backend hooks ----

bool AttachRenderer(SDL_Renderer* renderer, int atlasPageSize, bool offscreen, SDL_Surface* cpuTarget) {
    G.renderer = renderer;
    G.cpuTarget = cpuTarget;
    G.useCpu = true;
    G.pageSize = atlasPageSize;
    G.gate = true;
    G.windowDirect = false;
    G.pages.reserve(64);
    G.images.reserve(4096);
    // Premultiplied pictures where the renderer takes the blend function
    // they need (GL does; SDL's own software renderer does not).
    G.premultiplied = false;
    G.premultipliedBlend = PremultipliedBlendMode();
    if (!cpuTarget) {
        if (SDL_Texture* probe = SDL_CreateTexture(renderer, kTextureFormat, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
            G.premultiplied = SDL_SetTextureBlendMode(probe, G.premultipliedBlend) == 0 &&
                              SDL_SetRenderDrawBlendMode(renderer, G.premultipliedBlend) == 0;
            SDL_DestroyTexture(probe);
        }
    }
    if (offscreen) {
        if (SDL_RenderTargetSupported(renderer)) {
            G.screen =
                SDL_CreateTexture(renderer, kTextureFormat, SDL_TEXTUREACCESS_TARGET, kScreenW, kScreenH);
        }
        if (G.screen && SDL_SetRenderTarget(renderer, G.screen) == 0) {
            SDL_SetTextureBlendMode(G.screen, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(G.screen, SDL_ScaleModeNearest);
        } else {
            if (G.screen) SDL_DestroyTexture(G.screen);
            G.screen = nullptr;
            G.windowDirect = true;
            // Drawing straight into the window: SDL scales and letterboxes.
            SDL_RenderSetLogicalSize(renderer, kScreenW, kScreenH);
        }
    }
    ResetDrawState();
    if (!cpuTarget) WarmUp();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    return true;
}

void DetachRenderer() {
    if (!G.renderer) return;
    ClearTextCache();
    DestroyAll();
    if (G.screen) {
        SDL_SetRenderTarget(G.renderer, nullptr);
        SDL_DestroyTexture(G.screen);
        G.screen = nullptr;
    }
    G.renderer = nullptr;
    G.cpuTarget = nullptr;
}

SDL_Renderer* Renderer() {
    return G.renderer;
}

int PresentOffscreen(bool overlay) {
    if (!G.renderer) return -1;
    if (overlay) DrawDebugOverlay();
    if (!G.screen) {
        SDL_RenderPresent(G.renderer);
        return 0;
    }
    SDL_SetRenderTarget(G.renderer, nullptr);
    // The letterbox is worked out afresh from the window's size at every
    // flip, so it follows any change of size or of full screen at once.
    SDL_RenderSetViewport(G.renderer, nullptr);
    int ow = kScreenW, oh = kScreenH;
    SDL_GetRendererOutputSize(G.renderer, &ow, &oh);
    const SDL_Rect dst = LetterboxRect(ow, oh);
    // A whole-number enlargement stays crisp; any other is smoothed.
    const bool whole = dst.w % kScreenW == 0 && dst.h % kScreenH == 0;
    const SDL_ScaleMode want = whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    SDL_ScaleMode have = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(G.screen, &have);
    if (have != want) SDL_SetTextureScaleMode(G.screen, want);
    SDL_SetRenderDrawColor(G.renderer, 0, 0, 0, 255);
    SDL_RenderClear(G.renderer);
    SDL_RenderCopy(G.renderer, G.screen, nullptr, &dst);
    CountDraw(G.screen, SDL_BLENDMODE_NONE, static_cast<double>(dst.w) * dst.h);
    SDL_RenderPresent(G.renderer);
    SDL_SetRenderTarget(G.renderer, G.screen);
    return 0;
}

SDL_Rect LetterboxRect(int outW, int outH) {
    if (outW <= 0 || outH <= 0) return SDL_Rect{0, 0, kScreenW, kScreenH};
    int w = outW, h = outH;
    if (static_cast<int64_t>(outW) * kScreenH <= static_cast<int64_t>(outH) * kScreenW) {
        h = static_cast<int>(static_cast<int64_t>(outW) * kScreenH / kScreenW);  // bars above and below
    } else {
        w = static_cast<int>(static_cast<int64_t>(outH) * kScreenW / kScreenH);  // bars left and right
    }
    return SDL_Rect{(outW - w) / 2, (outH - h) / 2, w, h};
}

int FitWindowScale(int requested, int usableW, int usableH, int frameW, int frameH) {
    int scale = std::clamp(requested, 1, 8);
    if (usableW <= 0 || usableH <= 0) return scale;  // the display did not say
    while (scale > 1 && (kScreenW * scale + frameW > usableW || kScreenH * scale + frameH > usableH)) --scale;
    return scale;
}

void SetDrawGate(bool enabled) {
    G.gate = enabled;
}
bool DrawGate() {
    return G.renderer && G.gate;
}
void SetAtlasEnabled(bool enabled) {
    G.atlas = enabled;
}
void EndFrame() {
    ++G.frame;
    LetGoOfUnused();
}

void SetDrawShortcuts(bool enabled) {
    G.shortcuts = enabled;
}
void SetBuiltInRasterizer(bool enabled) {
    G.useCpu = enabled;
}
void ResetDrawState() {
    G.st = DrawState{};
}
void PushPlainDrawState() {
    G.saved = G.st;
    G.st = DrawState{};
}
void PopDrawState() {
    G.st = G.saved;
}

const DrawStats& GetDrawStats() {
    return S;
}

void ResetDrawStats() {
    S = DrawStats{};
    statTexture = nullptr;
    statBlend = -1;
}

void CountUpload(double pixels) {
    ++S.uploads;
    S.uploadPixels += pixels;
}

int TextureCount() {
    int n = 0;
    for (const Page& p : G.pages) n += p.live;
    return n;
}

long TexturePixels() {
    long n = 0;
    for (const Page& p : G.pages) {
        if (p.tex) n += p.oneColour ? 1 : static_cast<long>(p.w) * p.h;
    }
    return n;
}

bool Premultiplied() {
    return G.premultiplied;
}

SDL_Surface* CpuTarget() {
    return G.cpuTarget;
}

int DrawTinted(SDL_Texture* tex, int x, int y, int w, int h, unsigned color) {
    if (!G.renderer || !G.gate || !tex) return 0;
    SDL_FRect dst{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
    if (!SDL_HasIntersectionF(&dst, &kScreenRect)) return 0;
    Tint t;
    if (!TintFor(true, color, &t)) return 0;
    CountDraw(tex, t.mode, ScreenArea(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h));
    SDL_SetTextureBlendMode(tex, t.gpu);
    SDL_SetTextureColorMod(tex, t.colour.r, t.colour.g, t.colour.b);
    SDL_SetTextureAlphaMod(tex, t.colour.a);
    return SDL_RenderCopyF(G.renderer, tex, nullptr, &dst) == 0 ? 0 : -1;
}

}  // namespace plat::detail
