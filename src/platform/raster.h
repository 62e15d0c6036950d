// A small software rasterizer for textured polygons, used by the headless
// backend to draw images straight into its 640x480 surface. SDL's software
// renderer handles rotated and blended sprites through a generic per-pixel
// path that is several times too slow for a frame of a few thousand
// bullets; this one does the few cases the game needs (nearest or bilinear
// sampling; opaque, alpha or additive blending; colour modulation) with
// fixed-point stepping and no allocation.
#pragma once

#include <cstdint>

namespace plat::detail {

struct RasterTarget {
    uint32_t* pixels;  // xRGB, 8 bits per channel
    int pitch;         // in pixels
    int w, h;
};

struct RasterSource {
    const uint32_t* pixels;  // ARGB, 8 bits per channel
    int pitch;               // in pixels
    int x, y, w, h;          // the rectangle that may be sampled
};

enum class RasterBlend { None, Alpha, Add };

struct RasterParams {
    RasterBlend blend = RasterBlend::Alpha;
    uint8_t r = 255, g = 255, b = 255, a = 255;  // colour and alpha modulation
    bool bilinear = false;
};

struct RasterPoint {
    float x, y;
};

// Maps the destination triangle (p0, p1, p2) onto the source points
// (t0, t1, t2) and fills the convex polygon pts[0..n-1] (3 or 4 points, in
// order around it) with that affine mapping. Pixels whose centres lie
// inside are drawn; an edge shared by two polygons is drawn once.
void RasterPolygon(const RasterTarget& dst, const RasterSource& src, const RasterPoint* pts, int n,
                   const RasterPoint p[3], const RasterPoint t[3], const RasterParams& params);

}  // namespace plat::detail
