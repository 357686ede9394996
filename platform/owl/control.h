#pragma once
// TControl: the base of the class library's controls. A control is made by
// code (id, text, place and size in its parent's client pixels) or attached
// to the control of that id in its dialog's template, which gives its place,
// style and text when the dialog is created. Its font can be given before
// the screen window exists and is applied when it is made.
//
// Notifications reach the parent at once (sent, not queued), as WM_COMMAND
// with the control's id and notification code in the first parameter and
// the control's handle in the second.

#include "platform/owl/window.h"

// Notification codes and messages of the controls (the 32-bit numbering).
enum : UINT {
    BN_CLICKED = 0,
    EN_SETFOCUS = 0x0100,
    EN_KILLFOCUS = 0x0200,
    EN_CHANGE = 0x0300,
    EN_UPDATE = 0x0400,
    EN_MAXTEXT = 0x0501,
    LBN_SELCHANGE = 1,
    LBN_DBLCLK = 2,
    LBN_SETFOCUS = 4,
    LBN_KILLFOCUS = 5,
    CBN_SELCHANGE = 1,
    CBN_SETFOCUS = 3,
    CBN_KILLFOCUS = 4,
    CBN_EDITCHANGE = 5,
    CBN_EDITUPDATE = 6,
    CBN_DROPDOWN = 7,
    CBN_CLOSEUP = 8,
};

inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD SS_LEFT = 0x0;
inline constexpr DWORD SS_CENTER = 0x1;
inline constexpr DWORD SS_RIGHT = 0x2;
inline constexpr DWORD SS_ICON = 0x3;
inline constexpr DWORD SS_NOPREFIX = 0x80;
inline constexpr DWORD ES_LEFT = 0x0;
inline constexpr DWORD ES_CENTER = 0x1;
inline constexpr DWORD ES_RIGHT = 0x2;
inline constexpr DWORD ES_MULTILINE = 0x4;
inline constexpr DWORD ES_UPPERCASE = 0x8;
inline constexpr DWORD ES_LOWERCASE = 0x10;
inline constexpr DWORD ES_PASSWORD = 0x20;
inline constexpr DWORD ES_AUTOHSCROLL = 0x80;
inline constexpr DWORD ES_READONLY = 0x800;
inline constexpr DWORD LBS_NOTIFY = 0x1;
inline constexpr DWORD LBS_SORT = 0x2;
inline constexpr DWORD LBS_STANDARD = 0x00A00003; // notify, sort, vertical scroll bar, border
inline constexpr DWORD CBS_SIMPLE = 0x1;
inline constexpr DWORD CBS_DROPDOWN = 0x2;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x3;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x40;
inline constexpr DWORD CBS_SORT = 0x100;

enum : UINT {
    EM_GETSEL = 0x00B0,
    EM_SETSEL = 0x00B1, // first parameter the start, second the end; start -1 removes the selection
    EM_REPLACESEL = 0x00C2,
    EM_LIMITTEXT = 0x00C5, // 0: the default limit
    EM_GETMODIFY = 0x00B8,
    EM_SETMODIFY = 0x00B9,
    BM_GETSTATE = 0x00F2,
    BM_SETSTATE = 0x00F3,
    BM_SETSTYLE = 0x00F4,
    LB_ADDSTRING = 0x0180,
    LB_INSERTSTRING = 0x0181,
    LB_DELETESTRING = 0x0182,
    LB_RESETCONTENT = 0x0184,
    LB_SETCURSEL = 0x0186,
    LB_GETCURSEL = 0x0188,
    LB_GETTEXT = 0x0189,
    LB_GETTEXTLEN = 0x018A,
    LB_GETCOUNT = 0x018B,
    LB_SELECTSTRING = 0x018C,
    LB_GETTOPINDEX = 0x018E,
    LB_FINDSTRING = 0x018F,
    LB_SETTOPINDEX = 0x0197,
    LB_GETITEMHEIGHT = 0x01A1,
    LB_FINDSTRINGEXACT = 0x01A2,
    CB_GETEDITSEL = 0x0140,
    CB_LIMITTEXT = 0x0141,
    CB_SETEDITSEL = 0x0142,
    CB_ADDSTRING = 0x0143,
    CB_DELETESTRING = 0x0144,
    CB_GETCOUNT = 0x0146,
    CB_GETCURSEL = 0x0147,
    CB_GETLBTEXT = 0x0148,
    CB_GETLBTEXTLEN = 0x0149,
    CB_INSERTSTRING = 0x014A,
    CB_RESETCONTENT = 0x014B,
    CB_FINDSTRING = 0x014C,
    CB_SELECTSTRING = 0x014D,
    CB_SETCURSEL = 0x014E,
    CB_SHOWDROPDOWN = 0x014F,
    CB_GETDROPPEDSTATE = 0x0157,
    CB_FINDSTRINGEXACT = 0x0158,
};

constexpr LRESULT LB_ERR = -1;
constexpr LRESULT CB_ERR = -1;

class TControl : public TWindow {
public:
    TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h,
             TModule* module = nullptr);
    TControl(TWindow* parent, int resourceId, TModule* module = nullptr);

    // Made from its dialog's template rather than from Attr.
    bool IsFromResource() const { return fromResource_; }

    // WM_SETFONT that also works before the screen window exists. The font
    // is borrowed: the caller keeps it alive while the control uses it.
    void SetWindowFont(HFONT font, bool redraw = true);
    HFONT GetWindowFont() const { return font_; }

protected:
    TResult WindowProc(uint msg, WPARAM wParam, LPARAM lParam) override;
    // Sends WM_COMMAND with `code` to the parent screen window.
    void NotifyParent(uint code);
    // The control's font (or the default one) selected into dc; returns the old one.
    HGDIOBJ SelectFont(HDC dc) const;
    // The parent's background colour, for controls drawn on their parent's face.
    COLORREF ParentFace() const;

private:
    HFONT font_ = nullptr;
    bool fromResource_ = false;
};

// Makes obj's screen window from its Attr and title under `parent` without
// linking the object to a parent object (controls that dialogs and combo
// boxes make for themselves). Null when it fails.
HWND CreateUnlinked(TWindow& obj, HWND parent);
