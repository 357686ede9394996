// The setup and removal programs run whole through their entry on the
// headless backend, against a CD-ROM (drive E) and a hard disk (drive C) in
// temporary folders and the layer's menu shell on temporary XDG folders. The
// test answers each dialog as a user would: it clicks buttons and types into
// the folder field.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/headless/driver.h"
#include "platform/dde/desktop_entry.h"
#include "platform/dde/menu_shell.h"
#include "platform/dde/shell_recorder.h"
#include "platform/gdi/dib.h"
#include "platform/owl/control.h"
#include "platform/owl/gauge.h"
#include "platform/owl/listbox.h"
#include "platform/owl/msgbox.h"
#include "platform/rtl/drive.h"
#include "platform/rtl/file.h"
#include "platform/settings.h"
#include "platform/win/input.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"
#include "setup/copy_dialog.h"
#include "setup/delete_dialog.h"
#include "setup/install_list.h"
#include "setup/setup_app.h"
#include "tests/support/png_read.h"

namespace {

namespace fs = std::filesystem;
using platform::backend::headless::Driver;
using Lines = std::vector<std::string>;

// The install list's messages 0 to 60; the removal program reads the same
// list from the installed folder.
const Lines kMessages = {
    "Korvelanta",                              // 0 group
    "C:\\KORV",                                // 1 default folder
    "Hor\xF3scopo",                            // 2, 3 first item
    "VEXMOOR.EXE",                             //
    "Remover Korvelanta",                      // 4, 5 second item
    "UNINST.EXE",                              //
    "Leia-me",                                 // 6, 7 third item
    "LEIAME.TXT",                              //
    "KORVELAN.INI",                            // 8 settings file
    "DATA\\BASE",                              // 9, 10 folders the removal takes
    "DATA",                                    //
    "Korvelanta Vasta",                        // 11 first background line
    "Instala\xE7\xE3o",                        // 12 second background line
    "Remo\xE7\xE3o",                           // 13 removal caption
    "Erro",                                    // 14 error caption
    "Aviso",                                   // 15 warning caption
    "Arial",                                   // 16 background face
    "m17",                                     //
    "Removendo item",                          // 18
    "Apagando arquivo",                        // 19
    "Arquivo %s n\xE3o encontrado",            // 20
    "Faltam %lu bytes (%lu livres)",           // 21
    "N\xE3o foi poss\xEDvel criar o grupo %s", // 22
    "m23",                                     //
    "Erro ao ler %s",                          // 24
    "N\xE3o foi poss\xEDvel abrir %s",         // 25
    "N\xE3o foi poss\xEDvel criar %s",         // 26
    "m27",                                     //
    "Erro ao gravar a configura\xE7\xE3o",     // 28
    "Pasta do sistema desconhecida: %s",       // 29
    "Licen\xE7"
    "a",                                      // 30 licence
    "Leia o contrato abaixo",                 // 31
    "Voc\xEA aceita o contrato?",             // 32
    "Se n\xE3o, a instala\xE7\xE3o termina.", // 33
    "Aceito",                                 // 34
    "Recuso",                                 // 35
    "Interromper",                            // 36 cancel question
    "Deseja interromper a c\xF3pia?",         // 37
    "Nada ser\xE1 instalado.",                // 38
    "Destino",                                // 39 folder dialog
    "Escolha a pasta",                        // 40
    "Pasta:",                                 // 41
    "Os arquivos ser\xE3o copiados",          // 42
    "para esta pasta.",                       // 43
    "OK",                                     // 44
    "Cancelar",                               // 45
    "Informe uma pasta de destino.",          // 46
    "Sucesso",                                // 47 success notice
    "Korvelanta foi instalado.",              // 48
    "Use o grupo Korvelanta",                 // 49
    "do Gerenciador de Programas.",           // 50
    "N\xE3o instalado",                       // 51 not-installed notice
    "Korvelanta n\xE3o foi instalado.",       // 52
    "Tente de novo.",                         // 53
    "Copiando",                               // 54 copy dialog
    "Origem:",                                // 55
    "Destino:",                               // 56
    "Deseja remover Korvelanta",              // 57 removal program's question
    "e todos os seus arquivos",               // 58
    "do seu disco?",                          // 59
    "Removendo",                              // 60 removal label
};

// Order matters to the tests: the first entry is the big file whose copying gets cancelled, and
// the last is the one the roll-back test makes impossible to open, after the others have had their
// turn. DATA\INSTALL.LST names the list itself, so an installed folder carries its own copy for
// the removal program.
const Lines kFiles = {"VEXMOOR.EXE",
                      "UNINST.EXE",
                      "LEIAME.TXT",
                      "KORVELAN.INI",
                      "DATA\\INSTALL.LST",
                      "DATA\\SOUND\\FONE.WAV",
                      "DATA\\BASE\\KORVELAN.DB"};
const Lines kSystemFiles = {"SYSTEM\\KORVCTL.DLL", "SYSTEM\\SHARED.DLL"};

std::string crlf(const Lines& lines) {
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text;
}

// A message's number is its position after the MESSAGES line, so adding or dropping an entry in
// kMessages shifts the numbers of those behind it, both here and in the tests that index the
// array.
std::string installList() {
    Lines lines{"++MESSAGES;"};
    lines.insert(lines.end(), kMessages.begin(), kMessages.end());
    lines.push_back("++FILES;");
    lines.insert(lines.end(), kFiles.begin(), kFiles.end());
    lines.push_back("++SYSFILES;");
    lines.insert(lines.end(), kSystemFiles.begin(), kSystemFiles.end());
    lines.push_back("++END;");
    return crlf(lines);
}

// Bytes that differ from block to block, so a lost or doubled block shows.
std::string pattern(std::size_t n, int seed) {
    std::string s(n, '\0');
    // The product i * 7 repeats after 256 bytes, and 64000 is 250 * 256, so without the middle
    // term each block of 64000 would be the same. With seed 1, byte 0 is 1, byte 64000 is 0 + 13 +
    // 1 = 14 and byte 128000 is 27.
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + i / 64000 * 13 + static_cast<std::size_t>(seed)) & 0xFF);
    return s;
}

// desktop-file-validate's exit status and what it printed.
std::pair<int, std::string> desktopFileValidate(const std::string& file) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {-1, "no pipe"};
    const pid_t pid = fork();
    if (pid == 0) {
        ::dup2(pipeEnds[1], 1);
        ::dup2(pipeEnds[1], 2);
        ::close(pipeEnds[0]);
        ::execlp("desktop-file-validate", "desktop-file-validate", file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ::close(pipeEnds[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return {code, code == 127 ? "desktop-file-validate is not installed (scripts/install-deps.sh)" : said};
}

// A shell that runs a hook on each command before the recorder takes it.
class HookedShell final : public platform::dde::ShellServer {
public:
    HookedShell(std::shared_ptr<platform::dde::ShellServer> inner, std::function<void(std::string_view)> hook)
        : inner_(std::move(inner)), hook_(std::move(hook)) {}
    bool connect(std::string_view service, std::string_view topic) override {
        return inner_->connect(service, topic);
    }
    platform::dde::ExecuteResult execute(std::string_view commands, std::uint32_t timeoutMs) override {
        hook_(commands);
        return inner_->execute(commands, timeoutMs);
    }
    std::optional<std::string> request(std::string_view item, std::uint32_t timeoutMs) override {
        return inner_->request(item, timeoutMs);
    }
    void disconnect() override { inner_->disconnect(); }

private:
    std::shared_ptr<platform::dde::ShellServer> inner_;
    std::function<void(std::string_view)> hook_;
};

// What one run of a program showed.
struct Outcome {
    int result = -99;
    Lines captions;   // every modal window, in order, once each
    Lines unexpected; // modal windows the script did not foresee
    // Zero means the script was played to its end; a higher number means the program finished
    // before it showed the dialogs the remaining steps wait for.
    std::size_t stepsLeft = 0;
    // Stays -1 when no copy dialog with a gauge came up during the run.
    int lastGauge = -1;       // the copy dialog's gauge when last seen
    std::string removalLabel; // the removal dialog's label: "id text"
};

class SetupPrograms : public ::testing::Test {
public:
    // One scripted answer: when the innermost modal window has this caption,
    // act on it.
    struct Step {
        // Compared for equality with the window's title, in the list's own single-byte encoding,
        // which is why the steps take it from kMessages.
        std::string caption;
        std::function<bool(HWND)> act; // false: not yet, the dialog works on
    };

    void SetUp() override {
        char pattern_[] = "/tmp/korv-setup-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern_), nullptr);
        root = pattern_;
        fs::create_directories(root + "/c/WINDOWS/SYSTEM");
        fs::create_directories(root + "/e");
        ::setenv("KORV_SYSDIR", "C:\\WINDOWS\\SYSTEM", 1);
        ::setenv("KORV_CONFIG", (root + "/platform.ini").c_str(), 1);
        platform::reloadSettings();
        platform::rtl::setDriveMap({{'C', root + "/c"}, {'E', root + "/e"}});
        shell = std::make_shared<platform::dde::MenuShell>(
            platform::dde::MenuShell::Folders{root + "/xdg-data", root + "/xdg-config"});
        recorder = std::make_shared<platform::dde::ShellRecorder>(shell);
        previousShell = platform::dde::setShellServer(recorder);
        platform::owl::clearMessageBoxes();

        // The CD-ROM: the setup program in its root, the list, the licence
        // and the product.
        put("e/data/install.lst", installList());
        put("e/license.txt", "Contrato de licen\xE7"
                             "a\r\n\r\n" +
                                 std::string(520, 'x') + "\r\nFim do contrato\r\nsem fim de linha");
        put("e/VEXMOOR.EXE", pattern(150000, 1)); // three blocks
        put("e/UNINST.EXE", pattern(3000, 2));
        for (const char* program : {"e/VEXMOOR.EXE", "e/UNINST.EXE"})
            fs::permissions(root + "/" + program, fs::perms(0755));
        put("e/LEIAME.TXT", "Leia-me\r\n");
        put("e/KORVELAN.INI", "placeholder\r\n");
        put("e/DATA/INSTALL.LST", installList());
        put("e/DATA/SOUND/FONE.WAV", pattern(70000, 3));
        put("e/DATA/BASE/KORVELAN.DB", pattern(1000, 4));
        put("e/SYSTEM/KORVCTL.DLL", pattern(500, 5));
        put("e/SYSTEM/SHARED.DLL", pattern(600, 6));
        put("c/WINDOWS/SYSTEM/SHARED.DLL", "older copy");
    }
    void TearDown() override {
        platform::dde::setShellServer(previousShell);
        ::unsetenv("KORV_SYSDIR");
        ::unsetenv("KORV_CONFIG");
        platform::reloadSettings();
        platform::rtl::resetDrives();
        fs::remove_all(root);
    }

    // Takes a path with forward slashes below the root, creates the folders it needs and replaces
    // a file already there. The stream is a temporary, so the file is closed and complete when the
    // call returns.
    void put(const std::string& rel, const std::string& bytes) const {
        fs::create_directories(fs::path(root + "/" + rel).parent_path());
        std::ofstream(root + "/" + rel, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file; use tree
    // or fs::exists where the presence of a file is the question.
    std::string get(const std::string& rel) const {
        std::ifstream in(root + "/" + rel, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Files and folders below a Linux folder of the root, relative to it.
    std::set<std::string> tree(const std::string& rel) const {
        // Holds folders as well as files, so an empty folder left behind shows up too. A missing
        // folder gives an empty set, and the set's sorting makes the order of the directory walk
        // irrelevant.
        std::set<std::string> out;
        if (fs::exists(root + "/" + rel))
            for (const auto& e : fs::recursive_directory_iterator(root + "/" + rel))
                out.insert(fs::relative(e.path(), root + "/" + rel).string());
        return out;
    }

    // Runs a program from its DOS path until it ends, answering its dialogs
    // by the script.
    Outcome run(setup::Program program, const std::string& dosPath, std::vector<Step> script) {
        Outcome out;
        Driver driver(800, 600, 32);
        // The steps reach the mouse and keyboard through this pointer. It is valid just for the
        // length of this call, because the driver is a local.
        driver_ = &driver;
        std::size_t next = 0;
        HWND lastSeen = nullptr;
        int idle = 0;
        // The program's entry does not return until the program ends, so the dialogs are answered
        // from inside its own message loop. The handler returns true when it has acted and false
        // when there is nothing to do but let the program go on.
        driver.backend().setIdleHandler([&]() -> bool {
            // A program that waits for something the script never gives would hang the test; after
            // 100000 idle calls the run is recorded as failed and told to quit.
            if (++idle > 100000) {
                ADD_FAILURE() << "the run does not end";
                PostQuitMessage(1);
                return true;
            }
            HWND modal = platform::win::currentModal();
            if (!modal || !IsWindowVisible(modal))
                return false;
            const std::string caption = GetWindowTextString(modal);
            // The handler sees the same dialog many times, so a caption is noted just when the
            // innermost window changes. A dialog that returns to the front after a nested one
            // closes is therefore listed again.
            if (modal != lastSeen)
                out.captions.push_back(caption);
            lastSeen = modal;
            auto* handler = GetWindowHandler(modal);
            // Read before the script acts, so the value is kept even if the step then closes or
            // covers the dialog.
            if (dynamic_cast<setup::TCopyDialog*>(handler)) {
                if (auto* gauge = dynamic_cast<TGauge*>(GetWindowHandler(GetDlgItem(modal, 120))))
                    out.lastGauge = gauge->GetValue();
            }
            // The steps are taken strictly in order, and act is called only when the caption fits.
            // A false result leaves next where it is, and the same step is tried at a later idle
            // call.
            if (next < script.size() && script[next].caption == caption && script[next].act(modal)) {
                ++next;
                return true;
            }
            if (dynamic_cast<setup::TDeleteDialog*>(handler))
                for (int id : {104, 127})
                    if (HWND label = GetDlgItem(modal, id))
                        out.removalLabel = std::to_string(id) + " " + GetWindowTextString(label);
            // The copy and removal dialogs work on their own.
            if (dynamic_cast<setup::TCopyDialog*>(handler) || dynamic_cast<setup::TDeleteDialog*>(handler))
                return false;
            // Neither the script nor a self-running dialog accounts for this window. Its caption
            // is kept for the failure message and the program is told to quit, since nobody would
            // ever answer it.
            out.unexpected.push_back(caption);
            PostQuitMessage(1);
            return true;
        });
        // argv needs writable characters, hence the copy of the constant path. The program learns
        // from this path which drive and folder it was started from.
        std::string path = dosPath;
        char* argv[] = {path.data(), nullptr};
        out.result = setup::setupEntry(program, 1, argv);
        out.stepsLeft = script.size() - next;
        driver_ = nullptr;
        return out;
    }

    // Actions of the script.
    Step press(const std::string& caption, int id) {
        return {caption, [this, id](HWND dialog) {
                    click(dialog, id);
                    return true;
                }};
    }
    Step typeFolder(const std::string& text) {
        return {kMessages[39], [this, text](HWND dialog) {
                    HWND field = GetDlgItem(dialog, 101);
                    SetFocus(field);
                    SendMessage(field, EM_SETSEL, 0, static_cast<LPARAM>(-1));
                    driver_->type(text);
                    click(dialog, IDOK);
                    return true;
                }};
    }
    // Cancel in the copy dialog once its gauge is at `from` or more, below 100.
    Step cancelWhileCopying(int* gaugeSeen = nullptr, int from = 1) {
        return {kMessages[54], [this, gaugeSeen, from](HWND dialog) {
                    auto* gauge = dynamic_cast<TGauge*>(GetWindowHandler(GetDlgItem(dialog, 120)));
                    if (!gauge || gauge->GetValue() < from || gauge->GetValue() == 100)
                        return false;
                    if (gaugeSeen)
                        *gaugeSeen = gauge->GetValue();
                    click(dialog, IDCANCEL);
                    return true;
                }};
    }
    void click(HWND dialog, int id) {
        RECT r;
        GetWindowRect(GetDlgItem(dialog, id), &r);
        driver_->click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    Driver& driver() { return *driver_; }

    std::string root;
    std::shared_ptr<platform::dde::MenuShell> shell;
    std::shared_ptr<platform::dde::ShellRecorder> recorder;
    std::shared_ptr<platform::dde::ShellServer> previousShell;
    Driver* driver_ = nullptr;
};

std::string itemText(HWND dialog, int id) {
    return GetWindowTextString(GetDlgItem(dialog, id));
}

TEST_F(SetupPrograms, InstallsAndTheRemovalProgramTakesItAllAway) {
    // What the licence dialog and the screen behind it show.
    Lines licence;
    Lines licenceTexts;
    int topBlue = -1, middleBlue = -1, whiteInLines = 0, blackInLines = 0;
    std::string fieldAtStart;
    int gaugeAtCancel = -1;
    auto readLicence = [&](HWND d) {
        HWND list = GetDlgItem(d, 101);
        const int rows = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < rows; ++i) {
            std::string row(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)) + 1, '\0');
            SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row.data()));
            row.resize(row.size() - 1);
            licence.push_back(row);
        }
        for (int id : {110, 111, 112, int(IDOK), int(IDCANCEL)})
            licenceTexts.push_back(itemText(d, id));
        auto& screen = driver().screen();
        topBlue = screen.rgbAt(2, 1).b;
        middleBlue = screen.rgbAt(2, 300).b;
        for (int y = 15; y < 140; ++y)
            for (int x = 0; x < 800; ++x) {
                const auto c = screen.rgbAt(x, y);
                whiteInLines += c.r == 255 && c.g == 255 && c.b == 255;
                blackInLines += c.r == 0 && c.g == 0 && c.b == 0;
            }
        click(d, IDOK);
        return true;
    };
    const Outcome install =
        run(setup::Program::Install, "E:\\INSTALL.EXE",
            {
                {kMessages[30], readLicence},
                {kMessages[39],
                 [&](HWND d) {
                     fieldAtStart = itemText(d, 101);
                     // An empty field warns and keeps the dialog.
                     SendMessage(GetDlgItem(d, 101), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
                     click(d, IDOK);
                     return true;
                 }},
                press(kMessages[15], IDOK),
                typeFolder("c:\\korv"),
                // Cancel in the middle of the copying, then go on.
                cancelWhileCopying(&gaugeAtCancel),
                press(kMessages[36], IDNO),
                press(kMessages[47], IDOK),
            });
    EXPECT_EQ(install.result, 0);
    EXPECT_TRUE(install.unexpected.empty()) << install.unexpected.front();
    EXPECT_EQ(install.stepsLeft, 0u);
    EXPECT_EQ(install.captions, (Lines{kMessages[30], kMessages[39], kMessages[15], kMessages[39],
                                       kMessages[54], kMessages[36], kMessages[54], kMessages[47]}));

    EXPECT_EQ(licence, (Lines{"Contrato de licen\xE7"
                              "a",
                              "Fim do contrato"}));
    EXPECT_EQ(licenceTexts,
              (Lines{kMessages[31], kMessages[32], kMessages[33], kMessages[34], kMessages[35]}));
    EXPECT_EQ(topBlue, 255);
    EXPECT_EQ(middleBlue, 255 - 300 / 3);
    EXPECT_GT(whiteInLines, 500) << "the background's lines are not drawn";
    EXPECT_GT(blackInLines, 500) << "the background's lines have no shadow";
    EXPECT_EQ(fieldAtStart, "C:\\KORV");
    const auto& boxes = platform::owl::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kMessages[46]);
    EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_GT(gaugeAtCancel, 0);
    EXPECT_EQ(install.lastGauge, 100);

    // The product, byte for byte, in the folder typed in lower case.
    for (const std::string& f : kFiles) {
        if (f == "KORVELAN.INI")
            continue;
        std::string rel = f;
        std::replace(rel.begin(), rel.end(), '\\', '/');
        EXPECT_EQ(get("c/KORV/" + rel), get("e/" + rel)) << f;
    }
    EXPECT_EQ(get("c/KORV/KORVELAN.INI"), "CdPath = E:\r\n");
    EXPECT_EQ(get("c/WINDOWS/SYSTEM/KORVCTL.DLL"), get("e/SYSTEM/KORVCTL.DLL"));
    EXPECT_EQ(get("c/WINDOWS/SYSTEM/SHARED.DLL"), "older copy"); // never replaced

    // The Program Manager group.
    EXPECT_EQ(recorder->transcript(),
              (Lines{
                  "connect PROGMAN|PROGMAN",
                  "execute [CreateGroup(Korvelanta)] 10000 ms",
                  "request Korvelanta 10000 ms",
                  "execute [AddItem(C:\\KORV\\VEXMOOR.EXE,Hor\xF3scopo)] 10000 ms",
                  "execute [AddItem(C:\\KORV\\UNINST.EXE,Remover Korvelanta)] 10000 ms",
                  "execute [AddItem(C:\\KORV\\LEIAME.TXT,Leia-me)] 10000 ms",
                  "execute [ExitProgman(0)] 1000 ms",
                  "disconnect",
              }));
    const auto group = shell->group("Korvelanta");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->items.size(), 3u);
    EXPECT_EQ(group->items[0].title, "Hor\xF3scopo");
    EXPECT_EQ(group->items[0].command, "C:\\KORV\\VEXMOOR.EXE");
    EXPECT_TRUE(fs::exists(shell->menuFile(group->id)));
    EXPECT_TRUE(fs::exists(shell->directoryFile(group->id)));
    for (const auto& item : group->items)
        EXPECT_TRUE(fs::exists(item.desktopFile)) << item.title;
    // The programs stay runnable; the readme opens through the desktop.
    constexpr auto runBits = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    EXPECT_EQ(fs::status(root + "/c/KORV/VEXMOOR.EXE").permissions() & runBits, runBits);
    EXPECT_EQ(fs::status(root + "/c/KORV/UNINST.EXE").permissions() & runBits, runBits);
    EXPECT_EQ(fs::status(root + "/c/KORV/LEIAME.TXT").permissions() & runBits, fs::perms::none);
    std::ifstream readme(group->items[2].desktopFile);
    std::ostringstream readmeText;
    readmeText << readme.rdbuf();
    EXPECT_EQ(platform::dde::execArguments(platform::dde::readDesktopEntry(readmeText.str())["Exec"]),
              (Lines{"xdg-open", root + "/c/KORV/LEIAME.TXT"}));

    // The removal program, started from the installed folder.
    recorder->clear();
    Lines question;
    const Outcome uninst = run(setup::Program::Uninst, "C:\\KORV\\UNINST.EXE",
                               {{kMessages[13], [&](HWND d) {
                                     for (int id : {101, 102, 103, int(IDOK), int(IDCANCEL)})
                                         question.push_back(itemText(d, id));
                                     click(d, IDOK);
                                     return true;
                                 }}});
    EXPECT_EQ(uninst.result, 0);
    EXPECT_TRUE(uninst.unexpected.empty()) << uninst.unexpected.front();
    EXPECT_EQ(uninst.captions, (Lines{kMessages[13], kMessages[13]}));
    EXPECT_EQ(question, (Lines{kMessages[57], kMessages[58], kMessages[59], kMessages[44], kMessages[45]}));
    EXPECT_EQ(uninst.removalLabel, "104 " + kMessages[60]);
    // Nothing of ours is left but the system files.
    EXPECT_EQ(tree("c"), (std::set<std::string>{"WINDOWS", "WINDOWS/SYSTEM", "WINDOWS/SYSTEM/KORVCTL.DLL",
                                                "WINDOWS/SYSTEM/SHARED.DLL"}));
    EXPECT_EQ(recorder->transcript(), (Lines{
                                          "connect PROGMAN|PROGMAN",
                                          "execute [ShowGroup(Korvelanta,1)] 10000 ms",
                                          "execute [DeleteItem(Hor\xF3scopo)] 1000 ms",
                                          "execute [DeleteItem(Remover Korvelanta)] 1000 ms",
                                          "execute [DeleteItem(Leia-me)] 1000 ms",
                                          "request Korvelanta 1000 ms",
                                          "execute [DeleteGroup(Korvelanta)] 1000 ms",
                                          "execute [ExitProgman(0)] 1000 ms",
                                          "disconnect",
                                      }));
    EXPECT_TRUE(shell->groups().empty());
    for (const std::string& f : tree("xdg-data"))
        EXPECT_FALSE(fs::is_regular_file(root + "/xdg-data/" + f)) << f;
    EXPECT_FALSE(fs::exists(shell->menuFile(group->id)));
}

// A folder name with the characters that desktop entries and the shell's
// command language treat specially: the entries still pass the desktop's own
// checker and run the installed files, and the removal takes them all.
TEST_F(SetupPrograms, EntriesForAFolderOfAwkwardNamesAreValid) {
    const std::string folder = "C:\\MEU PROG (2)\\D'ARC %1 $HOME, \xC9";
    const Outcome o = run(setup::Program::Install, "E:\\INSTALL.EXE",
                          {press(kMessages[30], IDOK), typeFolder(folder), press(kMessages[47], IDOK)});
    EXPECT_EQ(o.stepsLeft, 0u);
    EXPECT_TRUE(o.unexpected.empty()) << o.unexpected.front();
    const std::string installed = root + "/c/MEU PROG (2)/D'ARC %1 $HOME, \xC3\x89";
    ASSERT_TRUE(fs::is_regular_file(installed + "/VEXMOOR.EXE"));
    const auto group = shell->group("Korvelanta");
    ASSERT_TRUE(group);
    ASSERT_EQ(group->items.size(), 3u);
    std::vector<std::string> entries{shell->directoryFile(group->id)};
    const Lines commands[] = {
        {installed + "/VEXMOOR.EXE"}, {installed + "/UNINST.EXE"}, {"xdg-open", installed + "/LEIAME.TXT"}};
    for (std::size_t i = 0; i < 3; ++i) {
        entries.push_back(group->items[i].desktopFile);
        const auto keys =
            platform::dde::readDesktopEntry(get(fs::relative(group->items[i].desktopFile, root)));
        EXPECT_EQ(platform::dde::execArguments(keys.at("Exec")), commands[i]) << keys.at("Exec");
        EXPECT_EQ(keys.at("Path"), installed);
    }
    for (const std::string& file : entries) {
        const auto [status, said] = desktopFileValidate(file);
        EXPECT_EQ(status, 0) << file << ": " << said;
        EXPECT_EQ(said, "") << file;
    }

    const Outcome removal =
        run(setup::Program::Uninst, folder + "\\UNINST.EXE", {press(kMessages[13], IDOK)});
    EXPECT_TRUE(removal.unexpected.empty()) << removal.unexpected.front();
    EXPECT_EQ(tree("c"), (std::set<std::string>{"WINDOWS", "WINDOWS/SYSTEM", "WINDOWS/SYSTEM/KORVCTL.DLL",
                                                "WINDOWS/SYSTEM/SHARED.DLL"}));
    EXPECT_TRUE(shell->groups().empty());
}

TEST_F(SetupPrograms, ARefusalEndsTheProgramAndChangesNothing) {
    // An installation in place, for the removal program's refusal.
    for (const std::string f : {"VEXMOOR.EXE", "UNINST.EXE", "DATA/INSTALL.LST"})
        put("c/KORV/" + f, get("e/" + f));
    // Taken once for both cases. They can share one disk because neither run may change it.
    const std::set<std::string> before = tree("c");
    struct Case {
        const char* name;
        setup::Program program;
        const char* path;
        std::string caption;
    } cases[] = {
        {"licence declined", setup::Program::Install, "E:\\INSTALL.EXE", kMessages[30]},
        {"removal cancelled", setup::Program::Uninst, "C:\\KORV\\UNINST.EXE", kMessages[13]},
    };
    for (const Case& c : cases) {
        recorder->clear();
        const Outcome o = run(c.program, c.path, {press(c.caption, IDCANCEL)});
        EXPECT_EQ(o.result, 0) << c.name;
        EXPECT_EQ(o.captions, Lines{c.caption}) << c.name << ": no notice follows";
        EXPECT_TRUE(o.unexpected.empty()) << c.name;
        EXPECT_EQ(tree("c"), before) << c.name;
        EXPECT_TRUE(recorder->events().empty()) << c.name;
    }
    EXPECT_TRUE(platform::owl::messageBoxes().empty());
}

TEST_F(SetupPrograms, KeysPressedInTheLastPausesDoNotCloseTheNotice) {
    // Enter pressed while the shell takes its last command reaches the layer
    // only when the backend next hands its input over.
    platform::dde::setShellServer(std::make_shared<HookedShell>(recorder, [this](std::string_view command) {
        if (command.find("ExitProgman") != std::string_view::npos)
            driver().backend().holdInput([] {
                platform::win::injectKey(VK_RETURN, true);
                platform::win::injectKey(VK_RETURN, false);
            });
    }));
    const Outcome o = run(setup::Program::Install, "E:\\INSTALL.EXE",
                          {press(kMessages[30], IDOK), typeFolder("C:\\KORV"), press(kMessages[47], IDOK)});
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.stepsLeft, 0u) << "the success notice closed before it was seen";
    EXPECT_EQ(o.captions, (Lines{kMessages[30], kMessages[39], kMessages[54], kMessages[47]}));
}

TEST_F(SetupPrograms, FoldersThatCannotTakeTheCopyAreRefused) {
    const std::set<std::string> cd = tree("e");
    const std::string product = get("e/VEXMOOR.EXE");
    // Drive D is the CD-ROM once more.
    platform::rtl::setDriveMap({{'C', root + "/c"}, {'D', root + "/e"}, {'E', root + "/e"}});
    std::vector<Step> script{press(kMessages[30], IDOK)};
    const Lines refused = {"E:\\", "d:\\", "E:\\C:\\APPS\\PROG", "E:\\DATA\\..\\"};
    for (const std::string& folder : refused) {
        script.push_back(typeFolder(folder));
        script.push_back(press(kMessages[15], IDOK));
    }
    script.push_back(press(kMessages[39], IDCANCEL));
    script.push_back(press(kMessages[51], IDOK));
    const Outcome o = run(setup::Program::Install, "E:\\INSTALL.EXE", script);
    EXPECT_EQ(o.result, 0);
    EXPECT_TRUE(o.unexpected.empty()) << o.unexpected.front();
    EXPECT_EQ(o.stepsLeft, 0u);
    // Each refusal warns and the folder dialog stays; nothing is copied.
    const auto& boxes = platform::owl::messageBoxes();
    ASSERT_EQ(boxes.size(), refused.size());
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, kMessages[46]);
        EXPECT_EQ(box.caption, kMessages[15]);
    }
    EXPECT_EQ(tree("e"), cd);
    EXPECT_EQ(get("e/VEXMOOR.EXE"), product);
    EXPECT_EQ(tree("c"), (std::set<std::string>{"WINDOWS", "WINDOWS/SYSTEM", "WINDOWS/SYSTEM/SHARED.DLL"}));
}

TEST_F(SetupPrograms, AFailedInstallationIsRolledBack) {
    struct Case {
        const char* name;
        std::function<void(SetupPrograms&)> prepare;
        std::string box;            // the error shown; "" for a cancel in the middle of the copying
        Lines shell;                // the shell's transcript: the roll-back leaves the shell alone
        std::set<std::string> left; // below C:\APPS afterwards
    } cases[] = {
        {"a source that cannot be opened",
         [](SetupPrograms& t) {
             // A folder where the list names a file.
             fs::remove(t.root + "/e/DATA/BASE/KORVELAN.DB");
             fs::create_directories(t.root + "/e/DATA/BASE/KORVELAN.DB");
         },
         "N\xE3o foi poss\xEDvel abrir E:\\DATA\\BASE\\KORVELAN.DB",
         {},
         // Every folder the run made goes, DATA\SOUND too.
         {"README.TXT"}},
        {"no Program Manager",
         [](SetupPrograms& t) { t.recorder->setAnswering(false); },
         "N\xE3o foi poss\xEDvel criar o grupo Korvelanta",
         {"connect PROGMAN|PROGMAN -> no"},
         {"README.TXT"}},
        // What an earlier installation put there stays as it was: the files
        // this run replaced, its settings and the user's own, with the folder
        // that holds them.
        {"over an earlier installation",
         [](SetupPrograms& t) {
             t.put("c/APPS/KORV/LEIAME.TXT", "earlier");
             t.put("c/APPS/KORV/KORVELAN.INI", "CdPath = F:\r\n");
             t.put("c/APPS/KORV/PESSOAS.DAT", "the user's persons");
             t.recorder->setAnswering(false);
         },
         "N\xE3o foi poss\xEDvel criar o grupo Korvelanta",
         {"connect PROGMAN|PROGMAN -> no"},
         {"KORV", "KORV/KORVELAN.INI", "KORV/LEIAME.TXT", "KORV/PESSOAS.DAT", "README.TXT"}},
        // Cancelled while the first file is copied: nothing of ours is left.
        {"cancel confirmed", [](SetupPrograms&) {}, "", {}, {"README.TXT"}},
    };
    for (const Case& c : cases) {
        if (&c != cases) { // a fresh disk, shell and CD-ROM for each case
            TearDown();
            SetUp();
        }
        put("c/APPS/README.TXT", "not ours");
        c.prepare(*this);
        std::vector<Step> script{press(kMessages[30], IDOK), typeFolder("C:\\APPS\\KORV")};
        if (c.box.empty()) {
            script.push_back(cancelWhileCopying());
            script.push_back(press(kMessages[36], IDYES));
        } else {
            script.push_back(press(kMessages[14], IDOK));
        }
        script.push_back(press(kMessages[51], IDOK));
        const Outcome o = run(setup::Program::Install, "E:\\INSTALL.EXE", script);
        EXPECT_EQ(o.result, 0) << c.name;
        EXPECT_TRUE(o.unexpected.empty()) << c.name << ": " << (o.unexpected.empty() ? "" : o.unexpected[0]);
        EXPECT_EQ(o.stepsLeft, 0u) << c.name;
        // The roll-back's status dialog comes between the error and the notice.
        ASSERT_GE(o.captions.size(), 2u) << c.name;
        EXPECT_EQ(o.captions[o.captions.size() - 2], kMessages[13]) << c.name;
        EXPECT_EQ(o.removalLabel, "127 " + kMessages[60]) << c.name;
        const auto& boxes = platform::owl::messageBoxes();
        ASSERT_EQ(boxes.size(), c.box.empty() ? 0u : 1u) << c.name;
        if (!c.box.empty()) {
            EXPECT_EQ(boxes[0].text, c.box) << c.name;
            EXPECT_EQ(boxes[0].caption, kMessages[14]) << c.name;
            EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONSTOP)) << c.name;
        }
        // Every copied file is gone; the parent that holds something else
        // stays, and so do the system files.
        EXPECT_EQ(tree("c/APPS"), c.left) << c.name;
        for (const auto& [file, bytes] :
             std::map<std::string, std::string>{{"LEIAME.TXT", "earlier"},
                                                {"KORVELAN.INI", "CdPath = F:\r\n"},
                                                {"PESSOAS.DAT", "the user's persons"}})
            if (c.left.count("KORV/" + file))
                EXPECT_EQ(get("c/APPS/KORV/" + file), bytes) << c.name;
        EXPECT_EQ(get("c/WINDOWS/SYSTEM/SHARED.DLL"), "older copy") << c.name;
        EXPECT_EQ(recorder->transcript(), c.shell) << c.name;
        EXPECT_TRUE(shell->groups().empty()) << c.name;
    }
}

// A new version installed over an earlier installation and cancelled in the
// middle of its first file, or when all but its last files are copied: the
// earlier installation is left as it was, every file and the settings file
// whole and of the earlier version, and its menu entries in place.
TEST_F(SetupPrograms, ACancelOverAnEarlierInstallationLeavesItWhole) {
    for (const int cutAt : {1, 90}) {
        if (cutAt != 1) {
            TearDown();
            SetUp();
        }
        const std::vector<Step> install{press(kMessages[30], IDOK), typeFolder("C:\\KORV"),
                                        press(kMessages[47], IDOK)};
        ASSERT_EQ(run(setup::Program::Install, "E:\\INSTALL.EXE", install).stepsLeft, 0u);
        std::map<std::string, std::string> earlier;
        for (const std::string& f : tree("c/KORV"))
            if (fs::is_regular_file(root + "/c/KORV/" + f))
                earlier[f] = get("c/KORV/" + f);
        const auto group = shell->group("Korvelanta");
        ASSERT_TRUE(group);
        // The new version, from its first file on.
        put("e/VEXMOOR.EXE", pattern(150000, 9));
        put("e/LEIAME.TXT", "Leia-me da nova vers\xE3o\r\n");
        recorder->clear();

        const Outcome o =
            run(setup::Program::Install, "E:\\INSTALL.EXE",
                {press(kMessages[30], IDOK), typeFolder("C:\\KORV"), cancelWhileCopying(nullptr, cutAt),
                 press(kMessages[36], IDYES), press(kMessages[51], IDOK)});
        EXPECT_EQ(o.stepsLeft, 0u) << cutAt;
        EXPECT_TRUE(o.unexpected.empty()) << cutAt;
        std::map<std::string, std::string> after;
        for (const std::string& f : tree("c/KORV"))
            if (fs::is_regular_file(root + "/c/KORV/" + f))
                after[f] = get("c/KORV/" + f);
        EXPECT_EQ(after.size(), earlier.size()) << cutAt;
        for (const auto& [file, bytes] : earlier)
            EXPECT_TRUE(after[file] == bytes) << cutAt << ": " << file << " changed";
        EXPECT_EQ(get("c/KORV/KORVELAN.INI"), "CdPath = E:\r\n") << cutAt;
        EXPECT_TRUE(recorder->events().empty()) << recorder->transcript().front();
        const auto left = shell->group("Korvelanta");
        ASSERT_TRUE(left);
        ASSERT_EQ(left->items.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(left->items[i].title, group->items[i].title);
            EXPECT_TRUE(fs::exists(left->items[i].desktopFile)) << left->items[i].title;
        }
    }
    // Installed whole at last: the new version, and nothing kept beside it.
    ASSERT_EQ(run(setup::Program::Install, "E:\\INSTALL.EXE",
                  {press(kMessages[30], IDOK), typeFolder("C:\\KORV"), press(kMessages[47], IDOK)})
                  .stepsLeft,
              0u);
    EXPECT_EQ(get("c/KORV/VEXMOOR.EXE"), get("e/VEXMOOR.EXE"));
    for (const std::string& f : tree("c/KORV"))
        EXPECT_EQ(fs::path(f).filename().string().find('~'), std::string::npos) << f;
}

// SIGTERM while the copy works, while the cancel question waits, or while the
// roll-back's dialog runs: the program ends with 143 and the roll-back has
// taken away everything this run made, without a dialog left to answer.
TEST_F(SetupPrograms, EndedBySigtermWhileCopyingRollsBack) {
    platform::backend::catchEndSignals();
    const auto term = [](const std::string& caption) {
        return Step{caption, [](HWND) {
                        raise(SIGTERM);
                        return true;
                    }};
    };
    struct Case {
        const char* name;
        std::vector<Step> last; // after the licence and the folder
    } cases[] = {
        {"copying",
         {{kMessages[54],
           [this](HWND dialog) {
               auto* gauge = dynamic_cast<TGauge*>(GetWindowHandler(GetDlgItem(dialog, 120)));
               if (!gauge || gauge->GetValue() == 0 || gauge->GetValue() == 100)
                   return false;
               raise(SIGTERM);
               return true;
           }}}},
        {"at the cancel question", {cancelWhileCopying(), term(kMessages[36])}},
        {"in the roll-back", {cancelWhileCopying(), press(kMessages[36], IDYES), term(kMessages[13])}},
    };
    for (const Case& c : cases) {
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        put("c/APPS/README.TXT", "not ours");
        std::vector<Step> script{press(kMessages[30], IDOK), typeFolder("C:\\APPS\\KORV")};
        script.insert(script.end(), c.last.begin(), c.last.end());
        const Outcome o = run(setup::Program::Install, "E:\\INSTALL.EXE", script);
        platform::backend::clearEndRequest();
        EXPECT_EQ(o.result, 128 + SIGTERM) << c.name;
        EXPECT_EQ(o.stepsLeft, 0u) << c.name;
        EXPECT_TRUE(o.unexpected.empty()) << c.name;
        EXPECT_EQ(tree("c/APPS"), (std::set<std::string>{"README.TXT"})) << c.name;
        EXPECT_EQ(get("c/WINDOWS/SYSTEM/SHARED.DLL"), "older copy") << c.name;
        EXPECT_EQ(tree("c/WINDOWS/SYSTEM"), (std::set<std::string>{"SHARED.DLL"})) << c.name;
    }
}

// The removal's status dialog has no buttons: Escape pressed while it works
// does not cut it short, and a session that ends meanwhile (SIGTERM) still
// sees it done, so that no installation is left half removed with its menu
// entries pointing at files that are gone.
TEST_F(SetupPrograms, AnInterruptedRemovalStillTakesItAll) {
    platform::backend::catchEndSignals();
    const auto escape = [this] {
        return Step{kMessages[13], [this](HWND) {
                        driver().key(VK_ESCAPE);
                        return true;
                    }};
    };
    const Step term{kMessages[13], [](HWND) {
                        raise(SIGTERM);
                        return true;
                    }};
    const std::set<std::string> systemOnly{"WINDOWS", "WINDOWS/SYSTEM", "WINDOWS/SYSTEM/KORVCTL.DLL",
                                           "WINDOWS/SYSTEM/SHARED.DLL"};
    struct Case {
        const char* name;
        Step interruption;
    } cases[] = {{"Escape", escape()}, {"SIGTERM", term}};
    for (const Case& c : cases) {
        if (&c != cases) {
            TearDown();
            SetUp();
        }
        const std::vector<Step> install{press(kMessages[30], IDOK), typeFolder("C:\\KORV"),
                                        press(kMessages[47], IDOK)};
        ASSERT_EQ(run(setup::Program::Install, "E:\\INSTALL.EXE", install).stepsLeft, 0u) << c.name;
        const Outcome o =
            run(setup::Program::Uninst, "C:\\KORV\\UNINST.EXE", {press(kMessages[13], IDOK), c.interruption});
        platform::backend::clearEndRequest();
        EXPECT_EQ(o.stepsLeft, 0u) << c.name;
        EXPECT_TRUE(o.unexpected.empty()) << c.name;
        EXPECT_EQ(tree("c"), systemOnly) << c.name;
        EXPECT_TRUE(shell->groups().empty()) << c.name;
    }

    // The setup program's roll-back likewise.
    TearDown();
    SetUp();
    put("c/APPS/README.TXT", "not ours");
    const Outcome o = run(setup::Program::Install, "E:\\INSTALL.EXE",
                          {press(kMessages[30], IDOK), typeFolder("C:\\APPS\\KORV"), cancelWhileCopying(),
                           press(kMessages[36], IDYES), escape(), press(kMessages[51], IDOK)});
    EXPECT_EQ(o.stepsLeft, 0u);
    EXPECT_TRUE(o.unexpected.empty());
    EXPECT_EQ(tree("c/APPS"), (std::set<std::string>{"README.TXT"}));
}

// The setup medium that the build laid out (drive E), installed on a
// temporary hard disk (drive C) as its users install it; the installed
// program started from its menu entry in a process of its own on the
// headless screen, until it shows its first page; then the removal program.
class InstalledMedium : public SetupPrograms {
protected:
    void SetUp() override {
        SetupPrograms::SetUp();
        ASSERT_TRUE(fs::is_regular_file(KORV_MEDIUM "/data/install.lst")) << "the medium is not built";
        // The layer's settings where a program started from the desktop's
        // menu finds them, read here too.
        fs::create_directories(root + "/xdg-config/korvelanta");
        put("xdg-config/korvelanta/platform.ini",
            "drives = C=" + root + "/c;E=" KORV_MEDIUM "\nsysdir = C:\\WINDOWS\\SYSTEM\n");
        ::setenv("KORV_CONFIG", (root + "/xdg-config/korvelanta/platform.ini").c_str(), 1);
        ::unsetenv("KORV_SYSDIR");
        platform::reloadSettings();
        platform::rtl::resetDrives();
        list = setup::InstallList::read("E:\\data\\install.lst");
        ASSERT_GT(list.messageCount(), 60u);
        ASSERT_FALSE(list.files().empty());
    }

    // Files of the medium with their sizes and run bits: the setup programs
    // must change nothing there.
    static std::set<std::string> medium() {
        std::set<std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(KORV_MEDIUM))
            out.insert(fs::relative(e.path(), KORV_MEDIUM).string() + " " +
                       (e.is_regular_file() ? std::to_string(e.file_size()) : "folder") + " " +
                       std::to_string(static_cast<int>(e.status().permissions() & kRunBits)));
        return out;
    }
    static std::string fromMedium(const std::string& rel) {
        std::ifstream in(KORV_MEDIUM "/" + rel, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::string linuxPath(const std::string& dos) {
        std::string p = dos;
        std::replace(p.begin(), p.end(), '\\', '/');
        return p;
    }

    // Runs the desktop entry's command as a desktop runs it: the arguments
    // of its Exec line, in the folder of its Path line, with the layer told
    // to use the headless screen and to keep it in `shot`. Gives the pid.
    pid_t launch(const std::map<std::string, std::string>& entry, const std::string& shot) const {
        const Lines args = platform::dde::execArguments(entry.at("Exec"));
        EXPECT_FALSE(args.empty());
        std::vector<std::string> env;
        // The layer's settings from the desktop's folders only.
        const std::set<std::string> ours{"KORV_BACKEND",    "KORV_SCREEN",     "KORV_SHOT",
                                         "KORV_CONFIG",     "KORV_DRIVES",     "KORV_SYSDIR",
                                         "XDG_DATA_HOME",   "XDG_CONFIG_HOME", "KORV_DEPTH",
                                         "KORV_FULLSCREEN", "SDL_AUDIODRIVER"};
        for (char** e = environ; *e; ++e)
            if (!ours.count(std::string(*e).substr(0, std::string(*e).find('='))))
                env.emplace_back(*e);
        for (const std::string& v : Lines{
                 "KORV_BACKEND=headless", "KORV_SCREEN=800x600", "SDL_AUDIODRIVER=dummy", "KORV_SHOT=" + shot,
                 "XDG_DATA_HOME=" + root + "/xdg-data", "XDG_CONFIG_HOME=" + root + "/xdg-config"})
            env.push_back(v);
        std::vector<char*> argv, envp;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& v : env)
            envp.push_back(const_cast<char*>(v.c_str()));
        envp.push_back(nullptr);
        const std::string folder = entry.count("Path") ? entry.at("Path") : std::string(".");
        const pid_t pid = fork();
        if (pid == 0) {
            if (::chdir(folder.c_str()) == 0)
                ::execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        return pid;
    }

    // Share of the sampled points of the picture's area (x0, y0, w, h) that
    // the screen shows with the picture at (ox, oy).
    static double shows(const test_support::PngPixels& screen, const platform::gdi::DibPixels& pic, int ox,
                        int oy, int x0, int y0, int w, int h) {
        int n = 0, same = 0;
        for (int y = y0; y < y0 + h && y < pic.height && oy + y < screen.height; y += 3)
            for (int x = x0; x < x0 + w && x < pic.width && ox + x < screen.width; x += 3, ++n) {
                const auto c = pic.colorAt(x, y);
                const std::uint32_t s =
                    screen.rgb[static_cast<std::size_t>((oy + y) * screen.width + ox + x)];
                same += std::abs(c.r - int(s >> 16)) <= 8 && std::abs(c.g - int((s >> 8) & 0xFF)) <= 8 &&
                        std::abs(c.b - int(s & 0xFF)) <= 8;
            }
        return n ? double(same) / n : 0;
    }
    static platform::gdi::DibPixels picture(const std::string& name) {
        auto file = platform::rtl::readWholeFile("E:\\data\\img\\" + name, platform::gdi::kMaxBmpFileSize);
        auto packed = file ? platform::gdi::packedFromBmpFile(*file) : platform::fail("unread");
        auto layout = packed ? platform::gdi::parsePackedDib(packed->data(), packed->size())
                             : platform::Result<platform::gdi::DibLayout>(platform::fail("unread"));
        auto px = layout ? platform::gdi::decodeDib(*layout)
                         : platform::Result<platform::gdi::DibPixels>(platform::fail("unread"));
        EXPECT_TRUE(px) << name;
        return px ? *px : platform::gdi::DibPixels{};
    }

    // Presses the button once the background's two lines are seen whole: no
    // text or shadow at the screen's left or right edge.
    Step titlesFit(const std::string& caption, int id) {
        return {caption, [this, caption, id](HWND dialog) {
                    const auto& screen = driver().screen();
                    int cut = 0;
                    for (int y = 20; y < 140; ++y)
                        for (int x : {0, 1, 2, 797, 798, 799}) {
                            const auto c = screen.rgbAt(x, y);
                            cut += c.r > 100 || c.b < 200;
                        }
                    EXPECT_EQ(cut, 0) << caption << ": a background line does not fit the screen";
                    click(dialog, id);
                    return true;
                }};
    }

    static constexpr auto kRunBits = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    setup::InstallList list;
};

TEST_F(InstalledMedium, InstallsRunsFromTheMenuAndIsRemovedAgain) {
    const std::set<std::string> mediumBefore = medium(), diskBefore = tree("c");
    const Lines& m = list.messages();
    const Outcome install = run(setup::Program::Install, "E:\\install",
                                {titlesFit(m[30], IDOK), press(m[39], IDOK), press(m[47], IDOK)});
    EXPECT_EQ(install.result, 0);
    EXPECT_TRUE(install.unexpected.empty()) << install.unexpected.front();
    EXPECT_EQ(install.captions, (Lines{m[30], m[39], m[54], m[47]}));
    EXPECT_TRUE(platform::owl::messageBoxes().empty()) << platform::owl::messageBoxes().front().text;

    // Every listed file in the default folder, as on the medium, run bits
    // too; the settings file names the medium as the data folder.
    const std::string folder = linuxPath(m[1].substr(2)); // "\KORVELAN"
    const std::string installed = root + "/c" + folder;
    for (const std::string& f : list.files()) {
        if (f == m[8])
            continue;
        const std::string rel = linuxPath(f);
        EXPECT_EQ(get("c" + folder + "/" + rel), fromMedium(rel)) << f;
        EXPECT_EQ(fs::status(installed + "/" + rel).permissions() & kRunBits,
                  fs::status(KORV_MEDIUM "/" + rel).permissions() & kRunBits)
            << f;
    }
    for (const char* program : {"vexmoor", "uninst", "libplatform.so", "libtarnvik.so", "libpellomar.so"})
        EXPECT_EQ(fs::status(installed + "/" + program).permissions() & kRunBits, kRunBits) << program;
    EXPECT_EQ(get("c" + folder + "/" + m[8]), "CdPath = E:\r\n");

    // The menu: the group with its three items, the program's first.
    const auto group = shell->group(m[0]);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->items.size(), 3u);
    EXPECT_EQ(group->items[0].title, m[2]);
    std::ifstream desktopFile(group->items[0].desktopFile);
    std::ostringstream desktopText;
    desktopText << desktopFile.rdbuf();
    const auto entry = platform::dde::readDesktopEntry(desktopText.str());
    EXPECT_EQ(platform::dde::execArguments(entry.at("Exec")), Lines{installed + "/" + m[3]});
    // The desktop's own checker takes every entry and the group's folder entry.
    std::vector<std::string> entries{shell->directoryFile(group->id)};
    for (const auto& item : group->items)
        entries.push_back(item.desktopFile);
    for (const std::string& file : entries) {
        const auto [status, said] = desktopFileValidate(file);
        EXPECT_EQ(status, 0) << file << ": " << said;
        EXPECT_EQ(said, "") << file;
    }

    // The program from its menu entry, until the screen shows the first page
    // (its picture above the menu bar, the menu bar below it).
    const std::set<std::string> installedFiles = tree("c");
    const std::string shot = root + "/screen.png";
    const pid_t pid = launch(entry, shot);
    ASSERT_GT(pid, 0);
    const auto page = picture("pg_ini.bmp"), menu = picture("menu.bmp");
    ASSERT_GT(page.width, 0);
    bool firstPage = false;
    int status = 0;
    bool ended = false;
    for (auto start = std::chrono::steady_clock::now();
         !firstPage && !ended && std::chrono::steady_clock::now() - start < std::chrono::seconds(120);) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        ended = waitpid(pid, &status, WNOHANG) == pid;
        std::ifstream in(shot, std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        const auto screen = test_support::readPng(bytes);
        // The page's picture but for its title and label rows; the menu bar's
        // left end, beside its first button.
        firstPage = screen.width == 800 && screen.height == 600 &&
                    shows(screen, page, 0, 0, 0, 110, 800, 370) > 0.95 &&
                    shows(screen, menu, 0, 530, 0, 0, 8, 70) > 0.95;
    }
    if (!firstPage) {
        ADD_FAILURE() << "the first page never showed; the last screen is in " KORV_SHOTS_DIR
                         "/medium-missing.png";
        fs::create_directories(KORV_SHOTS_DIR);
        std::error_code ec;
        fs::copy_file(shot, KORV_SHOTS_DIR "/medium-missing.png", fs::copy_options::overwrite_existing, ec);
    }
    if (!ended) {
        ::kill(pid, SIGTERM);
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM)
        << "ended with status " << status << (ended ? " on its own" : " after SIGTERM");
    EXPECT_EQ(tree("c"), installedFiles) << "the program wrote into the disk";

    // The removal program from the installed folder takes it all away.
    const Outcome uninst = run(setup::Program::Uninst, m[1] + "\\" + m[5], {titlesFit(m[13], IDOK)});
    EXPECT_EQ(uninst.result, 0);
    EXPECT_TRUE(uninst.unexpected.empty()) << uninst.unexpected.front();
    EXPECT_EQ(uninst.captions, (Lines{m[13], m[13]}));
    EXPECT_EQ(tree("c"), diskBefore);
    EXPECT_TRUE(shell->groups().empty());
    for (const std::string& f : tree("xdg-data"))
        EXPECT_FALSE(fs::is_regular_file(root + "/xdg-data/" + f)) << f;
    EXPECT_FALSE(fs::exists(shell->menuFile(group->id)));
    EXPECT_EQ(medium(), mediumBefore);
}

} // namespace
