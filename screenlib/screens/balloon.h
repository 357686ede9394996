#pragma once
// Balloons: the look every balloon takes (TMyBallonParam, the stored object
// "ABALLP", never shown) and the balloon itself (TMyBallonWindow), a
// transparent window sized to its text whose picture is the background under
// it lightened inside a stadium shape, with the text on top.

#include "screenlib/screens/getbgwindow.h"

class TMyBallonParam : public TMyWindow {
public:
    static constexpr const char* kClassName = "TMyBallonParam";
    static TStreamableBase* build() { return new TMyBallonParam(StreamingCtor{}); }

    TMyBallonParam(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

    static TMyBallonParam* import(const char* name, const char* text, int& pos, TWindow* parent);

    std::string faceName;
    std::int16_t height = 0;
    std::int16_t weight = 400;
    std::int16_t margin = 0;
    std::uint16_t balloonFlags = 0;
    // Colour n is (red[n], green[n], blue[n]); colour 1 is the text colour.
    std::int16_t red[3] = {0, 0, 0}, green[3] = {0, 0, 0}, blue[3] = {0, 0, 0};

protected:
    explicit TMyBallonParam(StreamingCtor s) : TMyWindow(s) {}
};

class TMyBallonWindow : public TMyGetBgWindow {
public:
    static constexpr const char* kClassName = "TMyBallonWindow";
    static TStreamableBase* build() { return new TMyBallonWindow(StreamingCtor{}); }

    TMyBallonWindow(TWindow* parent, const char* text, TModule* module = nullptr);
    ~TMyBallonWindow() override;

    // Takes the look (of BALLONP, else the built-in one) and, for a text
    // that is not empty, the size of the text with its margins.
    void setText(const char* text);

    // The background is captured by Up, not at set-up.
    void SetupWindow() override;
    // Captures the area under the balloon on the host and lightens it.
    void Up(TMyWindow* host) override;
    void Down() override;
    void EvPaint() override;
    // The lightened picture, then the text.
    void Draw(TDC& dc, TRect& rect, int) override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

    std::string text;
    std::int16_t red[3] = {0, 0, 0}, green[3] = {0, 0, 0}, blue[3] = {0, 0, 0};
    std::int16_t height = 0;
    std::int16_t weight = 400;
    std::int16_t margin = 0;
    std::string faceName;

protected:
    explicit TMyBallonWindow(StreamingCtor s) : TMyGetBgWindow(s) {}
};

// How far the rounded ends of a stadium of this height lie inside its left
// and right edges, per row counted from the nearer of top and bottom
// (height / 2 entries).
std::vector<int> balloonInsets(int height);
// Lightens a stadium of w x h in 24-bit rows (`stride` bytes apart): 4 per
// pixel of distance from the shape's edge, at most to 255; the corners
// outside the shape keep their pixels.
void lightenStadium(std::uint8_t* rows, int stride, int w, int h);
