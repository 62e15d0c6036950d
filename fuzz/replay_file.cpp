// Replay files: read; a file that reads writes back to a file that reads the
// same, and its start and input are played a few frames through the input
// layer, the way playback puts them into the game. The file's check value is
// put right first, so that a changed byte reaches the fields after it rather
// than the check alone (the check itself is the unit tests' to try).
#include "replay/replay_file.h"

#include <string>
#include <string_view>

#include "core/world.h"
#include "input/input.h"
#include "platform/headless.h"
#include "replay/session.h"
#include "targets.h"

namespace vm::fuzz {

namespace {
constexpr int kFrames = 40;
}

int ReplayFile(const std::uint8_t* data, std::size_t size) {
    EnsureKit();
    plat::headless::ReleaseAll();
    std::string resealed(reinterpret_cast<const char*>(data), size);
    if (resealed.size() >= 8) {
        const uint64_t check = replay::Fnv1a64(resealed.data(), resealed.size() - 8);
        for (int i = 0; i < 8; ++i) resealed[resealed.size() - 8 + i] = static_cast<char>(check >> (8 * i));
    }
    const std::string_view bytes(resealed);
    replay::ReplayData read;
    std::string error;
    if (!replay::Decode(bytes, read, error)) {
        Require(!error.empty(), "a refused replay without a reason");
        return 0;
    }
    replay::ReplayData again;
    Require(replay::Decode(replay::Encode(read), again, error), "a replay that does not read back");
    Require(again.frames == read.frames && again.checksums == read.checksums,
            "a replay's input changed on writing");

    ResetWorld();
    // At the title a menu replay's start is put into the game at once.
    g_game.scene = SCENE_TITLE;
    replay::BeginPlayback(std::move(read), /*stopAtEnd=*/true);
    for (int frame = 0; frame < kFrames && !replay::StopLoop(); ++frame) {
        replay::BeforeStep();
        UpdateInput();
        for (int pad = 0; pad < 2; ++pad) {
            Require(PadShot(pad) >= 0 && CheckStatePad(pad, g_buttonMap[pad].pause) >= 0,
                    "a button map entry outside the pad's inputs");
        }
        replay::AfterStep();
    }
    replay::Reset();
    SetDefaultButtonMaps();
    return 0;
}

}  // namespace vm::fuzz
