#include "chartlib/register.h"

#include "chartlib/screens/chartwheel.h"
#include "screenlib/screens/window_textform.h"

namespace {

// What the text forms expect, for their messages.
constexpr char kWheel[] = "the window parameters, then the name of the glyph menu";

template <class T> constexpr TStoredClass stored(TTextFormFn textForm = nullptr) {
    return {T::kClassName, &T::build, 1, textForm};
}

// A new stored class of the library is one line here.
constexpr TStoredClass kClasses[] = {
    // the chart wheels
    stored<TMyPersGorWindow>(&windowTextForm<TMyPersGorWindow, kWheel>),
    stored<TMyPredictGorWindow>(&windowTextForm<TMyPredictGorWindow, kWheel>),
    stored<TMyCompatGorWindow>(&windowTextForm<TMyCompatGorWindow, kWheel>),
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
