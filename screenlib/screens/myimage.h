#pragma once
// Pictures of the information page. TMyImageWindow is a stored picture that,
// when it names an enlarged version, shows the magnifier cursor and asks its
// parent for it on a click (24021); TMyZoomImage is that enlarged picture,
// which asks whoever showed it to close it on a click (24022). Program
// thread only.

#include "screenlib/screens/mywindow.h"

#include <string>

class TMyImageWindow : public TMyWindow {
public:
    static constexpr const char* kClassName = "TMyImageWindow";
    static TStreamableBase* build() { return new TMyImageWindow(StreamingCtor{}); }

    TMyImageWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);

    void SetupWindow() override;
    void EvLButtonUp(uint keys, TPoint& p) override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    // The window parameters, then the enlarged picture's name.
    static TMyImageWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    std::string zoomName; // empty: none

protected:
    explicit TMyImageWindow(StreamingCtor s) : TMyWindow(s) {}
};

class TMyZoomImage : public TMyWindow {
public:
    static constexpr const char* kClassName = "TMyZoomImage";
    static TStreamableBase* build() { return new TMyZoomImage(StreamingCtor{}); }

    TMyZoomImage(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);

    void SetupWindow() override;
    void EvLButtonUp(uint keys, TPoint& p) override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    static TMyZoomImage* import(const char* name, const char* text, int& pos, TWindow* parent);

    TWindow* owner = nullptr; // borrowed, set by whoever shows it; not stored

protected:
    explicit TMyZoomImage(StreamingCtor s) : TMyWindow(s) {}
};
