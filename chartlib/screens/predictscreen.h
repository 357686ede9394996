#pragma once
// TMyPredictingScreen: the page of the day-by-day prediction. The user picks
// a saved person on the prediction panel (TMyPredictDialog) and a day on the
// date panel (TMyDialogGetDate); the page casts the birth chart and the sky
// of that day hour by hour, finds the transit aspects to the natal points
// with the span of hours in which each holds, hands them to the table
// (TMyPredictTableWindow) and the wheel (TMyPredictGorWindow), and fills the
// text pane with one topic per aspect ("HAP000" on a day without one). Every
// calculation also finds the next day with a transit aspect to a natal
// planet, which 24188 moves to. Its help topic is "HELP07".
//
// Program thread only. Children missing from the object base are left out;
// without a person the page calculates nothing and prints no header. The
// page owns the aspect arrays; the table and the wheel keep pointers into
// them.

#include "chartlib/screens/chartscreen.h"
#include "chartlib/screens/prediction.h"

#include <cstdint>
#include <memory>
#include <string>

class TMyDialogGetDate;
class TMyPredictGorWindow;
class TMyPredictTableWindow;
class TMyStaticTextWindow;
class TMyUserInfo;

class TMyPredictingScreen : public TMyChartScreen {
public:
    static constexpr const char* kClassName = "TMyPredictingScreen";
    static TStreamableBase* build() { return new TMyPredictingScreen(StreamingCtor{}); }
    static constexpr const char* HelpTopicName = "HELP07";
    static constexpr unsigned CM_NEXT_ASPECT_DAY = 24188;
    // Numbered texts of the printed header.
    static constexpr int kTitleText = 155, kNameText = 44, kDateText = 117;
    // After a search of more days than this the music is switched off and on.
    static constexpr int kLongSearch = 5;

    TMyPredictingScreen(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    // Destroys the window, frees the person and releases the engine's aspect grid.
    ~TMyPredictingScreen() override;

    // Not printable; the help topic; today's date (local time).
    void SetupWindow() override;
    void SetChildData() override;
    bool PreProcessMsg(MSG& msg) override;

    // The day of the date panel (or `day`, `month`, `year`), its next
    // notable day, its aspects into the table, the wheel and the text pane.
    void Calculate() override;
    // The date panel on the day the last search found, then Calculate.
    void SetNextUnordDay();
    // Moves the prediction date to the first day after the first birthday
    // when it lies before it; whether it did. 0 without a person.
    int CheckBirthDate();
    void DisableButGetDial() override;
    void EnableButGetDial() override;

    bool hasHeader() const override { return person != nullptr; }
    int Height1Page(TDC& dc) override;
    int Print1Page(TDC& dc, int y, TRect& rect) override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    // Makes the person palette the screen palette before the base part.
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    // The screen parameters, then the seven names in record order.
    static TMyPredictingScreen* import(const char* name, const char* text, int& pos, TWindow* parent);

    // The prediction date and the day the last search found.
    CalendarDate date;
    CalendarDate searchDate;
    int searchDays = 0; // days the last search examined
    // What the last calculation found; the arrays are shared with the
    // table and the wheel.
    PredictionDay day;

    // Object names in record order; empty for none.
    std::string nameStaticName, tableName, wheelName, textPaneName, panelName, textMenuName, datePanelName;
    TMyStaticTextWindow* nameStatic = nullptr; // children, or null
    TMyPredictTableWindow* table = nullptr;
    TMyPredictGorWindow* wheel = nullptr;
    TMyDialogGetDate* datePanel = nullptr;

    // A copy of the panel's last-used person; null until it was confirmed.
    std::unique_ptr<TMyUserInfo> person;

protected:
    explicit TMyPredictingScreen(StreamingCtor s);

private:
    void clearPage();
    void openPanel() override;
    void panelConfirmed() override;
    void showMapParts(bool show) override;
    // The static texts "PSTAT1" to "PSTAT5" (from `first`) shown or hidden.
    void showStaticTexts(bool show, int first = 1);
    void dateFromPanel();
    void dateToPanel();
    void fillChildren();
};
