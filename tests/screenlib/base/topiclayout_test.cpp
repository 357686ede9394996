#include "screenlib/base/topiclayout.h"

#include "platform/backend/headless/driver.h"
#include "platform/gdi/device.h"
#include "platform/owl/module.h"
#include "platform/win/resource.h"
#include "platform/win/styles.h"
#include "screenlib/base/helptopic.h"
#include "screenlib/base/hidebutton.h"
#include "tools/korvbase/topic_import.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {
using platform::gdi::DeviceCaps;
using platform::gdi::Region;
using platform::gdi::Surface;

std::string code(int c, int a) {
    return textcode::make(static_cast<std::uint8_t>(c), a);
}
// The codes that open a line in the default style (colour 0, size 24).
const std::string kPlainOpening = code(9, 1) + code(12, 24);

// A 24-bit picture of w x h.
std::unique_ptr<PackedDib> picture(int w, int h) {
    const int stride = (w * 3 + 3) & ~3;
    std::vector<std::uint8_t> bytes(40 + stride * h, 0x80);
    BITMAPINFOHEADER hd{};
    hd.biSize = 40;
    hd.biWidth = w;
    hd.biHeight = h;
    hd.biPlanes = 1;
    hd.biBitCount = 24;
    std::memcpy(bytes.data(), &hd, 40);
    return PackedDib::fromPacked(std::move(bytes));
}

// Topics laid out on a page surface at a chosen resolution, with the fonts
// Arial (0) and Times New Roman (1) and two colours.
class Layout : public ::testing::Test {
protected:
    void TearDown() override {
        topic_.reset();
        if (dc_)
            DeleteDC(dc_);
    }

    void device(int dpi = 96, int technology = DT_RASDISPLAY) {
        if (dc_)
            DeleteDC(dc_);
        dc_ = platform::gdi::makeSurfaceDC(page_, POINT{0, 0}, Region(RECT{0, 0, 800, 600}),
                                           DeviceCaps{technology, dpi, dpi});
    }

    // A topic of these paragraphs (markup of the authoring tool).
    HelpTopic& topic(const std::vector<std::string>& paragraphs, bool fonts = true) {
        topic_ = std::make_unique<HelpTopic>();
        if (fonts) {
            auto table = std::make_unique<ListFontDef>();
            for (auto [n, face] : {std::pair{0, "Arial"}, std::pair{1, "Times New Roman"}}) {
                auto* f = new FontDefinitions;
                f->number = static_cast<std::int16_t>(n);
                f->face = face;
                table->addDefine(f);
            }
            topic_->setFontTable(std::move(table));
        }
        auto colors = std::make_unique<ColorTable>();
        colors->addColorDef(new ColorDef(0, 0, 0));
        colors->addColorDef(new ColorDef(200, 0, 0));
        topic_->setColorTable(std::move(colors));
        for (const auto& p : paragraphs)
            topic_->addParagraph(new Paragraph(coded(p)));
        return *topic_;
    }
    std::string coded(const std::string& markup) {
        std::string out, what;
        EXPECT_TRUE(korvbase::convertMarkup(markup, *topic_, out, what)) << what;
        return out;
    }
    TMyStringList& layout(int left, int width) {
        if (!dc_)
            device();
        TMyStringList* lines = topic_->formatText(left, width, dc_);
        EXPECT_NE(lines, nullptr);
        return *lines;
    }
    std::vector<std::string> plain(const TMyStringList& lines) const {
        std::vector<std::string> out;
        for (int i = 0; i < lines.count(); ++i)
            out.push_back(lines.getString(i)->plainText());
        return out;
    }

    // Width of a text measured one character at a time, in Arial of that
    // character height, and the cell height of that font.
    int width(const std::string& s, int charHeight = 16, int weight = 400) {
        if (!dc_)
            device();
        HFONT f = CreateFont(-charHeight, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(dc_, f);
        int w = 0;
        for (char c : s) {
            SIZE sz{};
            GetTextExtentPoint(dc_, &c, 1, &sz);
            w += sz.cx;
        }
        SelectObject(dc_, old);
        DeleteObject(f);
        return w;
    }
    int cell(int height) {
        if (!dc_)
            device();
        HFONT f = CreateFont(height, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        HGDIOBJ old = SelectObject(dc_, f);
        TEXTMETRIC tm{};
        GetTextMetrics(dc_, &tm);
        SelectObject(dc_, old);
        DeleteObject(f);
        return tm.tmHeight;
    }

    Surface page_{800, 600, 32};
    HDC dc_ = nullptr;
    std::unique_ptr<HelpTopic> topic_;
};

TEST_F(Layout, BreaksAtBlanksWithinTheWidth) {
    topic({"one two three four five six"});
    const int w = width("one two three") + 2;
    const TMyStringList& lines = layout(20, w);
    ASSERT_EQ(plain(lines), (std::vector<std::string>{"one two three", "four five six"}));
    for (int i = 0; i < lines.count(); ++i) {
        const TMyString* l = lines.getString(i);
        EXPECT_EQ(l->text.substr(0, 6), kPlainOpening) << i;
        EXPECT_EQ(l->width, width(l->plainText())) << i; // measured character by character
        EXPECT_EQ(l->height, cell(-16)) << i;
        EXPECT_EQ(l->fontTable, nullptr); // the caller gives the tables
    }
}

TEST_F(Layout, EdgeCasesOfTheBreak) {
    struct Case {
        const char* name;
        std::string text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        // Cut where it passes the edge; the rest starts the next line.
        {"word wider than the line", "aaaaaaaaaa bb", width("aaaa"), {"aaaaa", "aaaaa", " bb"}},
        {"blank exactly at the edge", "aaaa bbbb", width("aaaa"), {"aaaa", "bbbb"}},
        {"break at the last of several blanks", "a b c dddd", width("a b c d"), {"a b c", "dddd"}},
        {"one byte: a line", "a", 100, {"a"}},
        {"a last word of one byte", "aaaa b", width("aaaa"), {"aaaa", "b"}},
        {"text fits", "aa bb", 400, {"aa bb"}},
    };
    for (const auto& c : cases) {
        topic({c.text});
        EXPECT_EQ(plain(layout(0, c.width)), c.lines) << c.name;
    }
    // A width below zero is taken as zero: a character a line.
    topic({"abc"});
    const auto narrow = plain(layout(0, -5));
    topic({"abc"});
    EXPECT_EQ(narrow, plain(layout(0, 0)));
    EXPECT_EQ(narrow.front(), "a");
    // Its line extends past the right edge by the character that passed it.
    topic({"aaaaaaaaaa"});
    EXPECT_EQ(layout(10, width("aaaa")).getString(0)->width, width("aaaaa"));
}

TEST_F(Layout, BreakBeforeAStyleCodeKeepsTheStyleOfTheBreak) {
    // The size code lies after the last blank of the full line: the line
    // breaks at that blank, and the next line opens at 12 points.
    topic({"aaa bbb{size 32}ccc"});
    const int w = width("aaa bbb") + width("c", 21) / 2;
    const TMyStringList& lines = layout(0, w);
    ASSERT_EQ(plain(lines), (std::vector<std::string>{"aaa", "bbbccc"}));
    const TMyString* first = lines.getString(0);
    const TMyString* second = lines.getString(1);
    EXPECT_EQ(first->text, kPlainOpening + "aaa");
    EXPECT_EQ(first->height, cell(-16)); // not raised by the 16-point text that moved on
    EXPECT_EQ(first->width, width("aaa"));
    EXPECT_EQ(second->text, kPlainOpening + "bbb" + code(12, 32) + "ccc");
    EXPECT_EQ(second->height, cell(-21));
    EXPECT_EQ(second->width, width("bbb") + width("ccc", 21));
}

TEST_F(Layout, EveryLineRestoresTheRunningStyle) {
    topic({"{b}{i}{font 1}{color 1}Red bold italic", "next", "{color 0}{size 30}{/b}own"});
    const TMyStringList& lines = layout(0, 400);
    ASSERT_EQ(lines.count(), 3);
    // The codes that open the text itself are not repeated before it.
    EXPECT_EQ(lines.getString(0)->text,
              code(12, 24) + code(13, 0xFF) + code(16, 0xFF) + code(11, 1) + code(9, 2) + "Red bold italic");
    // The style carries over into the next paragraph.
    EXPECT_EQ(lines.getString(1)->text,
              code(9, 2) + code(11, 1) + code(12, 24) + code(13, 0xFF) + code(16, 0xFF) + "next");
    // Codes that open the text are not restored before it: the colour and the
    // size come from the text; bold off sets no mark, so bold is restored.
    EXPECT_EQ(lines.getString(2)->text, code(11, 1) + code(13, 0xFF) + code(16, 0xFF) + code(9, 1) +
                                            code(12, 30) + code(14, 0xFF) + "own");
}

TEST_F(Layout, DrawnLinesKeepToTheWidthsTheLayoutMeasured) {
    topic({"Uma {b}casa{/b} de {size 36}palavras{size 24} longas e {i}curtas{/i} para medir",
           "{font 1}Outra fonte {size 18}menor{b} e forte"});
    device();
    page_.fill(0xFFFFFF);
    TMyStringList& lines = layout(30, 180);
    ASSERT_GT(lines.count(), 3);
    lines.setFontTable(topic_->fontTable());
    lines.setColorTable(topic_->colorTable());
    lines.setTabs(topic_->tabs());
    TPoint p(30, 0);
    for (int i = 0; i < lines.count(); ++i) {
        TMyString* l = lines.getString(i);
        const int top = p.y;
        l->draw(dc_, p);
        EXPECT_EQ(p.y, top + l->height) << i; // the layout's height holds the line's fonts
        // No ink right of the measured width (a pixel of slack for antialiasing).
        for (int y = top; y < p.y; ++y)
            for (int x = 30 + l->width + 2; x < 800; ++x)
                ASSERT_EQ(page_.colorRefAt(x, y), RGB(255, 255, 255)) << i << " at " << x << "," << y;
    }
}

TEST_F(Layout, LinesWithoutTextTakeTheHeightOfABlank) {
    // A cell of size / 2 device units: 12 at size 24.
    HFONT f = CreateFont(12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    device();
    HGDIOBJ old = SelectObject(dc_, f);
    SIZE blank{};
    GetTextExtentPoint(dc_, " ", 1, &blank);
    SelectObject(dc_, old);
    DeleteObject(f);

    topic({"{b}{/b}"});
    const TMyStringList& lines = layout(0, 300);
    ASSERT_EQ(lines.count(), 1);
    EXPECT_EQ(lines.getString(0)->height, blank.cy);
    EXPECT_EQ(lines.getString(0)->width, 0);

    topic({"{b}{/b}"}, false); // no font table: size / 2
    EXPECT_EQ(layout(0, 300).getString(0)->height, 12);
}

TEST_F(Layout, TabStopsEveryHalfInchFromTheOrigin) {
    struct Case {
        int dpi;
        int left;
        std::vector<std::int16_t> stops;
    } cases[] = {
        {96, 0, {48, 96, 144, 192, 200}},
        {96, 30, {48, 96, 144, 192, 200}},     // absolute, not from the left edge
        {75, 0, {38, 76, 114, 152, 190, 200}}, // 37.5 rounds up
        {300, 0, {150, 200}},
    };
    for (const auto& c : cases) {
        device(c.dpi, c.dpi == 300 ? DT_RASPRINTER : DT_RASDISPLAY);
        topic({"a{tab}b"}, false);
        const TMyStringList& lines = layout(c.left, 200);
        ASSERT_NE(topic_->tabs(), nullptr);
        EXPECT_EQ(topic_->tabs()->stops(), c.stops) << c.dpi;
        SIZE b{};
        GetTextExtentPoint(dc_, "b", 1, &b);
        EXPECT_EQ(lines.getString(0)->width, c.stops[0] + b.cx - c.left) << c.dpi;
    }
    // Past the last stop the text goes on where it is.
    device();
    topic({"a{tab}b"}, false);
    SIZE a{}, b{};
    GetTextExtentPoint(dc_, "a", 1, &a);
    GetTextExtentPoint(dc_, "b", 1, &b);
    EXPECT_EQ(layout(300, 40).getString(0)->width, a.cx + b.cx);
}

TEST_F(Layout, FontHeightRoundsAsMulDiv) {
    // 8.5 points at 96 dpi: 10.67 pixels, a character height of 11.
    ASSERT_NE(cell(-11), cell(-10));
    topic({"{size 17}x"});
    EXPECT_EQ(layout(0, 300).getString(0)->height, cell(-11));
}

TEST_F(Layout, PicturesWidenAndRaiseTheLine) {
    struct Case {
        int dpi, technology;
        int width, height;
    } cases[] = {
        {96, DT_RASDISPLAY, 72, 38},    // 1:1, two pixels more than the picture
        {300, DT_RASPRINTER, 300, 152}, // scaled by 300 / 72
    };
    for (const auto& c : cases) {
        device(c.dpi, c.technology);
        topic({"{pic 1}{pic 2}"}, false);
        topic_->addImage(picture(72, 36));
        const TMyStringList& lines = layout(0, 1000);
        ASSERT_EQ(lines.count(), 1);
        EXPECT_EQ(lines.getString(0)->width, c.width) << c.dpi; // picture 2 does not exist
        EXPECT_EQ(lines.getString(0)->height, c.height) << c.dpi;
        EXPECT_EQ(lines.getString(0)->imageList, topic_->imageList()); // set by the layout
    }
}

TEST_F(Layout, HeaderLineIsLaidOutApart) {
    topic({"body"});
    topic_->setHeader(std::make_unique<Paragraph>(coded("{b}Title words here")));
    const TMyStringList& lines = layout(40, 60);
    EXPECT_EQ(plain(lines), (std::vector<std::string>{"body"}));
    const TMyString* h = topic_->headerLine();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->plainText(), "Title");                // its first line only
    EXPECT_EQ(h->width, 40 + width("Title", 16, 700)); // the left edge included
    EXPECT_EQ(h->fontTable, topic_->fontTable());
    EXPECT_EQ(h->colorTable, topic_->colorTable());
}

TEST_F(Layout, HotSpotsGetButtonsOverTheirText) {
    topic({"see {jump HGP01S06}link{end} and {popup PIC1}pop{end}"});
    const TMyStringList& lines = layout(10, 500);
    ASSERT_EQ(topic_->numbButtons(), 2);
    const int h = lines.getString(0)->height;
    struct Expect {
        int id;
        int x, w;
        const char* name;
    } expect[] = {
        {CM_LINK_JUMP, 10 + width("see "), width("link"), "HGP01S06"},
        {CM_LINK_SHOW, 10 + width("see link and "), width("pop"), "PIC1"},
    };
    for (int i = 0; i < 2; ++i) {
        const TMyHideButton* b = topic_->buttons()[i];
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->Attr.Id, expect[i].id);
        EXPECT_EQ(b->Attr.X, expect[i].x);
        EXPECT_EQ(b->Attr.W, expect[i].w);
        EXPECT_EQ(b->Attr.Y, 4);
        EXPECT_EQ(b->Attr.H, h - 4);
        EXPECT_EQ(b->lineNumb, 0);
        EXPECT_EQ(b->cursorId, 2);
        EXPECT_STREQ(b->param.c_str(), expect[i].name);
        EXPECT_EQ(b->Parent, nullptr);
        EXPECT_EQ(b->target, nullptr);
    }
}

TEST_F(Layout, MoreHotSpotsThanReferences) {
    // Three references, four hot spots (the last names the first reference again).
    topic({"{jump A}a{end} {jump B}b{end} {jump C}c{end} {code 1 1}d{end}"});
    layout(0, 500);
    ASSERT_EQ(topic_->numbButtons(), 3);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(topic_->buttons()[i], nullptr);
    EXPECT_STREQ(topic_->buttons()[2]->param.c_str(), "C");
    EXPECT_EQ(topic_->buttons()[2]->Attr.X, width("a b "));

    // Without references no hot spot is recorded.
    topic({"{code 1 1}a{end}"});
    layout(0, 500);
    EXPECT_EQ(topic_->numbButtons(), 0);
    EXPECT_EQ(topic_->buttons(), nullptr);
}

TEST_F(Layout, HotSpotsAtABreak) {
    // Cut inside its text by a break at a blank: no button. Moved whole to
    // the next line by the break: its button is made there, once.
    topic({"aaa {jump A}bb cc{end} dd", "aaa {jump B}bb{end}cccc"});
    const int w = width("aaa bb c");
    const TMyStringList& lines = layout(5, w);
    ASSERT_EQ(plain(lines), (std::vector<std::string>{"aaa bb", "cc dd", "aaa", "bbcccc"}));
    ASSERT_EQ(topic_->numbButtons(), 2);
    EXPECT_NE(topic_->buttons()[0], nullptr);
    EXPECT_EQ(topic_->buttons()[1], nullptr);
    const TMyHideButton* b = topic_->buttons()[0];
    EXPECT_STREQ(b->param.c_str(), "B");
    EXPECT_EQ(b->lineNumb, 3);
    EXPECT_EQ(b->Attr.X, 5);
    EXPECT_EQ(b->Attr.W, width("bb"));
    EXPECT_EQ(b->Attr.Y, lines.getString(0)->height * 3 + 4);
}

TEST_F(Layout, HotSpotClosedAtTheStartOfTheNextLine) {
    // The blank after the link reaches the edge, so the end code opens the
    // next line: the button covers the link on the line before.
    topic({"aaa {jump A}link {end}bbb"});
    const TMyStringList& lines = layout(0, width("aaa link"));
    ASSERT_EQ(plain(lines), (std::vector<std::string>{"aaa link", "bbb"}));
    const TMyHideButton* b = topic_->buttons()[0];
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->lineNumb, 0);
    EXPECT_EQ(b->Attr.X, width("aaa "));
    EXPECT_EQ(b->Attr.W, width("link"));
    EXPECT_EQ(b->Attr.Y, 4);
    EXPECT_EQ(b->Attr.H, lines.getString(0)->height - 4);
    // The next line starts at the left edge.
    EXPECT_EQ(lines.getString(1)->width, width("bbb"));
}

TEST_F(Layout, ALayoutReplacesLinesAndButtons) {
    topic({"{jump A}a{end}"});
    layout(0, 100);
    ASSERT_NE(topic_->buttons()[0], nullptr);
    const TMyStringList& again = layout(0, 100);
    EXPECT_EQ(again.count(), 1);
    ASSERT_EQ(topic_->numbButtons(), 1);
    EXPECT_NE(topic_->buttons()[0], nullptr);
    topic_->delButTopic();
    EXPECT_EQ(topic_->numbButtons(), 0);
}

TEST_F(Layout, MalformedTextsEndCleanly) {
    topic({});
    topic_->addParagraph(new Paragraph("ab\x01\x09")); // a code cut off by the end
    topic_->addParagraph(new Paragraph(std::string(3000, 'x')));
    topic_->addParagraph(new Paragraph(std::string(600, '\x01')));
    const TMyStringList& lines = layout(0, 100000);
    ASSERT_GE(lines.count(), 4);
    EXPECT_EQ(lines.getString(0)->plainText(), "ab");
    std::size_t xs = 0;
    for (int i = 1; i < lines.count(); ++i) {
        EXPECT_LE(lines.getString(i)->text.size(), TopicLayoutState::kMaxLineBytes);
        xs += std::count(lines.getString(i)->text.begin(), lines.getString(i)->text.end(), 'x');
    }
    EXPECT_EQ(xs, 3000u); // a long paragraph is split, nothing is lost

    topic({});
    EXPECT_EQ(layout(0, 100).count(), 0); // no paragraphs
}

// Hot-spot buttons on the headless screen: a top-level host, a text pane in
// it that the buttons become children of, and a module with the hand cursor.
class HideButtons : public Layout {
protected:
    // A window that keeps the commands it receives, with their names.
    struct Recorder : TWindow {
        using TWindow::TWindow;
        std::vector<std::pair<WPARAM, std::string>> commands;
        TResult WindowProc(uint msg, WPARAM w, LPARAM l) override {
            if (msg != WM_COMMAND)
                return TWindow::WindowProc(msg, w, l);
            commands.emplace_back(w, l ? reinterpret_cast<const char*>(l) : "");
            return 0;
        }
    };

    void SetUp() override {
        resources_.cursors[2] = platform::win::CursorResource{5, 1, 3, 2, {"# #", "###"}};
        host_ = std::make_unique<Recorder>(nullptr, "host");
        host_->Attr.Style = WS_POPUP | WS_VISIBLE;
        host_->Attr.W = 400;
        host_->Attr.H = 300;
        pane_ = new Recorder(host_.get(), "pane");
        pane_->Attr.X = 20;
        pane_->Attr.Y = 10;
        pane_->Attr.W = 300;
        pane_->Attr.H = 200;
        pane_->SetBkgndColor(RGB(0, 0, 0));
        ASSERT_TRUE(host_->Create());
        driver_.pumpUntilIdle();
    }
    void TearDown() override {
        topic_.reset();
        host_.reset();
        Layout::TearDown();
    }
    // Makes the topic's buttons children of the pane, as the text pane does.
    void adopt(TWindow* target) {
        for (int i = 0; i < topic_->numbButtons(); ++i)
            if (TMyHideButton* b = topic_->buttons()[i]) {
                b->SetModule(&module_);
                b->SetParent(pane_);
                b->target = target;
                ASSERT_TRUE(b->Create());
            }
        driver_.pumpUntilIdle();
    }
    // The centre of button i on the screen.
    POINT centre(int i) const {
        const TMyHideButton* b = topic_->buttons()[i];
        return {20 + b->Attr.X + b->Attr.W / 2, 10 + b->Attr.Y + b->Attr.H / 2};
    }

    platform::backend::headless::Driver driver_{400, 300, 32};
    platform::win::ResourceSet resources_;
    TModule module_{"main", &resources_};
    std::unique_ptr<Recorder> host_;
    Recorder* pane_ = nullptr; // a child of host_
};

TEST_F(HideButtons, ClickPostsTheCommandWithTheNameToTheTarget) {
    topic({"see {jump HGP01S06}the link{end} or {popup PIC1}this{end}"});
    layout(0, 300);
    adopt(pane_);
    const POINT jump = centre(0), show = centre(1);
    driver_.click(jump.x, jump.y);
    driver_.click(show.x, show.y);
    driver_.pumpUntilIdle();
    using C = std::vector<std::pair<WPARAM, std::string>>;
    EXPECT_EQ(pane_->commands, (C{{CM_LINK_JUMP, "HGP01S06"}, {CM_LINK_SHOW, "PIC1"}}));
    EXPECT_TRUE(host_->commands.empty());
    // Beside the hot spots nothing is posted.
    driver_.click(20 + 1, 10 + 1);
    driver_.pumpUntilIdle();
    EXPECT_EQ(pane_->commands.size(), 2u);
}

TEST_F(HideButtons, WithoutTargetTheParentsParentReceives) {
    topic({"{jump K1}link{end}"});
    layout(0, 300);
    adopt(nullptr);
    const POINT p = centre(0);
    driver_.click(p.x, p.y);
    driver_.pumpUntilIdle();
    ASSERT_EQ(host_->commands.size(), 1u);
    EXPECT_EQ(host_->commands[0], std::make_pair(WPARAM{CM_LINK_JUMP}, std::string("K1")));

    // A button whose parent has no parent posts nothing.
    TMyHideButton lone(nullptr, 7, 0, 0, 10, 10, 0);
    lone.Attr.Style = WS_POPUP | WS_VISIBLE;
    ASSERT_TRUE(lone.Create());
    driver_.click(5, 5);
    driver_.pumpUntilIdle();
    EXPECT_EQ(host_->commands.size(), 1u);
}

TEST_F(HideButtons, ShowsItsCursorAndTheTextUnderIt) {
    topic({"{jump K1}link{end}"});
    layout(0, 300);
    adopt(pane_);
    const POINT p = centre(0);
    driver_.mouseMove(p.x, p.y);
    driver_.pumpUntilIdle();
    EXPECT_EQ(driver_.shownCursor(), reinterpret_cast<std::uintptr_t>(module_.LoadCursor(2)));
    // Nothing of its own is painted: the pane's black stays under it.
    EXPECT_EQ(driver_.screen().colorRefAt(p.x, p.y), RGB(0, 0, 0));

    // System ids come from the system, whatever the module holds.
    resources_.cursors[IDC_CROSS] = resources_.cursors[2];
    auto* cross = new TMyHideButton(pane_, 9, 200, 100, 20, 20, IDC_CROSS, nullptr, &module_);
    ASSERT_TRUE(cross->Create());
    driver_.mouseMove(230, 120);
    driver_.pumpUntilIdle();
    EXPECT_EQ(driver_.shownCursor(), reinterpret_cast<std::uintptr_t>(LoadCursor(nullptr, IDC_CROSS)));
}

TEST_F(HideButtons, PostedNameOutlivesTheButtons) {
    topic({"{jump K1}link{end}"});
    layout(0, 300);
    adopt(pane_);
    // The press posts the command; the topic is laid out again (its buttons
    // deleted) before the command is handled.
    ::SendMessage(topic_->buttons()[0]->HWindow, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    layout(0, 200);
    driver_.pumpUntilIdle();
    ASSERT_EQ(pane_->commands.size(), 1u);
    EXPECT_EQ(pane_->commands[0].second, "K1");
}

TEST_F(HideButtons, DeletedWithTheirWindowTheyLeaveTheirSlots) {
    topic({"{jump A}a{end} {jump B}b{end}"});
    layout(0, 300);
    adopt(pane_);
    ASSERT_EQ(pane_->NumChildren(), 2u);
    delete topic_->buttons()[1]; // gone with its window, before the topic
    EXPECT_EQ(topic_->buttons()[1], nullptr);
    EXPECT_EQ(pane_->NumChildren(), 1u);
    topic_.reset(); // the topic deletes the one left, which leaves the pane
    EXPECT_EQ(pane_->NumChildren(), 0u);
}
} // namespace
