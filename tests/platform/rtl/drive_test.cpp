/*
 * Checks the state kept for DOS drives: which drive is current, which folder each one remembers,
 * and how drives map to Linux folders. The fixture maps C and D into a temporary tree and rebuilds
 * the drive state before each test. A test that changes the map through the environment, or moves
 * the process's working folder, has to rebuild that state again before it queries it.
 */
#include "platform/rtl/drive.h"

#include <sys/stat.h>

#include "platform/rtl/file.h"
#include "platform/rtl/path.h"
#include "temp_root.h"

namespace rtl = platform::rtl;

namespace {

using DriveTest = TempRoot;

TEST_F(DriveTest, MissingDriveLeavesTheCurrentOneUnchanged) {
    ASSERT_EQ(rtl::currentDrive(), 'C'); // the test runs outside both roots
    struct {
        int select;
        int expected;
    } steps[] = {
        {3, 3},          // D
        {4, 3},          // E is not mapped
        {-1, 3},         // out of range
        {26, 3}, {2, 2}, // C
        {0, 2},          // A is not mapped
    };
    // Drive numbers count from 0 for A. The steps share one state, so a refused number must leave
    // the last accepted one: after 3, the refused 4, -1 and 26 all still read 3.
    for (const auto& s : steps) {
        rtl::setDisk(s.select);
        EXPECT_EQ(rtl::getDisk(), s.expected) << "after selecting " << s.select;
    }
    // The program's drive test: select the wanted drive and see whether it took.
    rtl::setDisk('Q' - 'A');
    EXPECT_NE(rtl::getDisk(), 'Q' - 'A');
}

TEST_F(DriveTest, StartsInTheReverseMappedWorkingFolder) {
    mkdir("d/Korv/Data");
    std::filesystem::current_path(path("d/Korv/Data"));
    // The move has to come first: resetDrives turns the process's working folder into a current
    // drive and folder.
    rtl::resetDrives();
    EXPECT_EQ(rtl::currentDrive(), 'D');
    EXPECT_EQ(rtl::currentDirectory(), "D:\\Korv\\Data");
    EXPECT_EQ(rtl::currentFolder('c').value(), ""); // other drives start at their roots
}

TEST_F(DriveTest, EachDriveKeepsItsOwnFolder) {
    mkdir("c/Korv/Data");
    mkdir("d/Cd");
    struct {
        const char* chdir;
        bool ok;
        char drive;
        const char* folder; // that drive's folder afterwards
    } steps[] = {
        {"\\korv\\data", true, 'C', "Korv\\Data"},
        {"..", true, 'C', "Korv"},
        {"data", true, 'C', "Korv\\Data"},
        {"D:\\CD", true, 'D', "Cd"}, // another drive's folder; the current drive stays C
        {"\\", true, 'C', ""},
        {"..", true, 'C', ""}, // no parent above the root
        {"C:\\nowhere", false, 'C', ""},
        {"C:\\korv\\data\\..\\..\\korv", true, 'C', "Korv"},
        {"E:\\", false, 'C', "Korv"},
    };
    // Each step starts from the folder the previous one left. The last good path goes down two
    // levels, up two to the root and down into Korv; the failed E: step then leaves Korv in place.
    for (const auto& s : steps) {
        EXPECT_EQ(rtl::changeDir(s.chdir).ok(), s.ok) << s.chdir;
        EXPECT_EQ(rtl::currentFolder(s.drive).value(), s.folder) << "after " << s.chdir;
        EXPECT_EQ(rtl::currentDrive(), 'C') << "after " << s.chdir;
    }
    EXPECT_EQ(rtl::currentFolder('D').value(), "Cd");
    EXPECT_EQ(rtl::currentDirectory(), "C:\\Korv");
    EXPECT_FALSE(rtl::currentFolder('E').ok());
}

TEST_F(DriveTest, ChangeDirRefusesAFile) {
    write("c/file", "x");
    EXPECT_FALSE(rtl::changeDir("C:\\file").ok());
    EXPECT_EQ(rtl::currentFolder('C').value(), "");
}

TEST_F(DriveTest, FreeSpaceIsSixtyFourBitBytes) {
    auto free = rtl::freeSpace('c');
    ASSERT_TRUE(free.ok()) << free.error();
    EXPECT_GT(*free, 0u);
    EXPECT_FALSE(rtl::freeSpace('E').ok());
}

TEST_F(DriveTest, ProgramPathNeedsAMappedRoot) {
    auto inside = rtl::programPath(); // the test binary lies outside the temporary roots
    EXPECT_FALSE(inside.ok());
    // E=/ covers the whole Linux tree, so the test binary gets a DOS name.
    setDrives("C=" + path("c") + ";E=/");
    auto exe = rtl::programPath();
    ASSERT_TRUE(exe.ok()) << exe.error();
    EXPECT_EQ(exe->substr(0, 3), "E:\\");
    EXPECT_TRUE(rtl::isFile(*exe));
}

TEST_F(DriveTest, SystemFolderConfiguredOrMadeUnderXdgData) {
    // SetUp makes no data folder, so the isFolder check below shows that the path was created as
    // well as named.
    setDrives("C=" + path("c") + ";D=" + path("data"));
    auto sys = rtl::systemFolder();
    ASSERT_TRUE(sys.ok()) << sys.error();
    EXPECT_EQ(*sys, "D:\\korvelanta\\system");
    EXPECT_TRUE(rtl::isFolder(*sys));

    setenv("KORV_SYSDIR", "c:\\windows\\system", 1);
    platform::reloadSettings();
    EXPECT_EQ(rtl::systemFolder().value(), "C:\\windows\\system");
    setenv("KORV_SYSDIR", "Q:\\windows", 1);
    platform::reloadSettings();
    EXPECT_FALSE(rtl::systemFolder().ok());
    unsetenv("KORV_SYSDIR");
}

TEST_F(DriveTest, MapGivenInProcessIsNormalised) {
    // The letter c is raised to C; the digit and the relative folder are dropped.
    rtl::setDriveMap({{'c', path("c")}, {'1', "/x"}, {'D', "relative"}});
    EXPECT_EQ(rtl::driveMap(), (platform::DriveMap{{'C', path("c")}}));
    EXPECT_EQ(rtl::driveRoot('c').value(), path("c"));
    // An empty map falls back to C at the Linux root.
    rtl::setDriveMap({});
    EXPECT_EQ(rtl::driveMap(), (platform::DriveMap{{'C', "/"}}));
}

} // namespace
