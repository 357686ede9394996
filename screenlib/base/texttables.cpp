/*
 * Gives text layout its tab positions, colours, fonts and styles, and moves these tables to and
 * from streams. Single records read and write their fields in a fixed order, while the colour,
 * font and style tables own their records and leave the streaming of the list to readOwnedItems
 * and writeOwnedItems. The methods that add a record take a raw pointer and own it from then on,
 * deleting what they refuse. Pointers returned by the lookups stay good only while the entry
 * remains in its table.
 */
#include "screenlib/base/texttables.h"

#include "screenlib/base/owned_read.h"

#include <algorithm>
#include <cstring>

// --- tabStops

void tabStops::resDef(int width, int step) {
    stops_.clear();
    if (step < 1 || width < 1)
        return;
    // The stop is stored before the test, so the last one lands on width: width 100 and step 48
    // give 48, 96 and 100 (144 lowered), while width 96 gives just 48 and 96.
    for (int x = step;; x += step) {
        stops_.push_back(static_cast<std::int16_t>(std::min(x, width)));
        if (x >= width)
            break;
    }
}

// Goes through the stops in stored order, so they have to ascend for the nearest one to be found.
// A position exactly on a stop moves on: with stops 48 and 96, x 48 gives 96 and x 96 gives 0,
// which layout takes as no further stop.
int tabStops::getNextTab(int x) const {
    for (std::int16_t s : stops_)
        if (s > x)
            return s;
    return 0;
}

void tabStops::Read(ipstream& is, std::uint32_t) {
    stops_.clear();
    const auto n = static_cast<std::uint16_t>(is.readWord32());
    if (!countFits(is, n, 2))
        return;
    stops_.resize(n);
    for (auto& s : stops_)
        s = static_cast<std::int16_t>(is.readWord16());
    // A stream that fails midway leaves no stops at all, not a list with made-up positions at its
    // end.
    if (!is.good())
        stops_.clear();
}

void tabStops::Write(opstream& os) const {
    writeShort32(os, static_cast<std::int16_t>(count()));
    for (std::int16_t s : stops_)
        os.writeWord16(static_cast<std::uint16_t>(s));
}

// --- colours

void ColorDef::Read(ipstream& is, std::uint32_t) {
    red = readShort32(is);
    green = readShort32(is);
    blue = readShort32(is);
}

void ColorDef::Write(opstream& os) const {
    writeShort32(os, red);
    writeShort32(os, green);
    writeShort32(os, blue);
}

std::optional<COLORREF> ColorTable::getColor(int i) const {
    if (const ColorDef* c = getColorDef(i))
        return c->getColor();
    return std::nullopt;
}

ColorDef* ColorTable::getColorDef(int i) const {
    return i >= 0 && i < static_cast<int>(items_.size()) ? items_[i].get() : nullptr;
}

void ColorTable::loadColor(const ColorTable& other) {
    // An empty source keeps the present colours. Copying from itself has to end here, because the
    // clear below would destroy the source.
    if (other.items_.empty() || &other == this)
        return;
    items_.clear();
    for (const auto& c : other.items_)
        items_.push_back(std::make_unique<ColorDef>(*c));
}

void ColorTable::addColorDef(ColorDef* c) {
    if (c && items_.size() < kMaxColors)
        items_.emplace_back(c);
    else
        delete c;
}

void ColorTable::Read(ipstream& is, std::uint32_t) {
    readOwnedItems(is, items_);
    // The table holds at most 16 colours, whatever the record says.
    if (items_.size() > kMaxColors)
        items_.resize(kMaxColors);
}

void ColorTable::Write(opstream& os) const {
    writeOwnedItems(os, items_);
}

// --- fonts

LOGFONT FontDefinitions::logFont(int height, int weight, bool italic, bool underline, bool strikeOut) const {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    lf.lfUnderline = underline ? 1 : 0;
    lf.lfStrikeOut = strikeOut ? 1 : 0;
    lf.lfCharSet = static_cast<BYTE>(charSet);
    // LOGFONT keeps pitch in the low bits and family in the high bits of one byte, so the two
    // stored values are simply ORed.
    lf.lfPitchAndFamily = static_cast<BYTE>(pitch | family);
    // One place is kept for the terminating zero; a longer face name is cut.
    const std::size_t n = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
    std::memcpy(lf.lfFaceName, face.data(), n);
    lf.lfFaceName[n] = 0;
    return lf;
}

HFONT FontDefinitions::getFont(int height, int weight, bool italic, bool underline, bool strikeOut) const {
    const LOGFONT lf = logFont(height, weight, italic, underline, strikeOut);
    return CreateFontIndirect(&lf);
}

void FontDefinitions::Read(ipstream& is, std::uint32_t) {
    number = readShort32(is);
    family = readShort32(is);
    charSet = readShort32(is);
    pitch = readShort32(is);
    face = readNameText(is);
}

void FontDefinitions::Write(opstream& os) const {
    writeShort32(os, number);
    writeShort32(os, family);
    writeShort32(os, charSet);
    writeShort32(os, pitch);
    writeNameText(os, face);
}

const FontDefinitions* ListFontDef::find(int number) const {
    for (const auto& f : items_)
        if (f->number == number)
            return f.get();
    return nullptr;
}

HFONT ListFontDef::getFont(int number, int height, int weight, bool italic, bool underline,
                           bool strikeOut) const {
    const FontDefinitions* f = find(number);
    return f ? f->getFont(height, weight, italic, underline, strikeOut) : HFONT{};
}

void ListFontDef::addDefine(FontDefinitions* f) {
    if (!f)
        return;
    // Only an entry equal in every field is a duplicate. Two fonts may share a number and differ
    // in face: both are kept, but find returns the earlier one.
    if (Compare(f) || items_.size() >= 0x7FFF) {
        delete f;
        return;
    }
    items_.emplace_back(f);
}

bool ListFontDef::Compare(const FontDefinitions* f) const {
    if (!f)
        return true;
    return std::any_of(items_.begin(), items_.end(), [&](const auto& e) { return e->Compare(*f); });
}

void ListFontDef::Read(ipstream& is, std::uint32_t) {
    readOwnedItems(is, items_);
}
void ListFontDef::Write(opstream& os) const {
    writeOwnedItems(os, items_);
}

// --- styles

void TextStyle::reset() {
    font = size = 0;
    afterSize = color = afterColor = bold = italic = afterItalic = 0;
    tail.fill(0);
}

// Leaves the colour and tail alone, so formatText calls reset first to begin each layout with
// colour 0. Size counts half-points: 24 is 12 points.
void TextStyle::defStyle() {
    font = 0;
    size = 24;
    bold = italic = 0;
    afterSize = 0;
}

bool TextStyle::Compare(const TextStyle& o) const {
    return name == o.name && number == o.number && word1 == o.word1 && word2 == o.word2 && word3 == o.word3 &&
           font == o.font && size == o.size && afterSize == o.afterSize && color == o.color &&
           afterColor == o.afterColor && bold == o.bold && italic == o.italic &&
           afterItalic == o.afterItalic && tail == o.tail;
}

// The stored order is not the declaration order: tail comes before font, and afterSize is last.
// Write has to keep the same sequence, or the words land in the wrong fields.
void TextStyle::Read(ipstream& is, std::uint32_t) {
    name = readNameText(is);
    number = readShort32(is);
    word1 = readShort32(is);
    word2 = readShort32(is);
    word3 = readShort32(is);
    for (auto& w : tail)
        w = readShort32(is);
    font = readShort32(is);
    size = readShort32(is);
    color = readShort32(is);
    afterColor = readShort32(is);
    bold = readShort32(is);
    italic = readShort32(is);
    afterItalic = readShort32(is);
    afterSize = readShort32(is);
}

void TextStyle::Write(opstream& os) const {
    writeNameText(os, name);
    writeShort32(os, number);
    writeShort32(os, word1);
    writeShort32(os, word2);
    writeShort32(os, word3);
    for (auto w : tail)
        writeShort32(os, w);
    writeShort32(os, font);
    writeShort32(os, size);
    writeShort32(os, color);
    writeShort32(os, afterColor);
    writeShort32(os, bold);
    writeShort32(os, italic);
    writeShort32(os, afterItalic);
    writeShort32(os, afterSize);
}

const TextStyle* StyleTable::getStyle(int number) const {
    for (const auto& s : items_)
        if (s->number == number)
            return s.get();
    return nullptr;
}

void StyleTable::addStyleDef(TextStyle* s) {
    if (!s)
        return;
    // Equality covers the name and tail too, so different styles of one number can stand side by
    // side; getStyle then returns the one added first.
    if (Compare(s) || items_.size() >= 0x7FFF) {
        delete s;
        return;
    }
    items_.emplace_back(s);
}

bool StyleTable::Compare(const TextStyle* s) const {
    if (!s)
        return true;
    return std::any_of(items_.begin(), items_.end(), [&](const auto& e) { return e->Compare(*s); });
}

void StyleTable::Read(ipstream& is, std::uint32_t) {
    readOwnedItems(is, items_);
}
void StyleTable::Write(opstream& os) const {
    writeOwnedItems(os, items_);
}
