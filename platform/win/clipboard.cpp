#include "platform/win/clipboard.h"

#include "platform/gdi/wingdi.h"
#include "platform/rtl/cp1252.h"

#include <cstring>
#include <map>

namespace {

struct Store {
    bool open = false;
    HWND opener = nullptr;
    HWND owner = nullptr;
    std::map<UINT, HANDLE> data; // in the order of their format numbers
    bool textChanged = false;    // CF_TEXT set while open
    std::string lastShared;      // UTF-8 last given to the desktop or taken from it
    platform::win::ClipboardBridge* bridge = nullptr;
};

Store& store() {
    static Store s;
    return s;
}

bool isMemoryFormat(UINT format) {
    return format != CF_PALETTE && format != CF_BITMAP;
}

void release(UINT format, HANDLE h) {
    if (!h)
        return;
    if (format == CF_PALETTE || format == CF_BITMAP) {
        DeleteObject(static_cast<HGDIOBJ>(h));
        return;
    }
    auto block = static_cast<HGLOBAL>(h);
    if (format == CF_METAFILEPICT && GlobalSize(block) >= sizeof(METAFILEPICT)) {
        if (auto* mfp = static_cast<METAFILEPICT*>(GlobalLock(block))) {
            if (mfp->hMF)
                DeleteMetaFile(mfp->hMF);
            GlobalUnlock(block);
        }
    }
    GlobalFree(block);
}

void emptyStore() {
    for (auto& [format, h] : store().data)
        release(format, h);
    store().data.clear();
}

std::string textOf(HANDLE h) {
    auto block = static_cast<HGLOBAL>(h);
    const std::size_t n = GlobalSize(block);
    const char* p = static_cast<const char*>(GlobalLock(block));
    if (!p)
        return {};
    std::string s(p, strnlen(p, n));
    GlobalUnlock(block);
    return s;
}

// Text copied on the desktop since we last shared ours replaces our CF_TEXT.
void pullDesktopText() {
    Store& s = store();
    if (!s.bridge)
        return;
    const std::optional<std::string> t = s.bridge->getText();
    if (!t || *t == s.lastShared)
        return;
    s.lastShared = *t;
    const std::string ansi = platform::rtl::ansiFromUtf8(*t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, ansi.size() + 1);
    if (!block)
        return;
    std::memcpy(GlobalLock(block), ansi.c_str(), ansi.size() + 1);
    GlobalUnlock(block);
    emptyStore();
    s.data[CF_TEXT] = block;
    s.owner = nullptr;
}

} // namespace

BOOL OpenClipboard(HWND owner) {
    Store& s = store();
    if (s.open)
        return FALSE;
    s.open = true;
    s.opener = owner;
    s.textChanged = false;
    return TRUE;
}

BOOL CloseClipboard() {
    Store& s = store();
    if (!s.open)
        return FALSE;
    s.open = false;
    s.opener = nullptr;
    if (s.textChanged && s.bridge) {
        auto it = s.data.find(CF_TEXT);
        s.lastShared = platform::rtl::utf8FromAnsi(it != s.data.end() ? textOf(it->second) : std::string());
        s.bridge->putText(s.lastShared);
    }
    s.textChanged = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    Store& s = store();
    if (!s.open)
        return FALSE;
    emptyStore();
    s.owner = s.opener;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    Store& s = store();
    if (!s.open || !data || format == 0)
        return nullptr;
    if (isMemoryFormat(format) && GlobalSize(static_cast<HGLOBAL>(data)) == 0)
        return nullptr;
    auto it = s.data.find(format);
    if (it != s.data.end() && it->second != data)
        release(format, it->second);
    s.data[format] = data;
    if (format == CF_TEXT)
        s.textChanged = true;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    Store& s = store();
    if (!s.open)
        return nullptr;
    if (format == CF_TEXT)
        pullDesktopText();
    auto it = s.data.find(format);
    return it == s.data.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format == CF_TEXT)
        pullDesktopText();
    return store().data.count(format) ? TRUE : FALSE;
}

int CountClipboardFormats() {
    return static_cast<int>(store().data.size());
}

UINT EnumClipboardFormats(UINT format) {
    const auto& d = store().data;
    auto it = d.upper_bound(format);
    return it == d.end() ? 0 : it->first;
}

HWND GetClipboardOwner() {
    return store().owner;
}

HWND GetOpenClipboardWindow() {
    return store().open ? store().opener : nullptr;
}

namespace platform::win {

void setClipboardBridge(ClipboardBridge* bridge) {
    store().bridge = bridge;
    store().lastShared.clear();
}

std::optional<std::vector<unsigned char>> clipboardBytes(UINT format) {
    auto& d = store().data;
    auto it = d.find(format);
    if (it == d.end() || !isMemoryFormat(format))
        return std::nullopt;
    auto block = static_cast<HGLOBAL>(it->second);
    const std::size_t n = GlobalSize(block);
    const auto* p = static_cast<const unsigned char*>(GlobalLock(block));
    if (!p)
        return std::nullopt;
    std::vector<unsigned char> out(p, p + n);
    GlobalUnlock(block);
    return out;
}

void resetClipboard() {
    emptyStore();
    Store& s = store();
    s.open = false;
    s.opener = s.owner = nullptr;
    s.textChanged = false;
    s.lastShared.clear();
}

} // namespace platform::win
