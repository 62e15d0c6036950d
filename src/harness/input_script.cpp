/*
 * Parses the text input script into a list of events sorted by frame and plays that list into the
 * headless backend. ParseInputScript splits each line into words and tries the playback forms
 * first, then +KEY, -KEY, tap, type, connect and disconnect; each tap adds a release one frame
 * later. The collected lines are then sorted and checked against the pads connected at that point.
 * InputPlayer::Apply walks the sorted list with a cursor, applying everything up to the current
 * frame.
 */
#include "harness/input_script.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/headless.h"
#include "platform/platform.h"
#include "replay/theatre.h"
#include "replay/theatre_controls.h"

namespace vm {

namespace {

// Name-to-number pair, used both for keyboard scan codes and for pad direction bits.
struct KeyName {
    const char* name;
    int code;
};

// Matched exactly and case-sensitively; a name not found here is then tried as a pad input.
constexpr KeyName kKeys[] = {
    {"ESCAPE", plat::KEY_INPUT_ESCAPE}, {"Z", plat::KEY_INPUT_Z},           {"X", plat::KEY_INPUT_X},
    {"S", plat::KEY_INPUT_S},           {"D", plat::KEY_INPUT_D},           {"A", plat::KEY_INPUT_A},
    {"Q", plat::KEY_INPUT_Q},           {"W", plat::KEY_INPUT_W},           {"I", plat::KEY_INPUT_I},
    {"J", plat::KEY_INPUT_J},           {"K", plat::KEY_INPUT_K},           {"L", plat::KEY_INPUT_L},
    {"SPACE", plat::KEY_INPUT_SPACE},   {"LSHIFT", plat::KEY_INPUT_LSHIFT}, {"LEFT", plat::KEY_INPUT_LEFT},
    {"RIGHT", plat::KEY_INPUT_RIGHT},   {"UP", plat::KEY_INPUT_UP},         {"DOWN", plat::KEY_INPUT_DOWN},
    {"RETURN", plat::KEY_INPUT_RETURN}, {"C", plat::KEY_INPUT_C},           {"F", plat::KEY_INPUT_F},
};

// Pad state bits of the directions.
constexpr KeyName kPadDirections[] = {{"DOWN", 0}, {"LEFT", 1}, {"RIGHT", 2}, {"UP", 3}};

// "PAD0" / "PAD1" -> 0 / 1, otherwise -1.
int PadIndex(std::string_view s) {
    if (s == "PAD0") return 0;
    if (s == "PAD1") return 1;
    return -1;
}

// "PADn:INPUT" -> pad and bit; false if s is not a pad input.
bool ParsePadInput(std::string_view s, int& pad, int& bit) {
    // Without a colon the word is not a pad input.
    size_t colon = s.find(':');
    if (colon == std::string_view::npos) return false;
    pad = PadIndex(s.substr(0, colon));
    if (pad < 0) return false;
    std::string_view input = s.substr(colon + 1);
    for (const KeyName& d : kPadDirections) {
        if (input == d.name) {
            bit = d.code;
            return true;
        }
    }
    // Buttons B1..B12 sit on bits 4..15.
    if (input.size() < 2 || input[0] != 'B' || input[1] == '0') return false;
    int button = 0;
    auto r = std::from_chars(input.data() + 1, input.data() + input.size(), button);
    if (r.ec != std::errc() || r.ptr != input.data() + input.size() || button < 1 || button > 12)
        return false;
    // "B3" gives bit 6, and "B12" gives bit 15, the last of the 16 bits that Disconnect clears.
    bit = 4 + button - 1;
    return true;
}

// Runs of spaces and tabs separate words, and leading or trailing ones yield nothing. The views
// point into `line`, so they live only as long as the script text.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Sort key: frame, then tap releases before the lines of that frame, then
// file order.
// The text of a type line, its escapes taken ("\v" stands for the paste
// key); false for an unknown escape.
bool UnescapeTyping(std::string_view word, std::string& out) {
    // The text is a single word, so it holds no space or tab. "a\bc" gives 'a', a backspace, then
    // 'c'.
    out.clear();
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '\\') {
            out.push_back(word[i]);
            continue;
        }
        // A lone backslash at the end of the word is an error.
        if (++i == word.size()) return false;
        switch (word[i]) {
            case 'b': out.push_back('\b'); break;
            case 'v': out.push_back('\v'); break;
            case '\\': out.push_back('\\'); break;
            default: return false;
        }
    }
    return true;
}

// Within a frame, phase 0 sorts before phase 1. `order` is the source line number, so lines of one
// frame keep file order.
struct Pending {
    InputEvent event;
    int phase;  // 0 release of an earlier tap, 1 a line of the script
    int order;
};

struct PlaybackWord {
    const char* word;
    InputEventKind kind;
};

// The two-word playback forms; every other two-word line is tried as +KEY or -KEY.
constexpr PlaybackWord kPlaybackWords[] = {
    {"pause", InputEventKind::Pause},
    {"resume", InputEventKind::Resume},
    {"step", InputEventKind::Step},
    {"back", InputEventKind::Back},
};

struct SpeedName {
    const char* name;
    int quarters;
};

// Speeds in quarters of the normal rate, so "0.5" gives 2. They are matched as exact text, so
// "0.50" or "1.0" is not accepted.
constexpr SpeedName kSpeeds[] = {{"0.25", 1}, {"0.5", 2}, {"1", 4}, {"2", 8}, {"4", 16}, {"8", 32}};

// A playback line ("F seek N", "F speed S", "F pause" ...) into ev; false
// when the line is not one, or not a well-formed one.
bool ParsePlaybackLine(const std::vector<std::string_view>& words, InputEvent& ev) {
    // Expects two or three words; the caller has already checked this before words[2] is read.
    if (words.size() == 2) {
        for (const PlaybackWord& p : kPlaybackWords) {
            if (words[1] == p.word) {
                ev.kind = p.kind;
                return true;
            }
        }
        return false;
    }
    if (words[1] == "seek") {
        const std::string_view n = words[2];
        int target = 0;
        const auto r = std::from_chars(n.data(), n.data() + n.size(), target);
        // A sign, trailing characters or a negative frame make "seek 12x" false, and the caller
        // then reports a bad seek line.
        if (r.ec != std::errc() || r.ptr != n.data() + n.size() || target < 0) return false;
        ev.kind = InputEventKind::Seek;
        ev.code = target;
        return true;
    }
    if (words[1] == "speed") {
        for (const SpeedName& s : kSpeeds) {
            if (words[2] == s.name) {
                ev.kind = InputEventKind::Speed;
                ev.code = s.quarters;
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Linear search; pad inputs such as "PAD0:UP" are not keyboard names and give -1.
int KeyScanCode(std::string_view name) {
    for (const KeyName& k : kKeys) {
        if (name == k.name) return k.code;
    }
    return -1;
}

bool ParseInputScript(std::string_view text, const std::string& name, InputScript& out, std::string& error) {
    out.events.clear();
    std::vector<Pending> pending;
    int lineNo = 0;
    size_t pos = 0;
    // Builds "name:line: message" and returns false, so each `return fail(...)` ends the parse.
    auto fail = [&](int line, const std::string& message) {
        error = name + ":" + std::to_string(line) + ": " + message;
        return false;
    };

    while (pos < text.size()) {
        // A last line without '\n' is still read; a text ending in '\n' adds no empty line, since
        // pos then equals the size.
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;

        // Everything from the first '#' is cut, so a typed text cannot contain '#'.
        size_t hash = line.find('#');
        if (hash != std::string_view::npos) line = line.substr(0, hash);
        // Only one '\r' is stripped, which is enough for CRLF line ends.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) continue;

        static const char kForms[] =
            "malformed line (expected 'F +KEY', 'F -KEY', 'F tap KEY', 'F connect PADn', "
            "'F disconnect PADn', 'F type TEXT', or a playback line 'F seek N', 'F speed S', 'F pause', 'F resume', "
            "'F step', 'F back')";
        if (words.size() != 2 && words.size() != 3) return fail(lineNo, kForms);

        int frame = 0;
        std::string_view f = words[0];
        auto r = std::from_chars(f.data(), f.data() + f.size(), frame);
        // Frames run from 1 to 100000000, so the tap release at frame + 1 stays within int.
        if (r.ec != std::errc() || r.ptr != f.data() + f.size() || frame < 1 || frame > 100000000) {
            return fail(lineNo, "bad frame number '" + std::string(f) + "' (frames count from 1)");
        }

        // Starts as KeyDown, so a tap line is a press unless changed below.
        InputEvent ev{frame, InputEventKind::KeyDown, 0, 0, lineNo};
        // Playback words are parsed before key forms, so "F pause" is never read as a key. The
        // parser does not check whether a replay is playing.
        if (ParsePlaybackLine(words, ev)) {
            pending.push_back({ev, 1, lineNo});
            continue;
        }
        // A seek or speed line that failed above gets its own message rather than the general list
        // of forms.
        if (words[1] == "seek") {
            return fail(lineNo, "bad seek line (expected 'F seek N' with a replay frame N from 0 up)");
        }
        if (words[1] == "speed") {
            return fail(lineNo, "bad speed '" + std::string(words.size() == 3 ? words[2] : "") +
                                    "' (one of 0.25 0.5 1 2 4 8)");
        }
        bool tap = false;
        std::string_view key;
        if (words.size() == 2) {
            std::string_view w = words[1];
            // "+" or "-" alone is rejected.
            if (w.size() < 2 || (w[0] != '+' && w[0] != '-')) return fail(lineNo, kForms);
            ev.kind = w[0] == '+' ? InputEventKind::KeyDown : InputEventKind::KeyUp;
            key = w.substr(1);
        } else if (words[1] == "tap") {
            tap = true;
            key = words[2];
        } else if (words[1] == "type") {
            ev.kind = InputEventKind::Type;
            if (!UnescapeTyping(words[2], ev.text)) {
                return fail(lineNo, "bad escape in '" + std::string(words[2]) + "' (\\b, \\v or \\\\)");
            }
            pending.push_back({ev, 1, lineNo});
            continue;
        } else if (words[1] == "connect" || words[1] == "disconnect") {
            ev.pad = PadIndex(words[2]);
            if (ev.pad < 0) return fail(lineNo, "unknown pad '" + std::string(words[2]) + "' (PAD0 or PAD1)");
            ev.kind = words[1] == "connect" ? InputEventKind::Connect : InputEventKind::Disconnect;
            pending.push_back({ev, 1, lineNo});
            continue;
        } else {
            return fail(lineNo, kForms);
        }

        // Keyboard names take precedence. "-PAD0:UP" starts as KeyUp and becomes PadUp below.
        int code = KeyScanCode(key);
        int pad = 0, bit = 0;
        if (code >= 0) {
            ev.code = code;
        } else if (ParsePadInput(key, pad, bit)) {
            ev.pad = pad;
            ev.code = bit;
            ev.kind = ev.kind == InputEventKind::KeyDown ? InputEventKind::PadDown : InputEventKind::PadUp;
        } else {
            return fail(lineNo, "unknown key '" + std::string(key) + "'");
        }
        pending.push_back({ev, 1, lineNo});
        // With "10 tap Z" and "11 +Z", frame 11 applies the release (phase 0) first and then the
        // press, so Z ends up held.
        if (tap) {
            InputEvent up = ev;
            up.frame = frame + 1;
            up.kind = up.kind == InputEventKind::KeyDown ? InputEventKind::KeyUp : InputEventKind::PadUp;
            pending.push_back({up, 0, lineNo});
        }
    }

    // The key is frame, then phase, then line. A tap's press and release share a line number but
    // differ in frame and phase.
    std::stable_sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) {
        if (a.event.frame != b.event.frame) return a.event.frame < b.event.frame;
        if (a.phase != b.phase) return a.phase < b.phase;
        return a.order < b.order;
    });

    // Connection is tracked in applied order. A connect on a later line of the same frame comes
    // after an earlier press, so that press fails. Releases are not checked.
    bool connected[2] = {false, false};
    out.events.reserve(pending.size());
    for (const Pending& p : pending) {
        const InputEvent& ev = p.event;
        // pad is 0 or 1 here, since PadIndex and ParsePadInput accept only those.
        if (ev.kind == InputEventKind::Connect) connected[ev.pad] = true;
        if (ev.kind == InputEventKind::Disconnect) connected[ev.pad] = false;
        if (ev.kind == InputEventKind::PadDown && !connected[ev.pad]) {
            return fail(ev.line, "PAD" + std::to_string(ev.pad) + " is not connected in frame " +
                                     std::to_string(ev.frame) + " (add 'F connect PAD" +
                                     std::to_string(ev.pad) + "' before it)");
        }
        out.events.push_back(ev);
    }
    return true;
}

// A path that cannot be stat'ed falls through to fopen, which then reports the errno.
bool LoadInputScript(const std::string& path, InputScript& out, std::string& error) {
    // Only a regular file: opening a named pipe would wait for its writer.
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = path + ": cannot read the input script: not a regular file";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = path + ": cannot read the input script: " + std::strerror(errno);
        return false;
    }
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file)) > 0) text.append(buf, n);
    const bool failed = std::ferror(file) != 0;
    // errno is saved before fclose, which may change it.
    const int err = errno;
    std::fclose(file);
    if (failed) {
        error = path + ": cannot read the input script: " + std::strerror(err);
        return false;
    }
    return ParseInputScript(text, path, out, error);
}

namespace {

// Typed text, and the paste key as the window takes it: the clipboard's text.
void TypeText(const std::string& text) {
    // Each '\v' splits the text: "ab\vc" types "ab", then the clipboard's text, then "c".
    size_t from = 0;
    for (size_t paste = text.find('\v'); paste != std::string::npos; paste = text.find('\v', from)) {
        plat::headless::TypeText(text.substr(from, paste - from).c_str());
        plat::headless::TypeText(plat::GetClipboardText().c_str());
        from = paste + 1;
    }
    plat::headless::TypeText(text.substr(from).c_str());
}

}  // namespace

// The cursor only moves forward. A call for frame 9 after frame 5 applies all events of frames 6
// to 9 in order, and a call for an earlier frame applies nothing.
void InputPlayer::Apply(int frame) {
    const std::vector<InputEvent>& events = script_.events;
    for (; next_ < events.size() && events[next_].frame <= frame; ++next_) {
        const InputEvent& ev = events[next_];
        // Playback lines bring up the theatre's timeline, as its keys do.
        if (IsPlaybackEvent(ev.kind)) replay::ShowTheatreOverlay();
        switch (ev.kind) {
            case InputEventKind::KeyDown:
                plat::headless::SetKey(ev.code, true);
                break;
            case InputEventKind::KeyUp:
                plat::headless::SetKey(ev.code, false);
                break;
            case InputEventKind::PadDown:
                plat::headless::SetPadBit(ev.pad, ev.code, true);
                break;
            case InputEventKind::PadUp:
                plat::headless::SetPadBit(ev.pad, ev.code, false);
                break;
            case InputEventKind::Connect:
                plat::headless::SetPadConnected(ev.pad, true);
                break;
            case InputEventKind::Type:
                TypeText(ev.text);
                break;
            case InputEventKind::Disconnect:
                // A pulled-out pad comes back with nothing held.
                for (int bit = 0; bit < 16; ++bit) plat::headless::SetPadBit(ev.pad, bit, false);
                plat::headless::SetPadConnected(ev.pad, false);
                break;
            case InputEventKind::Seek:
                // code holds the replay frame sought.
                replay::TheTheatre().Seek(ev.code);
                break;
            case InputEventKind::Speed:
                // code holds the speed in quarters, 4 being normal speed.
                replay::TheTheatre().SetSpeed(ev.code);
                break;
            case InputEventKind::Pause:
                replay::TheTheatre().Pause();
                break;
            case InputEventKind::Resume:
                replay::TheTheatre().Resume();
                break;
            case InputEventKind::Step:
                replay::TheTheatre().StepForward();
                break;
            case InputEventKind::Back:
                replay::TheTheatre().StepBack();
                break;
        }
    }
}

}  // namespace vm
