#pragma once
// TComboBox: a drop-down combo box, an edit part over a list that drops
// below it. The height given when it is made includes the dropped list; the
// closed box is one row high. The parent hears CBN_EDITCHANGE after every
// edit the user makes in the edit part and CBN_SELCHANGE when the user picks
// a row (mouse, or the arrow keys in the edit part); changes the program
// makes (rows added, inserted or deleted, a selection or a text set) send
// neither. Setting the selection puts the row's text into the edit part;
// typing leaves the selected row selected.

#include "platform/owl/control.h"

#include <memory>
#include <string>
#include <vector>

class TComboEdit;
class TComboList;

class TComboBox : public TControl {
public:
    // textLimit counts the terminating NUL (0: no limit of its own).
    TComboBox(TWindow* parent, int id, int x, int y, int w, int h, uint32 style, uint textLimit,
              TModule* module = nullptr);
    TComboBox(TWindow* parent, int resourceId, uint textLimit = 0, TModule* module = nullptr);
    ~TComboBox() override;

    int AddString(const char* str);
    int InsertString(const char* str, int index);
    int DeleteString(int index);
    void ClearList();
    int GetCount() const { return static_cast<int>(rows_.size()); }
    int GetString(char* str, int index) const;
    int GetStringLen(int index) const;
    int FindString(const char* find, int indexStart) const;
    int GetSelIndex() const { return sel_; }
    int SetSelIndex(int index);
    int SetSelString(const char* find, int indexStart);
    // The edit part's text.
    int GetText(char* str, int maxChars) const;
    int GetTextLen() const;
    void SetText(const char* str);
    void Clear() { SetText(""); }
    void SetEditSel(uint start, uint end);
    void ShowList(bool show = true);
    void HideList() { ShowList(false); }
    bool GetDroppedState() const { return dropped_; }
    uint TextLimit = 0;

    // The edit part, for its messages (null before creation).
    HWND GetEditHandle() const;
    const char* GetClassName() const override { return "COMBOBOX"; }

protected:
    TResult WindowProc(uint msg, WPARAM wParam, LPARAM lParam) override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;
    void SetupWindow() override;

private:
    friend class TComboEdit;
    friend class TComboList;
    int ClosedHeight() const;
    void Layout();
    void SetEditText(const std::string& text); // no CBN_EDITCHANGE
    void UserChoose(int index);
    void UserStep(int delta);
    void CloseUp();

    std::vector<std::string> rows_;
    int sel_ = -1;
    int dropHeight_ = 0;
    bool dropped_ = false;
    bool quiet_ = false; // the program is changing the edit part
    std::unique_ptr<TComboEdit> edit_;
    std::unique_ptr<TComboList> list_;
};
