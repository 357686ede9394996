#pragma once
// TMyTextWindow: the text pane. Shows a rich-text topic of the object base,
// or several appended one after the other, laid out into lines; pages
// through them with the page buttons of its own menu; places the hot-spot
// buttons of the visible lines and passes their link commands on to its
// parent; gives its plain text for the clipboard; and prints itself page by
// page.
//
// Every topic shown stays alive, with its own tables, until the next
// getNewTopic: the lines of an appended topic draw its pictures and its
// links index its references, also after a layout for the printer.
//
// One thread (the program's message loop). Page commands and link clicks
// are posted messages; nothing blocks.

#include "screenlib/base/mystring.h"
#include "screenlib/base/storedclass.h"
#include "screenlib/screens/printpage.h"
#include "screenlib/screens/textlabel.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class HelpTopic;
class TMyHideButton;
class TMyMenu;
class TMyString;
class TMyStringList;

enum : unsigned {
    CM_GOTO_INFO = 24018, // posted to the parent for a jump hot spot
    CM_PAGE_UP = 24109,   // page buttons of the page menu
    CM_PAGE_DOWN = 24110,
    CM_LINE_UP = 24166,
    CM_LINE_DOWN = 24167,
};

class TMyTextWindow : public TMyTextBaseWindow {
public:
    static constexpr const char* kClassName = "TMyTextWindow";
    static TStreamableBase* build() { return new TMyTextWindow(StreamingCtor{}); }
    // The printed page's layout (screenlib/screens/printpage.h).
    static constexpr int kPrintLeft = printpage::kPrintLeft;
    static constexpr int kPrintNarrower = printpage::kPrintNarrower;
    static constexpr int kPrintTop = printpage::kPrintTop;
    static constexpr int kPageNumberY = printpage::kPageNumberY;

    // textRect: the whole window.
    TMyTextWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyTextWindow() override;

    // --- what is shown
    // Shows the topic `name` alone (mode 1: colour 9 black, else white); a
    // name the base does not hold shows nothing. Draws the text.
    void getNewTopic(const char* name, int mode);
    // Appends the topic `name` to the text shown; draws the text.
    void addTopic(const char* name, int mode);
    // Makes the first topic's hot-spot buttons children of this window
    // (their commands come here), places those of the visible lines, draws.
    void setButton();
    // The plain text of every line, each followed by CR LF, with a
    // terminating 0 (array new; the caller frees it); null without lines.
    char* GetTextClip() const;
    // Puts that text on the clipboard (CF_TEXT; the desktop's clipboard
    // receives it as UTF-8). False when there is no text or the clipboard
    // cannot be opened.
    bool copyToClipboard();
    // Captures the background under the window again.
    void RegetFon() { FillBuffer(0); }

    // --- printing, in the printer's device units (printpage.h)
    // Draws the topic's header line at (kPrintLeft, y) and moves y below it.
    void PrintTitle(TDC& dc, int& y, TRect& rect);
    // Lays the text out again for the printer (nonzero: HORZRES -
    // kPrintNarrower wide) or the screen; forgets the printed pages.
    void reFormat(TDC& dc, int printing) override;
    // Breaks the lines into printed pages, once per layout, and returns how
    // many there are. Each page's body is usablePageHeight(dc, reserve) tall;
    // the first page's body begins with `lead` units that the caller prints
    // itself (a header), then holds lines while lead plus their heights fit
    // it; a later page holds lines while their heights fit it. A page takes
    // at least one line (a taller one is cut at the foot of the sheet), except
    // the first after a lead, which then holds the lead alone. 0 pages without
    // lines and without a lead; 1 for a lead without lines.
    // height := lead + every line's height (a caller that prints the topic's
    // header line, PrintTitle, counts it in its lead).
    int getMaxPage(TDC& dc, std::uint32_t& height, int lead, int reserve);
    // No lead, reserve kPrintTop: the help window's pages from kPrintTop;
    // height := the header line's height + every line's height.
    int getMaxPage(TDC& dc, std::uint32_t& height) override;
    // Prints page `page` as getMaxPage broke it: for a page after the first
    // its number ("- %2d -", centred in rect at kPageNumberY), then its lines
    // from (kPrintLeft, y) down, cut at rect's foot. `rect` is the printable
    // area. Without pages broken for this layout it breaks them first with
    // no lead and reserve kPrintTop. A page beyond the count prints nothing.
    // printNext := the next page's first line, null after the last page.
    void Print(TDC& dc, int page, int y, TRect& rect) override;
    // Pages broken by the last getMaxPage for this layout; 0 when none.
    int printedPages() const { return static_cast<int>(pageStarts_.size()); }

    // --- the page menu (each does nothing without one)
    void EnableMenu();
    void DisableMenu();
    void SetShowMenu(int show, int id);
    void SetEnabledMenu(int enable, int id);
    void SetStateMenu(int state, int id);

    bool PreProcessMsg(MSG& msg) override;
    void SetupWindow() override;
    void Draw(TDC& dc, TRect& rect, int) override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

    // Common parameters, then optionally x, y, w, h of textRect.
    static TMyTextWindow* import(const char* name, const char* text, int& pos, TWindow* parent);
    // The statement's GR list may name a menu stated before (the page menu),
    // which takes its own copy of the buttons it names.
    static std::optional<TTextFormFailure> textForm(TTextForm& t);

    TRect textRect;
    std::unique_ptr<HelpTopic> topic; // the first topic shown
    TMyStringList* lines = nullptr;   // the lines shown: the topic's, or linesOfAll
    std::int16_t firstLine = 0;
    TMyHideButton* const* linkButtons = nullptr; // the first topic's, borrowed
    std::int16_t linkCount = 0;
    TMyMenu* pageMenu = nullptr;    // a child window, borrowed
    TMyString* printNext = nullptr; // first line not yet printed, in `lines`

    // The topics appended after the first, in order.
    const std::vector<std::unique_ptr<HelpTopic>>& appended() const { return appended_; }

protected:
    explicit TMyTextWindow(StreamingCtor s);

private:
    // Lines that fit textRect from line `from` on.
    int fitCount(int from) const;
    bool overflowsFrom(int from) const { return lines && from + fitCount(from) < lines->count(); }
    void testMenuButton();
    void afterChange(); // the page menu for the lines now shown
    void drawPage();
    void drawLines(HDC dc);
    void setButtonPos(int first);
    void forgetButtons();
    // The lines of every topic, in order, as copies that keep their own
    // topic's tables; `lines` when topics were appended.
    void joinLines();
    // The lines change: the printed pages are gone.
    void forgetPages();

    std::vector<std::unique_ptr<HelpTopic>> appended_;
    // First line of each printed page, for the lines of the current layout;
    // a page ends where the next begins (a first page holding its lead alone
    // begins where the second does).
    std::vector<int> pageStarts_;
    std::unique_ptr<TMyStringList> linesOfAll_;
};
