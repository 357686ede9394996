#pragma once
// TListBox: a list of texts with one selected row (-1: none). Rows keep the
// order they were added in, unless the style sorts them. The parent hears
// LBN_SELCHANGE (with LBS_NOTIFY) only when the user changes the selection
// by mouse or keys, never for a selection set by the program.
//
// FindString(start, text): the first row after `start` (wrapping round to
// the beginning; -1 searches from the first row) whose text begins with
// `text`, ignoring case; an empty text matches every row.
//
// With WS_VSCROLL a scroll bar shows when the rows do not fit: its arrows
// move by a row, a click beside the thumb by a page.

#include "platform/owl/control.h"

#include <string>
#include <vector>

class TListBox : public TControl {
public:
    TListBox(TWindow* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);
    TListBox(TWindow* parent, int resourceId, TModule* module = nullptr);

    int AddString(const char* str);
    int InsertString(const char* str, int index); // -1: at the end
    int DeleteString(int index);
    void ClearList();
    int GetCount() const;
    int FindString(const char* find, int indexStart) const;
    int FindStringExact(const char* find, int indexStart) const;
    // Copies row `index` into str (which must hold GetStringLen + 1 bytes).
    int GetString(char* str, int index) const;
    int GetStringLen(int index) const;
    int GetSelIndex() const;
    int SetSelIndex(int index);
    int GetSelString(char* str, int maxChars) const;
    int SetSelString(const char* find, int indexStart);
    int GetTopIndex() const { return top_; }
    int SetTopIndex(int index);

    const char* GetClassName() const override { return "LISTBOX"; }

protected:
    TResult WindowProc(uint msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    // A row chosen by the user (click or key); the default notifies the parent.
    virtual void UserSelected(int index);
    int RowHeight() const;
    int RowAt(int y) const;
    int VisibleRows() const;
    void EnsureVisible(int index);
    // With WS_VSCROLL and more rows than room, a scroll bar at the right edge.
    bool HasBar() const;
    TRect BarRect() const;
    void ScrollTo(int top);

    std::vector<std::string> rows_;
    int sel_ = -1;
    int top_ = 0;

private:
    bool tracking_ = false;
};
