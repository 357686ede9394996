// The program's start-up, run through its entry on the headless backend
// against small program and data folders in temporary drives: the checks of
// the screen, the settings file, the data folder, the palettes, the
// collation alphabet and the message file, the object base of the program
// folder with its stage, and the error box that ends a failed start.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "main/owlmain.h"
#include "platform/backend/headless/driver.h"
#include "platform/gdi/wingdi.h"
#include "platform/owl/dib.h"
#include "platform/owl/framewindow.h"
#include "platform/owl/gdiobject.h"
#include "platform/rtl/cp1252.h"
#include "platform/rtl/drive.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/mainframe.h"
#include "tools/korvbase/builder.h"

namespace {

using App = TMainApplication;
using platform::backend::headless::Driver;
using platform::backend::headless::WindowInfo;

// The literal is cut after \xED because a hex escape takes in all the hex digits that follow it,
// and the d and e of "deo" are hex digits. The accented letters are single bytes, not UTF-8.
const std::string kScreenText =
    "Configure o seu v\xED"
    "deo para uma resolu\xE7\xE3o m\xEDnima de 800x600 com 32.000 cores para rodar "
    "Korvelanta.";
const std::string kMissingText = "Arquivos n\xE3o encontrados. Por favor reinstale o programa";
const std::string kDiscText =
    "Por favor insera o CD-ROM Korvelanta Vasta no drive de CD-ROM e rode o programa de novo";

// What a run showed and left in the program state.
struct Outcome {
    // Starts at a value no test expects, so a result of 0 has to come from OwlMain.
    int result = -99;
    bool boxShown = false;
    int boxes = 0;
    std::string caption, button, text;
    int inkInText = 0; // dark pixels inside the box's text control
    RECT boxRect, frameRect;
    bool started = false; // start-up ended without a box
    bool windowsLeft = false;
    std::string cdDir, baseDir;
    int numbMess = 0;
    std::vector<std::string> messages; // "" for a null entry
    std::vector<PALETTEENTRY> person, info, inter;
    bool personSet = false, infoSet = false, interSet = false;
};

// A null palette gives 256 zeroed entries, which look the same as a palette of blacks; the
// personSet, infoSet and interSet flags tell the two apart.
std::vector<PALETTEENTRY> entries(const TPalette* p) {
    std::vector<PALETTEENTRY> e(256);
    if (p)
        p->GetPaletteEntries(0, 256, e.data());
    return e;
}

class Startup : public ::testing::Test {
public:
    void SetUp() override {
        char tmpl[] = "/tmp/korv-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        std::filesystem::create_directories(root_ + "/c/korv/data");
        std::filesystem::create_directories(root_ + "/d/data");
        platform::rtl::setDriveMap({{'C', root_ + "/c"}, {'D', root_ + "/d"}});
        programBase("TMyMainWindow MAINW = 0, 0, 800, 600, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0;\n");
    }
    // The object base of the program folder C:\KORV\, from a description.
    void programBase(const std::string& description) {
        auto bytes = platform::rtl::utf8ToCp1252(description);
        ASSERT_TRUE(bytes);
        auto r = korvbase::buildBase({{"test.kd", root_, *bytes}}, {"C:\\KORV\\", "data\\base\\korvelan.db"});
        ASSERT_TRUE(r) << r.error();
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void write(const std::string& rel, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(root_ + "/" + rel).parent_path());
        std::ofstream(root_ + "/" + rel, std::ios::binary) << bytes;
    }
    // A complete data folder under a Linux folder of a drive root.
    void dataFolder(const std::string& rel, const std::string& messages = "0\r\n") {
        write(rel + "/data/test", "");
        write(rel + "/data/alpha", "aAbBcC\r\n");
        write(rel + "/data/korvelan.msg", messages);
    }

    // Runs the program until it ends. When its start-up ends without a box,
    // `afterStart` may act on it; the run is then ended as the exit button
    // would end it.
    // `beside`, when given, runs on a thread of its own while the program runs.
    Outcome run(int width, int height, int depth, std::function<void(HWND frame)> afterStart = {},
                std::function<void(Driver&)> beside = {}) {
        Outcome out;
        Driver driver(width, height, depth);
        std::thread helper;
        if (beside)
            helper = std::thread([&] { beside(driver); });
        bool quitAsked = false;
        bool acted = false;
        std::set<HWND> boxesSeen; // every error box shown, nested ones too
        driver.backend().setIdleHandler([&]() -> bool {
            TApplication* app = GetApplicationObject();
            TFrameWindow* frame = app ? app->GetMainWindow() : nullptr;
            if (!frame || !frame->HWindow)
                return false;
            const std::vector<WindowInfo> all = driver.windows();
            const WindowInfo* box = nullptr;
            for (const WindowInfo& w : all)
                if (w.visible && w.className == "bordlg" && GetDlgItem(w.hwnd, 1)) {
                    box = &w;
                    boxesSeen.insert(w.hwnd);
                }
            out.boxes = static_cast<int>(boxesSeen.size());
            snapshot(out);
            if (box) {
                out.boxShown = true;
                out.boxRect = box->rect;
                GetWindowRect(frame->HWindow, &out.frameRect);
                out.caption = GetWindowTextString(box->hwnd);
                out.button = GetWindowTextString(GetDlgItem(box->hwnd, 1));
                out.text = GetWindowTextString(GetDlgItem(box->hwnd, 101));
                for (const WindowInfo& w : all)
                    if (w.parent == box->hwnd && w.id == 101)
                        out.inkInText = darkPixels(driver, w.rect);
                for (const WindowInfo& w : all)
                    if (w.parent == box->hwnd && w.id == 1)
                        driver.click((w.rect.left + w.rect.right) / 2, (w.rect.top + w.rect.bottom) / 2);
                return true;
            }
            if (afterStart && !acted) {
                acted = true;
                afterStart(frame->HWindow);
                return true;
            }
            if (!quitAsked) {
                out.started = !programState().error.FlagError;
                quitAsked = true;
                PostMessage(frame->HWindow, WM_COMMAND, CM_QUIT, 0);
                return true;
            }
            return false;
        });
        std::string program = "C:\\KORV\\VEXMOOR";
        char* argv[] = {program.data(), nullptr};
        out.result = OwlMain(1, argv);
        if (helper.joinable())
            helper.join();
        for (const WindowInfo& w : driver.windows())
            out.windowsLeft |= IsWindow(w.hwnd) != 0;
        return out;
    }

    static void snapshot(Outcome& out) {
        out.cdDir = programState().folders.cdDir;
        out.baseDir = programState().folders.baseDir;
        out.numbMess = programState().messages.numbMess();
        out.messages.clear();
        for (int i = 0; i < programState().messages.numbMess(); ++i)
            out.messages.push_back(programState().messages.Message(i) ? programState().messages.Message(i)
                                                                      : "");
        out.personSet = programState().palettes.personPalette != nullptr;
        out.infoSet = programState().palettes.infoPalette != nullptr;
        out.interSet = programState().palettes.interPalette != nullptr;
        out.person = entries(programState().palettes.personPalette.get());
        out.info = entries(programState().palettes.infoPalette.get());
        out.inter = entries(programState().palettes.interPalette.get());
    }

    static int darkPixels(Driver& d, const RECT& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const auto c = d.screen().rgbAt(x, y);
                // The three channels are added up: a grey of 66 gives 198 and counts as dark, a
                // grey of 67 gives 201 and does not.
                n += c.r + c.g + c.b < 200;
            }
        return n;
    }

    static void expectBox(const Outcome& o, const std::string& text, const char* label) {
        EXPECT_TRUE(o.boxShown) << label;
        EXPECT_EQ(o.boxes, 1) << label;
        EXPECT_EQ(o.caption, "Korvelanta") << label;
        EXPECT_EQ(o.button, "O.K.") << label;
        EXPECT_EQ(o.text, text) << label;
        // The control can hold the right text without having drawn it, so the pixels are checked
        // as well.
        EXPECT_GT(o.inkInText, 20) << label << ": the text is not on the screen";
        // Centred over the frame.
        const int fw = o.frameRect.right - o.frameRect.left, fh = o.frameRect.bottom - o.frameRect.top;
        const int bw = o.boxRect.right - o.boxRect.left, bh = o.boxRect.bottom - o.boxRect.top;
        // The frame's own position is not added, so the frame has to stand at the screen's origin.
        // With a frame 800 wide and a box 300 wide, the left edge is expected at 250.
        EXPECT_EQ(o.boxRect.left, (fw - bw) / 2) << label;
        EXPECT_EQ(o.boxRect.top, (fh - bh) / 2) << label;
        // A failed start is told by the box alone: the program's result is 0, as after a normal
        // end.
        EXPECT_EQ(o.result, 0) << label;
        EXPECT_FALSE(o.windowsLeft) << label;
    }

    std::string root_;
};

// The expected folders spell out the reader's rules: the key matches in either case, blanks around
// the equals sign are optional, and a missing last backslash is added, so "cdpath=D:" gives D:\. A
// blank before the key makes the line count for nothing, and the data folder is then the program
// folder, as with no settings file.
TEST_F(Startup, SettingsFileNamesTheDataFolder) {
    struct Case {
        const char* name;
        const char* settings; // null: no settings file
        const char* dataAt;   // Linux folder under the root that holds the data
        const char* cdDir;
    } cases[] = {
        {"no settings file", nullptr, "c/korv", "C:\\KORV\\"},
        {"drive without line end", "cdpath=D:", "d", "D:\\"},
        {"blank before the key", " CdPath = D:\\\r\n", "c/korv", "C:\\KORV\\"},
        {"folder ending in digits", "CdPath = D:\\DISC2\\\r\nmore\r\n", "d/DISC2", "D:\\DISC2\\"},
        {"folder longer than 80 characters",
         "CdPath = D:\\KORVELANTA VASTA\\DADOS DO PROGRAMA\\UMA PASTA COM UM NOME MUITO COMPRIDO\\AQUI\r\n",
         "d/KORVELANTA VASTA/DADOS DO PROGRAMA/UMA PASTA COM UM NOME MUITO COMPRIDO/AQUI",
         "D:\\KORVELANTA VASTA\\DADOS DO PROGRAMA\\UMA PASTA COM UM NOME MUITO COMPRIDO\\AQUI\\"},
    };
    for (const Case& c : cases) {
        // A fresh root for each case, so that data left by one case cannot make the next one pass.
        SetUp();
        if (c.settings)
            write("c/korv/korvelan.ini", c.settings);
        dataFolder(c.dataAt);
        const Outcome o = run(800, 600, 32);
        EXPECT_TRUE(o.started) << c.name;
        EXPECT_FALSE(o.boxShown) << c.name;
        EXPECT_EQ(o.cdDir, c.cdDir) << c.name;
        // The program folder stays the same wherever the settings put the data.
        EXPECT_EQ(o.baseDir, "C:\\KORV\\") << c.name;
        EXPECT_EQ(o.result, 0) << c.name;
        EXPECT_FALSE(o.windowsLeft) << c.name;
        TearDown();
    }
}

TEST_F(Startup, FailuresShowTheErrorBoxOnceAndEndTheProgram) {
    struct Case {
        const char* name;
        int width, height;
        std::function<void(Startup&)> prepare;
        const std::string* text;
    } cases[] = {
        {"lower-case drive", 800, 600,
         [](Startup& s) {
             s.write("c/korv/korvelan.ini", "CdPath = d:\\\r\n");
             s.dataFolder("d");
         },
         &kDiscText},
        {"unmapped drive", 800, 600,
         [](Startup& s) {
             s.write("c/korv/korvelan.ini", "CdPath = Q:\\\r\n");
             s.dataFolder("c/korv");
         },
         &kDiscText},
        {"no data\\test", 800, 600, [](Startup& s) { s.write("c/korv/data/korvelan.msg", "0\r\n"); },
         &kMissingText},
        {"no data\\alpha", 800, 600,
         [](Startup& s) {
             s.dataFolder("c/korv");
             std::filesystem::remove(s.root_ + "/c/korv/data/alpha");
         },
         &kMissingText},
        {"message file missing", 800, 600,
         [](Startup& s) {
             s.dataFolder("c/korv");
             std::filesystem::remove(s.root_ + "/c/korv/data/korvelan.msg");
         },
         &kDiscText},
        {"message file is a folder", 800, 600,
         [](Startup& s) {
             s.dataFolder("c/korv");
             std::filesystem::remove(s.root_ + "/c/korv/data/korvelan.msg");
             std::filesystem::create_directories(s.root_ + "/c/korv/data/korvelan.msg");
         },
         &kDiscText},
        {"no object base", 800, 600,
         [](Startup& s) {
             s.dataFolder("c/korv");
             std::filesystem::remove(s.root_ + "/c/korv/data/base/korvelan.db");
         },
         &kMissingText},
        {"no stage in the object base", 800, 600,
         [](Startup& s) {
             s.dataFolder("c/korv");
             s.programBase("TMyWindow OTHER = 0, 0, 10, 10, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0;\n");
         },
         &kMissingText},
    };
    for (const Case& c : cases) {
        SetUp();
        c.prepare(*this);
        const Outcome o = run(c.width, c.height, 32);
        expectBox(o, *c.text, c.name);
        TearDown();
    }
}

TEST_F(Startup, TheLoadingNoticeIsOnTheScreenWhileTheStartupWorks) {
    // The settings file is a pipe: the start-up waits in it until this test
    // has looked at the screen and writes the file's text.
    dataFolder("c/korv");
    const std::string pipe = root_ + "/c/korv/korvelan.ini";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string caption, text;
    int ink = 0;
    std::uintptr_t cursor = 0;
    // The callback fills the locals by reference from the helper thread. They are checked after
    // run has joined that thread.
    const Outcome o = run(800, 600, 32, {}, [&](Driver& d) {
        // Opening returns once the program has opened the file for reading.
        const int fd = open(pipe.c_str(), O_WRONLY);
        // The program is waiting for the pipe's text here, so the notice and the cursor stay put
        // while they are read.
        cursor = d.shownCursor();
        for (const WindowInfo& w : d.windows())
            if (w.visible && w.className == "bordlg") {
                caption = GetWindowTextString(w.hwnd);
                text = GetWindowTextString(GetDlgItem(w.hwnd, 101));
                for (const WindowInfo& c : d.windows())
                    if (c.parent == w.hwnd && c.id == 101)
                        ink = darkPixels(d, c.rect);
            }
        if (fd >= 0) {
            const std::string settings = "CdPath=C:\\KORV\\\r\n";
            // The leading colons are needed: inside the fixture a plain write would find
            // Startup::write.
            EXPECT_EQ(::write(fd, settings.data(), settings.size()), static_cast<ssize_t>(settings.size()));
            // Closing the pipe gives the reader its end of file; without it the program could wait
            // for more text.
            close(fd);
        }
    });
    EXPECT_EQ(caption, "Korvelanta");
    EXPECT_EQ(text, "Carregando o programa. Aguarde por favor ...");
    EXPECT_GT(ink, 20) << "the notice's text is not on the screen";
    EXPECT_EQ(cursor, reinterpret_cast<std::uintptr_t>(LoadCursor(nullptr, IDC_WAIT)));
    EXPECT_TRUE(o.started);
    EXPECT_EQ(o.cdDir, "C:\\KORV\\");
}

TEST_F(Startup, ASmallScreenIsFoundBeforeTheSettingsFileIsRead) {
    // The settings and the data on D are good, so the screen size is all that can stop this start.
    write("c/korv/korvelan.ini", "CdPath = D:\\\r\n");
    dataFolder("d");
    const Outcome o = run(640, 480, 32);
    expectBox(o, kScreenText, "640 x 480");
    EXPECT_EQ(o.cdDir, "");
}

TEST_F(Startup, MessageFileEntriesFollowTheStartupStrings) {
    dataFolder("c/korv", "3\r\none\r\n\r\nthree\r\nfour\r\nfive\r\n");
    Outcome o = run(800, 600, 32);
    EXPECT_TRUE(o.started);
    // Six start-up strings come first, then the 3 messages the file's first line announces: 6 + 3
    // = 9, at indexes 6 to 8. "four" and "five" lie beyond the count and are left out. The
    // assertion keeps the indexing below within the list.
    ASSERT_EQ(o.numbMess, 9);
    EXPECT_EQ(o.messages[0], "Korvelanta");
    EXPECT_EQ(o.messages[1], "O.K.");
    EXPECT_EQ(o.messages[5], "Carregando o programa. Aguarde por favor ...");
    // An empty message no longer hides the ones after it.
    EXPECT_EQ(o.messages[6], "one");
    EXPECT_EQ(o.messages[7], "");
    EXPECT_EQ(o.messages[8], "three");

    TearDown();
    SetUp();
    dataFolder("c/korv", "0\r\nignored\r\n");
    o = run(800, 600, 32);
    EXPECT_TRUE(o.started);
    EXPECT_EQ(o.numbMess, 6);
}

TEST_F(Startup, MessageFileLinesAcrossBlocksAndHugeCounts) {
    // The first message runs over the end of the first 32766-byte block; the
    // last one has no line end.
    dataFolder("c/korv", "3\r\n" + std::string(40000, 'a') + "\r\nsecond\r\nthird");
    Outcome o = run(800, 600, 32);
    EXPECT_TRUE(o.started);
    ASSERT_EQ(o.numbMess, 9);
    // A message is cut at 250 characters, and the rest of its line is skipped. "3\r\n" takes 3
    // bytes of the first block, so 32763 of the letters fall in it and 7237 in the next; none of
    // them may turn up as the second message.
    EXPECT_EQ(o.messages[6], std::string(250, 'a'));
    EXPECT_EQ(o.messages[7], "second");
    EXPECT_EQ(o.messages[8], "third");

    // A count beyond 16 bits fills the list up to its limit; missing lines stay null.
    TearDown();
    SetUp();
    dataFolder("c/korv", "70000\r\nx\r\n");
    o = run(800, 600, 32);
    EXPECT_TRUE(o.started);
    // Kept in 16 bits, 70000 would become 4464 and the list would hold 4470 entries. The limit of
    // 32767 includes the six start-up strings, so the last index is 32766.
    ASSERT_EQ(o.numbMess, 32767);
    EXPECT_EQ(o.messages[6], "x");
    EXPECT_EQ(o.messages[32766], "");
}

TEST_F(Startup, ShrinkingTheFrameBelow800x600EndsTheProgram) {
    dataFolder("c/korv");
    // The start-up itself succeeds at 800 x 600; the frame is then made one pixel too narrow, and
    // the box has to come from the resize.
    Outcome o = run(800, 600, 32, [](HWND frame) { MoveWindow(frame, 0, 0, 799, 600, TRUE); });
    expectBox(o, kScreenText, "799 x 600");
    // Two shrinks before the quit is handled still show one box.
    o = run(800, 600, 32, [](HWND frame) {
        MoveWindow(frame, 0, 0, 799, 600, TRUE);
        MoveWindow(frame, 0, 0, 640, 480, TRUE);
    });
    expectBox(o, kScreenText, "two shrinks");
}

TEST_F(Startup, OnlyCommandsCarryTheFramesCommands) {
    dataFolder("c/korv", "1\r\nx\r\n");
    const Outcome plain = run(800, 600, 32);
    ASSERT_TRUE(plain.started);
    // A timer whose id is a command number neither quits nor starts again.
    for (unsigned id : {unsigned(CM_QUIT), unsigned(CM_STARTUP)}) {
        const Outcome o = run(800, 600, 32, [id](HWND frame) { PostMessage(frame, WM_TIMER, id, 0); });
        EXPECT_TRUE(o.started) << id;
        EXPECT_FALSE(o.boxShown) << id;
        EXPECT_EQ(o.numbMess, plain.numbMess) << id;
        EXPECT_EQ(o.result, 0) << id;
    }
}

// A palette bitmap of 8 bits whose colour i is (i, 255 - i, seed).
void paletteBitmap(const std::string& dosPath, int seed) {
    TDib dib(4, 4, 256);
    RGBQUAD* c = dib.GetColors();
    for (int i = 0; i < 256; ++i)
        c[i] = RGBQUAD{static_cast<BYTE>(seed), static_cast<BYTE>(255 - i), static_cast<BYTE>(i), 0};
    ASSERT_TRUE(dib.WriteFile(dosPath.c_str()));
}

TEST_F(Startup, EightBitScreenBuildsThreePalettes) {
    dataFolder("c/korv");
    std::filesystem::create_directories(root_ + "/c/korv/data/img");
    paletteBitmap("C:\\KORV\\DATA\\IMG\\PALPERS.BMP", 11);
    paletteBitmap("C:\\KORV\\DATA\\IMG\\PALINFO.BMP", 22);
    // A good bitmap grown to 6 GiB (sparse) is refused unread, like a bad one.
    paletteBitmap("C:\\KORV\\DATA\\IMG\\PALINTR.BMP", 33);
    ASSERT_EQ(::truncate((root_ + "/c/korv/data/img/PALINTR.BMP").c_str(), off_t{6} << 30), 0);
    const Outcome o = run(800, 600, 8);
    EXPECT_TRUE(o.started);
    ASSERT_TRUE(o.personSet && o.infoSet && o.interSet);

    PALETTEENTRY stock[20];
    GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 20, stock);
    for (const auto* p : {&o.person, &o.info, &o.inter})
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ((*p)[i].peRed, stock[i].peRed);
            EXPECT_EQ((*p)[246 + i].peBlue, stock[10 + i].peBlue);
        }
    for (int i = 0; i < 236; ++i) {
        EXPECT_EQ(o.person[10 + i].peRed, i);
        EXPECT_EQ(o.person[10 + i].peBlue, 11);
        EXPECT_EQ(o.info[10 + i].peBlue, 22);
        // The huge bitmap leaves black between the static colours.
        EXPECT_EQ(o.inter[10 + i].peRed + o.inter[10 + i].peGreen + o.inter[10 + i].peBlue, 0);
    }
}

TEST_F(Startup, AboveEightBitsThereAreNoPalettes) {
    dataFolder("c/korv");
    const Outcome o = run(800, 600, 32);
    EXPECT_TRUE(o.started);
    EXPECT_FALSE(o.personSet || o.infoSet || o.interSet);
}

TEST(ProgramFolder, FromTheProgramPath) {
    // This test has no fixture and sets its own map. With C at the Linux root, any current
    // directory has a DOS name.
    platform::rtl::setDriveMap({{'C', "/"}, {'E', "/tmp"}});
    EXPECT_EQ(programFolder("E:\\VEXMOOR.EXE"), "E:\\");
    EXPECT_EQ(
        programFolder("C:\\A\\VERY\\LONG\\FOLDER\\NAME\\THAT\\GOES\\ON\\AND\\ON\\FOR\\MORE\\THAN\\EIGHTY\\"
                      "CHARACTERS\\VEXMOOR"),
        "C:\\A\\VERY\\LONG\\FOLDER\\NAME\\THAT\\GOES\\ON\\AND\\ON\\FOR\\MORE\\THAN\\EIGHTY\\CHARACTERS\\");
    const std::string here = platform::rtl::currentDirectory();
    // A bare name has no folder part, so the current directory is used. A drive root already ends
    // in a backslash and must not get a second one.
    EXPECT_EQ(programFolder("VEXMOOR"), here.back() == '\\' ? here : here + "\\");
}

} // namespace
