#include "screenlib/screens/textlabel.h"

#include "platform/owl/dc.h"
#include "platform/owl/windowdc.h"
#include "platform/win/msg.h"
#include "screenlib/base/base.h"
#include "screenlib/base/mystring.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/base/programstate.h"

#include <memory>

// --- shared

void TMyTextBaseWindow::EvPaint() {
    TPaintDC dc(HWindow);
    if (dc.Ps.fErase)
        return;
    TRect r(dc.Ps.rcPaint);
    Draw(dc, r, 0);
}

void TMyTextBaseWindow::EvLButtonDown(uint, TPoint&) {
    if (Parent && Parent->HWindow)
        Parent->PostMessage(WM_COMMAND, CM_DISMISS_POPUP_HELP, 0);
}

bool TMyTextBaseWindow::copyComposed(TDC& dc, const TRect& rect) {
    if (!composed || holdDraw)
        return false;
    TMemoryDC mem(dc);
    if (TPalette* pal = programState().palettes.sysPalette) {
        mem.SelectObject(*pal);
        dc.SelectObject(*pal);
        dc.RealizePalette();
    }
    mem.SelectObject(*composed);
    dc.BitBlt(rect, mem, rect.TopLeft(), SRCCOPY);
    return true;
}

// --- label

TMyStaticTextWindow::TMyStaticTextWindow(TWindow* parent, const char* title, TModule* module)
    : TMyTextBaseWindow(parent, title, module) {}

TMyStaticTextWindow::~TMyStaticTextWindow() {
    Destroy();
}

void TMyStaticTextWindow::setText(const char* s) {
    text = textOf(s);
}

bool TMyStaticTextWindow::PreProcessMsg(MSG& msg) {
    if (TMyTextBaseWindow::PreProcessMsg(msg))
        return true;
    // Only the command: other messages carry unrelated numbers (and no
    // text of ours) in the same parameter.
    if (msg.message != WM_COMMAND || textId == 0 ||
        msg.wParam != static_cast<WPARAM>(static_cast<std::uint16_t>(textId)))
        return false;
    char* passed = reinterpret_cast<char*>(msg.lParam);
    setText(passed);
    delete[] passed;
    return true;
}

void TMyStaticTextWindow::SetupWindow() {
    TMyTextBaseWindow::SetupWindow();
    if (faceName.empty())
        faceName = "Arial";
    if (fontHeight == 0)
        fontHeight = 10;
    if (fontWeight == 0)
        fontWeight = 400;
    if (text.empty() && commentNo != 0 && programState().BASE)
        text = programState().BASE->getNewComment(static_cast<std::uint16_t>(commentNo));
}

void TMyStaticTextWindow::Draw(TDC& dc, TRect& rect, int) {
    if (!copyComposed(dc, rect) || text.empty())
        return;
    TFont font(faceName.c_str(), -fontHeight, 0, 0, 0, fontWeight);
    dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    textX = textY = 0;
    if (centred) {
        const TSize size = dc.GetTextExtent(text.c_str(), static_cast<int>(text.size()));
        if (size.cx < Attr.W)
            textX = static_cast<std::int16_t>((Attr.W - size.cx) / 2);
        if (size.cy < Attr.H)
            textY = static_cast<std::int16_t>((Attr.H - size.cy) / 2);
    }
    dc.SetTextColor(RGB(red & 0xFF, green & 0xFF, blue & 0xFF));
    dc.TextOut(textX, textY, text.c_str(), static_cast<int>(text.size()));
    dc.RestoreFont();
}

void TMyStaticTextWindow::Read(ipstream& is, std::uint32_t) {
    text.clear();
    faceName.clear();
    red = green = blue = fontHeight = fontWeight = commentNo = centred = textId = textX = textY = 0;
    readGetBgBase(is);
    if (!is.good())
        return;
    for (std::int16_t* f : {&commentNo, &fontHeight, &fontWeight, &red, &green, &blue, &centred, &textId})
        *f = readShort32(is);
    faceName = readNameText(is);
}

void TMyStaticTextWindow::Write(opstream& os) const {
    writeGetBgBase(os);
    for (std::int16_t f : {commentNo, fontHeight, fontWeight, red, green, blue, centred, textId})
        writeShort32(os, f);
    writeNameText(os, faceName);
}

TMyStaticTextWindow* TMyStaticTextWindow::import(const char* name, const char* text, int& pos,
                                                 TWindow* parent) {
    auto w = std::make_unique<TMyStaticTextWindow>(nullptr);
    if (getParam(w.get(), name, text, pos, parent))
        return nullptr;
    int error = 0;
    w->faceName = textOf(getParStr(text, pos, error));
    if (error)
        return nullptr;
    for (std::int16_t* f : {&w->fontHeight, &w->fontWeight, &w->red, &w->green, &w->blue, &w->commentNo}) {
        *f = getParInt(text, pos, error);
        if (error)
            return nullptr;
    }
    // The last two are optional: parameters that are not there are no error.
    for (std::int16_t* f : {&w->centred, &w->textId}) {
        const int before = pos;
        const std::int16_t v = getParInt(text, pos, error);
        if (error) {
            pos = before;
            break;
        }
        *f = v;
    }
    return w.release();
}

// --- string window

TMyStringWindow::TMyStringWindow(TWindow* parent, const char* title, TModule* module)
    : TMyTextBaseWindow(parent, title, module) {}

TMyStringWindow::~TMyStringWindow() {
    Destroy();
}

void TMyStringWindow::setString(TMyString* s) {
    shownLine = s;
    textX = textY = 0;
    if (!s)
        return;
    if (s->width < Attr.W)
        textX = static_cast<std::int16_t>((Attr.W - s->width) / 2);
    if (s->height < Attr.H)
        textY = static_cast<std::int16_t>((Attr.H - s->height) / 2);
}

void TMyStringWindow::getNewFon(const char* name) {
    if (!name || !*name || !programState().BASE) {
        FillBuffer(0);
        return;
    }
    TWindow* object = programState().BASE->getObject(name);
    auto* w = dynamic_cast<TMyWindow*>(object);
    if (!w) {
        delete object; // another class is not used, and not kept either
        return;
    }
    std::unique_ptr<TMyWindow> picture(w);
    if (!(picture->flags & MW_DRAW_ONCE))
        return;
    picture->SetParent(this);
    picture->Create();
    std::unique_ptr<TMyPaintStruct> ps(getPaintS());
    picture->setPaintS(ps.get());
    picture->putBuffer();
}

void TMyStringWindow::Draw(TDC& dc, TRect& rect, int) {
    // Without a line the picture is still copied, so a line taken away
    // leaves no trace.
    if (!copyComposed(dc, rect) || !shownLine)
        return;
    TPoint at(textX, textY);
    if (shadow) {
        at = TPoint(textX + 1, textY + 1);
        shownLine->draw(dc, at);
        shownLine->black = 1;
        at = TPoint(textX, textY);
        shownLine->draw(dc, at);
        shownLine->black = 0;
    } else {
        shownLine->draw(dc, at);
    }
}

void TMyStringWindow::Read(ipstream& is, std::uint32_t) {
    shownLine = nullptr;
    textX = textY = shadow = 0;
    readGetBgBase(is);
}

void TMyStringWindow::Write(opstream& os) const {
    writeGetBgBase(os);
}

TMyStringWindow* TMyStringWindow::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto w = std::make_unique<TMyStringWindow>(nullptr);
    if (getParam(w.get(), name, text, pos, parent))
        return nullptr;
    return w.release();
}
