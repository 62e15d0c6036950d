#include "harness/options.h"

#include <charconv>
#include <string_view>

namespace vm {

namespace {

// A whole decimal integer in [lo, hi], nothing else.
bool ParseInt(std::string_view text, long long lo, long long hi, long long& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && value >= lo && value <= hi;
}

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

}  // namespace

const char* UsageText() {
    return "usage: valtmire [--windowed | --fullscreen] [--scale N] [--practice stage:K|boss:K]\n"
           "                [--players 1|2] [--autopilot] [--record FILE | --replay FILE]\n"
           "                [--practice-power N] [--practice-lives N] [--assist-hitbox]\n"
           "                [--assist-no-shake] [--assist-soft-flash] [--assist-speed 100|75|50]\n"
           "                [--assist-boss-gauge] [--lang ja|en]\n"
           "       valtmire [--headless --frames N] --net-host PORT [--practice stage:K|boss:K]\n"
           "                [--seed S] [--net-delay D] [--autopilot | --input FILE] [--lang ja|en]\n"
           "       valtmire [--headless --frames N] --net-join HOST:PORT [--net-delay D]\n"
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
           "                [--lang ja|en]\n";
}

bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
    out = Options{};
    bool framesGiven = false, scaleGiven = false, practiceGiven = false;
    bool datGiven = false, inputGiven = false, stateGiven = false, traceGiven = false;
    bool powerGiven = false, livesGiven = false, speedGiven = false;
    bool recordGiven = false, replayGiven = false, syncGiven = false;
    bool hostGiven = false, joinGiven = false, delayGiven = false;

    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view name = arg, value;
        bool inlineValue = false;
        if (arg.size() > 2 && arg.substr(0, 2) == "--") {
            size_t eq = arg.find('=');
            if (eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                inlineValue = true;
            }
        }
        // Fetches the option's value, from "--name=value" or the next argument.
        auto takeValue = [&]() -> bool {
            if (inlineValue) return true;
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        auto once = [&](bool& given) -> bool {
            if (given) {
                error = std::string(name) + " given twice";
                return false;
            }
            given = true;
            return true;
        };
        auto noValue = [&]() -> bool {
            if (!inlineValue) return true;
            error = std::string(name) + " takes no value";
            return false;
        };

        long long n = 0;
        if (name == "--help" || name == "-h") {
            if (!noValue()) return false;
            out.help = true;
        } else if (name == "--headless") {
            if (!noValue()) return false;
            out.headless = true;
        } else if (name == "--windowed" || name == "--fullscreen") {
            if (!noValue()) return false;
            ScreenChoice choice = name == "--windowed" ? ScreenChoice::Windowed : ScreenChoice::Fullscreen;
            if (out.screen != ScreenChoice::Ask && out.screen != choice) {
                error = "--windowed and --fullscreen exclude each other";
                return false;
            }
            out.screen = choice;
        } else if (name == "--autopilot") {
            if (!noValue()) return false;
            out.autopilot = true;
        } else if (name == "--no-exit") {
            if (!noValue()) return false;
            out.noExit = true;
        } else if (name == "--sync-test") {
            if (!once(syncGiven) || !takeValue()) return false;
            if (!ParseInt(value, 1, 8, n)) {
                error = "--sync-test needs a number of frames from 1 to 8, not " + Quoted(value);
                return false;
            }
            out.syncTest = static_cast<int>(n);
        } else if (name == "--net-host") {
            if (!once(hostGiven) || !takeValue()) return false;
            if (!ParseInt(value, 1, 65535, n)) {
                error = "--net-host needs a UDP port from 1 to 65535, not " + Quoted(value);
                return false;
            }
            out.netHostPort = static_cast<int>(n);
        } else if (name == "--net-join") {
            if (!once(joinGiven) || !takeValue()) return false;
            const size_t colon = value.rfind(':');
            if (colon == std::string_view::npos || colon == 0 || !ParseInt(value.substr(colon + 1), 1, 65535, n)) {
                error = "--net-join needs HOST:PORT with a port from 1 to 65535, not " + Quoted(value);
                return false;
            }
            out.netJoin = value;
        } else if (name == "--lang") {
            if (!once(out.languageGiven) || !takeValue()) return false;
            if (!ParseLanguageCode(std::string(value).c_str(), out.language)) {
                error = "--lang needs ja or en, not " + Quoted(value);
                return false;
            }
        } else if (name == "--net-delay") {
            if (!once(delayGiven) || !takeValue()) return false;
            if (!ParseInt(value, 0, 8, n)) {
                error = "--net-delay needs a number of frames from 0 to 8, not " + Quoted(value);
                return false;
            }
            out.netDelay = static_cast<int>(n);
        } else if (name == "--frames") {
            if (!once(framesGiven) || !takeValue()) return false;
            if (!ParseInt(value, 1, 100000000, n)) {
                error = "--frames needs a whole number of frames from 1 up, not " + Quoted(value);
                return false;
            }
            out.frames = static_cast<int>(n);
        } else if (name == "--seed") {
            if (!once(out.seedGiven) || !takeValue()) return false;
            if (!ParseInt(value, 0, UINT32_MAX, n)) {
                error = "--seed needs a whole number from 0 to 4294967295, not " + Quoted(value);
                return false;
            }
            out.seed = static_cast<uint32_t>(n);
        } else if (name == "--dat") {
            if (!once(datGiven) || !takeValue()) return false;
            if (value.empty()) {
                error = "--dat needs a directory";
                return false;
            }
            out.datDir = value;
        } else if (name == "--input") {
            if (!once(inputGiven) || !takeValue()) return false;
            if (value.empty()) {
                error = "--input needs a file";
                return false;
            }
            out.inputPath = value;
        } else if (name == "--practice") {
            if (!once(practiceGiven) || !takeValue()) return false;
            size_t colon = value.find(':');
            std::string_view kind = value.substr(0, colon);
            bool ok = colon != std::string_view::npos && (kind == "stage" || kind == "boss") &&
                      ParseInt(value.substr(colon + 1), 0, 6, n);
            if (!ok) {
                error = "--practice needs stage:K or boss:K with K from 0 to 6, not " + Quoted(value);
                return false;
            }
            out.practice = kind == "stage" ? PracticeKind::Stage : PracticeKind::Boss;
            out.practiceStage = static_cast<int>(n);
        } else if (name == "--players") {
            if (!once(out.playersGiven) || !takeValue()) return false;
            if (!ParseInt(value, 1, 2, n)) {
                error = "--players needs 1 or 2, not " + Quoted(value);
                return false;
            }
            out.players = static_cast<int>(n);
        } else if (name == "--shot") {
            if (!takeValue()) return false;
            size_t colon = value.find(':');
            bool ok = colon != std::string_view::npos && colon + 1 < value.size() &&
                      ParseInt(value.substr(0, colon), 1, 100000000, n);
            if (!ok) {
                error = "--shot needs F:PATH with a frame from 1 up and a file, not " + Quoted(value);
                return false;
            }
            out.shots.push_back({static_cast<int>(n), std::string(value.substr(colon + 1))});
        } else if (name == "--state-out") {
            if (!once(stateGiven) || !takeValue()) return false;
            if (value.empty()) {
                error = "--state-out needs a file";
                return false;
            }
            out.stateOut = value;
        } else if (name == "--trace") {
            if (!once(traceGiven) || !takeValue()) return false;
            if (value.empty()) {
                error = "--trace needs a file";
                return false;
            }
            out.tracePath = value;
        } else if (name == "--scale") {
            if (!once(scaleGiven) || !takeValue()) return false;
            if (!ParseInt(value, 1, 8, n)) {
                error = "--scale needs a whole number from 1 to 8, not " + Quoted(value);
                return false;
            }
            out.scale = static_cast<int>(n);
        } else if (name == "--practice-power") {  // practice start values and assist options
            if (!once(powerGiven) || !takeValue()) return false;
            if (!ParseInt(value, 0, 999, n)) {
                error = "--practice-power needs a whole number from 0 to 999, not " + Quoted(value);
                return false;
            }
            out.practicePower = static_cast<int>(n);
        } else if (name == "--practice-lives") {
            if (!once(livesGiven) || !takeValue()) return false;
            if (!ParseInt(value, 1, 9, n)) {
                error = "--practice-lives needs a whole number from 1 to 9, not " + Quoted(value);
                return false;
            }
            out.practiceLives = static_cast<int>(n);
        } else if (name == "--assist-hitbox") {
            if (!noValue()) return false;
            out.assistHitBoxes = true;
        } else if (name == "--assist-no-shake") {
            if (!noValue()) return false;
            out.assistNoShake = true;
        } else if (name == "--assist-soft-flash") {
            if (!noValue()) return false;
            out.assistSoftFlash = true;
        } else if (name == "--assist-boss-gauge") {
            if (!noValue()) return false;
            out.assistBossGauge = true;
        } else if (name == "--assist-speed") {
            if (!once(speedGiven) || !takeValue()) return false;
            if (!ParseInt(value, 50, 100, n) || (n != 100 && n != 75 && n != 50)) {
                error = "--assist-speed needs 100, 75 or 50, not " + Quoted(value);
                return false;
            }
            out.assistSpeed = static_cast<int>(n);
        } else if (name == "--record" || name == "--replay") {
            const bool record = name == "--record";
            if (!once(record ? recordGiven : replayGiven) || !takeValue()) return false;
            if (value.empty()) {
                error = std::string(name) + " needs a file";
                return false;
            }
            (record ? out.recordPath : out.replayPath) = value;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + Quoted(name);
            return false;
        } else {
            error = "unexpected argument " + Quoted(arg);
            return false;
        }
    }

    if (out.help) return true;
    if (replayGiven) {
        // A replay brings its own input, seed and start.
        if (inputGiven || recordGiven || out.autopilot) {
            error = "--replay excludes --input, --record and --autopilot";
            return false;
        }
        if (out.seedGiven || practiceGiven || out.playersGiven) {
            error = "--replay takes the seed, practice and players from the replay file";
            return false;
        }
    }
    if (hostGiven && joinGiven) {
        error = "--net-host and --net-join exclude each other";
        return false;
    }
    if (delayGiven && !out.Online()) {
        error = "--net-delay needs --net-host or --net-join";
        return false;
    }
    if (joinGiven && (practiceGiven || out.seedGiven || out.playersGiven)) {
        error = "--net-join takes the start, seed and players from the host";
        return false;
    }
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
        if (!framesGiven && !replayGiven) {
            error = "--headless needs --frames N";
            return false;
        }
        if (out.screen != ScreenChoice::Ask || scaleGiven) {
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
        // Without --frames a replay runs to its end, known once it is read.
        if (out.frames > 0 && shot.frame > out.frames) {
            error = "--shot frame " + std::to_string(shot.frame) + " is after the last frame " +
                    std::to_string(out.frames);
            return false;
        }
    }
    if (out.autopilot && inputGiven) {
        error = "--autopilot and --input exclude each other";
        return false;
    }
    if ((powerGiven || livesGiven) && out.practice == PracticeKind::None) {
        error = "--practice-power and --practice-lives need --practice";
        return false;
    }
    if (out.playersGiven && out.practice == PracticeKind::None) {
        error = "--players needs --practice (the menu chooses the players otherwise)";
        return false;
    }
    return true;
}

}  // namespace vm
