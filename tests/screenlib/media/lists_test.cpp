// The video and picture lists with their button menus, the picture that
// asks for its enlarged version and the enlarged picture that asks to be
// closed.
#include "media_fixture.h"

#include "screenlib/screens/myimage.h"
#include "screenlib/screens/mylists.h"
#include "screenlib/screens/mymenu.h"

namespace {

struct Face {
    bool shown;
    bool enabled;
};

} // namespace

class Lists : public MediaWindows {
protected:
    void SetUp() override {
        MediaWindows::SetUp();
        if (IsSkipped())
            return;
        writeBmp("pic.bmp", 20, 10, fill(kGreen));
        writeBmp("big.bmp", 60, 40, fill(kRed));
    }
    // A menu M along the top of the list with the given button commands.
    static std::string menuWith(std::initializer_list<int> commands) {
        std::string s, group;
        int x = 0;
        for (int c : commands) {
            const std::string name = "B" + std::to_string(c);
            s += button(name.c_str(), x, 0, std::to_string(c) + ", 0, 1, 1, 1, 0, 0, 0, 0");
            group += (group.empty() ? "\"" : ", \"") + name + "\"";
            x += 25;
        }
        return s + "TMyMenu M = 0, 0, 200, 10, 1, 0, 0, GR { " + group + " }, 1, 0, 0, 0, 0, 0, 0;\n";
    }
    // A list of class `cls` over the page, its entries centred in 100, 40 .. 180, 100.
    static std::string list(const char* cls, const char* menu = "M") {
        return std::string(cls) +
               " L = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 100, 40, 80, 60, \"" + menu + "\";\n";
    }
    static std::string picture(const char* name, const char* zoom) {
        return std::string("TMyImageWindow ") + name +
               " = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, \"pic.bmp\", 0, 0, 0, " +
               (zoom ? std::string("\"") + zoom + "\"" : std::string("0")) + ";\n";
    }
    // The list, created and with its menu loaded.
    template <class L> L* showList() {
        auto* l = place<L>("L", page());
        if (l)
            command(*l, CM_LOAD_CHILDREN);
        return l;
    }
    static Face face(TMyMediaList& l, int id) {
        TMyButton* b = l.menu ? l.menu->ButtonWithId(id) : nullptr;
        EXPECT_TRUE(b) << id;
        return b ? Face{b->IsWindowVisible(), b->enabled != 0} : Face{};
    }
    static const char* shownName(TMyWindow* w) { return w ? w->objectName.c_str() : ""; }
};

TEST_F(Lists, VideoListShowsItsEntriesCentredWithButtonsByCountAndPosition) {
    buildBase(clip("A", 0, 0) + clip("B", 0, 0) + clip("C", 0, 0) +
              menuWith({CM_VIDEO_PLAY, CM_VIDEO_PAUSE, CM_PREV_VIDEO, CM_NEXT_VIDEO}) + list("TMyListAvi"));
    auto* l = showList<TMyListAvi>();
    ASSERT_TRUE(l && l->menu);
    EXPECT_FALSE(l->menu->IsWindowVisible()) << "no names yet";
    static const char* abc[] = {"A", "B", "C"};
    char** names = const_cast<char**>(abc);

    struct Case {
        std::int16_t count;
        bool menuShown, prevShown, prevEnabled, nextEnabled;
    } cases[] = {{0, false, false, true, true}, {1, true, false, true, true}, {3, true, true, false, true}};
    for (const Case& c : cases) {
        l->setListName(c.count ? names : nullptr, c.count);
        driver_->pumpUntilIdle();
        EXPECT_EQ(l->menu->IsWindowVisible(), c.menuShown) << c.count;
        EXPECT_EQ(face(*l, CM_PREV_VIDEO).shown, c.prevShown) << c.count;
        EXPECT_EQ(face(*l, CM_NEXT_VIDEO).shown, c.prevShown) << c.count;
        if (!c.count) {
            EXPECT_FALSE(l->currentClip);
            continue;
        }
        ASSERT_TRUE(l->currentClip);
        EXPECT_STREQ(shownName(l->currentClip), "A");
        // (80 - 32) / 2 and (60 - 24) / 2 into the area.
        EXPECT_EQ(l->currentClip->Attr.X, 124);
        EXPECT_EQ(l->currentClip->Attr.Y, 58);
        EXPECT_NE(l->currentClip->deviceId, 0u) << "open, not playing";
        EXPECT_EQ(l->currentClip->flagPlay, 0);
        EXPECT_TRUE(face(*l, CM_VIDEO_PLAY).shown);
        EXPECT_FALSE(face(*l, CM_VIDEO_PAUSE).shown);
        if (c.count >= 2) {
            EXPECT_EQ(face(*l, CM_PREV_VIDEO).enabled, c.prevEnabled);
            EXPECT_EQ(face(*l, CM_NEXT_VIDEO).enabled, c.nextEnabled);
        }
    }

    // Play asks the page, which forwards it to the clip; pause goes to the clip.
    command(*l, CM_VIDEO_PLAY);
    EXPECT_EQ(page().received(CM_VIDEO_PLAY), 1);
    EXPECT_FALSE(face(*l, CM_VIDEO_PLAY).shown);
    EXPECT_TRUE(face(*l, CM_VIDEO_PAUSE).shown);
    command(*l->currentClip, CM_VIDEO_PLAY);
    EXPECT_EQ(l->currentClip->flagPlay, 1);
    command(*l, CM_VIDEO_PAUSE);
    EXPECT_EQ(l->currentClip->flagPause, 1);
    EXPECT_EQ(page().received(TMyAviWindow::CM_VIDEO_END), 1);
    EXPECT_TRUE(face(*l, CM_VIDEO_PLAY).shown);
    EXPECT_FALSE(face(*l, CM_VIDEO_PAUSE).shown);

    // Previous on the first entry changes nothing but the play and pause buttons.
    command(*l, CM_VIDEO_PLAY);
    command(*l, CM_PREV_VIDEO);
    EXPECT_STREQ(shownName(l->currentClip), "A");
    EXPECT_EQ(page().received(TMyAviWindow::CM_VIDEO_END), 1);
    EXPECT_TRUE(face(*l, CM_VIDEO_PLAY).shown);
    EXPECT_FALSE(face(*l, CM_VIDEO_PAUSE).shown);
    for (const char* expect : {"B", "C", "C"}) {
        command(*l, CM_NEXT_VIDEO);
        EXPECT_STREQ(shownName(l->currentClip), expect);
    }
    EXPECT_EQ(page().received(TMyAviWindow::CM_VIDEO_END), 3) << "one for each move";
    EXPECT_TRUE(face(*l, CM_PREV_VIDEO).enabled);
    EXPECT_FALSE(face(*l, CM_NEXT_VIDEO).enabled);
    l->setAvi("B");
    EXPECT_STREQ(shownName(l->currentClip), "B");
    l->setAvi("D");
    EXPECT_STREQ(shownName(l->currentClip), "B") << "no match does nothing";
}

TEST_F(Lists, AClipThatEndsOrCannotPlayShowsThePlayButtonAgain) {
    buildBase(clip("A", 0, 0, "clip.avi", 0, 4) + clip("X", 0, 0, "broken.avi") +
              menuWith({CM_VIDEO_PLAY, CM_VIDEO_PAUSE, CM_PREV_VIDEO, CM_NEXT_VIDEO}) + list("TMyListAvi"));
    auto* l = showList<TMyListAvi>();
    ASSERT_TRUE(l);
    static const char* ax[] = {"A", "X"};
    l->setListName(const_cast<char**>(ax), 2);
    for (const char* name : {"A", "X"}) {
        page().commands.clear();
        l->setAvi(name);
        command(*l, CM_VIDEO_PLAY);
        EXPECT_TRUE(face(*l, CM_VIDEO_PAUSE).shown) << name;
        command(*l->currentClip, CM_VIDEO_PLAY); // as the page forwards it
        ASSERT_TRUE(runUntil([&] { return page().received(TMyAviWindow::CM_VIDEO_END) == 1; })) << name;
        EXPECT_TRUE(face(*l, CM_VIDEO_PLAY).shown) << name;
        EXPECT_FALSE(face(*l, CM_VIDEO_PAUSE).shown) << name;
        EXPECT_EQ(l->currentClip->flagPlay, 0) << name;
    }
}

TEST_F(Lists, NamesThatAreMissingOrOfAnotherClassLeaveTheEntryAndAreDeleted) {
    buildBase(clip("A", 0, 0) + "TCountedWindow W = 0, 0, 10, 10, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0;\n" +
              menuWith({CM_VIDEO_PLAY, CM_VIDEO_PAUSE, CM_PREV_VIDEO, CM_NEXT_VIDEO}) + list("TMyListAvi") +
              "TMyListAvi L2 = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 100, 40, 80, 60, \"W\";\n");
    auto* l = showList<TMyListAvi>();
    ASSERT_TRUE(l);
    // Null entries are skipped by the name lookup.
    static const char* names[] = {"A", nullptr, "W", "NONE"};
    l->setListName(const_cast<char**>(names), 4);
    ASSERT_STREQ(shownName(l->currentClip), "A");
    l->setAvi("NONE");
    command(*l, CM_NEXT_VIDEO); // entry 1 has no name
    command(*l, CM_NEXT_VIDEO); // entry 2 is no video
    EXPECT_STREQ(shownName(l->currentClip), "A");
    EXPECT_EQ(l->current, 2) << "the index moved, the entry stayed";
    EXPECT_TRUE(face(*l, CM_NEXT_VIDEO).enabled);
    EXPECT_EQ(TCountedWindow::live, 0);

    // A menu name that is no menu: no buttons, and nothing left over.
    auto* l2 = place<TMyListAvi>("L2", page());
    command(*l2, CM_LOAD_CHILDREN);
    EXPECT_FALSE(l2->menu);
    EXPECT_EQ(TCountedWindow::live, 0);
    l2->setListName(const_cast<char**>(names), 4);
    command(*l2, CM_NEXT_VIDEO);
    EXPECT_EQ(l2->current, 1);
    EXPECT_STREQ(shownName(l2->currentClip), "A");
}

TEST_F(Lists, PictureListStepsWithoutNoticesAndPassesTheZoomRequestOn) {
    buildBase(picture("P", "BIG") + picture("Q", nullptr) +
              "TMyZoomImage BIG = 0, 0, 60, 40, 1, 0, 0, 0, 1, 0, 0, \"big.bmp\", 0, 0, 0;\n" +
              menuWith({CM_PREV_IMAGE, CM_NEXT_IMAGE}) + list("TMyListImages"));
    auto* l = showList<TMyListImages>();
    ASSERT_TRUE(l && l->menu);
    static const char* pq[] = {"P", "Q"};
    l->setListName(const_cast<char**>(pq), 2);
    driver_->pumpUntilIdle();
    ASSERT_TRUE(l->currentPicture);
    EXPECT_EQ(l->currentPicture->Attr.X, 130);
    EXPECT_EQ(l->currentPicture->Attr.Y, 65);
    EXPECT_TRUE(face(*l, CM_NEXT_IMAGE).enabled);
    EXPECT_FALSE(face(*l, CM_PREV_IMAGE).enabled);
    EXPECT_EQ(l->currentPicture->cursorId, 3) << "the magnifier";
    EXPECT_EQ(l->setImg("NONE"), 0);

    // A click on a picture with an enlarged version asks for it.
    driver_->click(135, 70);
    driver_->pumpUntilIdle();
    EXPECT_EQ(page().received(CM_ZOOM_IMAGE), 1);

    command(*l, CM_NEXT_IMAGE);
    EXPECT_STREQ(shownName(l->currentPicture), "Q");
    EXPECT_EQ(page().received(TMyAviWindow::CM_VIDEO_END), 0);
    EXPECT_EQ(l->currentPicture->cursorId, 1) << "its record's cursor";
    driver_->click(135, 70);
    driver_->pumpUntilIdle();
    EXPECT_EQ(page().received(CM_ZOOM_IMAGE), 1) << "no enlarged version: nothing asked";
    EXPECT_EQ(l->setImg("P"), 1);
    EXPECT_STREQ(shownName(l->currentPicture), "P");

    // The enlarged picture asks its owner to close it.
    auto* big = place<TMyZoomImage>("BIG", page(), [&](TMyZoomImage& z) { z.owner = &page(); });
    ASSERT_TRUE(big);
    EXPECT_EQ(big->cursorId, 4);
    driver_->click(10, 10);
    driver_->pumpUntilIdle();
    EXPECT_EQ(page().received(CM_CLOSE_ZOOM), 1);
}

TEST_F(Lists, PictureListWithOneNameHidesItsMenu) {
    buildBase(picture("P", nullptr) + menuWith({CM_PREV_IMAGE, CM_NEXT_IMAGE}) + list("TMyListImages"));
    static const char* p[] = {"P"};
    auto w = object("L");
    auto* l = dynamic_cast<TMyListImages*>(w.get());
    ASSERT_TRUE(l);
    EXPECT_EQ(l->area, TRect(100, 40, 180, 100));
    EXPECT_EQ(l->menuName, "M");
    w.release();
    // Names given before the menu loads: the menu comes hidden.
    l->setListName(const_cast<char**>(p), 1);
    show(*l);
    command(*l, CM_LOAD_CHILDREN);
    ASSERT_TRUE(l->menu && l->currentPicture);
    EXPECT_FALSE(l->menu->IsWindowVisible());
}
