#pragma once
// The window section of stored windows and the stored class "TWindow"
// (class version 3). A stored window class derives from TStreamableWindow and
// begins its data with the section (readWindowBase / writeWindowBase).
//
// Section: u32 save flags (bit 0: nothing else follows, the top of a stream;
// bit 1: the window is its parent's child-list entry, its last child), then
// module pointer (null), title, u32 window flags (0x4: no attribute block),
// the attribute block (style, extended style, x, y, w, h, creation
// parameter), id, menu, accelerator table, u16 z-order, parent pointer; with
// a parent, the window's child-list entry (its last child) and, unless the
// window is written as a sibling of another, u32 n and the parent's n other
// children; scroller pointer (null), cursor-module pointer (null), cursor,
// u32 background colour.
//
// Reading a window with a parent makes it the parent's child. The section
// keeps the stream's context() while it reads or writes siblings.
//
// Readers of derived classes adjust what the section holds (pop-up styles,
// a caption's frame added to the size, a background colour). Writing puts
// back the record's value of every such attribute that still has the value
// reading left it with, so that a window read and written again is the
// record it was read from.

#include "platform/bids/objstrm.h"
#include "platform/owl/window.h"

class TStreamableWindow : public TWindow, public TStreamableBase {
public:
    static constexpr std::uint32_t kSectionVersion = 3;
    static constexpr std::uint32_t kNoAttributes = 0x4;
    static constexpr std::uint32_t kOnScreen = 0x2;

    explicit TStreamableWindow(TWindow* parent = nullptr, const char* title = nullptr,
                               TModule* module = nullptr)
        : TWindow(parent, title, module) {}

    // The top of a stream: its section is the save flags alone.
    bool streamTop = false;
    // What the section holds that the window object does not keep itself.
    std::uint32_t windowFlags = 0;
    std::uint16_t zOrder = 0;
    TResId cursor;
    std::uint32_t createParam = 0;

    const char* streamableName() const override { return "TWindow"; }
    void readFinished() override;
    std::uint32_t classVersion() const override { return kSectionVersion; }
    void Read(ipstream& is, std::uint32_t version) override { readWindowSection(is); }
    void Write(opstream& os) const override { writeWindowSection(os); }
    static TStreamableBase* build() { return new TStreamableWindow; }

protected:
    // The section as a base part of a derived class's data: its u32 version
    // (read only when the stream has a marker), then the section.
    void readWindowBase(ipstream& is);
    void writeWindowBase(opstream& os) const;
    void readWindowSection(ipstream& is);
    void writeWindowSection(opstream& os) const;

private:
    // Style, extended style, x, y, w, h and background colour.
    struct Attributes {
        std::uint32_t style = 0, exStyle = 0;
        std::int32_t x = 0, y = 0, w = 0, h = 0;
        std::uint32_t bkgnd = 0;
        bool operator==(const Attributes&) const = default;
    };
    Attributes current() const;
    bool attributesRead_ = false;
    Attributes stored_; // as the record holds them
    Attributes asRead_; // as reading left them
};

// Registers "TWindow"; the layer does so when it loads.
void registerWindowStreamClass();
