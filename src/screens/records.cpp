#include "screens/records.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/language.h"
#include "core/machine.h"
#include "core/online.h"
#include "core/world.h"
#include "practice/practice.h"
#include "replay/session.h"
#include "input/value_reader.h"
#include "platform/platform.h"
#include "profile/profile.h"

namespace vm {

namespace {

constexpr const char* kClearFlagsHeader = "/EX,S,A\n";
// What a fresh game has: no ending reached, the extra stage closed.
constexpr const char* kClearFlagsDefaults = "/EX,S,A\n0,0,0\n";
constexpr const char* kExtraUnlockDefaults = "0\n";

void ReportClearFlagsError() {
    std::puts("readError");
}
void ReportExtraUnlockError() {
    plat::MessageBoxA(Pick("エクストラファイルが見つかりません", "The extra stage record is missing"), "error", plat::MB_OK);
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

// The message for a damaged record file: what was done with it, and that
// the defaults are in use for this session in any case.
std::string DamageMessage(const char* name, const profile::RepairResult& r) {
    // Each text takes the file's name, then (where it says so) the name it was moved to.
    static constexpr Text kReset = {"記録ファイル %s が壊れていたので %s に移し、初期状態に戻しました",
                                    "The record file %s was damaged: it was moved to %s and the records were reset"};
    static constexpr Text kMovedNotReset = {
        "記録ファイル %s が壊れていたので %s に移しましたが、初期状態を書き込めませんでした。今回は初期状態で遊びます",
        "The record file %s was damaged and was moved to %s, but the fresh records could not be written. "
        "This time you play with fresh records"};
    static constexpr Text kNotMoved = {
        "記録ファイル %s が壊れていましたが、移すことができませんでした。今回は初期状態で遊びます",
        "The record file %s was damaged and could not be moved aside. This time you play with fresh records"};
    static constexpr Text kLeftInPlace = {"記録ファイル %s が壊れていたので、今回は初期状態で遊びます",
                                          "The record file %s was damaged. This time you play with fresh records"};
    const Text* text = nullptr;
    switch (r.repair) {
        case profile::Repair::Reset: text = &kReset; break;
        case profile::Repair::MovedNotReset: text = &kMovedNotReset; break;
        case profile::Repair::NotMoved: text = &kNotMoved; break;
        case profile::Repair::LeftInPlace: text = &kLeftInPlace; break;
        case profile::Repair::Sound: break;
    }
    if (text != nullptr) {
        char message[512];
        std::snprintf(message, sizeof message, text->get(), name, r.asideName.c_str());
        return message;
    }
    return {};
}

void RepairRecordFile(profile::SavedFile file, bool (*sound)(const std::string&), const char* defaults) {
    const profile::RepairResult r = profile::RepairIfDamaged(file, sound, defaults);
    if (r.repair != profile::Repair::Sound) {
        plat::MessageBoxA(DamageMessage(profile::NameOf(file), r).c_str(), "error", plat::MB_OK);
    }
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

void ReadMachineRecords(MachineStart& machine) {
    std::string bytes;
    if (profile::ReadSaved(profile::SavedFile::ClearFlags, bytes) && ClearFlagsTextIsSound(bytes)) {
        int flags[3] = {0, 0, 0};
        ParseClearFlags(bytes, flags);
        std::copy(std::begin(flags), std::end(flags), std::begin(machine.clearFlags));
    }
    if (profile::ReadSaved(profile::SavedFile::ExtraUnlock, bytes) && ExtraUnlockTextIsSound(bytes)) {
        int unlocked = 0;
        ParseExtraUnlock(bytes, unlocked);
        machine.extraUnlocked = unlocked;
    }
}

void RepairRecordFiles() {
    RepairRecordFile(profile::SavedFile::ClearFlags, ClearFlagsTextIsSound, kClearFlagsDefaults);
    RepairRecordFile(profile::SavedFile::ExtraUnlock, ExtraUnlockTextIsSound, kExtraUnlockDefaults);
}

void ReadClearFlags() {
    std::string bytes;
    // An online game starts from no machine's records.
    if (OnlineGame()) {
        ParseClearFlags(kClearFlagsDefaults, g_game.clearFlags);
        return;
    }
    const bool read = profile::ReadSaved(profile::SavedFile::ClearFlags, bytes);
    if (!read) ReportClearFlagsError();
    // Once the run's start is taken, the flags are those the game holds.
    if (g_machinePinned) {
        std::copy(std::begin(g_machine.clearFlags), std::end(g_machine.clearFlags), std::begin(g_game.clearFlags));
        return;
    }
    if (!read) return;
    // A damaged file is never used, moved aside or not: no ending reached.
    if (!ClearFlagsTextIsSound(bytes)) bytes = kClearFlagsDefaults;
    ParseClearFlags(bytes, g_game.clearFlags);
}

void WriteClearFlags() {
    // A practice game starts part-way through; what it reaches is not a clear.
    if (PracticeGameRunning()) return;
    // What the game holds from now on, also when a replay (which writes no
    // file) shows this game.
    std::copy(std::begin(g_game.clearFlags), std::end(g_game.clearFlags), std::begin(g_machine.clearFlags));
    // A replay shows a game already played.
    if (replay::PlayingBack()) return;
    char text[64];
    std::snprintf(text, sizeof text, "%s%d,%d,%d\n", kClearFlagsHeader, g_game.clearFlags[CLEAR_EX],
                  g_game.clearFlags[CLEAR_S], g_game.clearFlags[CLEAR_A]);
    if (!profile::WriteAtomic(profile::PathOf(profile::SavedFile::ClearFlags), text)) ReportClearFlagsError();
}

void ReadExtraUnlock() {
    std::string bytes;
    if (OnlineGame()) {
        ParseExtraUnlock(kExtraUnlockDefaults, g_game.extraUnlocked);
        return;
    }
    const bool read = profile::ReadSaved(profile::SavedFile::ExtraUnlock, bytes);
    if (!read) ReportExtraUnlockError();
    if (g_machinePinned) {
        g_game.extraUnlocked = g_machine.extraUnlocked;
        return;
    }
    if (!read) return;
    if (!ExtraUnlockTextIsSound(bytes)) bytes = kExtraUnlockDefaults;
    ParseExtraUnlock(bytes, g_game.extraUnlocked);
}

void WriteExtraUnlock() {
    if (PracticeGameRunning()) return;
    g_machine.extraUnlocked = g_game.extraUnlocked;
    if (replay::PlayingBack()) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d\n", g_game.extraUnlocked);
    if (!profile::WriteAtomic(profile::PathOf(profile::SavedFile::ExtraUnlock), text)) ReportExtraUnlockError();
}

}  // namespace vm
