// Where the game reads and writes: a build's dat/ beside the program, or an
// install's share/valtmire/ with settings, records and the timing log in the
// player's XDG folders.
#include "platform/paths.h"

#include <filesystem>
#include <string>

#include "platform/fixtures.h"

namespace plat_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kShippedConfig = "/1ショット\n4,6,4,6,10,3,3\n";
constexpr const char* kShippedSp = "/EX,S,A\n0,0,0\n";
constexpr const char* kShippedExtra = "0\n";

TEST(Layout, XdgFoldersTakeOnlyAbsoluteValuesElseTheDefaultUnderHome) {
    struct Case {
        const char* value;
        const char* home;
        std::string expect;
    };
    const Case cases[] = {
        {"/x/cfg", "/home/p", "/x/cfg"},
        {"/x/cfg", nullptr, "/x/cfg"},
        {"relative/cfg", "/home/p", "/home/p/.config"},
        {"", "/home/p", "/home/p/.config"},
        {nullptr, "/home/p", "/home/p/.config"},
        {nullptr, nullptr, ""},
        {"", "", ""},
        {nullptr, "home/p", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plat::XdgBaseDir(c.value, c.home, ".config"), c.expect)
            << (c.value ? c.value : "(unset)") << " / " << (c.home ? c.home : "(unset)");
    }
}

TEST(Layout, DatBesideTheProgramComesFirstElseTheInstallsShareFolder) {
    TempDir root;
    fs::create_directories(root / "build/dat");
    fs::create_directories(root / "prefix/bin");
    fs::create_directories(root / "prefix/share/valtmire");
    fs::create_directories(root / "portable/dat");
    fs::create_directories(root / "share/valtmire");  // the portable copy's parent has one too
    fs::create_directories(root / "elsewhere/lost");
    const plat::LayoutEnv env{"/home/p", "/x/cfg", "relative", "/x/data"};

    const plat::FileLayout build = plat::ChooseLayout(root / "build/", env);
    EXPECT_EQ(build.datDir, root / "build/dat");
    EXPECT_FALSE(build.installed);
    EXPECT_EQ(build.dataDir, root / "build");

    const plat::FileLayout installed = plat::ChooseLayout(root / "prefix/bin/", env);
    EXPECT_EQ(installed.datDir, root / "prefix/bin/../share/valtmire");
    EXPECT_TRUE(installed.installed);
    EXPECT_EQ(installed.configDir, "/x/cfg/valtmire");
    EXPECT_EQ(installed.stateDir, "/home/p/.local/state/valtmire");
    EXPECT_EQ(installed.dataDir, "/x/data/valtmire");

    const plat::FileLayout portable = plat::ChooseLayout(root / "portable/", env);
    EXPECT_EQ(portable.datDir, root / "portable/dat");
    EXPECT_FALSE(portable.installed);

    // Neither: the build layout, so that the game's own missing-file messages apply.
    const plat::FileLayout lost = plat::ChooseLayout(root / "elsewhere/lost/", env);
    EXPECT_EQ(lost.datDir, root / "elsewhere/lost/dat");
    EXPECT_FALSE(lost.installed);

    const plat::FileLayout homeless = plat::ChooseLayout(root / "prefix/bin/", plat::LayoutEnv{});
    EXPECT_TRUE(homeless.installed);
    EXPECT_EQ(homeless.configDir, "");
    EXPECT_EQ(homeless.stateDir, "");
    EXPECT_EQ(homeless.dataDir, "");
}

// An installed layout in a scratch folder: share/ holds the shipped defaults,
// home/ the player's folders (not made yet).
class InstalledLayout : public testing::Test {
   protected:
    void SetUp() override {
        fs::create_directories(root_ / "share/config");
        fs::create_directories(root_ / "share/control");
        WriteText(root_ / "share/config/config.cfg", kShippedConfig);
        WriteText(root_ / "share/control/sp.cnt", kShippedSp);
        WriteText(root_ / "share/control/extra.cnt", kShippedExtra);
        layout_.datDir = root_ / "share";
        layout_.installed = true;
        layout_.configDir = root_ / "home/.config/valtmire";
        layout_.stateDir = root_ / "home/.local/state/valtmire";
        plat::UseLayout(layout_);
    }
    std::string Config(const std::string& name) const { return layout_.configDir + "/" + name; }

    TempDir root_;  // restores the build's dat/ layout afterwards
    plat::FileLayout layout_;
};

TEST_F(InstalledLayout, SettingsAndRecordsResolveIntoTheConfigFolderAndEverythingElseIntoTheInstall) {
    struct Case {
        const char* path;
        std::string expect;
    };
    const Case cases[] = {
        {"dat/config/config.cfg", Config("config.cfg")},
        {"dat/control/sp.cnt", Config("sp.cnt")},
        {"dat/control/extra.cnt", Config("extra.cnt")},
        {"dat\\control\\sp.cnt", Config("sp.cnt")},
        {"dat/control/stage_0.stc", root_ / "share/control/stage_0.stc"},
        {"dat/sp.cnt", root_ / "share/sp.cnt"},
        {"dat/control/../control/sp.cnt", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::ResolvePath(c.path), c.expect) << c.path;
}

TEST_F(InstalledLayout, FirstStartSeedsTheDefaultsAndLaterStartsKeepThePlayersFiles) {
    ASSERT_TRUE(plat::SeedUserFiles());
    EXPECT_EQ(ReadText(Config("config.cfg")), kShippedConfig);
    EXPECT_EQ(ReadText(Config("sp.cnt")), kShippedSp);
    EXPECT_EQ(ReadText(Config("extra.cnt")), kShippedExtra);

    // The game writes its records there, atomically, and never into the install.
    ASSERT_TRUE(plat::WriteFileAtomic("dat/control/sp.cnt", "/EX,S,A\n0,1,0\n"));
    EXPECT_EQ(ReadText(Config("sp.cnt")), "/EX,S,A\n0,1,0\n");
    EXPECT_EQ(ReadText(root_ / "share/control/sp.cnt"), kShippedSp);

    // A later start with a file removed brings back only that one.
    fs::remove(Config("extra.cnt"));
    ASSERT_TRUE(plat::SeedUserFiles());
    EXPECT_EQ(ReadText(Config("sp.cnt")), "/EX,S,A\n0,1,0\n");
    EXPECT_EQ(ReadText(Config("extra.cnt")), kShippedExtra);

    // The folder removed while the game runs is made again for the next write.
    fs::remove_all(layout_.configDir);
    ASSERT_TRUE(plat::WriteFileAtomic("dat/config/config.cfg", "/h\n1,2,3,4,5,1,1\n"));
    EXPECT_EQ(ReadText(Config("config.cfg")), "/h\n1,2,3,4,5,1,1\n");
}

TEST_F(InstalledLayout, WithoutAConfigFolderTheDefaultsAreReadAndNothingIsWritten) {
    // A plain file where the folder's parent should be: nothing can be made.
    fs::create_directories(root_ / "home");
    WriteText(root_ / "home/.config", "in the way");
    EXPECT_FALSE(plat::SeedUserFiles());
    const int h = plat::FileRead_open("dat/control/sp.cnt");
    ASSERT_GT(h, 0) << "the shipped default stands in for the missing copy";
    char line[32];
    EXPECT_EQ(plat::FileRead_gets(line, sizeof line, h), 7);
    EXPECT_STREQ(line, "/EX,S,A");
    plat::FileRead_close(h);
    EXPECT_FALSE(plat::WriteFileAtomic("dat/control/sp.cnt", "/EX,S,A\n1,1,1\n"));
    EXPECT_EQ(ReadText(root_ / "share/control/sp.cnt"), kShippedSp);

    // No HOME at all: the same.
    layout_.configDir.clear();
    plat::UseLayout(layout_);
    EXPECT_FALSE(plat::SeedUserFiles());
    EXPECT_EQ(plat::ResolvePath("dat/config/config.cfg"), "");
    const int cfg = plat::FileRead_open("dat/config/config.cfg");
    EXPECT_GT(cfg, 0);
    plat::FileRead_close(cfg);
    EXPECT_FALSE(plat::WriteFileAtomic("dat/config/config.cfg", "x"));
    EXPECT_EQ(ReadText(root_ / "share/config/config.cfg"), kShippedConfig);
}

bool StartsWithSlash(const std::string& text) {
    return !text.empty() && text[0] == '/';
}

TEST_F(InstalledLayout, ADamagedFileIsMovedAsideAndReplacedWithTheDefault) {
    ASSERT_TRUE(plat::SeedUserFiles());
    WriteText(Config("sp.cnt"), "garbage");
    EXPECT_TRUE(plat::ReplaceDamagedUserFile("dat/control/sp.cnt", StartsWithSlash));
    EXPECT_EQ(ReadText(Config("sp.cnt.bad")), "garbage");
    EXPECT_EQ(ReadText(Config("sp.cnt")), kShippedSp);

    // A sound file stays as it is and nothing is moved.
    WriteText(Config("sp.cnt"), "/EX,S,A\n1,1,1\n");
    WriteText(Config("sp.cnt.bad"), "older");
    EXPECT_FALSE(plat::ReplaceDamagedUserFile("dat/control/sp.cnt", StartsWithSlash));
    EXPECT_EQ(ReadText(Config("sp.cnt")), "/EX,S,A\n1,1,1\n");
    EXPECT_EQ(ReadText(Config("sp.cnt.bad")), "older");

    // A huge file is no record either.
    WriteText(Config("sp.cnt"), "/EX,S,A\n1,1,1\n" + std::string(2 << 20, '\n'));
    EXPECT_TRUE(plat::ReplaceDamagedUserFile("dat/control/sp.cnt", StartsWithSlash));
    EXPECT_EQ(fs::file_size(Config("sp.cnt.bad")), 14u + (2u << 20));
    EXPECT_EQ(ReadText(Config("sp.cnt")), kShippedSp);

    // Something that is not a regular file is damaged too; a missing file is not.
    fs::remove(Config("sp.cnt"));
    EXPECT_FALSE(plat::ReplaceDamagedUserFile("dat/control/sp.cnt", StartsWithSlash));
    EXPECT_FALSE(fs::exists(Config("sp.cnt")));
    fs::remove(Config("sp.cnt.bad"));
    fs::create_directory(Config("sp.cnt"));
    EXPECT_TRUE(plat::ReplaceDamagedUserFile("dat/control/sp.cnt", StartsWithSlash));
    EXPECT_TRUE(fs::is_directory(Config("sp.cnt.bad")));
    EXPECT_EQ(ReadText(Config("sp.cnt")), kShippedSp);
}

TEST(Layout, ABuildNeverMovesItsRecordFilesAside) {
    TempDir dir;
    fs::create_directories(dir / "control");
    WriteText(dir / "control/sp.cnt", "garbage");
    EXPECT_FALSE(plat::ReplaceDamagedUserFile("dat/control/sp.cnt", StartsWithSlash));
    EXPECT_EQ(ReadText(dir / "control/sp.cnt"), "garbage");
    EXPECT_TRUE(plat::SeedUserFiles());
}

TEST_F(InstalledLayout, LogsGoToTheStateFolderMadeOnDemand) {
    EXPECT_EQ(plat::StateFilePath("txt.txt"), layout_.stateDir + "/txt.txt");
    EXPECT_TRUE(fs::is_directory(layout_.stateDir));
    layout_.stateDir.clear();
    plat::UseLayout(layout_);
    EXPECT_EQ(plat::StateFilePath("txt.txt"), "") << "no log rather than one in the install";
}

TEST(Layout, ABuildLogsInTheWorkingFolder) {
    TempDir dir;
    EXPECT_EQ(plat::StateFilePath("txt.txt"), "txt.txt");
}

}  // namespace
}  // namespace plat_test
