#pragma once
// Pages on the stage, on the headless screen: an object base with a stage
// "MAINW", pages of one colour each with a menu bar of image buttons, a
// help window stand-in that records what the page passes on, and the
// program's application with the exit question's dialog template.
#include "tests/screenlib/screens/mywindow_fixture.h"

#include "platform/owl/application.h"
#include "platform/win/msg.h"
#include "platform/win/window.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/screens/myhelpwindow.h"
#include "screenlib/screens/mymainwindow.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/myscreen.h"
#include "tools/korvbase/classtable.h"

#include <functional>
#include <string>
#include <vector>

// A help window that says it fills two printed pages and records the
// commands it is sent and the rectangles it prints into.
class StandInHelp : public TMyHelpWindow {
public:
    static constexpr const char* kClassName = "TestHelpWindow";
    static TStreamableBase* build() { return new StandInHelp(StreamingCtor{}); }
    explicit StandInHelp(StreamingCtor s) : TMyHelpWindow(s) {}
    StandInHelp() : TMyHelpWindow(nullptr) {}

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t) override {
        readMyWindowBase(is);
        if (is.good())
            popupName = readNameText(is);
    }
    void Write(opstream& os) const override {
        writeMyWindowBase(os);
        writeNameText(os, popupName);
    }
    bool PreProcessMsg(MSG& msg) override {
        if (TMyHelpWindow::PreProcessMsg(msg))
            return true;
        if (msg.message == WM_COMMAND && msg.hwnd == HWindow) {
            const char* name = reinterpret_cast<const char*>(msg.lParam);
            commands.emplace_back(static_cast<unsigned>(msg.wParam), name ? name : "");
            return true;
        }
        return false;
    }
    int getMaxPage(TDC&, std::uint32_t& height) override {
        height = 0;
        return 2;
    }
    void Print(TDC&, int page, int, TRect& rect) override { printed.emplace_back(page, rect); }

    std::vector<std::pair<unsigned, std::string>> commands;
    std::vector<std::pair<int, TRect>> printed;
};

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

    void SetUp() override {
        StoredWindows::SetUp();
        static const TStoredClass standIn[] = {{StandInHelp::kClassName, &StandInHelp::build, 1, nullptr}};
        registerStoredClasses(standIn);
        korvbase::addClass(StandInHelp::kClassName, [](korvbase::ImportContext& c) {
            auto w = std::make_unique<StandInHelp>();
            int pos = 0, error = 0;
            const char* text = c.st.params.c_str();
            if (TMyWindow::getParam(w.get(), c.st.name.c_str(), text, pos, nullptr))
                return std::optional<korvbase::ImportFailure>({pos, "the window parameters"});
            w->popupName = textOf(getParStr(text, pos, error));
            if (error || !c.base.putObject(w.get(), c.st.name.c_str()))
                return std::optional<korvbase::ImportFailure>({pos, "a pop-up menu name"});
            return std::optional<korvbase::ImportFailure>();
        });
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
    }
    void TearDown() override {
        driver_->backend().setIdleHandler(nullptr);
        stage_ = nullptr;
        host_.reset();
        app_.reset();
        StoredWindows::TearDown();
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
            out += std::string("TMyButton ") + b.name + " = " + std::to_string(x) +
                   ", 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, \"normal.bmp\", 0, 0, 0, " + std::to_string(b.command) +
                   ", 0, 1, 1, 1, \"" + b.target + "\", \"pressed.bmp\", 0, \"off.bmp\"" +
                   (std::string(b.name) == "BMUS" ? ", " + musicSound : std::string()) + ";\n";
            group += std::string(group.empty() ? "" : ", ") + "\"" + b.name + "\"";
            x += 25;
        }
        return out + "TMyMenu MN = 0, 130, 200, 20, 1, 0, 0, GR { " + group +
               " }, 1, 0, 0, \"bar.bmp\", 0, 0, 0;\n";
    }
    static std::string page(const char* name, const char* picture, const char* menu = "\"MN\"") {
        return std::string("TMyScreen ") + name + " = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, \"" + picture +
               "\", 0, 0, 0, " + menu + ", 0;\n";
    }
    // The sample base: texts of the exit question, the menu bar, four pages,
    // a page whose menu is no menu, a help window and the stage.
    void buildPages(const std::string& musicSound = "0") {
        buildBase(
            "text 126 = \"Sim\";\ntext 127 = \"N\xC3\xA3o\";\ntext 158 = \"Deseja sair do programa?\";\n"
            "text 159 = \"Korvelanta\";\n" +
            menuBar(musicSound) + page("PG1", "red.bmp") + page("PG2", "green.bmp") +
            page("MIS", "blue.bmp") + page("PGX", "green.bmp", "\"DECOR\"") +
            "TMyWindow DECOR = 0, 0, 10, 10, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0;\n"
            "TestHelpWindow HELP1 = 20, 20, 100, 60, 1, 0, 0, 0, 1, 0, 0, \"blue.bmp\", 0, 0, 0, "
            "\"MPHELP\";\n"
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
    // Runs `answer` on the first visible window with that control, once.
    void whenShown(int controlId, std::function<void(HWND)> answer) {
        driver_->backend().setIdleHandler([this, controlId, answer, done = false]() mutable {
            if (done)
                return false;
            for (HWND h : platform::win::allWindows())
                if (IsWindowVisible(h) && GetDlgItem(h, controlId)) {
                    done = true;
                    answer(h);
                    return true;
                }
            return false;
        });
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
