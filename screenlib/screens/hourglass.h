#pragma once
// Hourglass: the system's wait cursor while a command works; the previous
// cursor is put back when it goes. Program thread only.

#include "platform/win/cursor.h"

class Hourglass {
public:
    Hourglass() : previous_(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}
    ~Hourglass() { ::SetCursor(previous_); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    HCURSOR previous_;
};
