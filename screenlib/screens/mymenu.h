#pragma once
// TMyMenu: the stored window that holds a page's image buttons. It links them
// in a list, finds the button under the mouse (earlier buttons first), keeps
// the one hot button with its balloon and cursor, and is the first receiver
// of page changes (24012) and pop-up requests (24014). It owns at most one
// pop-up menu (TMyPopUpMenu) at a time; while one is open, page changes and
// other pop-up requests wait until it has closed.

#include "screenlib/screens/mybutton.h"

class TMyPopUpMenu;

enum TPlacement : int { PLACE_BEFORE = 0, PLACE_AFTER = 1 };

class TMyMenu : public TMyGetBgWindow, public TMyButtonMenu {
public:
    static constexpr const char* kClassName = "TMyMenu";
    static TStreamableBase* build() { return new TMyMenu(StreamingCtor{}); }

    static constexpr unsigned CM_GOTO_SCREEN = 24012;
    static constexpr unsigned CM_OPEN_POPUP = 24014;
    static constexpr unsigned CM_CLOSE_POPUP = 24015;
    static constexpr unsigned CM_POPUP_CLOSED = 24016;
    static constexpr unsigned CM_POPUP_OPENED = 24186;
    static constexpr unsigned CM_DISMISS_POPUP_HELP = 24187;

    TMyMenu(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyMenu() override;

    // --- the list
    // Links b before (0) or after (1) ref; ref null: the head or the end; a
    // ref not in the list: the end.
    virtual void Insert(TMyButton* b, TPlacement where, TMyButton* ref);
    // Unlinks b and returns it (not deleted); null when it is not in the list.
    virtual TMyButton* Remove(TMyButton* b);
    // The first button with that command, else the open pop-up's.
    TMyButton* ButtonWithId(int id);
    // Shows (brought to the top and redrawn) or hides the button with that
    // command, clearing its place in the menu; nothing when there is none.
    void ShowButton(int id, bool show);
    // The first button of this list whose name is `name` (case-sensitive).
    TMyButton* ButtonWithName(const char* name);
    TMyButton* NextButton(TMyButton* b) { return b ? b->nextButton : nullptr; }
    void newActiveButton(int id);
    void newActiveButton(const char* name);
    // Removes and deletes every button not named "AAAA".
    void removeButtons();
    // Appends every child window that is a button, in child order.
    void addButtons();

    // --- the mouse (points in the menu's client coordinates)
    TMyButton* ButtonFromPoint(TPoint& p);
    TMyWindow* menuWindow() override { return this; }
    void testMouseDown(TPoint& p, int right) override;
    void testMouseUp(TPoint& p) override;
    void testMouseMove(TPoint& p) override;
    void unselBut(int, TPoint& p, int) override;

    // Repaints the area a closed pop-up covered.
    void Update(TMyPopUpMenu* w);
    void Update(TMyButton* w);
    // A wave file relative to the program folder, with the background music
    // paused while it plays.
    void PlayMusic(const char* name);
    void StopPlayMusic();

    bool PreProcessMsg(MSG& msg) override;
    // Idle time is not passed to the buttons.
    bool IdleAction(long) override { return false; }
    void SetupWindow() override;
    void SetChildData() override;
    void EvMouseMove(uint keys, TPoint& p) override;
    void EvLButtonDown(uint keys, TPoint& p) override;
    TResult EvMciNotify(WPARAM code, LPARAM deviceId) override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

    static TMyMenu* import(const char* name, const char* text, int& pos, TWindow* parent);

    TMyPopUpMenu* popup = nullptr; // a child window while open
    std::int16_t heldCommand = 0;
    // The name of the held request, or of the last page passed on: what the
    // menu posts stays valid until its next request.
    std::string heldName;
    std::string defaultPopupName;
    std::int16_t isPopup = 0;
    std::unique_ptr<TMyMCISound> sound;

protected:
    explicit TMyMenu(StreamingCtor s);
    void clearMenu();
    // Shows (or hides) every button of the list.
    void showButtons(bool show);

private:
    void gotoScreen(const char* name);
    void openPopup(LPARAM param);
    void closePopup();
    void popupClosed();
    void setCursorOn(TWindow* w, std::uint16_t id);

    bool opening_ = false;            // the pop-up is being made (Create runs)
    bool closedWhileOpening_ = false; // its close ended meanwhile
};

class TMyPopUpMenu : public TMyMenu {
public:
    static constexpr const char* kClassName = "TMyPopUpMenu";
    static TStreamableBase* build() { return new TMyPopUpMenu(StreamingCtor{}); }

    TMyPopUpMenu(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyPopUpMenu() override;

    // Opening and closing runs only; other commands go on to the menu.
    bool PreProcessMsg(MSG& msg) override;
    void SetupWindow() override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

    static TMyPopUpMenu* import(const char* name, const char* text, int& pos, TWindow* parent);

    std::int16_t closing = 0;
    std::string openSoundName;
    std::string closeSoundName;

protected:
    explicit TMyPopUpMenu(StreamingCtor s) : TMyMenu(s) {}

private:
    void closeRequest();
};
