#pragma once
// Stand-ins for the Borland custom controls that dialog templates name: the
// dialog class "bordlg" (a standard dialog on the grey face), "BorShade"
// (frames and lines) and "BorStatic" (static.h). They are always available;
// EnableBWCC records that the application asked for them.

#include "platform/owl/control.h"

// The low bits of a "BorShade" style: 1 a sunken group frame, 6 a raised
// one; 2 and 4 horizontal lines, 3 and 5 vertical ones. Others follow the
// control's shape (wider than high: a horizontal line).
class TBorShade : public TControl {
public:
    TBorShade(TWindow* parent, int id, int x, int y, int w, int h, uint32 style, TModule* module = nullptr);
    TBorShade(TWindow* parent, int resourceId, TModule* module = nullptr);
    const char* GetClassName() const override { return "BorShade"; }

    enum class Kind { SunkenFrame, RaisedFrame, HorizontalLine, VerticalLine };
    static Kind KindOf(uint32 style, int width, int height);

protected:
    void Paint(TDC& dc, bool erase, TRect& rect) override;
};

void EnableBWCC(bool enable = true);
bool BWCCEnabled();
