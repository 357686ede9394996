/*
 * Checks which files and folders a removal job deletes and which it must leave. Each test lays out
 * files on the temporary drive C, builds a list, and drives the job command by command until it
 * returns 0. The shell is set not to answer, so every run also shows that the file work does not
 * depend on Program Manager. Folders go only when empty, from the inside outwards, and on up
 * through empty parents.
 */
#include "setup/removal_job.h"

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

    // Shared by all runs within one test, so paths and busy switches add up; gtest makes a new
    // fixture for the next test.
    PathsView view;
    SecondWait wait;
};

TEST_F(RemovalTest, RollBackRemovesFilesFoldersAndEmptyParents) {
    put("c/APPS/PROG/A.EXE", "a");
    put("c/APPS/PROG/DATA/B.DAT", "b");
    fs::create_directories(at("c/APPS/PROG/DATA/SUB"));
    put("c/OTHER/KEEP.TXT", "k");
    // The third file was never put on the drive, as after a copy that stopped halfway. A missing
    // file must not stop the rest.
    const InstallList list = listWith({"A.EXE", "DATA\\B.DAT", "NOT\\COPIED.DAT"});
    ASSERT_TRUE(platform::rtl::changeDir("C:\\OTHER"));
    const std::vector<UINT> commands = run(list, "C:\\APPS\\PROG\\", RemovalKind::Install);
    // The first entry is kFirstCommand, so 24002 is the command that asks for itself again until
    // its work is done; the other two run once each.
    EXPECT_EQ(commands, (std::vector<UINT>{24002, 24002, 24002, 24002, 24001, 24000}));
    EXPECT_EQ(view.paths.front(), "C:\\APPS\\PROG\\A.EXE");
    EXPECT_FALSE(fs::exists(at("c/APPS"))); // emptied, so removed up to the root
    EXPECT_TRUE(fs::exists(at("c/OTHER/KEEP.TXT")));
    // The job must leave the current folder as it found it.
    EXPECT_EQ(platform::rtl::currentDirectory(), "C:\\OTHER");
    EXPECT_EQ(view.busy, (std::vector<bool>{true, false}));
}

TEST_F(RemovalTest, FoldersThatHoldAnythingStay) {
    struct Case {
        const char* name;
        const char* extra; // a file that is not listed
        const char* survivor;
        const char* gone;
    };
    // What survives keeps its parents too: X.DAT holds SUB, and with it DATA, PROG and APPS,
    // though the listed A.EXE still goes.
    const Case cases[] = {
        {"parent holds something", "c/APPS/README.TXT", "c/APPS", "c/APPS/PROG"},
        {"base holds something", "c/APPS/PROG/USER.DAT", "c/APPS/PROG", "c/APPS/PROG/A.EXE"},
        {"data folder holds something", "c/APPS/PROG/DATA/SUB/X.DAT", "c/APPS/PROG/DATA/SUB",
         "c/APPS/PROG/A.EXE"},
    };
    for (const Case& c : cases) {
        put("c/APPS/PROG/A.EXE", "a");
        put(c.extra, "x");
        run(listWith({"A.EXE"}), "C:\\APPS\\PROG\\", RemovalKind::Install);
        EXPECT_TRUE(fs::exists(at(c.survivor))) << c.name;
        EXPECT_FALSE(fs::exists(at(c.gone))) << c.name;
        // Leftovers of one case would keep folders alive in the next.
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
    run(list, "C:\\KORV\\", RemovalKind::Install);
    EXPECT_FALSE(fs::exists(at("c/KORV/A.EXE")));
    // With this folder left, C:\KORV is not empty and stays as well.
    EXPECT_TRUE(fs::exists(at("c/KORV/DATA/SUB"))); // messages 9 and 10 are not tried
}

} // namespace
