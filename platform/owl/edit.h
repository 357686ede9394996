#pragma once
// TEdit: a single-line edit field. Typing replaces the selection, within
// the text limit; the parent hears EN_CHANGE, synchronously, after every
// change of the text, whether typed or set by the program. EM_SETSEL takes
// the start in the first parameter and the end in the second; an end beyond
// the text (or -1) means its end, a start of -1 removes the selection.

#include "platform/owl/static.h"

#include <string>

class TEdit : public TStatic {
public:
    // textLimit counts the terminating NUL (0: the default of 30000 characters).
    TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, uint textLimit = 0,
          bool multiline = false, TModule* module = nullptr);
    TEdit(TWindow* parent, int resourceId, uint textLimit = 0, TModule* module = nullptr);

    void SetText(const char* str) override;
    void GetSelection(uint& start, uint& end) const;
    void SetSelection(uint start, uint end);
    // Characters the user may type (not counting the NUL).
    void LimitText(uint chars);
    uint GetLimit() const { return limit_; }
    // Replaces the selection, as typing would (EN_CHANGE follows).
    void Insert(const char* str);
    bool IsModified() const { return modified_; }
    void ClearModify() { modified_ = false; }
    uint GetCaret() const { return caret_; }

    const char* GetClassName() const override { return "EDIT"; }
    static constexpr uint kDefaultLimit = 30000;

protected:
    TResult WindowProc(uint msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    void SetupWindow() override;

private:
    std::string Text() const;
    // Replaces [from, to) with s when the limit allows; false when refused.
    bool Replace(uint from, uint to, const std::string& s, bool byUser);
    void SetSel(uint anchor, uint caret);
    void KeepCaretVisible();
    int WidthOf(const std::string& s) const;
    uint PositionAt(int x) const;
    std::string Shown() const; // '*' for passwords

    uint limit_ = kDefaultLimit;
    uint anchor_ = 0, caret_ = 0;
    uint scroll_ = 0; // first byte shown
    bool modified_ = false;
    bool dragging_ = false;
};
