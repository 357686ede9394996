#include "setup/removal_job.h"

#include <set>

#include "platform/rtl/drive.h"
#include "shell_fixture.h"

namespace {

namespace fs = std::filesystem;

using namespace setup;
using setup_test::crlf;

class PathsView final : public RemovalView {
public:
    void showStatus(const std::string&) override {}
    void showPath(const std::string& t) override { paths.push_back(t); }
    void setBusy(bool on) override { busy.push_back(on); }
    std::vector<std::string> paths;
    std::vector<bool> busy;
};

class RemovalTest : public setup_test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        recorder->setAnswering(false); // these tests are about the files
    }
    // The fillers "G" and "1" to "8" take the indexes 0 to 8, which puts DATA\SUB at message 9 and
    // DATA at message 10, where the job looks for folders. The inner folder stands first because
    // DATA cannot be removed while SUB is in it.
    InstallList listWith(std::initializer_list<std::string> files) {
        std::string text = crlf(
            {"++MESSAGES;", "G", "1", "2", "3", "4", "5", "6", "7", "8", "DATA\\SUB", "DATA", "++FILES;"});
        for (const std::string& f : files) {
            text += f + "\r\n";
        }
        return InstallList::parse(text + "++END;\r\n");
    }
    std::vector<UINT> run(const InstallList& list, const std::string& base, RemovalKind kind) {
        RemovalJob job(list, base, kind, view, wait);
        std::vector<UINT> commands;
        // The limit of 100 commands ends a job that would go round for ever; the check of done()
        // then fails.
        for (UINT next = RemovalJob::kFirstCommand; next != 0 && commands.size() < 100;) {
            commands.push_back(next);
            next = job.run(next);
        }
        EXPECT_TRUE(job.done());
        return commands;
    }

    // Files and folders below a Linux folder of the root, relative to it.
    std::set<std::string> tree(const std::string& rel) const {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(at(rel))) {
            out.insert(fs::relative(e.path(), at(rel)).string());
        }
        return out;
    }

    // Shared by all runs within one test, so paths and busy switches add up; gtest makes a new
    // fixture for the next test.
    PathsView view;
    SecondWait wait;
};

TEST_F(RemovalTest, RollBackRemovesOnlyWhatTheRunMade) {
    // An earlier installation in C:\APPS\PROG; this run made DATA, DATA\SOUND
    // and two files in it, and the settings file, before it failed.
    put("c/APPS/PROG/A.EXE", "earlier");
    put("c/APPS/PROG/DATA/OLD.DAT", "earlier");
    put("c/APPS/PROG/NEW.EXE", "n");
    put("c/APPS/PROG/DATA/SOUND/S.WAV", "s");
    put("c/APPS/PROG/KORVELAN.INI", "CdPath = E:\r\n");
    put("c/OTHER/KEEP.TXT", "k");
    MadeByRun made;
    made.folders = {"C:\\APPS\\PROG\\DATA\\SOUND"};
    made.files = {"C:\\APPS\\PROG\\NEW.EXE", "C:\\APPS\\PROG\\DATA\\SOUND\\S.WAV",
                  "C:\\APPS\\PROG\\NOT\\THERE.DAT", "C:\\APPS\\PROG\\KORVELAN.INI"};
    const InstallList list = listWith({"A.EXE", "DATA\\OLD.DAT", "NEW.EXE", "DATA\\SOUND\\S.WAV"});
    ASSERT_TRUE(platform::rtl::changeDir("C:\\OTHER"));
    RemovalJob job(list, "C:\\APPS\\PROG\\", RemovalKind::Install, view, wait, &made);
    std::vector<UINT> commands;
    for (UINT next = RemovalJob::kFirstCommand; next != 0 && commands.size() < 100; next = job.run(next)) {
        commands.push_back(next);
    }
    // One step per file the run made, then the folders.
    EXPECT_EQ(commands, (std::vector<UINT>{24002, 24002, 24002, 24002, 24002, 24001, 24000}));
    EXPECT_EQ(view.paths.front(), "C:\\APPS\\PROG\\NEW.EXE");
    EXPECT_EQ(tree("c/APPS"),
              (std::set<std::string>{"PROG", "PROG/A.EXE", "PROG/DATA", "PROG/DATA/OLD.DAT"}));
    EXPECT_TRUE(fs::exists(at("c/OTHER/KEEP.TXT")));
    EXPECT_EQ(platform::rtl::currentDirectory(), "C:\\OTHER");
    EXPECT_TRUE(view.busy.empty()) << "no shell step";
}

TEST_F(RemovalTest, RollBackTakesTheFoldersItMadeDeepestFirst) {
    // The run made C:\APPS, C:\APPS\PROG and C:\APPS\PROG\DATA; the record
    // lists parents first, as they were made.
    struct Case {
        const char* name;
        const char* extra; // a file the run did not make
        std::set<std::string> left;
    };
    const Case cases[] = {
        {"all empty", nullptr, {}},
        {"base holds something", "c/APPS/PROG/USER.DAT", {"APPS", "APPS/PROG", "APPS/PROG/USER.DAT"}},
        {"data folder holds something",
         "c/APPS/PROG/DATA/X.DAT",
         {"APPS", "APPS/PROG", "APPS/PROG/DATA", "APPS/PROG/DATA/X.DAT"}},
    };
    for (const Case& c : cases) {
        put("c/APPS/PROG/DATA/B.DAT", "b");
        if (c.extra != nullptr) {
            put(c.extra, "x");
        }
        MadeByRun made;
        made.folders = {"C:\\APPS", "C:\\APPS\\PROG", "C:\\APPS\\PROG\\DATA"};
        made.files = {"C:\\APPS\\PROG\\DATA\\B.DAT"};
        const InstallList list = listWith({});
        RemovalJob job(list, "C:\\APPS\\PROG\\", RemovalKind::Install, view, wait, &made);
        for (UINT next = RemovalJob::kFirstCommand; next != 0;) {
            next = job.run(next);
        }
        std::set<std::string> expected{"WINDOWS", "WINDOWS/SYSTEM"};
        expected.insert(c.left.begin(), c.left.end());
        EXPECT_EQ(tree("c"), expected) << c.name;
        fs::remove_all(at("c/APPS"));
    }
}

TEST_F(RemovalTest, ListCannotReachOutsideTheBase) {
    put("c/KORV/A.EXE", "a");
    put("c/AUTOEXEC.BAT", "keep");
    put("c/WINDOWS/WIN.INI", "keep");
    // Three ways out of the base: a step to the parent, a full path with a drive, and a path from
    // the root. They are passed over without ending the job, since A.EXE and the emptied base
    // still go.
    run(listWith({"A.EXE", "..\\AUTOEXEC.BAT", "C:\\WINDOWS\\WIN.INI", "\\WINDOWS\\WIN.INI"}), "C:\\KORV\\",
        RemovalKind::Uninst);
    EXPECT_FALSE(fs::exists(at("c/KORV")));
    EXPECT_EQ(get("c/AUTOEXEC.BAT"), "keep");
    EXPECT_EQ(get("c/WINDOWS/WIN.INI"), "keep");
}

// An installation killed while it copied, or while it wrote the settings
// file, left a temporary beside a listed file: the removal program takes it
// with the file. The persons file the program keeps in its folder is not
// listed and stays, and so does the folder that holds it.
TEST_F(RemovalTest, UninstTakesTheTemporariesOfAKilledInstallation) {
    put("c/KORV/A.EXE", "a");
    put("c/KORV/~A.EXE", "half of a newer copy");
    put("c/KORV/~A.EXE~", "the earlier A.EXE, kept while a newer one was installed");
    put("c/KORV/DATA/~B.DAT", "half; B.DAT was never made");
    put("c/KORV/KORVELAN.INI~", "CdPa");
    put("c/KORV/KORVELAN.INI~123-0", "CdPath");
    put("c/KORV/KORVELAN.DAT", "the user's persons");
    put("c/KORV/~KORVELAN.DAT", "not ours");
    run(listWith({"A.EXE", "DATA\\B.DAT", "KORVELAN.INI"}), "C:\\KORV\\", RemovalKind::Uninst);
    EXPECT_EQ(tree("c/KORV"), (std::set<std::string>{"KORVELAN.DAT", "~KORVELAN.DAT"}));
}

TEST_F(RemovalTest, UninstAlsoRemovesTheSoundFolder) {
    put("c/KORV/UNINST.EXE", "u");
    // The list does not name DATA\SOUND, so the uninstall kind has to supply it; left in place, it
    // would hold DATA and the base.
    fs::create_directories(at("c/KORV/DATA/SOUND"));
    fs::create_directories(at("c/KORV/DATA/SUB"));
    ASSERT_TRUE(platform::rtl::changeDir("C:\\KORV"));
    run(listWith({"UNINST.EXE", "MISSING.EXE"}), "C:\\KORV\\", RemovalKind::Uninst);
    EXPECT_FALSE(fs::exists(at("c/KORV")));
    // The removal program's own folder is gone: the nearest folder left is current.
    EXPECT_EQ(platform::rtl::currentDirectory(), "C:\\");
}

TEST_F(RemovalTest, WithoutMessagesOnlyTheFilesAndTheBaseGo) {
    put("c/KORV/A.EXE", "a");
    fs::create_directories(at("c/KORV/DATA/SUB"));
    const InstallList list = InstallList::parse(crlf({"++FILES;", "A.EXE", "++END;"}));
    run(list, "C:\\KORV\\", RemovalKind::Uninst);
    EXPECT_FALSE(fs::exists(at("c/KORV/A.EXE")));
    EXPECT_TRUE(fs::exists(at("c/KORV/DATA/SUB"))); // messages 9 and 10 are not tried
}

// Started outside every drive the removal program has no folder and no list:
// it removes nothing, not even an empty "data\sound" where it happens to run.
TEST_F(RemovalTest, WithoutAFolderOfItsOwnNothingIsRemoved) {
    fs::create_directories(at("c/OTHER/DATA/SOUND"));
    ASSERT_TRUE(platform::rtl::changeDir("C:\\OTHER"));
    run(InstallList{}, "", RemovalKind::Uninst);
    EXPECT_TRUE(fs::exists(at("c/OTHER/DATA/SOUND")));
}

} // namespace
