// The English texts of the story scenes.
//
// The world always plays the Japanese script: its typing, page turns and
// timing decide every frame, whatever the language. The English script of a
// scene mirrors it record for record (same labels) and is only drawn: each
// page is laid out by words inside the text panel and revealed in proportion
// to how far its Japanese page has been typed, so it appears over exactly
// the frames the Japanese page takes. The English scripts live outside the
// world, in "dat/adv_en/<stage>_<chapter>.str" (UTF-8), one kept for each
// stage and chapter.
#pragma once

#include <string_view>
#include <vector>

#include "core/story_records.h"

namespace vm {

// Reads the English script of this stage and chapter (read along with the
// Japanese one). A missing file leaves no English text for that scene.
void LoadEnglishStory(int stageIndex, int chapter);

// The English script read for this stage and chapter, or null.
const StoryScript* EnglishStory(int stageIndex, int chapter);

// Where story text is drawn: inside the text panel's inner frame (drawn with
// the portraits, at x 13..626 and y 335..472), right of the portrait's bust.
// The first row is at the top; a row's line of text must end left of the
// right edge and its box above the bottom edge.
constexpr int kStoryTextLeft = 140, kStoryTextTop = 340, kStoryTextRight = 620, kStoryTextBottom = 470;

// One row of English text as it is drawn in this frame.
struct EnglishRow {
    int x, y;
    std::string_view text;  // UTF-8, inside the English script's record
};

// The rows of the page's English text revealed so far, laid out in `font`.
// The page's characters appear in proportion to the typing frames its
// Japanese page has had: none before the first, all from the frame the
// Japanese page is complete. False, with no rows, when the English script
// has not got the page (its records carry other labels) or the player is at
// the script's end.
bool EnglishStoryRows(const StoryScript& japanese, const StoryPlayer& player, int stageIndex, int chapter, int font,
                      std::vector<EnglishRow>& rows);

// The font of the English story text: the Latin face, or the text font when
// there is none.
int EnglishStoryFont();

// Draws the English text of the page the player is on in this scene, if the
// English script has that page (its records carry the same labels). Returns
// false when it has not; the Japanese text is drawn then.
bool DrawEnglishStoryPage(const StoryScript& japanese, const StoryPlayer& player, int stageIndex, int chapter);

}  // namespace vm
