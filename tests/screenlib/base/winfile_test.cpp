// The window file: stored windows under a stream-top placeholder.
#include "screenlib/base/winfile.h"
#include "screenlib/register.h"
#include "tests/support/temp_drive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;
using testbytes::Bytes;

namespace {

// A stored window class: the window section, then one field of its own.
class TTestWin : public TStreamableWindow {
public:
    using TStreamableWindow::TStreamableWindow;
    std::uint16_t tag = 0;
    const char* streamableName() const override { return "TTestWin"; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t) override {
        // The same order as Write: the window section, then the tag. Swapping them in one method
        // alone would make each read the other's bytes.
        readWindowBase(is);
        tag = is.readWord16();
    }
    void Write(opstream& os) const override {
        writeWindowBase(os);
        os.writeWord16(tag);
    }
};
// Lets the reader create a TTestWin from its stored name before calling Read on it. Being a
// global, it is registered before any test starts.
TStreamableClass regTestWin("TTestWin", [] { return static_cast<TStreamableBase*>(new TTestWin); });

// Derives position, width, id and order from the tag, so a mixed-up window shows: tag 2 gives X 2,
// Y -2 and W 102. Just the windows made without a parent are held by a unique_ptr.
TTestWin* make(TWindow* parent, const char* title, std::uint16_t tag) {
    auto* w = new TTestWin(parent, title);
    w->tag = tag;
    w->Attr.X = tag;
    w->Attr.Y = -tag;
    w->Attr.W = 100 + tag;
    w->Attr.H = 50;
    w->Attr.Id = tag;
    w->zOrder = tag;
    return w;
}

// Flattens a tree into text, so a single comparison covers titles, tags, child order and parent
// links. The cast requires every window in the tree to be a TTestWin.
std::string shape(const TWindow& w) {
    std::string s = w.Title ? w.Title : "?";
    s += "(" + std::to_string(static_cast<const TTestWin&>(w).tag) + "," + std::to_string(w.Attr.Y) + ")";
    if (w.NumChildren()) {
        s += "[";
        for (const TWindow* c : w.Children()) {
            s += shape(*c);
            if (c->Parent != &w)
                s += "!parent";
        }
        s += "]";
    }
    return s;
}

class WindowFiles : public TempDriveTest {
protected:
    void SetUp() override {
        registerScreenLibClasses();
        registerWindowStreamClass();
        TempDriveTest::SetUp();
    }
};

} // namespace

TEST_F(WindowFiles, RecordStartsWithThePlaceholderAndRefersBackToIt) {
    std::unique_ptr<TTestWin> w(make(nullptr, "W", 1));
    {
        // The block closes the file before its bytes are read.
        TResourceWindowFile f("T:\\W.RES", RESWRITE);
        ASSERT_TRUE(f.putWindow(w.get(), "MAINW"));
    }
    // The placeholder stands in as parent just for the write; the window itself must come out
    // unchanged.
    EXPECT_EQ(w->Parent, nullptr);
    const Bytes all = bytesOf("W.RES");
    // Lengths and numbers take four bytes, low byte first: 7 for "TWindow", 8 for "TTestWin". The
    // placeholder is a bare bracketed object, while the window carries the leading 2 of a pointer.
    const Bytes head = {
        0x5B, 7, 0,    0, 0, 'T', 'W', 'i', 'n', 'd', 'o', 'w', 3,   0,   0,   0, 1, 0, 0, 0,
        0x5D, 2, 0x5B, 8, 0, 0,   0,   'T', 'T', 'e', 's', 't', 'W', 'i', 'n', 1, 0, 0, 0, // record
        3,    0, 0,    0,                                                                  // section version
        2,    0, 0,    0,                         // the parent's last child
        0,                                        // module
        0,    0, 0,    0, 1, 0,   0,   0,   'W'}; // title
    // Checks the size first, since the slice on the next line would otherwise run past the end.
    // The record starts after 17 bytes that are not compared here.
    ASSERT_GE(all.size(), 17 + head.size());
    EXPECT_EQ(Bytes(all.begin() + 17, all.begin() + 17 + static_cast<long>(head.size())), head);
    // The parent field: a reference to object 1, then no child list and no siblings.
    const Bytes parentRef = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_NE(std::search(all.begin(), all.end(), parentRef.begin(), parentRef.end()), all.end());
}

TEST_F(WindowFiles, TreeComesBackInChildOrderAndWritesTheSameBytes) {
    std::unique_ptr<TTestWin> w(make(nullptr, "W", 1));
    TTestWin* a = make(w.get(), "A", 2);
    make(a, "A1", 3);
    make(w.get(), "B", 4);
    make(w.get(), "C", 5)->SetBkgndColor(RGB(1, 2, 3));
    const std::string expect = shape(*w);
    {
        TResourceWindowFile f("T:\\ONE.RES", RESWRITE);
        ASSERT_TRUE(f.putWindow(w.get(), "W"));
        ASSERT_TRUE(f.putWindow(a, "A")); // a child alone, with its parent left in place
        EXPECT_EQ(a->Parent, w.get());
    }
    EXPECT_EQ(shape(*w), expect);

    TResourceWindowFile f("T:\\ONE.RES", RESREAD);
    auto copy = f.getWindow("W");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Parent, nullptr);
    EXPECT_EQ(shape(*copy), expect);
    // The last child is C, the one window given a colour.
    EXPECT_EQ(copy->GetLastChild()->GetBkgndColor(), RGB(1, 2, 3));
    auto alone = f.getWindow("A");
    ASSERT_TRUE(alone);
    EXPECT_EQ(shape(*alone), "A(2,-2)[A1(3,-3)]");
    // Window names are case-sensitive, unlike the file names on the mapped drive.
    EXPECT_EQ(f.getWindow("w"), nullptr);

    {
        TResourceWindowFile g("T:\\TWO.RES", RESWRITE);
        // Stored in the same order as in the first file, because the two are compared whole.
        ASSERT_TRUE(g.putWindow(copy.get(), "W"));
        ASSERT_TRUE(g.putWindow(alone.get(), "A"));
    }
    EXPECT_EQ(bytesOf("ONE.RES"), bytesOf("TWO.RES"));
}

TEST_F(WindowFiles, PlainWindowsCannotBeStored) {
    TWindow plain(nullptr, "plain");
    TResourceWindowFile f("T:\\P.RES", RESWRITE);
    EXPECT_FALSE(f.putWindow(&plain, "P"));
    EXPECT_FALSE(f.putWindow(nullptr, "P"));
    // A refused window must not leave an entry behind.
    EXPECT_EQ(f.count(), 0);
}
