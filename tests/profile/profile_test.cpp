// The player's saved files: their folders, the atomic writer, damaged files
// kept aside, and what the record files do when they are found damaged.
#include "profile/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/world.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "replay/replay_file.h"
#include "screens/records.h"
#include "support/scratch_dir.h"
#include "support/temp_dat_dir.h"

namespace vm {
namespace {

namespace fs = std::filesystem;
using profile::Repair;
using profile::SavedFile;

// Shipped default contents written under share/. Later tests compare the player's copies and the
// install against these exact bytes.
constexpr const char* kShippedConfig = "/1ショット\n4,6,4,6,10,3,3\n";
constexpr const char* kShippedSp = "/EX,S,A\n0,0,0\n";
constexpr const char* kShippedExtra = "0\n";

// Makes any missing parent folders first, and writes in binary so the bytes land as given.
void WriteText(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sorted names, so the listing can be compared with a literal list regardless of directory order.
std::vector<std::string> FolderListing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// An installed layout in a scratch folder: share/ holds the shipped
// defaults, home/ the player's folders (not made yet).
class InstalledProfile : public testing::Test {
   protected:
    void SetUp() override {
        // Starts from an empty scratch root. Only share/ is written; the three home folders are
        // named in the layout but not created.
        fs::remove_all(root_);
        WriteText(root_ / "share/config/config.cfg", kShippedConfig);
        WriteText(root_ / "share/control/sp.cnt", kShippedSp);
        WriteText(root_ / "share/control/extra.cnt", kShippedExtra);
        layout_.datDir = root_ / "share";
        layout_.installed = true;
        layout_.configDir = root_ / "home/.config/valtmire";
        layout_.stateDir = root_ / "home/.local/state/valtmire";
        layout_.dataDir = root_ / "home/.local/share/valtmire";
        plat::UseLayout(layout_);
        ResetWorld();
    }
    void TearDown() override {
        // The hook is cleared first so no injected failure outlasts its test.
        profile::detail::SetFaultHook(nullptr);
        plat::SetDatDir(VALTMIRE_DAT);
        ResetWorld();
        std::error_code ec;
        // Owner permissions are restored on the config folder, which a test may leave read-only,
        // so remove_all can delete it. The error_code absorbs the case where the folder does not
        // exist.
        fs::permissions(root_ / "home/.config/valtmire", fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_);
    }
    // Builds paths by plain concatenation, matching the string form PathOf is expected to return.
    std::string Config(const std::string& name) const { return layout_.configDir + "/" + name; }

    const fs::path root_ = vmtest::ScratchDir("profile");
    plat::FileLayout layout_;
};

TEST_F(InstalledProfile, EachFileHasItsFolder) {
    const std::string data = layout_.dataDir;
    EXPECT_EQ(profile::PathOf(SavedFile::Config), Config("config.cfg"));
    EXPECT_EQ(profile::PathOf(SavedFile::ClearFlags), Config("sp.cnt"));
    EXPECT_EQ(profile::PathOf(SavedFile::ExtraUnlock), Config("extra.cnt"));
    EXPECT_EQ(profile::PathOf(SavedFile::Assist), Config("assist.cfg"));
    EXPECT_EQ(profile::PathOf(SavedFile::RapidFire), Config("rapidfire.cfg"));
    EXPECT_EQ(profile::PathOf(SavedFile::Keys), Config("keys.cfg"));
    EXPECT_EQ(profile::PathOf(SavedFile::PracticeProgress), data + "/practice.dat");
    EXPECT_EQ(profile::DataPath("replays/last_01.vrp"), data + "/replays/last_01.vrp");
    EXPECT_EQ(profile::ShippedDefaultPath(SavedFile::ClearFlags), root_ / "share/control/sp.cnt");
    // Assist, rapid-fire and keys files have no shipped default, so their default path is empty.
    EXPECT_EQ(profile::ShippedDefaultPath(SavedFile::Assist), "") << "shipped without a default";
    EXPECT_EQ(profile::ShippedDefaultPath(SavedFile::RapidFire), "") << "shipped without a default";
    EXPECT_EQ(profile::ShippedDefaultPath(SavedFile::Keys), "") << "shipped without a default";
    EXPECT_FALSE(fs::exists(root_ / "home")) << "naming a file makes no folder";

    // No home folder at all: nothing can be named.
    layout_.configDir.clear();
    layout_.dataDir.clear();
    plat::UseLayout(layout_);
    for (SavedFile f : {SavedFile::Config, SavedFile::ClearFlags, SavedFile::Assist, SavedFile::PracticeProgress}) {
        EXPECT_EQ(profile::PathOf(f), "") << profile::NameOf(f);
    }
    EXPECT_EQ(profile::DataPath("replays/last_01.vrp"), "");
}

TEST(BuildProfile, EverythingStaysInTheBuildsOwnFolders) {
    vmtest::TempDatDir dat;
    plat::FileLayout layout = plat::CurrentLayout();
    const std::string d = layout.datDir;
    // In a build, the config and record files live under the dat folder, but practice progress
    // still goes to dataDir.
    layout.dataDir = "/b";
    plat::UseLayout(layout);
    EXPECT_EQ(profile::PathOf(SavedFile::Config), d + "/config/config.cfg");
    EXPECT_EQ(profile::PathOf(SavedFile::ClearFlags), d + "/control/sp.cnt");
    EXPECT_EQ(profile::PathOf(SavedFile::ExtraUnlock), d + "/control/extra.cnt");
    EXPECT_EQ(profile::PathOf(SavedFile::Assist), d + "/config/assist.cfg");
    EXPECT_EQ(profile::PathOf(SavedFile::RapidFire), d + "/config/rapidfire.cfg");
    EXPECT_EQ(profile::PathOf(SavedFile::Keys), d + "/config/keys.cfg");
    EXPECT_EQ(profile::PathOf(SavedFile::PracticeProgress), "/b/practice.dat");
    EXPECT_EQ(profile::ShippedDefaultPath(SavedFile::Config), "") << "a build has one copy only";
    // With everything already in the build's own folder, seeding succeeds.
    EXPECT_TRUE(profile::SeedDefaults());
}

TEST_F(InstalledProfile, FirstStartSeedsTheDefaultsAndLaterStartsKeepThePlayersFiles) {
    ASSERT_TRUE(profile::SeedDefaults());
    EXPECT_EQ(ReadText(Config("config.cfg")), kShippedConfig);
    EXPECT_EQ(ReadText(Config("sp.cnt")), kShippedSp);
    EXPECT_EQ(ReadText(Config("extra.cnt")), kShippedExtra);
    // Only files with a shipped default are seeded.
    EXPECT_FALSE(fs::exists(Config("assist.cfg")));

    // The game writes its records there and never into the install.
    ASSERT_TRUE(profile::WriteAtomic(profile::PathOf(SavedFile::ClearFlags), "/EX,S,A\n0,1,0\n"));
    EXPECT_EQ(ReadText(Config("sp.cnt")), "/EX,S,A\n0,1,0\n");
    EXPECT_EQ(ReadText(root_ / "share/control/sp.cnt"), kShippedSp);

    // A later start with a file removed brings back only that one.
    fs::remove(Config("extra.cnt"));
    ASSERT_TRUE(profile::SeedDefaults());
    EXPECT_EQ(ReadText(Config("sp.cnt")), "/EX,S,A\n0,1,0\n");
    EXPECT_EQ(ReadText(Config("extra.cnt")), kShippedExtra);

    // The folder removed while the game runs is made again for the next write.
    fs::remove_all(layout_.configDir);
    ASSERT_TRUE(profile::WriteAtomic(profile::PathOf(SavedFile::Config), "/h\n1,2,3,4,5,1,1\n"));
    EXPECT_EQ(ReadText(Config("config.cfg")), "/h\n1,2,3,4,5,1,1\n");
}

TEST_F(InstalledProfile, WithoutAConfigFolderTheDefaultsAreReadAndNothingIsWritten) {
    // A plain file where the folder's parent should be: nothing can be made.
    WriteText(root_ / "home/.config", "in the way");
    EXPECT_FALSE(profile::SeedDefaults());
    std::string text;
    ASSERT_TRUE(profile::ReadSaved(SavedFile::ClearFlags, text)) << "the shipped default stands in";
    EXPECT_EQ(text, kShippedSp);
    EXPECT_FALSE(profile::WriteAtomic(profile::PathOf(SavedFile::ClearFlags), "/EX,S,A\n1,1,1\n"));
    EXPECT_EQ(ReadText(root_ / "share/control/sp.cnt"), kShippedSp);

    // No HOME at all: the same.
    layout_.configDir.clear();
    plat::UseLayout(layout_);
    EXPECT_FALSE(profile::SeedDefaults());
    ASSERT_TRUE(profile::ReadSaved(SavedFile::Config, text));
    EXPECT_EQ(text, kShippedConfig);
    EXPECT_FALSE(profile::WriteAtomic(profile::PathOf(SavedFile::Config), "x"));
    EXPECT_EQ(ReadText(root_ / "share/config/config.cfg"), kShippedConfig);
}

TEST_F(InstalledProfile, AFailedWriteLeavesTheOldFileAndNoTemporaryOne) {
    ASSERT_TRUE(profile::SeedDefaults());
    const std::string sp = profile::PathOf(SavedFile::ClearFlags);
    std::vector<std::string> failed;
    // The hook returns true to make an operation fail and records each target. Only writes are
    // failed here.
    profile::detail::SetFaultHook([&](profile::detail::Op op, const std::string& target) {
        if (op == profile::detail::Op::Write) failed.push_back(target);
        return op == profile::detail::Op::Write;
    });
    EXPECT_FALSE(profile::WriteAtomic(sp, "/EX,S,A\n1,1,1\n"));
    EXPECT_EQ(failed, std::vector<std::string>{sp});
    EXPECT_EQ(ReadText(sp), kShippedSp);
    // The listing shows the old file intact and no temporary file left beside it.
    EXPECT_EQ(FolderListing(layout_.configDir), (std::vector<std::string>{"config.cfg", "extra.cnt", "sp.cnt"}));

    // A real failure of the file system: a folder where the file should be.
    profile::detail::SetFaultHook(nullptr);
    // A folder at the target path makes the real write fail. The folder stays, and again no
    // temporary file remains.
    fs::create_directories(Config("assist.cfg"));
    EXPECT_FALSE(profile::WriteAtomic(Config("assist.cfg"), "hitbox=1\n"));
    EXPECT_TRUE(fs::is_directory(Config("assist.cfg")));
    EXPECT_EQ(FolderListing(layout_.configDir),
              (std::vector<std::string>{"assist.cfg", "config.cfg", "extra.cnt", "sp.cnt"}));
}

TEST_F(InstalledProfile, DamageIsKeptAsNameBadThenNumberedAndTheLastSlotIsReused) {
    fs::create_directories(layout_.configDir);
    const std::string sp = Config("sp.cnt");
    std::vector<std::string> given;
    // Twelve damaged files are kept aside in turn. Each call returns the bare aside name and
    // removes the original.
    for (int n = 0; n < 12; ++n) {
        WriteText(sp, "damage " + std::to_string(n));
        given.push_back(profile::KeepAside(sp));
        EXPECT_FALSE(fs::exists(sp));
    }
    const std::vector<std::string> expected = {
        "sp.cnt.bad",   "sp.cnt.bad.1", "sp.cnt.bad.2", "sp.cnt.bad.3", "sp.cnt.bad.4", "sp.cnt.bad.5",
        "sp.cnt.bad.6", "sp.cnt.bad.7", "sp.cnt.bad.8", "sp.cnt.bad.9", "sp.cnt.bad.9", "sp.cnt.bad.9",
    };
    EXPECT_EQ(given, expected);
    EXPECT_EQ(ReadText(Config("sp.cnt.bad")), "damage 0") << "the first damage is never lost";
    EXPECT_EQ(ReadText(Config("sp.cnt.bad.8")), "damage 8");
    // The names run from .bad through .bad.9. After that .bad.9 is overwritten each time, so it
    // holds the latest damage (11) while .bad and .bad.8 keep theirs.
    EXPECT_EQ(ReadText(Config("sp.cnt.bad.9")), "damage 11");
}

TEST_F(InstalledProfile, AFolderInTheWayOfTheAsideNameIsSkippedOrStopsTheMove) {
    // A folder at .bad is skipped, so the damage goes to .bad.1.
    fs::create_directories(Config("sp.cnt.bad"));
    const std::string sp = Config("sp.cnt");
    WriteText(sp, "damaged");
    EXPECT_EQ(profile::KeepAside(sp), "sp.cnt.bad.1");
    EXPECT_EQ(ReadText(Config("sp.cnt.bad.1")), "damaged");

    // Every name taken and the last one a folder: the file stays where it is.
    for (int n = 2; n <= 8; ++n) WriteText(Config("sp.cnt.bad." + std::to_string(n)), "older");
    fs::create_directories(Config("sp.cnt.bad.9"));
    WriteText(sp, "damaged again");
    // With .bad.2 to .bad.8 taken and .bad.9 a folder, no name is left. KeepAside returns an empty
    // name and leaves the file in place.
    EXPECT_EQ(profile::KeepAside(sp), "");
    EXPECT_EQ(ReadText(sp), "damaged again");
    EXPECT_TRUE(fs::is_directory(Config("sp.cnt.bad.9")));
}

// The validator the repair tests pass in: any text starting with '/' counts as sound.
bool StartsWithSlash(const std::string& text) {
    return !text.empty() && text[0] == '/';
}

TEST_F(InstalledProfile, ADamagedFileIsMovedAsideAndReplacedWithTheDefault) {
    ASSERT_TRUE(profile::SeedDefaults());
    WriteText(Config("sp.cnt"), "garbage");
    // The caller's default text goes unused here because a shipped default exists and is written
    // instead.
    profile::RepairResult r = profile::RepairIfDamaged(SavedFile::ClearFlags, StartsWithSlash, "unused");
    EXPECT_EQ(r.repair, Repair::Reset);
    EXPECT_EQ(r.asideName, "sp.cnt.bad");
    EXPECT_EQ(ReadText(Config("sp.cnt.bad")), "garbage");
    EXPECT_EQ(ReadText(Config("sp.cnt")), kShippedSp);

    // A sound file stays as it is and nothing is moved.
    WriteText(Config("sp.cnt"), "/EX,S,A\n1,1,1\n");
    EXPECT_EQ(profile::RepairIfDamaged(SavedFile::ClearFlags, StartsWithSlash, "").repair, Repair::Sound);
    EXPECT_EQ(ReadText(Config("sp.cnt")), "/EX,S,A\n1,1,1\n");
    EXPECT_EQ(ReadText(Config("sp.cnt.bad")), "garbage");

    // A huge file is no record either; it goes beside the first damage.
    WriteText(Config("sp.cnt"), "/EX,S,A\n1,1,1\n" + std::string(2 << 20, '\n'));
    r = profile::RepairIfDamaged(SavedFile::ClearFlags, StartsWithSlash, "");
    EXPECT_EQ(r.asideName, "sp.cnt.bad.1");
    EXPECT_EQ(fs::file_size(Config("sp.cnt.bad.1")), 14u + (2u << 20));
    EXPECT_EQ(ReadText(Config("sp.cnt")), kShippedSp);

    // Something that is not a regular file is damaged too; a missing file is not.
    fs::remove(Config("sp.cnt"));
    // A missing file counts as sound and is not created.
    EXPECT_EQ(profile::RepairIfDamaged(SavedFile::ClearFlags, StartsWithSlash, "").repair, Repair::Sound);
    EXPECT_FALSE(fs::exists(Config("sp.cnt")));
    // A folder at the record's name is damaged. The folder itself is moved aside and the default
    // written in its place.
    fs::create_directory(Config("sp.cnt"));
    r = profile::RepairIfDamaged(SavedFile::ClearFlags, StartsWithSlash, "");
    EXPECT_EQ(r.repair, Repair::Reset);
    EXPECT_TRUE(fs::is_directory(Config(r.asideName)));
    EXPECT_EQ(ReadText(Config("sp.cnt")), kShippedSp);

    // Without a shipped default the caller's defaults are written.
    fs::remove(root_ / "share/control/sp.cnt");
    WriteText(Config("sp.cnt"), "garbage");
    EXPECT_EQ(profile::RepairIfDamaged(SavedFile::ClearFlags, StartsWithSlash, "/fresh\n").repair, Repair::Reset);
    EXPECT_EQ(ReadText(Config("sp.cnt")), "/fresh\n");
}

TEST(BuildProfile, ABuildNeverMovesItsRecordFilesAside) {
    vmtest::TempDatDir dat;
    dat.Write("control/sp.cnt", "garbage");
    const profile::RepairResult r = profile::RepairIfDamaged(SavedFile::ClearFlags, StartsWithSlash, "/x\n");
    // In a build, damage is reported as LeftInPlace, and the file is neither moved nor rewritten.
    EXPECT_EQ(r.repair, Repair::LeftInPlace);
    EXPECT_EQ(dat.Read("control/sp.cnt"), "garbage");
    EXPECT_FALSE(dat.Exists("control/sp.cnt.bad"));
}

// The record files at start-up as a player's machine has them: damaged, and
// the folder or the disk failing on the way. A damaged record is never used.
class DamagedRecords : public InstalledProfile {
   protected:
    void SetUp() override {
        InstalledProfile::SetUp();
        ASSERT_TRUE(profile::SeedDefaults());
        // Values a loose reading would take from the damaged files.
        g_game.extraUnlocked = 1;
        for (int& flag : g_game.clearFlags) flag = 1;
    }
    // Starts the game's record handling: the check at start-up, then the
    // readings at the title. Returns the message boxes shown.
    std::vector<std::string> StartUp() {
        // Message boxes are counted first so only this start-up's boxes are returned. Stdout is
        // captured around ReadClearFlags and discarded.
        const size_t before = plat::MessageBoxLog().size();
        RepairRecordFiles();
        ReadExtraUnlock();
        testing::internal::CaptureStdout();
        ReadClearFlags();
        testing::internal::GetCapturedStdout();
        return vmtest::BoxesSince(before);
    }
    void ExpectDefaultsInMemory() const {
        EXPECT_EQ(g_game.extraUnlocked, 0);
        EXPECT_EQ(std::vector<int>(std::begin(g_game.clearFlags), std::end(g_game.clearFlags)),
                  (std::vector<int>{0, 0, 0}));
    }
};

// How the start-up is made to fail: the move aside refused, the default write refused, or every
// aside name taken.
enum class Failure { None, MoveRefused, DiskFull, AsideNamesTaken };

TEST_F(DamagedRecords, DefaultsAreUsedAndThePlayerIsToldWhatWasDone) {
    struct Case {
        const char* name;
        const char* sp;
        const char* extra;
        Failure failure;
        std::vector<std::string> boxes;
        const char* spAfter;  // nullptr: sp.cnt no longer there
    };
    // Each case sets damaged contents for both records and gives the boxes expected for sp.cnt
    // then extra.cnt. spAfter is what sp.cnt holds afterwards, depending on whether it was moved,
    // rewritten or left.
    const Case cases[] = {
        {"moved aside and reset",
         "/EX,S,A\n2,0,3\n",
         "7\n",
         Failure::None,
         {"error: 記録ファイル sp.cnt が壊れていたので sp.cnt.bad に移し、初期状態に戻しました",
          "error: 記録ファイル extra.cnt が壊れていたので extra.cnt.bad に移し、初期状態に戻しました"},
         kShippedSp},
        {"cannot be moved (read-only folder)",
         "/EX,S,A\n2,0,3\n",
         "7\n",
         Failure::MoveRefused,
         {"error: 記録ファイル sp.cnt が壊れていましたが、移すことができませんでした。今回は初期状態で遊びます",
          "error: 記録ファイル extra.cnt が壊れていましたが、移すことができませんでした。今回は初期状態で遊びます"},
         "/EX,S,A\n2,0,3\n"},
        {"moved, but the disk is full",
         "/EX,S,A\n1,1\n",
         "",
         Failure::DiskFull,
         {"error: 記録ファイル sp.cnt が壊れていたので sp.cnt.bad に移しましたが、初期状態を書き込めませんでした。"
          "今回は初期状態で遊びます",
          "error: 記録ファイル extra.cnt が壊れていたので extra.cnt.bad に移しましたが、初期状態を書き込めませんでした。"
          "今回は初期状態で遊びます"},
         nullptr},
        {"every aside name taken, the last by a folder",
         "/EX,S,A\nx,,1\n",
         "1,0\n",
         Failure::AsideNamesTaken,
         {"error: 記録ファイル sp.cnt が壊れていましたが、移すことができませんでした。今回は初期状態で遊びます",
          "error: 記録ファイル extra.cnt が壊れていましたが、移すことができませんでした。今回は初期状態で遊びます"},
         "/EX,S,A\nx,,1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs with fresh files and memory and ends with its own TearDown, which also
        // clears any hook it set.
        SetUp();
        WriteText(Config("sp.cnt"), c.sp);
        WriteText(Config("extra.cnt"), c.extra);
        using profile::detail::Op;
        if (c.failure == Failure::MoveRefused) {
            profile::detail::SetFaultHook([](Op op, const std::string&) { return op == Op::MoveAside; });
        } else if (c.failure == Failure::DiskFull) {
            profile::detail::SetFaultHook([](Op op, const std::string&) { return op == Op::Write; });
        } else if (c.failure == Failure::AsideNamesTaken) {
            for (const char* name : {"sp.cnt", "extra.cnt"}) {
                WriteText(Config(std::string(name) + ".bad"), "older");
                for (int n = 1; n <= 8; ++n) WriteText(Config(name + (".bad." + std::to_string(n))), "older");
                fs::create_directories(Config(std::string(name) + ".bad.9"));
            }
        }
        EXPECT_EQ(StartUp(), c.boxes);
        ExpectDefaultsInMemory();
        if (c.spAfter) {
            EXPECT_EQ(ReadText(Config("sp.cnt")), c.spAfter);
        } else {
            EXPECT_FALSE(fs::exists(Config("sp.cnt")));
        }
        // The damaged copy is checked only where the move was allowed.
        if (c.failure != Failure::MoveRefused && c.failure != Failure::AsideNamesTaken) {
            EXPECT_EQ(ReadText(Config("sp.cnt.bad")), c.sp) << "the damaged file is kept";
        }

        // A game recorded now starts from values a replay accepts.
        replay::ReplayData d;
        d.gameVersion = replay::GameVersion();
        d.start.kind = replay::StartKind::Menu;
        d.start.extraUnlocked = g_game.extraUnlocked;
        std::copy(std::begin(g_game.clearFlags), std::end(g_game.clearFlags), std::begin(d.start.clearFlags));
        replay::ReplayData back;
        std::string error;
        EXPECT_TRUE(replay::Decode(replay::Encode(d), back, error)) << error;

        TearDown();
    }
}

TEST_F(DamagedRecords, AReadOnlyFolderKeepsTheFileAndTheDefaultsAreUsed) {
    WriteText(Config("extra.cnt"), "7\n");
    // Drops write permission on the config folder, so the damaged extra.cnt cannot be moved or
    // rewritten.
    fs::permissions(layout_.configDir, fs::perms::owner_read | fs::perms::owner_exec);
    // The superuser writes through permissions: nothing to try then.
    const bool writable = access(layout_.configDir.c_str(), W_OK) == 0;
    if (writable) {
        GTEST_SKIP() << "running as a user that can write in a read-only folder";
    }
    const std::vector<std::string> boxes = StartUp();
    // sp.cnt still holds its seeded default and is sound, so only extra.cnt is reported.
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "error: 記録ファイル extra.cnt が壊れていましたが、移すことができませんでした。今回は初期状態で遊びます"});
    ExpectDefaultsInMemory();
    EXPECT_EQ(ReadText(Config("extra.cnt")), "7\n");
}

TEST_F(DamagedRecords, SoundFilesAreReadAsTheyAreAndNothingIsShown) {
    // CRLF line ends and a value without a final newline are both accepted as sound.
    WriteText(Config("sp.cnt"), "/EX,S,A\r\n1,0,1\r\n");
    WriteText(Config("extra.cnt"), "1");
    EXPECT_EQ(StartUp(), std::vector<std::string>{});
    EXPECT_EQ(g_game.extraUnlocked, 1);
    EXPECT_EQ(std::vector<int>(std::begin(g_game.clearFlags), std::end(g_game.clearFlags)),
              (std::vector<int>{1, 0, 1}));
    EXPECT_FALSE(fs::exists(Config("sp.cnt.bad")));
}

TEST(BuildRecords, ABuildsDamagedRecordIsLeftInPlaceButNotUsed) {
    vmtest::TempDatDir dat;
    dat.Write("control/sp.cnt", "/EX,S,A\n2,0,3\n");
    dat.Write("control/extra.cnt", "7\n");
    // There is no fixture here, so memory is dirtied by hand and reset to GameState{} at the end.
    g_game.extraUnlocked = 1;
    const size_t before = plat::MessageBoxLog().size();
    RepairRecordFiles();
    // A build reports the damage without any move. The memory still gets defaults, and the files
    // are left as they were.
    EXPECT_EQ(vmtest::BoxesSince(before),
              (std::vector<std::string>{"error: 記録ファイル sp.cnt が壊れていたので、今回は初期状態で遊びます",
                                        "error: 記録ファイル extra.cnt が壊れていたので、今回は初期状態で遊びます"}));
    ReadExtraUnlock();
    ReadClearFlags();
    EXPECT_EQ(g_game.extraUnlocked, 0);
    EXPECT_EQ(g_game.clearFlags[0] + g_game.clearFlags[1] + g_game.clearFlags[2], 0);
    EXPECT_EQ(dat.Read("control/extra.cnt"), "7\n");
    g_game = GameState{};
}

}  // namespace
}  // namespace vm
