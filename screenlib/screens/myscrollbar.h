#pragma once
// TMyScrollBar: a scroll bar that tells its parent about letter keys
// (24023, the key kept in lastKey), so a list beside it can jump to a letter.

#include "platform/owl/scrollbar.h"

#include <cstdint>

enum : unsigned {
    CM_SCROLLBAR_KEY = 24023,
};

class TMyScrollBar : public TScrollBar {
public:
    // Its cursor is cursor resource 1 of its module.
    TMyScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool isHScrollBar,
                 TModule* module = nullptr);

    void SetupWindow() override;
    // A letter (A-Z, a-z) is kept and 24023 posted to the parent; then the
    // usual handling.
    void EvKeyDown(uint key, uint repeatCount, uint flags) override;

    std::int16_t lastKey = 0;
};
