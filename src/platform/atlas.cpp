#include "platform/atlas.h"

#include <algorithm>

namespace plat::detail {

void SkylinePacker::Reset(int width, int height) {
    width_ = width;
    height_ = height;
    sky_.clear();
    sky_.push_back({0, 0, width});
}

int SkylinePacker::FitAt(size_t i, int w, int h) const {
    int x = sky_[i].x;
    if (x + w > width_) return -1;
    int y = 0;
    int left = w;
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

}  // namespace plat::detail
