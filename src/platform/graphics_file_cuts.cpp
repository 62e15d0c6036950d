// Picture files into images. LoadCut reads a file and cuts it into cells;
// a file already loaded with the same cut shares its images. LoadPacked's
// first pass only notes what each load would place, so that the second can
// pack it all into pages no taller than they need be. Loaded on demand, a
// file gets a page that holds no pixels until an image of it is drawn, and
// lets go of them when it goes undrawn for a while.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/graphics_internal.h"
#include "platform/platform.h"

namespace plat::detail {

// What LoadPacked plans: the rectangles of its first pass, then their spots.
std::vector<PlannedRect> g_planned;
std::map<std::string, PlannedSpot> g_plan;

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

// Forgets the loaded files with an image on the page (a page of its own
// that is freed).
void ForgetLoaded(int page) {
    std::erase_if(g_loaded, [page](const LoadedCut& c) {
        return std::any_of(c.images.begin(), c.images.end(),
                           [page](const Image& i) { return i.used && i.page == page; });
    });
}

namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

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

}  // namespace plat::detail
