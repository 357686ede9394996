#pragma once
// TMyScreen: a page on the stage. A stored window with its menu of image
// buttons (a child), an optional pop-up menu opened when it starts, an
// optional help window (a child while open) and the page-wide commands:
// help, clipboard copies, background music, printing and the exit question.
// The chart pages derive from it and fill the empty hooks (copyText to
// delPrnDib). One thread, like every window.

#include "screenlib/screens/mywindow.h"

#include <memory>
#include <string>

class TDib;

class TMyMenu;
class TMyHelpWindow;

class TMyScreen : public TMyWindow {
public:
    static constexpr const char* kClassName = "TMyScreen";
    static TStreamableBase* build() { return new TMyScreen(StreamingCtor{}); }

    static constexpr unsigned CM_QUIT = 24011;
    static constexpr unsigned CM_OPEN_POPUP = 24014;
    static constexpr unsigned CM_CLOSE_POPUP = 24015;
    static constexpr unsigned CM_TOGGLE_HELP = 24061;
    static constexpr unsigned CM_HELP_ABOUT = 24062;
    static constexpr unsigned CM_HELP_CONTENTS = 24063;
    static constexpr unsigned CM_COPY_SCREEN = 24064;
    static constexpr unsigned CM_COPY_IMAGE = 24065;
    static constexpr unsigned CM_COPY_TEXT = 24066;
    static constexpr unsigned CM_TOGGLE_MUSIC = 24067;
    static constexpr unsigned CM_PRINT = 24068;
    static constexpr unsigned CM_PLAY_INTRO = 24168;
    static constexpr unsigned CM_INTRO_DONE = 24182;
    static constexpr unsigned CM_POPUP_OPENED = 24186;
    static constexpr unsigned CM_DISMISS_POPUP_HELP = 24187;
    static constexpr unsigned CM_CONFIRM_QUIT = 24190;

    TMyScreen(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    // Destroys the screen window and clears the system palette; the menu and
    // the help window go with the children.
    ~TMyScreen() override;

    // The window set-up, then the menu (a child, its button of this page
    // down, its print button enabled by `printable`), the start pop-up
    // posted to it, and the focus.
    void SetupWindow() override;
    // The stored window's processing, then the page commands (WM_COMMAND
    // only); every page command is reported handled.
    bool PreProcessMsg(MSG& msg) override;
    bool hostsBalloons() const override { return true; }

    // --- hooks of the pages
    // The page's current pixels on the clipboard: a 24-bit bitmap, a
    // recorded picture of it and, with a screen palette, the palette.
    // Nothing when the clipboard cannot be opened or emptied.
    virtual void copyScreen();
    virtual void copyText() {}
    virtual void copyImage() {}
    virtual void setPopupButton() {}
    // Redraws the page's text after printing.
    virtual void InvalidateText() {}
    // Prepares and frees what is printed.
    virtual void getPrnDib() {}
    virtual void delPrnDib() {}
    // Closes an open help window through the menu's help button.
    virtual void closeHelpWindow();

    // Closes the pop-up opened by the menu's 24014 button when it is down.
    void closeCopyMenu();
    // Realises the screen palette on the page; 0 without one. Changed
    // entries repaint the page (redraw nonzero) or are mapped in place.
    int UpdatePalette(int redraw);

    void EvLButtonDown(uint keys, TPoint& p) override;
    void EvSetFocus(HWND lostFocus) override;
    void EvPaletteChanged(HWND changer) override;
    bool EvQueryNewPalette() override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

    // --- text form (authoring): the window parameters, the menu and the
    // start pop-up (strings, 0 for none).
    static int getParam(TMyScreen* s, const char* name, const char* text, int& pos, TWindow* parent);
    static TMyScreen* import(const char* name, const char* text, int& pos, TWindow* parent);

    std::int16_t printable = 0;
    std::int16_t savedPrintable = 0;
    std::string menuName;
    std::string startPopup;
    TMyMenu* menu = nullptr;             // a child
    TMyHelpWindow* helpWindow = nullptr; // a child while open
    TMyWindow* popupHelp = nullptr;      // a chart page's pop-up help, a child

protected:
    explicit TMyScreen(StreamingCtor s) : TMyWindow(s) {}
    // The TMyScreen data as a base part of a derived page: u32 version 1
    // (read only when the stream has a marker), then the record.
    void readScreenBase(ipstream& is);
    void writeScreenBase(opstream& os) const;
    // The page's pixels on the screen in `area` (page coordinates), as a
    // 24-bit picture read through the screen palette; null for an empty
    // area or a page without a window.
    std::unique_ptr<TDib> capture(const TRect& area) const;
    // The picture on the clipboard as copyScreen puts the page there.
    void putOnClipboard(const TDib& dib);
    // Presses and releases the menu button with that command by program.
    void pressMenuButton(int command);
    // The menu's pop-up again: the help window's while one is open, else
    // the start pop-up.
    void reopenPopup();

private:
    void toggleHelp(const char* name);
    void toggleMusic();
    void print();
    void confirmQuit();
    // Posts the command with the message's name to the open help window.
    void passToHelp(const MSG& msg);
    // An intro page left on the page by a help window that closed while it
    // played: its end (24182) finds no help window to take it down.
    void deleteLeftoverIntro();
    void clearScreen();

    bool asking_ = false;       // the exit question is open
    bool togglingHelp_ = false; // a help toggle is in hand
};
