// Drawing images: the blend, filtering and tint the draw state asks for,
// then either the built-in rasterizer (headless) or SDL's renderer, by an
// axis-aligned copy or a textured quad. An image drawn whole may be drawn
// by its outline instead of its box, and one loaded on demand is read in
// here when first drawn.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/graphics_internal.h"
#include "platform/raster.h"

namespace plat::detail {
namespace {

// The SDL blend mode and alpha for the current blend state. False when the
// draw would leave no mark (strength 0).
bool BlendFor(bool trans, SDL_BlendMode* mode, Uint8* alpha) {
    switch (G.st.blendMode) {
        case DX_BLENDMODE_ALPHA:
            *mode = SDL_BLENDMODE_BLEND;
            *alpha = static_cast<Uint8>(G.st.blendParam);
            break;
        case DX_BLENDMODE_ADD:
            *mode = SDL_BLENDMODE_ADD;
            *alpha = static_cast<Uint8>(G.st.blendParam);
            break;
        default:
            *mode = trans ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
            *alpha = 255;
            break;
    }
    return *mode == SDL_BLENDMODE_NONE || *alpha > 0;
}

// The tint for the current blend state and the colour (r, g, b). False
// when the draw would leave no mark.
bool TintFor(bool trans, Uint8 r, Uint8 g, Uint8 b, Tint* t) {
    Uint8 alpha;
    if (!BlendFor(trans, &t->mode, &alpha)) return false;
    t->gpu = t->mode;
    t->colour = SDL_Color{r, g, b, alpha};
    // Premultiplied, even an unblended draw goes through the one blend mode:
    // with alpha 255 it gives the opaque pictures' own colours, and the
    // frame never changes the blend state.
    if (G.premultiplied) {
        t->gpu = G.premultipliedBlend;
        t->colour = PremultipliedTint(t->mode, t->colour);
    }
    return true;
}

bool TintFor(bool trans, Tint* t) {
    return TintFor(trans, G.st.r, G.st.g, G.st.b, t);
}

}  // namespace

// The same for a 0xRRGGBB colour at the current brightness (strings, boxes).
bool TintFor(bool trans, unsigned color, Tint* t) {
    const auto channel = [](unsigned c, Uint8 bright) { return static_cast<Uint8>((c & 0xFF) * bright / 255); };
    return TintFor(trans, channel(color >> 16, G.st.r), channel(color >> 8, G.st.g), channel(color, G.st.b), t);
}

namespace {

// Sets the filtering the current draw mode asks for. A texture's filtering
// applies to every queued draw of it, so the queue is flushed first; the draw
// that follows must be one that SDL does not drop, so that the texture SDL
// binds for the filter change is also the one it believes is bound.
void ApplyScaleMode(Page& page) {
    const SDL_ScaleMode want =
        G.st.drawMode == DX_DRAWMODE_BILINEAR ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    if (page.scale == want) return;
    SDL_RenderFlush(G.renderer);
    SDL_SetTextureScaleMode(page.tex, want);
    page.scale = want;
}

bool CpuActive() {
    return G.cpuTarget && G.useCpu;
}

// Draws with the built-in rasterizer: the source rectangle onto the corners
// top-left, top-right, bottom-right, bottom-left.
int CpuDraw(const Page& page, const SDL_Rect& src, const SDL_FPoint pos[4], bool flip, bool trans) {
    SDL_BlendMode mode;
    Uint8 alpha;
    if (!BlendFor(trans, &mode, &alpha) || page.cpu.empty()) return 0;
    SDL_RenderFlush(G.renderer);  // keep the order with what SDL drew before
    SDL_Surface* out = G.cpuTarget;
    const RasterTarget dst{static_cast<uint32_t*>(out->pixels), out->pitch / 4, out->w, out->h};
    const RasterSource from{page.cpu.data(), page.w, src.x, src.y, src.w, src.h};
    RasterParams prm;
    prm.blend = mode == SDL_BLENDMODE_NONE  ? RasterBlend::None
                : mode == SDL_BLENDMODE_ADD ? RasterBlend::Add
                                            : RasterBlend::Alpha;
    prm.r = G.st.r;
    prm.g = G.st.g;
    prm.b = G.st.b;
    prm.a = alpha;
    prm.bilinear = G.st.drawMode == DX_DRAWMODE_BILINEAR;
    float u0 = static_cast<float>(src.x), u1 = static_cast<float>(src.x + src.w);
    const float v0 = static_cast<float>(src.y), v1 = static_cast<float>(src.y + src.h);
    if (flip) std::swap(u0, u1);
    const RasterPoint P[4] = {
        {pos[0].x, pos[0].y}, {pos[1].x, pos[1].y}, {pos[2].x, pos[2].y}, {pos[3].x, pos[3].y}};
    const RasterPoint T[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    const bool parallelogram = std::fabs(P[0].x + P[2].x - P[1].x - P[3].x) < 1e-3f &&
                               std::fabs(P[0].y + P[2].y - P[1].y - P[3].y) < 1e-3f;
    if (parallelogram) {
        const RasterPoint p3[3] = {P[0], P[1], P[3]}, t3[3] = {T[0], T[1], T[3]};
        RasterPolygon(dst, from, P, 4, p3, t3, prm);
        return 0;
    }
    // Any other quadrilateral: two triangles, each with its own mapping.
    const RasterPoint a[3] = {P[0], P[1], P[2]}, ta[3] = {T[0], T[1], T[2]};
    const RasterPoint b[3] = {P[0], P[2], P[3]}, tb[3] = {T[0], T[2], T[3]};
    RasterPolygon(dst, from, a, 3, a, ta, prm);
    RasterPolygon(dst, from, b, 3, b, tb, prm);
    return 0;
}

// The hull of the image for the blend mode, or nullptr to draw the whole quad.
const Hull* HullFor(const Image* whole, SDL_BlendMode mode) {
    if (!whole || !G.shortcuts) return nullptr;
    const Hull* h = mode == SDL_BLENDMODE_ADD     ? &whole->addHull
                    : mode == SDL_BLENDMODE_BLEND ? &whole->blendHull
                                                  : nullptr;
    return h && h->n != 0 ? h : nullptr;
}

}  // namespace

// An axis-aligned copy: the fast path of both renderers. whole: the image
// when the whole of it is drawn (its hull may then be drawn instead).
int CopyDraw(Page& page, const SDL_Rect& src, const SDL_FRect& dst, bool trans, const Image* whole) {
    if (dst.w <= 0 || dst.h <= 0 || !SDL_HasIntersectionF(&dst, &kScreenRect)) return 0;
    const SDL_FPoint pos[4] = {
        {dst.x, dst.y}, {dst.x + dst.w, dst.y}, {dst.x + dst.w, dst.y + dst.h}, {dst.x, dst.y + dst.h}};
    if (CpuActive()) return CpuDraw(page, src, pos, false, trans);
    Tint t;
    if (!TintFor(trans, &t)) return 0;
    if (HullFor(whole, t.mode)) return QuadDraw(page, src, pos, false, trans, whole);
    if (!Realize(page)) return -1;
    CountDraw(page.tex, t.mode, ScreenArea(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h));
    ApplyScaleMode(page);
    SDL_SetTextureBlendMode(page.tex, t.gpu);
    SDL_SetTextureColorMod(page.tex, t.colour.r, t.colour.g, t.colour.b);
    SDL_SetTextureAlphaMod(page.tex, t.colour.a);
    // Any part of a one-colour page is its one texel.
    const SDL_Rect texels = page.oneColour ? SDL_Rect{0, 0, 1, 1} : src;
    return SDL_RenderCopyF(G.renderer, page.tex, &texels, &dst) == 0 ? 0 : -1;
}

// A textured quad with free corners (top-left, top-right, bottom-right,
// bottom-left); flip mirrors the source left to right. whole: as for CopyDraw.
int QuadDraw(Page& page, const SDL_Rect& src, const SDL_FPoint pos[4], bool flip, bool trans,
             const Image* whole) {
    float minX = pos[0].x, maxX = pos[0].x, minY = pos[0].y, maxY = pos[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, pos[i].x);
        maxX = std::max(maxX, pos[i].x);
        minY = std::min(minY, pos[i].y);
        maxY = std::max(maxY, pos[i].y);
    }
    if (maxX <= 0 || maxY <= 0 || minX >= kScreenW || minY >= kScreenH) return 0;
    if (CpuActive()) return CpuDraw(page, src, pos, flip, trans);
    Tint t;
    if (!TintFor(trans, &t)) return 0;
    if (!Realize(page)) return -1;
    float u0 = static_cast<float>(src.x) / page.w;
    float u1 = static_cast<float>(src.x + src.w) / page.w;
    const float v0 = static_cast<float>(src.y) / page.h;
    const float v1 = static_cast<float>(src.y + src.h) / page.h;
    if (flip) std::swap(u0, u1);
    const SDL_Color c = t.colour;
    SDL_Vertex v[8] = {
        {pos[0], c, {u0, v0}},
        {pos[1], c, {u1, v0}},
        {pos[2], c, {u1, v1}},
        {pos[3], c, {u0, v1}},
    };
    int n = 4;
    // The quad's area, less the share of its bounds that lies off the screen.
    double area = 0.5 * std::fabs((pos[2].x - pos[0].x) * (pos[3].y - pos[1].y) -
                                  (pos[3].x - pos[1].x) * (pos[2].y - pos[0].y));
    const Hull* hull = HullFor(whole, t.mode);
    const bool parallelogram = std::fabs(pos[0].x + pos[2].x - pos[1].x - pos[3].x) < 1e-3f &&
                               std::fabs(pos[0].y + pos[2].y - pos[1].y - pos[3].y) < 1e-3f;
    if (hull && hull->n < 0) return 0;  // nothing in the image leaves a mark
    if (hull && parallelogram) {
        // The hull's corners carried by the same mapping as the quad's.
        const float w = static_cast<float>(src.w), h = static_cast<float>(src.h);
        for (int i = 0; i < hull->n; ++i) {
            const float a = hull->p[i].x / w, b = hull->p[i].y / h;
            const float s = flip ? 1 - a : a;
            v[i].position = {pos[0].x + s * (pos[1].x - pos[0].x) + b * (pos[3].x - pos[0].x),
                             pos[0].y + s * (pos[1].y - pos[0].y) + b * (pos[3].y - pos[0].y)};
            v[i].color = c;
            v[i].tex_coord = {(src.x + hull->p[i].x) / page.w, (src.y + hull->p[i].y) / page.h};
        }
        n = hull->n;
        area *= PolygonArea(hull->p.data(), n) / (w * h);
    }
    // A fan over the convex outline.
    int indices[18];
    for (int i = 0; i + 2 < n; ++i) {
        indices[3 * i] = 0;
        indices[3 * i + 1] = i + 1;
        indices[3 * i + 2] = i + 2;
    }
    const double bounds = static_cast<double>(maxX - minX) * (maxY - minY);
    CountDraw(page.tex, t.mode, bounds > 0 ? area * ScreenArea(minX, minY, maxX, maxY) / bounds : 0);
    ApplyScaleMode(page);
    SDL_SetTextureBlendMode(page.tex, t.gpu);
    // Geometry takes its colour from the vertices; keep the texture's own
    // modulation neutral for the renderers that would apply both.
    SDL_SetTextureColorMod(page.tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(page.tex, 255);
    return SDL_RenderGeometry(G.renderer, page.tex, v, n, indices, 3 * (n - 2)) == 0 ? 0 : -1;
}

// Resolves a handle for drawing; nullptr when nothing is to be drawn.
Page* DrawablePage(int handle, const Image** img) {
    if (!G.renderer || !G.gate) return nullptr;
    const Image* i = Lookup(handle);
    if (!i) return nullptr;
    Page& p = G.pages[i->page];
    if (!p.live) return nullptr;
    if (!p.file.empty()) {
        if (!BringIn(i->page)) return nullptr;
        p.lastDrawn = G.frame;
    }
    *img = i;
    return &p;
}

int RotaDraw(float x, float y, double scale, double angle, int handle, int trans, int turn) {
    const Image* img;
    Page* page = DrawablePage(handle, &img);
    if (!page) return handle < 0 || !Lookup(handle) ? -1 : 0;
    const float hw = static_cast<float>(img->src.w * scale * 0.5);
    const float hh = static_cast<float>(img->src.h * scale * 0.5);
    if (angle == 0.0 && !turn && scale > 0) {
        return CopyDraw(*page, img->src, SDL_FRect{x - hw, y - hh, 2 * hw, 2 * hh},
                        trans != 0 && !(img->opaque && G.shortcuts), img);
    }
    const float c = static_cast<float>(std::cos(angle));
    const float s = static_cast<float>(std::sin(angle));
    const float dx[4] = {-hw, hw, hw, -hw};
    const float dy[4] = {-hh, -hh, hh, hh};
    SDL_FPoint pos[4];
    for (int i = 0; i < 4; ++i) pos[i] = {x + dx[i] * c - dy[i] * s, y + dx[i] * s + dy[i] * c};
    return QuadDraw(*page, img->src, pos, turn != 0, trans != 0 && !(img->opaque && G.shortcuts), img);
}

}  // namespace plat::detail
