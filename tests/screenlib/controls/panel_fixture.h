#pragma once
// Input panels on the headless screen: stored windows with the program's
// message box (template 2) and atlas dialog (template 4) in the
// application's module, messages 6 and up in the message list, and modal
// boxes answered as they appear. A message box is closed with Enter and its
// text number recorded; an atlas dialog gets the next queued step.
#include "tests/screenlib/screens/mywindow_fixture.h"

#include "platform/owl/application.h"
#include "platform/rtl/clock.h"
#include "screenlib/screens/mymessagebox.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class InputPanels : public StoredWindows {
protected:
    static constexpr const char* kMessageCaption = "Aviso";
    static constexpr const char* kAtlasCaption = "Atlas";
    // Entries 7 and up hold their own numbers as text.
    static constexpr int kMessages = 40;

    std::pair<int, int> screenSize() const override { return {640, 480}; }

    void SetUp() override {
        StoredWindows::SetUp();
        platform::rtl::useTestClock({2001, 1, 31, 12, 0, 0, 3});
        app_ = makeApplication(&resources_);
        Messages& m = programState().messages;
        ASSERT_TRUE(m.GrowMessages(kMessages));
        m.SetMessage(1, "O.K.");
        m.SetMessage(6, kMessageCaption);
        for (int n = 7; n < kMessages; ++n)
            m.SetMessage(n, std::to_string(n).c_str());
        driver_->backend().setIdleHandler([this] { return answerBoxes(); });
    }
    void TearDown() override {
        driver_->backend().setIdleHandler(nullptr);
        app_.reset();
        platform::rtl::useRealClock();
        StoredWindows::TearDown();
    }

    // The application, made before the messages are set; pages that print
    // need the program's own (TMainApplication).
    virtual std::unique_ptr<TApplication> makeApplication(const platform::win::ResourceSet* resources) {
        return std::make_unique<TApplication>("test", resources);
    }

    // The numbers of the message boxes shown since the last call.
    std::vector<int> takeMessages() { return std::exchange(messages_, {}); }

    // A step for the next atlas dialog that appears; it gets the dialog.
    void onAtlas(std::function<void(HWND)> step) { atlasSteps_.push_back(std::move(step)); }
    std::size_t atlasStepsLeft() const { return atlasSteps_.size(); }

    // Types `text` into the focused field (or the field `h`, focused first).
    void type(HWND h, const std::string& text) {
        if (h)
            SetFocus(h);
        driver_->pumpUntilIdle();
        for (char c : text) {
            driver_->type(std::string(1, c));
            driver_->pumpUntilIdle();
        }
    }
    static bool focused(const TWindow* w) { return w && w->HWindow && GetFocus() == w->HWindow; }
    void command(TWindow& to, unsigned id) {
        to.PostMessage(WM_COMMAND, id, 0);
        driver_->pumpUntilIdle();
    }

private:
    static platform::win::ResourceSet programResources() {
        using platform::win::DialogTemplate;
        constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
        platform::win::ResourceSet r;
        r.dialogs[2] = DialogTemplate{0x90c800c0,
                                      31,
                                      57,
                                      189,
                                      66,
                                      "bordlg",
                                      "Modelo",
                                      "MS Sans Serif",
                                      8,
                                      {{"BUTTON", "Fechar", 1, kChild | WS_TABSTOP, 69, 46, 50, 14},
                                       {"STATIC", "", 101, kChild, 8, 9, 175, 29}}};
        r.dialogs[4] = DialogTemplate{
            0x90c800c0,
            61,
            51,
            171,
            147,
            "bordlg",
            kAtlasCaption,
            "MS Sans Serif",
            8,
            {{"EDIT", "", 102, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 4, 3, 162, 12},
             {"LISTBOX", "", 101, kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 4, 19, 162, 107},
             {"BUTTON", "OK", 1, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 20, 129, 60, 14},
             {"BUTTON", "Cancel", 2, kChild | WS_TABSTOP | BS_PUSHBUTTON, 91, 129, 60, 14}}};
        r.accelerators[1] = {{FVIRTKEY, VK_RETURN, 102}, {FVIRTKEY | FSHIFT, VK_RETURN, 101}};
        return r;
    }

    bool answerBoxes() {
        HWND box = driver_->find("bordlg");
        if (!box || box == answered_)
            return false;
        answered_ = box;
        if (GetWindowTextString(box) == kMessageCaption) {
            const std::string body = GetWindowTextString(GetDlgItem(box, 101));
            messages_.push_back(std::atoi(body.c_str())); // 0: not a numbered message
            driver_->key(VK_RETURN);
            return true;
        }
        // An atlas dialog: captioned by its land or by the list of lands.
        if (atlasSteps_.empty()) {
            ADD_FAILURE() << "an atlas dialog without a step";
            driver_->key(VK_ESCAPE);
            return true;
        }
        auto step = std::move(atlasSteps_.front());
        atlasSteps_.pop_front();
        step(box);
        return true;
    }

    platform::win::ResourceSet resources_ = programResources();
    std::unique_ptr<TApplication> app_;
    std::vector<int> messages_;
    std::deque<std::function<void(HWND)>> atlasSteps_;
    HWND answered_ = nullptr; // the box last answered: it may take a while to close
};
