#include "screenlib/screens/myimage.h"

#include "platform/win/msg.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/screens/myaviwindow.h"

namespace {
// Cursor resources of the program: magnifying glasses with a plus and a minus.
constexpr std::uint16_t kZoomInCursor = 3;
constexpr std::uint16_t kZoomOutCursor = 4;
} // namespace

TMyImageWindow::TMyImageWindow(TWindow* parent, const char* title, TModule* module)
    : TMyWindow(parent, title, module) {}

void TMyImageWindow::SetupWindow() {
    TMyWindow::SetupWindow();
    if (!zoomName.empty()) {
        cursorId = kZoomInCursor;
        setCursorId(cursorId);
    }
}

void TMyImageWindow::EvLButtonUp(uint keys, TPoint& p) {
    TMyWindow::EvLButtonUp(keys, p);
    if (!zoomName.empty() && Parent)
        Parent->PostMessage(WM_COMMAND, CM_ZOOM_IMAGE, 0);
}

void TMyImageWindow::Read(ipstream& is, std::uint32_t) {
    readMyWindowBase(is);
    zoomName = readNameText(is);
}

void TMyImageWindow::Write(opstream& os) const {
    writeMyWindowBase(os);
    writeNameText(os, zoomName);
}

TMyImageWindow* TMyImageWindow::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto w = std::make_unique<TMyImageWindow>(nullptr);
    if (getParam(w.get(), name, text, pos, parent))
        return nullptr;
    int error = 0;
    w->zoomName = textOf(getParStr(text, pos, error));
    return error ? nullptr : w.release();
}

TMyZoomImage::TMyZoomImage(TWindow* parent, const char* title, TModule* module)
    : TMyWindow(parent, title, module) {}

void TMyZoomImage::SetupWindow() {
    TMyWindow::SetupWindow();
    SetFocus();
    cursorId = kZoomOutCursor;
    setCursorId(cursorId);
}

void TMyZoomImage::EvLButtonUp(uint keys, TPoint& p) {
    TMyWindow::EvLButtonUp(keys, p);
    if (owner)
        owner->PostMessage(WM_COMMAND, CM_CLOSE_ZOOM, 0);
}

void TMyZoomImage::Read(ipstream& is, std::uint32_t) {
    owner = nullptr;
    readMyWindowBase(is);
}

void TMyZoomImage::Write(opstream& os) const {
    writeMyWindowBase(os);
}

TMyZoomImage* TMyZoomImage::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto w = std::make_unique<TMyZoomImage>(nullptr);
    return getParam(w.get(), name, text, pos, parent) ? nullptr : w.release();
}
