#include "platform/win/clipboard.h"

#include "platform/gdi/dib.h"
#include "platform/gdi/png.h"
#include "platform/gdi/wingdi.h"
#include "platform/rtl/cp1252.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace {

struct Store {
    bool open = false;
    HWND opener = nullptr;
    HWND owner = nullptr;
    std::map<UINT, HANDLE> data; // in the order of their format numbers
    bool textChanged = false;    // CF_TEXT set while open
    bool pictureChanged = false; // CF_DIB, CF_BITMAP or CF_PALETTE set, or emptied, while open
    std::string lastShared;      // UTF-8 last given to the desktop or taken from it
    platform::win::ClipboardBridge* bridge = nullptr;
};

Store& store() {
    static Store s;
    return s;
}

// Any other format number is taken to be a global memory block, CF_METAFILEPICT included.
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
    // The size test keeps a short block from being read as the struct. The picture goes first,
    // since its handle lives in the block.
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
    // Bounded by the block's size, so text without a NUL is not read past its end.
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

bool isPictureFormat(UINT format) {
    return format == CF_DIB || format == CF_BITMAP || format == CF_PALETTE;
}

// The pixels of CF_DIB, else of CF_BITMAP read at 24 bits through a memory
// DC holding CF_PALETTE; nothing when neither can be read.
std::optional<platform::gdi::DibPixels> heldPicture() {
    auto& d = store().data;
    if (auto it = d.find(CF_DIB); it != d.end()) {
        auto block = static_cast<HGLOBAL>(it->second);
        const void* p = GlobalLock(block);
        std::optional<platform::gdi::DibPixels> px;
        if (p)
            if (auto layout = platform::gdi::parsePackedDib(p, GlobalSize(block)))
                if (auto decoded = platform::gdi::decodeDib(*layout))
                    px = std::move(*decoded);
        GlobalUnlock(block);
        return px;
    }
    auto it = d.find(CF_BITMAP);
    if (it == d.end())
        return std::nullopt;
    auto bitmap = static_cast<HBITMAP>(it->second);
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return std::nullopt;
    HPALETTE oldPalette = nullptr;
    if (auto pal = d.find(CF_PALETTE); pal != d.end()) {
        oldPalette = SelectPalette(dc, static_cast<HPALETTE>(pal->second), FALSE);
        RealizePalette(dc);
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biBitCount = 24;
    std::optional<platform::gdi::DibPixels> px;
    if (GetDIBits(dc, bitmap, 0, 0, nullptr, &info, DIB_RGB_COLORS) > 0 && info.bmiHeader.biWidth > 0) {
        const int w = info.bmiHeader.biWidth, h = std::abs(info.bmiHeader.biHeight);
        info.bmiHeader.biHeight = -h; // rows top-down
        const std::size_t stride = platform::gdi::dibStride(w, 24);
        std::vector<BYTE> bits(stride * static_cast<std::size_t>(h));
        if (GetDIBits(dc, bitmap, 0, static_cast<UINT>(h), bits.data(), &info, DIB_RGB_COLORS) == h) {
            platform::gdi::DibPixels out;
            out.width = w;
            out.height = h;
            out.bpp = 24;
            out.rgb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            for (int y = 0; y < h; ++y) {
                const BYTE* row = bits.data() + stride * static_cast<std::size_t>(y);
                for (int x = 0; x < w; ++x)
                    out.rgb[static_cast<std::size_t>(y) * w + x] = (std::uint32_t{row[3 * x + 2]} << 16) |
                                                                   (std::uint32_t{row[3 * x + 1]} << 8) |
                                                                   row[3 * x];
            }
            px = std::move(out);
        }
    }
    if (oldPalette)
        SelectPalette(dc, oldPalette, FALSE);
    DeleteDC(dc);
    return px;
}

} // namespace

BOOL OpenClipboard(HWND owner) {
    Store& s = store();
    if (s.open)
        return FALSE;
    s.open = true;
    s.opener = owner;
    s.textChanged = false;
    s.pictureChanged = false;
    return TRUE;
}

BOOL CloseClipboard() {
    Store& s = store();
    if (!s.open)
        return FALSE;
    s.open = false;
    s.opener = nullptr;
    if (s.bridge && s.pictureChanged) {
        const platform::win::ClipboardOffer offer = platform::win::clipboardOffer();
        s.lastShared = offer.text.value_or(std::string());
        s.bridge->putOffer(offer);
    } else if (s.bridge && s.textChanged) {
        auto it = s.data.find(CF_TEXT);
        s.lastShared = platform::rtl::utf8FromAnsi(it != s.data.end() ? textOf(it->second) : std::string());
        s.bridge->putText(s.lastShared);
    }
    s.textChanged = false;
    s.pictureChanged = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    Store& s = store();
    if (!s.open)
        return FALSE;
    if (s.data.count(CF_DIB) || s.data.count(CF_BITMAP))
        s.pictureChanged = true;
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
    if (isPictureFormat(format))
        s.pictureChanged = true;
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
    // Needs no open clipboard, yet can replace the whole contents of the store.
    if (format == CF_TEXT)
        pullDesktopText();
    return store().data.count(format) ? TRUE : FALSE;
}

int CountClipboardFormats() {
    return static_cast<int>(store().data.size());
}

UINT EnumClipboardFormats(UINT format) {
    const auto& d = store().data;
    // Looks for the next greater number, so format itself need not be present. With 1 and 8
    // stored, 0 gives 1, 1 gives 8 and 8 gives 0.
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
    // Forgets the old bridge's text, so any text the new one offers, unless empty, counts as new.
    store().lastShared.clear();
}

ClipboardBridge* clipboardBridge() {
    return store().bridge;
}

ClipboardOffer clipboardOffer() {
    ClipboardOffer offer;
    auto& d = store().data;
    if (auto it = d.find(CF_TEXT); it != d.end())
        offer.text = platform::rtl::utf8FromAnsi(textOf(it->second));
    std::optional<platform::gdi::DibPixels> px = heldPicture();
    if (!px || px->width <= 0 || px->height <= 0)
        return offer;
    std::vector<std::uint32_t> rgb(static_cast<std::size_t>(px->width) *
                                   static_cast<std::size_t>(px->height));
    for (int y = 0; y < px->height; ++y)
        for (int x = 0; x < px->width; ++x) {
            const platform::gdi::Rgb c = px->colorAt(x, y);
            rgb[static_cast<std::size_t>(y) * px->width + x] =
                (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
        }
    platform::gdi::DibPixels flat;
    flat.width = px->width;
    flat.height = px->height;
    flat.bpp = 24;
    flat.rgb = rgb;
    auto png = platform::gdi::encodePngRgb32(px->width, px->height, rgb.data());
    auto packed = platform::gdi::encodeDib(flat);
    if (!png || !packed)
        return offer;
    offer.png.assign(png->begin(), png->end());
    const std::vector<std::uint8_t> bmp = platform::gdi::bmpFileFromPacked(*packed);
    offer.bmp.assign(bmp.begin(), bmp.end());
    return offer;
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
    s.pictureChanged = false;
    s.lastShared.clear();
}

} // namespace platform::win
