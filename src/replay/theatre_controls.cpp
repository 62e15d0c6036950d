/*
 * Turns keyboard keys and both pads' buttons into theatre commands, and draws the speed label, the
 * timeline panel and the help line. Each pass, ReadTheatreControls samples every bound key and
 * every pad control and keeps a count of held passes for each one in Fires. Actions that fire go
 * to ApplyTheatreAction, which calls the Theatre's command methods and restarts the overlay
 * countdown. DrawTheatreOverlay counts that down once per call and reads the theatre's speed,
 * marks and keyframes. g_keys holds the current bindings, starting from kDefaultKeys.
 */
#include "replay/theatre_controls.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <iterator>

#include "assets/assets.h"
#include "core/language.h"
#include "input/key_bindings.h"
#include "platform/platform.h"

namespace vm::replay {

namespace {

// Keys no player's action has at first.
constexpr int kKeyP = 0x19, kKeyComma = 0x33, kKeyPeriod = 0x34, kKeyMinus = 0x0C, kKeyEquals = 0x0D;
constexpr int kKeyLeftBracket = 0x1A, kKeyRightBracket = 0x1B, kKeyPageUp = 0xC9, kKeyPageDown = 0xD1;
constexpr int kKeyHome = 0xC7, kKeyEnd = 0xCF, kKeyT = 0x14;

// Indexed by action number, so the entries follow the order of the kTheatre action values.
constexpr std::array<int, kTheatreActionCount> kDefaultKeys = {
    kKeyP, kKeyComma, kKeyPeriod, kKeyMinus, kKeyEquals, kKeyLeftBracket,
    kKeyRightBracket, kKeyPageUp, kKeyPageDown, kKeyHome, kKeyEnd, kKeyT};
// SetTheatreKey stores any key it is given, and ReadTheatreControls skips a key of 0 or less,
// which leaves that action unbound.
std::array<int, kTheatreActionCount> g_keys = kDefaultKeys;

// Indexed in the same action order; TheatreActionName returns whichever of the two texts get()
// picks.
constexpr Text kNames[kTheatreActionCount] = {
    {"一時停止", "pause"},       {"1コマ戻す", "frame back"},  {"1コマ進める", "frame on"},
    {"遅く", "slower"},          {"速く", "faster"},            {"5秒戻す", "back 5 s"},
    {"5秒進める", "on 5 s"},     {"30秒戻す", "back 30 s"},     {"30秒進める", "on 30 s"},
    {"前の区切り", "prev. mark"}, {"次の区切り", "next mark"},   {"操作する", "take over"},
};

// Pad inputs of the theatre (state bits): the d-pad steps or seeks and
// changes the speed; buttons 1, 4, 5 and 6 pause, take over and jump.
struct PadControl {
    // Bit index into the state from LivePadState; the control is down when that bit is set.
    int bit;
    int action;        // while playing
    // While paused, the two seek bits step one frame instead of seeking 5 seconds.
    int pausedAction;  // while paused
};
constexpr PadControl kPadControls[] = {
    {1, kTheatreBack5, kTheatreStepBack},  {2, kTheatreForward5, kTheatreStepForward},
    {3, kTheatreFaster, kTheatreFaster},   {0, kTheatreSlower, kTheatreSlower},
    {4, kTheatrePause, kTheatrePause},     {7, kTheatreTakeOver, kTheatreTakeOver},
    {8, kTheatrePrevMark, kTheatrePrevMark}, {9, kTheatreNextMark, kTheatreNextMark},
};

// Held keys and pad inputs repeat the frame steps after a moment.
constexpr int kRepeatDelay = 20;
// With a delay of 20 and a repeat of 3, a held frame step fires on held passes 1, 23, 26, 29 and
// so on.
constexpr int kRepeatEvery = 3;

// Each counter is the number of passes in a row that its control has been down: one per key
// action, and one per pad control for each pad.
int g_keyHeld[kTheatreActionCount] = {};
int g_padHeld[2][std::size(kPadControls)] = {};
// The number of draws left before the panel hides; while paused the panel shows anyway.
int g_overlayLeft = 0;

bool Repeats(int action) {
    return action == kTheatreStepBack || action == kTheatreStepForward;
}

// True on the pass a control goes down, and then now and then while it is
// held for a repeating action.
bool Fires(int& held, bool down, int action) {
    // A release resets the count to 0, so the next press fires at once.
    held = down ? held + 1 : 0;
    if (held == 1) return true;
    // Actions that do not repeat fire only on the first held pass.
    return Repeats(action) && held > kRepeatDelay && (held - kRepeatDelay) % kRepeatEvery == 0;
}

// Moves one place along kSpeedQuarters and stops at either end: 4 going up gives 8, and 32 going
// up stays 32. A value not in the table returns kNormalSpeed.
int NextSpeed(int quarters, int direction) {
    const int* begin = std::begin(kSpeedQuarters);
    const int* end = std::end(kSpeedQuarters);
    const int* at = std::find(begin, end, quarters);
    if (at == end) return kNormalSpeed;
    if (direction < 0) return at == begin ? *at : *(at - 1);
    return at + 1 == end ? *at : *(at + 1);
}

// The marks of every kind, in order.
std::vector<int> AllMarks(const Theatre& theatre) {
    // A frame found in two lists appears twice; the searches in ApplyTheatreAction give the same
    // result either way.
    std::vector<int> marks = theatre.StageStarts();
    marks.insert(marks.end(), theatre.BossEntries().begin(), theatre.BossEntries().end());
    marks.insert(marks.end(), theatre.Deaths().begin(), theatre.Deaths().end());
    std::sort(marks.begin(), marks.end());
    return marks;
}

}  // namespace

int DefaultTheatreKey(int action) {
    // Gives -1 for an action outside 0..kTheatreActionCount-1; the getter, setter and name lookup
    // below check the same range.
    return action >= 0 && action < kTheatreActionCount ? kDefaultKeys[action] : -1;
}

int TheatreKey(int action) {
    return action >= 0 && action < kTheatreActionCount ? g_keys[action] : -1;
}

void SetTheatreKey(int action, int key) {
    if (action >= 0 && action < kTheatreActionCount) g_keys[action] = key;
}

const char* TheatreActionName(int action) {
    return action >= 0 && action < kTheatreActionCount ? kNames[action].get() : "";
}

void ShowTheatreOverlay() {
    g_overlayLeft = kOverlayPasses;
}

void ApplyTheatreAction(Theatre& theatre, int action) {
    // Read before the command is issued; commands act in the next pass, so seeks count from the
    // frame on screen now.
    const int shown = ShownReplayFrame();
    ShowTheatreOverlay();
    switch (action) {
        case kTheatrePause:
            if (theatre.Paused()) {
                theatre.Resume();
            } else {
                theatre.Pause();
            }
            break;
        case kTheatreStepBack:
            theatre.StepBack();
            break;
        case kTheatreStepForward:
            theatre.StepForward();
            break;
        case kTheatreSlower:
        case kTheatreFaster:
            theatre.SetSpeed(NextSpeed(theatre.SpeedQuarters(), action == kTheatreSlower ? -1 : 1));
            break;
        case kTheatreBack5:
        case kTheatreForward5:
        case kTheatreBack30:
        case kTheatreForward30: {
            const int distance = action == kTheatreBack5 || action == kTheatreForward5 ? kShortSeek : kLongSeek;
            const int direction = action == kTheatreBack5 || action == kTheatreBack30 ? -1 : 1;
            // Clamped to 0..PlaybackLength(); GoTo clamps the target again to the first frame that
            // can still be reached.
            theatre.Seek(std::clamp(shown + direction * distance, 0, PlaybackLength()));
            break;
        }
        case kTheatrePrevMark:
        case kTheatreNextMark: {
            const std::vector<int> marks = AllMarks(theatre);
            if (action == kTheatreNextMark) {
                // Takes the first mark strictly after the shown frame; at or past the last mark,
                // nothing happens.
                const auto next = std::upper_bound(marks.begin(), marks.end(), shown);
                if (next != marks.end()) theatre.Seek(*next);
            } else {
                // A mark just passed is skipped, so that presses go further back.
                const auto prev = std::lower_bound(marks.begin(), marks.end(), shown - 30);
                // With marks at 100 and 480: shown 500 searches from 470, finds 480 and seeks to
                // 100; shown 520 seeks to 480. With no mark below shown-30, there is no seek.
                if (prev != marks.begin()) theatre.Seek(*(prev - 1));
            }
            break;
        }
        case kTheatreTakeOver:
            theatre.TakeOverNow();
            break;
        default:
            break;
    }
}

void ReadTheatreControls(Theatre& theatre) {
    // Before PlaybackStarted, no control is read and no held count changes.
    if (!PlaybackStarted()) return;
    for (int action = 0; action < kTheatreActionCount; ++action) {
        const bool down = g_keys[action] > 0 && plat::KeyHeldNow(g_keys[action]);
        if (Fires(g_keyHeld[action], down, action)) ApplyTheatreAction(theatre, action);
    }
    for (int pad = 0; pad < 2; ++pad) {
        // The pad's own buttons, not the replay's input.
        const int state = LivePadState(pad);
        for (size_t k = 0; k < std::size(kPadControls); ++k) {
            const PadControl& c = kPadControls[k];
            // The action is picked from Paused() on each pass, but the held count belongs to the
            // control, so repeats happen only while the current action is a frame step.
            const int action = theatre.Paused() ? c.pausedAction : c.action;
            if (Fires(g_padHeld[pad][k], (state & (1 << c.bit)) != 0, action)) ApplyTheatreAction(theatre, action);
        }
    }
}

void DrawTheatreOverlay(const Theatre& theatre) {
    const int shown = ShownReplayFrame();
    // Nothing is drawn before a replay frame is shown and the replay's game has started.
    if (shown < 0 || !PlaybackStarted()) return;
    if (g_overlayLeft > 0) g_overlayLeft -= 1;
    const int font = g_assets.fontSmall;
    const unsigned text = plat::GetColor(255, 236, 200);
    plat::SetDrawBright(255, 255, 255);
    char line[160];
    // The speed while it is not the normal one.
    if (theatre.SpeedQuarters() != kNormalSpeed || theatre.Paused()) {
        if (theatre.Paused()) {
            std::snprintf(line, sizeof line, "%s", Pick("一時停止", "PAUSED"));
        } else if (theatre.SpeedQuarters() < kNormalSpeed) {
            // 1 quarter gives ×1/4 and 2 gives ×1/2; 8 gives ×2 and 32 gives ×8.
            std::snprintf(line, sizeof line, "×1/%d", kNormalSpeed / theatre.SpeedQuarters());
        } else {
            std::snprintf(line, sizeof line, "×%d", theatre.SpeedQuarters() / kNormalSpeed);
        }
        // The box and the text are right-aligned against the measured width.
        const int w = plat::GetDrawStringWidthToHandle(line, static_cast<int>(std::strlen(line)), font);
        plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, 160);
        plat::DrawBox(620 - w - 8, 12, 628, 34, plat::GetColor(0, 0, 0), 1);
        plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);
        plat::DrawFormatStringToHandle(624 - w, 15, text, font, "%s", line);
    }
    // Past this point the panel draws only while paused or while the countdown runs.
    if (g_overlayLeft == 0 && !theatre.Paused()) return;

    // The panel: the help line above the timeline, over the playfield's foot.
    constexpr int kLeft = 16, kRight = 624, kTop = 356, kBarTop = 414, kBarBottom = 424;
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_ALPHA, 170);
    plat::DrawBox(kLeft - 8, kTop, kRight + 8, kBarBottom + 12, plat::GetColor(8, 10, 24), 1);
    plat::SetDrawBlendMode(plat::DX_BLENDMODE_NOBLEND, 0);

    const int length = std::max(1, PlaybackLength());
    // Maps a frame to x across 608 pixels, multiplying in 64 bits; length is at least 1, so an
    // empty replay does not divide by zero. For example, length 3600 and frame 1800 give 16 + 304
    // = 320.
    auto xOf = [&](int frame) { return kLeft + static_cast<int>(static_cast<long long>(kRight - kLeft) * frame / length); };
    // The part played so far (reachable at once), then the rest.
    const int known = std::max(shown, theatre.Keyframes().LastFrame());
    plat::DrawBox(kLeft, kBarTop, kRight, kBarBottom, plat::GetColor(60, 62, 84), 1);
    plat::DrawBox(kLeft, kBarTop, xOf(known), kBarBottom, plat::GetColor(104, 110, 150), 1);
    plat::DrawBox(kLeft, kBarTop, xOf(shown), kBarBottom, plat::GetColor(226, 190, 110), 1);
    auto marks = [&](const std::vector<int>& at, unsigned colour, int above, int below) {
        for (const int f : at) plat::DrawBox(xOf(f) - 1, kBarTop - above, xOf(f) + 1, kBarBottom + below, colour, 1);
    };
    marks(theatre.StageStarts(), plat::GetColor(120, 220, 255), 5, 0);
    marks(theatre.BossEntries(), plat::GetColor(255, 96, 96), 5, 0);
    marks(theatre.Deaths(), plat::GetColor(255, 255, 255), 0, 4);
    plat::DrawBox(xOf(shown) - 2, kBarTop - 4, xOf(shown) + 2, kBarBottom + 4, plat::GetColor(255, 244, 160), 1);

    // The time as m:ss.ff (hundredths) and the frame number.
    const int hundredths = static_cast<int>(static_cast<long long>(shown) * 100 / 60);
    std::snprintf(line, sizeof line, "%d:%02d.%02d   %s %d / %d", hundredths / 6000, hundredths / 100 % 60,
                  hundredths % 100, Pick("フレーム", "frame"), shown, PlaybackLength());
    plat::DrawFormatStringToHandle(kLeft, kTop + 38, text, font, "%s", line);

    // The help line, in two rows: each control's key as bound now.
    std::string help[2];
    // Adds key a's label, then a slash and key b's label when b is not -1, then the text and a
    // gap; labels come from the live bindings, so the help follows any rebinding.
    auto add = [&](int row, int a, int b, const char* what) {
        help[row] += KeyLabel(g_keys[a]);
        if (b >= 0) {
            help[row] += "/";
            help[row] += KeyLabel(g_keys[b]);
        }
        help[row] += " ";
        help[row] += what;
        help[row] += "    ";
    };
    add(0, kTheatrePause, -1, TheatreActionName(kTheatrePause));
    add(0, kTheatreStepBack, kTheatreStepForward, Pick("コマ送り", "frame"));
    add(0, kTheatreSlower, kTheatreFaster, Pick("速度", "speed"));
    add(0, kTheatreTakeOver, -1, TheatreActionName(kTheatreTakeOver));
    add(1, kTheatreBack5, kTheatreForward5, Pick("±5秒", "±5 s"));
    add(1, kTheatreBack30, kTheatreForward30, Pick("±30秒", "±30 s"));
    add(1, kTheatrePrevMark, kTheatreNextMark, Pick("前後の区切り", "marks"));
    const unsigned helpColour = plat::GetColor(200, 206, 230);
    plat::DrawFormatStringToHandle(kLeft, kTop + 3, helpColour, font, "%s", help[0].c_str());
    plat::DrawFormatStringToHandle(kLeft, kTop + 20, helpColour, font, "%s", help[1].c_str());
}

}  // namespace vm::replay
