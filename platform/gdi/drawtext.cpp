// DrawText: lines broken at line ends (and, with DT_WORDBREAK, at blanks
// before the right edge), aligned in the rectangle; '&' underlines the next
// character unless DT_NOPREFIX, "&&" is one '&'.

#include "platform/gdi/wingdi.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Line {
    std::string text;   // without prefix marks
    int underline = -1; // index of the underlined character
};

int widthOf(HDC dc, const std::string& s) {
    SIZE sz{};
    GetTextExtentPoint(dc, s.data(), static_cast<int>(s.size()), &sz);
    return sz.cx;
}

// Removes the marks and notes where the underline goes: "Save &As" becomes "Save As" with
// underline 5, and "A&&B" becomes "A&B" with none. If several characters are marked, the last one
// wins. A single '&' at the very end has nothing to mark and stays as text.
Line stripPrefix(const std::string& raw, bool prefix) {
    Line l;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (prefix && raw[i] == '&' && i + 1 < raw.size()) {
            ++i;
            if (raw[i] != '&')
                l.underline = static_cast<int>(l.text.size());
        }
        l.text += raw[i];
    }
    return l;
}

std::vector<Line> layout(HDC dc, const std::string& text, int width, UINT format) {
    std::vector<std::string> paragraphs;
    if (format & DT_SINGLELINE) {
        paragraphs.push_back(text);
    } else {
        std::string cur;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n') {
                paragraphs.push_back(cur);
                cur.clear();
                // CR LF counts as one break, while either character alone also ends a line. Text
                // that ends in a break therefore yields a final empty line.
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
            } else {
                cur += text[i];
            }
        }
        paragraphs.push_back(cur);
    }
    const bool prefix = !(format & DT_NOPREFIX);
    std::vector<Line> out;
    for (std::string p : paragraphs) {
        if (format & DT_EXPANDTABS) {
            // A tab becomes eight blanks wherever it stands; it does not advance to a tab stop.
            // This comes before word breaking, so the blanks can be break points.
            std::string e;
            for (char c : p)
                e += c == '\t' ? std::string(8, ' ') : std::string(1, c);
            p = e;
        }
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
            out.push_back(stripPrefix(p, prefix));
            continue;
        }
        // Greedy breaking at blanks; a word wider than the line stands alone.
        std::string line;
        size_t i = 0;
        // The bound includes p.size() so that an empty paragraph still passes through once and
        // yields one empty line.
        while (i <= p.size()) {
            size_t j = p.find(' ', i);
            if (j == std::string::npos)
                j = p.size();
            std::string word = p.substr(i, j - i);
            std::string trial = line.empty() ? word : line + " " + word;
            // The trial line is measured without its marks, since they are not drawn. At 8 units
            // per character and a width of 45, "aa bb" (40) fits, and adding "cc" (64) starts a
            // new line.
            if (!line.empty() && widthOf(dc, stripPrefix(trial, prefix).text) > width) {
                out.push_back(stripPrefix(line, prefix));
                line = word;
            } else {
                line = trial;
            }
            i = j + 1;
        }
        out.push_back(stripPrefix(line, prefix));
    }
    return out;
}

} // namespace

int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format) {
    if (!text || !rect)
        return 0;
    std::string s(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count));
    TEXTMETRIC tm{};
    if (!GetTextMetrics(hdc, &tm))
        return 0;
    std::vector<Line> lines = layout(hdc, s, rect->right - rect->left, format);
    const int lineH = tm.tmHeight;
    const int total = lineH * static_cast<int>(lines.size());
    // Only measures: the rectangle is shrunk or grown to the text, and nothing is drawn. With
    // DT_WORDBREAK the lines were already broken at the rectangle's original width.
    if (format & DT_CALCRECT) {
        int w = 0;
        for (const Line& l : lines)
            w = std::max(w, widthOf(hdc, l.text));
        rect->right = rect->left + w;
        rect->bottom = rect->top + total;
        return total;
    }
    int y = rect->top;
    // Vertical alignment applies to a single line only: a height of 30 and a line height of 16 put
    // the centred text 7 below the top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - lineH) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - lineH;
    }
    int saved = 0;
    // The clip region is part of the saved DC state, so RestoreDC at the end also removes this
    // narrowing.
    if (!(format & DT_NOCLIP)) {
        saved = SaveDC(hdc);
        IntersectClipRect(hdc, rect->left, rect->top, rect->right, rect->bottom);
    }
    for (const Line& l : lines) {
        int w = widthOf(hdc, l.text);
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (rect->right - rect->left - w) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - w;
        TextOut(hdc, x, y, l.text.data(), static_cast<int>(l.text.size()));
        if (l.underline >= 0) {
            // The underline starts after the width of the text before the marked character and is
            // as wide as that character alone.
            int ux = x + widthOf(hdc, l.text.substr(0, static_cast<size_t>(l.underline)));
            int uw = widthOf(hdc, l.text.substr(static_cast<size_t>(l.underline), 1));
            HPEN pen = CreatePen(PS_SOLID, 1, GetTextColor(hdc));
            HGDIOBJ old = SelectObject(hdc, pen);
            MoveToEx(hdc, ux, y + tm.tmAscent + 1, nullptr);
            LineTo(hdc, ux + uw, y + tm.tmAscent + 1);
            // The old pen goes back first, because a pen must not be deleted while it is selected
            // into a DC.
            SelectObject(hdc, old);
            DeleteObject(pen);
        }
        y += lineH;
    }
    if (saved)
        RestoreDC(hdc, saved);
    return total;
}
