// The page of a story script the player is on, counted in typing frames.
// The English text of a page is revealed by this count, so that it takes the
// very frames its Japanese page takes.
#pragma once

#include "core/story_records.h"

namespace vm {

// Bytes the typing takes for the character at `offset` of a record's text:
// two (a full-width character), or one for a lone byte at the very end, so
// that the reader never steps over the end of the text.
inline int StoryCharBytes(const char* text, int offset) {
    return text[offset + 1] == '\0' ? 1 : 2;
}

struct StoryPage {
    int first = 0;   // its first record
    int last = -1;   // its last record: the one with the "C", or the last before the script ends
    int frames = 0;  // typing frames the whole page takes: one a character, one a change of record
    int typed = 0;   // how many of them are done
};

// The page that holds the player's current record. At the script's end
// marker the page is empty (last < first).
StoryPage CurrentStoryPage(const StoryScript& script, const StoryPlayer& player);

}  // namespace vm
