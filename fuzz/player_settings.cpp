// The player's own settings files beside config.cfg: the chosen keys
// (keys.cfg), the assist options (assist.cfg) and the rapid-fire buttons
// (rapidfire.cfg). Each is read, written back and read again to the same
// values, and what it reads is what the game can use.
#include <string>
#include <string_view>

#include "assist/assist.h"
#include "input/config.h"
#include "input/key_bindings.h"
#include "targets.h"

namespace vm::fuzz {

namespace {

std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace

int KeysFile(const std::uint8_t* data, std::size_t size) {
    const KeyBindings keys = ParseKeyBindings(Bytes(data, size));
    const std::string written = FormatKeyBindings(keys);
    Require(FormatKeyBindings(ParseKeyBindings(written)) == written, "chosen keys that do not read back");
    return 0;
}

int AssistFile(const std::uint8_t* data, std::size_t size) {
    const AssistOptions options = ParseAssistOptions(Bytes(data, size));
    const std::string written = FormatAssistOptions(options);
    Require(FormatAssistOptions(ParseAssistOptions(written)) == written, "assist options that do not read back");
    return 0;
}

int RapidFireFile(const std::uint8_t* data, std::size_t size) {
    int buttons[2];
    ParseRapidFireButtons(Bytes(data, size), buttons);
    for (int b : buttons) Require(b == kNoButton || (b >= 4 && b < 16), "a rapid-fire button the pad does not have");
    const std::string written = FormatRapidFireButtons(buttons);
    int again[2];
    ParseRapidFireButtons(written, again);
    Require(again[0] == buttons[0] && again[1] == buttons[1], "rapid-fire buttons that do not read back");
    return 0;
}

}  // namespace vm::fuzz
