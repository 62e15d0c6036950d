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

TEST_F(InstalledLayout, ContentResolvesIntoTheInstall) {
    // Which of the player's files live elsewhere is the game's business
    // (tests/profile); the kit layer resolves every "dat/..." path alike.
    struct Case {
        const char* path;
        std::string expect;
    };
    const Case cases[] = {
        {"dat/control/stage_0.stc", root_ / "share/control/stage_0.stc"},
        {"dat\\control\\stage_0.stc", root_ / "share/control/stage_0.stc"},
        {"dat/sp.cnt", root_ / "share/sp.cnt"},
        {"dat/control/../control/sp.cnt", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::ResolvePath(c.path), c.expect) << c.path;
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
