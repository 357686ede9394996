// Stored windows: the record, bad records, the text form, loading children
// by name after the first paint, and the load command.
#include "mywindow_fixture.h"

#include "platform/bids/device.h"
#include "platform/win/msg.h"
#include "screenlib/base/winfile.h"
#include "screenlib/place/mapwindow.h"
#include "screenlib/screens/myaviwindow.h"
#include "screenlib/screens/mybutton.h"
#include "screenlib/screens/myhelpwindow.h"
#include "screenlib/screens/myintro.h"
#include "tools/korvbase/classtable.h"

#include <cstring>

using Bytes = std::vector<std::uint8_t>;

namespace {

// Writes the object the way a pointer to it is stored, with its class record, so readWindow can
// create it again without knowing the class beforehand. The stream is closed by the inner block
// before the bytes are taken.
Bytes writeToMemory(const TStreamableBase& obj) {
    platform::bids::MemoryDevice out;
    {
        opstream os(out);
        os.writeObjectPointer(&obj);
        EXPECT_TRUE(os.good());
    }
    return out.bytes();
}

// The window read from bytes, or null when the stream failed.
std::unique_ptr<TMyWindow> readWindow(const Bytes& bytes) {
    platform::bids::MemoryDevice in(bytes);
    ipstream is(in);
    bool isNew = false;
    TStreamableBase* p = is.readObjectPointer(&isNew);
    // isNew says whether the reader created the object. Only then is it owned here, and it is
    // deleted on each way out that does not return it: a failed stream or an object that is not a
    // TMyWindow.
    std::unique_ptr<TStreamableBase> owned(isNew ? p : nullptr);
    if (!is.good())
        return nullptr;
    auto* w = dynamic_cast<TMyWindow*>(owned.get());
    if (w)
        owned.release();
    return std::unique_ptr<TMyWindow>(w);
}

// A page made in code that counts its child loads and its load commands.
class TCountPage : public TMyWindow {
public:
    TCountPage(std::vector<std::string> children, const char* picture) : TMyWindow(nullptr) {
        flags = MW_OWN_PICTURE;
        Attr.W = 200;
        Attr.H = 150;
        if (picture)
            bitmapFile = picture;
        childNames = std::move(children);
        childCount = static_cast<std::int16_t>(childNames.size());
    }
    int childData = 0;
    int loadCommands = 0;
    void SetChildData() override { ++childData; }
    bool PreProcessMsg(MSG& msg) override {
        loadCommands += msg.message == WM_COMMAND && msg.wParam == CM_LOAD_CHILDREN;
        return TMyWindow::PreProcessMsg(msg);
    }
};

std::vector<std::string> namesOf(const TWindow& w) {
    std::vector<std::string> v;
    for (const TWindow* c : w.Children()) {
        auto* my = dynamic_cast<const TMyWindow*>(c);
        v.push_back(my && !my->objectName.empty() ? my->objectName.c_str() : "?");
    }
    return v;
}

} // namespace

TEST_F(StoredWindows, OwnFieldsFollowTheWindowSectionInRecordOrder) {
    TMyWindow w(nullptr);
    w.objectName = "P";
    w.childNames = {"A", "BC"};
    w.cursorId = 7;
    w.balloonId = 9;
    w.flags = MW_OWN_PICTURE;
    w.balloonX = -2;
    w.balloonY = 3;
    w.period = 100;
    w.pauseForward = 2;
    w.pauseBackward = 3;
    w.external = 1;
    w.bitmapFile = "f*.bmp";
    w.SetBkgndColor(kBkgndTransparent); // as reading leaves it
    const Bytes all = writeToMemory(w);
    // Marker 5, pointer tag 1, record header 18, a parentless window section 86.
    const std::size_t own = 5 + 1 + 18 + 86;
    const Bytes expect = {0,    0,    0,    0,    1,   0,   0, 0, 'P', // objectName: a string id
                          2,    0,    0,    0,                         // childCount
                          1,    0,    0,    0,    'A',                 // child names
                          2,    0,    0,    0,    'B', 'C',            //
                          7,    0,    9,    0,    1,   0,              // cursorId, balloonId, flags
                          0xFE, 0xFF, 0xFF, 0xFF, 3,   0,   0, 0,      // balloonX, balloonY sign-extended
                          0,                                           // no contour
                          100,  0,    2,    0,    3,   0,              // period, pauses
                          0,    0,    0,    0,    1,   0,   0, 0,      // imageCount, external
                          0,    0,    0,    0,    6,   0,   0, 0, 'f', '*', // bitmapFile
                          '.',  'b',  'm',  'p',  ']'};
    ASSERT_EQ(all.size(), own + expect.size());
    EXPECT_EQ(Bytes(all.begin() + static_cast<long>(own), all.end()), expect);

    auto back = readWindow(all);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->objectName, "P");
    EXPECT_EQ(back->childNames, (std::vector<std::string>{"A", "BC"}));
    EXPECT_EQ(back->childCount, 2);
    EXPECT_EQ(back->balloonX, -2);
    EXPECT_EQ(back->pauseBackward, 3);
    EXPECT_EQ(back->bitmapFile, "f*.bmp");
    EXPECT_EQ(back->direction, 1);
    EXPECT_EQ(writeToMemory(*back), all);
}

TEST_F(StoredWindows, ReadingNormalisesCursorFlagsAndStyle) {
    struct Case {
        std::uint16_t cursor, flags;
        std::uint16_t wantCursor, wantFlags;
        bool popup;
    } cases[] = {
        {0, 0, 1, MW_OWN_PICTURE, false},
        {5, MW_POPUP, 5, MW_POPUP, true},
        {32512, MW_OWN_PICTURE | MW_MASKS, 32512, MW_OWN_PICTURE | MW_MASKS, false},
    };
    for (const Case& c : cases) {
        TMyWindow w(nullptr);
        w.cursorId = c.cursor;
        w.flags = c.flags;
        w.Attr.Style = WS_CHILD; // stored without WS_VISIBLE
        auto back = readWindow(writeToMemory(w));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->cursorId, c.wantCursor);
        EXPECT_EQ(back->flags, c.wantFlags);
        EXPECT_EQ(back->objectName, ""); // the empty name
        EXPECT_TRUE(back->Attr.Style & WS_VISIBLE);
        EXPECT_EQ(back->GetBkgndColor(), kBkgndTransparent);
        EXPECT_EQ((back->Attr.Style & WS_POPUP) != 0, c.popup);
        EXPECT_EQ((back->Attr.Style & WS_CHILD) == 0, c.popup);
        if (c.popup) {
            EXPECT_EQ(back->Attr.ExStyle, static_cast<uint32>(WS_EX_TRANSPARENT));
        }
    }
}

// Readers turn some stored values into what the window needs (defaults for
// a cursor and flags of 0, pop-up styles, a caption's frame around a stored
// client size, the data folder before a clip's name, a black intro): a
// window read and written again is still the record it was read from.
TEST_F(StoredWindows, WhatReadersAdjustIsWrittenBackAsStored) {
    programState().folders.cdDir = "K:\\DADOS\\";
    auto plain = [] {
        auto w = std::make_unique<TMyWindow>(nullptr);
        w->cursorId = 0;
        w->flags = 0;
        w->Attr.Style = WS_CHILD;
        return w;
    };
    auto popup = [] {
        auto w = std::make_unique<TMyWindow>(nullptr);
        w->flags = MW_POPUP;
        w->Attr.ExStyle = 0;
        return w;
    };
    auto help = [] {
        auto w = std::make_unique<TMyPopupHelpWindow>(nullptr);
        w->Attr.W = 300;
        w->Attr.H = 200;
        w->textWindowName = "HTXT";
        return w;
    };
    auto clip = [] {
        auto w = std::make_unique<TMyAviWindow>(nullptr);
        w->fileName = "data\\video\\a.avi";
        return w;
    };
    auto intro = [] {
        auto w = std::make_unique<TMyIntroWindow>(nullptr);
        w->videoName = "AVI";
        return w;
    };
    const std::function<std::unique_ptr<TMyWindow>()> cases[] = {
        plain,
        popup,
        help,
        clip,
        intro,
        [] { return std::make_unique<TMyHelpWindow>(nullptr); },
        [] { return std::make_unique<TMyMapOkDialog>(nullptr); }};
    for (const auto& make : cases) {
        const std::unique_ptr<TMyWindow> original = make();
        const Bytes stored = writeToMemory(*original);
        auto back = readWindow(stored);
        ASSERT_TRUE(back) << original->streamableName();
        EXPECT_EQ(writeToMemory(*back), stored) << original->streamableName();
    }
    // What reading made of them stands while they are in use.
    auto* pop = dynamic_cast<TMyPopupHelpWindow*>(readWindow(writeToMemory(*help())).release());
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->Attr.W, 300 + 2 * GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(pop->Attr.H, 200 + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER));
    // A window the program has changed since is written as it is now.
    pop->Attr.W = 400;
    auto moved = readWindow(writeToMemory(*pop));
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->Attr.W, 400 + 2 * GetSystemMetrics(SM_CXBORDER));
    delete pop;
    auto* avi = dynamic_cast<TMyAviWindow*>(readWindow(writeToMemory(*clip())).release());
    ASSERT_TRUE(avi);
    EXPECT_EQ(avi->fileName, "K:\\DADOS\\data\\video\\a.avi");
    delete avi;
}

TEST_F(StoredWindows, BadRecordsGiveMissingObjects) {
    TMyWindow w(nullptr);
    w.objectName = "W";
    w.childNames = {"A"};
    const Bytes good = writeToMemory(w);
    ASSERT_TRUE(readWindow(good));
    // Every truncation fails the stream.
    for (std::size_t n = 6; n < good.size(); n += 7)
        EXPECT_EQ(readWindow(Bytes(good.begin(), good.begin() + static_cast<long>(n))), nullptr) << n;

    const std::size_t own = 5 + 1 + 18 + 86;
    Bytes hugeChildren = good;
    hugeChildren[own + 9 + 3] = 0x7F; // child count 0x7F000001
    EXPECT_EQ(readWindow(hugeChildren), nullptr);

    // The contour as a reference to the window itself.
    Bytes shared = good;
    const std::size_t contourAt = own + 9 + 4 + 5 + 2 + 2 + 2 + 8;
    ASSERT_EQ(shared[contourAt], 0);
    shared[contourAt] = 1;
    const Bytes ref = {1, 0, 0, 0};
    shared.insert(shared.begin() + static_cast<long>(contourAt) + 1, ref.begin(), ref.end());
    EXPECT_EQ(readWindow(shared), nullptr);

    // More inline frames than the record could hold.
    Bytes frames = good;
    const std::size_t countAt = contourAt + 1 + 6;
    frames[countAt + 1] = 0x10; // 4096 frames
    EXPECT_EQ(readWindow(frames), nullptr);
}

TEST_F(StoredWindows, UnknownClassInTheWindowFileIsAMissingObject) {
    // Differs from its base only in the class name that is written into the record.
    class TGoneWindow : public TMyWindow {
    public:
        TGoneWindow() : TMyWindow(nullptr) {}
        const char* streamableName() const override { return "TGoneWindow"; }
    };
    korvbase::addClass("TGone", [](korvbase::ImportContext& c) -> std::optional<korvbase::ImportFailure> {
        // The registration lasts as long as this local object. The name is therefore known while
        // the window is written, but no longer when the base is asked for it.
        TStreamableClass reg("TGoneWindow", [] { return static_cast<TStreamableBase*>(new TGoneWindow); });
        TGoneWindow w;
        c.base.putObject(&w, c.st.name.c_str());
        return std::nullopt;
    });
    buildBase("TGone GONE = ;\n"
              "TMyWindow OK = 0, 0, 10, 10, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0;\n");
    EXPECT_EQ(base_->getObject("GONE"), nullptr);
    // One unreadable object must not spoil the others in the same file.
    EXPECT_TRUE(object("OK"));
}

TEST_F(StoredWindows, AnObjectOfAnotherClassCountsAsMissing) {
    buildBase("TMyWindow OK = 0, 0, 10, 10, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0;\n");
    // The plain window is deleted, not handed out (the leak check sees it).
    EXPECT_EQ(base_->getObjectAs<TMyButton>("OK"), nullptr);
    EXPECT_EQ(base_->getObjectAs<TMyWindow>("NONE"), nullptr);
    const auto w = base_->getObjectAs<TMyWindow>("OK");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName, "OK");
}

TEST_F(StoredWindows, TextFormParametersAndPictures) {
    writeBmp("fr00.bmp", 12, 8, fill(kRed));
    writeBmp("fr01.bmp", 12, 8, [](int x, int) { return x < 6 ? 0u : kBlue; });
    buildBase("TMyWindow W = 5, -6, 1, 1, 32513, 44, CONT { C { 0,0, 4,0, 4,4, 0,4 } }, 0, 0x205, 0x03020064,"
              "  0, \"fr**.bmp\", -3, 7, CH { \"X\", \"Y\" };\n");
    auto w = object("W");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->objectName, "W");
    EXPECT_EQ(w->Attr.X, 5);
    EXPECT_EQ(w->Attr.Y, -6);
    EXPECT_EQ(w->Attr.W, 12); // from the pictures
    EXPECT_EQ(w->Attr.H, 8);
    EXPECT_EQ(w->cursorId, 32513);
    EXPECT_EQ(w->balloonId, 44);
    ASSERT_TRUE(w->contour);
    EXPECT_TRUE(w->Contains(TPoint(2, 2)));
    EXPECT_FALSE(w->Contains(TPoint(6, 2)));
    EXPECT_EQ(w->flags, 0x205);
    EXPECT_EQ(w->period, 100);
    EXPECT_EQ(w->pauseForward, 2);
    EXPECT_EQ(w->pauseBackward, 3);
    EXPECT_EQ(w->balloonX, -3);
    EXPECT_EQ(w->balloonY, 7);
    EXPECT_EQ(w->childNames, (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(w->imageCount, 2);
    EXPECT_EQ(w->frameCount, 2);
    ASSERT_EQ(w->images.size(), 2u);
    ASSERT_EQ(w->masks.size(), 2u);
    EXPECT_EQ(pixelOf(*w->images[1], 8, 3), kBlue);
    EXPECT_EQ(pixelOf(*w->masks[1], 2, 3), kWhite); // black in the frame: the background shows
    EXPECT_EQ(pixelOf(*w->masks[1], 8, 3), 0u);
    EXPECT_EQ(w->bitmapFile, ""); // inline frames keep no file name

    struct Bad {
        const char* params;
    } bad[] = {
        {"1, 2, 3"},                                                     // too few
        {"0, 0, 1, 1, 1, 0, CONT { C { 1, 2 }, 0, 1, 0, 0, 0, 0, 0, 0"}, // missing brace
        {"0, 0, 1, 1, 1, 0, 0, GR { \"NOBODY\" }, 1, 0, 0, 0, 0, 0, 0"}, // group member missing
        {"0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, \"none**.bmp\", 0, 0, 0"},    // no such pictures
        {"0, 0, 1, 1, 1, 0, 0, 0, zz, 0, 0, 0, 0, 0, 0"},                // bad flags
        {"0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0x, 0"},                // bad position
    };
    for (const Bad& b : bad) {
        int pos = 0;
        EXPECT_EQ(TMyWindow::import("B", b.params, pos, nullptr), nullptr) << b.params;
    }
}

TEST_F(StoredWindows, GroupMembersMoveUnderTheNewWindow) {
    TMyWindow parent(nullptr);
    auto* a = new TMyWindow(&parent);
    a->objectName = "A";
    auto* b = new TMyWindow(&parent);
    b->objectName = "B";
    EXPECT_EQ(TMyWindow::firstName(&parent, "B"), b);
    EXPECT_EQ(TMyWindow::firstName(&parent, "b"), nullptr);
    int pos = 0;
    std::unique_ptr<TMyWindow> g(
        TMyWindow::import("G", "0, 0, 9, 9, 1, 0, 0, GR { \"B\" }, 1, 0, 1, 0, 0, 0, 0", pos, &parent));
    ASSERT_TRUE(g);
    EXPECT_EQ(b->Parent, g.get());
    EXPECT_EQ(parent.NumChildren(), 1u);
    EXPECT_EQ(TMyWindow::firstName(&parent, "A"), a);
}

TEST_F(StoredWindows, ChildrenLoadByNameAfterTheFirstPaint) {
    writeBmp("page.bmp", 200, 150, fill(kRed));
    writeBmp("a.bmp", 20, 20, fill(kGreen));
    writeBmp("a1.bmp", 4, 4, fill(kWhite));
    // A blue square on black: only the square covers the page.
    writeBmp("b.bmp", 20, 20, [](int x, int y) { return x >= 5 && x < 15 && y >= 5 && y < 15 ? kBlue : 0u; });
    // Stores a window that is streamable but no TMyWindow, to see that the loader passes over such
    // an object.
    korvbase::addClass("TPlain", [](korvbase::ImportContext& c) -> std::optional<korvbase::ImportFailure> {
        TStreamableWindow plain(nullptr, "plain");
        c.base.putObject(&plain, c.st.name.c_str());
        return std::nullopt;
    });
    buildBase("TMyWindow A = 10, 10, 20, 20, 1, 0, 0, 0, 1, 0, 0, \"a.bmp\", 0, 0, CH { \"A1\" };\n"
              "TMyWindow A1 = 2, 2, 4, 4, 1, 0, 0, 0, 1, 0, 0, \"a1.bmp\", 0, 0, 0;\n"
              "TMyWindow B = 40, 40, 20, 20, 1, 0, 0, 0, 0x204, 0, 0, \"b.bmp\", 0, 0, 0;\n"
              "TPlain PLAIN = ;\n");
    // The list mixes the cases: A is a normal child, NOPE is not in the base, PLAIN has the wrong
    // class, and B is only drawn into the page. B comes last, so it also shows that the two bad
    // names do not stop the loop.
    TCountPage page({"A", "NOPE", "PLAIN", "B"}, "page.bmp");
    show(page);
    EXPECT_EQ(page.childData, 0); // nothing before the first paint
    // The first paint leads to the load command in the queue; handling it loads the children and
    // then calls SetChildData. Each of these must happen once in this single run.
    driver_->pumpUntilIdle();

    EXPECT_EQ(page.childData, 1);
    EXPECT_EQ(page.loadCommands, 1);
    EXPECT_EQ(page.loading, 0);
    // B was drawn into the page's picture and deleted; the others are skipped.
    EXPECT_EQ(namesOf(page), (std::vector<std::string>{"A"}));
    auto* a = TMyWindow::firstName(&page, "A");
    ASSERT_TRUE(a && a->HWindow);
    EXPECT_EQ(namesOf(*a), (std::vector<std::string>{"A1"})); // after A's own first paint
    EXPECT_EQ(pixelOf(*page.composed, 50, 50), kBlue);
    // This is 1, 1 in B's frame, where the frame is black, so the page's red must remain.
    EXPECT_EQ(pixelOf(*page.composed, 41, 41), kRed);
    EXPECT_EQ(screenAt(50, 50), kBlue);
    EXPECT_EQ(screenAt(41, 41), kRed);
    EXPECT_EQ(screenAt(20, 20), kGreen);
    // A1 stands at 2, 2 in A and A at 10, 10, so it covers 12 to 15 on the screen; 20, 20 is
    // outside it and shows A's own green.
    EXPECT_EQ(screenAt(13, 13), kWhite);

    // Later paints and commands load nothing again.
    page.Invalidate(false);
    // A command sent by hand must be ignored as well, because the page has already loaded its
    // children.
    page.PostMessage(WM_COMMAND, CM_LOAD_CHILDREN, 0);
    driver_->pumpUntilIdle();
    EXPECT_EQ(page.childData, 1);
    EXPECT_EQ(page.NumChildren(), 1u);
}

TEST_F(StoredWindows, LoadCommandOnlyAsACommandAndWithoutABaseStillEnds) {
    TCountPage page({"A"}, nullptr);
    // Without a paint the page never starts loading by itself, so the messages below are the only
    // trigger. No base was built in this test either.
    page.Attr.Style &= ~static_cast<uint32>(WS_VISIBLE); // no paint
    show(page);
    driver_->pumpUntilIdle();
    EXPECT_EQ(page.childrenLoaded, 0);
    // The same number in a timer message is no command.
    PostMessage(page.HWindow, WM_TIMER, CM_LOAD_CHILDREN, 0);
    driver_->pumpUntilIdle();
    // The handler must look at the kind of message too, since a timer number can be equal to the
    // command's.
    EXPECT_EQ(page.childrenLoaded, 0);
    page.PostMessage(WM_COMMAND, CM_LOAD_CHILDREN, 0);
    driver_->pumpUntilIdle();
    EXPECT_EQ(page.childrenLoaded, 1);
    EXPECT_EQ(page.childData, 1); // no base open: nothing loads, the page is still told
    EXPECT_EQ(page.NumChildren(), 0u);
}

TEST_F(StoredWindows, WindowChildrenComeBackFromTheWindowFile) {
    TMyWindow page(nullptr);
    page.objectName = "PAGE";
    page.childNames = {"LATER"};
    for (const char* name : {"ONE", "TWO", "THREE"}) {
        auto* c = new TMyWindow(&page);
        c->objectName = name;
        c->cursorId = static_cast<std::uint16_t>(std::strlen(name));
        c->Attr.X = static_cast<int>(std::strlen(name)) * 10;
    }
    new TMyWindow(TMyWindow::firstName(&page, "TWO")); // a grandchild
    {
        TResourceWindowFile f("K:\\W.RF", RESWRITE);
        ASSERT_TRUE(f.putWindow(&page, "PAGE"));
    }
    TResourceWindowFile f("K:\\W.RF", RESREAD);
    std::unique_ptr<TWindow> back(f.getWindow("PAGE"));
    auto* p = dynamic_cast<TMyWindow*>(back.get());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Parent, nullptr);
    EXPECT_EQ(p->childNames, (std::vector<std::string>{"LATER"}));
    EXPECT_EQ(namesOf(*p), (std::vector<std::string>{"ONE", "TWO", "THREE"}));
    auto* three = TMyWindow::firstName(p, "THREE");
    ASSERT_TRUE(three);
    EXPECT_EQ(three->Parent, p);
    EXPECT_EQ(three->cursorId, 5);
    EXPECT_EQ(three->Attr.X, 50);
    EXPECT_EQ(TMyWindow::firstName(p, "TWO")->NumChildren(), 1u);
}
