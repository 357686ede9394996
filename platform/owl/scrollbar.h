#pragma once
// TScrollBar: the scroll bar control, horizontal or vertical: a range, a
// position within it and a thumb that shows the position. A click on the
// bar before or after the thumb moves the position by a page and tells the
// parent with WM_HSCROLL or WM_VSCROLL (SB_PAGEUP / SB_PAGEDOWN in the first
// parameter, the control's handle in the second), sent at once.

#include "platform/owl/control.h"

enum : UINT {
    WM_HSCROLL = 0x0114,
    WM_VSCROLL = 0x0115,
};
enum : UINT { SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3 };
inline constexpr DWORD SBS_HORZ = 0x0;
inline constexpr DWORD SBS_VERT = 0x1;

class TScrollBar : public TControl {
public:
    TScrollBar(TWindow* parent, int id, int x, int y, int w, int h, bool isHScrollBar,
               TModule* module = nullptr);

    // min > max is taken as max..min; the position is kept within the range.
    void SetRange(int min, int max);
    void GetRange(int& min, int& max) const {
        min = min_;
        max = max_;
    }
    int GetPosition() const { return pos_; }
    void SetPosition(int pos);
    // Moves the position by delta within the range; returns the new position.
    int DeltaPos(int delta);

    int LineMagnitude = 1;
    int PageMagnitude = 10;

    const char* GetClassName() const override { return "SCROLLBAR"; }
    void EvLButtonDown(uint modKeys, TPoint& point) override;

protected:
    void Paint(TDC& dc, bool erase, TRect& rect) override;

private:
    bool horizontal() const { return !(Attr.Style & SBS_VERT); }
    // The thumb's rectangle in client coordinates.
    TRect thumb() const;

    int min_ = 0, max_ = 100, pos_ = 0;
};
