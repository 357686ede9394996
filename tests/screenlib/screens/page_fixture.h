#pragma once
// Pages on the stage, on the headless screen: an object base with a stage
// "MAINW", pages of one colour each with a menu bar of image buttons, a
// help window with its text pane, help pop-up menu and topics, and the
// program's application with the exit question's dialog template.
#include "tests/screenlib/screens/mywindow_fixture.h"

#include "platform/owl/application.h"
#include "platform/win/msg.h"
#include "platform/win/window.h"
#include "screenlib/screens/myhelpwindow.h"
#include "screenlib/screens/mymainwindow.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/myscreen.h"
#include "screenlib/screens/textwindow.h"

#include <functional>
#include <string>
#include <vector>

// Records the commands that pass through it on their way up.
class CommandHost : public TWindow {
public:
    explicit CommandHost(TWindow* parent) : TWindow(parent, "recorder") {
        Attr.W = 200;
        Attr.H = 150;
    }
    bool PreProcessMsg(MSG& msg) override {
        if (msg.message == WM_COMMAND)
            commands.push_back(static_cast<unsigned>(msg.wParam));
        return TWindow::PreProcessMsg(msg);
    }
    std::vector<unsigned> commands;
};

class Pages : public StoredWindows {
protected:
    static constexpr std::uint32_t kGrey = 0x808080;
    static constexpr std::uint32_t kHelp = 0x000080;

    void SetUp() override {
        StoredWindows::SetUp();
        app_ = std::make_unique<TMainApplication>();
        app_->SetResources(&resources_);
        programState().folders.cdDir = programState().folders.prgDir = "K:\\";
        writeBmp("red.bmp", 200, 150, fill(kRed));
        writeBmp("green.bmp", 200, 150, fill(kGreen));
        writeBmp("blue.bmp", 200, 150, fill(kBlue));
        writeBmp("bar.bmp", 200, 20, fill(kGrey));
        writeBmp("normal.bmp", 20, 10, fill(kWhite));
        writeBmp("pressed.bmp", 20, 10, fill(kRed));
        writeBmp("off.bmp", 20, 10, fill(kGrey));
        writeBmp("help.bmp", 160, 100, fill(kHelp));
    }
    void TearDown() override {
        driver_->backend().setIdleHandler(nullptr);
        stage_ = nullptr;
        host_.reset();
        app_.reset();
        StoredWindows::TearDown();
    }

    // An image button 20 x 10 at x along the top of its menu.
    static std::string button(const char* name, int x, int command, const char* target,
                              const std::string& sound = "") {
        return std::string("TMyButton ") + name + " = " + std::to_string(x) +
               ", 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, \"normal.bmp\", 0, 0, 0, " + std::to_string(command) +
               ", 0, 1, 1, 1, \"" + target + "\", \"pressed.bmp\", 0, \"off.bmp\"" +
               (sound.empty() ? std::string() : ", " + sound) + ";\n";
    }
    // The buttons of the menu bar "MN", 20 x 10 each along its top.
    static std::string menuBar(const std::string& musicSound = "0") {
        struct B {
            const char* name;
            int command;
            const char* target;
        };
        const B buttons[] = {{"BPG1", 24012, "PG1"},   {"BPG2", 24012, "PG2"},   {"BPRN", 24068, "PRN"},
                             {"BHLP", 24061, "HELP1"}, {"BQUIT", 24011, "QUIT"}, {"BMUS", 24067, "MUS"},
                             {"BPOP", 24014, "MP03"}};
        std::string out, group;
        int x = 0;
        for (const B& b : buttons) {
            out += button(b.name, x, b.command, b.target, std::string(b.name) == "BMUS" ? musicSound : "");
            group += std::string(group.empty() ? "" : ", ") + "\"" + b.name + "\"";
            x += 25;
        }
        return out + "TMyMenu MN = 0, 130, 200, 20, 1, 0, 0, GR { " + group +
               " }, 1, 0, 0, \"bar.bmp\", 0, 0, 0;\n";
    }
    // The help window HELP1 (160 x 100 at 20, 10) with its text pane HTXT,
    // its pop-up menu MPHELP (about, contents, intro), the intro page INTRO
    // without a clip, and the topics HOME (a link to ALVO), ALVO, ABOUT and
    // HCONT in white Arial.
    static std::string helpWindow() {
        return button("BABT", 0, 24062, "ABOUT") + button("BCNT", 25, 24063, "HCONT") +
               button("BINT", 50, 24168, "INTRO") +
               "TMyPopUpMenu MPHELP = 120, 0, 75, 10, 1, 0, 0, GR { \"BABT\", \"BCNT\", \"BINT\" }, 1, 0, 0, "
               "0, 0, 0, 0, 0, 0, 0;\n"
               "TMyTextWindow HTXT = 0, 0, 160, 100, 1, 0, 0, 0, 0x23, 0, 0, 0, 0, 0, 0, 4, 4, 152, 92;\n"
               "TMyHelpWindow HELP1 = 20, 10, 160, 100, 1, 0, 0, 0, 1, 0, 0, \"help.bmp\", 0, 0, 0, "
               "\"MPHELP\", \"HTXT\";\n"
               "TMyIntroWindow INTRO = 0, 0, 100, 80, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, \"NOCLIP\";\n"
               "HelpTopic AAAAAA = FONT { 0, \"Arial\", 16, 0, 2 }, COLOR { 255, 255, 255 };\n"
               "HelpTopic HOME = PAR { \"Inicio: ver {jump ALVO}alvo{end}\" };\n"
               "HelpTopic ALVO = PAR { \"Pagina alvo\" };\n"
               "HelpTopic ABOUT = PAR { \"Sobre o programa\" };\n"
               "HelpTopic HCONT = PAR { \"Conteudo da ajuda\" };\n";
    }
    static std::string page(const char* name, const char* picture, const char* menu = "\"MN\"") {
        return std::string("TMyScreen ") + name + " = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, \"" + picture +
               "\", 0, 0, 0, " + menu + ", 0;\n";
    }
    // The sample base: texts of the exit question, the menu bar, four pages,
    // a page whose menu is no menu, the help window and the stage; `more`
    // statements after them.
    void buildPages(const std::string& musicSound = "0", const std::string& more = "") {
        buildBase(
            "text 126 = \"Sim\";\ntext 127 = \"N\xC3\xA3o\";\ntext 158 = \"Deseja sair do programa?\";\n"
            "text 159 = \"Korvelanta\";\n" +
            menuBar(musicSound) + page("PG1", "red.bmp") + page("PG2", "green.bmp") +
            page("MIS", "blue.bmp") + page("PGX", "green.bmp", "\"DECOR\"") +
            "TMyWindow DECOR = 0, 0, 10, 10, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0;\n" + helpWindow() + more +
            "TMyMainWindow MAINW = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, \"PG1\";\n");
        base_->loadCmt();
    }
    // The stage from the base, shown on the host with its first page.
    void showStage() {
        auto w = object("MAINW");
        stage_ = dynamic_cast<TMyMainWindow*>(w.get());
        ASSERT_TRUE(stage_);
        w.release();
        show(*stage_);
        driver_->pumpUntilIdle();
    }
    // The colour on the screen, through the system palette on 8 bits.
    std::uint32_t shownAt(int x, int y) {
        const auto c = driver_->screen().rgbAt(x, y);
        return (std::uint32_t(c.r) << 16) | (std::uint32_t(c.g) << 8) | c.b;
    }
    TMyScreen* shownPage() const {
        return stage_ && stage_->GetFirstChild() ? dynamic_cast<TMyScreen*>(stage_->GetFirstChild())
                                                 : nullptr;
    }
    // Posts the command with a copy of the name, as buttons and menus do.
    void post(TWindow& to, unsigned command, const char* name = nullptr) {
        to.PostTextMessage(WM_COMMAND, command, name);
    }
    static platform::win::ResourceSet programResources() {
        platform::win::ResourceSet r;
        r.dialogs[3] = platform::win::DialogTemplate{
            0x90c000c0,
            74,
            82,
            151,
            56,
            "",
            "Modelo",
            "MS Sans Serif",
            8,
            {{"STATIC", "", 125, WS_CHILD | WS_VISIBLE | WS_GROUP | 0x1, 7, 7, 137, 17},
             {"BUTTON", "", 1, WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x1, 21, 37, 50, 14},
             {"BUTTON", "", 2, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 80, 37, 50, 14}}};
        return r;
    }

    platform::win::ResourceSet resources_ = programResources();
    std::unique_ptr<TMainApplication> app_;
    TMyMainWindow* stage_ = nullptr; // the host's child
};

// The stage shown with its first page, which has its menu.
class PageCommands : public Pages {
protected:
    void SetUp() override {
        Pages::SetUp();
        buildPages("0", moreStatements());
        showStage();
        page_ = shownPage();
        ASSERT_TRUE(page_);
        ASSERT_TRUE(page_->menu);
    }
    void TearDown() override {
        programState().names.NameHTopic.clear();
        Pages::TearDown();
    }
    // Statements the base holds beyond the sample pages.
    virtual std::string moreStatements() { return ""; }
    TMyButton* button(const char* name) { return page_->menu->ButtonWithName(name); }
    TMyHelpWindow* help() { return page_->helpWindow; }
    // The plain text of the help window's pane; empty without one.
    std::string helpText() {
        if (!help() || !help()->textWindow)
            return "";
        std::unique_ptr<char[]> text(help()->textWindow->GetTextClip());
        return text ? text.get() : "";
    }
    void toggleHelp(const char* name = "HELP1") {
        post(*page_, TMyScreen::CM_TOGGLE_HELP, name);
        driver_->pumpUntilIdle();
    }
    TMyScreen* page_ = nullptr;
};
