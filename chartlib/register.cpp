#include "chartlib/register.h"

#include "chartlib/screens/charttable.h"
#include "chartlib/screens/chartwheel.h"
#include "chartlib/screens/compatscreen.h"
#include "chartlib/screens/personpanel.h"
#include "chartlib/screens/persscreen.h"
#include "chartlib/screens/perstxtwindow.h"
#include "chartlib/screens/predictscreen.h"
#include "screenlib/screens/window_textform.h"

namespace {

// What the text forms expect, for their messages.
constexpr char kGlyphMenu[] = "the window parameters, then the name of the glyph menu";
constexpr char kPersTable[] = "the window parameters, then the names of the planet, aspect, cusp (1 to 6), "
                              "cusp (7 to 12) and angle-aspect menus";
constexpr char kWindow[] = "the window parameters";
constexpr char kCompatPage[] = "the screen parameters, then the names of the first person's label, the "
                               "partner's label, the table, the wheel, the text pane, the person panel and "
                               "the text menu";
constexpr char kPredictPage[] =
    "the screen parameters, then the names of the name label, the table, the wheel, "
    "the text pane, the person panel, the text menu and the date panel";
constexpr char kTextPane[] = "the window parameters, then the name of the text window";
constexpr char kPersonScreen[] =
    "the screen parameters, then the names of the name label, table, wheel, text "
    "pane, person panel and text menu";
constexpr char kCompatTable[] = "the window parameters, then the names of the planet and aspect menus";

template <class T> constexpr TStoredClass stored(TTextFormFn textForm = nullptr) {
    return {T::kClassName, &T::build, 1, textForm};
}

// A new stored class of the library is one line here.
constexpr TStoredClass kClasses[] = {
    // the chart wheels
    stored<TMyPersGorWindow>(&windowTextForm<TMyPersGorWindow, kGlyphMenu>),
    stored<TMyPredictGorWindow>(&windowTextForm<TMyPredictGorWindow, kGlyphMenu>),
    stored<TMyCompatGorWindow>(&windowTextForm<TMyCompatGorWindow, kGlyphMenu>),
    // the chart tables
    stored<TMyPersTableWindow>(&windowTextForm<TMyPersTableWindow, kPersTable>),
    stored<TMyCompatTableWindow>(&windowTextForm<TMyCompatTableWindow, kCompatTable>),
    stored<TMyPredictTableWindow>(&windowTextForm<TMyPredictTableWindow, kGlyphMenu>),
    // the person panels
    stored<TMyPersonDialog>(&windowTextForm<TMyPersonDialog, kWindow>),
    stored<TMyPredictDialog>(&windowTextForm<TMyPredictDialog, kWindow>),
    stored<TMyCompatDialog>(&windowTextForm<TMyCompatDialog, kWindow>),
    // the text pane of the chart pages
    stored<TMyPersTxtWindow>(&windowTextForm<TMyPersTxtWindow, kTextPane>),
    // the chart pages
    stored<TMyPersonScreen>(&windowTextForm<TMyPersonScreen, kPersonScreen>),
    stored<TMyCompatScreen>(&windowTextForm<TMyCompatScreen, kCompatPage>),
    stored<TMyPredictingScreen>(&windowTextForm<TMyPredictingScreen, kPredictPage>),
};

} // namespace

std::span<const TStoredClass> chartLibClasses() {
    return kClasses;
}

void registerChartLibClasses() {
    registerStoredClasses(kClasses);
}

namespace {
struct Registration {
    Registration() { registerChartLibClasses(); }
} registration;
} // namespace
