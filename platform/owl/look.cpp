#include "platform/owl/look.h"

#include "platform/win/styles.h"

#include <algorithm>

namespace platform::owl::look {

// The brush is created and deleted within the call, so no handle outlives it.
void fill(HDC dc, const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void outline(HDC dc, const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FrameRect(dc, &r, b);
    DeleteObject(b);
}

void bevel(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, topLeft);
    fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft);
    // The bottom and right strips come last and so own the two corners they share with the left
    // and top strips.
    fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

// A stock object, so callers need not delete it.
HFONT defaultFont() {
    return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

const char* standardButtonLabel(int id) {
    switch (id) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancelar";
    case IDABORT:
        return "&Anular";
    case IDRETRY:
        return "&Repetir";
    case IDIGNORE:
        return "&Ignorar";
    case IDYES:
        return "&Sim";
    case IDNO:
        return "&N\xE3o";
    default:
        return nullptr;
    }
}

// For example, "&Save && E&xit" becomes "Save & Exit"; a lone & at the end is dropped.
std::string stripMnemonic(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                out += '&';
            ++i;
            if (i < text.size() && text[i] != '&')
                out += text[i];
            continue;
        }
        out += text[i];
    }
    return out;
}

int textWidth(HDC dc, std::string_view text) {
    SIZE s{};
    if (text.empty())
        return 0;
    GetTextExtentPoint(dc, text.data(), static_cast<int>(text.size()), &s);
    return s.cx;
}

int lineHeight(HDC dc) {
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // At least 1 even if the metrics stay zero, because row loops and divisions use this value as
    // their step.
    return std::max<LONG>(1, tm.tmHeight);
}

std::vector<std::string> wrapLines(HDC dc, std::string_view text, int width) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i <= text.size()) {
        // One paragraph up to the next line break.
        std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view para = text.substr(i, end - i);
        std::string line;
        std::size_t p = 0;
        while (p < para.size()) {
            std::size_t wordEnd = para.find(' ', p);
            if (wordEnd == std::string_view::npos)
                wordEnd = para.size();
            std::string_view word = para.substr(p, wordEnd - p);
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            // A word wider than the width still gets a line of its own, since an empty line
            // accepts whatever comes first.
            if (!line.empty() && textWidth(dc, candidate) > width) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = candidate;
            }
            p = wordEnd + 1;
        }
        lines.push_back(line);
        if (end >= text.size())
            break;
        // CR followed by LF is one break. A break at the very end adds no empty line, while empty
        // text still yields one.
        i = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
        if (i == text.size())
            break;
    }
    return lines;
}

void drawText(HDC dc, const RECT& r, std::string_view text, Align align, bool singleLine, COLORREF color) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    const int h = lineHeight(dc);
    std::vector<std::string> lines;
    if (singleLine)
        lines.emplace_back(text);
    else
        lines = wrapLines(dc, text, r.right - r.left);
    // A single line is centred vertically: 16-pixel text in a 20-pixel box starts 2 pixels down.
    int y = singleLine ? r.top + ((r.bottom - r.top) - h) / 2 : r.top;
    for (const std::string& l : lines) {
        if (y >= r.bottom)
            break;
        const int w = textWidth(dc, l);
        int x = r.left;
        if (align == Align::Centre)
            x = r.left + ((r.right - r.left) - w) / 2;
        else if (align == Align::Right)
            x = r.right - w;
        if (!l.empty())
            TextOut(dc, x, y, l.data(), static_cast<int>(l.size()));
        y += h;
    }
}

unsigned char upper(unsigned char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    // 0xE9 maps to 0xC9, but 0xF7 is the division sign and not a letter, so it stays.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A: // š
    case 0x9C: // œ
    case 0x9E: // ž
        return static_cast<unsigned char>(c - 16);
    // Subtracting 32 would give 0xDF, which is a different letter, hence the separate case.
    case 0xFF: // ÿ
        return 0x9F;
    default:
        return c;
    }
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (upper(static_cast<unsigned char>(text[i])) != upper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// Orders by folded byte value, not by language rules, and on a shared beginning the shorter text
// comes first: "ab" precedes "ABC". Only the sign of the result carries meaning.
int compareNoCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int d = upper(static_cast<unsigned char>(a[i])) - upper(static_cast<unsigned char>(b[i]));
        if (d)
            return d;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

} // namespace platform::owl::look
