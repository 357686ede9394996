#pragma once
// The working state of a topic's layout (HelpTopic::formatText): what one
// call of wrapText leaves for the next while the paragraphs are broken into
// lines, and the hot-spot buttons the layout has made.

#include "platform/gdi/wingdi.h"
#include "screenlib/base/texttables.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TMyHideButton;

// Commands of the hot-spot buttons.
enum : int {
    CM_LINK_JUMP = 24024, // jump to the topic named by the cross-reference
    CM_LINK_SHOW = 24025, // show the object named by the cross-reference
};

struct TopicLayoutState {
    // Marks of the style codes met at the start of a line, or written to
    // restore the running style; a font is made again when one is set.
    enum Mark { kColorMark, kCode10Mark, kFontMark, kSizeMark, kBoldMark, kItalicMark, kMarkCount };
    // Bytes of a line, codes included; a line ends when the next code or
    // character would not fit.
    static constexpr std::size_t kMaxLineBytes = 1023;
    // Cursor of the hot-spot buttons: the pointing hand of the program.
    static constexpr std::uint16_t kHandCursor = 2;

    // The open hot spot; command 0: none.
    struct HotSpot {
        int startX = 0;
        int topY = 0; // of the line it starts on, from the first line's top
        int line = 0; // index of that line
        int command = 0;
        int ref = 0; // cross-reference index, from 0
    };

    std::array<bool, kMarkCount> marks{};
    TextStyle style;     // the running style, carried across paragraphs
    HDC dc{};            // borrowed for one layout
    HFONT font{};        // owned; selected into dc while it exists
    HGDIOBJ dcFont{};    // the DC's own font, selected back before ours is freed
    int x = 0;           // device units, the left edge included
    int lineHeight = 0;  // of the line being made
    std::size_t pos = 0; // in the paragraph text
    int linesMade = 0;
    int topY = 0; // the sum of the heights of the lines made
    HotSpot hot;
    // One slot per cross-reference, owned; sized once per layout, so the
    // buttons may keep pointers to their slots.
    std::vector<TMyHideButton*> buttons;
    std::size_t nextSlot = 0;
    std::string line; // the line being made
};
