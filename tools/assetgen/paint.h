// Drawing helpers shared by every image generator: colours, a seeded random
// source, tileable noise, a cairo canvas, text with an outline and the PNG
// writer that puts the colour key under every transparent pixel.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

namespace assetgen {

constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r, g, b;
};

// Hue in turns (0..1), saturation and value 0..1.
Rgb Hsv(double hue, double sat, double val);
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb c, double k);
inline Rgb Gray(double v) {
    return {v, v, v};
}
inline Rgb Hex(uint32_t rgb) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}

// The ten bullet hues, index = a bullet's colour column.
Rgb BulletHue(int index);

// Small deterministic generator (splitmix64); every asset seeds its own.
class Rng {
   public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next();
    double Uniform() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    int Int(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

   private:
    uint64_t state_;
};

// Value noise that wraps horizontally every `period` units (so backdrops tile).
double Noise2(double x, double y, int period, uint32_t seed);
// Fractal sum of Noise2 over `octaves`, in 0..1.
double Fbm(double x, double y, int period, uint32_t seed, int octaves);

// An ARGB cairo surface with its context. Starts fully transparent.
class Canvas {
   public:
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return w_; }
    int height() const { return h_; }

   private:
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Saves canvases under the dat directory and counts what was written.
class Writer {
   public:
    explicit Writer(std::string datDir) : root_(std::move(datDir)) {}
    // Writes PNG content to root/relPath. Fully transparent pixels get the
    // colour key as their colour, so the key and the alpha channel agree.
    void SaveImage(const Canvas& canvas, const std::string& relPath);
    // Writes raw bytes (sounds, music).
    void SaveBytes(const std::string& relPath, const void* data, size_t size);
    // Creates the folders of relPath below the root.
    std::string Prepare(const std::string& relPath);
    void Fail(const std::string& what);

    int images() const { return images_; }
    int files() const { return files_; }
    int failures() const { return failures_; }
    const std::string& root() const { return root_; }

   private:
    std::string root_;
    int images_ = 0;
    int files_ = 0;
    int failures_ = 0;
};

// Paints a strip of `count` cells of w x h laid out `cols` to a row
// (cols * w wide, ceil(count / cols) * h high) and saves it. The painter gets
// each cell with (0, 0) at the cell's top-left corner and drawing clipped to it.
using CellPainter = std::function<void(cairo_t* cr, int index)>;
void SaveStrip(Writer& out, const std::string& relPath, int count, int cols, int w, int h,
               const CellPainter& paint);
// A single image of w x h.
void SaveSingle(Writer& out, const std::string& relPath, int w, int h,
                const std::function<void(cairo_t*)>& paint);

// Per-pixel painting: `shade` gets each pixel's position and returns a colour
// and an opacity, which is laid over what the canvas already holds.
using PixelShader = std::function<void(int x, int y, Rgb& color, double& alpha)>;
void ShadePixels(const Canvas& canvas, const PixelShader& shade);

// ---- cairo shorthands ------------------------------------------------------

void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);
// Radial glow: colour at the centre fading to transparent at radius r.
void FillGlow(cairo_t* cr, double x, double y, double r, Rgb c, double alpha = 1.0, double core = 0.0);
// Vertical linear gradient over the whole rectangle, from top to bottom.
void FillVertical(cairo_t* cr, double x, double y, double w, double h, Rgb top, Rgb bottom);
void Circle(cairo_t* cr, double x, double y, double r);
void Ellipse(cairo_t* cr, double x, double y, double rx, double ry);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A regular star polygon path with `points` tips.
void Star(cairo_t* cr, double x, double y, double outer, double inner, int points, double rot);

// ---- text ---------------------------------------------------------------------

struct TextStyle {
    double size = 22;
    Rgb fill = {1, 1, 1};
    Rgb fill2 = {1, 1, 1};  // bottom colour of a vertical gradient fill
    Rgb outline = {0, 0, 0};
    double outlineWidth = 3;  // 0 = no outline
    double boldness = 0.6;    // extra stroke in the fill colour (the font has no bold face)
    double glow = 0;          // radius of a soft glow behind the text, 0 = none
    Rgb glowColor = {1, 1, 1};
    double tracking = 0;  // extra space between characters
};

// Width of the text's ink box in pixels, outline included.
double TextWidth(const std::string& utf8, const TextStyle& style);
// Draws text with its baseline starting at (x, y).
void DrawText(cairo_t* cr, const std::string& utf8, double x, double y, const TextStyle& style);
// Draws text centred horizontally on cx with the em box centred vertically on cy.
void DrawTextCentred(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& style);

// A label image: the text on a transparent canvas just large enough for it.
void SaveLabel(Writer& out, const std::string& relPath, const std::string& utf8, const TextStyle& style,
               int height, int minWidth = 0);

// ---- the English set ----------------------------------------------------------
// Every picture with words in it has an English copy of the same size and
// style, under the same name below "en/"; the game picks one by language.

struct Words {
    const char* japanese;
    const char* english;
};

inline std::string EnglishPath(const std::string& relPath) { return "en/" + relPath; }

// The label in both languages: relPath and its English copy.
void SaveLabels(Writer& out, const std::string& relPath, const Words& words, const TextStyle& style, int height,
                int minWidth = 0);

// Records a failure when text set in `style` is wider than `room` pixels: a
// picture whose words would be cut off or run into what is beside it.
void CheckFits(Writer& out, const std::string& relPath, const std::string& utf8, const TextStyle& style,
               double room);

}  // namespace assetgen
