#include "screenlib/screens/balloon.h"

#include "platform/debug.h"
#include "platform/owl/dc.h"
#include "platform/owl/dib.h"
#include "platform/owl/windowdc.h"
#include "platform/win/styles.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/screens/mainapp.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A negative height asks Windows for the character height, a positive one for the cell height. On
// failure the result is null, and setText and Draw go on with the font the DC already has.
std::unique_ptr<TFont> balloonFont(const char* face, int height, int weight) {
    try {
        return std::make_unique<TFont>(face, -height, 0, 0, 0, weight, DEFAULT_PITCH | FF_DONTCARE, false,
                                       false, false, DEFAULT_CHARSET);
    } catch (const TXGdi& e) {
        platform::warning("TMyBallonWindow: no font %s: %s", face ? face : "", e.what());
        return nullptr;
    }
}

} // namespace

// --- look

TMyBallonParam::TMyBallonParam(TWindow* parent, const char* title, TModule* module)
    : TMyWindow(parent, title, module) {}

void TMyBallonParam::Read(ipstream& is, std::uint32_t) {
    readMyWindowBase(is);
    if (!is.good())
        return;
    faceName = readNameText(is);
    height = readShort32(is);
    weight = readShort32(is);
    margin = readShort32(is);
    balloonFlags = is.readWord16();
    for (int n = 0; n < 3; ++n) {
        red[n] = readShort32(is);
        green[n] = readShort32(is);
        blue[n] = readShort32(is);
    }
}

void TMyBallonParam::Write(opstream& os) const {
    writeMyWindowBase(os);
    writeNameText(os, faceName);
    writeShort32(os, height);
    writeShort32(os, weight);
    writeShort32(os, margin);
    os.writeWord16(balloonFlags);
    for (int n = 0; n < 3; ++n) {
        writeShort32(os, red[n]);
        writeShort32(os, green[n]);
        writeShort32(os, blue[n]);
    }
}

TMyBallonParam* TMyBallonParam::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto p = std::make_unique<TMyBallonParam>(nullptr);
    if (getParam(p.get(), name, text, pos, parent))
        return nullptr;
    int error = 0, bad = 0;
    p->faceName = textOf(getParStr(text, pos, error));
    bad |= error;
    auto integer = [&] {
        const std::int16_t v = getParInt(text, pos, error);
        bad |= error;
        return v;
    };
    p->height = integer();
    p->weight = integer();
    p->margin = integer();
    p->balloonFlags = static_cast<std::uint16_t>(integer());
    for (int n = 0; n < 3; ++n) {
        p->red[n] = integer();
        p->green[n] = integer();
        p->blue[n] = integer();
    }
    if (bad)
        return nullptr;
    return p.release();
}

// --- the stadium

std::vector<int> balloonInsets(int height) {
    const int g = height / 2;
    std::vector<int> inset(static_cast<std::size_t>(g > 0 ? g : 0), 0);
    // k is a row's distance from the middle; a circle of radius g gives its half-width r, rounded.
    // For height 8, g is 4: k = 4 has r = 0 and inset 4, k = 3 has 2.65, rounded to 3, and inset
    // 1, k = 2 has 3.46, cut to 3, and inset 1, and k = 1 has inset 0. The table is {4, 1, 1, 0}.
    for (int k = 1; k <= g; ++k) {
        double r = std::sqrt(static_cast<double>(g * g - k * k));
        if (r - std::floor(r) > 0.5)
            r += 1;
        inset[static_cast<std::size_t>(g - k)] = g - static_cast<int>(r);
    }
    return inset;
}

void lightenStadium(std::uint8_t* rows, int stride, int w, int h) {
    const std::vector<int> inset = balloonInsets(h);
    if (inset.empty())
        return;
    for (int y = 0; y < h; ++y) {
        const int hr = y < h / 2 ? y : h - y - 1;
        // An odd height has a middle row beyond the table: it is the widest.
        const int m = hr < static_cast<int>(inset.size()) ? inset[static_cast<std::size_t>(hr)] : 0;
        std::uint8_t* row = rows + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < w; ++x) {
            if (x < m || x > w - m)
                continue;
            // d grows by one per pixel from either end and stops at hr, the distance to top or
            // bottom. With w = 40, h = 8 and y = 2, hr is 2 and m is 1: x = 1 gives 0, x = 2 gives
            // 1, x = 3 to 37 give 2, and x = 39 gives 0 again.
            int d;
            if (x <= m + hr)
                d = x - m;
            else if (x >= w - m - hr)
                d = w - x - m;
            else
                d = hr;
            const int step = 4 * d;
            for (int c = 0; c < 3; ++c) {
                std::uint8_t& b = row[x * 3 + c];
                // Comparing with 255 - step keeps the byte from wrapping: 250 with step 8 fails
                // 250 < 247 and becomes 255.
                b = b < 255 - step ? static_cast<std::uint8_t>(b + step) : 255;
            }
        }
    }
}

// --- the balloon

TMyBallonWindow::TMyBallonWindow(TWindow* parent, const char* t, TModule* module)
    : TMyGetBgWindow(parent, nullptr, module) {
    flags = 0;
    // Shown as soon as it is made.
    Attr.Style |= WS_VISIBLE;
    setText(t);
}

TMyBallonWindow::~TMyBallonWindow() {
    Destroy();
    if (programState().hot.mBallon == this)
        programState().hot.mBallon = nullptr;
    // Deleted with its host before its owner: the owner must not delete it again.
    if (balloonOwner && balloonOwner->balloon == this)
        balloonOwner->balloon = nullptr;
}

void TMyBallonWindow::setText(const char* t) {
    text.clear();
    if (const auto* p = dynamic_cast<const TMyBallonParam*>(programState().BALLONP.get())) {
        for (int n = 0; n < 3; ++n) {
            red[n] = p->red[n];
            green[n] = p->green[n];
            blue[n] = p->blue[n];
        }
        height = p->height;
        weight = p->weight;
        margin = p->margin;
        faceName = p->faceName;
        flags = p->balloonFlags;
    } else {
        red[0] = green[0] = blue[0] = 255;
        for (int n = 1; n < 3; ++n)
            red[n] = green[n] = blue[n] = 0;
        height = 10;
        weight = 400;
        margin = 0;
        faceName = "Arial";
        flags = MW_OWN_PICTURE;
    }
    if (flags & MW_POPUP) {
        Attr.Style = (Attr.Style & ~static_cast<uint32>(WS_CHILD)) | WS_POPUP;
        Attr.ExStyle = WS_EX_TRANSPARENT;
    }
    if (!t || !*t)
        return;
    text = t;
    TScreenDC screen;
    std::unique_ptr<TFont> font = balloonFont(textOrNull(faceName), height, weight);
    if (font)
        screen.SelectObject(*font);
    const TSize extent = screen.GetTextExtent(text.c_str(), -1);
    screen.RestoreFont();
    Attr.W = 2 * margin + extent.cx + 16;
    Attr.H = 2 * margin + extent.cy + 4;
    if (Attr.H % 2)
        ++Attr.H;
    if (HWindow)
        SetWindowPos(nullptr, 0, 0, Attr.W, Attr.H, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMyBallonWindow::SetupWindow() {
    // Up captures after creating the window, so a capture during set-up would only be repeated.
    // This also undoes the 1 that Up sets before Create.
    captureOnSetup = 0;
    TMyGetBgWindow::SetupWindow();
}

void TMyBallonWindow::Up(TMyWindow* newHost) {
    captureOnSetup = 1;
    TMyGetBgWindow::Up(newHost);
    if (composed && Attr.W > 0 && Attr.H > 0) {
        try {
            TDib dib(*composed); // 24 bits
            if (dib.IsOK() && dib.BitsPixel() == 24 && dib.Width() == Attr.W &&
                std::abs(dib.Height()) == Attr.H) {
                const int stride = ((Attr.W * 3 + 3) / 4) * 4;
                // The shape is the same upside down, so the row order does not matter.
                lightenStadium(static_cast<std::uint8_t*>(dib.GetBits()), stride, Attr.W, Attr.H);
                TMemoryDC mem;
                if (programState().palettes.sysPalette) {
                    mem.SelectObject(*programState().palettes.sysPalette);
                    mem.RealizePalette();
                }
                mem.SelectObject(*composed);
                mem.SetDIBitsToDevice(TRect(0, 0, Attr.W, Attr.H), TPoint(0, 0), dib);
            }
        } catch (const TXGdi& e) {
            platform::warning("TMyBallonWindow: picture not lightened: %s", e.what());
        }
    }
    if (flags & MW_KEEP_BACKGROUND)
        putBuffer();
    if (HWindow)
        Invalidate(false);
}

void TMyBallonWindow::Down() {
    TMyGetBgWindow::Down();
}

void TMyBallonWindow::EvPaint() {
    // Made even when nothing is drawn: it validates the area, without which Windows would keep
    // sending WM_PAINT.
    TPaintDC dc(HWindow);
    if (dc.Ps.fErase)
        return;
    TRect r(dc.Ps.rcPaint);
    Draw(dc, r, 0);
}

void TMyBallonWindow::Draw(TDC& dc, TRect& rect, int) {
    if (!composed || holdDraw || text.empty())
        return;
    {
        TMemoryDC mem(dc);
        if (programState().palettes.sysPalette) {
            mem.SelectObject(*programState().palettes.sysPalette);
            dc.SelectObject(*programState().palettes.sysPalette);
            dc.RealizePalette();
        }
        mem.SelectObject(*composed);
        dc.BitBlt(rect, mem, rect.TopLeft(), SRCCOPY);
    }
    std::unique_ptr<TFont> font = balloonFont(textOrNull(faceName), height, weight);
    if (font)
        dc.SelectObject(*font);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc.SetTextColor(RGB(red[1], green[1], blue[1]));
    dc.TextOut(margin + 8, margin + 2, text.c_str());
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
    dc.RestoreFont();
}

void TMyBallonWindow::Read(ipstream& is, std::uint32_t) {
    text.clear();
    faceName.clear();
    readGetBgBase(is);
}

void TMyBallonWindow::Write(opstream& os) const {
    writeGetBgBase(os);
}
