// Fonts, text drawing and the on-screen debug text.
//
// Faces come from fontconfig: the requested face if it is installed under that
// very name (the Latin face of the English texts, say), else a face fontconfig
// offers for the name if it has Japanese glyphs, otherwise the Japanese gothic
// face the game ships with. A rendered string is kept as a white texture (with its dark
// edge) in a small least-recently-used cache and tinted when drawn, so a
// menu that shows the same strings every frame renders them once.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"

namespace plat {
namespace detail {
namespace {

// Fonts are never closed one by one, so after 64 opens OpenFont fails until StopText clears the
// list.
constexpr int kMaxFonts = 64;
constexpr int kCacheSize = 256;
constexpr size_t kMaxLogEntries = 4096;
constexpr int kOverlayLines = 20;
constexpr int kOverlayFontSize = 14;
constexpr int kBoxFontSize = 18;
constexpr const char* kShippedFace = "/usr/share/fonts/opentype/ipaexfont-gothic/ipaexg.ttf";

struct FontFile {
    std::string path;
    int index = 0;
};

struct Font {
    TTF_Font* fill = nullptr;
    // Edged types: the outline's width. The edge is the same face drawn with
    // an outline, so that a font holds one face's tables, not two.
    int edgeSize = 0;
    bool antialias = true;
};

// An entry in the fixed cache array. `prev` and `next` are indices into that array, linking
// entries from most to least recently used. `font` and `text` confirm a hash hit.
struct CachedString {
    uint64_t hash = 0;
    int font = -1;
    std::string text;
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    int advance = 0;  // width as the game measures it (without the edge)
    int prev = -1, next = -1;
};

struct TextState {
    bool started = false;
    std::vector<Font> fonts;
    std::unordered_map<std::string, FontFile> faces;  // requested name -> file
    std::array<CachedString, kCacheSize> cache;
    // Holds one slot per hash. When a different string collides with a cached one, Fetch evicts
    // the older entry.
    std::unordered_map<uint64_t, int> index;
    std::vector<int> freeSlots;
    int head = -1, tail = -1;  // most and least recently used
    int overlayFont = -1;
    int boxFont = -1;
    std::vector<std::string> log;
    // Only the newest kOverlayLines lines are kept for the overlay, while `log` keeps whole
    // messages.
    std::deque<std::string> lines;
    // True while the last overlay line has had no newline, so the next print appends to it.
    bool lineOpen = false;
};

TextState T;

// ------------------------------------------------------------ faces --------

bool HasJapanese(FcPattern* p) {
    FcCharSet* cs = nullptr;
    if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) != FcResultMatch) return false;
    // Hiragana, katakana and a common kanji.
    return FcCharSetHasChar(cs, 0x3042) && FcCharSetHasChar(cs, 0x30B4) && FcCharSetHasChar(cs, 0x6F22);
}

// fontconfig always returns some best match. needJapanese rejects a match that lacks the test
// characters, so the caller can fall through to the next choice.
bool MatchFace(const char* family, const char* lang, bool needJapanese, FontFile* out) {
    FcPattern* pat = FcPatternCreate();
    if (!pat) return false;
    if (family) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    if (lang) FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    // The standard substitution steps must run before FcFontMatch, or defaults such as size and
    // style are missing from the pattern.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!m) return false;
    bool ok = false;
    FcChar8* file = nullptr;
    if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && (!needJapanese || HasJapanese(m))) {
        int idx = 0;
        // The face's index within a collection file. It stays 0 when the match has none.
        FcPatternGetInteger(m, FC_INDEX, 0, &idx);
        out->path = reinterpret_cast<const char*>(file);
        out->index = idx;
        ok = true;
    }
    FcPatternDestroy(m);
    return ok;
}

// A face installed under exactly this family name (any case), never
// fontconfig's nearest substitute.
bool MatchFamily(const char* family, FontFile* out) {
    FcPattern* pat = FcPatternCreate();
    if (!pat) return false;
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!m) return false;
    bool named = false;
    FcChar8* found = nullptr;
    // A match may list several family names. Any one equal to the request, ignoring case, counts.
    for (int i = 0; !named && FcPatternGetString(m, FC_FAMILY, i, &found) == FcResultMatch; ++i) {
        named = FcStrCmpIgnoreCase(found, reinterpret_cast<const FcChar8*>(family)) == 0;
    }
    FcChar8* file = nullptr;
    if (named && FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch) {
        int idx = 0;
        FcPatternGetInteger(m, FC_INDEX, 0, &idx);
        out->path = reinterpret_cast<const char*>(file);
        out->index = idx;
    } else {
        named = false;
    }
    FcPatternDestroy(m);
    return named;
}

// Results are cached under the requested name, with an empty key for null. The fallback order is:
// exact family, a Japanese-capable match for the name, IPAexGothic, any Japanese face, the shipped
// file, then any face at all. Only successes are cached. The returned pointer stays valid while
// `faces` is not cleared, because unordered_map elements do not move on rehash.
const FontFile* FaceFor(const char* name) {
    const std::string key = name ? name : "";
    auto it = T.faces.find(key);
    if (it != T.faces.end()) return &it->second;
    FontFile f;
    bool ok = (!key.empty() && MatchFamily(key.c_str(), &f)) ||
              (!key.empty() && MatchFace(key.c_str(), nullptr, true, &f)) ||
              MatchFace("IPAexGothic", "ja", true, &f) || MatchFace(nullptr, "ja", true, &f);
    if (!ok) {
        // Opening the file proves it is present and readable before its path is recorded.
        if (std::FILE* probe = std::fopen(kShippedFace, "rb")) {
            std::fclose(probe);
            f.path = kShippedFace;
            f.index = 0;
            ok = true;
        }
    }
    // Last resort: any face at all (Latin text still shows).
    if (!ok) ok = MatchFace(key.empty() ? nullptr : key.c_str(), nullptr, false, &f);
    if (!ok) return nullptr;
    return &T.faces.emplace(key, f).first->second;
}

int OpenFont(const char* name, int size, int thick, int fontType) {
    if (!T.started || static_cast<int>(T.fonts.size()) >= kMaxFonts) return -1;
    // A size of zero or less falls back to 16.
    if (size <= 0) size = 16;
    const FontFile* face = FaceFor(name);
    if (!face) return -1;
    Font f;
    f.fill = TTF_OpenFontIndex(face->path.c_str(), size, face->index);
    if (!f.fill) return -1;
    // Thickness 3 and above is drawn bold.
    const int style = thick >= 3 ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    TTF_SetFontStyle(f.fill, style);
    // Bit 1 of fontType turns on antialiasing and bit 0 a one-pixel edge. For example, 3 (the
    // overlay) is antialiased and edged, and 2 (the message box) is antialiased without an edge.
    f.antialias = (fontType & 2) != 0;
    if (fontType & 1) f.edgeSize = 1;
    T.fonts.push_back(f);
    return static_cast<int>(T.fonts.size()) - 1;
}

const Font* FontAt(int handle) {
    if (handle < 0 || handle >= static_cast<int>(T.fonts.size())) return nullptr;
    return &T.fonts[handle];
}

// ---------------------------------------------------------- rendering ------

SDL_Surface* RenderPass(TTF_Font* font, bool antialias, const char* text, SDL_Color c) {
    const bool multiline = std::strchr(text, '\n') != nullptr;
    // The wrapped renderers are used only when the text has a newline; single-line text takes the
    // plain call.
    if (antialias) {
        return multiline ? TTF_RenderUTF8_Blended_Wrapped(font, text, c, 0)
                         : TTF_RenderUTF8_Blended(font, text, c);
    }
    return multiline ? TTF_RenderUTF8_Solid_Wrapped(font, text, c, 0) : TTF_RenderUTF8_Solid(font, text, c);
}

// White glyphs over a black edge; drawing tints the white and keeps the edge dark.
SDL_Surface* RenderString(const Font& f, const char* text) {
    // The string is rendered in white so that drawing can tint it to any colour.
    SDL_Surface* fill = RenderPass(f.fill, f.antialias, text, SDL_Color{255, 255, 255, 255});
    if (!fill) return nullptr;
    SDL_Surface* edge = nullptr;
    if (f.edgeSize > 0) {
        // Strings are drawn from the cache of rendered strings, so the
        // glyphs the outline's change throws away are seldom needed again
        // soon.
        TTF_SetFontOutline(f.fill, f.edgeSize);
        edge = RenderPass(f.fill, f.antialias, text, SDL_Color{0, 0, 0, 255});
        // The outline must be reset, because the same TTF_Font is used for later fill passes and
        // for measuring.
        TTF_SetFontOutline(f.fill, 0);
    }
    const int e = edge ? f.edgeSize : 0;
    // The canvas is the fill plus the edge on every side, widened to the edge surface if that is
    // larger. For example, a 40x20 fill with edge 1 gives 42x22.
    int w = fill->w + 2 * e, h = fill->h + 2 * e;
    if (edge) {
        w = std::max(w, edge->w);
        h = std::max(h, edge->h);
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        SDL_FillRect(out, nullptr, 0);
        if (edge) {
            // Without blending, the edge's pixels and alpha are copied onto the empty canvas as
            // they are.
            SDL_SetSurfaceBlendMode(edge, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(edge, nullptr, out, nullptr);
        }
        SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
        // The fill is offset by the edge width and blended over the dark outline.
        SDL_Rect at{e, e, fill->w, fill->h};
        SDL_BlitSurface(fill, nullptr, out, &at);
    }
    if (edge) SDL_FreeSurface(edge);
    SDL_FreeSurface(fill);
    return out;
}

uint64_t HashKey(int font, std::string_view text) {
    // FNV-1a over the text bytes, seeded with the font handle plus one, so the same text in two
    // fonts hashes differently.
    uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(font + 1);
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Declared early because Fetch stores the measured width.
int TextWidth(const Font& f, const char* text);

// Detaches the entry from the recency list, moving head or tail when the entry was at an end.
void Unlink(int i) {
    CachedString& e = T.cache[i];
    if (e.prev >= 0)
        T.cache[e.prev].next = e.next;
    else
        T.head = e.next;
    if (e.next >= 0)
        T.cache[e.next].prev = e.prev;
    else
        T.tail = e.prev;
    e.prev = e.next = -1;
}

void PushFront(int i) {
    CachedString& e = T.cache[i];
    e.prev = -1;
    e.next = T.head;
    if (T.head >= 0) T.cache[T.head].prev = i;
    T.head = i;
    if (T.tail < 0) T.tail = i;
}

// Destroys the texture, removes the index entry and returns the slot to the free list. The entry
// must be linked when this is called.
void Evict(int i) {
    CachedString& e = T.cache[i];
    if (e.tex) SDL_DestroyTexture(e.tex);
    T.index.erase(e.hash);
    Unlink(i);
    e.tex = nullptr;
    e.font = -1;
    e.text.clear();
    T.freeSlots.push_back(i);
}

// A hit moves the entry to the front of the recency list. A miss renders, uploads and stores the
// string. The returned pointer is valid only until a later Fetch evicts that slot.
const CachedString* Fetch(int font, const char* text) {
    const std::string_view key(text);
    const uint64_t h = HashKey(font, key);
    auto it = T.index.find(h);
    if (it != T.index.end()) {
        CachedString& e = T.cache[it->second];
        if (e.font == font && e.text == key) {
            Unlink(it->second);
            PushFront(it->second);
            return &e;
        }
        Evict(it->second);  // a different string with the same hash
    }
    SDL_Surface* s = RenderString(T.fonts[font], text);
    if (!s) return nullptr;
    // The surface is converted in place when the renderer expects premultiplied alpha. The pitch
    // is divided by 4 because it is given in bytes and the call takes 32-bit pixels.
    if (Premultiplied()) PremultiplyPixels(static_cast<Uint32*>(s->pixels), s->w, s->h, s->pitch / 4);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(Renderer(), s);
    const int w = s->w, hgt = s->h;
    CountUpload(static_cast<double>(w) * hgt);
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Eviction happens only after the texture exists, so a failed upload never costs a cached
    // entry.
    if (T.freeSlots.empty()) Evict(T.tail);
    const int slot = T.freeSlots.back();
    T.freeSlots.pop_back();
    CachedString& e = T.cache[slot];
    e.hash = h;
    e.font = font;
    e.text.assign(key);
    e.tex = tex;
    e.w = w;
    e.h = hgt;
    // The stored width excludes the edge, matching TextWidth(const Font&, ...).
    e.advance = TextWidth(T.fonts[font], text);
    PushFront(slot);
    T.index[h] = slot;
    return &e;
}

// Returns every slot to the free list without destroying textures; ClearTextCache destroys them
// first. Slots are pushed in reverse so slot 0 is handed out first.
void ResetCache() {
    T.index.clear();
    T.freeSlots.clear();
    for (int i = kCacheSize - 1; i >= 0; --i) {
        T.cache[i] = CachedString{};
        T.freeSlots.push_back(i);
    }
    T.head = T.tail = -1;
}

// Formats into a stack buffer, falling back to the heap for long texts.
struct Formatted {
    char small[1024];
    std::string big;
    const char* str = small;
    int len = 0;
};

// The first vsnprintf consumes `ap`, so the copy is kept for a second pass. A negative result
// yields an empty string. Text of 1500 characters, for example, is written into a 1501-byte `big`
// that is then trimmed to 1500.
void FormatInto(Formatted& out, const char* fmt, va_list ap) {
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(out.small, sizeof out.small, fmt ? fmt : "", ap);
    if (n < 0) {
        out.small[0] = '\0';
        n = 0;
    } else if (static_cast<size_t>(n) >= sizeof out.small) {
        out.big.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(out.big.data(), out.big.size(), fmt, copy);
        out.big.resize(static_cast<size_t>(n));
        out.str = out.big.c_str();
    }
    va_end(copy);
    out.len = n;
}

int TextWidth(const Font& f, const char* text) {
    int widest = 0;
    // Single-line text is measured whole. Multi-line text returns the widest line, skipping empty
    // ones; for example, "ab\n\nabcd" gives the width of "abcd". A measuring failure counts as 0.
    if (!std::strchr(text, '\n')) {
        return *text && TTF_SizeUTF8(f.fill, text, &widest, nullptr) == 0 ? widest : 0;
    }
    std::string line;
    const char* p = text;
    while (true) {
        const char* nl = std::strchr(p, '\n');
        line.assign(p, nl ? static_cast<size_t>(nl - p) : std::strlen(p));
        int w = 0;
        if (!line.empty() && TTF_SizeUTF8(f.fill, line.c_str(), &w, nullptr) == 0)
            widest = std::max(widest, w);
        if (!nl) break;
        p = nl + 1;
    }
    return widest;
}

}  // namespace

// Returns at once if already started. Reserving kMaxFonts means OpenFont's push_back never
// reallocates, so Font pointers from FontAt stay valid.
bool StartText() {
    if (T.started) return true;
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "kit: cannot start the font renderer: %s\n", TTF_GetError());
        return false;
    }
    FcInit();
    T.started = true;
    T.fonts.reserve(kMaxFonts);
    ResetCache();
    return true;
}

void ClearTextCache() {
    for (CachedString& e : T.cache) {
        if (e.tex) SDL_DestroyTexture(e.tex);
        e.tex = nullptr;
    }
    ResetCache();
}

void StopText() {
    if (!T.started) return;
    // Cached textures go before the fonts, and the overlay and box handles are reset because the
    // font list they index is emptied.
    ClearTextCache();
    for (Font& f : T.fonts) {
        if (f.fill) TTF_CloseFont(f.fill);
    }
    T.fonts.clear();
    T.overlayFont = -1;
    T.boxFont = -1;
    T.faces.clear();
    TTF_Quit();
    FcFini();  // fontconfig's caches, so that a clean exit leaves nothing behind
    T.started = false;
}

int DrawText(int x, int y, unsigned color, int fontHandle, const char* text) {
    // Returns -1 without a renderer or for a bad handle. Returns 0 when drawing is gated off or
    // the text is empty.
    if (!Renderer() || !FontAt(fontHandle)) return -1;
    if (!DrawGate() || !text || !*text) return 0;
    const CachedString* e = Fetch(fontHandle, text);
    if (!e) return -1;
    return DrawTinted(e->tex, x, y, e->w, e->h, color);
}

int MessageBoxFont() {
    // Opens the default face lazily, antialiased and without an edge. On failure the handle stays
    // -1 and the next call tries again.
    if (T.boxFont < 0) T.boxFont = OpenFont(nullptr, kBoxFontSize, 0, 2);
    return T.boxFont;
}

int FontLineHeight(int fontHandle) {
    const Font* f = FontAt(fontHandle);
    // The edge adds its width above and below each line.
    return f ? TTF_FontLineSkip(f->fill) + 2 * f->edgeSize : 0;
}

int TextWidth(int fontHandle, const char* text) {
    const Font* f = FontAt(fontHandle);
    if (!f || !text) return 0;
    // Menus measure the same strings every frame: the cache answers those.
    if (Renderer() && *text) {
        // A cache miss here renders and uploads the string as a side effect.
        if (const CachedString* e = Fetch(fontHandle, text)) return e->advance;
    }
    // This path is reached without a renderer, for empty text, or when Fetch fails; empty text
    // measures 0.
    return TextWidth(*f, text);
}

bool HasDebugOverlay() {
    return !T.lines.empty();
}

void DrawDebugOverlay() {
    if (T.lines.empty() || !DrawGate()) return;
    if (T.overlayFont < 0) T.overlayFont = OpenFont(nullptr, kOverlayFontSize, 0, 3);
    const Font* f = FontAt(T.overlayFont);
    if (!f) return;
    // Lines are stacked at the font's line skip. An empty line draws nothing but still takes up
    // its height.
    const int lineH = TTF_FontLineSkip(f->fill);
    // The plain draw state is pushed so the overlay draws the same whatever blend or colour state
    // the game has set; PopDrawState restores the game's state.
    PushPlainDrawState();
    int y = 0;
    for (const std::string& line : T.lines) {
        if (!line.empty()) DrawText(0, y, 0xFFFFFF, T.overlayFont, line.c_str());
        y += lineH;
    }
    PopDrawState();
}

}  // namespace detail

using detail::T;

int CreateFontToHandle(const char* name, int size, int thick, int fontType) {
    return detail::OpenFont(name, size, thick, fontType);
}

int DrawFormatStringToHandle(int x, int y, unsigned color, int fontHandle, const char* fmt, ...) {
    // The font is checked before formatting, so an invalid handle returns -1 without formatting
    // anything.
    if (!detail::FontAt(fontHandle)) return -1;
    // A closed gate returns before the format string is expanded.
    if (!detail::DrawGate()) return 0;
    detail::Formatted text;
    va_list ap;
    va_start(ap, fmt);
    detail::FormatInto(text, fmt, ap);
    va_end(ap);
    return detail::DrawText(x, y, color, fontHandle, text.str);
}

int GetDrawFormatStringWidthToHandle(int fontHandle, const char* fmt, ...) {
    if (!detail::FontAt(fontHandle)) return -1;
    detail::Formatted text;
    va_list ap;
    va_start(ap, fmt);
    detail::FormatInto(text, fmt, ap);
    va_end(ap);
    return detail::TextWidth(fontHandle, text.str);
}

int GetFontLineSpaceToHandle(int fontHandle) {
    return detail::FontLineHeight(fontHandle);
}

int GetDrawStringWidthToHandle(const char* text, int length, int fontHandle) {
    const detail::Font* f = detail::FontAt(fontHandle);
    if (!f || !text || length <= 0) return 0;
    // `length` counts bytes. The copy gives TTF a terminated string even when `text` has none at
    // that point.
    const std::string part(text, static_cast<size_t>(length));
    int w = 0;
    return TTF_SizeUTF8(f->fill, part.c_str(), &w, nullptr) == 0 ? w : 0;
}

int printfDx(const char* fmt, ...) {
    // While outputs are muted, nothing is printed, logged or added to the overlay.
    if (OutputsMuted()) return 0;
    detail::Formatted text;
    va_list ap;
    va_start(ap, fmt);
    detail::FormatInto(text, fmt, ap);
    va_end(ap);
    std::fputs(text.str, stderr);
    std::fflush(stderr);
    // The log is for the harness; a message printed every frame must not
    // grow it without end, so the oldest quarter goes when it is full.
    if (T.log.size() >= detail::kMaxLogEntries) {
        T.log.erase(T.log.begin(), T.log.begin() + detail::kMaxLogEntries / 4);
    }
    T.log.emplace_back(text.str, static_cast<size_t>(text.len));
    // The overlay shows the last lines of everything printed.
    const char* p = text.str;
    while (*p) {
        const char* nl = std::strchr(p, '\n');
        const size_t len = nl ? static_cast<size_t>(nl - p) : std::strlen(p);
        // Text without a newline stays open. For example, printing "a", then "b\n", then "c" gives
        // the overlay lines "ab" and "c".
        if (!T.lineOpen) {
            T.lines.emplace_back();
            // When a new line pushes the overlay past kOverlayLines, the oldest line is dropped.
            if (static_cast<int>(T.lines.size()) > detail::kOverlayLines) T.lines.pop_front();
            T.lineOpen = true;
        }
        T.lines.back().append(p, len);
        if (!nl) break;
        // A trailing newline closes the line without adding an empty one; the next print starts a
        // fresh line.
        T.lineOpen = false;
        p = nl + 1;
    }
    return text.len;
}

// Clears only the overlay; the log that the harness reads is kept.
int clsDx() {
    T.lines.clear();
    T.lineOpen = false;
    return 0;
}

const std::vector<std::string>& DebugTextLog() {
    // The reference changes whenever printfDx trims or appends to the log.
    return T.log;
}

}  // namespace plat
