/*
 * Implements the shared drawing toolkit: colour arithmetic, a seeded generator, hashed value noise
 * that can wrap horizontally, a cairo ARGB canvas, path shorthands, outlined text and the Writer
 * that stores images and raw bytes. Generators paint into a Canvas through its cairo context,
 * whole (SaveSingle), one clipped cell at a time (SaveStrip) or pixel by pixel (ShadePixels), then
 * pass it to Writer::SaveImage. SaveImage un-premultiplies cairo's pixels, puts the key colour
 * under fully transparent ones and counts the files written and the failures. Text is first built
 * as a path by TextPath; TextWidth measures that path on a throwaway surface, and DrawText strokes
 * glow, outline and bold layers before filling it with a vertical gradient.
 */
#include "paint.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace assetgen {

namespace {

// Colour that SaveImage writes under every fully transparent pixel; visible pixels are kept off
// it.
constexpr uint8_t kKeyR = 234, kKeyG = 122, kKeyB = 98;
// Default family for SelectFont.
constexpr const char* kFontFamily = "IPAexGothic";

double Clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Splits UTF-8 text into its characters (each kept as a UTF-8 string).
std::vector<std::string> SplitUtf8(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Length from the lead byte: below 0x80 one byte, 110xxxxx two, 1110xxxx three, anything
        // else four. Example: "é" (0xC3 0xA9) is one two-byte character. substr clamps at the end
        // of the string, and the loop stops once i passes it.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// The Japanese face sets "…" as dots at mid height; English text takes it
// from a Latin face, on the line.
constexpr const char* kLatinFamily = "DejaVu Sans";
constexpr const char* kEllipsis = "\u2026";

void SelectFont(cairo_t* cr, double size, const char* family = kFontFamily) {
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

// English text with an ellipsis: every other character is plain ASCII.
bool LatinEllipsis(const std::string& utf8) {
    // True only when the text holds an ellipsis and every other character is one byte long.
    if (utf8.find(kEllipsis) == std::string::npos) return false;
    for (const std::string& ch : SplitUtf8(utf8)) {
        if (ch.size() > 1 && ch != kEllipsis) return false;
    }
    return true;
}

// Adds the text outline to the current path, character by character when the
// style asks for extra tracking. Returns the advance.
double TextPath(cairo_t* cr, const std::string& utf8, double x, double y, const TextStyle& style) {
    SelectFont(cr, style.size);
    const bool latinEllipsis = LatinEllipsis(utf8);
    // Without tracking or a Latin ellipsis the text is laid out as one run in a single face.
    if (style.tracking == 0 && !latinEllipsis) {
        cairo_text_extents_t ext;
        cairo_text_extents(cr, utf8.c_str(), &ext);
        cairo_move_to(cr, x, y);
        cairo_text_path(cr, utf8.c_str());
        return ext.x_advance;
    }
    double pen = x;
    for (const std::string& ch : SplitUtf8(utf8)) {
        // Only the ellipsis switches to the Latin face, and the default face is restored right
        // after it.
        const bool latin = latinEllipsis && ch == kEllipsis;
        if (latin) SelectFont(cr, style.size, kLatinFamily);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, ch.c_str(), &ext);
        cairo_move_to(cr, pen, y);
        cairo_text_path(cr, ch.c_str());
        pen += ext.x_advance + style.tracking;
        if (latin) SelectFont(cr, style.size);
    }
    // Subtracts the tracking added after the last character. Example: three characters of advance
    // 10 with tracking 2 end at pen x + 36 and return 34.
    return pen - x - style.tracking;
}

}  // namespace

// ---- colours ------------------------------------------------------------------

Rgb Hsv(double hue, double sat, double val) {
    // Wraps any hue into [0, 1), so -0.25 acts as 0.75.
    hue = hue - std::floor(hue);
    double h = hue * 6.0;
    int i = static_cast<int>(h);
    double f = h - i;
    double p = val * (1 - sat), q = val * (1 - sat * f), t = val * (1 - sat * (1 - f));
    // Six sectors of the hue circle. Example: Hsv(1/3, 1, 1) gives h = 2, i = 2, f = 0, so {p,
    // val, t} = {0, 1, 0}, pure green.
    switch (i % 6) {
        case 0:
            return {val, t, p};
        case 1:
            return {q, val, p};
        case 2:
            return {p, val, t};
        case 3:
            return {p, q, val};
        case 4:
            return {t, p, val};
        default:
            return {val, p, q};
    }
}

Rgb Mix(Rgb a, Rgb b, double t) {
    // t is not clamped: 0 gives a, 1 gives b, other values extrapolate.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, double k) {
    // Each channel is clamped after scaling, so brightening saturates at 1.
    return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k)};
}

Rgb BulletHue(int index) {
    // Red, orange, yellow, green, teal, sky, blue, violet, magenta, white.
    static const uint32_t kHues[10] = {0xFF3030, 0xFF8A1E, 0xFFE030, 0x50F040, 0x20E0B0,
                                       0x30B8FF, 0x3A5CFF, 0x9A40FF, 0xFF40C8, 0xE8E8F0};
    // Index wraps both ways, e.g. -1 picks the tenth hue and 10 the first.
    return Hex(kHues[((index % 10) + 10) % 10]);
}

// ---- random and noise -----------------------------------------------------------

uint64_t Rng::Next() {
    // Each call advances the state by a fixed constant and scrambles the sum with two
    // xor-shift-multiply rounds, so equal seeds give equal sequences.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace {
double Lattice(int x, int y, uint32_t seed) {
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits divided by 2^24 - 1 give a value in 0..1, both ends included.
    return (h & 0xFFFFFF) / 16777215.0;
}
double Smooth(double t) {
    // Smoothstep 3t² - 2t³: slope zero at 0 and 1, so neighbouring cells meet without creases.
    return t * t * (3 - 2 * t);
}
}  // namespace

double Noise2(double x, double y, int period, uint32_t seed) {
    double fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    double tx = Smooth(x - fx), ty = Smooth(y - fy);
    // Only x wraps; a period of 0 or less disables wrapping. Example: period 4, x = 3.5 blends
    // column 3 into column 0, so the pattern repeats every 4 units.
    auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
    int x0 = wrap(ix), x1 = wrap(ix + 1);
    double a = Lattice(x0, iy, seed), b = Lattice(x1, iy, seed);
    double c = Lattice(x0, iy + 1, seed), d = Lattice(x1, iy + 1, seed);
    // Bilinear blend of the four corner values with smoothed weights.
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

double Fbm(double x, double y, int period, uint32_t seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Each octave has its own seed so layers are not copies of each other.
        sum += amp * Noise2(x, y, period, seed + o * 101);
        norm += amp;
        amp *= 0.5;
        x *= 2;
        y *= 2;
        // Doubling the period with the frequency keeps every octave wrapping at the same width.
        period *= 2;
    }
    // Dividing by the summed amplitudes keeps the result in 0..1; octaves must be at least one,
    // since norm is 0 otherwise.
    return sum / norm;
}

// ---- canvas and writer ----------------------------------------------------------

Canvas::Canvas(int w, int h)
    : w_(w),
      h_(h),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
    // The context is destroyed before the surface it draws on.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

std::string Writer::Prepare(const std::string& relPath) {
    std::filesystem::path full = std::filesystem::path(root_) / relPath;
    std::error_code ec;
    // Errors are ignored here; a folder that cannot be made shows up as a failed write later.
    std::filesystem::create_directories(full.parent_path(), ec);
    return full.string();
}

void Writer::Fail(const std::string& what) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", what.c_str());
    ++failures_;
}

void Writer::SaveImage(const Canvas& canvas, const std::string& relPath) {
    // Flush so cairo's pending drawing is in memory before it is read directly.
    cairo_surface_flush(canvas.surface());
    const int w = canvas.width(), h = canvas.height();
    const int stride = cairo_image_surface_get_stride(canvas.surface());
    const unsigned char* src = cairo_image_surface_get_data(canvas.surface());
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // Rows are stride bytes apart, which can be more than w × 4.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * stride);
        uint8_t* dst = rgba.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x, dst += 4) {
            uint32_t p = row[x];
            // cairo ARGB32 keeps each pixel as a native 32-bit word with alpha in the top byte.
            uint32_t a = p >> 24;
            if (a == 0) {
                dst[0] = kKeyR, dst[1] = kKeyG, dst[2] = kKeyB, dst[3] = 0;
                continue;
            }
            // cairo stores premultiplied colour; PNG wants it straight.
            auto un = [a](uint32_t c) {
                // Rounded division by alpha, capped at 255. Example: a = 128, c = 64 gives (16320
                // + 64) / 128 = 128.
                return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a));
            };
            dst[0] = un((p >> 16) & 255), dst[1] = un((p >> 8) & 255), dst[2] = un(p & 255);
            dst[3] = static_cast<uint8_t>(a);
            // A visible pixel must never be the key itself, or the loader would drop it.
            if (dst[0] == kKeyR && dst[1] == kKeyG && dst[2] == kKeyB) dst[2] = kKeyB + 1;
        }
    }
    std::string path = Prepare(relPath);
    SDL_Surface* surf =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surf || IMG_SavePNG(surf, path.c_str()) != 0) {
        Fail(path);
    } else {
        // Only successful saves are counted.
        ++images_;
        ++files_;
    }
    if (surf) SDL_FreeSurface(surf);
}

void Writer::SaveBytes(const std::string& relPath, const void* data, size_t size) {
    std::string path = Prepare(relPath);
    FILE* f = std::fopen(path.c_str(), "wb");
    // ok fails on an open failure or a short write.
    bool ok = f && std::fwrite(data, 1, size, f) == size;
    // Closing is checked too, because buffered bytes are written out at close.
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) {
        Fail(path);
    } else {
        ++files_;
    }
}

void SaveStrip(Writer& out, const std::string& relPath, int count, int cols, int w, int h,
               const CellPainter& paint) {
    // Rows round up. Example: count 10, cols 4 give 3 rows and a 4w × 3h canvas; cell 6 sits at
    // (2w, h).
    const int rows = (count + cols - 1) / cols;
    Canvas canvas(cols * w, rows * h);
    cairo_t* cr = canvas.cr();
    for (int i = 0; i < count; ++i) {
        // save/restore keeps each painter's transform, clip and source from leaking into the next
        // cell.
        cairo_save(cr);
        cairo_translate(cr, (i % cols) * w, (i / cols) * h);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_clip(cr);
        // The painter starts with an empty path.
        cairo_new_path(cr);
        paint(cr, i);
        cairo_restore(cr);
    }
    out.SaveImage(canvas, relPath);
}

void SaveSingle(Writer& out, const std::string& relPath, int w, int h,
                const std::function<void(cairo_t*)>& paint) {
    Canvas canvas(w, h);
    // The painter draws on the whole canvas, without clip or offset.
    paint(canvas.cr());
    out.SaveImage(canvas, relPath);
}

void ShadePixels(const Canvas& canvas, const PixelShader& shade) {
    // Flush before touching memory and mark dirty after, so cairo and these direct writes see each
    // other's pixels.
    cairo_surface_flush(canvas.surface());
    unsigned char* data = cairo_image_surface_get_data(canvas.surface());
    const int stride = cairo_image_surface_get_stride(canvas.surface());
    for (int y = 0; y < canvas.height(); ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < canvas.width(); ++x) {
            Rgb c{0, 0, 0};
            double a = 0;
            shade(x, y, c, a);
            // Zero or negative opacity leaves the pixel as it is; opacity above 1 counts as 1.
            if (a <= 0) continue;
            a = a > 1 ? 1 : a;
            // Source-over in premultiplied ARGB.
            uint32_t p = row[x];
            double da = (p >> 24) / 255.0, dr = ((p >> 16) & 255) / 255.0, dg = ((p >> 8) & 255) / 255.0,
                   db = (p & 255) / 255.0;
            // Destination channels are already premultiplied, so out = source × a + destination ×
            // (1 - a). Example: white at a = 0.5 over opaque black gives alpha 1 and channels 0.5,
            // stored as 128.
            double oa = a + da * (1 - a);
            double orr = Clamp01(c.r) * a + dr * (1 - a), og = Clamp01(c.g) * a + dg * (1 - a),
                   ob = Clamp01(c.b) * a + db * (1 - a);
            // Rounds to the nearest byte.
            auto q = [](double v) { return static_cast<uint32_t>(v * 255 + 0.5); };
            row[x] = (q(oa) << 24) | (q(orr) << 16) | (q(og) << 8) | q(ob);
        }
    }
    cairo_surface_mark_dirty(canvas.surface());
}

// ---- cairo shorthands -------------------------------------------------------------

void SetColor(cairo_t* cr, Rgb c, double alpha) {
    // alpha is a separate argument because Rgb has no alpha channel.
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
    // The stop colour is not premultiplied; alpha goes to cairo separately.
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

void FillGlow(cairo_t* cr, double x, double y, double r, Rgb c, double alpha, double core) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    AddStop(p, 0, c, alpha);
    if (core > 0) AddStop(p, core, c, alpha);
    // Full alpha at the centre (held out to core when core > 0), 45% at 35% of the way from core
    // to the rim, clear at r. Example: core 0.2 puts the middle stop at 0.48.
    AddStop(p, core + (1 - core) * 0.35, c, alpha * 0.45);
    AddStop(p, 1, c, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_fill(cr);
    // The pattern is released after the fill has used it.
    cairo_pattern_destroy(p);
}

void FillVertical(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom) {
    // The gradient spans only this rectangle's height, so top and bottom line up with its edges.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    AddStop(p, 0, top);
    AddStop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void Circle(cairo_t* cr, double x, double y, double r) {
    // A new sub-path keeps the circle from joining the previous point with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
}

void Ellipse(cairo_t* cr, double x, double y, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The unit circle is scaled inside save/restore; cairo keeps the path in device space, so the
    // later stroke width is not stretched.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    // Four quarter arcs clockwise from the top-right corner; r must be at most half of w and h for
    // the corners to stay apart.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void Star(cairo_t* cr, double x, double y, double outer, double inner, int points, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // 2 × points vertices, pi / points apart, alternating outer and inner radius from angle
        // rot. Example: 5 points give 10 vertices 36° apart.
        double a = rot + i * kPi / points;
        double r = (i % 2 == 0) ? outer : inner;
        // After new_sub_path the first line_to starts the polygon.
        cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// ---- text -------------------------------------------------------------------------

double TextWidth(const std::string& utf8, const TextStyle& style) {
    // A 1×1 scratch surface is enough: only the path's extents are needed.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    TextPath(cr, utf8, 0, 0, style);
    double x1, y1, x2, y2;
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    // Ink box of the path, tracking included, plus the outline on both sides and the bold stroke.
    return (x2 - x1) + style.outlineWidth * 2 + style.boldness;
}

void DrawText(cairo_t* cr, const std::string& utf8, double x, double y, const TextStyle& style) {
    cairo_save(cr);
    cairo_new_path(cr);
    TextPath(cr, utf8, x, y, style);
    // The path is copied because each stroke or fill consumes it and it is replayed for every
    // layer.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (style.glow > 0) {
        // Four strokes at 0.10 alpha, widest first, overlap into a glow that is densest near the
        // glyphs; widths are outline × 2 plus glow × 2, 1.5, 1 and 0.5.
        for (int i = 4; i >= 1; --i) {
            cairo_new_path(cr);
            cairo_append_path(cr, path);
            SetColor(cr, style.glowColor, 0.10);
            cairo_set_line_width(cr, style.outlineWidth * 2 + style.glow * i / 2.0);
            cairo_stroke(cr);
        }
    }
    if (style.outlineWidth > 0) {
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        SetColor(cr, style.outline);
        // Doubled because the inner half of the stroke is covered by the fill; boldness widens it
        // to match the bolder fill.
        cairo_set_line_width(cr, style.outlineWidth * 2 + style.boldness);
        cairo_stroke(cr);
    }
    double x1, y1, x2, y2;
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    // The gradient runs from the top of the ink box to its bottom, so fill2 lands on the glyphs'
    // lowest point.
    cairo_pattern_t* grad = cairo_pattern_create_linear(0, y1, 0, y2);
    AddStop(grad, 0, style.fill);
    AddStop(grad, 1, style.fill2);
    cairo_set_source(cr, grad);
    if (style.boldness > 0) {
        cairo_set_line_width(cr, style.boldness);
        // The bold stroke uses the fill gradient and keeps the path for the fill that follows.
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    cairo_pattern_destroy(grad);
    cairo_path_destroy(path);
    cairo_restore(cr);
}

void DrawTextCentred(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& style) {
    // Ink width alone, without outline and bold, which grow evenly on both sides.
    double w = TextWidth(utf8, style) - style.outlineWidth * 2 - style.boldness;
    // Centre the ink box horizontally and the ascent/descent box vertically.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* probe = cairo_create(s);
    TextPath(probe, utf8, 0, 0, style);
    double x1, y1, x2, y2;
    cairo_path_extents(probe, &x1, &y1, &x2, &y2);
    cairo_destroy(probe);
    cairo_surface_destroy(s);
    double baseline = cy + (style.size * 0.88 - style.size * 0.12) / 2.0;
    // x1 is the ink's left offset from the pen, so starting at cx - w/2 - x1 centres the ink. The
    // baseline takes an ascent of 0.88 and a descent of 0.12 of the size, placing it size × 0.38
    // below cy; size 22 gives cy + 8.36.
    DrawText(cr, utf8, cx - w / 2 - x1, baseline, style);
}

void SaveLabel(Writer& out, const std::string& relPath, const std::string& utf8, const TextStyle& style,
               int height, int minWidth) {
    // Ink width plus glow on both sides and two pixels each side, rounded up, at least minWidth.
    // Example: width 100.3 with glow 3 gives 111.
    int w = static_cast<int>(std::ceil(TextWidth(utf8, style) + style.glow * 2 + 4));
    w = std::max(w, minWidth);
    Canvas c(w, height);
    DrawTextCentred(c.cr(), utf8, w / 2.0, height / 2.0, style);
    out.SaveImage(c, relPath);
}

void SaveLabels(Writer& out, const std::string& relPath, const Words& words, const TextStyle& style, int height,
                int minWidth) {
    SaveLabel(out, relPath, words.japanese, style, height, minWidth);
    // The English copy takes the same style, height and minimum width, under the en/ path.
    SaveLabel(out, EnglishPath(relPath), words.english, style, height, minWidth);
}

void CheckFits(Writer& out, const std::string& relPath, const std::string& utf8, const TextStyle& style,
               double room) {
    // The width includes outline and bold, as TextWidth does.
    const double w = TextWidth(utf8, style);
    if (w > room) {
        // The overflow counts as a failure though nothing is written; widths are truncated to
        // whole pixels in the message.
        out.Fail(relPath + ": \"" + utf8 + "\" is " + std::to_string(static_cast<int>(w)) + " px wide, room for " +
                 std::to_string(static_cast<int>(room)));
    }
}

}  // namespace assetgen
