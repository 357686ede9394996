#include "screenlib/screens/getbgwindow.h"

#include "platform/debug.h"
#include "platform/owl/dc.h"
#include "platform/owl/windowdc.h"
#include "screenlib/screens/mainapp.h"

std::unique_ptr<TBitmap> screenCompatiblePicture(int w, int h) {
    if (w <= 0 || h <= 0)
        return nullptr;
    TScreenDC screen;
    if (programState().palettes.sysPalette) {
        screen.SelectObject(*programState().palettes.sysPalette);
        screen.RealizePalette();
    }
    try {
        return std::make_unique<TBitmap>(screen, w, h);
    } catch (const TXGdi& e) {
        platform::warning("TMyGetBgWindow: no picture of %d x %d: %s", w, h, e.what());
        return nullptr;
    }
}

TMyGetBgWindow::TMyGetBgWindow(TWindow* parent, const char* title, TModule* module)
    : TMyWindow(parent, title, module) {}

TMyGetBgWindow::TMyGetBgWindow(StreamingCtor s) : TMyWindow(s) {}

TMyGetBgWindow::~TMyGetBgWindow() {
    Destroy();
    Down();
    if (background) {
        if (flags & MW_KEEP_BACKGROUND)
            putUnmasked(background.get());
        background.reset();
    }
}

void TMyGetBgWindow::putUnmasked(TBitmap* picture) {
    // A kept background is a plain copy of what lay there: drawn through the
    // frame's mask it would blacken the area the mask lets through.
    TBitmap* image = currentImage;
    // putBuffer takes its picture and flags from the members, so both are swapped for this one
    // call and restored afterwards.
    const std::uint16_t keep = flags;
    currentImage = picture;
    flags &= static_cast<std::uint16_t>(~MW_MASKS);
    putBuffer();
    currentImage = image;
    flags = keep;
}

void TMyGetBgWindow::SetupWindow() {
    TMyWindow::SetupWindow();
    // composed must exist before FillBuffer runs, which fills it only when it is there. Without it
    // the frame is drawn directly by putBuffer.
    if ((flags & MW_OWN_PICTURE) && !composed) {
        composed = screenCompatiblePicture(Attr.W, Attr.H);
        if (composed && currentImage) {
            TMemoryDC dst, src;
            dst.SelectObject(*composed);
            src.SelectObject(*currentImage);
            dst.BitBlt(0, 0, Attr.W, Attr.H, src, 0, 0, SRCCOPY);
        }
    }
    if (captureOnSetup)
        FillBuffer(0);
    if (!composed)
        putBuffer();
}

void TMyGetBgWindow::FillBuffer(int keepComposed) {
    if (!paintStruct) {
        TMyWindow* from = host ? host : dynamic_cast<TMyWindow*>(Parent);
        if (from) {
            std::unique_ptr<TMyPaintStruct> ps(from->getPaintS());
            setPaintS(ps.get());
        }
    }
    if (!(flags & MW_TRANSPARENT) || !paintStruct)
        return;
    if (flags & (MW_KEEP_BACKGROUND | MW_MASKS)) {
        if (!background)
            background = screenCompatiblePicture(Attr.W, Attr.H);
        getBuffer(background.get());
    }
    if (!composed || keepComposed)
        return;
    // The area is fetched once: with a background at hand, composed becomes a copy of it, so both
    // start with the same pixels.
    if (!background) {
        getBuffer(composed.get());
    } else {
        TMemoryDC dst, src;
        dst.SelectObject(*composed);
        src.SelectObject(*background);
        dst.BitBlt(0, 0, Attr.W, Attr.H, src, 0, 0, SRCCOPY);
    }
}

void TMyGetBgWindow::Up(TMyWindow* newHost) {
    if (!newHost)
        return;
    SetParent(newHost);
    // Set before Create, because SetupWindow can already call FillBuffer, which looks for host.
    host = newHost;
    if (!HWindow)
        Create();
    FillBuffer(0);
}

void TMyGetBgWindow::Down() {
    if (!host || !host->HWindow)
        return;
    host->InvalidateRect(TRect(Attr.X, Attr.Y, Attr.X + Attr.W, Attr.Y + Attr.H), false);
}

void TMyGetBgWindow::copyTimerImages() {
    if (!host) {
        host = dynamic_cast<TMyWindow*>(Parent);
        if (!host)
            return;
        // A background kept at set-up is the clean one: taken again now it
        // would hold the frame drawn since, which would then never go.
        if (!background)
            FillBuffer(0);
    }
    if (background)
        putUnmasked(background.get());
    // A frame without its own entry keeps the picture or mask in use: with 3 images and 1 mask,
    // frame 2 takes images[2] and leaves currentMask alone.
    const auto i = static_cast<std::size_t>(currentFrame);
    if (currentFrame >= 0 && i < images.size())
        currentImage = images[i].get();
    if (currentFrame >= 0 && i < masks.size())
        currentMask = masks[i].get();
    putBuffer();
}

void TMyGetBgWindow::readGetBgBase(ipstream& is) {
    if (is.getVersion() != 0)
        is.readWord32();
    // The qualified call skips virtual dispatch: TMyBallonWindow::Read comes through here, and a
    // virtual call would lead back to it without end.
    TMyGetBgWindow::Read(is, 1);
}

void TMyGetBgWindow::writeGetBgBase(opstream& os) const {
    os.writeWord32(1);
    TMyGetBgWindow::Write(os);
}

void TMyGetBgWindow::Read(ipstream& is, std::uint32_t) {
    balloonOwner = nullptr;
    background.reset();
    host = nullptr;
    captureOnSetup = 1;
    readMyWindowBase(is);
}

void TMyGetBgWindow::Write(opstream& os) const {
    writeMyWindowBase(os);
}

TMyGetBgWindow* TMyGetBgWindow::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto w = std::make_unique<TMyGetBgWindow>(nullptr);
    if (getParam(w.get(), name, text, pos, parent))
        return nullptr;
    return w.release();
}
