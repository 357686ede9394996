#include "platform/dde/menu_shell.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>

#include "platform/dde/desktop_entry.h"
#include "platform/dde/shell_recorder.h"

using namespace platform::dde;
namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// XDG folders and a drive C under one temporary folder whose name holds a blank.
class MenuShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/korv dde XXXXXX";
        root = mkdtemp(pattern);
        drive = root + "/drive c";
        fs::create_directories(drive + "/KORV");
        for (const char* name : {"VEXMOOR.EXE", "UNINST.EXE", "LEIAME.TXT"}) {
            std::ofstream(drive + "/KORV/" + name) << "x";
        }
        for (const char* program : {"VEXMOOR.EXE", "UNINST.EXE"}) {
            fs::permissions(drive + "/KORV/" + program, fs::perms(0755));
        }
        shell = std::make_shared<MenuShell>(MenuShell::Folders{root + "/data", root + "/config"},
                                            [this](std::string_view dos) -> platform::Result<std::string> {
                                                if (dos.size() < 2 || dos.substr(0, 2) != "C:") {
                                                    return platform::fail("unmapped drive");
                                                }
                                                std::string path = drive;
                                                for (char c : dos.substr(2)) {
                                                    path.push_back(c == '\\' ? '/' : c);
                                                }
                                                return path;
                                            });
    }
    void TearDown() override { fs::remove_all(root); }

    void run(std::string_view commands, ExecuteResult expected = ExecuteResult::Done) {
        EXPECT_EQ(shell->execute(commands, 10000), expected) << commands;
    }
    std::vector<std::string> titles(std::string_view group) {
        std::vector<std::string> t;
        // The result is kept in a local because the loop walks a vector inside it; looping
        // straight over a temporary result would leave the items dangling.
        const auto g = shell->group(group);
        for (const auto& item : g.value().items) {
            t.push_back(item.title);
        }
        return t;
    }
    // Every file the shell made, relative to the temporary folder.
    std::vector<std::string> madeFiles() {
        std::vector<std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            // The two programs that SetUp puts on drive C are not the shell's work and are left
            // out. Folders are left out too, so an empty list does not prove that no folder
            // remains.
            if (e.is_regular_file() && e.path().string().find("/drive c/") == std::string::npos) {
                files.push_back(fs::relative(e.path(), root).string());
            }
        }
        // Directory iteration has no fixed order, so the list is sorted to make it comparable with
        // a literal one.
        std::sort(files.begin(), files.end());
        return files;
    }

    std::string root, drive;
    std::shared_ptr<MenuShell> shell;
};

TEST_F(MenuShellTest, GroupItemsAddedReplacedAndRemoved) {
    run("[CreateGroup(Korvelanta)]");
    EXPECT_EQ(madeFiles(), (std::vector<std::string>{
                               "config/menus/applications-merged/progman-korvelanta.menu",
                               "data/desktop-directories/progman-korvelanta.directory",
                           }));
    // The group is found although the case differs, and the answer gives the title as it was
    // created. The number after the file name is the item count: 0 here, 2 once two items are
    // added.
    EXPECT_EQ(shell->request("korvelanta", 1000), "\"Korvelanta\",progman-korvelanta.directory,0,1\r\n");

    run("[AddItem(C:\\KORV\\VEXMOOR.EXE,Hor\xF3scopo)]");
    run("[AddItem(C:\\KORV\\UNINST.EXE,Remover)]");
    EXPECT_EQ(shell->request("Korvelanta", 1000), "\"Korvelanta\",progman-korvelanta.directory,2,1\r\n"
                                                  "\"Hor\xF3scopo\",\"C:\\KORV\\VEXMOOR.EXE\",,,0,0,0,0,0\r\n"
                                                  "\"Remover\",\"C:\\KORV\\UNINST.EXE\",,,0,0,0,0,0\r\n");
    // The file name is a plain ASCII, lower-case form of the title, with the accented letter
    // reduced to o, while the Name key keeps the full title.
    const std::string item = root + "/data/applications/progman-korvelanta/horoscopo.desktop";
    auto keys = readDesktopEntry(slurp(item));
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Name"], "Hor\xC3\xB3scopo"); // UTF-8 in the file
    // The temporary folder's name holds blanks, so this also proves that the program path is
    // quoted in Exec and comes back as one argument.
    EXPECT_EQ(execArguments(keys["Exec"]), std::vector<std::string>{drive + "/KORV/VEXMOOR.EXE"});
    EXPECT_EQ(keys["Path"], drive + "/KORV");
    const std::string menu = slurp(shell->menuFile("korvelanta"));
    EXPECT_NE(menu.find("<Directory>progman-korvelanta.directory</Directory>"), std::string::npos);
    // The menu names an item by its path below the applications folder with the slash turned into
    // a dash: progman-korvelanta/horoscopo.desktop becomes progman-korvelanta-horoscopo.desktop.
    // The order of these entries must follow the order in which the items were added.
    const auto first = menu.find("<Filename>progman-korvelanta-horoscopo.desktop</Filename>");
    const auto second = menu.find("<Filename>progman-korvelanta-remover.desktop</Filename>");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);

    // A replaced item comes back in its place, not doubled and not last.
    run("[ReplaceItem(Hor\xF3scopo)]");
    EXPECT_EQ(titles("Korvelanta"), std::vector<std::string>{"Remover"});
    run("[AddItem(C:\\KORV\\VEXMOOR.EXE,Hor\xF3scopo)]");
    EXPECT_EQ(titles("Korvelanta"), (std::vector<std::string>{"Hor\xF3scopo", "Remover"}));

    // DeleteItem ignores case as well: "remover" removes the item titled Remover. The group itself
    // stays, with a count of 0.
    run("[ShowGroup(Korvelanta,1)][DeleteItem(Hor\xF3scopo)][DeleteItem(remover)]");
    EXPECT_EQ(shell->request("Korvelanta", 1000), "\"Korvelanta\",progman-korvelanta.directory,0,1\r\n");
    run("[DeleteGroup(Korvelanta)][ExitProgman(0)]");
    EXPECT_TRUE(madeFiles().empty());
    EXPECT_FALSE(shell->request("Korvelanta", 1000).has_value());
}

TEST_F(MenuShellTest, DocumentsAreOpenedByTheDesktop) {
    run("[CreateGroup(G)][AddItem(C:\\KORV\\LEIAME.TXT,Leia-me)][AddItem(C:\\KORV\\VEXMOOR.EXE,Run)]");
    const auto g = shell->group("G");
    ASSERT_EQ(g->items.size(), 2u);
    auto keys = readDesktopEntry(slurp(g->items[0].desktopFile));
    // The folder's blank is inside the quotes of one argument.
    EXPECT_EQ(keys["Exec"], "xdg-open \"" + drive + "/KORV/LEIAME.TXT\"");
    EXPECT_EQ(execArguments(keys["Exec"]),
              (std::vector<std::string>{"xdg-open", drive + "/KORV/LEIAME.TXT"}));
    EXPECT_EQ(keys["Path"], drive + "/KORV");
    keys = readDesktopEntry(slurp(g->items[1].desktopFile));
    EXPECT_EQ(execArguments(keys["Exec"]), std::vector<std::string>{drive + "/KORV/VEXMOOR.EXE"});
}

TEST_F(MenuShellTest, ExistingGroupIsReusedAcrossShells) {
    run("[CreateGroup(Korvelanta)][AddItem(C:\\KORV\\VEXMOOR.EXE,A)]");
    // The first shell is disconnected but not destroyed; it is asked again below and must then see
    // what the second one wrote.
    shell->disconnect();
    // Another process sees the same group; CreateGroup only makes it active.
    MenuShell other({root + "/data", root + "/config"}, [this](std::string_view) {
        return platform::Result<std::string>(drive + "/KORV/UNINST.EXE");
    });
    ASSERT_TRUE(other.connect("PROGMAN", "PROGMAN"));
    // The active group belongs to one shell object and is not read from the files, so a new shell
    // must name a group before it can add items.
    EXPECT_EQ(other.execute("[AddItem(C:\\KORV\\UNINST.EXE,B)]", 1000), ExecuteResult::Failed); // none active
    EXPECT_EQ(other.execute("[CreateGroup(KORVELANTA)][AddItem(C:\\KORV\\UNINST.EXE,B)]", 1000),
              ExecuteResult::Done);
    // The question goes to the first shell, which did not add B itself. It can list B only by
    // reading the shared folders again rather than answering from memory.
    EXPECT_EQ(titles("Korvelanta"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(shell->groups().size(), 1u);
}

TEST_F(MenuShellTest, FailuresLeaveTheFilesAsTheyWere) {
    run("[ShowGroup(Nothing,1)]", ExecuteResult::Failed);
    run("[DeleteGroup(Nothing)]", ExecuteResult::Failed);
    run("[Frobnicate(1)]", ExecuteResult::Failed);
    run("[CreateGroup()]", ExecuteResult::Failed);
    run("[CreateGroup(G)]");
    run("[DeleteItem(Missing)]", ExecuteResult::Failed);
    // The group G is active here, so the failure comes from the mapper, which knows no drive D.
    run("[AddItem(D:\\X.EXE,Unmapped)]", ExecuteResult::Failed);
    // The first failing command stops the rest.
    run("[DeleteItem(Missing)][AddItem(C:\\KORV\\VEXMOOR.EXE,Late)]", ExecuteResult::Failed);
    // The late item would have been accepted on its own, so an empty group shows that it was never
    // tried, and that the unmapped item left nothing behind.
    EXPECT_TRUE(shell->group("G")->items.empty());
}

TEST_F(MenuShellTest, TitlesNeverBecomePathsOrKeys) {
    run("[CreateGroup(..\\..\\etc)]");
    run("[CreateGroup(.. / etc)]"); // same file-name part: another id
    // The second group is the active one, so the item lands under progman-etc-2. Its file name is
    // built from the letters of the title: the leading "../" is dropped, and the line break, "=/"
    // and "/" each become a single dash, giving x-exec-bin-sh.
    run("[AddItem(C:\\KORV\\VEXMOOR.EXE,\"../x\nExec=/bin/sh\")]");
    EXPECT_EQ(madeFiles(), (std::vector<std::string>{
                               "config/menus/applications-merged/progman-etc-2.menu",
                               "config/menus/applications-merged/progman-etc.menu",
                               "data/applications/progman-etc-2/x-exec-bin-sh.desktop",
                               "data/desktop-directories/progman-etc-2.directory",
                               "data/desktop-directories/progman-etc.directory",
                           }));
    auto keys = readDesktopEntry(slurp(root + "/data/applications/progman-etc-2/x-exec-bin-sh.desktop"));
    // The title comes back whole, line break included, while Exec still holds the mapped program:
    // the text after the break stayed part of Name.
    EXPECT_EQ(keys["Name"], "../x\nExec=/bin/sh");
    EXPECT_EQ(execArguments(keys["Exec"]), std::vector<std::string>{drive + "/KORV/VEXMOOR.EXE"});
    EXPECT_EQ(shell->group("..\\..\\etc")->id, "etc");
}

TEST_F(MenuShellTest, BrokenOrForeignFilesAreSkipped) {
    run("[CreateGroup(G)][AddItem(C:\\KORV\\VEXMOOR.EXE,Good)]");
    const std::string items = shell->itemFolder("g");
    // The length is passed because the data starts with a zero byte, at which a plain C string
    // would end. The 20 bytes are the 19 written ones and the literal's own terminator.
    std::ofstream(items + "/junk.desktop", std::ios::binary) << std::string("\0\xff[Desktop Entry\n=\n", 20);
    std::ofstream(items + "/noname.desktop") << "[Desktop Entry]\nType=Application\nExec=/bin/true\n";
    // Neither Type nor Exec is present, yet this item is listed: a Name is enough, and the
    // unreadable position is no reason to drop it.
    std::ofstream(items + "/hand.desktop") << "[Desktop Entry]\nName=Hand\nX-Progman-Position=zz\n";
    // The entry has a valid Name and is still absent from the titles expected below; what sets it
    // apart is its size, with 2 << 20 = 2,097,152 filler bytes.
    std::ofstream(items + "/big.desktop") << "[Desktop Entry]\nName=Big\n" << std::string(2 << 20, '#');
    fs::create_directories(items + "/folder.desktop");
    const std::string dirs = root + "/data/desktop-directories/";
    std::ofstream(dirs + "progman-noname.directory") << "[Desktop Entry]\nType=Directory\n";
    // An id with capitals and an underscore is not taken as a group, and neither is the next file,
    // whose name lacks the progman- prefix.
    std::ofstream(dirs + "progman-Bad_Id.directory") << "[Desktop Entry]\nName=Bad\n";
    std::ofstream(dirs + "other.directory") << "[Desktop Entry]\nName=Other\n";
    EXPECT_EQ(shell->groups().size(), 1u);
    EXPECT_EQ(titles("G"), (std::vector<std::string>{"Hand", "Good"})); // a bad position sorts first
    run("[DeleteGroup(G)]");
    // Deleting the group removes the whole item folder, including the files and the subfolder that
    // the shell did not make.
    EXPECT_FALSE(fs::exists(items));
}

TEST_F(MenuShellTest, ItemAddedAfterTheLargestPosition) {
    run("[CreateGroup(G)]");
    // The stream does not create folders, so this relies on CreateGroup having made the item
    // folder before there is an item in it.
    std::ofstream(shell->itemFolder("g") + "/last.desktop")
        << "[Desktop Entry]\nName=Last\nX-Progman-Position=2147483647\n";
    run("[AddItem(C:\\KORV\\VEXMOOR.EXE,New)]");
    const auto g = shell->group("G");
    ASSERT_EQ(g->items.size(), 2u);
    EXPECT_EQ(g->items[1].title, "New");
    // 2147483647 is the largest 32-bit int, so one more would overflow. The new item gets the same
    // position instead, and the tie must still leave it after Last.
    EXPECT_EQ(g->items[1].position, 2147483647);
}

TEST_F(MenuShellTest, CommandLineWithArgumentsAndDefaultTitle) {
    run("[CreateGroup(G)][AddItem(C:\\KORV\\VEXMOOR.EXE /demo 50%)]");
    auto g = shell->group("G");
    ASSERT_EQ(g->items.size(), 1u);
    // Without a second argument the title comes from the program's file name, without folder,
    // extension or arguments. Only the program part is mapped to a host path; /demo is passed on
    // as it is, although it starts with a slash.
    EXPECT_EQ(g->items[0].title, "VEXMOOR");
    auto keys = readDesktopEntry(slurp(g->items[0].desktopFile));
    EXPECT_EQ(execArguments(keys["Exec"]),
              (std::vector<std::string>{drive + "/KORV/VEXMOOR.EXE", "/demo", "50%"}));
}

TEST_F(MenuShellTest, TranscriptOfARecordedConversation) {
    // The recorder wraps the fixture's shell and passes the calls on, so the group is really
    // created and the request can be answered. A failed call gets " -> no" in the transcript, and
    // a successful one gets no suffix.
    auto recorder = std::make_shared<ShellRecorder>(shell);
    ASSERT_TRUE(recorder->connect("PROGMAN", "PROGMAN"));
    recorder->execute("[CreateGroup(G)]", 10000);
    EXPECT_TRUE(recorder->request("G", 10000).has_value());
    recorder->execute("[DeleteItem(X)]", 1000);
    recorder->disconnect();
    EXPECT_EQ(recorder->transcript(), (std::vector<std::string>{
                                          "connect PROGMAN|PROGMAN",
                                          "execute [CreateGroup(G)] 10000 ms",
                                          "request G 10000 ms",
                                          "execute [DeleteItem(X)] 1000 ms -> no",
                                          "disconnect",
                                      }));
}

// Puts the variables back as they were.
class SavedEnvironment {
public:
    explicit SavedEnvironment(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            const char* v = std::getenv(n);
            // The value is copied at once, since a later setenv may invalidate the pointer from
            // getenv. An empty optional marks a variable that was not set, which differs from one
            // set to an empty string.
            saved_.emplace_back(n, v != nullptr ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~SavedEnvironment() {
        for (const auto& [name, value] : saved_) {
            value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
        }
    }

private:
    // The names are kept as bare pointers and must outlive the guard; string literals do.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(MenuShellFolders, FollowTheXdgVariables) {
    // The guard has to come before the first setenv, or it would save the test's own values.
    SavedEnvironment keep{"XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME"};
    ::setenv("XDG_DATA_HOME", "/x/data", 1);
    ::setenv("XDG_CONFIG_HOME", "relative", 1); // ignored: not absolute
    ::setenv("HOME", "/home/u", 1);
    auto f = MenuShell::userFolders();
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(f->dataHome, "/x/data");
    EXPECT_EQ(f->configHome, "/home/u/.config");
    ::unsetenv("HOME");
    // The config variable is still relative and so ignored, and without HOME there is nothing to
    // fall back on. Once both variables are absolute, as below, HOME is not needed.
    EXPECT_FALSE(MenuShell::userFolders().ok());
    ::setenv("XDG_CONFIG_HOME", "/x/config", 1);
    EXPECT_TRUE(MenuShell::userFolders().ok());
}

} // namespace
