#pragma once
// The tables that rich-text codes refer to: tab stops, colours, fonts and
// named styles. The master topic holds the style and font tables that all
// topics share; each topic has its own colour table.

#include "platform/bids/objstrm.h"
#include "platform/gdi/wingdi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class tabStops : public TStreamableBase {
public:
    static constexpr const char* kClassName = "tabStops";
    static TStreamableBase* build() { return new tabStops; }

    void reset() { stops_.clear(); }
    void addTab(int x) { stops_.push_back(static_cast<std::int16_t>(x)); }
    // Stops at step, 2 x step, ... up to the first multiple not below width,
    // the last one lowered to width. Nothing for a step or width below 1.
    void resDef(int width, int step);
    // The first stop greater than x, or 0 when none.
    int getNextTab(int x) const;

    std::uint16_t count() const { return static_cast<std::uint16_t>(stops_.size()); }
    const std::vector<std::int16_t>& stops() const { return stops_; }

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

private:
    std::vector<std::int16_t> stops_;
};

class ColorDef : public TStreamableBase {
public:
    static constexpr const char* kClassName = "ColorDef";
    static TStreamableBase* build() { return new ColorDef; }
    ColorDef() = default;
    ColorDef(int r, int g, int b)
        : red(static_cast<std::int16_t>(r)), green(static_cast<std::int16_t>(g)),
          blue(static_cast<std::int16_t>(b)) {}

    std::int16_t red = 0, green = 0, blue = 0;
    COLORREF getColor() const { return RGB(red & 0xFF, green & 0xFF, blue & 0xFF); }
    bool operator==(const ColorDef& o) const { return red == o.red && green == o.green && blue == o.blue; }

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
};

class ColorTable : public TStreamableBase {
public:
    static constexpr const char* kClassName = "ColorTable";
    static TStreamableBase* build() { return new ColorTable; }
    static constexpr int kMaxColors = 16;

    std::uint16_t count() const { return static_cast<std::uint16_t>(items_.size()); }
    // The colour of entry i, none outside the table.
    std::optional<COLORREF> getColor(int i) const;
    // Entry i itself (changed in place by the text windows), null outside.
    ColorDef* getColorDef(int i) const;
    // Replaces the entries by copies of other's when other holds any.
    void loadColor(const ColorTable& other);
    // Appends (owned) while there are fewer than 16 entries; a 17th is deleted.
    void addColorDef(ColorDef* c);

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

private:
    std::vector<std::unique_ptr<ColorDef>> items_;
};

class FontDefinitions : public TStreamableBase {
public:
    static constexpr const char* kClassName = "FontDefinitions";
    static TStreamableBase* build() { return new FontDefinitions; }

    std::int16_t number = 0; // the font code's argument
    std::int16_t family = 0;
    std::int16_t charSet = 0;
    std::int16_t pitch = 0;
    std::string face;

    // A new font of this face (the caller deletes it); a negative height is
    // the character height.
    HFONT getFont(int height, int weight, bool italic, bool underline, bool strikeOut) const;
    LOGFONT logFont(int height, int weight, bool italic, bool underline, bool strikeOut) const;
    void setName(const char* f) {
        if (f && *f)
            face = f;
    }
    bool Compare(const FontDefinitions& o) const {
        return number == o.number && family == o.family && charSet == o.charSet && pitch == o.pitch &&
               face == o.face;
    }

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
};

class ListFontDef : public TStreamableBase {
public:
    static constexpr const char* kClassName = "ListFontDef";
    static TStreamableBase* build() { return new ListFontDef; }

    std::uint16_t count() const { return static_cast<std::uint16_t>(items_.size()); }
    const FontDefinitions* get(int i) const {
        return i >= 0 && i < static_cast<int>(items_.size()) ? items_[i].get() : nullptr;
    }
    // The first entry of that number, or null.
    const FontDefinitions* find(int number) const;
    // getFont of the first entry of that number; null when there is none.
    HFONT getFont(int number, int height, int weight, bool italic, bool underline, bool strikeOut) const;
    // Appends (owned) unless an equal entry exists; then the given one is deleted.
    void addDefine(FontDefinitions* f);
    // True when an equal entry exists or f is null.
    bool Compare(const FontDefinitions* f) const;

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

private:
    std::vector<std::unique_ptr<FontDefinitions>> items_;
};

// A named style, and the running style of layout and line drawing. The
// unnamed words are kept and stored but not interpreted.
class TextStyle : public TStreamableBase {
public:
    static constexpr const char* kClassName = "TextStyle";
    static TStreamableBase* build() { return new TextStyle; }

    std::string name;
    std::int16_t number = 0;
    std::int16_t word1 = -1, word2 = -1, word3 = 0; // the three words after number
    std::int16_t font = 0;
    std::int16_t size = 0; // half-points
    std::int16_t afterSize = 0;
    std::int16_t color = 0; // colour index
    std::int16_t afterColor = 0;
    std::int16_t bold = 0;
    std::int16_t italic = 0;
    std::int16_t afterItalic = 0;
    std::array<std::int16_t, 13> tail{};

    // Font, size and every word after size (colour, bold, italic included) to 0.
    void reset();
    // Font 0, size 24, not bold, not italic, the word after size 0.
    void defStyle();
    void setName(const char* n) {
        if (n && *n)
            name = n;
    }
    bool Compare(const TextStyle& o) const;

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
};

class StyleTable : public TStreamableBase {
public:
    static constexpr const char* kClassName = "StyleTable";
    static TStreamableBase* build() { return new StyleTable; }

    std::uint16_t count() const { return static_cast<std::uint16_t>(items_.size()); }
    const TextStyle* get(int i) const {
        return i >= 0 && i < static_cast<int>(items_.size()) ? items_[i].get() : nullptr;
    }
    // The first style of that number, or null.
    const TextStyle* getStyle(int number) const;
    void addStyleDef(TextStyle* s);
    bool Compare(const TextStyle* s) const;

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

private:
    std::vector<std::unique_ptr<TextStyle>> items_;
};
