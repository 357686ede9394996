#pragma once
// The stored classes of this library (program state, object base, screen
// objects and the atlas), listed in register.cpp.

#include "screenlib/base/storedclass.h"

#include <span>

// Every stored class of the library, in no particular order.
std::span<const TStoredClass> screenLibClasses();

// Registers the classes with the stream registry. Runs when the library
// loads; calling it again is harmless.
void registerScreenLibClasses();
