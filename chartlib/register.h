#pragma once
// The stored classes of the chart library, listed in register.cpp.

#include "screenlib/base/storedclass.h"

#include <span>

// Every stored class of the library, in no particular order.
std::span<const TStoredClass> chartLibClasses();

// Registers the classes with the stream registry. Runs when the library
// loads; calling it again is harmless.
void registerChartLibClasses();
