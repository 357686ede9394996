#pragma once
// The program's resources as data: the start-up strings, the dialog
// templates, the cursors, the icon and the accelerator table.

#include "platform/win/resource.h"

namespace vexmoor {

// The whole set, built once; it lives until the program ends.
const platform::win::ResourceSet& resources();

// Pictures of cursors 1 to 6 (an empty picture for other ids) and of icon 1.
platform::win::CursorResource cursorPicture(int id);
platform::win::IconResource iconPicture();

// Command ids of the accelerator table: next and previous input field.
enum : unsigned { CM_NEXTENTER = 102, CM_PREVENTER = 101 };

} // namespace vexmoor
