#pragma once
// TWindow: the class library's window object. It exists before and after its
// screen window: Create makes the screen window from Attr and runs
// SetupWindow, whose base creates the children not yet created, in child
// order. Deleting the object destroys its screen window, then deletes its
// children (first to last), then unlinks it from its parent.
//
// Messages reach the object's virtual handlers (EvXxx); a queued message is
// first offered to PreProcessMsg of the window and then of its ancestors.

#include "platform/gdi/handles.h"
#include "platform/geometry.h"
#include "platform/message.h"
#include "platform/resid.h"
#include "platform/win/cursor.h"
#include "platform/win/window.h"

#include <vector>

class TDC;
class TModule;
class TApplication;

using TResult = LRESULT;
using uint = unsigned int;
using uint32 = std::uint32_t;

struct TWindowAttr {
    uint32 Style = 0;
    uint32 ExStyle = 0;
    int X = 0, Y = 0, W = 0, H = 0;
    TResId Menu;
    int Id = 0;
    void* Param = nullptr;
    TResId AccelTable;
};

class TWindow : public platform::win::WindowHandler {
public:
    // A child (WS_CHILD) when there is a parent, else a top-level window.
    // A null module means the application's.
    TWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    // An alias of a screen window made elsewhere (a media display window):
    // it takes the window's messages when nothing else does, can parent
    // windows of its own, and leaves the screen window alone when deleted.
    explicit TWindow(HWND alias, TModule* module = nullptr);
    ~TWindow() override;
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    TWindowAttr Attr;
    TWindow* Parent = nullptr;
    HWND HWindow = nullptr;
    char* Title = nullptr; // owned

    // Screen window. Create is harmless (true) on a window already created;
    // false when the parent has no screen window or creation fails.
    virtual bool Create();
    virtual void Destroy(int retVal = 0);
    virtual void SetupWindow();
    virtual void CleanupWindow();
    virtual bool CanClose(); // every child can close
    virtual void CloseWindow(int retVal = 0);

    // Class-library pre-processing: the window's accelerator table.
    virtual bool PreProcessMsg(MSG& msg);
    // Idle time, passed to the children; false: no more idle work.
    virtual bool IdleAction(long idleCount);

    // The message dispatch; DefaultProcessing gives the current message to the system.
    virtual TResult WindowProc(uint msg, WPARAM wParam, LPARAM lParam);
    TResult DefaultProcessing();
    // WM_COMMAND: id and notification code from wParam, lParam as the control.
    virtual TResult EvCommand(uint id, HWND hWndCtl, uint notifyCode);

    // Child list in insertion order.
    TWindow* GetFirstChild() const { return children_.empty() ? nullptr : children_.front(); }
    TWindow* GetLastChild() const { return children_.empty() ? nullptr : children_.back(); }
    TWindow* Next() const;     // next sibling, wrapping to the first (the ring)
    TWindow* Previous() const; // previous sibling, wrapping to the last
    unsigned NumChildren() const { return static_cast<unsigned>(children_.size()); }
    const std::vector<TWindow*>& Children() const { return children_; }
    TWindow* ChildWithId(int id) const;
    template <typename F> void ForEach(F&& f) {
        auto copy = children_;
        for (TWindow* c : copy)
            f(*c);
    }
    template <typename F> TWindow* FirstThat(F&& f) const {
        for (TWindow* c : children_)
            if (f(*c))
                return c;
        return nullptr;
    }
    // Moves the object (and its screen window, if any) under another parent;
    // x, y keep their numbers, now in the new parent. Null detaches it.
    virtual void SetParent(TWindow* newParent);
    TWindow* GetParentO() const { return Parent; }

    // The window's module, else the application's.
    TModule* GetModule() const;
    void SetModule(TModule* module) { module_ = module; }
    TApplication* GetApplication() const;

    HWND GetHandle() const { return HWindow; }
    operator HWND() const { return HWindow; }
    bool IsWindow() const { return ::IsWindow(HWindow) != 0; }
    virtual const char* GetClassName() const { return "OWLWindow"; }

    bool IsWindowVisible() const { return ::IsWindowVisible(HWindow) != 0; }
    bool ShowWindow(int cmd); // before creation: sets or clears WS_VISIBLE in Attr
    bool Show(int cmd) { return ShowWindow(cmd); }
    void EnableWindow(bool enable);
    bool IsWindowEnabled() const;
    void Invalidate(bool erase = true);
    void InvalidateRect(const TRect& r, bool erase = true);
    void Validate();
    void UpdateWindow();
    void MoveWindow(int x, int y, int w, int h, bool repaint = false);
    void MoveWindow(const TRect& r, bool repaint = false) {
        MoveWindow(r.left, r.top, r.Width(), r.Height(), repaint);
    }
    void SetWindowPos(HWND after, int x, int y, int w, int h, uint flags);
    void SetWindowPos(HWND after, const TRect& r, uint flags) {
        SetWindowPos(after, r.left, r.top, r.Width(), r.Height(), flags);
    }
    void BringWindowToTop();
    HWND SetFocus();
    HWND SetActiveWindow();
    TRect GetClientRect() const;
    TRect GetWindowRect() const; // screen coordinates
    void ClientToScreen(TPoint& p) const;
    void ScreenToClient(TPoint& p) const;
    void MapWindowPoints(HWND to, TPoint* pts, int count) const;

    void SetCaption(const char* title);
    void SetWindowText(const char* text) { SetCaption(text); }
    int GetWindowText(char* buf, int size) const;
    int GetWindowTextLength() const;
    uint32 GetStyle() const;
    void SetStyle(uint32 style);
    uint32 GetExStyle() const;
    void SetExStyle(uint32 style);
    int GetId() const { return Attr.Id; }

    // The cursor shown over the window: system ids without a module, other
    // ids from the module's cursor resources; shown at once when the pointer
    // is inside. A null id removes the window's own cursor.
    bool SetCursor(TModule* module, TResId id);
    // kBkgndNone (no erase), kBkgndTransparent (erased without painting) or a colour.
    void SetBkgndColor(COLORREF color);
    COLORREF GetBkgndColor() const { return bkgnd_; }
    // Accelerator table of the window's module, used by PreProcessMsg.
    void SetAcceleratorTable(TResId id) { Attr.AccelTable = id; }

    uint SetTimer(uint id, uint ms);
    bool KillTimer(uint id);
    TResult SendMessage(uint msg, WPARAM wParam = 0, LPARAM lParam = 0);
    bool PostMessage(uint msg, WPARAM wParam = 0, LPARAM lParam = 0);
    // lParam points at the queue's copy of text (0 when null) while the
    // message is handled: the caller's text may go at once.
    bool PostTextMessage(uint msg, WPARAM wParam, const char* text);

    // Drawing and the handlers of the messages the system code answers.
    virtual void Paint(TDC& dc, bool erase, TRect& rect);
    virtual void EvPaint();
    virtual bool EvEraseBkgnd(HDC dc);
    virtual void EvSize(uint sizeType, TSize& size);
    virtual void EvMove(TPoint& clientOrigin);
    virtual void EvMouseMove(uint modKeys, TPoint& point);
    virtual void EvLButtonDown(uint modKeys, TPoint& point);
    virtual void EvLButtonUp(uint modKeys, TPoint& point);
    virtual void EvRButtonDown(uint modKeys, TPoint& point);
    virtual void EvRButtonUp(uint modKeys, TPoint& point);
    virtual void EvKeyDown(uint key, uint repeatCount, uint flags);
    virtual void EvKeyUp(uint key, uint repeatCount, uint flags);
    virtual void EvChar(uint key, uint repeatCount, uint flags);
    virtual void EvTimer(uint timerId);
    virtual void EvSetFocus(HWND lostFocus);
    virtual void EvKillFocus(HWND getFocus);
    virtual void EvActivate(uint active, bool minimized, HWND other);
    virtual void EvShowWindow(bool show, uint status);
    virtual void EvClose();
    virtual void EvDestroy();
    virtual void EvPaletteChanged(HWND changer);
    virtual bool EvQueryNewPalette();
    virtual TResult EvMciNotify(WPARAM code, LPARAM deviceId);

protected:
    // Window-handler side, for the window system.
    LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool PreProcessQueued(MSG& msg) override { return PreProcessMsg(msg); }
    void ScreenWindowDestroyed(HWND hwnd) override;

    // Creates the children that have no screen window yet, in child order.
    void CreateChildren();
    // Attr from the screen window's live geometry and style.
    void SyncAttr();

private:
    void AddChild(TWindow* child);
    void RemoveChild(TWindow* child);

    std::vector<TWindow*> children_;
    TModule* module_ = nullptr;
    COLORREF bkgnd_;
    HCURSOR cursor_ = nullptr;
    MSG current_{};
    // Handlers running on this object, innermost first: a handler may delete
    // the window, and the frames then must not touch it again.
    struct Running {
        bool alive = true;
        Running* outer = nullptr;
    };
    Running* running_ = nullptr;
    bool deleting_ = false;
    bool alias_ = false;
};
