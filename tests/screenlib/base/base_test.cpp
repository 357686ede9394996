#include "screenlib/base/atlas.h"
#include "screenlib/base/base.h"
#include "screenlib/base/helptopic.h"
#include "screenlib/base/knobject.h"
#include "screenlib/base/topicfile.h"
#include "screenlib/base/winfile.h"

#include "base_fixture.h"
#include "platform/gdi/dib.h"
#include "platform/owl/winstream.h"
#include "screenlib/base/parser.h"
#include "tests/support/packed_dib.h"
#include "tools/korvbase/classtable.h"

#include <cstring>

namespace {
// The topic named AAAAAA is the one the base takes as master. Tests put this text in front of
// their own topics to give them fonts, colours and a style.
const char* kMaster = R"(
HelpTopic AAAAAA = FONT { 0, "Times New Roman", 16, 0, 2 }, FONT { 1, "Arial", 32, 0, 2 },
    COLOR { 0, 0, 0 }, COLOR { 255, 0, 0 }, STYLE { "Normal", 1, 0, 24, 0, 0, 0 };
)";

// The first two outlines overlap between 15 and 20 on map 1, which tests the order of the list.
// Land 57 has name text 0 and lies on map 2.
const char* kAtlas = R"(
text 12 = "Brasil";
text 13 = "Portugal";
text 40 = "São Paulo";
TLand 55 = 12, 1, -180, CONT { C { 10,10, 20,10, 20,20, 10,20 } };
TLand 56 = 13, 1, 0, CONT { C { 15,15, 40,15, 40,40, 15,40 }, C { 100,100, 120,100, 110,130 } };
TLand 57 = 0, 2, 60, CONT { C { 0,0, 50,0, 50,50, 0,50 } };
TCity 1 = 12, 40, 0, -23.33, 46.38;
TCity 2 = 13, 41, 0, 38.43, 9.08;
)";

class ObjectBase : public DriveK {
protected:
    // The second argument is the program folder, which is put before the relative file names
    // stored in the base. The result is null when the base cannot be read.
    std::unique_ptr<TBase> open() { return TBase::readBase("K:\\data\\base\\korvelan.db", "K:\\"); }
};

TEST_F(ObjectBase, CompanionNamesAreRelativeToTheProgramFolder) {
    ASSERT_TRUE(build(std::string(kMaster) + "text 0 = \"x\";")) << "build";
    const std::string bytes = read("data/base/korvelan.db");
    EXPECT_NE(bytes.find("data\\base\\korvelan.RF"), std::string::npos);
    EXPECT_EQ(bytes.find("K:"), std::string::npos);
    // The same files under another program folder are found there.
    const std::string moved = root_ + "/moved";
    // K: is pointed at the copy, and the original is then deleted, so a base that still looked in
    // the old place would find nothing.
    std::filesystem::create_directories(moved);
    std::filesystem::copy(path("data"), moved + "/data", std::filesystem::copy_options::recursive);
    mapRoot(moved);
    std::filesystem::remove_all(path("data"));
    auto base = open();
    ASSERT_TRUE(base);
    // The stored name is relative; the program folder was put in front of it on reading.
    EXPECT_EQ(base->comtName(), "K:\\data\\base\\korvelan.CF");
    base->loadCmt();
    // numb() is the highest text number, so it is 0 here although text 0 exists.
    EXPECT_EQ(base->numb(), 0);
    auto t = base->getHelpTopic("AAAAAA");
    ASSERT_TRUE(t);
}

TEST_F(ObjectBase, NumberedTexts) {
    ASSERT_TRUE(build("text 0 = \"zero\"; text 3 = \"Olá\"; text 7 = \"last\";"));
    auto base = open();
    ASSERT_TRUE(base);
    EXPECT_EQ(base->numb(), 7);
    EXPECT_EQ(base->getComment(0), nullptr); // before loading
    base->loadCmt();
    EXPECT_STREQ(base->getComment(0), "zero");
    EXPECT_STREQ(base->getComment(3), "Ol\xE1");
    EXPECT_EQ(base->getComment(4), nullptr); // an empty slot
    EXPECT_STREQ(base->getComment(7), "last");
    EXPECT_EQ(base->getComment(8), nullptr);
    // Lent texts stay the base's; a copy is the caller's.
    const std::string copy = base->getNewComment(3);
    EXPECT_NE(copy.c_str(), base->getComment(3));
    EXPECT_EQ(copy, "Ol\xE1");
    EXPECT_EQ(base->getNewComment(4), "");
}

// A highest number of 0 is what a base without any texts would be expected to give as well, and
// loadCmt then reads nothing, so text 0 can be had only when a higher one exists.
TEST_F(ObjectBase, OnlyTextZeroLoadsNothing) {
    ASSERT_TRUE(build("text 0 = \"zero\";"));
    auto base = open();
    ASSERT_TRUE(base);
    base->loadCmt();
    EXPECT_EQ(base->getComment(0), nullptr);
}

TEST_F(ObjectBase, TopicsShareTheMastersTables) {
    ASSERT_TRUE(build(std::string(kMaster) + R"(
HelpTopic T1 = HEADER { "One" }, PAR { "Hello {b}world{/b} {color 1}red{color 0} {jump T2}next{end}" };
HelpTopic T2 = PAR { "Two" }, PAR { "{popup T1}back{end}" };
)"));
    auto base = open();
    ASSERT_TRUE(base);
    // Opening the base does not read the master; the first request for a topic does.
    EXPECT_EQ(base->masterTopic(), nullptr);
    auto t1 = base->getHelpTopic("T1");
    ASSERT_TRUE(t1);
    const HelpTopic* master = base->masterTopic();
    ASSERT_TRUE(master);
    EXPECT_TRUE(master->isMaster());
    auto t2 = base->getHelpTopic("T2");
    ASSERT_TRUE(t2);
    EXPECT_EQ(base->masterTopic(), master); // read once
    // The same pointer, not an equal copy: styles and fonts are shared with the master.
    EXPECT_EQ(t1->styleTable(), master->styleTable());
    EXPECT_EQ(t1->fontTable(), t2->fontTable());
    ASSERT_TRUE(t1->fontTable()->find(1));
    EXPECT_EQ(t1->fontTable()->find(1)->face, "Arial");
    ASSERT_TRUE(t1->colorTable() && t2->colorTable());
    // Colours differ from fonts here: the topics hold separate tables, though the master's colours
    // are in them.
    EXPECT_NE(t1->colorTable(), t2->colorTable());
    EXPECT_EQ(t1->colorTable()->getColor(1), RGB(255, 0, 0));
    // Field by field: the paragraph's codes and the cross-reference.
    EXPECT_EQ(t1->header()->text, "One");
    // A code is the byte 01, a code number and an argument. Arguments are stored plus one, so
    // {color 1} ends in 02 and {color 0} in 01, and FF fills the place where there is none, as in
    // {b} and {end}.
    EXPECT_EQ(t1->firstPar()->text, "Hello \x01\x0D\xFFworld\x01\x0E\xFF \x01\x09\x02red\x01\x09\x01 "
                                    "\x01\x01\x01next\x01\x08\xFF");
    ASSERT_TRUE(t1->refTable());
    // The jump's argument 01 stands for entry 0 of this table, by the same plus one.
    EXPECT_EQ(t1->refTable()->getRef(0)->name, "T2");
    EXPECT_EQ(t2->firstPar()->next->text, "\x01\x02\x01"
                                          "back\x01\x08\xFF");
    EXPECT_EQ(base->getHelpTopic("T3"), nullptr);
    EXPECT_EQ(base->getHelpTopic(""), nullptr);
    EXPECT_EQ(base->getHelpTopic(nullptr), nullptr);
    // Topics may be deleted after the base.
    base.reset();
    // The topic still uses the master's fonts, so they have to outlive the base that read them.
    EXPECT_EQ(t1->fontTable()->find(0)->face, "Times New Roman");
}

TEST_F(ObjectBase, WithoutMasterTopicsKeepTheirOwnTablesAndTryAgain) {
    // Written through the base's own writers: a non-master topic with tables.
    std::filesystem::create_directories(path("data"));
    {
        // The inner block ends the writing base before the file is opened again for reading.
        TBase base;
        // The first name is the relative one kept in the base file, the second says where to write
        // now.
        base.setHelpName("data\\t.HF", "K:\\data\\t.HF");
        HelpTopic t;
        t.setMaster(true); // kept with its tables
        t.setColorTable(std::make_unique<ColorTable>());
        t.colorTable()->addColorDef(new ColorDef(1, 2, 3));
        t.addParagraph(new Paragraph("own"));
        ASSERT_TRUE(base.putHelpTopic(&t, "T1"));
        // Comes after putHelpTopic, so that the base file describes a help file that already holds
        // the topic.
        ASSERT_TRUE(base.writeBaseFile("K:\\data\\t.db"));
    }
    auto base = TBase::readBase("K:\\data\\t.db", "K:\\");
    ASSERT_TRUE(base);
    // Asked twice, because a master not found the first time must neither stop the second request
    // nor cost the topic its own colours.
    for (int i = 0; i < 2; ++i) {
        auto t = base->getHelpTopic("T1");
        ASSERT_TRUE(t);
        EXPECT_EQ(base->masterTopic(), nullptr);
        ASSERT_TRUE(t->colorTable());
        EXPECT_EQ(t->colorTable()->getColor(0), RGB(1, 2, 3));
    }
}

TEST_F(ObjectBase, InformationObjects) {
    ASSERT_TRUE(build(R"(
TKnObject H00000 = "T1", "ELEM", "FON1", IMG { "P1", "P2" }, VID { "V1" }, "snd\h.wav", 1, 0;
TKnObject H00001 = "T2", 0, 0, 0, 0;
)"));
    auto base = open();
    ASSERT_TRUE(base);
    TKnObject* h = base->getListObj("H00000");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->topic, "T1");
    EXPECT_EQ(h->object, "ELEM");
    EXPECT_EQ(h->fon, "FON1");
    EXPECT_EQ(h->imgList, (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(h->vidList, (std::vector<std::string>{"V1"}));
    EXPECT_EQ(h->sound, "snd\\h.wav");
    EXPECT_EQ(h->sndButton, 1);
    EXPECT_EQ(h->sndAuto, 0);
    // A 0 written in place of the picture list reads back as an empty list.
    EXPECT_EQ(base->getListObj("H00001")->numbImg(), 0);
    // Names are compared with their case.
    EXPECT_EQ(base->getListObj("h00000"), nullptr);
    EXPECT_EQ(base->knObjList()->getObjectByNum(2), nullptr);
}

TEST_F(ObjectBase, LandsAndCitiesWithTheMapPointTest) {
    ASSERT_TRUE(build(kAtlas));
    auto base = open();
    ASSERT_TRUE(base);
    ASSERT_TRUE(base->landList() && base->cityList());
    EXPECT_EQ(base->landList()->count(), 3);
    const TLand* br = base->landList()->getObjectByNum(55);
    ASSERT_TRUE(br && br->cont);
    // The rectangle spans the outline's points, from (10, 10) to (20, 20).
    EXPECT_EQ(br->cont->rect(), TRect(10, 10, 20, 20));
    struct Case {
        int x, y, map, result;
    } cases[] = {
        {15, 15, 1, 13},                                     // in Brasil and Portugal: the first of the list
        {17, 17, 1, 13}, {30, 30, 1, 14}, {110, 110, 1, 14}, // second contour of Portugal
        {10, 15, 1, 0},                                      // left edge
        {15, 10, 1, 0},                                      // top edge
        {20, 12, 1, 0},                                      // right edge, by the rectangle
        {25, 25, 2, 1},                                      // map 2: name text 0 still found
        {60, 60, 2, 0},
    };
    for (const auto& c : cases) {
        int zone = 7777;
        // The result is the name text's number plus one, so 12 gives 13 and 13 gives 14. At (15,
        // 15) both lands match and the earlier in the list wins.
        EXPECT_EQ(base->landList()->getLandFromPos(TPoint(c.x, c.y), c.map, zone), c.result)
            << c.x << "," << c.y << " map " << c.map;
    }
    const TCity* sp = base->cityList()->getObjectByNum(12);
    ASSERT_TRUE(sp);
    EXPECT_EQ(sp->nameCmt, 40);
    // -23.33 in the description means 23 degrees 33 minutes south, kept as -1413 minutes.
    EXPECT_EQ(sp->latit, -(23 * 60 + 33));
    EXPECT_EQ(sp->longit, 46 * 60 + 38);
    // This is an index, not a name: the city of land 13 is second in the list.
    EXPECT_EQ(base->cityList()->getNumObject(13), 1);
    EXPECT_EQ(base->cityList()->getNumObject(0), -1);
    base->loadCmt();
    EXPECT_STREQ(base->getComment(sp->nameCmt), "S\xE3o Paulo"); // UTF-8 description, Windows-1252 text
}

// A stored window class of the kind that comes with the screen objects: its
// record is the window section; the tool's class table takes it like any other.
class TTestWindow : public TStreamableWindow {
public:
    using TStreamableWindow::TStreamableWindow;
    // Must be the name given to registerStreamable in WindowSeam, since the stream finds the
    // builder by it.
    const char* streamableName() const override { return "TTestWindow"; }
    std::uint32_t classVersion() const override { return 1; }
    // The version is not looked at, as there is only one layout. Read and Write must stay a
    // matching pair.
    void Read(ipstream& is, std::uint32_t) override { readWindowBase(is); }
    void Write(opstream& os) const override { writeWindowBase(os); }
    // Makes an empty window for the stream to fill through Read.
    static TStreamableBase* build() { return new TTestWindow; }
};

class WindowSeam : public ObjectBase {
protected:
    void SetUp() override {
        // The fixture's own classes and drive come first; the test class is then added on top.
        ObjectBase::SetUp();
        // Registered in two places: here so that a stored window can be read back, and below so
        // that the tool accepts TTestWindow statements.
        registerStreamable("TTestWindow", &TTestWindow::build);
        korvbase::addClass("TTestWindow",
                           [](korvbase::ImportContext& c) -> std::optional<korvbase::ImportFailure> {
                               int pos = 0, err = 0;
                               // Reads one quoted string from the statement's parameters and moves
                               // pos along, so a failure can report where it happened.
                               const char* title = getParStr(c.st.params.c_str(), pos, err);
                               if (err || !title)
                                   return korvbase::ImportFailure{pos, "expected a quoted title"};
                               // The window lives only until the end of this function; what lasts
                               // is the record that putObject writes under the statement's name.
                               TTestWindow w(nullptr, title);
                               if (!c.base.putObject(&w, c.st.name.c_str()))
                                   return korvbase::ImportFailure{0, "not written"};
                               // No value means the import succeeded.
                               return std::nullopt;
                           });
    }
};

TEST_F(WindowSeam, TwoPagesOfObjectsByName) {
    std::string desc;
    // Names run from OBJ0 to OBJ59, with the number repeated in the title so that a mix-up of
    // records would show.
    for (int i = 0; i < 60; ++i)
        desc += "TTestWindow OBJ" + std::to_string(i) + " = \"window " + std::to_string(i) + "\";\n";
    ASSERT_TRUE(build(desc));
    auto base = open();
    ASSERT_TRUE(base);
    EXPECT_EQ(base->windowFile()->count(), 60);
    // The first, a middle and the last object, to reach different parts of the index.
    for (int i : {0, 29, 59}) {
        // The caller owns the window it gets, unlike the lists, which stay with the base.
        std::unique_ptr<TWindow> w(base->getObject(("OBJ" + std::to_string(i)).c_str()));
        ASSERT_TRUE(w) << i;
        EXPECT_TRUE(dynamic_cast<TTestWindow*>(w.get()));
        // A window read from the base is not yet attached to a parent.
        EXPECT_EQ(w->Parent, nullptr);
        EXPECT_STREQ(w->Title, ("window " + std::to_string(i)).c_str());
    }
    // Wrong case, an empty name and a number one past the last all give null.
    EXPECT_EQ(base->getObject("obj1"), nullptr);
    EXPECT_EQ(base->getObject(""), nullptr);
    EXPECT_EQ(base->getObject("OBJ60"), nullptr);
}

TEST_F(ObjectBase, MissingAndBrokenFilesGiveMissingObjects) {
    EXPECT_EQ(open(), nullptr); // no base file
    ASSERT_TRUE(build(std::string(kMaster) + kAtlas + "TKnObject H0 = \"T1\", 0, 0, 0, 0;"));
    // Kept whole in memory, because the loop overwrites the file with shorter and shorter or
    // longer pieces of it.
    const std::string objects = read("data/base/korvelan.OF");
    // Cuts that leave nothing, a few bytes, a third, a half and everything but the last two bytes.
    for (std::size_t n :
         {std::size_t(0), std::size_t(5), objects.size() / 3, objects.size() / 2, objects.size() - 2}) {
        write("data/base/korvelan.OF", objects.substr(0, n));
        auto base = open();
        // The base file itself is untouched, so opening must succeed however little of the object
        // file is left.
        ASSERT_TRUE(base) << n;
        // Whatever list could not be read whole is missing or short; nothing crashes.
        if (base->cityList()) {
            // The description has two cities; a damaged file may lose some but must not invent
            // more.
            EXPECT_LE(base->cityList()->count(), 2);
        }
        // The result does not matter here, only that a lookup in a partly read list returns.
        if (base->landList())
            base->landList()->getObjectByNum(55);
    }
    std::filesystem::remove(path("data/base/korvelan.OF"));
    std::filesystem::remove(path("data/base/korvelan.HF"));
    std::filesystem::remove(path("data/base/korvelan.CF"));
    // The base file alone is enough to open; the loss of the others shows up only as null answers.
    auto base = open();
    ASSERT_TRUE(base);
    EXPECT_EQ(base->knObjList(), nullptr);
    EXPECT_EQ(base->getListObj("H0"), nullptr);
    EXPECT_EQ(base->getHelpTopic("AAAAAA"), nullptr);
    base->loadCmt();
    EXPECT_EQ(base->getComment(12), nullptr);
    // A base file holding something else is no base.
    write("data/base/korvelan.db", ":\x01\x01\x00\x00\x02[\x05\x00\x00\x00TCity");
    EXPECT_EQ(open(), nullptr);
}
} // namespace

namespace {
TEST_F(ObjectBase, TopicPicturesFromBitmapFiles) {
    // A 3 x 2 picture of 24 bits, as a .bmp file beside the description.
    std::vector<std::uint8_t> packed = testdib::packed24(3, 2);
    // A 24-bit picture has no colour table, so the pixels start right after the 40-byte header,
    // with blue as the first byte.
    packed[40] = 0xFF; // first pixel blue
    const auto file = platform::gdi::bmpFileFromPacked(packed);
    // Written under the folder that build() passes along with the description, where the relative
    // name pics\a.bmp is looked up.
    write("pics/a.bmp", std::string(file.begin(), file.end()));
    ASSERT_TRUE(
        build(std::string(kMaster) + "HelpTopic T1 = IMAGE { \"pics\\a.bmp\" }, PAR { \"{pic 1}x\" };"));
    auto base = open();
    ASSERT_TRUE(base);
    auto t = base->getHelpTopic("T1");
    ASSERT_TRUE(t && t->imageList());
    // The list counts pictures from 0, so the only one is at index 0 and index 1 is empty.
    const PackedDib* d = t->imageList()->getImage(0);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->width(), 3);
    EXPECT_EQ(d->height(), 2);
    // The base keeps the packed form, without the header that a .bmp file has in front of it.
    EXPECT_EQ(d->bytes(), packed);
    EXPECT_EQ(t->imageList()->getImage(1), nullptr);
}
} // namespace

namespace {
TEST_F(ObjectBase, LaidOutLinesComeWithTheirTables) {
    ASSERT_TRUE(build(std::string(kMaster) + R"(
HelpTopic T3 = TABS { 50, 100 }, LINE { 120, 18, "{color 1}A{tab}B" }, LINE { 40, 18, "{color 1}C" };
)"));
    auto base = open();
    ASSERT_TRUE(base);
    auto t = base->getHelpTopic("T3");
    ASSERT_TRUE(t && t->lines() && t->tabs());
    // The stops come back in the order and with the values of the TABS entry.
    EXPECT_EQ(t->tabs()->stops(), (std::vector<std::int16_t>{50, 100}));
    ASSERT_EQ(t->lines()->count(), 2);
    const TMyString* l = t->lines()->getString(0);
    // {color 1} becomes 01 09 02, its argument plus one, and {tab} becomes 01 12 FF, as it has no
    // argument.
    EXPECT_EQ(l->text, "\x01\x09\x02"
                       "A\x01\x12\xFF"
                       "B");
    // Width and height are the first two numbers of the LINE entry, taken as written and not
    // measured from the text.
    EXPECT_EQ(l->width, 120);
    EXPECT_EQ(l->height, 18);
    // Joined to the master: the lines draw with the shared fonts and the
    // topic's own colours.
    EXPECT_EQ(l->fontTable, base->masterTopic()->fontTable());
    EXPECT_EQ(l->colorTable, t->colorTable());
    EXPECT_EQ(l->tabs, t->tabs());
    // plainText leaves out the control codes, so the three bytes of {color 1} are gone and the
    // letter remains.
    EXPECT_EQ(t->lines()->getString(1)->plainText(), "C");
}
} // namespace
