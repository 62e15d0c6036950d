// Pages and the image table: reading a picture file into a surface with
// its colour key made transparent, making textures and atlas pages, placing
// a surface on a page (packed with a padded border, on a page of its own, or
// as one texel when every pixel is the same), and the outline of what an
// image leaves a mark with. A handle is an index into the image table.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics_internal.h"
#include "platform/platform.h"

namespace plat::detail {

constexpr int kMaxImages = 1 << 16;
constexpr Uint32 kColourKey = 0xEA7A62;  // (234, 122, 98)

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

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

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

int NewImage(int page, const SDL_Rect& src, bool opaque) {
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

}  // namespace plat::detail
