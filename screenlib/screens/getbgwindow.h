#pragma once
// TMyGetBgWindow: a stored window that takes the part of its ancestor's
// composed picture lying under it as its own background, so it can be drawn
// transparently, shown on a host window and removed without traces.

#include "screenlib/screens/mywindow.h"

class TMyGetBgWindow : public TMyWindow {
public:
    static constexpr const char* kClassName = "TMyGetBgWindow";
    static TStreamableBase* build() { return new TMyGetBgWindow(StreamingCtor{}); }

    TMyGetBgWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    // With flag 0x2 the kept background is drawn back where the window was.
    ~TMyGetBgWindow() override;

    // Makes an own picture for flag 0x1 when there is none yet, captures the
    // background (captureOnSetup), and draws the current frame otherwise.
    void SetupWindow() override;
    // Restores what lies under the window before the next frame is drawn.
    void copyTimerImages() override;
    // Moves the window under `host`, creates it when needed and captures.
    virtual void Up(TMyWindow* host);
    // Lets the host repaint the window's area from its own picture.
    virtual void Down();
    // Takes a paint target from the host (or parent) when the window has
    // none; with flag 0x20 copies the area under the window into
    // `background` (flags 0x2, 0x4) and, unless keepComposed, into `composed`.
    virtual void FillBuffer(int keepComposed);

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

    static TMyGetBgWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    TMyWindow* balloonOwner = nullptr; // borrowed
    std::unique_ptr<TBitmap> background;
    TMyWindow* host = nullptr; // borrowed
    std::int16_t captureOnSetup = 1;

protected:
    explicit TMyGetBgWindow(StreamingCtor);
    // The TMyGetBgWindow data as a base part: u32 1 (read only with a
    // version marker), then the TMyWindow base part.
    void readGetBgBase(ipstream& is);
    void writeGetBgBase(opstream& os) const;
    // Draws `picture` unmasked where the window draws.
    void putUnmasked(TBitmap* picture);
};

// A black picture compatible with the screen of w x h, or null.
std::unique_ptr<TBitmap> screenCompatiblePicture(int w, int h);
