#pragma once
// TMyIntroWindow: the stored intro page, a black pop-up centred on the main
// window that plays one named video object. The background music is taken
// off while the clip plays and comes back at the same position when the
// clip ends (24035, also from a click on the clip); the page then posts
// 24182 to its parent, which deletes it. Deleted before its clip ended (its
// page left, its help window closed), it gives back the music it took.
// Program thread only. A missing video object leaves the page shown, with
// the music on, until a 24035 reaches it.

#include "screenlib/screens/myaviwindow.h"

class TMyIntroWindow : public TMyWindow {
public:
    static constexpr const char* kClassName = "TMyIntroWindow";
    static TStreamableBase* build() { return new TMyIntroWindow(StreamingCtor{}); }

    TMyIntroWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyIntroWindow() override;

    // Centres itself on the main window, then starts the clip.
    void SetupWindow() override;
    // Black; the clip draws itself.
    void Draw(TDC& dc, TRect& rect, int) override;
    // 24035 ends the page (WM_COMMAND only).
    bool PreProcessMsg(MSG& msg) override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    // The window parameters, then the video object's name.
    static TMyIntroWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    std::string videoName;         // empty: none
    TMyAviWindow* video = nullptr; // a child while it plays
    // The set-up took the background music off and it has not come back.
    bool musicTaken = false;

private:
    // Makes the background music again unless it exists: its notices go to
    // the frame's stage; without one to this page when `toThis` (it is not
    // going), else to the window the music notified before.
    void giveMusicBack(bool toThis);

protected:
    explicit TMyIntroWindow(StreamingCtor s) : TMyWindow(s) {}
};
