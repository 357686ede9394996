// TMyWindow: loading the pictures, finding where to draw, drawing frames into
// memory pictures, putting them on the screen, and printing.
#include "platform/debug.h"
#include "platform/owl/dc.h"
#include "platform/owl/windowdc.h"
#include "platform/rtl/muldiv.h"
#include "platform/win/styles.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/mywindow.h"
#include "screenlib/screens/printpage.h"

namespace {

// Selects the screen palette (when there is one) into the DC and realises it.
void selectSysPalette(TDC& dc, bool realise) {
    if (!programState().palettes.sysPalette)
        return;
    dc.SelectObject(*programState().palettes.sysPalette);
    if (realise)
        dc.RealizePalette();
}

// A black picture compatible with the screen, or null when it cannot be made.
std::unique_ptr<TBitmap> screenPicture(int w, int h) {
    TScreenDC screen;
    selectSysPalette(screen, true);
    try {
        // A failure becomes a null result, which leaves composed empty; the drawing methods test
        // for that.
        return std::make_unique<TBitmap>(screen, w, h);
    } catch (const TXGdi& e) {
        platform::warning("TMyWindow: no picture of %d x %d: %s", w, h, e.what());
        return nullptr;
    }
}

} // namespace

TPoint TMyWindow::drawPos() const {
    // SetupWindow moves a pop-up to screen coordinates, so its place relative to the parent is
    // kept apart in popupPos.
    if (GetStyle() & WS_POPUP)
        return popupPos;
    return TPoint(Attr.X, Attr.Y);
}

void TMyWindow::SetupWindow() {
    SetBkgndColor(kBkgndTransparent);
    loadBitmap();
    TStreamableWindow::SetupWindow();
    if (GetStyle() & WS_POPUP) {
        // The relative place is saved before the move, since a pop-up is positioned on the screen.
        // A pop-up at 20,30 whose parent is at 100,50 in a window at 10,10 goes to 130,90, while
        // popupPos stays 20,30.
        popupPos = TPoint(Attr.X, Attr.Y);
        int x = Attr.X, y = Attr.Y;
        for (const TWindow* p = Parent; p; p = p->Parent) {
            x += p->Attr.X;
            y += p->Attr.Y;
        }
        SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TMyWindow::loadBitmap() {
    if (!bitmapFile.empty()) {
        const std::string name = programState().folders.cdDir + bitmapFile;
        if (name.size() > 127) {
            platform::warning("TMyWindow: picture name too long: %s", name.c_str());
            return;
        }
        int w = Attr.W, h = Attr.H;
        if (loadBitmapSequence(name.c_str(), images, masks, frameSize, imageCount, &w, &h,
                               (flags & MW_MASKS) != 0, programState().palettes.sysPalette))
            return;
        // The animation runs over the frames the files gave.
        frameCount = imageCount;
        // The window takes the size of its pictures.
        if (w != Attr.W || h != Attr.H) {
            if (HWindow)
                SetWindowPos(nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            Attr.W = w;
            Attr.H = h;
        }
        TMainApplication::SetSysPalette();
    }
    if (!images.empty())
        currentImage = images[0].get();
    if (!masks.empty())
        currentMask = masks[0].get();

    if (currentImage && (flags & MW_OWN_PICTURE) && !(flags & MW_TRANSPARENT)) {
        if ((flags & MW_SINGLE_FRAME) && images.size() == 1) {
            composed = std::move(images[0]);
            images.clear();
            imageCount = frameCount = 0;
        } else if ((composed = screenPicture(Attr.W, Attr.H))) {
            TMemoryDC dst, src;
            dst.SelectObject(*composed);
            src.SelectObject(*currentImage);
            dst.BitBlt(0, 0, Attr.W, Attr.H, src, 0, 0, SRCCOPY);
        }
    }

    if (period && (!images.empty() || composed)) {
        timerId = static_cast<std::uint16_t>(nextTimerId());
        if (!pauseBackward && pauseForward) {
            // The first run waits too.
            pauseCount = pauseForward;
            SetTimer(timerId, 1000);
        } else {
            SetTimer(timerId, period);
        }
    } else if (period && (flags & MW_REPEAT_TIMER)) {
        timerId = static_cast<std::uint16_t>(nextTimerId());
        SetTimer(timerId, period);
    }
}

unsigned TMyWindow::nextTimerId() {
    const unsigned id = static_cast<unsigned>(programState().hot.LastNumbTimer);
    if (++programState().hot.LastNumbTimer > 1000)
        programState().hot.LastNumbTimer = 100;
    return id;
}

TMyPaintStruct* TMyWindow::getPaintS() {
    int dx = 0, dy = 0;
    TMyWindow* w = this;
    // Adds up the positions of the windows without a picture, starting with this one. If this
    // window is at 5,5 in a parent at 20,30 and the grandparent has the picture, the offset is
    // 25,35; a child at 2,3 then draws at 27,38. The holder's own position is not added.
    while (!w->composed) {
        const TPoint at = w->drawPos();
        dx += at.x;
        dy += at.y;
        w = dynamic_cast<TMyWindow*>(w->Parent);
        if (!w)
            return nullptr;
    }
    // The caller owns the structure, but the bitmap and window in it are borrowed and valid only
    // while the holder keeps its picture.
    auto* ps = new TMyPaintStruct;
    ps->dx = static_cast<std::int16_t>(dx);
    ps->dy = static_cast<std::int16_t>(dy);
    ps->bitmap = w->composed.get();
    ps->window = w;
    return ps;
}

void TMyWindow::setPaintS(const TMyPaintStruct* ps) {
    // A call that is turned away leaves an earlier paintStruct in place.
    if (!ps || (images.empty() && !composed))
        return;
    paintStruct = std::make_unique<TMyPaintStruct>(*ps);
}

void TMyWindow::putBuffer() {
    if (!currentImage)
        return;
    TBitmap* target = nullptr;
    TPoint at(0, 0);
    // MW_OWN_PICTURE wins over a paint target. The fallback to composed may give null, and then
    // nothing is drawn.
    if ((flags & MW_OWN_PICTURE) || !paintStruct || !paintStruct->bitmap) {
        target = composed.get();
    } else {
        target = paintStruct->bitmap;
        at = drawPos();
        at.x += paintStruct->dx;
        at.y += paintStruct->dy;
    }
    // A lone frame that is the composed picture is already there.
    if (!target || target == currentImage)
        return;
    TMemoryDC dst, src;
    dst.SelectObject(*target);
    src.SelectObject(*currentImage);
    // GDI cannot hold one bitmap in two memory DCs at once, so a mask that is itself the target is
    // not used.
    if ((flags & MW_MASKS) && currentMask && currentMask != target) {
        TMemoryDC mask;
        mask.SelectObject(*currentMask);
        // AND comes first: white mask pixels keep the background and black ones clear it to 0. XOR
        // then adds the frame, so 0xAA under white stays 0xAA if the frame is black there, and a
        // cleared pixel takes the frame's value.
        dst.BitBlt(at.x, at.y, Attr.W, Attr.H, mask, 0, 0, SRCAND);
        dst.BitBlt(at.x, at.y, Attr.W, Attr.H, src, 0, 0, SRCINVERT);
    } else {
        dst.BitBlt(at.x, at.y, Attr.W, Attr.H, src, 0, 0, SRCCOPY);
    }
}

void TMyWindow::getBuffer(TBitmap* dst) {
    // The target picture itself is refused as destination, since it would have to be selected into
    // both DCs.
    if (!dst || !paintStruct || !paintStruct->bitmap || dst == paintStruct->bitmap)
        return;
    TPoint at = drawPos();
    at.x += paintStruct->dx;
    at.y += paintStruct->dy;
    TMemoryDC to, from;
    to.SelectObject(*dst);
    from.SelectObject(*paintStruct->bitmap);
    to.BitBlt(0, 0, Attr.W, Attr.H, from, at.x, at.y, SRCCOPY);
}

void TMyWindow::Invalidat() {
    if (holdRedraw || !IsWindowVisible())
        return;
    if (composed) {
        TClientDC dc(HWindow);
        selectSysPalette(dc, true);
        TMemoryDC mem(dc);
        mem.SelectObject(*composed);
        dc.BitBlt(0, 0, Attr.W, Attr.H, mem, 0, 0, SRCCOPY);
    } else if (paintStruct && paintStruct->window) {
        TMyWindow* holder = paintStruct->window;
        if (!holder->HWindow || !paintStruct->bitmap)
            return;
        // The holder's client area shows its picture one to one, so the same coordinates serve for
        // source and destination, and only this window's area is copied.
        TPoint at = drawPos();
        at.x += paintStruct->dx;
        at.y += paintStruct->dy;
        TClientDC dc(holder->HWindow);
        selectSysPalette(dc, true);
        TMemoryDC mem(dc);
        mem.SelectObject(*paintStruct->bitmap);
        dc.BitBlt(at.x, at.y, Attr.W, Attr.H, mem, at.x, at.y, SRCCOPY);
    } else if (Parent && Parent->HWindow) {
        // With no memory picture to copy from, the parent is asked to repaint the area, without
        // erasing it first.
        const TPoint at = drawPos();
        Parent->InvalidateRect(TRect(at.x, at.y, at.x + Attr.W, at.y + Attr.H), false);
    }
}

void TMyWindow::EvPaint() {
    TPaintDC dc(HWindow);
    if (dc.Ps.fErase)
        return;
    TRect r(dc.Ps.rcPaint);
    Draw(dc, r, 0);
    // Posted, so the children are created after this paint has ended. Further paints may post it
    // again; loadNewChild ignores the repeats.
    if (!childrenLoaded)
        PostMessage(WM_COMMAND, CM_LOAD_CHILDREN, 0);
}

void TMyWindow::Draw(TDC& dc, TRect& rect, int) {
    if (IsWindowVisible())
        drawComposed(dc, rect);
}

void TMyWindow::drawComposed(TDC& dc, TRect& rect) {
    if (!composed || holdDraw)
        return;
    TMemoryDC mem(dc);
    if (programState().palettes.sysPalette) {
        mem.SelectObject(*programState().palettes.sysPalette);
        selectSysPalette(dc, true);
    }
    mem.SelectObject(*composed);
    dc.BitBlt(rect, mem, rect.TopLeft(), SRCCOPY);
}

void TMyWindow::DrawToDC(TDC& dc, TRect& rect) {
    if (!HWindow)
        return;
    TWindowDC own(HWindow);
    const int x = Attr.X + rect.left, y = Attr.Y + rect.top;
    dc.BitBlt(x, y, Attr.W, Attr.H, own, x, y, SRCCOPY);
}

bool TMyWindow::Contains(const TPoint& p) const {
    // A hit shape replaces the rectangle test altogether. Without one the right and bottom edges
    // are outside: width 10 accepts x from 0 to 9.
    if (contour)
        return contour->Contains(p);
    return p.x >= 0 && p.x < Attr.W && p.y >= 0 && p.y < Attr.H;
}

TSize TMyWindow::printedSize(TDC& dc) const {
    return printpage::printedSize(dc, Attr.W, Attr.H, printpage::usablePageHeight(dc, printpage::kPrintTop));
}

int TMyWindow::getMaxPage(TDC& dc, std::uint32_t& height) {
    if (!composed) {
        height = 0;
        return 0;
    }
    height = static_cast<std::uint32_t>(printedSize(dc).cy);
    return 1;
}

void TMyWindow::Print(TDC& dc, int, int y, TRect& rect) {
    if (!composed)
        return;
    const TSize size = printedSize(dc);
    const int pw = size.cx, ph = size.cy;
    const int x = rect.left + printpage::pictureX(rect, pw);
    TMemoryDC mem(dc);
    mem.SelectObject(*composed);
    const TPalette stock(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
    const TPalette& pal = programState().palettes.sysPalette ? *programState().palettes.sysPalette : stock;
    dc.SelectObject(pal);
    mem.SelectObject(pal);
    dc.RealizePalette();
    dc.SetStretchBltMode(COLORONCOLOR);
    dc.StretchBlt(x, y, pw, ph, mem, 0, 0, Attr.W, Attr.H, SRCCOPY);
    dc.RestorePalette();
}
