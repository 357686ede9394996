#include "screenlib/screens/dialoggetdate.h"

#include "platform/owl/gdiobject.h"
#include "platform/rtl/clock.h"
#include "platform/win/styles.h"
#include "screenlib/base/calendar.h"
#include "screenlib/screens/myedit.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/mymessagebox.h"

#include <string>

namespace {

constexpr int kTitleMessage = 6, kButtonMessage = 1, kDateMessage = 7;
constexpr uint kSelectAll = 255;

TMyEdit* makeField(TWindow* panel, int id, int x, int w, uint limit, HFONT font) {
    auto* field = new TMyEdit(panel, id, "", x, 8, w, 21, limit, 0);
    field->SetWindowFont(font, false);
    return field;
}

void setNumber(TMyEdit* field, int n) {
    if (field)
        field->SetText(std::to_string(n).c_str());
}

} // namespace

TMyDialogGetDate::TMyDialogGetDate(TWindow* parent, const char* title, TModule* module)
    : TMyWindow(parent, title, module) {}

TMyDialogGetDate::~TMyDialogGetDate() {
    // The fields borrow the font: their screen windows go first.
    Destroy();
}

void TMyDialogGetDate::SetupWindow() {
    font = makeFieldFont();
    dayEdit = makeField(this, kDayId, 47, 25, 3, *font);
    monthEdit = makeField(this, kMonthId, 164, 25, 3, *font);
    yearEdit = makeField(this, kYearId, 267, 45, 5, *font);
    TMyWindow::SetupWindow();
    DisableBut();
    const platform::rtl::LocalDateTime now = platform::rtl::localNow();
    day = static_cast<std::int16_t>(now.day);
    month = static_cast<std::int16_t>(now.month);
    year = static_cast<std::int16_t>(now.year);
    setDate();
    if (dayEdit->HWindow)
        dayEdit->SetFocus();
}

void TMyDialogGetDate::SetChildData() {
    // Menus loaded by name come after set-up: they start hidden too.
    showMenus(buttonsShown_);
}

void TMyDialogGetDate::setDate() {
    setNumber(dayEdit, day);
    setNumber(monthEdit, month);
    setNumber(yearEdit, year);
    if (HWindow)
        Invalidate(true);
}

int TMyDialogGetDate::getDate() {
    if (dayEdit)
        day = fieldNumber(*dayEdit);
    if (monthEdit)
        month = fieldNumber(*monthEdit);
    if (yearEdit)
        year = fieldNumber(*yearEdit);
    return year;
}

void TMyDialogGetDate::Checkdate() {
    int d = day, m = month, y = year;
    normalizeDate(d, m, y);
    day = static_cast<std::int16_t>(d);
    month = static_cast<std::int16_t>(m);
    year = static_cast<std::int16_t>(y);
    CheckMinDate();
    setDate();
}

bool TMyDialogGetDate::CheckMinDate() {
    const bool before = year != minYear     ? year < minYear
                        : month != minMonth ? month < minMonth
                                            : day < minDay;
    if (!before)
        return false;
    day = minDay;
    month = minMonth;
    year = minYear;
    setDate();
    return true;
}

void TMyDialogGetDate::showMenus(bool show) {
    ForEach([show](TWindow& child) {
        auto* menu = dynamic_cast<TMyMenu*>(&child);
        if (menu && (menu->ButtonWithId(CM_CALCULATE) || menu->ButtonWithId(CM_NEXT_ASPECT_DAY)))
            menu->ShowWindow(show ? SW_SHOW : SW_HIDE);
    });
    if (HWindow)
        Invalidate(true);
}

void TMyDialogGetDate::DisableBut() {
    buttonsShown_ = false;
    showMenus(false);
}

void TMyDialogGetDate::EnableBut() {
    buttonsShown_ = true;
    showMenus(true);
}

bool TMyDialogGetDate::PreProcessMsg(MSG& msg) {
    const bool handled = TMyWindow::PreProcessMsg(msg);
    if (handled || msg.message != WM_COMMAND)
        return handled;
    int dd = 0, dm = 0, dy = 0;
    switch (msg.wParam) {
    case CM_DAY_DOWN:
        dd = -1;
        break;
    case CM_DAY_UP:
        dd = 1;
        break;
    case CM_MONTH_DOWN:
        dm = -1;
        break;
    case CM_MONTH_UP:
        dm = 1;
        break;
    case CM_YEAR_DOWN:
        dy = -1;
        break;
    case CM_YEAR_UP:
        dy = 1;
        break;
    default:
        return false;
    }
    getDate();
    day = static_cast<std::int16_t>(day + dd);
    month = static_cast<std::int16_t>(month + dm);
    year = static_cast<std::int16_t>(year + dy);
    Checkdate();
    return true;
}

TResult TMyDialogGetDate::EvCommand(uint id, HWND hWndCtl, uint notifyCode) {
    if (hWndCtl && notifyCode == EN_CHANGE) {
        if (dayEdit && id == kDayId && hWndCtl == dayEdit->HWindow) {
            ENChangeDateD();
            return 0;
        }
        if (monthEdit && id == kMonthId && hWndCtl == monthEdit->HWindow) {
            ENChangeDateM();
            return 0;
        }
        if (yearEdit && id == kYearId && hWndCtl == yearEdit->HWindow) {
            ENChangeDateY();
            return 0;
        }
    }
    return TMyWindow::EvCommand(id, hWndCtl, notifyCode);
}

void TMyDialogGetDate::reportField(TMyEdit* field) {
    field->SetSelection(0, kSelectAll);
    MyMessageBox(this, kTitleMessage, kButtonMessage, kDateMessage);
    if (field->HWindow)
        field->SetFocus();
}

void TMyDialogGetDate::ENChangeDateD() {
    const int d = fieldNumber(*dayEdit);
    if (d < 0 || d > 31)
        reportField(dayEdit);
    else if (dayEdit->GetWindowTextLength() >= 2)
        selectAllAndFocus(monthEdit);
}

void TMyDialogGetDate::ENChangeDateM() {
    const int m = fieldNumber(*monthEdit);
    if (m < 0 || m > 12)
        reportField(monthEdit);
    else if (monthEdit->GetWindowTextLength() >= 2)
        selectAllAndFocus(yearEdit);
}

void TMyDialogGetDate::ENChangeDateY() {
    if (fieldNumber(*yearEdit) >= 1900)
        selectAllAndFocus(dayEdit);
}

void TMyDialogGetDate::Read(ipstream& is, std::uint32_t) {
    day = month = year = 0;
    minDay = minMonth = 1;
    minYear = 1900;
    font.reset();
    dayEdit = monthEdit = yearEdit = nullptr;
    buttonsShown_ = false;
    readMyWindowBase(is);
}

void TMyDialogGetDate::Write(opstream& os) const {
    writeMyWindowBase(os);
}

TMyDialogGetDate* TMyDialogGetDate::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto w = std::make_unique<TMyDialogGetDate>(nullptr);
    if (getParam(w.get(), name, text, pos, parent))
        return nullptr;
    return w.release();
}
