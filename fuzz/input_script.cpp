// The harness's input script: parsed, then played into the headless kit for
// the frames it names (up to a bound), reading the keyboard and pads each frame.
#include "harness/input_script.h"

#include <algorithm>
#include <string>
#include <string_view>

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
    ResetInput();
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
    const int last = script.events.empty() ? 1 : std::min(script.events.back().frame, kMaxFrames);
    for (int frame = 1; frame <= last; ++frame) {
        player.Apply(frame);
        UpdateKeyboard();
        UpdatePad(0);
        UpdatePad(1);
    }
    return 0;
}

}  // namespace vm::fuzz
