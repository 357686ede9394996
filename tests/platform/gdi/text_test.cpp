// Fonts and text in metric-compatible faces.

#include "platform/gdi/font.h"

#include "pixels.h"
#include "platform/gdi/wingdi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace gdi_test;

namespace {

// A negative height asks for that many pixels to the em, a positive one for a cell of that height.
HFONT arial(int height, int weight = FW_NORMAL, bool italic = false) {
    return CreateFont(height, 0, 0, 0, weight, italic, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
}

TEST(Fonts, OldFaceNamesMapToMetricCompatibleFaces) {
    using platform::gdi::substituteFamily;
    // The cases cover an exact old name, one in lower case, a bitmap-era name, an empty name that
    // is decided by the family bits, and an unknown name that passes through unchanged.
    EXPECT_EQ(substituteFamily("Times New Roman", 0), "Liberation Serif");
    EXPECT_EQ(substituteFamily("arial", 0), "Liberation Sans");
    EXPECT_EQ(substituteFamily("MS Sans Serif", 0), "Liberation Sans");
    EXPECT_EQ(substituteFamily("", FF_ROMAN), "Liberation Serif");
    EXPECT_EQ(substituteFamily("Some Face", 0), "Some Face");
    LOGFONT lf{};
    lf.lfHeight = -16;
    std::strcpy(lf.lfFaceName, "Times New Roman");
    lf.lfWeight = FW_BOLD;
    auto f = platform::gdi::FontFace::open(lf);
    EXPECT_EQ(f->family(), "Liberation Serif");
    // The family name is the same for each weight, so the file name has to show that the bold face
    // was chosen.
    EXPECT_NE(f->file().find("Bold"), std::string::npos) << f->file();
}

TEST(Fonts, HeightsGiveCharacterOrCellHeight) {
    Canvas c(4, 4);
    // Arial's (and Liberation Sans') Windows ascent and descent are 1854 and
    // 434 of 2048 units: at 16 pixels to the em, 14 + 3.
    HFONT f = arial(-16);
    HGDIOBJ old = SelectObject(c.dc, f);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(c.dc, &tm));
    // 1854 * 16 / 2048 is 14.5 less a little and 434 * 16 / 2048 is 3.4, giving 14 and 3. The
    // internal leading is what the cell has beyond the em: 17 - 16 = 1.
    EXPECT_EQ(tm.tmAscent, 14);
    EXPECT_EQ(tm.tmDescent, 3);
    EXPECT_EQ(tm.tmHeight, 17);
    EXPECT_EQ(tm.tmInternalLeading, 1);
    // A positive height is the cell: 40 is an em of round(40 * 2048 / 2288) = 36.
    HFONT cell = arial(40);
    SelectObject(c.dc, cell);
    TEXTMETRIC tm2;
    GetTextMetrics(c.dc, &tm2);
    EXPECT_EQ(tm2.tmHeight, 40);
    // The cell of 40 less the em of 36.
    EXPECT_EQ(tm2.tmInternalLeading, 4);
    // Puts the first font back so that neither of the two is selected when deleted.
    SelectObject(c.dc, old);
    DeleteObject(f);
    DeleteObject(cell);
}

// Fonts that differ only in underline or strike-out each draw as made,
// whichever of them is made first.
TEST(Fonts, UnderlineAndStrikeOutBelongToEachFont) {
    auto make = [](int height, bool underline, bool strike) {
        return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, underline, strike, DEFAULT_CHARSET,
                          OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                          "Arial");
    };
    // Rows set by drawing "." (nothing but a dot on the baseline) with a font.
    auto inkRows = [](HFONT f, TEXTMETRIC& tm) {
        Canvas c(40, 40);
        SelectObject(c.dc, f);
        // A DC starts out opaque with a white background, which would fill the whole text cell and
        // make each of its rows count as ink.
        SetBkMode(c.dc, TRANSPARENT);
        SetTextColor(c.dc, RGB(255, 255, 255));
        GetTextMetrics(c.dc, &tm);
        TextOut(c.dc, 0, 0, ".", 1);
        int rows = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (c.surface->pixel(x, y) != 0) {
                    ++rows;
                    // One lit pixel is enough; leaving the inner loop keeps a row from counting
                    // twice.
                    break;
                }
        // Takes the font out of the DC, so that the caller can delete it unselected.
        SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
        return rows;
    };
    // If one opened font served both requests, the second of the pair would draw with the first
    // one's marks. Which font suffers depends on the order, so both orders are run.
    for (bool markedFirst : {true, false}) {
        // A height of its own for each order, so that no earlier font is cached.
        const int height = markedFirst ? -23 : -24;
        HFONT marked = make(height, true, true);
        HFONT plain = make(height, false, false);
        TEXTMETRIC tmMarked, tmPlain;
        int markedRows = 0, plainRows = 0;
        if (markedFirst) {
            markedRows = inkRows(marked, tmMarked);
            plainRows = inkRows(plain, tmPlain);
        } else {
            plainRows = inkRows(plain, tmPlain);
            markedRows = inkRows(marked, tmMarked);
        }
        EXPECT_TRUE(tmMarked.tmUnderlined && tmMarked.tmStruckOut) << markedFirst;
        EXPECT_FALSE(tmPlain.tmUnderlined || tmPlain.tmStruckOut) << markedFirst;
        // The dot covers a few rows at the baseline; the underline below it and the strike-out
        // above it must add rows of their own.
        EXPECT_GT(markedRows, plainRows) << markedFirst;
        DeleteObject(marked);
        DeleteObject(plain);
    }
}

TEST(Fonts, ExtentsAddSingleCharactersWithoutKerning) {
    Canvas c(4, 4);
    HFONT f = arial(-32);
    SelectObject(c.dc, f);
    SIZE w, one, a, v;
    ASSERT_TRUE(GetTextExtentPoint(c.dc, "W", 1, &w));
    // Arial 'W' advances 1933 of 2048 units: 30.2 pixels at 32.
    EXPECT_EQ(w.cx, 30);
    // 1854 * 32 / 2048 rounds to 29 and 434 * 32 / 2048 to 7, so the height of the extent is
    // ascent plus descent, whatever the letter.
    EXPECT_EQ(w.cy, 29 + 7);
    // Despite its name, `one` holds the extent of both letters. A and V are a classic kerning
    // pair, so kerning would make it smaller than the sum of the two single extents.
    GetTextExtentPoint(c.dc, "AV", 2, &one);
    GetTextExtentPoint(c.dc, "A", 1, &a);
    GetTextExtentPoint(c.dc, "V", 1, &v);
    EXPECT_EQ(one.cx, a.cx + v.cx);
    SIZE empty;
    GetTextExtentPoint(c.dc, "", 0, &empty);
    EXPECT_EQ(empty.cx, 0);
    DeleteObject(f);
}

TEST(Fonts, DrawnGlyphLiesInItsCellInTheTextColour) {
    Canvas c(40, 30);
    // On white, whatever differs from 0xFFFFFF is ink.
    c.surface->fill(0xFFFFFF);
    HFONT f = arial(-20);
    HGDIOBJ old = SelectObject(c.dc, f);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, RGB(54, 47, 47));
    ASSERT_TRUE(TextOut(c.dc, 5, 3, "H", 1));
    SIZE ext;
    GetTextExtentPoint(c.dc, "H", 1, &ext);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    int ink = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            std::uint32_t p = c.surface->pixel(x, y);
            if (p == 0xFFFFFF)
                continue;
            // 54, 47, 47 is 0x36, 0x2F, 0x2F. Demanding this exact value of each ink pixel rules
            // out the in-between shades of smoothed edges.
            EXPECT_EQ(p, 0x00362F2Fu) << "monochrome glyphs";
            // H has no descender, so its ink must end above the baseline at 3 + tmAscent and not
            // merely within the cell.
            EXPECT_TRUE(x >= 5 && x < 5 + ext.cx && y >= 3 && y < 3 + tm.tmAscent) << x << "," << y;
            ++ink;
        }
    EXPECT_GT(ink, 20);
    // H has two stems: the middle row crosses ink, blank, ink.
    int mid = 3 + tm.tmAscent - 4;
    // The row lies four above the baseline, under the crossbar. Each stem gives one change into
    // ink and one out of it, so two stems give 4.
    int changes = 0;
    for (int x = 1; x < 40; ++x)
        changes += (c.surface->pixel(x, mid) == 0xFFFFFF) != (c.surface->pixel(x - 1, mid) == 0xFFFFFF);
    EXPECT_EQ(changes, 4);

    // Opaque mode fills the cell with the background colour first.
    SetBkMode(c.dc, OPAQUE);
    SetBkColor(c.dc, RGB(0, 0, 255));
    // A blank has no ink of its own, so the blue can only be the background. The checks below take
    // the cell's first pixel, its last one, and the one just right of it, which must stay white.
    TextOut(c.dc, 20, 3, " ", 1);
    SIZE sp;
    GetTextExtentPoint(c.dc, " ", 1, &sp);
    EXPECT_EQ(c.surface->pixel(20, 3), 0x000000FFu);
    EXPECT_EQ(c.surface->pixel(20 + sp.cx - 1, 3 + tm.tmHeight - 1), 0x000000FFu);
    EXPECT_EQ(c.surface->pixel(20 + sp.cx, 3), 0xFFFFFFu);
    SelectObject(c.dc, old);
    DeleteObject(f);
}

TEST(Fonts, WindowsCodePageCharactersHaveGlyphs) {
    Canvas c(30, 30);
    HFONT f = arial(-20);
    SelectObject(c.dc, f);
    SetTextColor(c.dc, RGB(255, 255, 255));
    SetBkMode(c.dc, TRANSPARENT);
    // In code page 1252 these are e acute, the euro sign, the degree sign and c cedilla. The euro
    // shows that the code page is applied: 0x80 is a control code in Latin-1.
    for (const char* s : {"\xE9", "\x80", "\xB0", "\xE7"}) {
        c.surface->fill(0);
        TextOut(c.dc, 2, 2, s, 1);
        int ink = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                ink += c.surface->pixel(x, y) != 0;
        // The cast through unsigned char makes the message print 233 for "\xE9" where plain char
        // is signed.
        EXPECT_GT(ink, 5) << "byte " << static_cast<int>(static_cast<unsigned char>(s[0]));
    }
    DeleteObject(f);
}

TEST(Fonts, AFontDeletedWhileSelectedStillWorks) {
    Canvas c(30, 30);
    HFONT f = arial(-20);
    HGDIOBJ old = SelectObject(c.dc, f);
    SIZE before;
    GetTextExtentPoint(c.dc, "Mg", 2, &before);
    // Deletion succeeds although the DC still uses the font; measuring and drawing go on with it
    // until another is selected.
    EXPECT_TRUE(DeleteObject(f));
    SIZE after;
    ASSERT_TRUE(GetTextExtentPoint(c.dc, "Mg", 2, &after));
    EXPECT_EQ(after.cx, before.cx);
    EXPECT_TRUE(TextOut(c.dc, 0, 0, "Mg", 2));
    // A failed selection must leave the DC's current font in place, so the one after it still has
    // an object to hand back.
    EXPECT_EQ(SelectObject(c.dc, f), nullptr) << "the handle itself is gone";
    EXPECT_NE(SelectObject(c.dc, old), nullptr);
}

} // namespace

namespace {

TEST(Fonts, DrawTextBreaksAlignsClipsAndUnderlinesPrefixes) {
    Canvas c(120, 60);
    HFONT f = arial(-12);
    SelectObject(c.dc, f);
    TEXTMETRIC tm;
    GetTextMetrics(c.dc, &tm);
    SIZE word;
    // "three" is the widest of the words used below, so a rectangle one pixel wider holds any of
    // them but no two together.
    GetTextExtentPoint(c.dc, "three", 5, &word);

    // Lines break at blanks: a width of one word gives one line per word.
    RECT calc{0, 0, word.cx + 1, 0};
    // DT_CALCRECT only measures: it writes the needed size into the rectangle, whose bottom starts
    // at 0, and draws nothing. A length of -1 means the text ends at its NUL.
    EXPECT_EQ(DrawText(c.dc, "one two three", -1, &calc, DT_WORDBREAK | DT_CALCRECT), 3 * tm.tmHeight);
    EXPECT_EQ(calc.bottom, 3 * tm.tmHeight);
    EXPECT_LE(calc.right, word.cx + 1);
    RECT two{0, 0, 100, 0};
    // CR and LF together make one break, so there are two lines and not three.
    EXPECT_EQ(DrawText(c.dc, "a\r\nb", -1, &two, DT_CALCRECT), 2 * tm.tmHeight);

    // Centred in a box, and nothing outside it.
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, RGB(255, 255, 255));
    RECT box{10, 10, 110, 50};
    DrawText(c.dc, "MMMMMMMMMMMMMMMMMMMM", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The start values lie outside what the checks accept, so a text that draws nothing fails
    // them.
    int left = 120, right = -1, top = 60, bottom = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            if (c.surface->pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // The text is wider than the box: ink runs up to both sides, never past them.
    EXPECT_TRUE(left >= 10 && left <= 12) << left;
    EXPECT_TRUE(right <= 109 && right >= 107) << right;
    // The box is 40 rows high from row 10. A line of 14 rows, for example, starts at 10 + (40 -
    // 14) / 2 = 23 and ends before row 37.
    EXPECT_GE(top, 10 + (40 - tm.tmHeight) / 2);
    EXPECT_LT(bottom, 10 + (40 - tm.tmHeight) / 2 + tm.tmHeight);

    // "&F" underlines F; "&&" is one ampersand and nothing underlined.
    c.surface->fill(0);
    RECT r{0, 0, 120, 30};
    DrawText(c.dc, "&F", -1, &r, DT_SINGLELINE);
    // F has no ink below the baseline, so a set pixel here can only belong to the underline.
    EXPECT_NE(c.surface->pixel(1, tm.tmAscent + 1), 0u);
    c.surface->fill(0);
    SIZE amp;
    // GetTextExtentPoint gives "&" no special meaning, which makes it the measure for what "&&"
    // must shrink to.
    GetTextExtentPoint(c.dc, "&", 1, &amp);
    RECT calcAmp{0, 0, 120, 0};
    DrawText(c.dc, "&&", -1, &calcAmp, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(calcAmp.right, amp.cx);
    DeleteObject(f);
}

} // namespace

namespace {

TEST(Fonts, TextAlignmentMovesTheReferencePoint) {
    Canvas c(60, 40);
    HFONT f = arial(-16);
    SelectObject(c.dc, f);
    SetBkMode(c.dc, TRANSPARENT);
    SetTextColor(c.dc, RGB(255, 255, 255));
    SIZE ext;
    GetTextExtentPoint(c.dc, "HH", 2, &ext);
    // The return value is the former alignment; 0 is the default of left and top without updating
    // the position.
    EXPECT_EQ(SetTextAlign(c.dc, TA_RIGHT | TA_BASELINE), 0u);
    TextOut(c.dc, 50, 30, "HH", 2);
    int left = 60, right = -1, bottom = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (c.surface->pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    EXPECT_LT(right, 50);
    EXPECT_GE(left, 50 - ext.cx);
    // The baseline is the edge at y = 30, so the last row of ink is the one above it.
    EXPECT_EQ(bottom, 29) << "H stands on the baseline";
    // With the current position, each call continues where the last ended.
    SetTextAlign(c.dc, TA_UPDATECP);
    MoveToEx(c.dc, 3, 0, nullptr);
    // With TA_UPDATECP the coordinates passed are ignored and the text starts at the current
    // position, 3. The flag alone also drops the right and baseline alignment set before.
    TextOut(c.dc, 0, 0, "HH", 2);
    POINT pos;
    MoveToEx(c.dc, 0, 0, &pos);
    EXPECT_EQ(pos.x, 3 + ext.cx);
    DeleteObject(f);
}

} // namespace
