#include "screenlib/screens/myscrollbar.h"

#include "platform/win/msg.h"

#include <cctype>

TMyScrollBar::TMyScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool isHScrollBar,
                           TModule* module)
    : TScrollBar(parent, id, x, y, w, h, isHScrollBar, module) {}

void TMyScrollBar::SetupWindow() {
    TScrollBar::SetupWindow();
    SetCursor(GetModule(), TResId(1));
}

void TMyScrollBar::EvKeyDown(uint key, uint repeatCount, uint flags) {
    if (key < 0x80 && std::isalpha(static_cast<int>(key))) {
        lastKey = static_cast<std::int16_t>(key);
        if (Parent && Parent->HWindow)
            Parent->PostMessage(WM_COMMAND, CM_SCROLLBAR_KEY, 0);
    }
    TScrollBar::EvKeyDown(key, repeatCount, flags);
}
