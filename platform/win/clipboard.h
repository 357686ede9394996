#pragma once
// The clipboard: one store for the program, opened by one window at a time.
// Data handed over with SetClipboardData belongs to the clipboard, which
// frees it when it is replaced or emptied: memory blocks (CF_TEXT, CF_DIB,
// others) with GlobalFree, CF_METAFILEPICT's block and its picture,
// CF_PALETTE and CF_BITMAP as drawing objects. CF_TEXT is Windows-1252 text
// with its NUL; a bridge to the desktop's clipboard sees it as UTF-8, and the
// picture of CF_DIB (else CF_BITMAP) as PNG and BMP files.

#include "platform/win/global_memory.h"

#include <optional>
#include <string>
#include <vector>

enum : UINT {
    CF_TEXT = 1,
    CF_BITMAP = 2,
    CF_METAFILEPICT = 3,
    CF_OEMTEXT = 7,
    CF_DIB = 8,
    CF_PALETTE = 9,
};

// FALSE when another window has it open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Frees what it holds; the opener becomes the owner. FALSE when not open.
BOOL EmptyClipboard();
// The handle on success; null when the clipboard is not open or a memory
// format's handle is no block. The data's old value of that format is freed.
HANDLE SetClipboardData(UINT format, HANDLE data);
// Null when not open or the format is absent. The handle stays the clipboard's.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
// The format after `format` (0: the first), 0 after the last.
UINT EnumClipboardFormats(UINT format);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();

namespace platform::win {

// What the clipboard offers the desktop.
struct ClipboardOffer {
    std::optional<std::string> text; // CF_TEXT as UTF-8
    // The picture as a PNG file and as a .bmp file; both empty without one.
    std::vector<unsigned char> png, bmp;
    bool hasPicture() const { return !png.empty(); }
};

// The desktop's clipboard, as a backend offers it. Program thread.
class ClipboardBridge {
public:
    virtual ~ClipboardBridge() = default;
    virtual void putText(const std::string& utf8) = 0;
    // Given when a closing of the clipboard changed its picture: the whole
    // offer. Bridges that share text alone take the text.
    virtual void putOffer(const ClipboardOffer& offer) {
        if (offer.text)
            putText(*offer.text);
    }
    virtual std::optional<std::string> getText() = 0;
};
// Borrowed; null removes it.
void setClipboardBridge(ClipboardBridge* bridge);
ClipboardBridge* clipboardBridge();

// What the clipboard holds, as it is offered to the desktop. The picture is
// CF_DIB's, else CF_BITMAP's (read through CF_PALETTE when there is one);
// 24 bits a pixel in the .bmp file.
ClipboardOffer clipboardOffer();

// A copy of what a memory format holds (CF_TEXT with its NUL), for tests.
std::optional<std::vector<unsigned char>> clipboardBytes(UINT format);
// Empties the store and closes it (tests).
void resetClipboard();

} // namespace platform::win
