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
//
// The graphics code is split by what it does: graphics_pages.cpp reads
// pictures and places them on pages, graphics_file_cuts.cpp turns files into
// images (shared, planned, or loaded on demand), graphics_draw.cpp draws
// them, graphics_backend.cpp binds it all to a renderer and counts the work,
// and graphics_api.cpp is the kit's image and drawing calls. This header is
// the state and the helpers they share; only those files include it.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/atlas.h"
#include "platform/internal.h"

namespace plat::detail {

constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr int kPad = 1;  // extruded border around each packed image (bilinear sampling)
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

// The pages, the images and the draw state; defined in graphics_backend.cpp.
extern Graphics G;

// The functions below are described where they are defined.

// ----------------------------------------- statistics: graphics_backend.cpp --

double ScreenArea(float x0, float y0, float x1, float y1);
void CountDraw(SDL_Texture* tex, SDL_BlendMode mode, double area);

// ------------------------------------------------ pages: graphics_pages.cpp --

SDL_Surface* LoadKeyedSurface(const char* path);
SDL_Texture* NewTexture(int w, int h, int access);
bool Realize(Page& page);
bool UploadPadded(Page& page, SDL_Surface* s, int x, int y);
bool UploadWhole(SDL_Texture* tex, SDL_Surface* s);
bool OneColour(const SDL_Surface* s);
bool OneColourTexture(Page& page, const SDL_Surface* s);
bool PlaceOneColour(const SDL_Surface* s, int* pageOut, SDL_Rect* src);
void CopyWhole(Page& page, const SDL_Surface* s);
bool Place(SDL_Surface* s, int* pageOut, SDL_Rect* src);
bool Opaque(const SDL_Surface* s, const SDL_Rect& r);
// A new handle for the rectangle src of the page (-1 when the table is full).
int NewImage(int page, const SDL_Rect& src, bool opaque = false);
int NewImageOf(int page, const SDL_Rect& src, const SDL_Surface* s, const SDL_Rect& cell);
// The image of a handle, or nullptr when the handle holds none.
const Image* Lookup(int handle);

// ----------------------------------------------- drawing: graphics_draw.cpp --

// How a draw goes to SDL's renderer: the blend the game's state asks for
// (what the hulls and the statistics go by), the blend SDL is given, and
// the colour to modulate by.
struct Tint {
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_BlendMode gpu = SDL_BLENDMODE_NONE;
    SDL_Color colour{};
};

// The tint for a 0xRRGGBB colour at the current brightness (strings, boxes).
bool TintFor(bool trans, unsigned color, Tint* t);
// Draws the source rectangle of a page by an axis-aligned copy into dst, or
// by a quad with free corners; whole: the image when all of it is drawn.
int CopyDraw(Page& page, const SDL_Rect& src, const SDL_FRect& dst, bool trans, const Image* whole = nullptr);
int QuadDraw(Page& page, const SDL_Rect& src, const SDL_FPoint pos[4], bool flip, bool trans,
             const Image* whole = nullptr);
// The page of a handle to draw from, reading it in if it is loaded on demand.
Page* DrawablePage(int handle, const Image** img);
int RotaDraw(float x, float y, double scale, double angle, int handle, int trans, int turn);

// ---------------------------------------- file cuts: graphics_file_cuts.cpp --

// Spots on atlas pages planned by LoadPacked, by file and cell (-1: the
// whole file). Each is taken by the load it was planned for.
struct PlannedSpot {
    int page, x, y, pw, ph;  // padded rectangle
};
struct PlannedRect {
    std::string key;
    int pw, ph;
};
extern std::vector<PlannedRect> g_planned;  // noted in the first pass
extern std::map<std::string, PlannedSpot> g_plan;

bool MakePlannedPages();
void ForgetLoaded(int page);
bool BringIn(int index);
void LetGoOfUnused();
int LoadCut(const char* path, int allNum, int xNum, int yNum, int w, int h, int* handles);
// Destroys every page and forgets every image and loaded file.
void DestroyAll();

}  // namespace plat::detail
