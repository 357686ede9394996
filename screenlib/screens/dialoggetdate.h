#pragma once
// TMyDialogGetDate: the stored panel of one date. Three fields (day, month,
// year) placed by code over the panel's picture, spin commands that step a
// part by one with carry-over into its neighbours, a minimum date (1 January
// 1900), and the panel's child menus holding the calculate and next-day
// buttons, hidden until the page allows them.
//
// Dates follow the Gregorian calendar (screenlib/base/calendar.h). One
// thread: everything runs in the panel's message handling.

#include "screenlib/screens/mywindow.h"

#include <cstdint>
#include <memory>

class TFont;
class TMyEdit;

enum : unsigned {
    CM_CALCULATE = 24036,
    CM_DAY_DOWN = 24112,
    CM_DAY_UP = 24113,
    CM_MONTH_DOWN = 24114,
    CM_MONTH_UP = 24115,
    CM_YEAR_DOWN = 24116,
    CM_YEAR_UP = 24117,
    CM_NEXT_ASPECT_DAY = 24188,
};

class TMyDialogGetDate : public TMyWindow {
public:
    static constexpr const char* kClassName = "TMyDialogGetDate";
    static TStreamableBase* build() { return new TMyDialogGetDate(StreamingCtor{}); }

    static constexpr int kDayId = 101, kMonthId = 102, kYearId = 103;

    TMyDialogGetDate(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyDialogGetDate() override;

    // Makes the font and the three fields, sets the window up, hides the
    // buttons and shows today's date (local time) with the focus on the day.
    void SetupWindow() override;

    // Writes day, month and year into the fields and repaints the panel.
    void setDate();
    // Reads the fields into day, month and year; returns the year.
    int getDate();
    // Normalises the date into the calendar, no earlier than the minimum,
    // and shows it. A day or month below 1 counts as 0: the last day of the
    // month before, and December of the year before.
    void Checkdate();
    // The minimum date when the date lies before it (shown); whether it did.
    bool CheckMinDate();
    // Hide or show every child menu holding the calculate or the next-day button.
    void DisableBut();
    void EnableBut();
    // Applies the buttons' state to menus loaded after set-up.
    void SetChildData() override;

    // The spin commands step the date read from the fields; other messages
    // get the stored window's answer.
    bool PreProcessMsg(MSG& msg) override;
    TResult EvCommand(uint id, HWND hWndCtl, uint notifyCode) override;

    // While typing: a day outside 0..31 or a month outside 0..12 is reported
    // (message 7) with the field's text selected; a full field moves the focus on.
    void ENChangeDateD();
    void ENChangeDateM();
    void ENChangeDateY();

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

    static TMyDialogGetDate* import(const char* name, const char* text, int& pos, TWindow* parent);

    std::int16_t day = 0, month = 0, year = 0;
    std::int16_t minDay = 1, minMonth = 1, minYear = 1900;
    std::unique_ptr<TFont> font; // the fields' font, made at set-up
    TMyEdit* dayEdit = nullptr;  // the fields are children: the window tree deletes them
    TMyEdit* monthEdit = nullptr;
    TMyEdit* yearEdit = nullptr;

protected:
    explicit TMyDialogGetDate(StreamingCtor s) : TMyWindow(s) {}

private:
    void showMenus(bool show);
    bool buttonsShown_ = false; // EnableBut came after the last DisableBut
    // Reports a wrong part: its text selected, message 7, the focus back.
    void reportField(TMyEdit* field);
};
