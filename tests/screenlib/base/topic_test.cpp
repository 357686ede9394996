/*
 * Checks the parts of a help topic in memory: the colour, tab, font, style and reference tables,
 * whole topics, and the picture list. Many tests send an object through roundTrip, which stores
 * it, reads it back as a new object and can hand out the bytes in between. The tests for damaged
 * data cut or patch those bytes and pass them to readFrom, whose flag tells whether the read
 * succeeded. Topics that join a master use its style and font tables in common but get a colour
 * table each, so the joining tests compare pointers as well as values.
 */
#include "screenlib/base/helptopic.h"

#include "base_fixture.h"
#include "tests/support/packed_dib.h"

#include <cstring>

namespace {
TEST(TopicTables, ColourTableHoldsSixteen) {
    ColorTable t;
    for (int i = 0; i < 17; ++i)
        t.addColorDef(new ColorDef(i, 0, 0));
    EXPECT_EQ(t.count(), 16);
    EXPECT_EQ(t.getColor(15), RGB(15, 0, 0));
    // An index out of range gives 0, the same value as black. A caller that must tell the two
    // apart has to use getColorDef, which returns null.
    EXPECT_FALSE(t.getColor(16));
    EXPECT_FALSE(t.getColor(-1));
    EXPECT_EQ(t.getColorDef(16), nullptr);
    // 300 is 256 + 44 and leaves 44, -1 leaves 255, and 256 leaves 0.
    ColorDef wide(300, -1, 256);
    EXPECT_EQ(wide.getColor(), RGB(44, 255, 0)); // low 8 bits of each
}

TEST(TopicTables, TabStops) {
    tabStops t;
    // Stops are the multiples of the step below the width, then the width itself: eight steps
    // reach 384, and 400 closes the list.
    t.resDef(400, 48);
    EXPECT_EQ(t.stops(), (std::vector<std::int16_t>{48, 96, 144, 192, 240, 288, 336, 384, 400}));
    // 0 means that no stop lies further right, so it must not be taken for a position.
    EXPECT_EQ(t.getNextTab(400), 0);
    EXPECT_EQ(t.getNextTab(96), 144); // on a stop: the next one
    EXPECT_EQ(t.getNextTab(0), 48);
    // Each call replaces the earlier stops. Here the width is itself a multiple, and 96 is entered
    // once, not twice.
    t.resDef(96, 48);
    EXPECT_EQ(t.count(), 2);
    // A step of 0 must end with an empty table, not an endless loop.
    t.resDef(100, 0);
    EXPECT_EQ(t.count(), 0);
    t.resDef(100, 48);
    auto back = roundTrip(t);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->stops(), (std::vector<std::int16_t>{48, 96, 100}));
}

TEST(TopicTables, FontAndStyleTablesKeepOneOfEqualEntries) {
    ListFontDef fonts;
    auto mk = [](int n, const char* face) {
        auto* f = new FontDefinitions;
        f->number = static_cast<std::int16_t>(n);
        f->face = face;
        return f;
    };
    fonts.addDefine(mk(0, "Arial"));
    fonts.addDefine(mk(0, "Arial"));
    // The same face under another number is a separate entry, so two of the three remain.
    fonts.addDefine(mk(1, "Arial"));
    EXPECT_EQ(fonts.count(), 2);
    EXPECT_TRUE(fonts.Compare(nullptr));
    EXPECT_EQ(fonts.find(1)->face, "Arial");
    // An unknown font number gives a null handle, not a substitute font.
    EXPECT_EQ(fonts.getFont(5, -16, 400, false, false, false), HFONT{});
    const LOGFONT lf = fonts.find(0)->logFont(-16, 700, true, false, false);
    EXPECT_EQ(lf.lfHeight, -16);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_STREQ(lf.lfFaceName, "Arial");

    TextStyle s;
    s.setName("Normal");
    s.number = 3;
    s.font = 1;
    s.size = 20;
    s.color = 2;
    s.bold = 1;
    s.tail[12] = 9;
    s.afterSize = 4;
    StyleTable styles;
    // The table gets heap copies, so s stays free to be stored and reset further down.
    styles.addStyleDef(new TextStyle(s));
    styles.addStyleDef(new TextStyle(s));
    EXPECT_EQ(styles.count(), 1);
    EXPECT_EQ(styles.getStyle(3)->font, 1);
    auto back = roundTrip(s);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Compare(s));
    // Clears the formatting but keeps the number, so the style can still be identified; word1 goes
    // to -1, not 0.
    s.reset();
    EXPECT_EQ(s.color, 0);
    EXPECT_EQ(s.tail[12], 0);
    EXPECT_EQ(s.number, 3);
    EXPECT_EQ(s.word1, -1);
    s.defStyle();
    EXPECT_EQ(s.size, 24);
}

TEST(TopicTables, CrossReferenceNumberIsSixteenBits) {
    CrossRef r("T2", 5);
    std::vector<std::uint8_t> bytes;
    auto back = roundTrip(r, &bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "T2");
    EXPECT_EQ(back->number, 5);
    // ... class version, u16 number 5, name as a string id, ']'.
    const std::vector<std::uint8_t> tail = {1, 0, 0, 0, 5, 0, 0, 0, 0, 0, 2, 0, 0, 0, 'T', '2', ']'};
    // Compared from the end, so what precedes the class version plays no part. A number stored in
    // four bytes would push the version out of place and fail.
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - tail.size()));
}

// The tests rely on this content: red at colour index 1, and a font whose number is left at its
// default and is later found as 0.
std::unique_ptr<HelpTopic> masterTopic() {
    auto m = std::make_unique<HelpTopic>();
    m->setMaster(true);
    auto fonts = std::make_unique<ListFontDef>();
    auto* f = new FontDefinitions;
    f->face = "Times New Roman";
    fonts->addDefine(f);
    auto colors = std::make_unique<ColorTable>();
    colors->addColorDef(new ColorDef(0, 0, 0));
    colors->addColorDef(new ColorDef(255, 0, 0));
    m->setFontTable(std::move(fonts));
    m->setColorTable(std::move(colors));
    m->setStyleTable(std::make_unique<StyleTable>());
    return m;
}

TEST(Topic, RoundTripWithLinesAndParagraphs) {
    HelpTopic t;
    t.firstText = "one";
    // The control bytes are part of the text and must come back unchanged. The last escape ends
    // before the r, which is no hex digit.
    t.addParagraph(new Paragraph("first \x01\x09\x02red"));
    t.addParagraph(new Paragraph("second"));
    // The returned number counts from 1 while getRef counts from 0: "POP" is reference 2 here and
    // getRef(1) below.
    EXPECT_EQ(t.addCrossRef("T2", 1), 1);
    EXPECT_EQ(t.addCrossRef("POP", 2), 2);
    t.setHeader(std::make_unique<Paragraph>("Title"));
    auto tabs = std::make_unique<tabStops>();
    tabs->resDef(200, 50);
    t.setTabs(std::move(tabs));
    auto lines = std::make_unique<TMyStringList>();
    lines->addStr("first", 40, 18);
    t.setLines(std::move(lines));
    t.setColorTable(std::make_unique<ColorTable>());
    t.colorTable()->addColorDef(new ColorDef(1, 2, 3));

    auto back = roundTrip(t);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->firstText, "one");
    ASSERT_EQ(back->paragraphCount(), 2);
    EXPECT_EQ(back->firstPar()->text, "first \x01\x09\x02red");
    EXPECT_EQ(back->firstPar()->next->text, "second");
    ASSERT_TRUE(back->refTable());
    EXPECT_EQ(back->refTable()->getRef(1)->name, "POP");
    EXPECT_EQ(back->refTable()->getRef(2), nullptr);
    EXPECT_EQ(back->header()->text, "Title");
    EXPECT_EQ(back->tabs()->count(), 4);
    // The lines of a read topic are given the topic's tables.
    ASSERT_TRUE(back->lines());
    const TMyString* l = back->lines()->getString(0);
    EXPECT_EQ(l->colorTable, back->colorTable());
    EXPECT_EQ(l->tabs, back->tabs());
    EXPECT_EQ(back->styleTable(), nullptr);
}

TEST(Topic, JoiningTheMasterSharesStylesAndFontsCopiesColours) {
    auto master = masterTopic();
    auto a = std::make_unique<HelpTopic>();
    auto b = std::make_unique<HelpTopic>();
    // The line exists before the topic joins, so the test can see that joinMaster also updates the
    // table pointers held by lines already there.
    a->setLines(std::make_unique<TMyStringList>());
    a->lines()->addStr("x", 1, 1);
    a->setFontTable(std::make_unique<ListFontDef>()); // its own, dropped on joining
    a->joinMaster(*master);
    b->joinMaster(*master);
    EXPECT_EQ(a->styleTable(), master->styleTable());
    EXPECT_EQ(a->fontTable(), master->fontTable());
    EXPECT_EQ(b->fontTable(), master->fontTable());
    ASSERT_TRUE(a->colorTable());
    EXPECT_NE(a->colorTable(), master->colorTable());
    EXPECT_NE(a->colorTable(), b->colorTable());
    EXPECT_EQ(a->lines()->getString(0)->fontTable, master->fontTable());
    EXPECT_EQ(a->lines()->getString(0)->colorTable, a->colorTable());
    // A text window changes its own copy only.
    a->colorTable()->getColorDef(1)->green = 200;
    EXPECT_EQ(master->colorTable()->getColor(1), RGB(255, 0, 0));
    // Deleting a topic leaves the shared tables intact.
    a.reset();
    EXPECT_EQ(b->fontTable()->find(0)->face, "Times New Roman");
    // And the topic may outlive the master.
    master.reset();
    EXPECT_EQ(b->fontTable()->find(0)->face, "Times New Roman");
}

TEST(Topic, MasterWithoutColoursLeavesTheTopicsOwn) {
    HelpTopic master;
    master.setMaster(true);
    // The master's table is present but empty; it must not replace the topic's colour.
    master.setColorTable(std::make_unique<ColorTable>());
    HelpTopic t;
    t.setColorTable(std::make_unique<ColorTable>());
    t.colorTable()->addColorDef(new ColorDef(9, 9, 9));
    t.joinMaster(master);
    ASSERT_TRUE(t.colorTable());
    EXPECT_EQ(t.colorTable()->getColor(0), RGB(9, 9, 9));
}

TEST(Topic, MalformedRecordsAreMissing) {
    HelpTopic t;
    for (int i = 0; i < 3; ++i)
        t.addParagraph(new Paragraph("paragraph text"));
    std::vector<std::uint8_t> bytes;
    roundTrip(t, &bytes);
    bool good = true;
    // Tries each cut from 6 bytes up to two short of the full length, so the data ends inside
    // every kind of field after that point, and each must be reported as a failure.
    for (std::size_t n = 6; n + 1 < bytes.size(); ++n) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + n);
        auto r = readFrom<HelpTopic>(cut, &good);
        EXPECT_FALSE(good) << n;
    }
    // A paragraph length beyond the bytes left.
    const std::vector<std::uint8_t> pattern = {14, 0, 0, 0, 'p'};
    auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    ASSERT_NE(at, bytes.end());
    // The high byte of the length of the first paragraph: 14 becomes 0x7F00000E, far more than the
    // bytes that follow.
    at[3] = 0x7F;
    readFrom<HelpTopic>(bytes, &good);
    EXPECT_FALSE(good);
}
} // namespace

namespace {
TEST(TopicPictures, BadPictureIsSkippedInStep) {
    TextImageList list;
    const std::vector<std::uint8_t> packed = testdib::packed24(1, 1);
    ASSERT_EQ(list.addImage(PackedDib::fromPacked(packed)), 0);
    ASSERT_EQ(list.addImage(PackedDib::fromPacked(packed)), 1);
    std::vector<std::uint8_t> bytes;
    roundTrip(list, &bytes);
    // The first picture's header claims 4096 columns: its block no longer
    // holds the bits, so it is no picture, but the second is still read.
    const std::vector<std::uint8_t> width1 = {40, 0, 0, 0, 1, 0, 0, 0};
    auto at = std::search(bytes.begin(), bytes.end(), width1.begin(), width1.end());
    ASSERT_NE(at, bytes.end());
    // Second byte of the width, so 1 becomes 0x1001. The search stops at the first match, which
    // leaves the second picture as it was.
    at[5] = 0x10;
    bool good = false;
    auto back = readFrom<TextImageList>(bytes, &good);
    ASSERT_TRUE(good);
    ASSERT_TRUE(back);
    // The bad picture keeps its place as a null entry, so the numbers by which text refers to
    // later pictures do not shift.
    EXPECT_EQ(back->count(), 2);
    EXPECT_EQ(back->getImage(0), nullptr);
    ASSERT_TRUE(back->getImage(1));
    EXPECT_EQ(back->getImage(1)->width(), 1);
}
} // namespace
