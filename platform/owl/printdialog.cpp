/*
 * Supplies two printing dialogs: a prompt laid out in code and a progress box made from the
 * program's own template. Both set their texts after TDialog::SetupWindow. The progress box runs
 * its template texts through fillIn and keeps the page text as a pattern, which SetPage fills anew
 * for each page. Its Cancel does not close it but passes the job's DC to TPrinter.
 */
#include "platform/owl/printdialog.h"

#include "platform/owl/control.h"
#include "platform/owl/printer.h"

namespace {

using platform::win::DialogItem;
using platform::win::DialogTemplate;

DialogItem item(const char* cls, int id, DWORD style, int x, int y, int cx, int cy, const char* text) {
    DialogItem i;
    i.className = cls;
    i.id = id;
    i.style = WS_CHILD | WS_VISIBLE | style;
    i.x = x;
    i.y = y;
    i.cx = cx;
    i.cy = cy;
    i.text = text;
    return i;
}

// The prompt, in pixels, centred on the screen.
DialogTemplate promptTemplate() {
    constexpr int w = 300, h = 120;
    DialogTemplate t;
    t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
    t.caption = "Imprimir";
    t.cx = w;
    t.cy = h;
    t.x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    t.y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    // The two labels share the id -1 because nothing looks them up. The device and port texts
    // start empty and are set in SetupWindow; SS_NOPREFIX keeps an '&' in a printer's name
    // visible.
    t.items = {
        item("STATIC", -1, SS_LEFT, 12, 12, 84, 16, "Impressora:"),
        item("STATIC", TPrintDialog::kDeviceId, SS_LEFT | SS_NOPREFIX, 100, 12, 188, 16, ""),
        item("STATIC", -1, SS_LEFT, 12, 34, 84, 16, "Destino:"),
        item("STATIC", TPrintDialog::kPortId, SS_LEFT | SS_NOPREFIX, 100, 34, 188, 40, ""),
        item("BUTTON", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 68, 84, 76, 24, "OK"),
        item("BUTTON", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 156, 84, 76, 24, "Cancelar"),
    };
    return t;
}

} // namespace

namespace platform::owl {

// Goes through the pattern once and does not scan inserted text again, so a title containing "%d"
// comes out unchanged. "%s: %s" with the single text "A" gives "A: ", and a '%' at the very end is
// copied.
std::string fillIn(const std::string& pattern, const std::vector<std::string>& texts, int number) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        char n = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (c == '%' && n == 's') {
            if (next < texts.size())
                out += texts[next++];
            ++i;
        } else if (c == '%' && n == 'd') {
            out += std::to_string(number);
            ++i;
        } else if (c == '%' && n == '%') {
            out += '%';
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace platform::owl

TPrintDialog::TPrintDialog(TWindow* parent, TData& data, TModule* module)
    : TDialog(parent ? parent->HWindow : nullptr, promptTemplate(), module), Data(data) {}

void TPrintDialog::SetupWindow() {
    TDialog::SetupWindow();
    SetDlgItemText(kDeviceId, Data.Device.c_str());
    SetDlgItemText(kPortId, Data.Port.c_str());
}

TPrinterAbortDlg::TPrinterAbortDlg(TWindow* parent, TResId resId, const char* title, const char* device,
                                   const char* port, HDC prnDC, TModule* module)
    : TDialog(parent, resId, module), title_(title ? title : ""), device_(device ? device : ""),
      port_(port ? port : ""), prnDC_(prnDC) {}

void TPrinterAbortDlg::SetupWindow() {
    TDialog::SetupWindow();
    auto fill = [this](int id, const std::vector<std::string>& texts) {
        if (!GetDlgItem(id))
            return; // another program's template may lack it
        // The buffer limits the template's text to 255 bytes, not the filled result, which is a
        // std::string.
        char buf[256];
        GetDlgItemText(id, buf, sizeof buf);
        SetDlgItemText(id, platform::owl::fillIn(buf, texts).c_str());
    };
    fill(kTitleId, {title_});
    fill(kDeviceId, {device_, port_});
    // The page text is saved before anything is put into it: after the first SetPage the control
    // shows a number and the "%d" is gone.
    if (GetDlgItem(kPageId)) {
        char buf[256];
        GetDlgItemText(kPageId, buf, sizeof buf);
        pagePattern_ = buf;
    }
}

// Does nothing before the window exists or when the template has no page text.
void TPrinterAbortDlg::SetPage(int page) {
    if (HWindow && GetDlgItem(kPageId))
        SetDlgItemText(kPageId, platform::owl::fillIn(pagePattern_, {}, page).c_str());
}

// Does not call TDialog's version, so the box stays open; Print deletes it when the job has wound
// up. Disabling the button keeps it from being pressed twice.
void TPrinterAbortDlg::CmCancel() {
    TPrinter::SetUserAbort(prnDC_);
    if (HWND b = GetDlgItem(IDCANCEL))
        ::EnableWindow(b, FALSE);
}
