#include "screenlib/base/mystring.h"

#include "platform/rtl/muldiv.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/topicparts.h"

#include <cstdlib>

HPALETTE (*TMyString::currentPalette)() = nullptr;

TMyString::TMyString(const char* t, int w, int h)
    : width(static_cast<std::int16_t>(w)), height(static_cast<std::int16_t>(h)) {
    if (t)
        text = t;
}

namespace {
// Drawing state of one line: the running style and what has changed since
// the last character.
struct RunState {
    TextStyle style;
    bool colorMark = false;
    bool fontMark = false; // font, size, bold or italic changed
};
} // namespace

void TMyString::draw(HDC dc, TPoint& point) {
    if (text.empty())
        return;
    const int x0 = point.x, y0 = point.y;
    int x = x0, yText = y0;
    SetBkMode(dc, TRANSPARENT);

    RunState st;
    st.style.reset();
    st.style.defStyle();
    // Forces a font to be made for the first character even when the line opens without a font
    // code.
    st.fontMark = true;

    HFONT ownFont{};  // the font made for the current run
    HGDIOBJ dcFont{}; // the DC's font before ours, restored at the end
    bool fontMade = false;
    int charHeight = 0; // character height of the last font made
    bool grown = false;

    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const char c = text[i];
        if (c == textcode::kEscape) {
            if (i + 2 >= n)
                break; // a cut-off code ends the line
            const auto code = static_cast<std::uint8_t>(text[i + 1]);
            // The argument is signed: byte 0xFF gives -1, not 255.
            const int arg = static_cast<signed char>(text[i + 2]);
            i += 3;
            switch (code) {
            case textcode::kColor:
                // Colour arguments count from 1 because the argument byte is never 0: argument 1
                // selects colour 0. Pictures are numbered the same way.
                st.style.color = static_cast<std::int16_t>(arg - 1);
                st.colorMark = true;
                break;
            case textcode::kFont:
                st.style.font = static_cast<std::int16_t>(arg);
                st.fontMark = true;
                break;
            case textcode::kSize:
                st.style.size = static_cast<std::int16_t>(arg);
                st.fontMark = true;
                break;
            case textcode::kBoldOn:
            case textcode::kBoldOff:
                st.style.bold = code == textcode::kBoldOn;
                st.fontMark = true;
                break;
            case textcode::kItalicOn:
            case textcode::kItalicOff:
                st.style.italic = code == textcode::kItalicOn;
                st.fontMark = true;
                break;
            case textcode::kTab:
                // Past the last stop the text goes on where it is rather
                // than over the start of the line.
                if (tabs) {
                    if (const int next = tabs->getNextTab(x); next > 0)
                        x = next;
                }
                break;
            case textcode::kPicture:
                drawPicture(dc, arg - 1, x, y0);
                break;
            // Codes without a drawing effect, such as the jump and popup marks, are stepped over,
            // so their bytes are not drawn as characters.
            default:
                break;
            }
            continue;
        }
        // Style changes take effect only when a character is about to be drawn, so several codes
        // in a row cost one update.
        if (st.colorMark && colorTable) {
            if (black)
                SetTextColor(dc, RGB(0, 0, 0));
            else if (auto col = colorTable->getColor(st.style.color))
                SetTextColor(dc, *col);
            st.colorMark = false;
        }
        if ((st.fontMark || !fontMade) && fontTable) {
            // Size is in half points, and the height passed on is negative, the GDI form for
            // character height. Size 24 gives 12 points, which at 96 dpi is 12 * 96 / 72 = 16, so
            // h is -16.
            const int half = std::abs(st.style.size / 2);
            const int h = -platform::rtl::MulDiv(GetDeviceCaps(dc, LOGPIXELSY), half, 72);
            HFONT f = fontTable->getFont(st.style.font, h, st.style.bold ? 700 : 400, st.style.italic != 0,
                                         false, false);
            if (f) {
                // The new font is selected before the previous one is deleted, as a font must not
                // be deleted while in the DC. Only when no own font was active is the replaced
                // font the DC's original, to be kept for the end.
                HGDIOBJ old = SelectObject(dc, f);
                if (ownFont)
                    DeleteObject(ownFont);
                else
                    dcFont = old;
                ownFont = f;
                fontMade = true;
                TEXTMETRIC tm{};
                GetTextMetrics(dc, &tm);
                charHeight = tm.tmHeight;
                // Shorter fonts are lowered so that mixed sizes line up at the bottom: line height
                // 20 and font height 16 put the text at y0 + 5.
                if (height >= charHeight)
                    yText = y0 + height - charHeight + 1;
                else
                    grown = true;
            } else if (ownFont) {
                // No such font: the DC's own font draws.
                SelectObject(dc, dcFont);
                DeleteObject(ownFont);
                ownFont = {};
            }
            st.fontMark = false;
            st.colorMark = false;
        }
        TextOut(dc, x, yText, &text[i], 1);
        SIZE sz{};
        // Measured with the run's font still selected, so x advances by the width that was just
        // drawn.
        GetTextExtentPoint(dc, &text[i], 1, &sz);
        x += sz.cx;
        ++i;
    }

    if (grown) {
        point.y += charHeight;
        height = static_cast<std::int16_t>(charHeight);
    } else {
        point.y += height;
    }
    point.x = x0;
    if (ownFont) {
        SelectObject(dc, dcFont);
        DeleteObject(ownFont);
    }
}

// Draws one picture at the line's top and moves x past it. Without a list or an image x stays put,
// and the text closes up.
void TMyString::drawPicture(HDC dc, int index, int& x, int y0) const {
    if (!imageList)
        return;
    const PackedDib* dib = imageList->getImage(index);
    if (!dib)
        return;
    if (currentPalette) {
        if (HPALETTE pal = currentPalette()) {
            SelectPalette(dc, pal, FALSE);
            RealizePalette(dc);
        }
    }
    const int w = dib->width(), h = dib->height();
    // The screen gets one device pixel per image pixel. Other devices, such as printers, scale the
    // picture as 72 pixels to the inch: 36 pixels at 600 dpi become 300.
    if (GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY) {
        SetDIBitsToDevice(dc, x, y0, w, h, 0, 0, 0, h, dib->bits(), dib->info(), DIB_RGB_COLORS);
        x += w;
    } else {
        const int sw = w * GetDeviceCaps(dc, LOGPIXELSX) / 72;
        const int sh = h * GetDeviceCaps(dc, LOGPIXELSY) / 72;
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, x, y0, sw, sh, 0, 0, w, h, dib->bits(), dib->info(), DIB_RGB_COLORS, SRCCOPY);
        x += sw;
    }
}

void TMyString::GetTextClip(char* buffer, std::size_t capacity, std::size_t& pos) const {
    const std::string plain = plainText();
    for (char c : plain) {
        if (pos >= capacity)
            return;
        buffer[pos++] = c;
    }
}

std::string TMyString::plainText() const {
    std::string out;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        if (text[i] == textcode::kEscape) {
            if (i + 2 >= n)
                break;
            // The bytes 'a', 0x01, 18, 1, 'b' come out as a, tab, b; any other code in that place
            // would give ab.
            if (static_cast<std::uint8_t>(text[i + 1]) == textcode::kTab)
                out.push_back('\t');
            i += 3;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

void TMyString::Read(ipstream& is, std::uint32_t) {
    colorTable = nullptr;
    fontTable = nullptr;
    tabs = nullptr;
    imageList = nullptr;
    // The field order must match Write. The links are not stored either; addStr sets them when the
    // line joins a list.
    width = readShort32(is);
    height = readShort32(is);
    readCountedText(is, text);
}

void TMyString::Write(opstream& os) const {
    writeShort32(os, width);
    writeShort32(os, height);
    writeCountedText(os, text);
}

// --- the list

void TMyStringList::addStr(TMyString* line) {
    if (!line)
        return;
    // count() and the stored count are 16 bits wide, so 65535 lines is the limit. The list takes
    // ownership even when it refuses, hence the delete.
    if (lines_.size() >= 0xFFFF) {
        delete line;
        return;
    }
    line->next = nullptr;
    line->prev = nullptr;
    if (!lines_.empty()) {
        TMyString* last = lines_.back().get();
        last->next = line;
        line->prev = last;
        // Makes the last line reachable from the first. After adding A and B, A.next is B, both
        // prev links cross over, and B.next is null; a single line has a null prev.
        lines_.front()->prev = line;
    }
    lines_.emplace_back(line);
}

TMyString* TMyStringList::getString(int i) const {
    return i >= 0 && i < static_cast<int>(lines_.size()) ? lines_[i].get() : nullptr;
}

std::int32_t TMyStringList::getAllSize() const {
    // Summed in 32 bits because a long topic exceeds 16: 1000 lines of 40 pixels make 40000.
    std::int32_t sum = 0;
    for (const auto& l : lines_)
        sum += l->height;
    return sum;
}

int TMyStringList::getNumbInPage(int h) const {
    int counted = 0, sum = 0;
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        // Counting comes before the height test, so the line that reaches h is included. Heights
        // 10, 20, 30 with h 40 add 30 and 20, giving 2; an empty list gives 0.
        ++counted;
        sum += (*it)->height;
        if (sum >= h)
            break;
    }
    return counted;
}

// This and the setters below reach only the lines present at the call, so lines added later need
// another call.
void TMyStringList::setColorTable(const ColorTable* t) {
    if (t)
        for (auto& l : lines_)
            l->colorTable = t;
}
void TMyStringList::setFontTable(const ListFontDef* t) {
    if (t)
        for (auto& l : lines_)
            l->fontTable = t;
}
void TMyStringList::setTabs(const tabStops* t) {
    if (t)
        for (auto& l : lines_)
            l->tabs = t;
}
void TMyStringList::setImageList(const TextImageList* t) {
    if (t)
        for (auto& l : lines_)
            l->imageList = t;
}

void TMyStringList::Read(ipstream& is, std::uint32_t) {
    lines_.clear();
    // Write sign-extends the 16-bit count, and the cast undoes that: 40000 is stored as 0xFFFF9C40
    // and reads back as 40000.
    const auto n = static_cast<std::uint16_t>(is.readWord32());
    if (!countFits(is, n))
        return;
    // Null entries are skipped, so the list can end up shorter than n. On a stream failure the
    // lines read so far stay.
    for (std::uint16_t i = 0; i < n && is.good(); ++i)
        if (auto l = readOwned<TMyString>(is))
            addStr(l.release());
}

void TMyStringList::Write(opstream& os) const {
    writeShort32(os, static_cast<std::int16_t>(count()));
    // Lines go out in list order, which is enough for Read to rebuild the links through addStr.
    for (const auto& l : lines_)
        os.writeObjectPointer(l.get());
}
