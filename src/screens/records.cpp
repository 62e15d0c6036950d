#include "screens/records.h"

#include <cstdio>
#include <string>

#include "app/game_state.h"
#include "app/practice.h"
#include "input/value_reader.h"
#include "platform/platform.h"

namespace vm {

namespace {

constexpr const char* kClearFlagsPath = "dat/control/sp.cnt";
constexpr const char* kExtraUnlockPath = "dat/control/extra.cnt";
constexpr const char* kClearFlagsHeader = "/EX,S,A\n";

void ReportClearFlagsError() {
    std::puts("readError");
}
void ReportExtraUnlockError() {
    plat::MessageBoxA("エクストラファイルが見つかりません", "error", plat::MB_OK);
}

}  // namespace

void ParseClearFlags(std::string_view bytes, int (&flags)[3]) {
    plat::ByteReader in(bytes);
    // Without a line break after the header there are no values: keep the flags.
    if (SkipLine(in)) {
        for (int& flag : flags) ReadValue(in, &flag);
    }
}

void ParseExtraUnlock(std::string_view bytes, int& unlocked) {
    plat::ByteReader in(bytes);
    ReadValue(in, &unlocked);
}

void ReadClearFlags() {
    std::string bytes;
    if (!plat::ReadWholeFile(kClearFlagsPath, bytes)) {
        ReportClearFlagsError();
        return;
    }
    ParseClearFlags(bytes, g_game.clearFlags);
}

void WriteClearFlags() {
    // A practice game starts part-way through; what it reaches is not a clear.
    if (PracticeGameRunning()) return;
    char text[64];
    std::snprintf(text, sizeof text, "%s%d,%d,%d\n", kClearFlagsHeader, g_game.clearFlags[CLEAR_EX],
                  g_game.clearFlags[CLEAR_S], g_game.clearFlags[CLEAR_A]);
    if (!plat::WriteFileAtomic(kClearFlagsPath, text)) ReportClearFlagsError();
}

void ReadExtraUnlock() {
    std::string bytes;
    if (!plat::ReadWholeFile(kExtraUnlockPath, bytes)) {
        ReportExtraUnlockError();
        return;
    }
    ParseExtraUnlock(bytes, g_game.extraUnlocked);
}

void WriteExtraUnlock() {
    if (PracticeGameRunning()) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d\n", g_game.extraUnlocked);
    if (!plat::WriteFileAtomic(kExtraUnlockPath, text)) ReportExtraUnlockError();
}

}  // namespace vm
