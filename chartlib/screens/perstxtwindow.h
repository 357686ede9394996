#pragma once
// TMyPersTxtWindow: the text pane of the personal, prediction and
// compatibility pages. A stored pop-up window over its page that hosts one
// text window (TMyTextWindow) of the object base, named in its record, and
// passes the printing operations on to it. The pages set their topics on
// `textWindow` directly.
//
// Program thread only. A missing base, name or text window of another class
// leaves `textWindow` null; every operation then does nothing.

#include "screenlib/screens/mywindow.h"

#include <string>

class TMyTextWindow;

class TMyPersTxtWindow : public TMyWindow {
public:
    static constexpr const char* kClassName = "TMyPersTxtWindow";
    static TStreamableBase* build() { return new TMyPersTxtWindow(StreamingCtor{}); }

    TMyPersTxtWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    // The text window goes with the children.
    ~TMyPersTxtWindow() override;

    // The window set-up; then, once, the named text window as a child,
    // created and given the focus.
    void SetupWindow() override;

    // Passed on to the text window (height 0 and no page without one).
    void reFormat(TDC& dc, int printing) override;
    int getMaxPage(TDC& dc, std::uint32_t& height) override;
    void Print(TDC& dc, int page, int y, TRect& rect) override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    // Also makes the pane a pop-up (placed at its absolute position over the
    // page) with no extended style and a black background.
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

    // The window parameters, then the text window's name (string, 0 for none).
    static TMyPersTxtWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    std::string textWindowName;          // empty for none
    TMyTextWindow* textWindow = nullptr; // a child, or null

protected:
    explicit TMyPersTxtWindow(StreamingCtor s) : TMyWindow(s) {}
};
