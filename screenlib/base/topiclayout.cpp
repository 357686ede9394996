// HelpTopic's layout: paragraphs into styled lines, broken at blanks, with a
// hot-spot button over every link.
#include "screenlib/base/topiclayout.h"

#include "platform/rtl/muldiv.h"
#include "screenlib/base/helptopic.h"
#include "screenlib/base/hidebutton.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {
using State = TopicLayoutState;

std::string_view textOf(const char* text) {
    return text ? std::string_view(text) : std::string_view();
}

void selectFont(State& L, HFONT f) {
    if (!f)
        return;
    // Our own font is never selected here (dropFont put the DC's back), so
    // what SelectObject returns is the DC's own font.
    L.dcFont = SelectObject(L.dc, f);
    L.font = f;
}

void dropFont(State& L) {
    if (!L.font)
        return;
    SelectObject(L.dc, L.dcFont);
    DeleteObject(L.font);
    L.font = {};
}

void clearMarks(State& L) {
    L.marks.fill(false);
}

// Clears the marks and sets those of the codes before the text's first
// character; bold and italic off set none.
void markOpeningCodes(State& L, std::string_view t) {
    clearMarks(L);
    for (std::size_t i = 0; i + 2 < t.size() && t[i] == textcode::kEscape; i += 3) {
        switch (static_cast<std::uint8_t>(t[i + 1])) {
        case textcode::kColor:
            L.marks[State::kColorMark] = true;
            break;
        case textcode::kNoEffect:
            L.marks[State::kCode10Mark] = true;
            break;
        case textcode::kFont:
            L.marks[State::kFontMark] = true;
            break;
        case textcode::kSize:
            L.marks[State::kSizeMark] = true;
            break;
        case textcode::kBoldOn:
            L.marks[State::kBoldMark] = true;
            break;
        case textcode::kItalicOn:
            L.marks[State::kItalicMark] = true;
            break;
        default:
            break;
        }
    }
}

void deleteButtons(State& L, std::size_t from) {
    for (std::size_t i = from; i < L.buttons.size(); ++i) {
        if (TMyHideButton* b = L.buttons[i]) {
            L.buttons[i] = nullptr;
            b->setOwnerSlot(nullptr);
            delete b;
        }
    }
}

// One call of wrapText: the walk over the text from the layout's position.
class LineMaker {
public:
    LineMaker(State& L, std::string_view text, int left, int width, const ListFontDef* fonts,
              const tabStops* tabs, const TextImageList* images, const RefTable* refs)
        : L(L), text_(text), left_(left), right_(left + std::max(width, 0)), fonts_(fonts), tabs_(tabs),
          images_(images), refs_(refs) {}

    void run();

private:
    // The state before a blank, where the line is broken when it fills up:
    // everything taken after it moves to the next line.
    struct Break {
        std::size_t lineBytes = 0;
        std::size_t pos = 0; // of the blank
        int x = 0, lineHeight = 0;
        TextStyle style;
        State::HotSpot hot;
        std::size_t nextSlot = 0;
    };

    void openLine();
    bool takeCode(std::size_t i); // false: the line is full
    void takeChar(char c);
    void endHotSpot();
    void startContent();
    void makeFont();
    void emptyLineHeight();

    State& L;
    std::string_view text_;
    int left_, right_;
    const ListFontDef* fonts_;
    const tabStops* tabs_;
    const TextImageList* images_;
    const RefTable* refs_;
    // A hot spot still open from the line before keeps that line's x and
    // height until this line's content begins, so that an end code opening
    // this line closes it over the text it covers there.
    bool deferred_ = false;
};

void LineMaker::openLine() {
    std::string& out = L.line;
    auto put = [&](int code, int arg, State::Mark m) {
        out += textcode::make(static_cast<std::uint8_t>(code), arg);
        L.marks[m] = true;
    };
    const TextStyle& s = L.style;
    if (!L.marks[State::kColorMark])
        put(textcode::kColor, s.color + 1, State::kColorMark);
    if (s.font != 0 && !L.marks[State::kFontMark])
        put(textcode::kFont, s.font, State::kFontMark);
    if (s.size != 0 && !L.marks[State::kSizeMark])
        put(textcode::kSize, s.size, State::kSizeMark);
    if (s.bold && !L.marks[State::kBoldMark])
        put(textcode::kBoldOn, 0xFF, State::kBoldMark);
    if (s.italic && !L.marks[State::kItalicMark])
        put(textcode::kItalicOn, 0xFF, State::kItalicMark);
}

void LineMaker::startContent() {
    if (!deferred_)
        return;
    deferred_ = false;
    // The open hot spot's text runs on over the break: a button cannot
    // cover two lines, so it gets none.
    L.hot = {};
    L.x = left_;
    L.lineHeight = 0;
}

void LineMaker::endHotSpot() {
    if (L.hot.command == 0)
        return;
    if (L.nextSlot < L.buttons.size()) {
        const State::HotSpot& h = L.hot;
        auto* b = new TMyHideButton(nullptr, h.command, h.startX, h.topY + 4, std::max(L.x - h.startX, 0),
                                    std::max(L.lineHeight - 4, 0), State::kHandCursor);
        // The line the button lies on: where the hot spot started (for one
        // closed at the start of the next line, the line before).
        b->lineNumb = static_cast<std::int16_t>(h.line);
        if (refs_)
            if (const CrossRef* r = refs_->getRef(h.ref))
                b->setParam(r->name.c_str());
        L.buttons[L.nextSlot] = b;
        b->setOwnerSlot(&L.buttons[L.nextSlot]);
        ++L.nextSlot;
    }
    L.hot = {};
    if (deferred_) {
        deferred_ = false;
        L.x = left_;
        L.lineHeight = 0;
    }
}

bool LineMaker::takeCode(std::size_t i) {
    if (L.line.size() + 3 > State::kMaxLineBytes)
        return false;
    const auto code = static_cast<std::uint8_t>(text_[i + 1]);
    const int arg = static_cast<signed char>(text_[i + 2]);
    L.line.append(text_.substr(i, 3));
    TextStyle& s = L.style;
    switch (code) {
    case textcode::kJump:
    case textcode::kPopup:
        if (!L.buttons.empty()) {
            startContent(); // a hot spot left open before is abandoned
            L.hot = {L.x, L.topY, L.linesMade, code == textcode::kJump ? CM_LINK_JUMP : CM_LINK_SHOW,
                     arg - 1};
        }
        break;
    case textcode::kEndHot:
        endHotSpot();
        break;
    case textcode::kColor:
        s.color = static_cast<std::int16_t>(arg - 1);
        break;
    case textcode::kFont:
        s.font = static_cast<std::int16_t>(arg);
        L.marks[State::kFontMark] = true;
        break;
    case textcode::kSize:
        s.size = static_cast<std::int16_t>(arg);
        L.marks[State::kSizeMark] = true;
        break;
    case textcode::kBoldOn:
    case textcode::kBoldOff:
        s.bold = code == textcode::kBoldOn;
        L.marks[State::kBoldMark] = true;
        break;
    case textcode::kItalicOn:
    case textcode::kItalicOff:
        s.italic = code == textcode::kItalicOn;
        L.marks[State::kItalicMark] = true;
        break;
    case textcode::kTab:
        startContent();
        // Past the last stop the text goes on where it is, as it is drawn.
        if (tabs_)
            if (const int next = tabs_->getNextTab(L.x); next > 0)
                L.x = next;
        break;
    case textcode::kPicture:
        if (const PackedDib* dib = images_ ? images_->getImage(arg - 1) : nullptr) {
            startContent();
            int w = dib->width(), h = dib->height();
            if (GetDeviceCaps(L.dc, TECHNOLOGY) != DT_RASDISPLAY) {
                w = w * GetDeviceCaps(L.dc, LOGPIXELSX) / 72;
                h = h * GetDeviceCaps(L.dc, LOGPIXELSY) / 72;
            }
            L.x += w;
            L.lineHeight = std::max(L.lineHeight, h + 2);
        }
        break;
    default:
        break;
    }
    return true;
}

void LineMaker::makeFont() {
    dropFont(L);
    const TextStyle& s = L.style;
    const int h = -MulDiv(GetDeviceCaps(L.dc, LOGPIXELSY), std::abs(s.size / 2), 72);
    selectFont(L, fonts_->getFont(s.font, h, s.bold ? 700 : 400, s.italic != 0, false, false));
    clearMarks(L);
}

void LineMaker::takeChar(char c) {
    L.line.push_back(c);
    const bool restyled = L.marks[State::kFontMark] || L.marks[State::kSizeMark] ||
                          L.marks[State::kBoldMark] || L.marks[State::kItalicMark];
    if ((restyled || !L.font) && fonts_)
        makeFont();
    SIZE sz{};
    GetTextExtentPoint(L.dc, &c, 1, &sz);
    L.x += sz.cx;
    L.lineHeight = std::max(L.lineHeight, static_cast<int>(sz.cy));
}

void LineMaker::emptyLineHeight() {
    dropFont(L);
    const TextStyle& s = L.style;
    const int cell = std::abs(s.size / 2); // a cell height in device units
    if (fonts_)
        selectFont(L, fonts_->getFont(s.font, cell, s.bold ? 700 : 400, s.italic != 0, false, false));
    if (L.font) {
        SIZE sz{};
        GetTextExtentPoint(L.dc, " ", 1, &sz);
        L.lineHeight = sz.cy;
    } else {
        L.lineHeight = cell;
    }
}

void LineMaker::run() {
    deferred_ = L.hot.command != 0;
    if (!deferred_) {
        L.x = left_;
        L.lineHeight = 0;
    }
    L.line.clear();
    const std::size_t n = text_.size();
    L.pos = std::min(L.pos, n);
    markOpeningCodes(L, text_.substr(L.pos));
    openLine();

    std::optional<Break> lastBlank;
    bool full = false;
    std::size_t i = L.pos;
    while (i < n) {
        // The byte that carries x past the right edge is still taken.
        if (!deferred_ && L.x > right_) {
            full = true;
            break;
        }
        if (text_[i] == textcode::kEscape) {
            if (i + 2 >= n) { // a code cut off by the end of the text is dropped
                i = n;
                break;
            }
            if (!takeCode(i)) {
                full = true;
                break;
            }
            i += 3;
            continue;
        }
        if (L.line.size() + 1 > State::kMaxLineBytes) {
            full = true;
            break;
        }
        startContent();
        if (text_[i] == ' ')
            lastBlank = Break{L.line.size(), i, L.x, L.lineHeight, L.style, L.hot, L.nextSlot};
        takeChar(text_[i]);
        ++i;
    }

    if (full && lastBlank) {
        // Break before the last blank, which is dropped. What was taken after
        // it is laid out again on the next line: its style changes and hot
        // spots are undone, so the next line opens in the style at the break.
        const Break& b = *lastBlank;
        L.line.resize(b.lineBytes);
        L.x = b.x;
        L.lineHeight = b.lineHeight;
        L.style = b.style;
        L.hot = b.hot;
        deleteButtons(L, b.nextSlot);
        L.nextSlot = b.nextSlot;
        dropFont(L);
        i = b.pos + 1;
    }
    // A word wider than the line keeps all its bytes; the next line goes on
    // where the walk stopped.
    L.pos = i;

    if (L.lineHeight == 0)
        emptyLineHeight();
}

} // namespace

void HelpTopic::testCommand(const char* text) {
    markOpeningCodes(*layout_, textOf(text));
}

const char* HelpTopic::wrapText(const char* text, int left, int width, HDC dc) {
    TopicLayoutState& L = *layout_;
    L.dc = dc;
    LineMaker(L, textOf(text), left, width, fontTable_.get(), tabs_.get(), imageList_.get(), refTable_.get())
        .run();
    return L.line.c_str();
}

void HelpTopic::delButTopic() {
    deleteButtons(*layout_, 0);
    layout_->buttons.clear();
    layout_->nextSlot = 0;
}

TMyHideButton* const* HelpTopic::buttons() const {
    return layout_->buttons.empty() ? nullptr : layout_->buttons.data();
}

std::uint16_t HelpTopic::numbButtons() const {
    return static_cast<std::uint16_t>(layout_->buttons.size());
}

TMyStringList* HelpTopic::formatText(int left, int width, HDC dc) {
    TopicLayoutState& L = *layout_;
    L.dc = dc;
    L.lineHeight = 0;
    L.x = left;
    L.hot = {};
    L.pos = 0;
    delButTopic();
    L.linesMade = 0;
    L.topY = 0;
    if (refTable_ && refTable_->count() > 0)
        L.buttons.assign(refTable_->count(), nullptr);
    lines_ = std::make_unique<TMyStringList>();
    if (!firstPar_)
        return lines_.get();

    dropFont(L);
    width = std::max(width, 0);
    tabs_ = std::make_unique<tabStops>();
    // Stops every half inch, from the DC's origin.
    tabs_->resDef(width, MulDiv(GetDeviceCaps(dc, LOGPIXELSX), 36, 72));
    clearMarks(L);
    L.style.reset();
    L.style.defStyle();

    for (const Paragraph* p = firstPar_; p; p = p->next) {
        const std::size_t n = p->text.size();
        while (L.pos < n) {
            const std::size_t before = L.pos;
            const char* t = wrapText(p->text.c_str(), left, width, dc);
            lines_->addStr(new TMyString(t, L.x - left, L.lineHeight));
            L.topY += L.lineHeight;
            ++L.linesMade;
            if (L.pos <= before)
                break; // never twice from the same place
        }
        L.pos = 0;
    }

    if (header_) {
        L.pos = 0;
        const char* t = wrapText(header_->text.c_str(), left, width, dc);
        headerLine_ = std::make_unique<TMyString>(t, L.x, L.lineHeight);
        headerLine_->colorTable = colorTable_.get();
        headerLine_->fontTable = fontTable_.get();
        headerLine_->tabs = tabs_.get();
        headerLine_->imageList = imageList_.get();
        L.pos = 0;
    }
    dropFont(L);
    L.dc = {};
    lines_->setImageList(imageList_.get());
    return lines_.get();
}
