#include "setup/program_group.h"

#include "platform/rtl/clock.h"
#include "setup/removal_job.h"
#include "shell_fixture.h"

namespace {

namespace fs = std::filesystem;

using namespace setup;
using Lines = std::vector<std::string>;

class RecordingGroupView final : public GroupView {
public:
    void setBusy(bool on) override { busy.push_back(on); }
    void showError(const std::string& text) override { errors.push_back(text); }
    // Every switch is kept in order, so a test can tell that the busy state was turned off again,
    // also after a failure.
    std::vector<bool> busy;
    Lines errors;
};

class ProgramGroupTest : public setup_test::ShellTest {
protected:
    void SetUp() override {
        // The base comes first: it creates the drives, the shell and the recorder that the tests
        // use.
        ShellTest::SetUp();
        state.setupFolder = "E:\\SETUP\\";
        state.destinationFolder = "C:\\KORV\\";
        state.list = InstallList::parse(setup_test::groupList());
    }
    SetupState state;
    RecordingGroupView view;
};

TEST_F(ProgramGroupTest, NewGroupGetsTheThreeItems) {
    SecondWait wait;
    EXPECT_TRUE(makeProgramGroup(state, view, wait));
    // Message 0 names the group. Messages 2 to 7 are pairs of title and file: message 2 is the
    // title of the program in message 3, which is joined to the destination folder. The request
    // asks for the group's present contents before any item is added.
    EXPECT_EQ(recorder->transcript(), (Lines{
                                          "connect PROGMAN|PROGMAN",
                                          "execute [CreateGroup(Korvelanta)] 10000 ms",
                                          "request Korvelanta 10000 ms",
                                          "execute [AddItem(C:\\KORV\\VEXMOOR.EXE,Hor\xF3scopo)] 10000 ms",
                                          "execute [AddItem(C:\\KORV\\UNINST.EXE,Remover)] 10000 ms",
                                          "execute [AddItem(C:\\KORV\\LEIAME.TXT,Leia-me)] 10000 ms",
                                          "execute [ExitProgman(0)] 1000 ms",
                                          "disconnect",
                                      }));
    EXPECT_EQ(wait.count(), 6);
    EXPECT_EQ(view.busy, (std::vector<bool>{true, false}));
    EXPECT_TRUE(view.errors.empty());
    EXPECT_EQ(itemTitles("Korvelanta"), (Lines{"Hor\xF3scopo", "Remover", "Leia-me"}));
}

TEST_F(ProgramGroupTest, ItemsAlreadyThereAreReplacedNotDoubled) {
    SecondWait wait;
    ASSERT_TRUE(makeProgramGroup(state, view, wait));
    // Drops the first run's transcript, so the commands below belong to the second run only.
    recorder->clear();
    ASSERT_TRUE(makeProgramGroup(state, view, wait));
    const Lines commands = recorder->executedCommands();
    // CreateGroup is sent even though the group exists. Each title already in the group gets a
    // ReplaceItem, which takes the old item out, directly before its AddItem; without it the group
    // would end with six items.
    EXPECT_EQ(commands, (Lines{
                            "[CreateGroup(Korvelanta)]",
                            "[ReplaceItem(Hor\xF3scopo)]",
                            "[AddItem(C:\\KORV\\VEXMOOR.EXE,Hor\xF3scopo)]",
                            "[ReplaceItem(Remover)]",
                            "[AddItem(C:\\KORV\\UNINST.EXE,Remover)]",
                            "[ReplaceItem(Leia-me)]",
                            "[AddItem(C:\\KORV\\LEIAME.TXT,Leia-me)]",
                            "[ExitProgman(0)]",
                        }));
    EXPECT_EQ(itemTitles("Korvelanta"), (Lines{"Hor\xF3scopo", "Remover", "Leia-me"}));
}

TEST_F(ProgramGroupTest, ShellNotAnsweringFailsWithMessage22) {
    recorder->setAnswering(false);
    SecondWait wait;
    EXPECT_FALSE(makeProgramGroup(state, view, wait));
    // Message 22 holds a %s that is filled with the group name from message 0.
    EXPECT_EQ(view.errors, Lines{"N\xE3o foi poss\xEDvel criar o grupo Korvelanta."});
    EXPECT_EQ(view.busy, (std::vector<bool>{true, false}));
    // The connection is refused before any command is sent, so there is nothing to wait for.
    EXPECT_EQ(wait.count(), 0);
    EXPECT_EQ(recorder->transcript(), Lines{"connect PROGMAN|PROGMAN -> no"});
}

TEST_F(ProgramGroupTest, ATypedFolderCannotSplitOrAddShellCommands) {
    // A second group has to exist first, so that a DELETEGROUP slipping through would have
    // something to delete and the test would notice.
    ASSERT_EQ(shell->execute("[CreateGroup(Outra)][AddItem(C:\\OUTRA.EXE,Outra)]", 1000),
              platform::dde::ExecuteResult::Done);
    // The comma, the parenthesis and the brackets all have a meaning in the command syntax. The
    // whole text must arrive as one argument, which the first item's command shows below.
    state.destinationFolder = "C:\\KORV,2)][DELETEGROUP(OUTRA)]\\";
    SecondWait wait;
    ASSERT_TRUE(makeProgramGroup(state, view, wait));
    EXPECT_EQ(itemTitles("Outra"), Lines{"Outra"});
    const auto group = shell->group("Korvelanta");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->items.size(), 3u);
    EXPECT_EQ(group->items[0].command, "C:\\KORV,2)][DELETEGROUP(OUTRA)]\\VEXMOOR.EXE");
    EXPECT_EQ(group->items[0].title, "Hor\xF3scopo");

    EXPECT_EQ(shellArgument("Hor\xF3scopo"), "Hor\xF3scopo"); // ordinary texts as they are
    // Quote marks inside the text are left out, as one of them would end the quoted argument
    // early; the rest is then put in quotes.
    EXPECT_EQ(shellArgument("A \"B\""), "\"A B\"");
    // A leading space is enough to need quotes.
    EXPECT_EQ(shellArgument(" A"), "\" A\"");
}

// An item's program is a path relative to the installed folder, like the
// copied files: one that leaves it fails the group before the shell hears of
// it, so no menu entry runs a program the installation did not put there.
TEST_F(ProgramGroupTest, ItemProgramsOutsideTheFolderFailTheGroup) {
    const std::string text = setup_test::groupList();
    for (const std::string program :
         {"..\\..\\BIN\\SH", "DATA\\..\\..\\X.EXE", "\\BIN\\SH", "C:\\WINDOWS\\X.EXE", "D:X.EXE"}) {
        std::string edited = text;
        edited.replace(edited.find("UNINST.EXE"), 10, program);
        state.list = InstallList::parse(edited);
        ASSERT_EQ(state.list.text(5), program);
        RecordingGroupView failing;
        SecondWait wait;
        EXPECT_FALSE(makeProgramGroup(state, failing, wait)) << program;
        EXPECT_EQ(failing.errors, Lines{"N\xE3o foi poss\xEDvel criar o grupo Korvelanta."}) << program;
        EXPECT_TRUE(recorder->events().empty()) << program << ": " << recorder->transcript().front();
        EXPECT_TRUE(shell->groups().empty()) << program;
    }
}

class NullRemovalView final : public RemovalView {
public:
    void showStatus(const std::string& t) override { statuses.push_back(t); }
    void showPath(const std::string& t) override { paths.push_back(t); }
    void setBusy(bool) override {}
    Lines statuses, paths;
};

// Plays the part of the message loop: each run returns the next command, and 0 means the job has
// finished. The guard stops after 999 runs, so a job that never ends fails its test instead of
// hanging it.
UINT runRemoval(RemovalJob& job, std::vector<UINT>* commands = nullptr) {
    UINT next = RemovalJob::kFirstCommand;
    int guard = 0;
    while (next != 0 && ++guard < 1000) {
        if (commands != nullptr) {
            commands->push_back(next);
        }
        next = job.run(next);
    }
    return next;
}

TEST_F(ProgramGroupTest, RemovalTakesTheItemsAndTheEmptyGroup) {
    SecondWait wait;
    ASSERT_TRUE(makeProgramGroup(state, view, wait));
    recorder->clear();
    NullRemovalView removalView;
    SecondWait removalWait;
    RemovalJob job(state.list, "C:\\KORV\\", RemovalKind::Uninst, removalView, removalWait);
    runRemoval(job);
    EXPECT_TRUE(job.done());
    EXPECT_FALSE(job.ddeFailed());
    EXPECT_EQ(recorder->transcript(), (Lines{
                                          "connect PROGMAN|PROGMAN",
                                          "execute [ShowGroup(Korvelanta,1)] 10000 ms",
                                          "execute [DeleteItem(Hor\xF3scopo)] 1000 ms",
                                          "execute [DeleteItem(Remover)] 1000 ms",
                                          "execute [DeleteItem(Leia-me)] 1000 ms",
                                          "request Korvelanta 1000 ms",
                                          "execute [DeleteGroup(Korvelanta)] 1000 ms",
                                          "execute [ExitProgman(0)] 1000 ms",
                                          "disconnect",
                                      }));
    EXPECT_EQ(removalWait.count(), 5);
    EXPECT_EQ(removalView.statuses.back(), "Removendo item");
    EXPECT_TRUE(shell->groups().empty());
    // Nothing of the shell's files is left.
    for (const auto& e : fs::recursive_directory_iterator(root + "/xdg-data")) {
        EXPECT_FALSE(e.is_regular_file()) << e.path();
    }
}

TEST_F(ProgramGroupTest, GroupWithAnotherItemStays) {
    SecondWait wait;
    ASSERT_TRUE(makeProgramGroup(state, view, wait));
    ASSERT_EQ(shell->execute("[ShowGroup(Korvelanta,1)][AddItem(C:\\KORV\\OUTRO.EXE,Outro)]", 1000),
              platform::dde::ExecuteResult::Done);
    recorder->clear();
    NullRemovalView removalView;
    SecondWait removalWait;
    RemovalJob job(state.list, "C:\\KORV\\", RemovalKind::Uninst, removalView, removalWait);
    runRemoval(job);
    const Lines commands = recorder->executedCommands();
    EXPECT_EQ(commands.back(), "[ExitProgman(0)]");
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "[DeleteGroup(Korvelanta)]"), 0);
    EXPECT_EQ(removalWait.count(), 4);
    EXPECT_EQ(itemTitles("Korvelanta"), Lines{"Outro"});
}

// A shell that refuses one command and passes the others on.
class RefusingShell final : public platform::dde::ShellServer {
public:
    RefusingShell(std::shared_ptr<platform::dde::ShellServer> inner, std::string refused)
        : inner_(std::move(inner)), refused_(std::move(refused)) {}
    bool connect(std::string_view service, std::string_view topic) override {
        return inner_->connect(service, topic);
    }
    platform::dde::ExecuteResult execute(std::string_view commands, std::uint32_t timeoutMs) override {
        return commands == refused_ ? platform::dde::ExecuteResult::Failed
                                    : inner_->execute(commands, timeoutMs);
    }
    std::optional<std::string> request(std::string_view item, std::uint32_t timeoutMs) override {
        return inner_->request(item, timeoutMs);
    }
    void disconnect() override { inner_->disconnect(); }

private:
    std::shared_ptr<platform::dde::ShellServer> inner_;
    std::string refused_;
};

// An item the shell cannot make is a group that failed, not a success with
// an entry missing; the roll-back then takes the items this run added, and
// the group when nothing else is left in it, but an item an earlier
// installation had there stays.
TEST_F(ProgramGroupTest, AnItemTheShellRefusesFailsTheGroupAndTheRollBackTakesWhatItAdded) {
    struct Case {
        const char* name;
        bool earlierItem;
        Lines made, left;
    } cases[] = {
        {"a new group", false, {"Hor\xF3scopo", "Remover"}, {}},
        {"over an earlier item", true, {"Remover"}, {"Hor\xF3scopo"}},
    };
    for (const Case& c : cases) {
        for (const auto& g : shell->groups()) {
            ASSERT_EQ(shell->execute("[DeleteGroup(" + g.name + ")]", 1000),
                      platform::dde::ExecuteResult::Done);
        }
        if (c.earlierItem) {
            ASSERT_EQ(shell->execute("[CreateGroup(Korvelanta)][AddItem(C:\\KORV\\VEXMOOR.EXE,Hor\xF3scopo)]",
                                     1000),
                      platform::dde::ExecuteResult::Done);
        }
        auto refusing = std::make_shared<platform::dde::ShellRecorder>(
            std::make_shared<RefusingShell>(shell, "[AddItem(C:\\KORV\\LEIAME.TXT,Leia-me)]"));
        platform::dde::setShellServer(refusing);
        state.made = {};
        RecordingGroupView failing;
        SecondWait wait;
        EXPECT_FALSE(makeProgramGroup(state, failing, wait)) << c.name;
        EXPECT_EQ(failing.errors, Lines{"N\xE3o foi poss\xEDvel criar o grupo Korvelanta."}) << c.name;
        EXPECT_EQ(refusing->transcript().back(), "disconnect") << c.name;
        EXPECT_EQ(state.made.items, c.made) << c.name;

        refusing->clear();
        NullRemovalView removalView;
        SecondWait removalWait;
        RemovalJob job(state.list, "C:\\KORV\\", RemovalKind::Install, removalView, removalWait, &state.made);
        runRemoval(job);
        EXPECT_TRUE(job.done()) << c.name;
        Lines expected{"[ShowGroup(Korvelanta,1)]"};
        for (const std::string& title : c.made) {
            expected.push_back("[DeleteItem(" + title + ")]");
        }
        if (c.left.empty()) {
            expected.push_back("[DeleteGroup(Korvelanta)]");
        }
        expected.push_back("[ExitProgman(0)]");
        EXPECT_EQ(refusing->executedCommands(), expected) << c.name;
        EXPECT_EQ(itemTitles("Korvelanta"), c.left) << c.name;
        EXPECT_EQ(shell->groups().empty(), c.left.empty()) << c.name;
    }
}

// The group and items of that name are an earlier installation's: the
// setup program's roll-back runs only when its own group was not made.
TEST_F(ProgramGroupTest, RollBackLeavesTheGroupAlone) {
    SecondWait wait;
    ASSERT_TRUE(makeProgramGroup(state, view, wait));
    recorder->clear();
    NullRemovalView removalView;
    SecondWait removalWait;
    const MadeByRun made;
    RemovalJob job(state.list, "C:\\KORV\\", RemovalKind::Install, removalView, removalWait, &made);
    runRemoval(job);
    EXPECT_TRUE(job.done());
    EXPECT_TRUE(recorder->events().empty());
    EXPECT_EQ(removalWait.count(), 0);
    EXPECT_EQ(itemTitles("Korvelanta"), (Lines{"Hor\xF3scopo", "Remover", "Leia-me"}));
}

TEST_F(ProgramGroupTest, ShellThatQuitsIsNotDisconnectedAgain) {
    // The shell now ends on ExitProgman. The conversation is over by then, so the transcript must
    // stop there, without a "disconnect" line.
    recorder->setQuitOnExit(true);
    NullRemovalView removalView;
    SecondWait removalWait;
    RemovalJob job(state.list, "C:\\KORV\\", RemovalKind::Uninst, removalView, removalWait);
    runRemoval(job);
    EXPECT_EQ(recorder->transcript().back(), "execute [ExitProgman(0)] 1000 ms");
}

} // namespace
