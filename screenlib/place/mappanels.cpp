// The map's read-out and its confirmation panel.
#include "platform/owl/button.h"
#include "platform/owl/control.h"
#include "platform/win/msg.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "screenlib/base/base.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/base/programstate.h"
#include "screenlib/place/choicedialog.h"
#include "screenlib/place/mapwindow.h"
#include "screenlib/screens/textlabel.h"

namespace {

constexpr std::int16_t kOkText = 126;
constexpr std::int16_t kCancelText = 127;

// Shows the text on the label and repaints it; nothing without a label.
void show(TMyStaticTextWindow* label, const char* text) {
    if (!label)
        return;
    label->setText(text);
    label->Invalidate(false);
}

// A label of the record: one of the window's children (read with it
// before), or a label of its own that becomes one. Anything else is none.
TMyStaticTextWindow* readLabel(ipstream& is, TWindow* owner) {
    bool isNew = false;
    TStreamableBase* p = is.readObjectPointer(&isNew);
    auto* label = dynamic_cast<TMyStaticTextWindow*>(p);
    if (isNew) {
        if (!label) {
            delete p;
            return nullptr;
        }
        label->SetParent(owner);
    } else if (label && label->Parent != owner) {
        return nullptr;
    }
    return label;
}

} // namespace

// --- read-out

TMyMapTableWindow::TMyMapTableWindow(TWindow* parent, const char* title, TModule* module)
    : TMyWindow(parent, title, module) {}

void TMyMapTableWindow::setLatit(int v) {
    if (latitText)
        show(latitText, latitudeText(v).c_str());
}

void TMyMapTableWindow::setLongit(int v) {
    if (longitText)
        show(longitText, longitudeText(v).c_str());
}

void TMyMapTableWindow::setLand(std::int16_t land) {
    if (landText && programState().BASE)
        show(landText, atlasName(land));
}

void TMyMapTableWindow::Read(ipstream& is, std::uint32_t) {
    landText = latitText = longitText = nullptr;
    readMyWindowBase(is);
    landText = readLabel(is, this);
    latitText = readLabel(is, this);
    longitText = readLabel(is, this);
}

void TMyMapTableWindow::Write(opstream& os) const {
    writeMyWindowBase(os);
    os.writeObjectPointer(landText);
    os.writeObjectPointer(latitText);
    os.writeObjectPointer(longitText);
}

TMyMapTableWindow* TMyMapTableWindow::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto w = std::make_unique<TMyMapTableWindow>(nullptr);
    if (getParam(w.get(), name, text, pos, parent))
        return nullptr;
    for (TMyStaticTextWindow** label : {&w->landText, &w->latitText, &w->longitText}) {
        int error = 0;
        const std::string labelName = textOf(getParStr(text, pos, error));
        if (error)
            return nullptr;
        *label = dynamic_cast<TMyStaticTextWindow*>(firstName(parent, labelName.c_str()));
        if (*label)
            (*label)->SetParent(w.get());
    }
    return w.release();
}

// --- confirmation panel

TMyMapOkDialog::TMyMapOkDialog(TWindow* parent, const char* title, TModule* module)
    : TMyWindow(parent, title, module) {}

void TMyMapOkDialog::SetupWindow() {
    const TBase* base = programState().BASE.get();
    auto caption = [base](std::int16_t n) { return base ? base->getNewComment(n) : std::string(); };
    okButton = new TButton(this, kOkId, caption(kOkText).c_str(), 50, 100, 60, 30, true);
    cancelButton = new TButton(this, kCancelId, caption(kCancelText).c_str(), 120, 100, 90, 30);
    TMyWindow::SetupWindow();
    okButton->SetFocus();
    SetFocus();
}

TResult TMyMapOkDialog::EvCommand(uint id, HWND hWndCtl, uint notifyCode) {
    if (notifyCode == BN_CLICKED && (id == kOkId || id == kCancelId)) {
        if (Parent)
            Parent->PostMessage(WM_COMMAND, id == kOkId ? CM_MAP_CITY_OK : CM_MAP_CITY_CANCEL, 0);
        return 0;
    }
    return TMyWindow::EvCommand(id, hWndCtl, notifyCode);
}

void TMyMapOkDialog::setLatit(int v) {
    setChildText(kLatitudeSlot, latitudeText(v).c_str());
}

void TMyMapOkDialog::setLongit(int v) {
    setChildText(kLongitudeSlot, longitudeText(v).c_str());
}

void TMyMapOkDialog::setCity(const char* name) {
    if (name && *name)
        setChildText(kNameSlot, name);
}

void TMyMapOkDialog::setChildText(int slot, const char* text) {
    TWindow* c = FirstThat([slot](TWindow& w) {
        auto* label = dynamic_cast<TMyStaticTextWindow*>(&w);
        return label && label->textId == slot;
    });
    if (c)
        static_cast<TMyStaticTextWindow*>(c)->setText(text);
}

void TMyMapOkDialog::Read(ipstream& is, std::uint32_t) {
    okButton = cancelButton = nullptr;
    readMyWindowBase(is);
    if (!is.good())
        return;
    // A captioned pop-up whose stored size is its client size.
    Attr.Style = (Attr.Style & ~static_cast<uint32>(WS_CHILD)) | WS_POPUP | WS_CAPTION;
    Attr.ExStyle = 0;
    SetBkgndColor(RGB(0, 0, 0));
    Attr.H += GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER);
    Attr.W += 2 * GetSystemMetrics(SM_CXBORDER);
}

void TMyMapOkDialog::Write(opstream& os) const {
    writeMyWindowBase(os);
}

TMyMapOkDialog* TMyMapOkDialog::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto w = std::make_unique<TMyMapOkDialog>(nullptr);
    return getParam(w.get(), name, text, pos, parent) ? nullptr : w.release();
}
