#pragma once
// TClipboard: the clipboard opened for a window while the object lives.
// Every call fails harmlessly when the opening failed.

#include "platform/win/clipboard.h"

#include <string>

class TClipboard {
public:
    explicit TClipboard(HWND owner) { open_ = ::OpenClipboard(owner) != 0; }
    ~TClipboard() { CloseClipboard(); }
    TClipboard(const TClipboard&) = delete;
    TClipboard& operator=(const TClipboard&) = delete;

    bool IsOpen() const { return open_; }
    explicit operator bool() const { return open_; }
    void CloseClipboard() {
        if (open_)
            ::CloseClipboard();
        open_ = false;
    }
    bool EmptyClipboard() { return open_ && ::EmptyClipboard() != 0; }
    // The clipboard takes the data (see platform/win/clipboard.h).
    HANDLE SetClipboardData(UINT format, HANDLE data) {
        return open_ ? ::SetClipboardData(format, data) : nullptr;
    }
    HANDLE GetClipboardData(UINT format) const { return open_ ? ::GetClipboardData(format) : nullptr; }
    bool IsClipboardFormatAvailable(UINT format) const { return ::IsClipboardFormatAvailable(format) != 0; }
    int CountClipboardFormats() const { return ::CountClipboardFormats(); }
    UINT EnumClipboardFormats(UINT format) const { return ::EnumClipboardFormats(format); }
    HWND GetClipboardOwner() const { return ::GetClipboardOwner(); }

    // CF_TEXT from Windows-1252 text (a new block with the text and its NUL).
    bool SetText(const std::string& text);
    // CF_TEXT up to its NUL, "" when there is none.
    std::string GetText() const;

private:
    bool open_ = false;
};
