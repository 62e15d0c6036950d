// Scripted input for headless runs.
//
// One event a line:
//   F +KEY            KEY goes down before frame F samples input
//   F -KEY            KEY is released before frame F samples input
//   F tap KEY         down in frame F, up again in frame F+1
//   F connect PADn    pad n (0 or 1) is plugged in before frame F
//   F disconnect PADn pad n is pulled out; its inputs are released
//   F type TEXT       TEXT is typed (as in the window) before frame F; "\b"
//                     in it is a Backspace, "\\" a backslash, "\v" the paste
//                     key (Ctrl+V: the clipboard's text)
// While a replay plays (--replay), the script steers its playback instead:
//   F seek N          show replay frame N (forward or back)
//   F speed S         play at S times the normal speed: 0.25 0.5 1 2 4 8
//   F pause / F resume / F step / F back
// '#' starts a comment; blank lines are ignored. Frames count from 1.
//
// KEY is a keyboard name (ESCAPE Z X C S D F A Q W I J K L SPACE LSHIFT
// LEFT RIGHT UP DOWN RETURN) or a pad input PADn:B1..PADn:B12, PADn:UP, PADn:DOWN,
// PADn:LEFT, PADn:RIGHT.
//
// Pads start disconnected, like a machine with nothing plugged in. Pressing a
// pad input (+ or tap) while that pad is not connected is an error: the
// script must connect the pad first, so that a script never silently relies
// on input the game cannot see.
//
// Within one frame the releases of the previous frame's taps come first, then
// the lines of that frame in file order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vm {

enum class InputEventKind {
    KeyDown,
    KeyUp,
    PadDown,
    PadUp,
    Connect,
    Disconnect,
    Type,  // text typed before the frame
    // Playback lines: code holds the frame sought or the speed in quarters.
    Seek,
    Speed,
    Pause,
    Resume,
    Step,
    Back,
};

inline bool IsPlaybackEvent(InputEventKind kind) {
    return kind >= InputEventKind::Seek;
}

struct InputEvent {
    int frame;
    InputEventKind kind;
    int pad;   // pad events: 0 or 1
    int code;  // key events: scan code; pad input events: bit 0..15; seek: frame; speed: quarters
    int line;  // source line, for messages
    std::string text = {};  // Type: the text, escapes taken
};

struct InputScript {
    std::vector<InputEvent> events;  // in the order they are applied
};

// Parses a script. `name` is used in messages, which read "name:line: ...".
bool ParseInputScript(std::string_view text, const std::string& name, InputScript& out, std::string& error);
// Reads and parses the file at path.
bool LoadInputScript(const std::string& path, InputScript& out, std::string& error);

// Scan code of a keyboard name, or -1.
int KeyScanCode(std::string_view name);

// Feeds a script's events into the headless backend frame by frame.
class InputPlayer {
   public:
    explicit InputPlayer(const InputScript& script) : script_(script) {}
    // Applies every event of frame `frame` (and any earlier one not yet
    // applied). Call once per frame before input is sampled.
    void Apply(int frame);

   private:
    const InputScript& script_;
    size_t next_ = 0;
};

}  // namespace vm
