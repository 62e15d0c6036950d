// The harness's input script: parsed, then played into the headless kit,
// reading the keyboard and pads in each frame that has events (up to a
// bound). Frames without events change nothing the script set, so they are
// skipped: events far into a long script still reach the kit.
#include "harness/input_script.h"

#include <string>
#include <string_view>

#include "core/world.h"
#include "input/input.h"
#include "platform/headless.h"
#include "targets.h"

namespace vm::fuzz {

namespace {
constexpr int kMaxFrames = 64;
}

int InputScript(const std::uint8_t* data, std::size_t size) {
    EnsureKit();
    plat::headless::ReleaseAll();
    plat::headless::SetPadConnected(0, false);
    plat::headless::SetPadConnected(1, false);
    ResetWorld();
    vm::InputScript script;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!ParseInputScript(text, "fuzz", script, error)) {
        Require(!error.empty(), "a refused input script without a message");
        return 0;
    }
    for (const InputEvent& ev : script.events) {
        Require(ev.frame >= 1, "an input event before the first frame");
        Require(ev.code >= 0 && ev.code < 256, "an input event with no key or pad input");
    }
    InputPlayer player(script);
    int stepped = 0;
    for (std::size_t i = 0; i < script.events.size() && stepped < kMaxFrames; ++i) {
        const int frame = script.events[i].frame;
        if (i + 1 < script.events.size() && script.events[i + 1].frame == frame) continue;
        player.Apply(frame);
        UpdateInput();
        stepped += 1;
    }
    return 0;
}

}  // namespace vm::fuzz
