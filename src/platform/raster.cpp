#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace plat::detail {
namespace {

// a * b / 255, rounded, for 8-bit values.
inline uint32_t Mul255(uint32_t a, uint32_t b) {
    const uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// A polygon edge, its end points taken in a fixed order (top first) so that
// two polygons sharing the edge compute the same crossings.
struct Edge {
    float ya, yb, xa, slope;
};

inline Edge MakeEdge(RasterPoint a, RasterPoint b) {
    if (a.y > b.y || (a.y == b.y && a.x > b.x)) std::swap(a, b);
    const float slope = b.y > a.y ? (b.x - a.x) / (b.y - a.y) : 0.0f;
    return {a.y, b.y, a.x, slope};
}

struct Mapping {
    double u0, v0;  // source point at destination (ox, oy)
    double ox, oy;
    double dudx, dudy, dvdx, dvdy;
};

// Weighted mix of two texels, weight w (0..256) on b.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t iw = 256 - w;
    const uint32_t rb = (((a & 0x00FF00FF) * iw + (b & 0x00FF00FF) * w) >> 8) & 0x00FF00FF;
    const uint32_t ag = ((((a >> 8) & 0x00FF00FF) * iw + ((b >> 8) & 0x00FF00FF) * w) >> 8) & 0x00FF00FF;
    return rb | (ag << 8);
}

// Bilinear mix of four texels with weights fu, fv (0..255) towards the second column and row.
inline uint32_t Bilerp(uint32_t t00, uint32_t t01, uint32_t t10, uint32_t t11, uint32_t fu, uint32_t fv) {
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    // Columns as 16-bit lanes: [t00 | t01] and [t10 | t11].
    const __m128i top =
        _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(t01), static_cast<int>(t00)), zero);
    const __m128i bot =
        _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(t11), static_cast<int>(t10)), zero);
    const __m128i wv = _mm_set1_epi16(static_cast<short>(fv));
    const __m128i iwv = _mm_set1_epi16(static_cast<short>(256 - fv));
    const __m128i col = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, iwv), _mm_mullo_epi16(bot, wv)), 8);
    const __m128i wu =
        _mm_set_epi16(static_cast<short>(fu), static_cast<short>(fu), static_cast<short>(fu),
                      static_cast<short>(fu), static_cast<short>(256 - fu), static_cast<short>(256 - fu),
                      static_cast<short>(256 - fu), static_cast<short>(256 - fu));
    const __m128i weighted = _mm_mullo_epi16(col, wu);
    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), 8);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero)));
#else
    return Lerp(Lerp(t00, t01, fu), Lerp(t10, t11, fu), fv);
#endif
}

// The colour channels of s times a / 256 (a in 0..256), two channels per multiply.
inline uint32_t ScaleRgb(uint32_t s, uint32_t a) {
    return ((((s & 0xFF00FF) * a) >> 8) & 0xFF00FF) | ((((s & 0x00FF00) * a) >> 8) & 0x00FF00);
}

// d + s per colour channel, saturating at 255.
inline uint32_t AddSat(uint32_t d, uint32_t s) {
    uint32_t rb = (d & 0xFF00FF) + (s & 0xFF00FF);
    uint32_t g = (d & 0x00FF00) + (s & 0x00FF00);
    const uint32_t rbOver = rb & 0x01000100, gOver = g & 0x00010000;
    rb |= rbOver - (rbOver >> 8);
    g |= gOver - (gOver >> 8);
    return (rb & 0xFF00FF) | (g & 0x00FF00);
}

// s over d with coverage a (0..256).
inline uint32_t Over(uint32_t d, uint32_t s, uint32_t a) {
    const uint32_t ia = 256 - a;
    return ((((s & 0xFF00FF) * a + (d & 0xFF00FF) * ia) >> 8) & 0xFF00FF) |
           ((((s & 0x00FF00) * a + (d & 0x00FF00) * ia) >> 8) & 0x00FF00);
}

inline uint32_t To256(uint32_t v) {
    return v + (v >> 7);
}  // 0..255 -> 0..256

// One row of pixels. Clamp: whether texel coordinates may fall outside the
// source rectangle (only near its edges); the common inner case skips it.
template <RasterBlend B, bool Bilinear, bool Tint, bool Clamp>
void Span(uint32_t* row, int x0, int x1, int64_t uf, int64_t vf, int64_t du, int64_t dv,
          const RasterSource& src, const RasterParams& prm) {
    const int uMax = src.x + src.w - 1, vMax = src.y + src.h - 1;
    const uint32_t alpha256 = To256(prm.a);
    for (int x = x0; x < x1; ++x, uf += du, vf += dv) {
        const int64_t iu = uf >> 16, iv = vf >> 16;
        uint32_t s;
        if constexpr (Bilinear) {
            int64_t ua = iu, ub = iu + 1, va = iv, vb = iv + 1;
            if constexpr (Clamp) {
                ua = std::clamp<int64_t>(ua, src.x, uMax);
                ub = std::clamp<int64_t>(ub, src.x, uMax);
                va = std::clamp<int64_t>(va, src.y, vMax);
                vb = std::clamp<int64_t>(vb, src.y, vMax);
            }
            const uint32_t* ra = src.pixels + static_cast<long>(va) * src.pitch;
            const uint32_t* rb = src.pixels + static_cast<long>(vb) * src.pitch;
            const uint32_t t00 = ra[ua], t01 = ra[ub], t10 = rb[ua], t11 = rb[ub];
            // Nothing to blend where all four neighbours are clear.
            if (B != RasterBlend::None && ((t00 | t01 | t10 | t11) >> 24) == 0) continue;
            const uint32_t fu = (static_cast<uint32_t>(uf) >> 8) & 0xFF;
            const uint32_t fv = (static_cast<uint32_t>(vf) >> 8) & 0xFF;
            s = Bilerp(t00, t01, t10, t11, fu, fv);
        } else {
            int64_t cu = iu, cv = iv;
            if constexpr (Clamp) {
                cu = std::clamp<int64_t>(cu, src.x, uMax);
                cv = std::clamp<int64_t>(cv, src.y, vMax);
            }
            s = src.pixels[cv * src.pitch + cu];
            if (B != RasterBlend::None && (s >> 24) == 0) continue;
        }
        if constexpr (Tint) {
            s = (s & 0xFF000000u) | (Mul255((s >> 16) & 0xFF, prm.r) << 16) |
                (Mul255((s >> 8) & 0xFF, prm.g) << 8) | Mul255(s & 0xFF, prm.b);
        }
        uint32_t& d = row[x];
        if constexpr (B == RasterBlend::None) {
            d = s | 0xFF000000u;
        } else {
            const uint32_t a = ((s >> 24) * alpha256) >> 8;
            if (a == 0) continue;
            const uint32_t a256 = To256(a);
            if constexpr (B == RasterBlend::Alpha) {
                d = 0xFF000000u | (a256 == 256 ? s & 0xFFFFFF : Over(d, s, a256));
            } else {
                d = 0xFF000000u | AddSat(d, ScaleRgb(s, a256));
            }
        }
    }
}

// Narrows [*kLo, *kHi] to the steps k at which (f + step * k) >> 16 lies in [lo, hi].
inline void NarrowSteps(int64_t f, int64_t step, int lo, int hi, int64_t* kLo, int64_t* kHi) {
    const int64_t minF = static_cast<int64_t>(lo) * 65536;
    const int64_t maxF = static_cast<int64_t>(hi) * 65536 + 65535;
    if (step == 0) {
        if (f < minF || f > maxF) *kHi = *kLo - 1;
        return;
    }
    // First and last k with minF <= f + step * k <= maxF.
    auto ceilDiv = [](int64_t a, int64_t b) { return a / b + ((a % b != 0) && ((a < 0) == (b < 0))); };
    auto floorDiv = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
    int64_t first, last;
    if (step > 0) {
        first = ceilDiv(minF - f, step);
        last = floorDiv(maxF - f, step);
    } else {
        first = ceilDiv(maxF - f, step);
        last = floorDiv(minF - f, step);
    }
    *kLo = std::max(*kLo, first);
    *kHi = std::min(*kHi, last);
}

template <RasterBlend B, bool Bilinear, bool Tint>
void Fill(const RasterTarget& dst, const RasterSource& src, const RasterPoint* pts, int n, const Mapping& m,
          const RasterParams& prm, int yBegin, int yEnd) {
    const int64_t du = std::llround(m.dudx * 65536.0);
    const int64_t dv = std::llround(m.dvdx * 65536.0);
    // Texel coordinates that need no clamping (bilinear reads one further).
    const int uLo = src.x, vLo = src.y;
    const int uHi = src.x + src.w - (Bilinear ? 2 : 1), vHi = src.y + src.h - (Bilinear ? 2 : 1);
    Edge edges[4];
    for (int i = 0; i < n; ++i) edges[i] = MakeEdge(pts[i], pts[(i + 1) % n]);
    for (int y = yBegin; y < yEnd; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float xl = 1e30f, xr = -1e30f;
        int hits = 0;
        for (int i = 0; i < n; ++i) {
            const Edge& e = edges[i];
            if (!(yc >= e.ya && yc < e.yb)) continue;
            const float x = e.xa + (yc - e.ya) * e.slope;
            xl = std::min(xl, x);
            xr = std::max(xr, x);
            ++hits;
        }
        if (hits < 2) continue;
        const int x0 = std::max(0, static_cast<int>(std::ceil(xl - 0.5f)));
        const int x1 = std::min(dst.w, static_cast<int>(std::ceil(xr - 0.5f)));
        if (x0 >= x1) continue;
        const double xc = x0 + 0.5;
        const double u = m.u0 + m.dudx * (xc - m.ox) + m.dudy * (yc - m.oy);
        const double v = m.v0 + m.dvdx * (xc - m.ox) + m.dvdy * (yc - m.oy);
        int64_t uf = std::llround(u * 65536.0);
        int64_t vf = std::llround(v * 65536.0);
        if constexpr (Bilinear) {
            uf -= 32768;  // sample between texel centres
            vf -= 32768;
        }
        uint32_t* row = dst.pixels + static_cast<long>(y) * dst.pitch;
        // A span whose two ends read inside the source rectangle reads
        // inside everywhere (the coordinates are linear along it).
        const int64_t last = x1 - 1 - x0;
        const int64_t ua = uf >> 16, ub = (uf + du * last) >> 16;
        const int64_t va = vf >> 16, vb = (vf + dv * last) >> 16;
        if (std::min(ua, ub) >= uLo && std::max(ua, ub) <= uHi && std::min(va, vb) >= vLo &&
            std::max(va, vb) <= vHi) {
            Span<B, Bilinear, Tint, false>(row, x0, x1, uf, vf, du, dv, src, prm);
            continue;
        }
        // Otherwise only the middle part, if any, runs without clamping.
        int64_t kLo = 0, kHi = last;
        NarrowSteps(uf, du, uLo, uHi, &kLo, &kHi);
        NarrowSteps(vf, dv, vLo, vHi, &kLo, &kHi);
        if (kLo > kHi) {
            Span<B, Bilinear, Tint, true>(row, x0, x1, uf, vf, du, dv, src, prm);
            continue;
        }
        const int mid0 = x0 + static_cast<int>(kLo), mid1 = x0 + static_cast<int>(kHi) + 1;
        Span<B, Bilinear, Tint, true>(row, x0, mid0, uf, vf, du, dv, src, prm);
        Span<B, Bilinear, Tint, false>(row, mid0, mid1, uf + du * kLo, vf + dv * kLo, du, dv, src, prm);
        Span<B, Bilinear, Tint, true>(row, mid1, x1, uf + du * (kHi + 1), vf + dv * (kHi + 1), du, dv, src,
                                      prm);
    }
}

template <RasterBlend B>
void Dispatch(const RasterTarget& dst, const RasterSource& src, const RasterPoint* pts, int n,
              const Mapping& m, const RasterParams& prm, int y0, int y1) {
    const bool tint = prm.r != 255 || prm.g != 255 || prm.b != 255;
    if (prm.bilinear) {
        if (tint) {
            Fill<B, true, true>(dst, src, pts, n, m, prm, y0, y1);
        } else {
            Fill<B, true, false>(dst, src, pts, n, m, prm, y0, y1);
        }
    } else if (tint) {
        Fill<B, false, true>(dst, src, pts, n, m, prm, y0, y1);
    } else {
        Fill<B, false, false>(dst, src, pts, n, m, prm, y0, y1);
    }
}

}  // namespace

void RasterPolygon(const RasterTarget& dst, const RasterSource& src, const RasterPoint* pts, int n,
                   const RasterPoint p[3], const RasterPoint t[3], const RasterParams& params) {
    if (n < 3 || src.w <= 0 || src.h <= 0) return;
    // Coordinates far off the screen (or not numbers at all) draw nothing.
    constexpr float kFar = 1e6f;
    for (int i = 0; i < n; ++i) {
        if (!(std::fabs(pts[i].x) < kFar && std::fabs(pts[i].y) < kFar)) return;
    }
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(p[i].x) < kFar && std::fabs(p[i].y) < kFar)) return;
    }
    // The affine map from the destination to the source, from three matching points.
    const double e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
    const double e2x = p[2].x - p[0].x, e2y = p[2].y - p[0].y;
    const double det = e1x * e2y - e2x * e1y;
    if (std::fabs(det) < 1e-9) return;
    const double f1u = t[1].x - t[0].x, f1v = t[1].y - t[0].y;
    const double f2u = t[2].x - t[0].x, f2v = t[2].y - t[0].y;
    Mapping m;
    m.u0 = t[0].x;
    m.v0 = t[0].y;
    m.ox = p[0].x;
    m.oy = p[0].y;
    m.dudx = (f1u * e2y - f2u * e1y) / det;
    m.dudy = (f2u * e1x - f1u * e2x) / det;
    m.dvdx = (f1v * e2y - f2v * e1y) / det;
    m.dvdy = (f2v * e1x - f1v * e2x) / det;
    // More than a page of texels per pixel: nothing sensible to draw.
    if (!(std::fabs(m.dudx) < kFar && std::fabs(m.dudy) < kFar && std::fabs(m.dvdx) < kFar &&
          std::fabs(m.dvdy) < kFar)) {
        return;
    }

    float ymin = pts[0].y, ymax = pts[0].y;
    for (int i = 1; i < n; ++i) {
        ymin = std::min(ymin, pts[i].y);
        ymax = std::max(ymax, pts[i].y);
    }
    const int y0 = std::max(0, static_cast<int>(std::ceil(ymin - 0.5f)));
    const int y1 = std::min(dst.h, static_cast<int>(std::ceil(ymax - 0.5f)));
    if (y0 >= y1) return;
    switch (params.blend) {
        case RasterBlend::None:
            Dispatch<RasterBlend::None>(dst, src, pts, n, m, params, y0, y1);
            break;
        case RasterBlend::Alpha:
            Dispatch<RasterBlend::Alpha>(dst, src, pts, n, m, params, y0, y1);
            break;
        case RasterBlend::Add:
            Dispatch<RasterBlend::Add>(dst, src, pts, n, m, params, y0, y1);
            break;
    }
}

}  // namespace plat::detail
