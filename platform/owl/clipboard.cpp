#include "platform/owl/clipboard.h"

#include <cstring>

bool TClipboard::SetText(const std::string& text) {
    if (!open_)
        return false;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block)
        return false;
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    if (!SetClipboardData(CF_TEXT, block)) {
        GlobalFree(block);
        return false;
    }
    return true;
}

std::string TClipboard::GetText() const {
    auto block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    const std::size_t n = GlobalSize(block);
    const char* p = static_cast<const char*>(GlobalLock(block));
    if (!p)
        return {};
    std::string s(p, strnlen(p, n));
    GlobalUnlock(block);
    return s;
}
