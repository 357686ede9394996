#include "screenlib/screens/mymainwindow.h"

#include "platform/win/cursor.h"
#include "platform/win/msg.h"
#include "platform/win/queue.h"
#include "screenlib/base/base.h"
#include "screenlib/base/mcisound.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/base/resindex.h"
#include "screenlib/base/winfile.h"
#include "screenlib/screens/balloon.h"
#include "screenlib/screens/mainapp.h"

namespace {

// Posted by the stage to itself: try the pending page change again.
constexpr UINT WM_PENDING_PAGE = WM_USER + 0x100;
// The stage's timer while a change waits for a modal loop to end; stored
// windows' timers run from 100 to 1000.
constexpr UINT kModalRetryTimer = 0x7F01;
constexpr UINT kModalRetryPeriod = 100;

// True when the object base's window file has a record of that name.
bool baseHolds(const TBase& base, const std::string& name) {
    const TResourceWindowFile* file = base.windowFile();
    const TResourceCollection* index = file ? file->index() : nullptr;
    int at = 0;
    return index && index->searchKey(name.c_str(), at);
}

} // namespace

TMyMainWindow::TMyMainWindow(TWindow* parent, const char* title, TModule* module)
    : TMyWindow(parent, title, module) {}

TMyMainWindow::~TMyMainWindow() {
    Destroy();
}

void TMyMainWindow::SetupWindow() {
    TMyWindow::SetupWindow();
    replaceObject(textOrNull(firstPage));
}

bool TMyMainWindow::PreProcessMsg(MSG& msg) {
    if (TMyWindow::PreProcessMsg(msg))
        return true;
    if (msg.message == WM_PENDING_PAGE && msg.hwnd == HWindow) {
        // One name waits; a retry that finds none has been served already.
        if (pendingRemove) {
            pendingRemove = false;
            replaceObject(nullptr);
        } else if (!pendingPage.empty()) {
            const std::string name = pendingPage;
            pendingPage.clear();
            replaceObject(name.c_str());
        }
        return true;
    }
    if (msg.message != WM_COMMAND)
        return false;
    switch (msg.wParam) {
    case CM_GOTO_SCREEN: {
        // A private copy: the page that posted the name may go meanwhile.
        const char* posted = reinterpret_cast<const char*>(msg.lParam);
        const std::string name = textOf(posted);
        replaceObject(posted ? name.c_str() : nullptr);
        return true;
    }
    case CM_GOTO_INFO: {
        const char* posted = reinterpret_cast<const char*>(msg.lParam);
        programState().names.NameInfObj = textOf(posted);
        replaceObject(kInfoPage);
        return true;
    }
    default:
        return false;
    }
}

TMyWindow* TMyMainWindow::currentPage() const {
    for (TWindow* c : Children())
        if (auto* w = dynamic_cast<TMyWindow*>(c))
            return w;
    return nullptr;
}

void TMyMainWindow::replaceObject(const char* name) {
    TMyWindow* current = currentPage();
    const bool modal = platform::win::currentModal() != nullptr;
    if ((current && current->printing) || modal) {
        // Its print job runs the queue from inside the page's command: the
        // page stays until the job is over (resumePageChange). A modal loop
        // runs it from inside whatever opened it: a page's command, or the
        // making of the page asked for before.
        pendingRemove = !name || !*name;
        pendingPage = pendingRemove ? std::string() : std::string(name);
        if (modal && !waitingForModal && HWindow)
            waitingForModal = SetTimer(kModalRetryTimer, kModalRetryPeriod) != 0;
        return;
    }
    HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    HotObjects& hot = programState().hot;
    // Set while a page is replaced; a request that replaces nothing leaves
    // it as it was, so that a page which had cleared it keeps its commands
    // (the information page ignores its navigation while it is set).
    const std::int16_t wasReplacing = hot.flagDelScreen;
    hot.flagDelScreen = 1;
    // Its destructor takes it down and clears its owner's field.
    delete hot.mBallon;
    hot.mBallon = nullptr;

    if (!name || !*name) {
        pendingPage.clear();
        pendingRemove = false;
        while (TWindow* c = GetFirstChild())
            delete c;
        ::SetCursor(previous);
        return;
    }
    if (current && current->objectName == name) {
        hot.flagDelScreen = wasReplacing;
        ::SetCursor(previous);
        return;
    }
    if (current && current->loading) {
        // The page is still being filled: ask again once the loading is
        // done. The last name asked for is the one shown then.
        pendingPage = name;
        PostMessage(WM_PENDING_PAGE, 0, 0);
        ::SetCursor(previous);
        return;
    }
    TBase* base = programState().BASE.get();
    const std::string wanted = name;
    if (base && baseHolds(*base, wanted)) {
        // With a screen palette the old page's colours must be gone before
        // the new page's pictures are read; otherwise the old page stays
        // until the new one shows.
        const bool paletted = programState().palettes.sysPalette != nullptr;
        if (paletted && current) {
            delete current;
            current = nullptr;
        }
        std::unique_ptr<TMyWindow> page = base->getObjectAs<TMyWindow>(wanted.c_str());
        TMyWindow* shown = page.get();
        if (page) {
            page->SetParent(this);
            page.release();
            shown->Create();
            shown->SetFocus();
        }
        if (current && shown)
            delete current;
        if (shown)
            shown->Invalidate(true);
        Invalidate(true);
        if (!shown && current)
            hot.flagDelScreen = wasReplacing;
    } else {
        hot.flagDelScreen = wasReplacing;
    }
    ::SetCursor(previous);
}

void TMyMainWindow::resumePageChange() {
    if (HWindow && (pendingRemove || !pendingPage.empty()))
        PostMessage(WM_PENDING_PAGE, 0, 0);
}

void TMyMainWindow::EvTimer(uint id) {
    if (id != kModalRetryTimer) {
        TMyWindow::EvTimer(id);
        return;
    }
    // Ticks come inside the modal loop too: only one after it is a retry.
    if (platform::win::currentModal())
        return;
    KillTimer(kModalRetryTimer);
    waitingForModal = false;
    if (pendingRemove || !pendingPage.empty())
        PostMessage(WM_PENDING_PAGE, 0, 0);
}

TResult TMyMainWindow::EvMciNotify(WPARAM, LPARAM) {
    TMyMCISound* music = programState().sound.mainFoneMusic.get();
    if (music && !music->flagPause) {
        music->pause();
        music->lastPos = 0;
        programState().sound.FMLastPos = 0;
        music->resume();
    }
    return 0;
}

// --- stream and text form

void TMyMainWindow::Read(ipstream& is, std::uint32_t) {
    firstPage.clear();
    pendingPage.clear();
    pendingRemove = false;
    waitingForModal = false;
    readMyWindowBase(is);
    if (is.good())
        firstPage = readNameText(is);
}

void TMyMainWindow::Write(opstream& os) const {
    writeMyWindowBase(os);
    writeNameText(os, firstPage);
}

TMyMainWindow* TMyMainWindow::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto w = std::make_unique<TMyMainWindow>(nullptr);
    if (getParam(w.get(), name, text, pos, parent))
        return nullptr;
    int error = 0;
    w->firstPage = textOf(getParStr(text, pos, error));
    if (error)
        return nullptr;
    return w.release();
}
