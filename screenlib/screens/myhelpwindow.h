#pragma once
// Help windows around a text pane they load by name from the object base.
//
// TMyHelpWindow: the help panel a page opens over itself (a child of the
// page while it is open). It opens its pop-up menu of help buttons in the
// page's menu, shows the page's help topic, follows links, shows "ABOUT"
// and "HCONT", plays the intro page inside the page and prints through its
// text pane (a link or topic asked for while it prints is ignored). The
// page passes it the help commands (24062, 24063, 24168, 24182) with their
// names posted by value.
//
// TMyPopupHelpWindow: a small captioned pop-up that explains one topic,
// follows links inside itself and keeps the topics it left, so that its
// Close first goes back through them; without any it asks its parent
// (24171) to delete it.
//
// Program thread only; every request is a posted command. A text pane or
// intro the base does not hold leaves the window without one.

#include "screenlib/screens/mywindow.h"
#include "screenlib/screens/printpage.h"

#include <string>
#include <vector>

class TMyIntroWindow;
class TMyScreen;
class TMyTextWindow;

class TMyHelpWindow : public TMyWindow {
public:
    static constexpr const char* kClassName = "TMyHelpWindow";
    static TStreamableBase* build() { return new TMyHelpWindow(StreamingCtor{}); }
    static constexpr unsigned CM_INFO_HOME = 24026;

    TMyHelpWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    // Deletes an intro it started that is still on the page (the music
    // comes back with it); the text pane goes with the children.
    ~TMyHelpWindow() override;

    // The window set-up; on a page with a menu, opens `popupName` there and,
    // without video, disables the intro button.
    void SetupWindow() override;
    // After the first paint: loads the text pane and asks for the page's
    // help topic (24024), or for the home topic (24026, to the page) when
    // the page has none.
    void SetChildData() override;
    // Links (24018, 24024, 24025), 24062 "ABOUT", 24063 "HCONT", 24168 the
    // intro, 24182 its end; each reported handled.
    bool PreProcessMsg(MSG& msg) override;
    // The help pop-up has opened in the page's menu: its intro button is
    // disabled without video and while an intro plays.
    void popupOpened();

    // --- printing, through the text pane (nothing without one)
    void reFormat(TDC& dc, int printing) override;
    int getMaxPage(TDC& dc, std::uint32_t& height) override;
    // The pane's page from y kPrintTop, whatever `y` is given.
    void Print(TDC& dc, int page, int y, TRect& rect) override;
    static constexpr int kPrintTop = printpage::kPrintTop;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    // The window parameters, then the pop-up menu and the text pane (strings, 0 for none).
    static TMyHelpWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    std::string popupName;               // the help pop-up menu; empty for none
    std::string textWindowName;          // empty for none
    TMyTextWindow* textWindow = nullptr; // a child once loaded
    TMyScreen* screen = nullptr;         // the parent, when it is a page
    TMyIntroWindow* intro = nullptr;     // a child of the page while it plays

protected:
    explicit TMyHelpWindow(StreamingCtor s) : TMyWindow(s) {}

private:
    // Shows the topic in the text pane and redraws it; nothing without one,
    // for an empty name, or while a job prints the pane (its pages stay the
    // ones the job counted).
    void showTopic(const char* name);
    void playIntro();
    void introDone();
    // Enables or disables the page menu's intro button, when there is one.
    void setIntroButton(int enabled);
};

class TMyPopupHelpWindow : public TMyWindow {
public:
    static constexpr const char* kClassName = "TMyPopupHelpWindow";
    static TStreamableBase* build() { return new TMyPopupHelpWindow(StreamingCtor{}); }
    static constexpr unsigned CM_CLOSE_POPUP_HELP = 24171;

    TMyPopupHelpWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyPopupHelpWindow() override;

    // The window set-up; the caption (text 125) and the text pane.
    void SetupWindow() override;
    // Links followed inside the window (24018, 24024, 24025): the topic left
    // goes on the history.
    bool PreProcessMsg(MSG& msg) override;
    // Goes back one topic; with none left asks the parent to delete it
    // (24171). Never closes itself.
    bool CanClose() override;

    // Shows a topic; a topic shown from outside starts a new history. Mode
    // as the text pane's. Nothing without a text pane.
    void getNewTopic(const char* name, int mode);
    // Shows the last topic of the history and takes it off; nothing when empty.
    void getStack();
    // Appends a copy of the name; nothing for a null or empty one.
    void addStack(const char* name);
    void clearStack();

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    // The window parameters, then the text pane (string, 0 for none).
    static TMyPopupHelpWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    std::string textWindowName;          // empty for none
    TMyTextWindow* textWindow = nullptr; // a child
    std::vector<std::string> history;    // topics left by links, oldest first
    std::int16_t clearHistory = 1;       // 0 while the window shows a topic itself
    std::string currentTopic;            // empty for none

protected:
    explicit TMyPopupHelpWindow(StreamingCtor s) : TMyWindow(s) {}

private:
    // Shows the topic keeping the history, and redraws the window.
    void showKeepingHistory(const std::string& name);
};
