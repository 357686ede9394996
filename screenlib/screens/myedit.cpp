#include "screenlib/screens/myedit.h"

#include "platform/owl/gdiobject.h"
#include "platform/owl/module.h"
#include "platform/win/styles.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kFieldKeys = 1; // accelerator table of the fields
constexpr WPARAM kSelectAllEnd = 255;

// Built on the first call and kept for the life of the program, so the address TranslateFieldKeys
// takes stays valid.
const AcceleratorTable& libraryFieldKeys() {
    static const AcceleratorTable table = {
        {FVIRTKEY, VK_RETURN, CM_NEXTENTER},
        {FVIRTKEY | FSHIFT, VK_RETURN, CM_PREVENTER},
    };
    return table;
}

// A menu or accelerator command, not a notification from a control.
bool isCommand(HWND ctl, uint notifyCode) {
    // A control's own notification carries its window handle, so one with id 101 or 102 is not
    // mistaken for the key commands.
    return !ctl && notifyCode <= kAcceleratorNotify;
}

} // namespace

bool TranslateFieldKeys(TWindow& field, MSG& msg) {
    if (msg.message != WM_KEYDOWN || !field.HWindow || field.Attr.AccelTable.IsNull())
        return false;
    TModule* m = field.GetModule();
    const AcceleratorTable* table = m ? m->LoadAccelerators(field.Attr.AccelTable) : nullptr;
    if (!table)
        table = &libraryFieldKeys();
    return TranslateAccelerator(field.HWindow, table, &msg) != 0;
}

void MoveFieldFocus(TWindow& field, bool forward) {
    TWindow* start = forward ? field.Next() : field.Previous();
    if (!start)
        return;
    // The start is tested before the loop condition, so one full lap is made: from A in the ring
    // A, B, C, forward tries B, C and then A itself.
    TWindow* w = start;
    do {
        // A window not made yet cannot take the focus; giving it would
        // leave no window with the focus.
        if (w->HWindow && (w->GetStyle() & WS_TABSTOP)) {
            w->SetFocus();
            return;
        }
        w = forward ? w->Next() : w->Previous();
    } while (w && w != start);
}

std::string fieldText(const TWindow& field) {
    char buf[256] = {};
    const int n = field.GetWindowText(buf, sizeof buf);
    return std::string(buf, static_cast<std::size_t>(std::max(n, 0)));
}

std::int16_t fieldNumber(const TWindow& field) {
    // strtol skips the same blanks and takes the same sign as the library's
    // conversion; an overlong run of digits saturates before the limit below.
    const long v = std::strtol(fieldText(field).c_str(), nullptr, 10);
    return static_cast<std::int16_t>(std::clamp<long>(v, INT16_MIN, INT16_MAX));
}

void selectAllAndFocus(TEdit* field) {
    if (!field || !field->HWindow)
        return;
    field->SetSelection(0, static_cast<uint>(kSelectAllEnd));
    field->SetFocus();
}

std::unique_ptr<TFont> makeFieldFont() {
    return std::make_unique<TFont>("MS Sans Serif", -10, 0, 0, 0, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, false,
                                   false, false, ANSI_CHARSET, OUT_CHARACTER_PRECIS, CLIP_DEFAULT_PRECIS,
                                   PROOF_QUALITY);
}

TMyEdit::TMyEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, uint textLimit,
                 int multiline, TModule* module)
    : TEdit(parent, id, text, x, y, w, h, textLimit, multiline != 0, module) {
    SetAcceleratorTable(kFieldKeys);
}

bool TMyEdit::PreProcessMsg(MSG& msg) {
    return TranslateFieldKeys(*this, msg);
}

TResult TMyEdit::EvCommand(uint id, HWND hWndCtl, uint notifyCode) {
    if (isCommand(hWndCtl, notifyCode)) {
        if (id == CM_NEXTENTER) {
            NextTab();
            return 0;
        }
        if (id == CM_PREVENTER) {
            PrevTab();
            return 0;
        }
    }
    return TEdit::EvCommand(id, hWndCtl, notifyCode);
}

void TMyEdit::EvSetFocus(HWND lostFocus) {
    TEdit::EvSetFocus(lostFocus);
    // Comes after the base handler, so that nothing the base does on gaining the focus undoes the
    // selection.
    SendMessage(EM_SETSEL, 0, kSelectAllEnd);
}

TMyComboBox::TMyComboBox(TWindow* parent, int id, int x, int y, int w, int h, uint32 style, uint textLimit,
                         TModule* module)
    : TComboBox(parent, id, x, y, w, h, style, textLimit, module) {
    SetAcceleratorTable(kFieldKeys);
}

bool TMyComboBox::PreProcessMsg(MSG& msg) {
    return TranslateFieldKeys(*this, msg);
}

TResult TMyComboBox::EvCommand(uint id, HWND hWndCtl, uint notifyCode) {
    if (isCommand(hWndCtl, notifyCode)) {
        if (id == CM_NEXTENTER) {
            NextTab();
            return 0;
        }
        if (id == CM_PREVENTER) {
            PrevTab();
            return 0;
        }
    }
    return TComboBox::EvCommand(id, hWndCtl, notifyCode);
}
