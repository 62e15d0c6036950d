#pragma once

namespace vm {

// The story script and its player (operations: story/story.h).
constexpr int kStoryRecords = 128;  // the last slot only ever holds the end marker
constexpr int kStoryLabelBytes = 50;
constexpr int kStoryTextBytes = 256;
constexpr int kStoryRows = 5;

struct StoryRecord {
    char label[kStoryLabelBytes + 1];
    int overlay;     // 0 none, 1..4 storyOverlayImage
    int background;  // 1 = the stage's animated story background
    int portrait;    // 0..9
    int showPortrait;
    int spare1;
    int spare2;
    char text[kStoryTextBytes];  // Shift-JIS; "C" ends a page, "X" first ends the script
};

struct StoryScript {
    StoryRecord records[kStoryRecords];
    int count;  // records read by the last successful load
};

struct StoryPlayer {
    int line;
    int offset;
    int row;
    char display[kStoryRows][kStoryTextBytes];
    int portraitShown;
    int portraitIndex;
    int brightness;
    int sceneFrame;
    // The rows converted to UTF-8 for drawing, refreshed when a row changes.
    char displayUtf8[kStoryRows][kStoryTextBytes * 2];
};

}  // namespace vm
