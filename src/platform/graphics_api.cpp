// The kit's image and drawing calls: loading and deleting images, copies
// of the screen, the draw calls and the draw state. Each checks its
// arguments and hands the work to the rest of the graphics code.
#include <SDL.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/graphics_internal.h"
#include "platform/platform.h"

namespace plat {

using detail::G;

// Passes zero counts and sizes with a single handle slot, so LoadCut fills in one handle; any
// nonzero status from LoadCut turns into -1, and nothing is loaded without a renderer.
int LoadGraph(const char* path) {
    if (!G.renderer) return -1;
    int handle = -1;
    return detail::LoadCut(path, 0, 0, 0, 0, 0, &handle) == 0 ? handle : -1;
}

// The first allNum slots are set to -1 before any other check, so after a failed call no slot
// holds an old handle; yNum is passed on without being checked here.
int LoadDivGraph(const char* path, int allNum, int xNum, int yNum, int w, int h, int* handles) {
    if (!handles || allNum <= 0) return -1;
    std::fill(handles, handles + allNum, -1);
    if (!G.renderer || xNum <= 0 || w <= 0 || h <= 0) return -1;
    return detail::LoadCut(path, allNum, xNum, yNum, w, h, handles);
}

void SetLoadOnDemand(bool onDemand) {
    G.onDemand = onDemand;
}

// When packing applies, the callback runs twice: first with G.planning set, after which
// MakePlannedPages is called, then again to load for real, so it must be safe to repeat. A nested
// call sees G.planning and runs its callback just once.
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
    // If the pages could not be planned, the plan is dropped and the second pass loads with no
    // plan.
    if (!planned) detail::g_plan.clear();
    loads();
    detail::g_plan.clear();
}

// Either output may be null; an unknown handle writes 0 to each given output and returns -1.
int GetGraphSize(int handle, int* w, int* h) {
    const detail::Image* img = detail::Lookup(handle);
    if (w) *w = img ? img->src.w : 0;
    if (h) *h = img ? img->src.h : 0;
    return img ? 0 : -1;
}

// Each delete lowers its page's user count; the page itself is torn down only on the last user of
// a live page that is not an atlas.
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
        // Swapping with a fresh Pixels lets go of the buffer's memory, not only its contents.
        detail::Pixels().swap(page.cpu);
        page.file.clear();
        detail::ForgetLoaded(img.page);
    }
    // The handle's slot is blanked but stays in G.images.
    img = detail::Image{};
    return 0;
}

int MakeScreen(int w, int h) {
    // Each side must be from 1 to 4096.
    if (!G.renderer || w <= 0 || h <= 0 || w > 4096 || h > 4096) return -1;
    // Reuse a page freed by DeleteGraph when one is free, so that a copy made
    // at every pause does not grow the table.
    int page = -1;
    for (size_t i = 0; i < G.pages.size(); ++i) {
        // A page qualifies only if it is not live and has no users, so a page still holding images
        // is never taken.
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
        // Target access is asked for only when an off-screen frame exists, since only then is this
        // texture rendered into.
        const int access = G.screen ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC;
        fresh.tex = detail::NewTexture(w, h, access);
        // Failing here leaves the page table untouched, including any free page picked above.
        if (!fresh.tex) return -1;
    }
    if (page >= 0) {
        G.pages[page] = std::move(fresh);
    } else {
        G.pages.push_back(std::move(fresh));
        page = static_cast<int>(G.pages.size()) - 1;
    }
    // Marks the page so that GetDrawScreenGraph will copy into it.
    G.pages[page].screenCopy = true;
    // Black, opaque, is used to clear the new texture and stays the draw colour afterwards.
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
    // With the gate shut nothing is copied, yet the call still reports success.
    if (!detail::DrawGate()) return 0;
    // x2 and y2 are exclusive: (10,20,110,70) gives a 100x50 source. A reversed pair gives a
    // negative size, no intersection, and a return of 0.
    SDL_Rect src{x1, y1, x2 - x1, y2 - y1};
    const SDL_Rect screen{0, 0, detail::kScreenW, detail::kScreenH};
    if (!SDL_IntersectRect(&src, &screen, &src)) return 0;
    // The copy always lands at the page's top-left, cut to the page's size.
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
        // Alpha is forced to opaque whatever the surface held.
        for (int x = 0; x < src.w; ++x) to[x] = row[x] | 0xFF000000u;
    }
    if (!page.tex) return 0;  // made from these pixels when SDL first draws it
    // The pitch is the page's width in bytes, matching the row stride used above.
    return SDL_UpdateTexture(page.tex, &dst, cpu.data(), page.w * 4) == 0 ? 0 : -1;
}

int DrawGraphF(float x, float y, int handle, int trans) {
    const detail::Image* img;
    detail::Page* page = detail::DrawablePage(handle, &img);
    // A valid handle whose page cannot be drawn is not an error: nothing is drawn and 0 is
    // returned.
    if (!page) return detail::Lookup(handle) ? 0 : -1;
    const SDL_FRect dst{x, y, static_cast<float>(img->src.w), static_cast<float>(img->src.h)};
    // Blending is dropped for an image marked opaque while shortcuts are on.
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
    // The offset is how far the clipped part moves inside the wanted rectangle. With image width
    // 30 and want x=20, w=20, part is x=20, w=10: unturned the offset is 0; turned it is
    // (20+20)-(20+10)=10, since the mirrored cut-off side is on the left.
    float dx = x + static_cast<float>(turn ? (want.x + want.w) - (part.x + part.w) : part.x - want.x);
    const float dy = y + static_cast<float>(part.y - want.y);
    const SDL_Rect src{img->src.x + part.x, img->src.y + part.y, part.w, part.h};
    if (!turn) {
        // Unlike DrawGraphF, trans is used as given, with no opaque-image shortcut.
        return detail::CopyDraw(*page, src,
                                SDL_FRect{dx, dy, static_cast<float>(part.w), static_cast<float>(part.h)},
                                trans != 0);
    }
    const float fw = static_cast<float>(part.w), fh = static_cast<float>(part.h);
    // Corners run clockwise from top-left; QuadDraw gets true here, where DrawModiGraphF passes
    // false.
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
    // A shut gate returns 0 when a renderer exists and -1 when none does.
    if (!detail::DrawGate()) return G.renderer ? 0 : -1;
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    // After the swaps x2 and y2 are exclusive, so equal corners draw nothing.
    const int w = x2 - x1, h = y2 - y1;
    if (w <= 0 || h <= 0) return 0;
    detail::Tint t;
    // When TintFor declines, nothing is drawn and 0 is returned.
    if (!detail::TintFor(false, color, &t)) return 0;
    // An outline counts the outer area less the inner one: a 10x10 box on screen counts 100-64=36,
    // the same as its four strips 10+10+8+8.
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
    // Thin boxes drop strips: height 1 keeps only the top, height 2 top and bottom, width 1 only
    // the left side.
    if (h > 1) edges[n++] = {x1, y2 - 1, w, 1};
    if (h > 2) {
        edges[n++] = {x1, y1 + 1, 1, h - 2};
        if (w > 1) edges[n++] = {x2 - 1, y1 + 1, 1, h - 2};
    }
    return SDL_RenderFillRects(G.renderer, edges, n) == 0 ? 0 : -1;
}

int SetDrawBlendMode(int mode, int param) {
    // Any other mode is refused and the stored state is left as it was.
    if (mode != DX_BLENDMODE_NOBLEND && mode != DX_BLENDMODE_ALPHA && mode != DX_BLENDMODE_ADD) return -1;
    G.st.blendMode = mode;
    // The parameter is clamped, so 300 is kept as 255.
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
    // Packs as 0xRRGGBB with a zero top byte: (255,128,0) gives 0xFF8000; each part is clamped to
    // 0..255 first.
    return (static_cast<unsigned>(std::clamp(r, 0, 255)) << 16) |
           (static_cast<unsigned>(std::clamp(g, 0, 255)) << 8) | static_cast<unsigned>(std::clamp(b, 0, 255));
}

}  // namespace plat
