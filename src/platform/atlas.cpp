/*
 * Packs rectangles into a fixed-size page in two ways. SkylinePacker keeps the page's top outline
 * as x-ordered segments covering the full width; each Place takes the lowest fit, raises the
 * outline over it and merges level neighbours. FreeRectPacker keeps maximal free rectangles,
 * splits each one a placement overlaps and drops any held inside another. A default-built packer
 * has a zero-size page and refuses everything until Reset.
 */
#include "platform/atlas.h"

#include <algorithm>

namespace plat::detail {

void SkylinePacker::Reset(int width, int height) {
    width_ = width;
    height_ = height;
    sky_.clear();
    // The outline starts as one segment at height 0 spanning the page.
    sky_.push_back({0, 0, width});
}

int SkylinePacker::FitAt(size_t i, int w, int h) const {
    int x = sky_[i].x;
    if (x + w > width_) return -1;
    int y = 0;
    int left = w;
    // Walks right from segment i until w is covered, resting on the tallest segment crossed; e.g.
    // with {0,10,30},{30,0,70}, a 40-wide rectangle at i=0 spans both and rests at y=10.
    for (size_t j = i; left > 0; ++j) {
        if (j >= sky_.size()) return -1;
        y = std::max(y, sky_[j].y);
        if (y + h > height_) return -1;
        left -= sky_[j].w;
    }
    return y;
}

bool SkylinePacker::Place(int w, int h, int* outX, int* outY) {
    if (w <= 0 || h <= 0 || w > width_ || h > height_) return false;
    size_t best = sky_.size();
    int bestY = height_;
    for (size_t i = 0; i < sky_.size(); ++i) {
        int y = FitAt(i, w, h);
        // The strict < keeps the first of equal heights, so ties go to the leftmost x.
        if (y >= 0 && y < bestY) {
            best = i;
            bestY = y;
        }
    }
    if (best == sky_.size()) return false;
    const int x = sky_[best].x;
    // The new segment covers [x, x + w) at bestY + h; the segments it hides
    // are removed or shortened.
    Segment added{x, bestY + h, w};
    size_t j = best;
    // Segments fully under [x, x+w) go; only the last one can stick out past x+w, so it is cut and
    // the loop stops.
    while (j < sky_.size() && sky_[j].x < x + w) {
        int end = sky_[j].x + sky_[j].w;
        if (end <= x + w) {
            sky_.erase(sky_.begin() + static_cast<long>(j));
        } else {
            sky_[j].w = end - (x + w);
            sky_[j].x = x + w;
            break;
        }
    }
    sky_.insert(sky_.begin() + static_cast<long>(best), added);
    // Merge neighbours at the same height.
    for (size_t k = 0; k + 1 < sky_.size();) {
        if (sky_[k].y == sky_[k + 1].y) {
            sky_[k].w += sky_[k + 1].w;
            sky_.erase(sky_.begin() + static_cast<long>(k) + 1);
        } else {
            ++k;
        }
    }
    *outX = x;
    *outY = bestY;
    return true;
}

void FreeRectPacker::Reset(int width, int height) {
    width_ = width;
    height_ = height;
    free_.clear();
    // The whole page starts as the one free rectangle.
    free_.push_back({0, 0, width, height});
}

bool FreeRectPacker::Place(int w, int h, int* outX, int* outY) {
    if (w <= 0 || h <= 0 || w > width_ || h > height_) return false;
    const Rect* best = nullptr;
    for (const Rect& f : free_) {
        if (w > f.w || h > f.h) continue;
        // Picks the fitting free rectangle with the smallest y, then the smallest x; the new
        // rectangle goes at its top-left corner.
        if (!best || f.y < best->y || (f.y == best->y && f.x < best->x)) best = &f;
    }
    if (!best) return false;
    // Copied because best points into free_, which is cleared below.
    const Rect placed{best->x, best->y, w, h};
    // Every free rectangle the new one overlaps gives way to the parts of
    // it left free on each side.
    split_.clear();
    for (const Rect& f : free_) {
        const bool apart = placed.x >= f.x + f.w || placed.x + w <= f.x || placed.y >= f.y + f.h ||
                           placed.y + h <= f.y;
        if (apart) {
            split_.push_back(f);
            continue;
        }
        // Each of the up to four pieces spans the full height or width of f, so they overlap; the
        // pass below removes any held inside another.
        if (placed.x > f.x) split_.push_back({f.x, f.y, placed.x - f.x, f.h});
        if (placed.x + w < f.x + f.w) split_.push_back({placed.x + w, f.y, f.x + f.w - placed.x - w, f.h});
        if (placed.y > f.y) split_.push_back({f.x, f.y, f.w, placed.y - f.y});
        if (placed.y + h < f.y + f.h) split_.push_back({f.x, placed.y + h, f.w, f.y + f.h - placed.y - h});
    }
    // Only maximal rectangles are kept: one inside another adds nothing.
    free_.clear();
    for (size_t i = 0; i < split_.size(); ++i) {
        const Rect& a = split_[i];
        bool inside = false;
        for (size_t j = 0; j < split_.size() && !inside; ++j) {
            if (i == j) continue;
            const Rect& b = split_[j];
            const bool within = a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
            // Of two equal rectangles the first is kept.
            const bool same = a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
            inside = within && (!same || j < i);
        }
        if (!inside) free_.push_back(a);
    }
    *outX = placed.x;
    *outY = placed.y;
    return true;
}

}  // namespace plat::detail
