/*
 * Provides a window class that turns the calls reaching it into short text lines, and the list
 * that holds them. Several windows share one list, so the lines show the order of events across
 * windows as well as within one. Each line starts with the kind of event and the window's name,
 * followed by its numbers. Tests can hook in callbacks, switch some kinds of line on or off, and
 * choose commands to be taken early.
 */
#pragma once
// A window that records what reaches it, for the window-system tests.

#include "platform/owl/window.h"
#include "platform/win/msg.h"

#include <functional>
#include <string>
#include <vector>

struct Log {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    void clear() { lines.clear(); }
};

class RecWindow : public TWindow {
public:
    // The base class is built first, so c_str() is read before the name is moved into name_. The
    // log is kept by reference and must outlive the window. Without a parent the window becomes a
    // visible pop-up.
    RecWindow(TWindow* parent, std::string name, Log& log, int x = 0, int y = 0, int w = 100, int h = 100)
        : TWindow(parent, name.c_str()), name_(std::move(name)), log_(log) {
        Attr.X = x;
        Attr.Y = y;
        Attr.W = w;
        Attr.H = h;
        if (!parent)
            Attr.Style = WS_POPUP | WS_VISIBLE;
    }

    // Commands whose number is in `handles` are taken in PreProcessMsg.
    std::vector<WPARAM> handles;
    // Runs after the "pre" line is logged and cannot stop the message; only handles does that.
    std::function<void(MSG&)> onPre;
    std::function<void(bool erase, const TRect&)> onPaint;
    bool recordPaint = true;
    bool recordSize = false;

    bool PreProcessMsg(MSG& msg) override {
        // The base class goes first: a message it takes, such as a key turned into an accelerator
        // command, is not examined further.
        if (TWindow::PreProcessMsg(msg))
            return true;
        if (msg.message != WM_COMMAND)
            return false;
        log_.add("pre " + name_ + " " + std::to_string(msg.wParam));
        if (onPre)
            onPre(msg);
        for (WPARAM h : handles)
            if (h == msg.wParam)
                return true;
        return false;
    }
    TResult EvCommand(uint id, HWND, uint code) override {
        // The code is added only when it is not zero: "cmd a 24012", but "cmd edit 102/1".
        log_.add("cmd " + name_ + " " + std::to_string(id) + (code ? "/" + std::to_string(code) : ""));
        return 0;
    }
    // A true erase means the background is still to be erased.
    void Paint(TDC&, bool erase, TRect& r) override {
        if (recordPaint)
            log_.add("paint " + name_ + (erase ? " erase" : ""));
        if (onPaint)
            onPaint(erase, r);
    }
    void EvTimer(uint id) override { log_.add("timer " + name_ + " " + std::to_string(id)); }
    void EvLButtonDown(uint keys, TPoint& p) override { mouse("ldown", keys, p); }
    void EvLButtonUp(uint keys, TPoint& p) override { mouse("lup", keys, p); }
    void EvRButtonDown(uint keys, TPoint& p) override { mouse("rdown", keys, p); }
    // Left empty so that pointer moves do not fill the log.
    void EvMouseMove(uint, TPoint&) override {}
    void EvKeyDown(uint key, uint, uint) override { log_.add("key " + name_ + " " + std::to_string(key)); }
    void EvChar(uint key, uint, uint) override { log_.add("char " + name_ + " " + std::to_string(key)); }
    void EvSize(uint, TSize& s) override {
        if (recordSize)
            log_.add("size " + name_ + " " + std::to_string(s.cx) + "x" + std::to_string(s.cy));
    }
    void EvSetFocus(HWND) override { log_.add("focus " + name_); }
    // Logs this one message in passing and still hands every message to the base class.
    TResult WindowProc(uint msg, WPARAM w, LPARAM l) override {
        if (msg == WM_USER + 1)
            log_.add("user " + name_ + " " + std::to_string(w));
        return TWindow::WindowProc(msg, w, l);
    }
    const std::string& name() const { return name_; }

private:
    void mouse(const char* what, uint keys, TPoint& p) {
        log_.add(std::string(what) + " " + name_ + " " + std::to_string(p.x) + "," + std::to_string(p.y) +
                 " k" + std::to_string(keys));
    }
    std::string name_;
    Log& log_;
};
