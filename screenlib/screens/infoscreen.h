#pragma once
// The information section: TMyInfoScreen, the page ("MIS") that shows one
// information object at a time (its topic in a text pane over a background
// picture, with a title line; its pictures and clips in two browsing lists;
// its menu of related objects; its spoken comment) and keeps the last 20
// objects shown for its back button; TMyInfoTxtWindow, its text pane, which
// hosts the text window named in its record and paints a background picture
// into itself.
//
// Program thread only. Navigation commands are posted with their names as
// the queue's copies; the page takes its own. `busy` keeps them out while an
// object loads or the history is walked back. Sound completions arrive as
// MM_MCINOTIFY: the page acts only on the notice of its own comment's device.

#include "screenlib/screens/myscreen.h"
#include "screenlib/screens/printpage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TDib;
class TKnObject;
class TMyButton;
class TMyListAvi;
class TMyListImages;
class TMyMCISound;
class TMyStringWindow;
class TMyTextWindow;
class TMyZoomImage;

class TMyInfoTxtWindow : public TMyWindow {
public:
    static constexpr const char* kClassName = "TMyInfoTxtWindow";
    static TStreamableBase* build() { return new TMyInfoTxtWindow(StreamingCtor{}); }

    TMyInfoTxtWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyInfoTxtWindow() override;

    // The window set-up, then the text window named in the record (a child,
    // with the focus) when the base holds one.
    void SetupWindow() override;
    // Draws the stored window `name` (one drawn once, flag 0x200) into the
    // pane's picture and deletes it; null or empty puts the pane's own
    // picture back, so no background of an object shown before stays.
    void getNewFon(const char* name);

    // --- printing, through the text window (nothing without one)
    void reFormat(TDC& dc, int printing) override;
    int getMaxPage(TDC& dc, std::uint32_t& height) override;
    void Print(TDC& dc, int page, int y, TRect& rect) override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    // The window parameters, then the text window's name (string, 0 for none).
    static TMyInfoTxtWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    std::string textWindowName;          // empty for none
    TMyTextWindow* textWindow = nullptr; // a child once loaded

protected:
    explicit TMyInfoTxtWindow(StreamingCtor s) : TMyWindow(s) {}
};

class TMyInfoScreen : public TMyScreen {
public:
    static constexpr const char* kClassName = "TMyInfoScreen";
    static TStreamableBase* build() { return new TMyInfoScreen(StreamingCtor{}); }

    static constexpr unsigned CM_GOTO_INFO = 24018;
    static constexpr unsigned CM_LINK_SHOW = 24025;
    static constexpr unsigned CM_INFO_HOME = 24026;
    static constexpr unsigned CM_INFO_BACK = 24105;
    static constexpr unsigned CM_PLAY_COMMENT = 24106;
    static constexpr unsigned CM_INFO_AUTOPLAY = 24200;
    // The home topic, and the history's entry for it.
    static constexpr const char* kHome = "H00000";
    static constexpr int kHistorySize = 20;

    TMyInfoScreen(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    // Gives the background music back (leaving during a comment), then the
    // page part; the children go with the window.
    ~TMyInfoScreen() override;

    // Printable from the start; the help topic "HELP02".
    void SetupWindow() override;
    // Builds the lists, the text pane and the title once, then asks for the
    // object named by NameInfObj (24018) or the home page (24026).
    void SetChildData() override;
    // The page's commands first, then the information commands (each
    // reported handled).
    bool PreProcessMsg(MSG& msg) override;
    // The end of the comment: the music again. Other devices' notices
    // (a comment replaced, the music) are not the comment's.
    TResult EvMciNotify(WPARAM code, LPARAM deviceId) override;

    void copyText() override;
    void copyImage() override;
    void setPopupButton() override;
    void getPrnDib() override;
    void delPrnDib() override;

    // --- printing: the title line, the picture shown, then the text
    void reFormat(TDC& dc, int printing) override;
    int getMaxPage(TDC& dc, std::uint32_t& height) override;
    void Print(TDC& dc, int page, int y, TRect& rect) override;
    // prnDib at one screen pixel a point (shrunk to fit the first page,
    // printedPicture), centred in the picture column of rect, from y down; y
    // moves below it. Nothing without prnDib.
    void PrintImages(TDC& dc, int& y, TRect& rect);
    static constexpr int kPrintTop = printpage::kPrintTop;
    static constexpr int kPrintGap = 20;

    // --- navigation
    // Shows the object NameInfObj names (not the one shown).
    void reloadObject();
    // Empties the lists, the text, the title and the element; the comment
    // and copy-picture buttons are disabled.
    void clearInfo();
    // Hides and shows again everything but an open zoomed picture.
    void hideInfo();
    void showInfo();
    // A new history step (nothing for a null or empty name); a full history
    // loses its oldest step.
    void addStep(const char* name);
    // One step back; nothing at the first step.
    void getStep();

    // --- sound
    // The comment in the data folder, in the music's place; a comment that
    // cannot play gives the music back at once (through a posted notice).
    void playMusic(const char* name);
    // Ends the comment and gives the background music back.
    void playFoneMusic();
    // Ends the comment and takes the music off, keeping its position.
    void stopMusic();

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    // The screen parameters, then the names of the picture list, the text
    // pane, the title and the video list (strings, 0 for none).
    static TMyInfoScreen* import(const char* name, const char* text, int& pos, TWindow* parent);

    TKnObject* infoObject = nullptr; // borrowed from the base; null on the home page
    TMyMenu* element = nullptr;      // the related objects, a child
    TMyListImages* imageList = nullptr;
    TMyListAvi* aviList = nullptr; // only with video playback
    std::string imageListName, aviListName, textPaneName, titleName;
    TMyZoomImage* zoom = nullptr; // a child while open
    TMyInfoTxtWindow* textPane = nullptr;
    TMyStringWindow* title = nullptr;
    // history[numbHistory] is the current step; empty entries are unused.
    std::array<std::string, kHistorySize> history;
    std::int16_t numbHistory = 0;
    std::unique_ptr<TMyMCISound> sound; // the comment while it plays
    std::unique_ptr<TDib> prnDib;       // the picture shown, while printing
    std::int16_t busy = 0;

protected:
    explicit TMyInfoScreen(StreamingCtor s);

private:
    void goHome();
    void gotoInfo(const char* name);
    void zoomImage();
    void closeZoom();
    void playVideo(unsigned command);
    void playComment();
    // The comment of the object named (the one shown when none is), or the
    // music without one.
    void autoplay(const std::string& posted);
    // The home topic in the text pane, with its title.
    void showHomeTopic();
    // The topic in the text window, its title line in the title.
    void showTopic(const char* topic);
    void deleteElement();
    // The button with that command in the page menu, or else in another
    // menu among the page's children (not the element); null when none.
    TMyButton* navButton(int id);
    void enableButton(int id, bool enabled);
    // The picture the picture list shows, in page coordinates; empty when none.
    TRect shownPictureRect() const;
    bool guarded() const;
    bool hasComment() const;
    void clearPage();
    void showParts(bool show);
    // What the first printed page holds above the text: the title line and
    // its gap (nothing without a text window).
    int titleLead() const;
    // prnDib's printed size: a point a pixel, within the first page's body
    // below the title and above a gap.
    TSize printedPicture(TDC& dc) const;

    // The names of the object shown that the lists borrow.
    std::vector<char*> imageNames_, clipNames_;
};
