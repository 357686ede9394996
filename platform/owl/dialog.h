#pragma once
// TDialog: a dialog made from a template of its module, laid out in dialog
// units of the template's font (x * average character width / 4,
// y * character height / 8; the template's size is that of the client
// area). Create makes it modeless; Execute runs it modally and returns the
// id that closed it (IDOK, IDCANCEL or the program's own), or -1 when it
// cannot be made or the program quits meanwhile. The modal run keeps paint,
// timers and posted messages flowing, through the pre-processing chain, and
// gives input only to the dialog and what it owns; runs nest.
//
// A visible dialog is painted as soon as it is made, so that a notice shows
// while the program works without pumping messages.
//
// Template controls are made before SetupWindow runs: those the program
// attached an object to (a control made with its resource constructor) take
// that object; the others get objects of the dialog's own. An item style
// without window-style bits (the high word) gets the usual ones: visible,
// a tab stop for buttons, edits, list and combo boxes, a border for edits
// and list boxes, a scroll bar for list boxes. Give WS_CHILD
// with the class bits for a hidden control.
//
// Keys: Tab and the arrows move the focus, Enter presses the default button
// (IDOK when there is none), Escape is IDCANCEL. IDOK asks CanClose and
// closes with IDOK; IDCANCEL closes with IDCANCEL.

#include "platform/owl/control.h"
#include "platform/win/resource.h"

#include <memory>
#include <optional>
#include <vector>

class TDialog : public TWindow {
public:
    TDialog(TWindow* parent, TResId resId, TModule* module = nullptr);
    ~TDialog() override;

    bool Create() override;
    virtual int Execute();
    // In a modal run: ends it with retVal (the first call counts). Else
    // destroys the screen window.
    void Destroy(int retVal = 0) override;
    void CloseWindow(int retVal = IDOK) override;
    virtual void CmOk();
    virtual void CmCancel();

    bool PreProcessMsg(MSG& msg) override;
    TResult EvCommand(uint id, HWND hWndCtl, uint notifyCode) override;
    void EvClose() override;
    const char* GetClassName() const override;

    bool IsModal() const { return modal_; }
    TResId GetResId() const { return resId_; }
    const platform::win::DialogTemplate* GetTemplate() const;

    HWND GetDlgItem(int id) const { return ::GetDlgItem(HWindow, id); }
    void SetDlgItemText(int id, const char* text);
    int GetDlgItemText(int id, char* buf, int size) const;
    TResult SendDlgItemMessage(int id, uint msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // The first default push button's id, else IDOK.
    int GetDefaultId() const;

    // Dialog units of the template's font; valid once Create has begun.
    platform::win::DialogBase GetBaseUnits() const { return base_; }
    HFONT GetDialogFont() const { return font_; }
    TRect MapDialogRect(const TRect& dialogUnits) const;

protected:
    // A dialog from a template of its own in pixels, owned by a screen
    // window (or by none) rather than by a window object.
    TDialog(HWND owner, platform::win::DialogTemplate tmpl, TModule* module = nullptr);

    TResult WindowProc(uint msg, WPARAM wParam, LPARAM lParam) override;
    void ScreenWindowDestroyed(HWND hwnd) override;
    // The object for a template control nobody attached one to.
    virtual TControl* MakeControl(const platform::win::DialogItem& item);

private:
    void PrepareFont(const platform::win::DialogTemplate& t);
    void CreateControls();
    void FocusFirstControl();

    TResId resId_;
    std::optional<platform::win::DialogTemplate> own_; // in pixels
    HWND owner_ = nullptr;
    bool hasOwnerHandle_ = false;
    bool modal_ = false;
    HFONT font_ = nullptr; // owned; borrowed by the controls
    platform::win::DialogBase base_;
    std::vector<std::unique_ptr<TControl>> implicit_;
    std::vector<HWND> made_; // template controls in creation order
};
