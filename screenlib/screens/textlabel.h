#pragma once
// Text over a page's pictures: the label (a one-line text in a given face,
// a text slot that the chart pages fill by its id) and the string window (one
// laid-out line, centred, optionally with a shadow). Both draw their text
// straight onto the screen over a copy of their composed picture, which
// holds what lies under them, so a new text leaves no trace of the old.
//
// One thread (the program's message loop); they never block.

#include "screenlib/screens/getbgwindow.h"

#include <cstdint>
#include <string>

class TMyString;

enum : unsigned {
    CM_DISMISS_POPUP_HELP = 24187, // posted to the parent on a click
};

// What the text windows share: their paint (no children loaded by name) and
// a click that dismisses the pop-up help. Not a stored class.
class TMyTextBaseWindow : public TMyGetBgWindow {
public:
    using TMyGetBgWindow::TMyGetBgWindow;

    void EvPaint() override;
    void EvLButtonDown(uint keys, TPoint& p) override;

protected:
    // Nothing without a composed picture or with holdDraw set; otherwise the
    // palette is selected and the paint rectangle copied from `composed`.
    bool copyComposed(TDC& dc, const TRect& rect);
};

class TMyStaticTextWindow : public TMyTextBaseWindow {
public:
    static constexpr const char* kClassName = "TMyStaticTextWindow";
    static TStreamableBase* build() { return new TMyStaticTextWindow(StreamingCtor{}); }

    TMyStaticTextWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyStaticTextWindow() override;

    // A copy of s; null or empty: no text. No repaint.
    void setText(const char* s);

    // A command whose id is a nonzero textId sets the text from the second
    // parameter, a text made with array new that the label frees.
    bool PreProcessMsg(MSG& msg) override;
    // Defaults for the face, height and weight; the numbered text when no text is set.
    void SetupWindow() override;
    // The paint rectangle from `composed` (also for an empty text, so an
    // emptied label shows what lies under it), then the text.
    void Draw(TDC& dc, TRect& rect, int) override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

    // Common parameters, face, height, weight, red, green, blue, numbered
    // text, then optionally centred and text id.
    static TMyStaticTextWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    std::string text; // empty: nothing drawn
    std::string faceName;
    std::int16_t red = 0, green = 0, blue = 0;
    std::int16_t fontHeight = 0; // character height in pixels
    std::int16_t fontWeight = 0;
    std::int16_t commentNo = 0; // numbered text used when no text is set
    std::int16_t centred = 0;
    std::int16_t textId = 0; // the text-slot id
    std::int16_t textX = 0, textY = 0;

protected:
    explicit TMyStaticTextWindow(StreamingCtor s) : TMyTextBaseWindow(s) {}
};

class TMyStringWindow : public TMyTextBaseWindow {
public:
    static constexpr const char* kClassName = "TMyStringWindow";
    static TStreamableBase* build() { return new TMyStringWindow(StreamingCtor{}); }

    TMyStringWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyStringWindow() override;

    // Shows s (borrowed: the caller keeps it while it is shown), centred
    // where it is smaller than the window. No repaint.
    void setString(TMyString* s);
    // Draws the stored window `name` (when it is one drawn once, flag
    // 0x200) into this window's picture; an empty name captures the
    // background again.
    void getNewFon(const char* name);

    void Draw(TDC& dc, TRect& rect, int) override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

    static TMyStringWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    TMyString* shownLine = nullptr; // borrowed
    std::int16_t textX = 0, textY = 0;
    std::int16_t shadow = 0;

protected:
    explicit TMyStringWindow(StreamingCtor s) : TMyTextBaseWindow(s) {}
};
