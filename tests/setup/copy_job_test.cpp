#include "setup/copy_job.h"

#include <sys/stat.h>

#include "platform/rtl/drive.h"
#include "setup/settings_file.h"
#include "setup_fixture.h"

namespace {

namespace fs = std::filesystem;

using namespace setup;

// Keeps what the job reports in the order it came, so tests can compare whole sequences and not
// just the last value.
class RecordingView final : public CopyView {
public:
    void showSource(const std::string& p) override { sources.push_back(p); }
    void showDestination(const std::string& p) override { destinations.push_back(p); }
    void setGauge(int percent) override { gauge.push_back(percent); }
    void showError(const std::string& text) override { errors.push_back(text); }
    std::vector<std::string> sources, destinations, errors;
    std::vector<int> gauge;
};

// The step of 7 wraps at 256, so seed 1 gives 1, 8, 15 and so on, repeating after 256 bytes.
// Different seeds tell the files apart.
std::string bytes(std::size_t n, char seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) {
        s[i] = static_cast<char>(seed + i * 7);
    }
    return s;
}

class CopyJobTest : public setup_test::DrivesTest {
protected:
    void SetUp() override {
        DrivesTest::SetUp();
        // Both folders end in a backslash, because file names are joined straight onto them. The
        // tests put files for E: under e/ and for C: under c/.
        state.setupFolder = "E:\\SETUP\\";
        state.destinationFolder = "C:\\KORV\\";
    }
    void useList(const std::vector<std::string>& files, const std::vector<std::string>& systemFiles,
                 const std::string& settingsName = "KORVELAN.INI") {
        std::vector<std::string> lines{"++MESSAGES;"};
        for (int i = 0; i < 30; ++i) {
            lines.push_back("m" + std::to_string(i));
        }
        lines[1 + 8] = settingsName;
        lines[1 + 20] = "Falta %s.";
        lines[1 + 21] = "Precisa %lu, livres %lu.";
        lines[1 + 25] = "Abrir %s?";
        lines[1 + 26] = "Criar %s?";
        lines[1 + 28] = "Sem configuracao";
        lines.push_back("++FILES;");
        lines.insert(lines.end(), files.begin(), files.end());
        lines.push_back("++SYSFILES;");
        lines.insert(lines.end(), systemFiles.begin(), systemFiles.end());
        lines.push_back("++END;");
        std::string text;
        for (const std::string& l : lines) {
            text += l + "\r\n";
        }
        state.list = InstallList::parse(text);
    }
    // Runs the job as the dialog's timer does; gives the commands run.
    std::vector<UINT> runAll(CopyJob& job, int& result) {
        std::vector<UINT> commands;
        UINT next = CM_COPY_CHECK;
        result = 0;
        // The limit of 1000 steps ends a run that never returns 0, so a job stuck on one command
        // fails the test instead of hanging it.
        while (next != 0 && commands.size() < 1000) {
            commands.push_back(next);
            const CopyStep step = job.run(next);
            next = step.next;
            result = step.result;
        }
        return commands;
    }

    SetupState state;
    RecordingView view;
};

TEST_F(CopyJobTest, CopiesFilesThenSystemFilesThenWritesSettings) {
    // 150000 bytes need three blocks of at most 64000: 64000, 64000 and 22000.
    const std::string big = bytes(150000, 1), small = bytes(10, 2), dll = bytes(5, 3);
    put("e/SETUP/VEXMOOR.EXE", big);
    put("e/SETUP/DATA/ATLAS.DAT", small);
    put("e/SETUP/DATA/SUB/EMPTY.DAT", "");
    put("e/SETUP/SYS/CTL3D.DLL", dll);
    put("e/SETUP/SYS/OLD.DLL", "newer!!");
    put("c/WINDOWS/SYSTEM/OLD.DLL", "kept");
    // The old settings are longer than the new line, so leftover text would show if the file were
    // not cut to its new length.
    put("c/KORV/KORVELAN.INI", "CdPath = C:\\SOMETHING\\MUCH\\LONGER\\THAN\\THE\\NEW\\LINE\r\n");
    useList({"VEXMOOR.EXE", "DATA\\ATLAS.DAT", "DATA\\SUB\\EMPTY.DAT"}, {"SYS\\CTL3D.DLL", "SYS\\OLD.DLL"});
    // Drives count from 0 for A, so E is 4. The current folder is set here to be compared at the
    // end.
    platform::rtl::setDisk('E' - 'A');
    ASSERT_TRUE(platform::rtl::changeDir("E:\\SETUP"));

    CopyJob job(state, view);
    int result = 0;
    const std::vector<UINT> commands = runAll(job, result);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(view.errors.empty());
    // 24000 checks, 24001 opens the next file, 24002 copies a block and 24003 writes the settings.
    // A file with data takes one block step more than its data needs, to meet the end: four for
    // the big file, two for a small one, one for the empty one. OLD.DLL gets no block step, and
    // the last 24001 finds the lists used up.
    EXPECT_EQ(commands, (std::vector<UINT>{24000, 24001, 24002, 24002, 24002, 24002, 24001, 24002, 24002,
                                           24001, 24002, 24001, 24002, 24002, 24001, 24001, 24003}));
    EXPECT_EQ(get("c/KORV/VEXMOOR.EXE"), big);
    EXPECT_EQ(get("c/KORV/DATA/ATLAS.DAT"), small);
    EXPECT_TRUE(fs::is_regular_file(at("c/KORV/DATA/SUB/EMPTY.DAT")));
    EXPECT_EQ(get("c/WINDOWS/SYSTEM/CTL3D.DLL"), dll);
    EXPECT_EQ(get("c/WINDOWS/SYSTEM/OLD.DLL"), "kept"); // never replaced
    EXPECT_EQ(get("c/KORV/KORVELAN.INI"), "CdPath = E:\\SETUP\r\n");
    // 150000 + 10 + 0 + 5 + 7; the 7 bytes of OLD.DLL count although it is not copied.
    EXPECT_EQ(state.totalBytes, 150022u);
    EXPECT_EQ(state.copiedBytes, 150022u);
    // Percentages are rounded down: 64000 of 150022 is 42, 128000 is 85, and 150000, 150010 and
    // 150015 all give 99. Skipping OLD.DLL adds its 7 bytes and reaches 100.
    EXPECT_EQ(view.gauge, (std::vector<int>{42, 85, 99, 99, 99, 100}));
    EXPECT_EQ(view.destinations.back(), "C:\\WINDOWS\\SYSTEM\\OLD.DLL");
    EXPECT_EQ(view.sources.front(), "E:\\SETUP\\VEXMOOR.EXE");
    // Making the folders left the current drive and folder as they were.
    EXPECT_EQ(platform::rtl::currentDirectory(), "E:\\SETUP");
}

TEST_F(CopyJobTest, CancelQuestionHoldsTheCopyWhereItStood) {
    const std::string big = bytes(100000, 4);
    put("e/SETUP/VEXMOOR.EXE", big);
    useList({"VEXMOOR.EXE"}, {});
    CopyJob job(state, view);
    ASSERT_EQ(job.run(CM_COPY_CHECK).next, CM_COPY_OPEN_NEXT);
    ASSERT_EQ(job.run(CM_COPY_OPEN_NEXT).next, CM_COPY_BLOCK);
    ASSERT_EQ(job.run(CM_COPY_BLOCK).next, CM_COPY_BLOCK);
    job.setWaiting(true);
    // Every step waits, the last one too: the dialog must not end under the question.
    for (UINT command : {CM_COPY_CHECK, CM_COPY_OPEN_NEXT, CM_COPY_BLOCK, CM_COPY_WRITE_SETTINGS}) {
        const CopyStep step = job.run(command);
        EXPECT_EQ(step.next, command);
        EXPECT_EQ(step.result, 0) << command;
    }
    EXPECT_EQ(state.copiedBytes, 64000u);
    EXPECT_EQ(state.totalBytes, 100000u);
    EXPECT_FALSE(fs::exists(at("c/KORV/KORVELAN.INI")));
    job.setWaiting(false);
    int result = 0;
    UINT next = CM_COPY_BLOCK;
    while (next != 0) {
        const CopyStep s = job.run(next);
        next = s.next;
        result = s.result;
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(get("c/KORV/VEXMOOR.EXE"), big);
}

TEST_F(CopyJobTest, ErrorsShowTheirMessageAndEndWithTwo) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::string destination;
        std::string error;
    };
    put("e/SETUP/A.EXE", "a");
    put("c/BLOCKED", "a file where a folder must go");
    // The second path leads back to an existing file, yet a name with .. in it is refused as
    // missing. The third needs 1 byte, the size of A.EXE, and an unknown drive counts as having 0
    // free.
    const Case cases[] = {
        {"missing", {"A.EXE", "NOPE.EXE"}, "C:\\KORV\\", "Falta E:\\SETUP\\NOPE.EXE."},
        {"outside the setup folder",
         {"..\\SETUP\\A.EXE"},
         "C:\\KORV\\",
         "Falta E:\\SETUP\\..\\SETUP\\A.EXE."},
        {"unknown drive has no room", {"A.EXE"}, "Q:\\KORV\\", "Precisa 1, livres 0."},
        {"folder blocked by a file", {"A.EXE"}, "C:\\BLOCKED\\", "Criar C:\\BLOCKED\\A.EXE?"},
    };
    for (const Case& c : cases) {
        useList(c.files, {});
        state.destinationFolder = c.destination;
        // The view is shared by all cases, and each must show exactly one message.
        view.errors.clear();
        CopyJob job(state, view);
        int result = 0;
        runAll(job, result);
        EXPECT_EQ(result, 2) << c.name;
        EXPECT_EQ(view.errors, std::vector<std::string>{c.error}) << c.name;
    }
    EXPECT_TRUE(fs::is_regular_file(at("c/BLOCKED")));
}

TEST_F(CopyJobTest, FreeSpaceMustExceedTheTotal) {
    put("e/SETUP/A.EXE", std::string(5000, 'a'));
    put("e/SETUP/SYS/B.DLL", std::string(20, 'b'));
    useList({"A.EXE"}, {"SYS\\B.DLL"});
    struct Case {
        std::string destination;
        std::uint64_t free;
        char askedDrive;
        UINT next;
    };
    const Case cases[] = {
        {"C:\\KORV\\", 5020, 'C', 0}, // exactly the total is too little
        {"C:\\KORV\\", 5021, 'C', CM_COPY_OPEN_NEXT},
        {"\\KORV\\", 1u << 30, 'E', CM_COPY_OPEN_NEXT},     // no drive typed: the setup drive
        {"C:\\KORV\\", 6000000000, 'C', CM_COPY_OPEN_NEXT}, // beyond 32 bits
    };
    for (const Case& c : cases) {
        state.destinationFolder = c.destination;
        char asked = 0;
        // Stands in for the disk query and notes the drive it was asked about; asked starts at 0,
        // so a match also proves that the query was made.
        CopyJob job(state, view, [&](char drive) -> platform::Result<std::uint64_t> {
            asked = drive;
            return c.free;
        });
        view.errors.clear();
        const CopyStep step = job.run(CM_COPY_CHECK);
        EXPECT_EQ(step.next, c.next) << c.free;
        EXPECT_EQ(asked, c.askedDrive);
        // 5000 + 20, system files included. The state is reused, so the check must start its total
        // afresh for each job.
        EXPECT_EQ(state.totalBytes, 5020u);
        if (c.next == 0) {
            EXPECT_EQ(step.result, 2);
            EXPECT_EQ(view.errors, std::vector<std::string>{"Precisa 5020, livres 5020."});
        }
    }
}

TEST_F(CopyJobTest, SettingsFileThatCannotBeWrittenStillSucceeds) {
    put("e/SETUP/A.EXE", "a");
    // This name would land in C:\, above the destination folder, so the job refuses it. The
    // program files are already copied by then, so the user sees message 28 but the result stays
    // 1.
    useList({"A.EXE"}, {}, "..\\KORVELAN.INI");
    CopyJob job(state, view);
    int result = 0;
    runAll(job, result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(view.errors, std::vector<std::string>{"Sem configuracao"});
    EXPECT_FALSE(fs::exists(at("c/KORVELAN.INI")));
}

TEST_F(CopyJobTest, CopiesKeepTheSourcesRunBits) {
    put("e/SETUP/VEXMOOR", "\x7f"
                           "ELF");
    put("e/SETUP/LEIAME.TXT", "texto");
    put("e/SETUP/SYS/RUN.DLL", "dll");
    fs::permissions(at("e/SETUP/VEXMOOR"), fs::perms(0755));
    fs::permissions(at("e/SETUP/LEIAME.TXT"), fs::perms(0644));
    fs::permissions(at("e/SETUP/SYS/RUN.DLL"), fs::perms(0750));
    // From a medium that lost its run bits: programs are still runnable
    // once installed, texts are not.
    put("e/SETUP/LOST", "\x7f"
                        "ELF and the rest");
    put("e/SETUP/SCRIPT", "#!/bin/sh\n");
    put("e/SETUP/LOST.TXT", "#");
    for (const char* f : {"e/SETUP/LOST", "e/SETUP/SCRIPT", "e/SETUP/LOST.TXT"}) {
        fs::permissions(at(f), fs::perms(0444));
    }
    useList({"VEXMOOR", "LEIAME.TXT", "LOST", "SCRIPT", "LOST.TXT"}, {"SYS\\RUN.DLL"});
    const mode_t umaskBefore = ::umask(022); // so that all may read, and run, what is installed
    CopyJob job(state, view);
    int result = 0;
    runAll(job, result);
    ::umask(umaskBefore);
    ASSERT_EQ(result, 1);
    const auto runBits = [&](const std::string& rel) {
        return fs::status(at(rel)).permissions() &
               (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    };
    EXPECT_EQ(runBits("c/KORV/VEXMOOR"), fs::perms(0111));
    EXPECT_EQ(runBits("c/KORV/LEIAME.TXT"), fs::perms::none);
    EXPECT_EQ(runBits("c/WINDOWS/SYSTEM/RUN.DLL"), fs::perms(0110));
    EXPECT_EQ(runBits("c/KORV/LOST"), fs::perms(0111));
    EXPECT_EQ(runBits("c/KORV/SCRIPT"), fs::perms(0111));
    EXPECT_EQ(runBits("c/KORV/LOST.TXT"), fs::perms::none);
}

TEST_F(CopyJobTest, ASystemFileCutShortIsNotLeftBehind) {
    const std::string dll = bytes(100000, 5);
    put("e/SETUP/SYS/BIG.DLL", dll);
    useList({}, {"SYS\\BIG.DLL"});
    {
        // Ended after its first block, as a confirmed cancel or a read error ends it.
        CopyJob job(state, view);
        ASSERT_EQ(job.run(CM_COPY_CHECK).next, CM_COPY_OPEN_NEXT);
        ASSERT_EQ(job.run(CM_COPY_OPEN_NEXT).next, CM_COPY_BLOCK);
        ASSERT_EQ(job.run(CM_COPY_BLOCK).next, CM_COPY_BLOCK);
        EXPECT_EQ(view.destinations.back(), "C:\\WINDOWS\\SYSTEM\\BIG.DLL");
        EXPECT_FALSE(fs::exists(at("c/WINDOWS/SYSTEM/BIG.DLL")));
    }
    EXPECT_TRUE(fs::is_empty(at("c/WINDOWS/SYSTEM")));
    // So the next installation copies it whole instead of keeping a cut one.
    state.fileIndex = 0;
    CopyJob again(state, view);
    int result = 0;
    runAll(again, result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(get("c/WINDOWS/SYSTEM/BIG.DLL"), dll);
    EXPECT_EQ(std::distance(fs::directory_iterator(at("c/WINDOWS/SYSTEM")), fs::directory_iterator()), 1);
}

TEST_F(CopyJobTest, AnEarlierInstallationsFileStaysWholeUntilItsSuccessorIs) {
    const std::string earlier = bytes(200000, 1), product = bytes(150000, 2);
    put("c/KORV/VEXMOOR", earlier);
    put("e/SETUP/VEXMOOR", product);
    fs::permissions(at("e/SETUP/VEXMOOR"), fs::perms(0755));
    useList({"VEXMOOR"}, {});
    {
        // Ended after its first block, as a confirmed cancel or a read error ends it.
        CopyJob job(state, view);
        ASSERT_EQ(job.run(CM_COPY_CHECK).next, CM_COPY_OPEN_NEXT);
        ASSERT_EQ(job.run(CM_COPY_OPEN_NEXT).next, CM_COPY_BLOCK);
        ASSERT_EQ(job.run(CM_COPY_BLOCK).next, CM_COPY_BLOCK);
        EXPECT_EQ(view.destinations.back(), "C:\\KORV\\VEXMOOR");
        EXPECT_EQ(get("c/KORV/VEXMOOR"), earlier);
    }
    EXPECT_EQ(get("c/KORV/VEXMOOR"), earlier);
    EXPECT_EQ(std::distance(fs::directory_iterator(at("c/KORV")), fs::directory_iterator()), 1)
        << "the unfinished copy is left";
    state.fileIndex = 0;
    CopyJob again(state, view);
    int result = 0;
    runAll(again, result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(get("c/KORV/VEXMOOR"), product);
    EXPECT_EQ(fs::status(at("c/KORV/VEXMOOR")).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    EXPECT_EQ(state.made.files, std::vector<std::string>{"C:\\KORV\\KORVELAN.INI"});
}

TEST_F(CopyJobTest, RecordsWhatTheRunMade) {
    put("e/SETUP/OLD.EXE", "new version");
    put("e/SETUP/DATA/SUB/NEW.DAT", "n");
    put("e/SETUP/SYS/S.DLL", "s");
    put("c/KORV/OLD.EXE", "earlier installation");
    useList({"OLD.EXE", "DATA\\SUB\\NEW.DAT"}, {"SYS\\S.DLL"});
    CopyJob job(state, view);
    int result = 0;
    runAll(job, result);
    ASSERT_EQ(result, 1);
    EXPECT_EQ(state.made.files,
              (std::vector<std::string>{"C:\\KORV\\DATA\\SUB\\NEW.DAT", "C:\\KORV\\KORVELAN.INI"}));
    EXPECT_EQ(state.made.folders, (std::vector<std::string>{"C:\\KORV\\DATA", "C:\\KORV\\DATA\\SUB"}));
}

// A copy killed in the middle leaves its temporary "~NAME" beside the
// target. The next installation takes such leftovers of the listed files and
// system files away before it copies, even when it is cancelled at its first
// file; a "~" file the list does not name is not ours and stays.
TEST_F(CopyJobTest, TemporariesOfAKilledCopyAreTakenAway) {
    put("e/SETUP/A.EXE", bytes(100000, 1));
    put("e/SETUP/DATA/B.DAT", "b");
    put("e/SETUP/SYS/CTL.DLL", "dll");
    put("c/KORV/~A.EXE", "half of an earlier copy");
    put("c/KORV/~A.EXE~", "an A.EXE kept while a newer one was installed");
    put("c/KORV/DATA/~B.DAT", "half");
    put("c/WINDOWS/SYSTEM/~CTL.DLL", "half");
    put("c/KORV/~USER.DAT", "not ours");
    useList({"A.EXE", "DATA\\B.DAT"}, {"SYS\\CTL.DLL"});
    {
        CopyJob job(state, view);
        ASSERT_EQ(job.run(CM_COPY_CHECK).next, CM_COPY_OPEN_NEXT);
        ASSERT_EQ(job.run(CM_COPY_OPEN_NEXT).next, CM_COPY_BLOCK);
        ASSERT_EQ(job.run(CM_COPY_BLOCK).next, CM_COPY_BLOCK);
    } // cancelled
    EXPECT_FALSE(fs::exists(at("c/KORV/~A.EXE")));
    EXPECT_FALSE(fs::exists(at("c/KORV/~A.EXE~")));
    EXPECT_FALSE(fs::exists(at("c/KORV/DATA/~B.DAT")));
    EXPECT_FALSE(fs::exists(at("c/WINDOWS/SYSTEM/~CTL.DLL")));
    EXPECT_EQ(get("c/KORV/~USER.DAT"), "not ours");
}

// The temporary name is made afresh: a link found there, to a file or to
// nothing, is neither written through nor followed.
TEST_F(CopyJobTest, ALinkAtTheTemporaryNameIsNotWrittenThrough) {
    put("e/SETUP/A.EXE", "product a");
    put("e/SETUP/B.EXE", "product b");
    put("c/PRECIOUS.TXT", "precious");
    fs::create_directories(at("c/KORV"));
    fs::create_symlink(at("c/PRECIOUS.TXT"), at("c/KORV/~A.EXE"));
    fs::create_symlink(at("c/NEW.TXT"), at("c/KORV/~B.EXE"));
    useList({"A.EXE", "B.EXE"}, {});
    CopyJob job(state, view);
    int result = 0;
    runAll(job, result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(get("c/PRECIOUS.TXT"), "precious");
    EXPECT_FALSE(fs::exists(fs::symlink_status(at("c/NEW.TXT"))));
    EXPECT_EQ(get("c/KORV/A.EXE"), "product a");
    EXPECT_EQ(get("c/KORV/B.EXE"), "product b");
    EXPECT_FALSE(fs::is_symlink(at("c/KORV/A.EXE")));
}

TEST_F(CopyJobTest, NeverCreatesTheFileItReads) {
    // Drive D is the setup drive once more: the same folder by another name.
    platform::rtl::setDriveMap({{'C', root + "/c"}, {'D', root + "/e"}, {'E', root + "/e"}});
    put("e/SETUP/A.EXE", "product");
    useList({"A.EXE"}, {});
    state.destinationFolder = "D:\\setup\\";
    CopyJob job(state, view);
    int result = 0;
    runAll(job, result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(view.errors, std::vector<std::string>{"Criar D:\\setup\\A.EXE?"});
    EXPECT_EQ(get("e/SETUP/A.EXE"), "product");
}

TEST_F(CopyJobTest, DestinationsTheCopyWouldReadFromAreRefused) {
    platform::rtl::setDriveMap({{'C', root + "/c"}, {'D', root + "/e"}, {'E', root + "/e"}});
    put("e/SETUP/A.EXE", "a");
    put("e/SETUP/SUB/A.EXE", "a in sub");
    put("e/SETUP/DATA/KORVELAN.INI", "a listed file of the settings file's name");
    fs::create_directories(at("e/SETUP/OTHER"));
    fs::create_directory_symlink(at("e/SETUP"), at("c/LINK"));
    useList({"A.EXE", "SUB\\A.EXE", "DATA\\KORVELAN.INI"}, {});
    const struct {
        const char* destination;
        bool usable;
    } cases[] = {
        {"C:\\KORV\\", true},
        {"E:\\SETUP\\OTHER\\", true}, // inside the setup folder, but reads nothing it writes
        {"E:\\", true},               // above it, likewise
        {"E:\\SETUP\\", false},       // the setup folder itself
        {"D:\\SETUP\\", false},       // by another drive letter
        {"C:\\LINK\\", false},        // through a link
        {"E:\\SETUP\\SUB\\", false},  // its A.EXE would be SUB\A.EXE
        {"E:\\SETUP\\DATA\\", false}, // the settings file would be a listed file
        {"Q:\\KORV\\", false},        // no such drive
    };
    for (const auto& c : cases) {
        EXPECT_EQ(usableDestination(state, c.destination), c.usable) << c.destination;
    }
}

TEST(SettingsFile, OneLineWithoutTheTrailingBackslash) {
    EXPECT_EQ(settingsFileText("E:\\SETUP\\"), "CdPath = E:\\SETUP\r\n");
    // For a drive's root the backslash goes too, leaving just D:.
    EXPECT_EQ(settingsFileText("D:\\"), "CdPath = D:\r\n");
}

} // namespace
