#include "platform/settings.h"

#include "temp_root.h"

namespace {

class SettingsTest : public TempRoot {
protected:
    // The variables go before the base TearDown, because that reloads the settings and would
    // otherwise pick them up again.
    void TearDown() override {
        for (const char* v : {"KORV_BACKEND", "KORV_SCREEN", "KORV_DEPTH", "KORV_PRINTER"})
            unsetenv(v);
        TempRoot::TearDown();
    }
};

TEST_F(SettingsTest, EnvironmentOverridesTheFile) {
    unsetenv("KORV_DRIVES");
    write("platform.ini", "# layer settings\n"
                          "backend = headless\n"
                          "screen = 1024x768\n"
                          "depth=8\n"
                          "drives = C=/srv/korv/ ; d:=/media/cd\n"
                          "printer = office\n"
                          "no equals sign here\n");
    platform::reloadSettings();
    const platform::Settings& s = platform::settings();
    EXPECT_EQ(s.file, path("platform.ini"));
    EXPECT_EQ(s.backend, "headless");
    EXPECT_EQ(s.screenWidth, 1024);
    EXPECT_EQ(s.screenHeight, 768);
    EXPECT_EQ(s.depth, 8);
    // Blanks around an entry, the colon after the letter and the trailing slash are dropped, and d
    // becomes D.
    EXPECT_EQ(s.drives, (platform::DriveMap{{'C', "/srv/korv"}, {'D', "/media/cd"}}));
    EXPECT_EQ(s.printer, "office");

    setenv("KORV_BACKEND", "sdl", 1);
    setenv("KORV_SCREEN", "640x480", 1);
    setenv("KORV_DRIVES", "E=/tmp", 1);
    platform::reloadSettings();
    EXPECT_EQ(platform::settings().backend, "sdl");
    EXPECT_EQ(platform::settings().screenWidth, 640);
    EXPECT_EQ(platform::settings().depth, 8); // from the file still
    // The variable replaces the file's map as a whole: C and D are gone, not merged.
    EXPECT_EQ(platform::settings().drives, (platform::DriveMap{{'E', "/tmp"}}));
}

TEST_F(SettingsTest, BadValuesKeepTheDefaults) {
    unsetenv("KORV_DRIVES");
    write("platform.ini", "backend = x11\nscreen = 800 by 600\ndepth = 16\ndrives = C=relative;7=/x\n");
    platform::reloadSettings();
    const platform::Settings& s = platform::settings();
    EXPECT_EQ(s.backend, "sdl");
    EXPECT_EQ(s.screenWidth, 800);
    EXPECT_EQ(s.screenHeight, 600);
    EXPECT_EQ(s.depth, 32);
    // Both entries are refused, one for its relative folder and one for its digit, and an empty
    // map becomes C=/.
    EXPECT_EQ(s.drives, (platform::DriveMap{{'C', "/"}})); // every Linux path has a DOS form
}

TEST_F(SettingsTest, XdgConfigFolderWhenNoFileIsNamed) {
    unsetenv("KORV_CONFIG");
    unsetenv("KORV_DRIVES");
    mkdir("config/korvelanta");
    write("config/korvelanta/platform.ini", "depth = 8\n");
    platform::reloadSettings();
    EXPECT_EQ(platform::settings().file, path("config/korvelanta/platform.ini"));
    EXPECT_EQ(platform::settings().depth, 8);
    unsetenv("XDG_CONFIG_HOME");
    platform::reloadSettings();
    // Neither this folder nor the file exists; the path is reported all the same.
    EXPECT_EQ(platform::settings().file, path("home/.config/korvelanta/platform.ini"));
}

TEST_F(SettingsTest, DriveMapIsWrittenBackKeepingOtherKeys) {
    unsetenv("KORV_DRIVES");
    setenv("KORV_CONFIG", path("new/dir/platform.ini").c_str(), 1);
    platform::reloadSettings();
    platform::DriveMap map{{'C', path("c")}, {'D', path("d")}};
    ASSERT_TRUE(platform::saveDriveMap(map).ok());
    EXPECT_EQ(platform::settings().drives, map);

    write("new/dir/platform.ini", "depth = 8\ndrives = C=/old\nprinter = p\ndrives = D=/older\n");
    ASSERT_TRUE(platform::saveDriveMap(map).ok());
    EXPECT_EQ(read("new/dir/platform.ini"),
              "depth = 8\ndrives = " + platform::formatDriveMap(map) + "\nprinter = p\n");
    platform::reloadSettings();
    EXPECT_EQ(platform::settings().drives, map);
    EXPECT_EQ(platform::settings().depth, 8);

    // A folder with a line break cannot be one line of the file: refused, the
    // file and the map in use left as they were (it would add a key).
    const std::string before = read("new/dir/platform.ini");
    EXPECT_FALSE(platform::saveDriveMap({{'E', "/media/x\nprinter = p2"}}).ok());
    EXPECT_EQ(read("new/dir/platform.ini"), before);
    EXPECT_EQ(platform::settings().drives, map);
    // Nor can a ';', which parts the entries: E would read back as "/media/a".
    EXPECT_FALSE(platform::saveDriveMap({{'E', "/media/a;b"}}).ok());
    EXPECT_EQ(read("new/dir/platform.ini"), before);
    EXPECT_EQ(platform::settings().drives, map);
}

TEST_F(SettingsTest, DriveMapSaveReplacesTheFileWholeAndKeepsItsMode) {
    unsetenv("KORV_DRIVES");
    setenv("KORV_CONFIG", path("platform.ini").c_str(), 1);
    write("platform.ini", "depth = 8\r\n# mine\nprinter = p");
    chmod(path("platform.ini").c_str(), 0600);
    platform::reloadSettings();
    // Another instance's temporary, still being written, is not this one's.
    write("platform.ini.tmp", "half");
    ASSERT_TRUE(platform::saveDriveMap({{'C', "/c"}}).ok());
    EXPECT_EQ(read("platform.ini"), "depth = 8\r\n# mine\nprinter = p\ndrives = C=/c\n");
    EXPECT_EQ(read("platform.ini.tmp"), "half");
    struct stat st;
    ASSERT_EQ(::stat(path("platform.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A settings file that is there but cannot be read is not replaced by one
    // holding only the drives.
    std::filesystem::remove(path("platform.ini"));
    mkdir("platform.ini");
    EXPECT_FALSE(platform::saveDriveMap({{'C', "/c"}}).ok());
    EXPECT_TRUE(std::filesystem::is_directory(path("platform.ini")));
    int names = 0;
    for (const auto& e : std::filesystem::directory_iterator(root_))
        names += e.path().filename().string().rfind("platform.ini", 0) == 0;
    EXPECT_EQ(names, 2); // the folder and the other instance's temporary
}

TEST(DriveMapText, FolderEndingInABlankIsWrittenSoItReadsBack) {
    // The slash after "cd " protects the blank from trimming, so formatDriveMap must write it
    // again.
    const platform::DriveMap map = platform::parseDriveMap("D=/media/my cd /; C=/");
    EXPECT_EQ(map, (platform::DriveMap{{'C', "/"}, {'D', "/media/my cd "}}));
    EXPECT_EQ(platform::parseDriveMap(platform::formatDriveMap(map)), map);
}

} // namespace
