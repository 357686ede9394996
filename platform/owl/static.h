#pragma once
// TStatic: a static text, left-aligned (wrapped at blanks), centred or
// right-aligned by its style, drawn on its parent's face. With SS_ICON the
// text names an icon of the window's module by number ("#100").

#include "platform/owl/control.h"

class TStatic : public TControl {
public:
    TStatic(TWindow* parent, int id, const char* title, int x, int y, int w, int h, uint textLimit = 0,
            TModule* module = nullptr);
    TStatic(TWindow* parent, int resourceId, uint textLimit = 0, TModule* module = nullptr);

    // Text of at most maxChars - 1 bytes and the NUL; returns its length.
    int GetText(char* str, int maxChars) const { return GetWindowText(str, maxChars); }
    int GetTextLen() const { return GetWindowTextLength(); }
    virtual void SetText(const char* str);
    void Clear() { SetText(""); }
    uint TextLimit = 0; // counting the NUL; 0: no limit

    const char* GetClassName() const override { return "STATIC"; }

protected:
    TResult WindowProc(uint msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;

private:
    void DrawIcon(TDC& dc) const;
};

// The Borland static text: a static with the same alignment styles.
class TBorStatic : public TStatic {
public:
    using TStatic::TStatic;
    const char* GetClassName() const override { return "BorStatic"; }
};
