#include "chartlib/register.h"

namespace {

// A new stored class of the library is one line here, as
// {T::kClassName, &T::build, 1, textForm or nullptr}. The list is empty
// until the chart pages are built.
constexpr std::span<const TStoredClass> kClasses{};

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
