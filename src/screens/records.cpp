#include "screens/records.h"

#include <cstdio>
#include <string>

#include "core/world.h"
#include "app/practice.h"
#include "replay/session.h"
#include "input/value_reader.h"
#include "platform/paths.h"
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

// Consumes one line end (LF or CR LF) at pos; false when there is none.
bool TakeLineEnd(const std::string& text, size_t& pos) {
    if (text.compare(pos, 2, "\r\n") == 0) {
        pos += 2;
        return true;
    }
    if (text.compare(pos, 1, "\n") == 0) {
        pos += 1;
        return true;
    }
    return false;
}

// Flags separated by commas, then an optional line end and nothing after.
bool FlagLineIsSound(const std::string& text, size_t pos, int flags) {
    for (int i = 0; i < flags; ++i) {
        if (i > 0 && (pos >= text.size() || text[pos++] != ',')) return false;
        if (pos >= text.size() || (text[pos] != '0' && text[pos] != '1')) return false;
        ++pos;
    }
    if (pos < text.size()) TakeLineEnd(text, pos);
    return pos == text.size();
}

void RepairRecordFile(const char* path, bool (*sound)(const std::string&), const char* text) {
    if (plat::ReplaceDamagedUserFile(path, sound)) plat::MessageBoxA(text, "error", plat::MB_OK);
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

bool ClearFlagsTextIsSound(const std::string& text) {
    constexpr size_t kHeaderLength = 7;  // "/EX,S,A"
    size_t pos = kHeaderLength;
    if (text.compare(0, kHeaderLength, kClearFlagsHeader, kHeaderLength) != 0 || !TakeLineEnd(text, pos)) {
        return false;
    }
    return FlagLineIsSound(text, pos, 3);
}

bool ExtraUnlockTextIsSound(const std::string& text) {
    return FlagLineIsSound(text, 0, 1);
}

void RepairRecordFiles() {
    RepairRecordFile(kClearFlagsPath, ClearFlagsTextIsSound,
                     "記録ファイル sp.cnt が壊れていたので sp.cnt.bad に移し、初期状態に戻しました");
    RepairRecordFile(kExtraUnlockPath, ExtraUnlockTextIsSound,
                     "記録ファイル extra.cnt が壊れていたので extra.cnt.bad に移し、初期状態に戻しました");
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
    // A replay shows a game already played.
    if (replay::PlayingBack()) return;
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
    if (replay::PlayingBack()) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d\n", g_game.extraUnlocked);
    if (!plat::WriteFileAtomic(kExtraUnlockPath, text)) ReportExtraUnlockError();
}

}  // namespace vm
