// Images and drawing over SDL_Renderer.
//
// Images are packed into a few large atlas pages so that a frame that draws
// many different small images in turn keeps sending the same texture, which
// SDL's batching turns into a handful of draw calls. An image too large for
// a page gets a texture of its own. A handle is an index into the image
// table; a strip cut by LoadDivGraph is one placed image with a source
// rectangle per cell.
//
// The window backend sends each image to its page's texture as it is
// loaded and keeps no copy in memory. The headless backend keeps the pages
// in memory only, each grown by the rows its images take, and draws images
// with the built-in rasterizer straight into its surface (boxes, text and
// clearing still go through SDL's software renderer); it makes a texture of
// a page only if SDL's renderer is asked to draw from it.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#if defined(__GLIBC__)
#include <malloc.h>
#include <map>
#endif
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/atlas.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/raster.h"

namespace plat {
namespace detail {
namespace {

constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr int kPad = 1;  // extruded border around each packed image (bilinear sampling)
constexpr int kMaxImages = 1 << 16;
constexpr Uint32 kColourKey = 0xEA7A62;  // (234, 122, 98)
constexpr SDL_FRect kScreenRect{0.0f, 0.0f, static_cast<float>(kScreenW), static_cast<float>(kScreenH)};

// Leaves new elements uninitialised, so that a page's pixels are written
// once (cleared with memset where nothing is placed) instead of twice.
template <class T>
struct NoInitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = NoInitAllocator<U>;
    };
    NoInitAllocator() = default;
    template <class U>
    NoInitAllocator(const NoInitAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using Pixels = std::vector<Uint32, NoInitAllocator<Uint32>>;

struct Page {
    SDL_Texture* tex = nullptr;  // headless: made when SDL first draws from the page
    int w = 0;
    int h = 0;            // the texture's height once made; until then the most the page can hold
    bool live = false;    // holds images (a single-image page dies with its last one)
    bool sealed = false;  // headless: copied to a texture, so nothing more is packed in
    bool atlas = false;
    SkylinePacker packer;
    SDL_ScaleMode scale = SDL_ScaleModeNearest;
    int users = 0;            // images on a single-image page; it goes when the last one does
    int rows = 0;             // rows of `cpu` in use
    Pixels cpu;               // headless: the pixels, w wide, for the built-in rasterizer
    bool screenCopy = false;  // made by MakeScreen: GetDrawScreenGraph may write to it
    // Window: every pixel of the page is one colour, so its texture is one
    // texel that stands for all w x h of them.
    bool oneColour = false;
    // Loaded on demand: the whole file, read when first drawn and let go
    // when not drawn for a while.
    std::string file;
    int lastDrawn = 0;  // the frame it was last drawn in
};

struct Image {
    bool used = false;
    bool opaque = false;  // no transparent pixel: drawn without blending, which is the same picture
    int page = -1;
    SDL_Rect src{};  // in the page's pixels
    Hull blendHull;  // alpha-blended: fully transparent pixels leave no mark
    Hull addHull;    // additive: black pixels leave none either
};

struct DrawState {
    int blendMode = DX_BLENDMODE_NOBLEND;
    int blendParam = 255;
    int drawMode = DX_DRAWMODE_NEAREST;
    Uint8 r = 255, g = 255, b = 255;
};

struct Graphics {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* screen = nullptr;     // off-screen 640x480 frame (window backend)
    bool windowDirect = false;         // drawing straight into a window (no off-screen frame)
    SDL_Surface* cpuTarget = nullptr;  // headless back buffer, drawn by the built-in rasterizer
    bool useCpu = true;
    int pageSize = 2048;
    bool atlas = true;
    bool shortcuts = true;
    bool onDemand = false;
    bool planning = false;  // LoadPacked's first pass: loads only note what they would place
    // GPU renderer: pictures are stored premultiplied and drawn, blended or
    // added, with the one premultiplied blend mode.
    bool premultiplied = false;
    SDL_BlendMode premultipliedBlend = SDL_BLENDMODE_INVALID;
    int frame = 0;  // frames presented
    bool gate = true;
    std::vector<Page> pages;
    std::vector<Image> images;
    DrawState st;
    DrawState saved;
};

Graphics G;

DrawStats S;
SDL_Texture* statTexture = nullptr;
int statBlend = -1;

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

// ---------------------------------------------------------------- loading --

// Loads a PNG (any file name) as 32-bit ARGB with the colour key turned
// transparent. Transparent pixels take the colour of their opaque
// neighbours so that filtered edges do not bleed the key colour.
SDL_Surface* LoadKeyedSurface(const char* path) {
    std::string real = ResolvePath(path);
    // A pipe or device in place of an image would stall the open.
    if (!IsRegularFile(real)) return nullptr;
    SDL_Surface* raw = IMG_Load(real.c_str());
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, kTextureFormat, 0);
    SDL_FreeSurface(raw);
    if (!s) return nullptr;
    const int w = s->w, h = s->h;
    auto px = [&](int x, int y) -> Uint32& {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
    };
    bool anyClear = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Uint32& p = px(x, y);
            if ((p & 0xFFFFFF) == kColourKey) p = 0;
            if ((p >> 24) == 0) anyClear = true;
        }
    }
    if (anyClear) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                Uint32& p = px(x, y);
                if ((p >> 24) != 0) continue;
                unsigned r = 0, g = 0, b = 0, n = 0;
                const int nx[4] = {x - 1, x + 1, x, x};
                const int ny[4] = {y, y, y - 1, y + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
                    Uint32 q = px(nx[k], ny[k]);
                    if ((q >> 24) == 0) continue;
                    r += (q >> 16) & 0xFF;
                    g += (q >> 8) & 0xFF;
                    b += q & 0xFF;
                    ++n;
                }
                p = n ? ((r / n) << 16) | ((g / n) << 8) | (b / n) : 0;
            }
        }
    }
    return s;
}

SDL_Texture* NewTexture(int w, int h, int access) {
    SDL_Texture* tex = SDL_CreateTexture(G.renderer, kTextureFormat, access, w, h);
    if (!tex) {
        std::fprintf(stderr, "kit: cannot create a %dx%d texture: %s\n", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    return tex;
}

// An atlas page. Headless, its pixels in memory: room is reserved but not
// touched, so only the rows taken by images count against memory.
int NewAtlasPage(int w, int h) {
    Page p;
    p.w = w;
    p.h = h;
    p.live = true;
    p.atlas = true;
    p.packer.Reset(w, h);
    if (G.cpuTarget) {
        p.cpu.reserve(static_cast<size_t>(w) * h);
    } else {
        p.tex = NewTexture(w, h, SDL_TEXTUREACCESS_STATIC);
        if (!p.tex) return -1;
    }
    G.pages.push_back(std::move(p));
    return static_cast<int>(G.pages.size()) - 1;
}

// Makes sure the page's pixels cover rows [0, rows).
void GrowRows(Page& page, int rows) {
    if (rows <= page.rows) return;
    const size_t had = page.cpu.size();
    page.cpu.resize(static_cast<size_t>(page.w) * rows);
    std::memset(page.cpu.data() + had, 0, (page.cpu.size() - had) * sizeof(Uint32));
    page.rows = rows;
}

// Headless: copies a page's pixels to a texture as tall as the rows in use,
// for SDL's renderer. Nothing more is packed into the page from then on.
bool Realize(Page& page) {
    if (page.tex) return true;
    if (!page.live || !G.renderer) return false;
    const int h = std::max(page.rows, 1);
    GrowRows(page, h);
    SDL_Texture* tex = NewTexture(page.w, h, SDL_TEXTUREACCESS_STATIC);
    if (!tex) return false;
    SDL_UpdateTexture(tex, nullptr, page.cpu.data(), page.w * 4);
    CountUpload(static_cast<double>(page.w) * h);
    page.tex = tex;
    page.h = h;
    page.scale = SDL_ScaleModeNearest;
    page.sealed = true;
    return true;
}

// Window: sends s to the page's texture at (x, y) with the padded border.
bool UploadPadded(Page& page, SDL_Surface* s, int x, int y) {
    const int w = s->w, h = s->h;
    const int pw = w + 2 * kPad, ph = h + 2 * kPad;
    std::vector<Uint32> buf(static_cast<size_t>(pw) * ph);
    for (int yy = 0; yy < ph; ++yy) {
        const int sy = std::clamp(yy - kPad, 0, h - 1);
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + sy * s->pitch);
        Uint32* to = &buf[static_cast<size_t>(yy) * pw];
        std::fill_n(to, kPad, row[0]);
        std::copy_n(row, w, to + kPad);
        std::fill_n(to + kPad + w, kPad, row[w - 1]);
    }
    if (G.premultiplied) PremultiplyPixels(buf.data(), pw, ph, pw);
    SDL_Rect r{x, y, pw, ph};
    CountUpload(static_cast<double>(pw) * ph);
    return SDL_UpdateTexture(page.tex, &r, buf.data(), pw * 4) == 0;
}

// Window: sends the whole of s to tex, premultiplied in place when the
// renderer draws that way.
bool UploadWhole(SDL_Texture* tex, SDL_Surface* s) {
    if (G.premultiplied) PremultiplyPixels(static_cast<Uint32*>(s->pixels), s->w, s->h, s->pitch / 4);
    CountUpload(static_cast<double>(s->w) * s->h);
    return SDL_UpdateTexture(tex, nullptr, s->pixels, s->pitch) == 0;
}

// Window: whether s is worth keeping as one texel: large, and every pixel
// the same (a flash or a fade drawn over the whole screen).
bool OneColour(const SDL_Surface* s) {
    constexpr int kWorthIt = 64 * 64;
    if (G.cpuTarget || s->w * s->h < kWorthIt) return false;
    const Uint32 first = *static_cast<const Uint32*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if (row[x] != first) return false;
        }
    }
    return true;
}

// Window: makes the page's texture the one texel of s, a picture of one
// colour. The page keeps the picture's size.
bool OneColourTexture(Page& page, const SDL_Surface* s) {
    SDL_Surface* texel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!texel) return false;
    *static_cast<Uint32*>(texel->pixels) = *static_cast<const Uint32*>(s->pixels);
    page.tex = NewTexture(1, 1, SDL_TEXTUREACCESS_STATIC);
    page.oneColour = true;
    const bool ok = page.tex && UploadWhole(page.tex, texel);
    SDL_FreeSurface(texel);
    return ok;
}

// Window: puts a picture of one colour on a page of its own, one texel.
bool PlaceOneColour(const SDL_Surface* s, int* pageOut, SDL_Rect* src) {
    Page p;
    p.w = s->w;
    p.h = s->h;
    p.live = true;
    if (!OneColourTexture(p, s)) {
        if (p.tex) SDL_DestroyTexture(p.tex);
        return false;
    }
    G.pages.push_back(std::move(p));
    *pageOut = static_cast<int>(G.pages.size()) - 1;
    *src = SDL_Rect{0, 0, s->w, s->h};
    return true;
}

// Headless: copies s into the page at (x, y) with a kPad border that
// repeats its edge pixels.
void CopyPadded(Page& page, SDL_Surface* s, int x, int y) {
    const int w = s->w, h = s->h;
    const int ph = h + 2 * kPad;
    GrowRows(page, y + ph);
    for (int yy = 0; yy < ph; ++yy) {
        const int sy = std::clamp(yy - kPad, 0, h - 1);
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + sy * s->pitch);
        Uint32* to = &page.cpu[static_cast<size_t>(y + yy) * page.w + x];
        std::fill_n(to, kPad, row[0]);
        std::copy_n(row, w, to + kPad);
        std::fill_n(to + kPad + w, kPad, row[w - 1]);
    }
}

// Headless: the page's pixels become a copy of the whole of s, for a page
// that holds one image.
void CopyWhole(Page& page, const SDL_Surface* s) {
    page.cpu.resize(static_cast<size_t>(s->w) * s->h);
    page.rows = s->h;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        std::copy_n(row, s->w, &page.cpu[static_cast<size_t>(y) * s->w]);
    }
}

// Puts a loaded surface on a page; writes the page and the source rectangle.
bool Place(SDL_Surface* s, int* pageOut, SDL_Rect* src) {
    const int pw = s->w + 2 * kPad, ph = s->h + 2 * kPad;
    if (G.atlas && pw <= G.pageSize && ph <= G.pageSize) {
        int x = 0, y = 0;
        int found = -1;
        for (size_t i = 0; i < G.pages.size(); ++i) {
            Page& p = G.pages[i];
            if (p.atlas && p.live && !p.sealed && p.packer.Place(pw, ph, &x, &y)) {
                found = static_cast<int>(i);
                break;
            }
        }
        if (found < 0) {
            found = NewAtlasPage(G.pageSize, G.pageSize);
            if (found < 0 || !G.pages[found].packer.Place(pw, ph, &x, &y)) return false;
        }
        if (G.cpuTarget) {
            CopyPadded(G.pages[found], s, x, y);
        } else if (!UploadPadded(G.pages[found], s, x, y)) {
            return false;
        }
        *pageOut = found;
        *src = SDL_Rect{x + kPad, y + kPad, s->w, s->h};
        return true;
    }
    Page p;
    p.w = s->w;
    p.h = s->h;
    p.live = true;
    if (G.cpuTarget) {
        CopyWhole(p, s);
    } else {
        p.tex = NewTexture(s->w, s->h, SDL_TEXTUREACCESS_STATIC);
        if (!p.tex) return false;
        if (!UploadWhole(p.tex, s)) {
            SDL_DestroyTexture(p.tex);
            return false;
        }
    }
    G.pages.push_back(std::move(p));
    *pageOut = static_cast<int>(G.pages.size()) - 1;
    *src = SDL_Rect{0, 0, s->w, s->h};
    return true;
}

// Whether every pixel of the rectangle r of s is fully opaque.
bool Opaque(const SDL_Surface* s, const SDL_Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = r.x; x < r.x + r.w; ++x) {
            if ((row[x] >> 24) != 0xFF) return false;
        }
    }
    return true;
}

}  // namespace

// Cuts the convex polygon p (n corners) by the half-plane a*x + b*y <= c.
static int ClipPolygon(SDL_FPoint* p, int n, float a, float b, float c) {
    SDL_FPoint out[12];
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint u = p[i], v = p[(i + 1) % n];
        const float fu = a * u.x + b * u.y - c, fv = a * v.x + b * v.y - c;
        if (fu <= 0) out[m++] = u;
        if ((fu < 0 && fv > 0) || (fu > 0 && fv < 0)) {
            const float t = fu / (fu - fv);
            out[m++] = {u.x + t * (v.x - u.x), u.y + t * (v.y - u.y)};
        }
    }
    std::copy_n(out, m, p);
    return m;
}

float PolygonArea(const SDL_FPoint* p, int n) {
    float twice = 0;
    for (int i = 0; i < n; ++i) twice += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    return std::fabs(twice) / 2;
}

Hull MakeHull(const SDL_Surface* s, const SDL_Rect& r, bool additive) {
    int x0 = r.w, x1 = -1, y0 = r.h, y1 = -1;
    int sumMin = r.w + r.h, sumMax = -1, difMin = r.w, difMax = -r.h;
    for (int y = 0; y < r.h; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + (r.y + y) * s->pitch) +
            r.x;
        for (int x = 0; x < r.w; ++x) {
            const Uint32 px = row[x];
            if ((px >> 24) == 0 || (additive && (px & 0xFFFFFF) == 0)) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
            sumMin = std::min(sumMin, x + y);
            sumMax = std::max(sumMax, x + y);
            difMin = std::min(difMin, x - y);
            difMax = std::max(difMax, x - y);
        }
    }
    Hull h;
    if (x1 < 0) {
        h.n = -1;
        return h;
    }
    // Pixel (x, y) covers [x, x + 1] x [y, y + 1]; a filtered sample reaches
    // one pixel further each way.
    const float w = static_cast<float>(r.w), hh = static_cast<float>(r.h);
    SDL_FPoint p[12] = {{std::max(0.0f, x0 - 1.0f), std::max(0.0f, y0 - 1.0f)},
                        {std::min(w, x1 + 2.0f), std::max(0.0f, y0 - 1.0f)},
                        {std::min(w, x1 + 2.0f), std::min(hh, y1 + 2.0f)},
                        {std::max(0.0f, x0 - 1.0f), std::min(hh, y1 + 2.0f)}};
    int n = 4;
    n = ClipPolygon(p, n, 1, 1, sumMax + 4.0f);
    n = ClipPolygon(p, n, -1, -1, -(sumMin - 2.0f));
    n = ClipPolygon(p, n, 1, -1, difMax + 3.0f);
    n = ClipPolygon(p, n, -1, 1, -(difMin - 3.0f));
    // Not worth the extra corners unless it saves a good part of the box.
    if (n < 3 || n > 8 || PolygonArea(p, n) > 0.85f * w * hh) return h;
    h.n = n;
    std::copy_n(p, n, h.p.begin());
    return h;
}

namespace {

int NewImage(int page, const SDL_Rect& src, bool opaque = false) {
    int handle = -1;
    for (size_t i = 0; i < G.images.size(); ++i) {
        if (!G.images[i].used) {
            handle = static_cast<int>(i);
            break;
        }
    }
    if (handle < 0) {
        if (static_cast<int>(G.images.size()) >= kMaxImages) return -1;
        G.images.emplace_back();
        handle = static_cast<int>(G.images.size()) - 1;
    }
    Image& img = G.images[handle];
    img.used = true;
    img.opaque = opaque;
    img.page = page;
    img.src = src;
    ++G.pages[page].users;
    return handle;
}

// A new image of the rectangle `cell` of s, placed at src on the page.
int NewImageOf(int page, const SDL_Rect& src, const SDL_Surface* s, const SDL_Rect& cell) {
    const int handle = NewImage(page, src, Opaque(s, cell));
    if (handle < 0) return handle;
    G.images[handle].blendHull = MakeHull(s, cell, false);
    G.images[handle].addHull = MakeHull(s, cell, true);
    return handle;
}

const Image* Lookup(int handle) {
    if (handle < 0 || handle >= static_cast<int>(G.images.size())) return nullptr;
    const Image& img = G.images[handle];
    return img.used ? &img : nullptr;
}

// ---------------------------------------------------------------- drawing --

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

// How a draw goes to SDL's renderer: the blend the game's state asks for
// (what the hulls and the statistics go by), the blend SDL is given, and
// the colour to modulate by.
struct Tint {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_BlendMode gpu = SDL_BLENDMODE_NONE;
    SDL_Color colour{};
};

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

// The same for a 0xRRGGBB colour at the current brightness (strings, boxes).
bool TintFor(bool trans, unsigned color, Tint* t) {
    const auto channel = [](unsigned c, Uint8 bright) { return static_cast<Uint8>((c & 0xFF) * bright / 255); };
    return TintFor(trans, channel(color >> 16, G.st.r), channel(color >> 8, G.st.g), channel(color, G.st.b), t);
}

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

int QuadDraw(Page& page, const SDL_Rect& src, const SDL_FPoint pos[4], bool flip, bool trans,
             const Image* whole = nullptr);

// The hull of the image for the blend mode, or nullptr to draw the whole quad.
const Hull* HullFor(const Image* whole, SDL_BlendMode mode) {
    if (!whole || !G.shortcuts) return nullptr;
    const Hull* h = mode == SDL_BLENDMODE_ADD     ? &whole->addHull
                    : mode == SDL_BLENDMODE_BLEND ? &whole->blendHull
                                                  : nullptr;
    return h && h->n != 0 ? h : nullptr;
}

// An axis-aligned copy: the fast path of both renderers. whole: the image
// when the whole of it is drawn (its hull may then be drawn instead).
int CopyDraw(Page& page, const SDL_Rect& src, const SDL_FRect& dst, bool trans,
             const Image* whole = nullptr) {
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

bool BringIn(int index);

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

// ------------------------------------------------------------ file cuts --

// Spots on atlas pages planned by LoadPacked, by file and cell (-1: the
// whole file). Each is taken by the load it was planned for.
struct PlannedSpot {
    int page, x, y, pw, ph;  // padded rectangle
};
struct PlannedRect {
    std::string key;
    int pw, ph;
};
std::vector<PlannedRect> g_planned;  // noted in the first pass
std::map<std::string, PlannedSpot> g_plan;

std::string PlanKey(const std::string& real, int cell) {
    return real + '#' + std::to_string(cell);
}

// The first pass of LoadPacked: notes the padded rectangle the load would
// place on an atlas page, once per file and cell.
void NotePlanned(const std::string& key, int w, int h) {
    for (const PlannedRect& r : g_planned) {
        if (r.key == key) return;
    }
    g_planned.push_back(PlannedRect{key, w + 2 * kPad, h + 2 * kPad});
}

// Places s on its planned spot if it has one of its size, else as any other
// image.
bool PlaceAt(SDL_Surface* s, const std::string& key, int* pageOut, SDL_Rect* src) {
    const auto it = g_plan.find(key);
    if (it != g_plan.end()) {
        const PlannedSpot spot = it->second;
        g_plan.erase(it);
        if (spot.pw == s->w + 2 * kPad && spot.ph == s->h + 2 * kPad &&
            UploadPadded(G.pages[spot.page], s, spot.x, spot.y)) {
            *pageOut = spot.page;
            *src = SDL_Rect{spot.x + kPad, spot.y + kPad, s->w, s->h};
            return true;
        }
    }
    return Place(s, pageOut, src);
}

// Packs the noted rectangles, tallest first (the packers fill a page best
// that way), into pages that are only as tall as what they hold, and makes
// their textures. Returns false, with nothing planned, when a texture cannot
// be made.
bool MakePlannedPages() {
    std::vector<size_t> order(g_planned.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [](size_t a, size_t b) {
        const PlannedRect& l = g_planned[a];
        const PlannedRect& r = g_planned[b];
        return l.ph != r.ph ? l.ph > r.ph : l.pw > r.pw;
    });
    std::vector<FreeRectPacker> packers;
    std::vector<int> heights;
    std::vector<PlannedSpot> spots(g_planned.size());
    for (const size_t i : order) {
        const PlannedRect& r = g_planned[i];
        PlannedSpot& spot = spots[i];
        spot.pw = r.pw;
        spot.ph = r.ph;
        spot.page = -1;
        for (size_t k = 0; k < packers.size() && spot.page < 0; ++k) {
            if (packers[k].Place(r.pw, r.ph, &spot.x, &spot.y)) spot.page = static_cast<int>(k);
        }
        if (spot.page < 0) {
            packers.emplace_back(G.pageSize, G.pageSize);
            heights.push_back(0);
            spot.page = static_cast<int>(packers.size()) - 1;
            if (!packers.back().Place(r.pw, r.ph, &spot.x, &spot.y)) return false;
        }
        heights[spot.page] = std::max(heights[spot.page], spot.y + r.ph);
    }
    const int first = static_cast<int>(G.pages.size());
    for (const int h : heights) {
        Page p;
        p.w = G.pageSize;
        p.h = h;
        p.live = true;
        p.atlas = true;
        p.sealed = true;  // nothing else is packed in: it has no room to spare
        p.tex = NewTexture(p.w, p.h, SDL_TEXTUREACCESS_STATIC);
        if (!p.tex) {
            for (size_t k = first; k < G.pages.size(); ++k) {
                SDL_DestroyTexture(G.pages[k].tex);
                G.pages[k].tex = nullptr;
                G.pages[k].live = false;
            }
            return false;
        }
        G.pages.push_back(std::move(p));
    }
    for (size_t i = 0; i < spots.size(); ++i) {
        spots[i].page += first;
        g_plan[g_planned[i].key] = spots[i];
    }
    return true;
}

// The first pass of LoadPacked: whether the file holds a picture of one
// colour, which is kept as one texel rather than planned onto a page. Such a
// file compresses to almost nothing, so only files that small are read.
bool OneColourFile(const char* path, const std::string& real, int fw, int fh) {
    std::error_code ec;
    const uintmax_t bytes = std::filesystem::file_size(real, ec);
    if (ec || bytes * 16 > static_cast<uintmax_t>(fw) * static_cast<uintmax_t>(fh)) return false;
    SDL_Surface* s = LoadKeyedSurface(path);
    if (!s) return false;
    const bool one = OneColour(s);
    SDL_FreeSurface(s);
    return one;
}

// A file already loaded, with the same cut, is not read and stored again:
// its images are shared.
struct LoadedCut {
    std::string path;
    int allNum, xNum, yNum, w, h;
    std::vector<Image> images;  // one per handle; unused where the cell was invalid
};
std::vector<LoadedCut> g_loaded;

// Forgets the loaded files with an image on the page (a page of its own
// that is freed).
void ForgetLoaded(int page) {
    std::erase_if(g_loaded, [page](const LoadedCut& c) {
        return std::any_of(c.images.begin(), c.images.end(),
                           [page](const Image& i) { return i.used && i.page == page; });
    });
}

// The width and height a PNG file states, or false when it is none.
bool PngSize(const std::string& real, int* w, int* h) {
    if (!IsRegularFile(real)) return false;
    SDL_RWops* f = SDL_RWFromFile(real.c_str(), "rb");
    if (!f) return false;
    Uint8 head[24];
    const bool read = SDL_RWread(f, head, 1, sizeof head) == sizeof head;
    SDL_RWclose(f);
    static const Uint8 kSignature[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                         0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    if (!read || std::memcmp(head, kSignature, sizeof kSignature) != 0) return false;
    auto word = [&](int at) {
        return static_cast<int>((static_cast<Uint32>(head[at]) << 24) | (head[at + 1] << 16) |
                                (head[at + 2] << 8) | head[at + 3]);
    };
    *w = word(16);
    *h = word(20);
    return *w > 0 && *h > 0 && *w <= 16384 && *h <= 16384;
}

// The cut of a file loaded on demand: a page of its own that holds no
// pixels until an image of it is drawn.
int LoadCutOnDemand(const char* path, const std::string& real, int fw, int fh, int allNum, int xNum, int yNum,
                    int w, int h, int* handles) {
    Page p;
    p.w = fw;
    p.h = fh;
    p.live = true;
    p.file = path;
    G.pages.push_back(std::move(p));
    const int page = static_cast<int>(G.pages.size()) - 1;
    LoadedCut cut{real, allNum, xNum, yNum, w, h, {}};
    if (allNum == 0) {
        handles[0] = NewImage(page, SDL_Rect{0, 0, fw, fh});
        if (handles[0] >= 0) cut.images.push_back(G.images[handles[0]]);
    } else {
        cut.images.resize(static_cast<size_t>(allNum));
        for (int k = 0; k < allNum; ++k) {
            const int col = k % xNum, row = k / xNum;
            if (yNum > 0 && row >= yNum) break;
            if ((col + 1) * w > fw || (row + 1) * h > fh) continue;
            handles[k] = NewImage(page, SDL_Rect{col * w, row * h, w, h});
            if (handles[k] >= 0) cut.images[static_cast<size_t>(k)] = G.images[handles[k]];
        }
    }
    if (G.pages[page].users == 0) {
        G.pages[page].live = false;  // no cell to show: the page stays free
        return allNum == 0 ? -1 : 0;
    }
    g_loaded.push_back(std::move(cut));
    return 0;
}

// Reads the file of a page loaded on demand, if its pixels are not in.
bool BringIn(int index) {
    Page& page = G.pages[index];
    if (page.file.empty() || page.tex || !page.cpu.empty()) return true;
    SDL_Surface* s = LoadKeyedSurface(page.file.c_str());
    if (!s) return false;
    if (s->w != page.w || s->h != page.h) {
        SDL_FreeSurface(s);
        return false;  // the file changed under the game
    }
    bool ok = true;
    if (G.cpuTarget) {
        CopyWhole(page, s);
    } else if (OneColour(s)) {
        page.scale = SDL_ScaleModeNearest;
        ok = OneColourTexture(page, s);
    } else {
        page.tex = NewTexture(s->w, s->h, SDL_TEXTUREACCESS_STATIC);
        page.scale = SDL_ScaleModeNearest;
        page.oneColour = false;
        ok = page.tex && UploadWhole(page.tex, s);
    }
    // What each image on the page leaves a mark with is known now.
    for (Image& img : G.images) {
        if (!img.used || img.page != index) continue;
        img.opaque = Opaque(s, img.src);
        img.blendHull = MakeHull(s, img.src, false);
        img.addHull = MakeHull(s, img.src, true);
    }
    SDL_FreeSurface(s);
    return ok;
}

// Lets go of the pixels of pages loaded on demand that were not drawn for a second.
void LetGoOfUnused() {
    constexpr int kKeepFrames = 60;
    bool released = false;
    for (Page& page : G.pages) {
        if (page.file.empty() || (!page.tex && page.cpu.empty())) continue;
        if (G.frame - page.lastDrawn <= kKeepFrames) continue;
        if (page.tex) SDL_DestroyTexture(page.tex);
        page.tex = nullptr;
        page.rows = 0;
        page.sealed = false;
        Pixels().swap(page.cpu);
        released = true;
    }
#if defined(__GLIBC__)
    // Decoded pictures are large: give what they held back to the system
    // now rather than leave the heap grown. (A lower mmap threshold would do
    // it for every free, but then the software GL's own large per-frame
    // buffers fault in fresh pages every frame.)
    if (released) malloc_trim(0);
#endif
}

// A view of the rectangle r of s, sharing its pixels.
SDL_Surface* SubSurface(SDL_Surface* s, const SDL_Rect& r) {
    return SDL_CreateRGBSurfaceWithFormatFrom(static_cast<Uint8*>(s->pixels) + r.y * s->pitch + r.x * 4, r.w,
                                              r.h, 32, s->pitch, kTextureFormat);
}

// The first pass of LoadPacked for one file of fw x fh: what LoadCut below
// would place on atlas pages, the whole file or each of its cells.
void NoteCut(const std::string& real, int fw, int fh, int allNum, int xNum, int yNum, int w, int h) {
    const bool fits = fw + 2 * kPad <= G.pageSize && fh + 2 * kPad <= G.pageSize;
    if (fits) {
        NotePlanned(PlanKey(real, -1), fw, fh);
        return;
    }
    if (allNum == 0 || xNum <= 0 || w + 2 * kPad > G.pageSize || h + 2 * kPad > G.pageSize) return;
    for (int k = 0; k < allNum; ++k) {
        const int col = k % xNum, row = k / xNum;
        if (yNum > 0 && row >= yNum) break;
        if ((col + 1) * w > fw || (row + 1) * h > fh) continue;
        NotePlanned(PlanKey(real, k), w, h);
    }
}

// Loads the file and cuts it: allNum 0 is the whole image into handles[0];
// otherwise allNum cells of w x h, xNum to a row (at most yNum rows when yNum
// is positive), and cells the image does not wholly cover stay invalid. A
// strip too wide or tall for an atlas page has each cell placed on its own.
int LoadCut(const char* path, int allNum, int xNum, int yNum, int w, int h, int* handles) {
    const std::string real = ResolvePath(path);
    for (const LoadedCut& c : g_loaded) {
        if (c.path != real || c.allNum != allNum || c.xNum != xNum || c.yNum != yNum || c.w != w ||
            c.h != h) {
            continue;
        }
        for (size_t k = 0; k < c.images.size(); ++k) {
            if (!c.images[k].used || (handles[k] = NewImage(c.images[k].page, c.images[k].src)) < 0) continue;
            G.images[handles[k]] = c.images[k];
        }
        return 0;
    }
    // A file whose size cannot be told without reading it all is read now.
    int fileW = 0, fileH = 0;
    if (G.onDemand && PngSize(real, &fileW, &fileH)) {
        return LoadCutOnDemand(path, real, fileW, fileH, allNum, xNum, yNum, w, h, handles);
    }
    if (G.planning) {
        if (PngSize(real, &fileW, &fileH) && !(allNum == 0 && OneColourFile(path, real, fileW, fileH))) {
            NoteCut(real, fileW, fileH, allNum, xNum, yNum, w, h);
        }
        return -1;
    }
    SDL_Surface* s = LoadKeyedSurface(path);
    if (!s) return -1;
    LoadedCut cut{real, allNum, xNum, yNum, w, h, {}};
    int page = -1;
    SDL_Rect base{};
    if (allNum == 0) {
        // A spot planned for the file is taken, whatever it holds.
        const std::string key = PlanKey(real, -1);
        const bool one = g_plan.count(key) == 0 && OneColour(s);
        if (one ? PlaceOneColour(s, &page, &base) : PlaceAt(s, key, &page, &base)) {
            handles[0] = NewImageOf(page, base, s, SDL_Rect{0, 0, s->w, s->h});
            if (handles[0] >= 0) cut.images.push_back(G.images[handles[0]]);
        }
        SDL_FreeSurface(s);
        if (handles[0] < 0) return -1;
        g_loaded.push_back(std::move(cut));
        return 0;
    }
    const bool fits = s->w + 2 * kPad <= G.pageSize && s->h + 2 * kPad <= G.pageSize;
    const bool perCell = G.atlas && !fits && w + 2 * kPad <= G.pageSize && h + 2 * kPad <= G.pageSize;
    if (!perCell && !PlaceAt(s, PlanKey(real, -1), &page, &base)) {
        SDL_FreeSurface(s);
        return -1;
    }
    cut.images.resize(static_cast<size_t>(allNum));
    for (int k = 0; k < allNum; ++k) {
        const int col = k % xNum, row = k / xNum;
        if (yNum > 0 && row >= yNum) break;
        if ((col + 1) * w > s->w || (row + 1) * h > s->h) continue;
        const SDL_Rect cell{col * w, row * h, w, h};
        SDL_Rect src{base.x + cell.x, base.y + cell.y, w, h};
        if (perCell) {
            SDL_Surface* part = SubSurface(s, cell);
            const bool placed = part && PlaceAt(part, PlanKey(real, k), &page, &src);
            if (part) SDL_FreeSurface(part);
            if (!placed) continue;
        }
        handles[k] = NewImageOf(page, src, s, cell);
        if (handles[k] >= 0) cut.images[static_cast<size_t>(k)] = G.images[handles[k]];
    }
    SDL_FreeSurface(s);
    g_loaded.push_back(std::move(cut));
    return 0;
}

void DestroyAll() {
    for (Page& p : G.pages) {
        if (p.tex) SDL_DestroyTexture(p.tex);
    }
    G.pages.clear();
    G.images.clear();
    g_loaded.clear();
}

}  // namespace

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

}  // namespace detail

using detail::G;

// ------------------------------------------------------------- interface ---

int LoadGraph(const char* path) {
    if (!G.renderer) return -1;
    int handle = -1;
    return detail::LoadCut(path, 0, 0, 0, 0, 0, &handle) == 0 ? handle : -1;
}

int LoadDivGraph(const char* path, int allNum, int xNum, int yNum, int w, int h, int* handles) {
    if (!handles || allNum <= 0) return -1;
    std::fill(handles, handles + allNum, -1);
    if (!G.renderer || xNum <= 0 || w <= 0 || h <= 0) return -1;
    return detail::LoadCut(path, allNum, xNum, yNum, w, h, handles);
}

void SetLoadOnDemand(bool onDemand) {
    G.onDemand = onDemand;
}

void LoadPacked(const std::function<void()>& loads) {
    // Headless pages already take only the rows their images use.
    if (G.cpuTarget || !G.atlas || !G.renderer || G.planning) {
        loads();
        return;
    }
    G.planning = true;
    loads();
    G.planning = false;
    const bool planned = detail::MakePlannedPages();
    detail::g_planned.clear();
    if (!planned) detail::g_plan.clear();
    loads();
    detail::g_plan.clear();
}

int GetGraphSize(int handle, int* w, int* h) {
    const detail::Image* img = detail::Lookup(handle);
    if (w) *w = img ? img->src.w : 0;
    if (h) *h = img ? img->src.h : 0;
    return img ? 0 : -1;
}

int DeleteGraph(int handle) {
    if (!detail::Lookup(handle)) return -1;
    detail::Image& img = G.images[handle];
    detail::Page& page = G.pages[img.page];
    // Room on an atlas page is not reclaimed; a texture of its own is freed
    // with its last image.
    if (--page.users == 0 && !page.atlas && page.live) {
        if (page.tex) SDL_DestroyTexture(page.tex);
        page.tex = nullptr;
        page.live = false;
        page.rows = 0;
        detail::Pixels().swap(page.cpu);
        page.file.clear();
        detail::ForgetLoaded(img.page);
    }
    img = detail::Image{};
    return 0;
}

int MakeScreen(int w, int h) {
    if (!G.renderer || w <= 0 || h <= 0 || w > 4096 || h > 4096) return -1;
    // Reuse a page freed by DeleteGraph when one is free, so that a copy made
    // at every pause does not grow the table.
    int page = -1;
    for (size_t i = 0; i < G.pages.size(); ++i) {
        if (!G.pages[i].live && G.pages[i].users == 0) {
            page = static_cast<int>(i);
            break;
        }
    }
    detail::Page fresh;
    fresh.w = w;
    fresh.h = h;
    fresh.live = true;
    if (G.cpuTarget) {
        // Headless: the copy is taken in memory; a texture only if SDL draws it.
        fresh.cpu.assign(static_cast<size_t>(w) * h, 0);
        fresh.rows = h;
    } else {
        const int access = G.screen ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
        fresh.tex = detail::NewTexture(w, h, access);
        if (!fresh.tex) return -1;
    }
    if (page >= 0) {
        G.pages[page] = std::move(fresh);
    } else {
        G.pages.push_back(std::move(fresh));
        page = static_cast<int>(G.pages.size()) - 1;
    }
    G.pages[page].screenCopy = true;
    SDL_SetRenderDrawColor(G.renderer, 0, 0, 0, 255);
    if (G.screen) {
        SDL_SetRenderTarget(G.renderer, G.pages[page].tex);
        SDL_RenderClear(G.renderer);
        SDL_SetRenderTarget(G.renderer, G.screen);
    }
    return detail::NewImage(page, SDL_Rect{0, 0, w, h});
}

int GetDrawScreenGraph(int x1, int y1, int x2, int y2, int handle) {
    const detail::Image* img = detail::Lookup(handle);
    if (!G.renderer || !img || G.windowDirect) return -1;
    detail::Page& page = G.pages[img->page];
    if (!page.live || !page.screenCopy) return -1;
    if (!detail::DrawGate()) return 0;
    SDL_Rect src{x1, y1, x2 - x1, y2 - y1};
    const SDL_Rect screen{0, 0, detail::kScreenW, detail::kScreenH};
    if (!SDL_IntersectRect(&src, &screen, &src)) return 0;
    src.w = std::min(src.w, page.w);
    src.h = std::min(src.h, page.h);
    SDL_Rect dst{0, 0, src.w, src.h};
    if (G.screen) {
        SDL_SetRenderTarget(G.renderer, page.tex);
        SDL_RenderCopy(G.renderer, G.screen, &src, &dst);
        SDL_SetRenderTarget(G.renderer, G.screen);
        return 0;
    }
    // Headless: the back buffer is a surface in memory.
    SDL_RenderFlush(G.renderer);
    detail::Pixels& cpu = page.cpu;
    const SDL_Surface* out = G.cpuTarget;
    if (!out || cpu.empty()) return -1;
    for (int y = 0; y < src.h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(out->pixels) +
                                                            (src.y + y) * out->pitch) +
                            src.x;
        Uint32* to = &cpu[static_cast<size_t>(y) * page.w];
        for (int x = 0; x < src.w; ++x) to[x] = row[x] | 0xFF000000u;
    }
    if (!page.tex) return 0;  // made from these pixels when SDL first draws it
    return SDL_UpdateTexture(page.tex, &dst, cpu.data(), page.w * 4) == 0 ? 0 : -1;
}

int DrawGraphF(float x, float y, int handle, int trans) {
    const detail::Image* img;
    detail::Page* page = detail::DrawablePage(handle, &img);
    if (!page) return detail::Lookup(handle) ? 0 : -1;
    const SDL_FRect dst{x, y, static_cast<float>(img->src.w), static_cast<float>(img->src.h)};
    return detail::CopyDraw(*page, img->src, dst, trans != 0 && !(img->opaque && G.shortcuts), img);
}

int DrawGraph(int x, int y, int handle, int trans) {
    return DrawGraphF(static_cast<float>(x), static_cast<float>(y), handle, trans);
}

int DrawRotaGraphF(float x, float y, double scale, double angle, int handle, int trans, int turn) {
    return detail::RotaDraw(x, y, scale, angle, handle, trans, turn);
}

int DrawRotaGraph(int x, int y, double scale, double angle, int handle, int trans, int turn) {
    return detail::RotaDraw(static_cast<float>(x), static_cast<float>(y), scale, angle, handle, trans, turn);
}

int DrawRectGraphF(float x, float y, int srcX, int srcY, int w, int h, int handle, int trans, int turn) {
    const detail::Image* img;
    detail::Page* page = detail::DrawablePage(handle, &img);
    if (!page) return detail::Lookup(handle) ? 0 : -1;
    // Keep the part of the rectangle that lies on the image.
    SDL_Rect want{srcX, srcY, w, h};
    const SDL_Rect whole{0, 0, img->src.w, img->src.h};
    SDL_Rect part;
    if (!SDL_IntersectRect(&want, &whole, &part)) return 0;
    float dx = x + static_cast<float>(turn ? (want.x + want.w) - (part.x + part.w) : part.x - want.x);
    const float dy = y + static_cast<float>(part.y - want.y);
    const SDL_Rect src{img->src.x + part.x, img->src.y + part.y, part.w, part.h};
    if (!turn) {
        return detail::CopyDraw(*page, src,
                                SDL_FRect{dx, dy, static_cast<float>(part.w), static_cast<float>(part.h)},
                                trans != 0);
    }
    const float fw = static_cast<float>(part.w), fh = static_cast<float>(part.h);
    const SDL_FPoint pos[4] = {{dx, dy}, {dx + fw, dy}, {dx + fw, dy + fh}, {dx, dy + fh}};
    return detail::QuadDraw(*page, src, pos, true, trans != 0);
}

int DrawModiGraphF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, int handle,
                   int trans) {
    const detail::Image* img;
    detail::Page* page = detail::DrawablePage(handle, &img);
    if (!page) return detail::Lookup(handle) ? 0 : -1;
    const SDL_FPoint pos[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    return detail::QuadDraw(*page, img->src, pos, false, trans != 0 && !(img->opaque && G.shortcuts), img);
}

int DrawBox(int x1, int y1, int x2, int y2, unsigned color, int fill) {
    if (!detail::DrawGate()) return G.renderer ? 0 : -1;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const int w = x2 - x1, h = y2 - y1;
    if (w <= 0 || h <= 0) return 0;
    detail::Tint t;
    if (!detail::TintFor(false, color, &t)) return 0;
    detail::CountDraw(
        nullptr, t.mode,
        detail::ScreenArea(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                           static_cast<float>(y2)) -
            (fill ? 0
                  : detail::ScreenArea(static_cast<float>(x1 + 1), static_cast<float>(y1 + 1),
                                       static_cast<float>(x2 - 1), static_cast<float>(y2 - 1))));
    SDL_SetRenderDrawBlendMode(G.renderer, t.gpu);
    SDL_SetRenderDrawColor(G.renderer, t.colour.r, t.colour.g, t.colour.b, t.colour.a);
    if (fill) {
        const SDL_Rect r{x1, y1, w, h};
        return SDL_RenderFillRect(G.renderer, &r) == 0 ? 0 : -1;
    }
    // The outline as filled strips, so that no pixel is drawn twice under blending.
    SDL_Rect edges[4];
    int n = 0;
    edges[n++] = {x1, y1, w, 1};
    if (h > 1) edges[n++] = {x1, y2 - 1, w, 1};
    if (h > 2) {
        edges[n++] = {x1, y1 + 1, 1, h - 2};
        if (w > 1) edges[n++] = {x2 - 1, y1 + 1, 1, h - 2};
    }
    return SDL_RenderFillRects(G.renderer, edges, n) == 0 ? 0 : -1;
}

int SetDrawBlendMode(int mode, int param) {
    if (mode != DX_BLENDMODE_NOBLEND && mode != DX_BLENDMODE_ALPHA && mode != DX_BLENDMODE_ADD) return -1;
    G.st.blendMode = mode;
    G.st.blendParam = std::clamp(param, 0, 255);
    return 0;
}

int SetDrawMode(int mode) {
    if (mode != DX_DRAWMODE_NEAREST && mode != DX_DRAWMODE_BILINEAR) return -1;
    G.st.drawMode = mode;
    return 0;
}

int SetDrawBright(int r, int g, int b) {
    G.st.r = static_cast<Uint8>(std::clamp(r, 0, 255));
    G.st.g = static_cast<Uint8>(std::clamp(g, 0, 255));
    G.st.b = static_cast<Uint8>(std::clamp(b, 0, 255));
    return 0;
}

unsigned GetColor(int r, int g, int b) {
    return (static_cast<unsigned>(std::clamp(r, 0, 255)) << 16) |
           (static_cast<unsigned>(std::clamp(g, 0, 255)) << 8) | static_cast<unsigned>(std::clamp(b, 0, 255));
}

}  // namespace plat
