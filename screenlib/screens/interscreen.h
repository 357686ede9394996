#pragma once
// TMyInterScreen: the interpretation page. Everything it shows is stored
// objects loaded as its children; it has only its help topic ("HELP01"), its
// palette and the copy and dismiss commands. Not printable. One thread.

#include "screenlib/screens/myscreen.h"

class TMyInterScreen : public TMyScreen {
public:
    static constexpr const char* kClassName = "TMyInterScreen";
    static TStreamableBase* build() { return new TMyInterScreen(StreamingCtor{}); }

    TMyInterScreen(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);

    void SetupWindow() override;
    // Redraws the hot button and the balloon shown; the page is ready.
    void SetChildData() override;
    // The page's commands, then 24187 closes the help window.
    bool PreProcessMsg(MSG& msg) override;
    // The help window's text, when it is open with a text window.
    void copyText() override;
    // 24065 disabled; 24066 enabled with the help window's text window.
    void setPopupButton() override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    // The screen parameters.
    static TMyInterScreen* import(const char* name, const char* text, int& pos, TWindow* parent);

protected:
    explicit TMyInterScreen(StreamingCtor s) : TMyScreen(s) {}
};
