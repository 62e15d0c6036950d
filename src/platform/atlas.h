// Rectangle packing for the atlas pages: a skyline packer that places each
// rectangle at the lowest free spot (then the leftmost), quick enough for
// images added one at a time; and a free-rectangle packer for a set of
// images known in advance, slower but leaving less room unused.
#pragma once

#include <cstddef>
#include <vector>

namespace plat::detail {

class SkylinePacker {
   public:
    SkylinePacker() = default;
    SkylinePacker(int width, int height) { Reset(width, height); }
    void Reset(int width, int height);
    // Finds room for a w x h rectangle; false when the page is full.
    bool Place(int w, int h, int* x, int* y);

   private:
    struct Segment {
        int x, y, w;
    };
    // Lowest y at which a rectangle of width w fits starting at segment i, or -1.
    int FitAt(size_t i, int w, int h) const;
    int width_ = 0;
    int height_ = 0;
    std::vector<Segment> sky_;
};

// Keeps every maximal free rectangle of the page and puts each rectangle
// in the one where its bottom edge lies highest (then the leftmost), so
// that room beside and under earlier rectangles is still used.
class FreeRectPacker {
   public:
    FreeRectPacker() = default;
    FreeRectPacker(int width, int height) { Reset(width, height); }
    void Reset(int width, int height);
    // Finds room for a w x h rectangle; false when the page is full.
    bool Place(int w, int h, int* x, int* y);

   private:
    struct Rect {
        int x, y, w, h;
    };
    std::vector<Rect> free_;
    std::vector<Rect> split_;  // scratch for Place
    int width_ = 0;
    int height_ = 0;
};

}  // namespace plat::detail
