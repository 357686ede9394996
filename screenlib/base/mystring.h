#pragma once
// Styled text lines: one laid-out line of a rich-text topic (characters and
// 3-byte inline codes, with its used width and height), and the list of the
// lines of a topic. A line opens with the codes that restore the running
// style, so each line can be drawn alone.

#include "platform/bids/objstrm.h"
#include "platform/gdi/wingdi.h"
#include "platform/geometry.h"
#include "screenlib/base/texttables.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TextImageList;

// Inline text codes: 0x01, the code, a signed argument byte (never 0).
namespace textcode {
constexpr char kEscape = 0x01;
enum : std::uint8_t {
    kJump = 1,
    kPopup = 2,
    kEndHot = 8,
    kColor = 9,
    kNoEffect = 10,
    kFont = 11,
    kSize = 12,
    kBoldOn = 13,
    kBoldOff = 14,
    kItalicOn = 16,
    kItalicOff = 17,
    kTab = 18,
    kPicture = 19,
};
// The three bytes of a code.
inline std::string make(std::uint8_t code, int arg) {
    return std::string{kEscape, static_cast<char>(code), static_cast<char>(arg)};
}
} // namespace textcode

class TMyString : public TStreamableBase {
public:
    static constexpr const char* kClassName = "TMyString";
    static TStreamableBase* build() { return new TMyString; }

    TMyString() = default;
    // A null or empty text leaves the line without text.
    TMyString(const char* text, int width, int height);

    std::int16_t width = 0;    // used width in pixels
    std::int16_t height = 0;   // line height in pixels
    std::int16_t black = 0;    // colour codes select black
    std::string text;          // empty: no text
    TMyString* next = nullptr; // borrowed links, kept by the list
    TMyString* prev = nullptr;
    // Borrowed tables, set through the list.
    const ColorTable* colorTable = nullptr;
    const ListFontDef* fontTable = nullptr;
    const tabStops* tabs = nullptr;
    const TextImageList* imageList = nullptr;

    // Draws the line with its top-left corner at point and advances point.y
    // by the line's height (by the taller font's height when a font was
    // taller than the line, which then keeps that height).
    void draw(HDC dc, TPoint& point);

    // Appends the plain text at buffer[pos], advancing pos: characters as
    // they are, the tab code as '\t', other codes dropped. Nothing is written
    // at or beyond `capacity`; no terminator.
    void GetTextClip(char* buffer, std::size_t capacity, std::size_t& pos) const;
    std::string plainText() const;

    // Seam for the current screen palette (the program state's sysPalette),
    // selected and realised before a picture is drawn; null without one.
    static HPALETTE (*currentPalette)();

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

private:
    void drawPicture(HDC dc, int index, int& x, int y0) const;
};

class TMyStringList : public TStreamableBase {
public:
    static constexpr const char* kClassName = "TMyStringList";
    static TStreamableBase* build() { return new TMyStringList; }

    TMyString* first() const { return lines_.empty() ? nullptr : lines_.front().get(); }
    std::uint16_t count() const { return static_cast<std::uint16_t>(lines_.size()); }

    // Appends a line (owned): its next cleared, prev the former last line,
    // the first line's prev the new one.
    void addStr(TMyString* line);
    void addStr(const char* text, int width, int height) { addStr(new TMyString(text, width, height)); }
    // Line i from 0, null beyond the end.
    TMyString* getString(int i) const;
    // The sum of all line heights.
    std::int32_t getAllSize() const;
    // Lines counted from the last backwards until their heights reach
    // `height` or the first line has been counted.
    int getNumbInPage(int height) const;

    // Give every line the table (borrowed); null changes nothing.
    void setColorTable(const ColorTable* t);
    void setFontTable(const ListFontDef* t);
    void setTabs(const tabStops* t);
    void setImageList(const TextImageList* t);

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

private:
    std::vector<std::unique_ptr<TMyString>> lines_;
};
