#include "screens/records.h"

#include <cstdio>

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

void ReadClearFlags() {
    const int file = plat::FileRead_open(kClearFlagsPath);
    if (file == 0) {
        ReportClearFlagsError();
        return;
    }
    // Without a line break after the header there are no values: keep the flags.
    if (SkipLine(file)) {
        for (int& flag : g_game.clearFlags) ReadValue(file, &flag);
    }
    plat::FileRead_close(file);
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
    const int file = plat::FileRead_open(kExtraUnlockPath);
    if (file == 0) {
        ReportExtraUnlockError();
        return;
    }
    ReadValue(file, &g_game.extraUnlocked);
    plat::FileRead_close(file);
}

void WriteExtraUnlock() {
    if (PracticeGameRunning()) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d\n", g_game.extraUnlocked);
    if (!plat::WriteFileAtomic(kExtraUnlockPath, text)) ReportExtraUnlockError();
}

}  // namespace vm
