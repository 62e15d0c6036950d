#include "story/story_page.h"

namespace vm {
namespace {

bool IsEndMarker(const StoryRecord& record) {
    return record.text[0] == 'X';
}

struct Walk {
    int chars = 0;         // characters typed before the stop
    bool pageEnd = false;  // stopped at the page's "C"
};

// Walks a record's text the way the typing does, up to its "C", its end or
// the byte offset `until`, whichever comes first.
Walk WalkRecord(const StoryRecord& record, int until = kStoryTextBytes) {
    Walk walk;
    int offset = 0;
    while (offset < until && offset < kStoryTextBytes) {
        const char c = record.text[offset];
        if (c == '\0') break;
        if (c == 'C') {
            walk.pageEnd = true;
            break;
        }
        offset += StoryCharBytes(record.text, offset);
        walk.chars += 1;
    }
    return walk;
}

}  // namespace

StoryPage CurrentStoryPage(const StoryScript& script, const StoryPlayer& player) {
    StoryPage page;
    const int line = player.line >= 0 && player.line < kStoryRecords ? player.line : kStoryRecords - 1;
    if (IsEndMarker(script.records[line]) && player.offset == 0) {
        page.first = line;
        page.last = line - 1;
        return page;
    }
    page.first = line;
    while (page.first > 0 && !WalkRecord(script.records[page.first - 1]).pageEnd) --page.first;
    page.last = line;
    while (!WalkRecord(script.records[page.last]).pageEnd && page.last + 1 < kStoryRecords &&
           !IsEndMarker(script.records[page.last + 1])) {
        ++page.last;
    }
    // A change of record takes a frame of its own.
    for (int i = page.first; i <= page.last; ++i) {
        const int chars = WalkRecord(script.records[i]).chars;
        page.frames += chars + (i < page.last ? 1 : 0);
        if (i < line) page.typed += chars + 1;
    }
    page.typed += WalkRecord(script.records[line], player.offset).chars;
    return page;
}

}  // namespace vm
