/*
 * Turns argv into an Options record by table lookup, then checks how the options combine. Each
 * argument is matched by name against kOptionRows. Its value comes from "--name=value" or from the
 * next argument. The row's apply function checks that value and writes it into Options. The given
 * array records which rows appeared, and the checks after the loop read it through was(). The
 * first broken rule ends parsing with a one-line message.
 */
#include "harness/options.h"

#include <charconv>
#include <string_view>

#include "net/join_code.h"

namespace vm {

namespace {

// A whole decimal integer in [lo, hi], nothing else.
bool ParseInt(std::string_view text, long long lo, long long hi, long long& value) {
    // from_chars takes no sign '+' and no spaces, and out-of-range text fails with an error code.
    // Requiring ptr == end rejects trailing junk such as "12x".
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && value >= lo && value <= hi;
}

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// A whole number option: `needs` is the start of its error message.
bool Whole(std::string_view value, long long lo, long long hi, const char* needs, int& field, std::string& error) {
    long long n = 0;
    if (!ParseInt(value, lo, hi, n)) {
        error = std::string(needs) + ", not " + Quoted(value);
        return false;
    }
    // Every caller passes hi no larger than 100000000, so the cast to int keeps the value.
    field = static_cast<int>(n);
    return true;
}

// A file or folder option; an empty value is refused with `needs`.
bool NonEmpty(std::string_view value, const char* needs, std::string& field, std::string& error) {
    if (value.empty()) {
        error = needs;
        return false;
    }
    field = value;
    return true;
}

// Only Once rows are refused when repeated. Switches may repeat, and Repeated rows collect every
// value.
enum class Arg {
    None,      // a switch: "--name" only
    Once,      // "--name VALUE" or "--name=VALUE", at most once
    Repeated,  // a value, as often as wanted
};

// One option: its name, what it takes, and what it sets. `apply` gets the
// value (empty for a switch) and reports a bad one in `error`.
struct OptionRow {
    const char* name;
    Arg arg;
    // The captureless lambdas in the table convert to this pointer. Switches return the assigned
    // true as their result.
    bool (*apply)(std::string_view value, Options& out, std::string& error);
};

bool PickScreen(ScreenChoice choice, Options& out, std::string& error) {
    // Repeating the same choice is accepted. Only a switch to the opposite screen mode fails.
    if (out.screen != ScreenChoice::Ask && out.screen != choice) {
        error = "--windowed and --fullscreen exclude each other";
        return false;
    }
    out.screen = choice;
    return true;
}

using V = std::string_view;
using E = std::string;

const OptionRow kOptionRows[] = {
    {"--help", Arg::None, [](V, Options& o, E&) { return o.help = true; }},
    {"-h", Arg::None, [](V, Options& o, E&) { return o.help = true; }},
    {"--version", Arg::None, [](V, Options& o, E&) { return o.version = true; }},
    {"--headless", Arg::None, [](V, Options& o, E&) { return o.headless = true; }},
    {"--windowed", Arg::None, [](V, Options& o, E& e) { return PickScreen(ScreenChoice::Windowed, o, e); }},
    {"--fullscreen", Arg::None, [](V, Options& o, E& e) { return PickScreen(ScreenChoice::Fullscreen, o, e); }},
    {"--autopilot", Arg::None, [](V, Options& o, E&) { return o.autopilot = true; }},
    {"--no-exit", Arg::None, [](V, Options& o, E&) { return o.noExit = true; }},
    {"--sync-test", Arg::Once,
     [](V v, Options& o, E& e) { return Whole(v, 1, 8, "--sync-test needs a number of frames from 1 to 8", o.syncTest, e); }},
    {"--net-host", Arg::Once,
     [](V v, Options& o, E& e) {
         return Whole(v, 1, 65535, "--net-host needs a UDP port from 1 to 65535", o.netHostPort, e);
     }},
    {"--net-join", Arg::Once,
     [](V v, Options& o, E& e) {
         std::string hostPort, code, why;
         if (!net::SplitJoinAddress(v, hostPort, code, why)) {
             e = "--net-join: " + why;
             return false;
         }
         // The port follows the last colon. A colon at position 0 means an empty host, so ":7000"
         // is refused while "h:7000" gives port 7000.
         const size_t colon = hostPort.rfind(':');
         long long port = 0;
         if (colon == V::npos || colon == 0 || !ParseInt(V(hostPort).substr(colon + 1), 1, 65535, port)) {
             e = "--net-join needs HOST:PORT or HOST:PORT/CODE with a port from 1 to 65535, not " + Quoted(v);
             return false;
         }
         o.netJoin = hostPort;
         o.netCode = code;
         return true;
     }},
    {"--net-code", Arg::Once,
     [](V v, Options& o, E& e) {
         if (net::ReadJoinCode(v, o.netCode)) return true;
         e = "--net-code needs " + std::to_string(net::kMinJoinCode) + " to " + std::to_string(net::kMaxJoinCode) +
             " letters or digits, not " + Quoted(v);
         return false;
     }},
    {"--no-port-mapping", Arg::None, [](V, Options& o, E&) {
         o.portMapping = false;
         return true;
     }},
    {"--lang", Arg::Once,
     [](V v, Options& o, E& e) {
         o.languageGiven = true;
         // ParseLanguageCode takes a C string, so the view is copied into a terminated string.
         // languageGiven is set even when the code is rejected, but parsing then stops anyway.
         if (ParseLanguageCode(std::string(v).c_str(), o.language)) return true;
         e = "--lang needs ja or en, not " + Quoted(v);
         return false;
     }},
    {"--net-delay", Arg::Once,
     [](V v, Options& o, E& e) { return Whole(v, 0, 8, "--net-delay needs a number of frames from 0 to 8", o.netDelay, e); }},
    {"--frames", Arg::Once,
     [](V v, Options& o, E& e) {
         return Whole(v, 1, 100000000, "--frames needs a whole number of frames from 1 up", o.frames, e);
     }},
    {"--seed", Arg::Once,
     [](V v, Options& o, E& e) {
         long long n = 0;
         o.seedGiven = true;
         // UINT32_MAX fits in long long, so the whole unsigned range parses and then casts
         // exactly.
         if (!ParseInt(v, 0, UINT32_MAX, n)) {
             e = "--seed needs a whole number from 0 to 4294967295, not " + Quoted(v);
             return false;
         }
         o.seed = static_cast<uint32_t>(n);
         return true;
     }},
    {"--dat", Arg::Once, [](V v, Options& o, E& e) { return NonEmpty(v, "--dat needs a directory", o.datDir, e); }},
    {"--input", Arg::Once, [](V v, Options& o, E& e) { return NonEmpty(v, "--input needs a file", o.inputPath, e); }},
    {"--practice", Arg::Once,
     [](V v, Options& o, E& e) {
         const size_t colon = v.find(':');
         const V kind = v.substr(0, colon);
         long long n = 0;
         // The colon check comes first, so kind is only used when a colon exists. For example,
         // "stage:3" sets Stage 3, while "boss:7" and "stage" are refused.
         if (colon == V::npos || (kind != "stage" && kind != "boss") || !ParseInt(v.substr(colon + 1), 0, 6, n)) {
             e = "--practice needs stage:K or boss:K with K from 0 to 6, not " + Quoted(v);
             return false;
         }
         o.practice = kind == "stage" ? PracticeKind::Stage : PracticeKind::Boss;
         o.practiceStage = static_cast<int>(n);
         return true;
     }},
    {"--players", Arg::Once,
     [](V v, Options& o, E& e) {
         o.playersGiven = true;
         return Whole(v, 1, 2, "--players needs 1 or 2", o.players, e);
     }},
    {"--shot", Arg::Repeated,
     [](V v, Options& o, E& e) {
         // Only the first colon splits, so a path may hold colons. For example, "120:a:b.png"
         // gives frame 120 and path "a:b.png". Requiring colon + 1 < size refuses an empty path.
         const size_t colon = v.find(':');
         long long frame = 0;
         if (colon == V::npos || colon + 1 >= v.size() || !ParseInt(v.substr(0, colon), 1, 100000000, frame)) {
             e = "--shot needs F:PATH with a frame from 1 up and a file, not " + Quoted(v);
             return false;
         }
         o.shots.push_back({static_cast<int>(frame), std::string(v.substr(colon + 1))});
         return true;
     }},
    {"--state-out", Arg::Once, [](V v, Options& o, E& e) { return NonEmpty(v, "--state-out needs a file", o.stateOut, e); }},
    {"--trace", Arg::Once, [](V v, Options& o, E& e) { return NonEmpty(v, "--trace needs a file", o.tracePath, e); }},
    {"--scale", Arg::Once,
     [](V v, Options& o, E& e) { return Whole(v, 1, 8, "--scale needs a whole number from 1 to 8", o.scale, e); }},
    // Practice start values and assist options.
    {"--practice-power", Arg::Once,
     [](V v, Options& o, E& e) {
         return Whole(v, 0, 999, "--practice-power needs a whole number from 0 to 999", o.practicePower, e);
     }},
    {"--practice-lives", Arg::Once,
     [](V v, Options& o, E& e) {
         return Whole(v, 1, 9, "--practice-lives needs a whole number from 1 to 9", o.practiceLives, e);
     }},
    {"--assist-hitbox", Arg::None, [](V, Options& o, E&) { return o.assistHitBoxes = true; }},
    {"--assist-no-shake", Arg::None, [](V, Options& o, E&) { return o.assistNoShake = true; }},
    {"--assist-soft-flash", Arg::None, [](V, Options& o, E&) { return o.assistSoftFlash = true; }},
    {"--assist-boss-gauge", Arg::None, [](V, Options& o, E&) { return o.assistBossGauge = true; }},
    {"--assist-speed", Arg::Once,
     [](V v, Options& o, E& e) {
         long long n = 0;
         // The range check runs before the membership test. Values such as 80 pass ParseInt but
         // are then refused.
         if (!ParseInt(v, 50, 100, n) || (n != 100 && n != 75 && n != 50)) {
             e = "--assist-speed needs 100, 75 or 50, not " + Quoted(v);
             return false;
         }
         o.assistSpeed = static_cast<int>(n);
         return true;
     }},
    {"--record", Arg::Once, [](V v, Options& o, E& e) { return NonEmpty(v, "--record needs a file", o.recordPath, e); }},
    {"--replay", Arg::Once, [](V v, Options& o, E& e) { return NonEmpty(v, "--replay needs a file", o.replayPath, e); }},
    {"--seek", Arg::Once,
     [](V v, Options& o, E& e) {
         return Whole(v, 0, 100000000, "--seek needs a replay frame from 0 up", o.seek, e);
     }},
    {"--take-over", Arg::Once,
     [](V v, Options& o, E& e) {
         return Whole(v, 0, 100000000, "--take-over needs a replay frame from 0 up", o.takeOver, e);
     }},
    {"--video", Arg::Once, [](V v, Options& o, E& e) { return NonEmpty(v, "--video needs a file", o.videoPath, e); }},
    {"--video-scale", Arg::Once,
     [](V v, Options& o, E& e) { return Whole(v, 1, 3, "--video-scale needs 1, 2 or 3", o.videoScale, e); }},
    {"--video-quality", Arg::Once,
     [](V v, Options& o, E& e) {
         const char* names[] = {"low", "normal", "high"};
         for (int k = 0; k < 3; ++k) {
             if (v == names[k]) {
                 // The index into names becomes the quality: low 0, normal 1, high 2.
                 o.videoQuality = k;
                 return true;
             }
         }
         e = "--video-quality needs low, normal or high, not " + Quoted(v);
         return false;
     }},
    {"--force", Arg::None, [](V, Options& o, E&) { return o.force = true; }},
};
// This count sizes the given array in ParseOptions, which keeps one flag per row.
constexpr int kOptionCount = sizeof kOptionRows / sizeof kOptionRows[0];

// Lookup is a linear scan by exact name. It returns -1 for an unknown name.
int RowOf(std::string_view name) {
    for (int k = 0; k < kOptionCount; ++k) {
        if (name == kOptionRows[k].name) return k;
    }
    return -1;
}

}  // namespace

const char* UsageText() {
    return "usage: valtmire [--windowed | --fullscreen] [--scale N] [--practice stage:K|boss:K]\n"
           "                [--players 1|2] [--autopilot] [--record FILE | --replay FILE]\n"
           "                [--practice-power N] [--practice-lives N] [--assist-hitbox]\n"
           "                [--assist-no-shake] [--assist-soft-flash] [--assist-speed 100|75|50]\n"
           "                [--assist-boss-gauge] [--lang ja|en]\n"
           "       valtmire [--headless --frames N] --net-host PORT [--net-code CODE]\n"
           "                [--practice stage:K|boss:K] [--seed S] [--net-delay D]\n"
           "                [--autopilot | --input FILE] [--lang ja|en] [--no-port-mapping]\n"
           "       valtmire [--headless --frames N] --net-join HOST:PORT[/CODE] [--net-delay D]\n"
           "                [--autopilot | --input FILE] [--lang ja|en]\n"
           "       valtmire --headless --frames N [--seed S] [--dat DIR] [--input FILE]\n"
           "                [--practice stage:K|boss:K] [--players 1|2] [--autopilot]\n"
           "                [--shot F:PATH]... [--state-out PATH] [--trace PATH] [--record FILE]\n"
           "                [--no-exit] [--sync-test N]\n"
           "                [--practice-power N] [--practice-lives N] [--assist-hitbox]\n"
           "                [--assist-no-shake] [--assist-soft-flash] [--assist-speed 100|75|50]\n"
           "                [--assist-boss-gauge] [--lang ja|en]\n"
           "       valtmire --headless --replay FILE [--frames N] [--dat DIR]\n"
           "                [--shot F:PATH]... [--state-out PATH] [--trace PATH] [--sync-test N]\n"
           "                [--seek N] [--input FILE (playback lines)] [--lang ja|en]\n"
           "       valtmire --headless --replay FILE --take-over N [--autopilot | --input FILE]\n"
           "                [--record OUT] [--frames N] [--state-out PATH] [--trace PATH]\n"
           "       valtmire [--headless] --replay FILE --video OUT.webm [--video-scale 1|2|3]\n"
           "                [--video-quality low|normal|high] [--force] [--frames N] [--dat DIR]\n"
           "                [--shot F:PATH]... [--state-out PATH] [--trace PATH] [--lang ja|en]\n"
           "       valtmire --version\n";
}

bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
    // Options are reset first so that no value from an earlier parse survives.
    out = Options{};
    bool given[kOptionCount] = {};

    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string_view name = arg, value;
        bool inlineValue = false;
        // Only arguments longer than "--" are split at '='. A lone "--" is therefore reported as
        // an unknown option, and "-h=x" stays whole and fails the same way.
        if (arg.size() > 2 && arg.substr(0, 2) == "--") {
            const size_t eq = arg.find('=');
            if (eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                inlineValue = true;
            }
        }
        const int k = RowOf(name);
        if (k < 0) {
            // Text starting with '-', other than a lone "-", counts as an option name. Anything
            // else, such as "foo", is a stray argument.
            error = arg.size() > 1 && arg[0] == '-' ? "unknown option " + Quoted(name) : "unexpected argument " + Quoted(arg);
            return false;
        }
        const OptionRow& row = kOptionRows[k];
        if (row.arg == Arg::None) {
            // "--headless=" also fails here, since an empty inline value still counts as given.
            if (inlineValue) {
                error = std::string(name) + " takes no value";
                return false;
            }
        } else {
            if (row.arg == Arg::Once && given[k]) {
                error = std::string(name) + " given twice";
                return false;
            }
            // The value comes from "--name=value" or the next argument.
            if (!inlineValue) {
                if (i + 1 >= argc) {
                    error = std::string(name) + " needs a value";
                    return false;
                }
                // The next argument is taken as is, even if it looks like an option. For example,
                // "--dat --headless" sets datDir to "--headless".
                value = argv[++i];
            }
        }
        // The flag is set before apply runs, but a failing apply stops parsing, so a flag for a
        // bad value is never read.
        given[k] = true;
        if (!row.apply(value, out, error)) return false;
    }
    // Each name looked up here must be a row in kOptionRows.
    auto was = [&](std::string_view name) { return given[RowOf(name)]; };

    // --help and --version skip every combination rule, so they succeed alongside otherwise
    // conflicting options.
    if (out.help || out.version) return true;
    const bool replayGiven = was("--replay"), inputGiven = was("--input"), practiceGiven = was("--practice");
    const bool hostGiven = was("--net-host"), joinGiven = was("--net-join"), syncGiven = was("--sync-test");
    const bool seekGiven = was("--seek"), takeOverGiven = was("--take-over");
    if ((seekGiven || takeOverGiven) && !replayGiven) {
        error = "--seek and --take-over need --replay";
        return false;
    }
    if (seekGiven && takeOverGiven) {
        error = "--seek and --take-over exclude each other";
        return false;
    }
    if (replayGiven) {
        // A replay brings its own input, seed and start; a script may steer
        // its playback, and the bot or a script plays on after a take-over.
        if (!takeOverGiven && (was("--record") || out.autopilot)) {
            error = "--replay excludes --record and --autopilot (except with --take-over)";
            return false;
        }
        if (out.seedGiven || practiceGiven || out.playersGiven) {
            error = "--replay takes the seed, practice and players from the replay file";
            return false;
        }
    }
    if (was("--video")) {
        // A video is made from a replay, without a window: --video implies --headless.
        if (!replayGiven) {
            error = "--video needs --replay FILE";
            return false;
        }
        if (out.Online() || syncGiven || out.noExit) {
            error = "--video excludes online play, --sync-test and --no-exit";
            return false;
        }
        // Forcing headless here means the window-option and --frames checks below treat a video
        // run as headless. Because --replay is given, --frames may be left out.
        out.headless = true;
    } else if (was("--video-scale") || was("--video-quality") || was("--force")) {
        error = "--video-scale, --video-quality and --force need --video";
        return false;
    }
    if (hostGiven && joinGiven) {
        error = "--net-host and --net-join exclude each other";
        return false;
    }
    if (was("--net-code") && !hostGiven) {
        error = "--net-code is the host's (a joiner gives the code as --net-join HOST:PORT/CODE)";
        return false;
    }
    if (was("--net-delay") && !out.Online()) {
        error = "--net-delay needs --net-host or --net-join";
        return false;
    }
    if (joinGiven && (practiceGiven || out.seedGiven || out.playersGiven)) {
        error = "--net-join takes the start, seed and players from the host";
        return false;
    }
    // Online() is true for a host port above 0 or a non-empty join address.
    if (out.Online()) {
        if (out.playersGiven) {
            error = "--players: an online game is always played by two";
            return false;
        }
        if (replayGiven || syncGiven || out.noExit) {
            error = "--replay, --sync-test and --no-exit are not for an online game";
            return false;
        }
    }
    if (out.headless) {
        // --frames is the only way frames becomes nonzero, since its minimum is 1. A replay
        // supplies its own length.
        if (!was("--frames") && !replayGiven) {
            error = "--headless needs --frames N";
            return false;
        }
        if (out.screen != ScreenChoice::Ask || was("--scale")) {
            error = "--windowed, --fullscreen and --scale are window options, not for --headless";
            return false;
        }
    } else {
        // Scripted input and screenshots go through the headless backend.
        if (inputGiven || !out.shots.empty()) {
            error = "--input and --shot need --headless";
            return false;
        }
        if (syncGiven) {
            error = "--sync-test needs --headless";
            return false;
        }
        // A player in a window always gets the exit item.
        if (out.noExit) {
            error = "--no-exit needs --headless";
            return false;
        }
    }
    for (const ShotRequest& shot : out.shots) {
        // Without --frames a replay runs to its end, known once it is read;
        // after --seek the frames count on from the replay frame sought.
        if (out.frames > 0 && !seekGiven && shot.frame > out.frames) {
            error = "--shot frame " + std::to_string(shot.frame) + " is after the last frame " +
                    std::to_string(out.frames);
            return false;
        }
    }
    if (out.autopilot && inputGiven) {
        error = "--autopilot and --input exclude each other";
        return false;
    }
    // The practice start values only apply when a practice start is chosen.
    if ((was("--practice-power") || was("--practice-lives")) && out.practice == PracticeKind::None) {
        error = "--practice-power and --practice-lives need --practice";
        return false;
    }
    // With --autopilot and no practice start, the bot picks the players in the menu.
    if (out.playersGiven && out.practice == PracticeKind::None && !out.autopilot) {
        error = "--players needs --practice (the menu chooses the players otherwise)";
        return false;
    }
    return true;
}

}  // namespace vm
