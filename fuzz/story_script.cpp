// The story script: read, then played page by page with the confirm button
// pressed every other frame and the skip button held, so that every record
// is typed onto the page, converted for drawing and turned.
#include <cstring>
#include <string_view>

#include "core/world.h"
#include "assets/sound.h"
#include "input/input.h"
#include "story/story.h"
#include "targets.h"

namespace vm::fuzz {

namespace {
constexpr int kMaxFrames = 300;
constexpr int kDone = -1;
}  // namespace

int StoryScript(const std::uint8_t* data, std::size_t size) {
    EnsureKit();
    ResetWorld();
    g_game.scene = 0;
    ResetStory();  // an empty script holds its end marker
    ParseStoryScript(std::string_view(reinterpret_cast<const char*>(data), size), g_storyScript);
    Require(g_storyScript.count >= 0 && g_storyScript.count < kStoryRecords,
            "story record count outside the table");
    for (const StoryRecord& r : g_storyScript.records) {
        Require(std::memchr(r.label, '\0', sizeof r.label) != nullptr, "a story label without its end");
        Require(std::memchr(r.text, '\0', sizeof r.text) != nullptr, "a story text without its end");
    }
    for (int frame = 0; frame < kMaxFrames && g_game.scene != kDone; ++frame) {
        const int shot = g_buttonMap[0].shot;
        const int skip = g_buttonMap[0].skip;
        g_input.padCounter[0][shot] = frame % 2 == 0 ? 1 : 0;
        g_input.padCounter[0][skip] = frame > 2 ? 2 : 0;
        PlayStory(kDone, 1);
        ClearSeRequests();
        for (const char(&row)[kStoryTextBytes] : g_storyPlayer.display) {
            Require(std::memchr(row, '\0', sizeof row) != nullptr, "a story page row without its end");
        }
    }
    return 0;
}

}  // namespace vm::fuzz
