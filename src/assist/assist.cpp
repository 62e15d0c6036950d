/*
 * Keeps the assist options in g_assist, turns them to and from the "name=value" text of
 * assist.cfg, and answers the pacer and the drawing code from them. ParseAssistOptions starts from
 * a given set of defaults, and each good line overwrites one option. LoadAssistOptions and
 * SavedLanguage both read the file through it, with PlayerDefaultOptions as the base. Loading and
 * saving touch the file only after KeepPlayerFiles(true), while SavedLanguage reads it either way.
 */
#include "core/online.h"
#include "assist/assist.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "autopilot/demo.h"
#include "practice/practice.h"
#include "profile/profile.h"

namespace vm {

AssistOptions g_assist;

namespace {

constexpr const char* kAssistHeader = "# assist options\n";
// The settings file is a handful of short lines; more is not ours.
constexpr size_t kMaxAssistLines = 64;

bool g_keepPlayerFiles = false;

// Accepts only "0" or "1". Anything else, such as "true" or "01", returns false and leaves out
// unchanged.
bool ReadFlag(std::string_view value, bool& out) {
    if (value == "0" || value == "1") {
        out = value == "1";
        return true;
    }
    return false;
}

// from_chars must use up the whole value, and the number must be one of kPracticeSpeeds. For
// example, "75" sets 75, but "75%" or "60" leave out as it was.
bool ReadSpeed(std::string_view value, int& out) {
    int n = 0;
    const char* end = value.data() + value.size();
    auto r = std::from_chars(value.data(), end, n);
    if (r.ec != std::errc() || r.ptr != end || !IsPracticeSpeed(n)) return false;
    out = n;
    return true;
}

}  // namespace

bool IsPracticeSpeed(int percent) {
    return std::find(std::begin(kPracticeSpeeds), std::end(kPracticeSpeeds), percent) !=
           std::end(kPracticeSpeeds);
}

// Writes every option on its own line after the header, under the names ParseAssistOptions looks
// for.
std::string FormatAssistOptions(const AssistOptions& o) {
    std::string text = kAssistHeader;
    text += "hitbox=" + std::to_string(o.hitBoxes ? 1 : 0) + "\n";
    text += "noshake=" + std::to_string(o.noShake ? 1 : 0) + "\n";
    text += "softflash=" + std::to_string(o.softFlash ? 1 : 0) + "\n";
    text += "speed=" + std::to_string(o.practiceSpeed) + "\n";
    text += "bossgauge=" + std::to_string(o.bossGauge ? 1 : 0) + "\n";
    text += std::string("lang=") + LanguageCode(o.language) + "\n";
    return text;
}

AssistOptions PlayerDefaultOptions() {
    AssistOptions o;
    o.softFlash = true;
    o.bossGauge = true;
    o.language = LanguageOfEnvironment();
    return o;
}

AssistOptions ParseAssistOptions(std::string_view bytes, const AssistOptions& defaults) {
    AssistOptions o = defaults;
    // Unknown names are skipped, and a later good line for the same name overwrites an earlier
    // one.
    profile::ForEachSetting(bytes, kMaxAssistLines, [&o](std::string_view name, std::string_view value) {
        // A bad value keeps what the option had: its default, or an earlier good line.
        if (name == "hitbox") {
            ReadFlag(value, o.hitBoxes);
        } else if (name == "noshake") {
            ReadFlag(value, o.noShake);
        } else if (name == "softflash") {
            ReadFlag(value, o.softFlash);
        } else if (name == "speed") {
            ReadSpeed(value, o.practiceSpeed);
        } else if (name == "bossgauge") {
            ReadFlag(value, o.bossGauge);
        } else if (name == "lang") {
            ParseLanguageCode(std::string(value).c_str(), o.language);
        }
    });
    return o;
}

std::string AssistFilePath() {
    return profile::PathOf(profile::SavedFile::Assist);
}

void KeepPlayerFiles(bool keep) {
    g_keepPlayerFiles = keep;
}

bool PlayerFilesKept() {
    return g_keepPlayerFiles;
}

void LoadAssistOptions() {
    if (!g_keepPlayerFiles) return;
    std::string bytes;
    // A missing file is the first start: the defaults.
    g_assist = profile::ReadFile(AssistFilePath(), bytes) ? ParseAssistOptions(bytes, PlayerDefaultOptions())
                                                          : PlayerDefaultOptions();
}

Language SavedLanguage() {
    std::string bytes;
    const AssistOptions defaults = PlayerDefaultOptions();
    return profile::ReadFile(AssistFilePath(), bytes) ? ParseAssistOptions(bytes, defaults).language
                                                      : defaults.language;
}

bool SaveAssistOptions() {
    // When player files are not kept, nothing is written and this counts as success, so callers
    // see no failure.
    if (!g_keepPlayerFiles) return true;
    return profile::WriteAtomic(AssistFilePath(), FormatAssistOptions(g_assist));
}

int PacingSpeedPercent() {
    // An online game keeps both machines at full speed.
    if (!PracticeGameRunning() || DemoRunning() || OnlineGame()) return 100;
    // A speed outside kPracticeSpeeds, set by some other path than the parser, falls back to 100.
    return IsPracticeSpeed(g_assist.practiceSpeed) ? g_assist.practiceSpeed : 100;
}

int FlashBlendPercent() {
    return g_assist.softFlash ? kSoftFlashPercent : 100;
}

}  // namespace vm
