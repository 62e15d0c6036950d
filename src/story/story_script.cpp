#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/byte_reader.h"
#include "platform/platform.h"
#include "story/story.h"
#include "story/story_english.h"

namespace vm {


namespace {

// A script holds at most this many records; the slot after the last one
// read takes the end marker.
constexpr int kMaxStoryRecords = kStoryRecords - 1;

void SetEndMarker(StoryRecord& record) {
    std::memset(&record, 0, sizeof record);
    record.text[0] = 'X';
}

// Skips the rest of a comment line. Returns false at the end of the file.
bool SkipComment(plat::ByteReader& in) {
    for (;;) {
        const int c = in.Getc();
        if (c < 0) return false;
        if (c == '\n') return true;
    }
}

// Reads the label up to its "," or 50 bytes; a "/" comments out the rest of
// its line and the label goes on at the next line. Returns false when the
// file ends first (no record).
bool ReadLabel(plat::ByteReader& in, StoryRecord& record) {
    int length = 0;
    for (;;) {
        const int c = in.Getc();
        if (c < 0) return false;
        if (c == '/') {
            if (!SkipComment(in)) return false;
            continue;
        }
        if (c == ',') break;
        record.label[length++] = static_cast<char>(c);
        if (length == kStoryLabelBytes) break;
    }
    record.label[length] = '\0';
    return true;
}

// One-character field followed by one separator character.
int ReadDigitField(plat::ByteReader& in) {
    const int c = in.Getc();
    in.Getc();
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

}  // namespace

void ResetStory() {
    std::memset(&g_storyScript, 0, sizeof g_storyScript);
    // Before any script is loaded the scene has nothing to show: the end
    // marker ends it at once.
    SetEndMarker(g_storyScript.records[0]);
    std::memset(&g_storyPlayer, 0, sizeof g_storyPlayer);
}

void LoadStory(int stageIndex, int chapter) {
    g_storyPlayer.sceneFrame = 0;
    g_storyPlayer.brightness = 0;

    // The English text goes with the script and is only drawn; it is read
    // here, in whichever language, so that switching languages between
    // scenes finds it ready.
    LoadEnglishStory(stageIndex, chapter);

    char path[64];
    std::snprintf(path, sizeof path, "dat/adv/%d_%d.str", stageIndex, chapter);
    std::string bytes;
    if (!plat::ReadWholeFile(path, bytes)) {
        plat::printfDx("adv read_error\n");
        return;
    }
    ParseStoryScript(bytes, g_storyScript);
}

void ParseStoryScript(std::string_view bytes, StoryScript& script) {
    plat::ByteReader in(bytes);
    int count = 0;
    while (!in.Eof() && count < kMaxStoryRecords) {
        StoryRecord& record = script.records[count];
        std::memset(&record, 0, sizeof record);
        if (!ReadLabel(in, record)) break;
        record.overlay = ReadDigitField(in);
        record.background = ReadDigitField(in);
        record.portrait = ReadDigitField(in);
        record.showPortrait = ReadDigitField(in);
        record.spare1 = ReadDigitField(in);
        record.spare2 = ReadDigitField(in);
        if (in.Gets(record.text, kStoryTextBytes) < 0) record.text[0] = '\0';
        ++count;
    }
    SetEndMarker(script.records[count]);
    script.count = count;
}

}  // namespace vm
