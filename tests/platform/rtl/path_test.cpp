#include "platform/rtl/path.h"

#include "platform/rtl/cp1252.h"
#include "temp_root.h"

namespace rtl = platform::rtl;

namespace {

class PathTest : public TempRoot {
protected:
    void SetUp() override {
        TempRoot::SetUp();
        mkdir("c/Data/Img");
        write("c/Data/Img/PalPers.BMP", "x");
        mkdir("c/Dup");
        write("c/Dup/readme", "1");
        write("c/Dup/README", "2");
    }
};

struct Case {
    const char* dos;
    const char* linux; // under the temporary root; nullptr: an error
};

void expectCases(const TempRoot& t, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        auto r = rtl::toLinuxPath(c.dos);
        if (!c.linux) {
            EXPECT_FALSE(r.ok()) << c.dos << " gave " << (r ? *r : "");
        } else if (!r) {
            ADD_FAILURE() << c.dos << ": " << r.error();
        } else {
            EXPECT_EQ(*r, t.path(c.linux)) << c.dos;
        }
    }
}

TEST_F(PathTest, TranslatesFromTheRootAndResolvesCase) {
    expectCases(*this, {
                           {"C:\\DATA\\IMG\\PALPERS.BMP", "c/Data/Img/PalPers.BMP"},
                           {"c:/data/img/palpers.bmp", "c/Data/Img/PalPers.BMP"},
                           {"\\data\\IMG", "c/Data/Img"},
                           {"data\\img\\..\\IMG\\.\\palpers.bmp", "c/Data/Img/PalPers.BMP"},
                           {"C:\\..\\..\\data", "c/Data"},                     // never above the root
                           {"C:\\data\\new\\File.txt", "c/Data/new/File.txt"}, // missing: as spelled
                           {"C:\\Dup\\readme", "c/Dup/readme"},                // the exact name wins
                           {"C:\\Dup\\ReadMe", nullptr},                       // two case-insensitive matches
                           {"C:\\", "c"},
                           {"d:", "d"},
                           {"E:\\x", nullptr}, // unmapped drive
                           {"1:\\x", nullptr},
                           {"", nullptr},
                       });
}

TEST_F(PathTest, RelativePathsFollowEachDrivesCurrentFolder) {
    mkdir("d/Work");
    ASSERT_TRUE(rtl::changeDir("c:\\data").ok());
    ASSERT_TRUE(rtl::changeDir("D:work").ok());
    expectCases(*this, {
                           {"img\\palpers.bmp", "c/Data/Img/PalPers.BMP"},
                           {"C:img", "c/Data/Img"},
                           {"D:x.txt", "d/Work/x.txt"},
                           {"D:..\\..\\y", "d/y"},
                           {"..", "c"},
                       });
}

TEST_F(PathTest, ResolvedNamesAreSpelledAsOnDisk) {
    auto r = rtl::resolvePath("c:\\data\\img\\palpers.bmp");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_TRUE(r->exists);
    EXPECT_EQ(r->dos.text(), "C:\\Data\\Img\\PalPers.BMP");
    auto missing = rtl::resolvePath("c:\\DATA\\nothing\\here");
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing->exists);
    EXPECT_EQ(missing->dos.text(), "C:\\Data\\nothing\\here");
}

TEST_F(PathTest, ReverseMappingTakesTheLongestRoot) {
    mkdir("c/sub");
    setDrives("C=" + path("c") + ";D=" + path("c/sub") + "/");
    struct {
        std::string linux;
        const char* dos;
    } cases[] = {
        {path("c/sub/x"), "D:\\x"},        {path("c/sub"), "D:\\"},  {path("c/subway/x"), "C:\\subway\\x"},
        {path("c/a/../sub/./y"), "D:\\y"}, {"/etc/passwd", nullptr}, {"relative/x", nullptr},
    };
    for (const auto& c : cases) {
        auto r = rtl::toDosPath(c.linux);
        if (c.dos) {
            ASSERT_TRUE(r.ok()) << c.linux << ": " << r.error();
            EXPECT_EQ(*r, c.dos) << c.linux;
        } else {
            EXPECT_FALSE(r.ok()) << c.linux;
        }
    }
}

TEST_F(PathTest, ReverseMappingSeesThroughALinkedRoot) {
    std::filesystem::create_directory_symlink(path("c"), path("link"));
    setDrives("L=" + path("link"));
    auto dos = rtl::toDosPath(path("c/Data/Img")); // as getcwd would give it
    ASSERT_TRUE(dos.ok()) << dos.error();
    EXPECT_EQ(*dos, "L:\\Data\\Img");
}

TEST_F(PathTest, NamesCrossAsUtf8) {
    write("c/Caf\xC3\xA9.txt", "x");
    auto linux = rtl::toLinuxPath("C:\\CAF\xE9.TXT");
    ASSERT_TRUE(linux.ok());
    EXPECT_EQ(*linux, path("c/Caf\xC3\xA9.txt"));
    // Folding is ASCII only: \xC9 is not the capital of \xE9 here.
    linux = rtl::toLinuxPath("C:\\CAF\xC9.TXT");
    ASSERT_TRUE(linux.ok());
    EXPECT_EQ(*linux, path("c/CAF\xC3\x89.TXT"));
    auto dos = rtl::toDosPath(path("c/Caf\xC3\xA9.txt"));
    ASSERT_TRUE(dos.ok());
    EXPECT_EQ(*dos, "C:\\Caf\xE9.txt");
    EXPECT_FALSE(rtl::toLinuxPath("C:\\bad\x81name").ok()); // no character in the code page
    EXPECT_FALSE(rtl::toDosPath(path("c/\xE2\x82")).ok());  // broken UTF-8
    EXPECT_FALSE(rtl::toDosPath(path("c/a\\b")).ok());      // would read back as two names
}

TEST(Cp1252, RoundTripsEveryDefinedByte) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D)
            all += static_cast<char>(b);
    }
    auto utf8 = rtl::cp1252ToUtf8(all);
    ASSERT_TRUE(utf8.ok());
    EXPECT_EQ(rtl::cp1252ToUtf8("\x80").value(), "\xE2\x82\xAC");
    auto back = rtl::utf8ToCp1252(*utf8);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, all);
    EXPECT_FALSE(rtl::utf8ToCp1252("\xC0\xAF").ok());     // overlong '/'
    EXPECT_FALSE(rtl::utf8ToCp1252("\xE4\xB8\xAD").ok()); // outside the code page
}

TEST(Cp1252, TolerantFormsPutAQuestionMarkForWhatHasNoCounterpart) {
    EXPECT_EQ(rtl::utf8FromAnsi("c\xE9u\x81\x9D!"), "c\xC3\xA9u??!");
    EXPECT_EQ(rtl::ansiFromUtf8("c\xC3\xA9u \xE4\xB8\xAD \xC3"), "c\xE9u ? ?");
    EXPECT_EQ(rtl::ansiFromUtf8("\xE2\x82\xAC"), "\x80");
}

TEST(SplitPath, SplitsLikeFnsplit) {
    struct {
        const char* in;
        const char *drive, *dir, *name, *ext;
    } cases[] = {
        {"C:\\KORV\\DATA\\BASE.DB", "C:", "\\KORV\\DATA\\", "BASE", ".DB"},
        {"data\\base\\korvelan.db", "", "data\\base\\", "korvelan", ".db"},
        {"C:VEXMOOR", "C:", "", "VEXMOOR", ""},
        {"a.b\\c", "", "a.b\\", "c", ""},
        {"x.tar.gz", "", "", "x.tar", ".gz"},
        {"C:\\", "C:", "\\", "", ""},
        {"..", "", "..", "", ""},
    };
    for (const auto& c : cases) {
        rtl::PathPieces p = rtl::splitPath(c.in);
        EXPECT_EQ(p.drive, c.drive) << c.in;
        EXPECT_EQ(p.dir, c.dir) << c.in;
        EXPECT_EQ(p.name, c.name) << c.in;
        EXPECT_EQ(p.ext, c.ext) << c.in;
    }
}

TEST(Wildcard, MatchesLikeDos) {
    struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "README", true},
        {"*.*", "a.b", true},
        {"*.BMP", "pal.bmp", true},
        {"*.BMP", "pal.bmpx", false},
        {"PAL?.*", "pal1.bmp", true},
        {"PAL?.*", "pal.bmp", false},
        {"korv*", "KORVELAN.DB", true},
        {"X.*", "x", true},
        {"X.", "x", true},
        {"X.", "x.y", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"name", "NAME", true},
        {"*", "", true},
        {"?", "", false},
        // Linux names may hold the wildcard bytes themselves.
        {"*", "*.*", true},
        {"*x", "**x", true},
        {"a?", "a?", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rtl::wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

} // namespace

namespace {

// Folder listings are kept between look-ups: every change to the folder must
// still show at once.
class FolderListingTest : public TempRoot {
protected:
    void TearDown() override {
        rtl::setFolderCacheRacyWindow(2'000'000'000);
        TempRoot::TearDown();
    }
    std::string resolved(const char* dos) {
        auto r = rtl::resolvePath(dos);
        return r && r->exists ? r->linuxPath : std::string();
    }
};

// Without the racy window a listing is trusted as soon as it is read; a
// change a clock tick later must still be seen through the folder's times.
TEST_F(FolderListingTest, ChangesAfterTheListingAreSeen) {
    rtl::setFolderCacheRacyWindow(0);
    mkdir("c/Img");
    write("c/Img/Old.BMP", "x");
    EXPECT_EQ(resolved("C:\\IMG\\OLD.BMP"), path("c/Img/Old.BMP"));
    EXPECT_EQ(resolved("C:\\IMG\\NEW.BMP"), "");
    auto tick = [] { usleep(30'000); }; // longer than a kernel clock tick
    tick();
    write("c/Img/New.BMP", "y");
    EXPECT_EQ(resolved("C:\\IMG\\NEW.BMP"), path("c/Img/New.BMP"));
    tick();
    std::filesystem::rename(path("c/Img/New.BMP"), path("c/Img/Other.bmp"));
    EXPECT_EQ(resolved("C:\\IMG\\NEW.BMP"), "");
    EXPECT_EQ(resolved("C:\\IMG\\OTHER.BMP"), path("c/Img/Other.bmp"));
    tick();
    write("c/Img/other.BMP", "z"); // now two names fold alike
    EXPECT_FALSE(rtl::resolvePath("C:\\IMG\\OTHER.BMP").ok());
    tick();
    // The folder replaced by another of the same name.
    std::filesystem::remove_all(path("c/Img"));
    mkdir("c/IMG");
    write("c/IMG/Old.bmp", "w");
    EXPECT_EQ(resolved("C:\\img\\OLD.BMP"), path("c/IMG/Old.bmp"));
}

// A change in the same clock tick as the listing leaves the folder's times as
// they were; a listing that young is not trusted.
TEST_F(FolderListingTest, ChangesInTheSameTickAreSeen) {
    mkdir("c/Img");
    for (int i = 0; i < 200; ++i) {
        std::string name = "F" + std::to_string(i) + ".BMP";
        std::string dos = "C:\\img\\f" + std::to_string(i) + ".bmp";
        EXPECT_EQ(resolved(dos.c_str()), "") << i;
        write("c/Img/" + name, "x");
        EXPECT_EQ(resolved(dos.c_str()), path("c/Img/" + name)) << i;
    }
}

} // namespace
