#pragma once
// TMyMainWindow: the stage ("MAINW"), a stored window that holds the current
// page as its only child and replaces it by name (24012), shows the
// information page (24018) and plays the background music again from its
// start when it has ended. A page change asked for while the current page
// loads its children waits: the stage keeps the one name asked for last and
// posts itself a retry, so nothing posted points at a text of its own. A
// change (or the removal) asked for while the current page prints waits for
// the job's end: the page calls resumePageChange then. One asked for while a
// modal loop runs (a message box, the exit question, a dialog of a page, or
// a box shown while the next page is made) waits until the loop has ended:
// the code that opened it may still hold the page. A timer looks again.
// One thread.

#include "screenlib/screens/mywindow.h"

#include <string>

class TMyMainWindow : public TMyWindow {
public:
    static constexpr const char* kClassName = "TMyMainWindow";
    static TStreamableBase* build() { return new TMyMainWindow(StreamingCtor{}); }

    static constexpr unsigned CM_GOTO_SCREEN = 24012;
    static constexpr unsigned CM_GOTO_INFO = 24018;
    // The information page.
    static constexpr const char* kInfoPage = "MIS";

    TMyMainWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyMainWindow() override;

    // The window set-up, then the first page.
    void SetupWindow() override;
    // The stored window's processing, then 24012 (the name in lParam, null
    // for no page) and 24018 (the information object's name in lParam).
    bool PreProcessMsg(MSG& msg) override;
    // Shows the page of that name in place of the current one; null or
    // empty removes the current page. A name the object base does not hold
    // keeps the current page.
    void replaceObject(const char* name);
    // Posts the retry of a change that waited for a print job; nothing when
    // none waits.
    void resumePageChange();
    // The end of the background music: it starts again from the beginning.
    TResult EvMciNotify(WPARAM code, LPARAM deviceId) override;
    // The retry timer of a change that waits for a modal loop, then the
    // stored window's timer.
    void EvTimer(uint id) override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

    // Text form (authoring): the window parameters, then the first page.
    static TMyMainWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    std::string firstPage;        // empty for none
    std::string pendingPage;      // the change that waits for the page to load; empty for none
    bool pendingRemove = false;   // the removal of the page waits for its print job
    bool waitingForModal = false; // the retry timer runs until no modal loop runs

protected:
    explicit TMyMainWindow(StreamingCtor s) : TMyWindow(s) {}

private:
    // The current page: the child, when it is a stored window.
    TMyWindow* currentPage() const;
};
