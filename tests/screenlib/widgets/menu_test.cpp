// Menus: the button list, hit-testing, page changes passed on by name, and pop-up menus opened and closed
// with their frames on the test clock, holding requests that arrive while one is open.
#include "button_fixture.h"

#include "screenlib/screens/mymenu.h"

#include <cstring>

class Menus : public Buttons {
protected:
    void SetUp() override {
        Buttons::SetUp();
        page_ = std::make_unique<RecordingWindow>(nullptr);
        page_->Attr.W = 200;
        page_->Attr.H = 150;
        page_->objectName = "PG1";
        show(*page_);
        menu_ = nullptr;
        m_ = new TMyMenu(page_.get());
        m_->Attr.W = 200;
        m_->Attr.H = 150;
        ASSERT_TRUE(m_->Create());
        writeBmp("pop00.bmp", 40, 30, fill(kRed));
        writeBmp("pop01.bmp", 40, 30, fill(kGreen));
        writeBmp("pop02.bmp", 40, 30, fill(kWhite));
        writeBmp("one.bmp", 40, 30, fill(kWhite));
    }
    // A stored button linked at the end of the menu's list.
    TMyButton* addTo(TMyMenu* m, const char* name) {
        auto w = object(name);
        auto* b = dynamic_cast<TMyButton*>(w.get());
        EXPECT_TRUE(b) << name;
        if (!b)
            return nullptr;
        w.release();
        b->SetParent(m);
        EXPECT_TRUE(b->Create());
        m->Insert(b, PLACE_AFTER, nullptr);
        driver_->pumpUntilIdle();
        return b;
    }
    // A pop-up of 40 x 30 at 100, 60 (three frames, 100 ms each, or one)
    // holding the named buttons.
    // holding the named buttons; `external` 1: frames read from the files
    // when it is set up.
    static std::string popup(const char* name, const char* buttons, bool animated = true, int external = 0) {
        const std::string group = *buttons ? std::string("GR { ") + buttons + " }" : "0";
        return std::string("TMyPopUpMenu ") + name + " = 100, 60, 40, 30, 1, 0, 0, " + group + ", 1, " +
               (animated ? "100" : "0") + ", " + std::to_string(external) + ", " +
               (animated ? "\"pop**.bmp\"" : "\"one.bmp\"") + ", 0, 0, 0, 0;\n";
    }
    void post(unsigned cmd, const char* name) {
        m_->PostMessage(WM_COMMAND, cmd, reinterpret_cast<LPARAM>(name));
        driver_->pumpUntilIdle();
    }
    // Plays every frame run out.
    void runFrames() { driver_->advanceClock(1000); }

    TMyMenu* m_ = nullptr;
};

TEST_F(Menus, ListInsertRemoveAndLookups) {
    buildBase(button("A", 0, 0, "1, 0, 1, 1, 1, \"na\", 0, 0, 0") +
              button("B", 30, 0, "2, 0, 1, 1, 1, \"nb\", 0, 0, 0") +
              button("C", 60, 0, "3, 0, 1, 1, 1, \"nc\", 0, 0, 0") +
              button("D", 90, 0, "2, 0, 1, 1, 1, 0, 0, 0, 0"));
    TMyButton* a = addTo(m_, "A");
    TMyButton* b = addTo(m_, "B");
    ASSERT_TRUE(a && b);
    auto order = [&] {
        std::string s;
        for (TMyButton* x = m_->firstButton; x; x = m_->NextButton(x))
            s += x->objectName;
        return s;
    };
    auto detached = [&](const char* name) {
        auto w = object(name);
        auto* x = dynamic_cast<TMyButton*>(w.release());
        x->SetParent(m_);
        return x;
    };
    TMyButton* c = detached("C");
    TMyButton* d = detached("D");
    TMyButton stranger(nullptr);
    struct Step {
        TMyButton* b;
        TPlacement where;
        TMyButton* ref;
        const char* expect;
    } steps[] = {
        {c, PLACE_BEFORE, nullptr, "CAB"}, // the head
        {c, PLACE_AFTER, nullptr, "ABC"},  // the end
        {c, PLACE_BEFORE, b, "ACB"},       {c, PLACE_AFTER, a, "ACB"},
        {c, PLACE_AFTER, b, "ABC"},        {c, PLACE_BEFORE, &stranger, "ABC"}, // not in the list: the end
    };
    for (const Step& s : steps) {
        m_->Insert(s.b, s.where, s.ref);
        EXPECT_EQ(order(), s.expect);
        EXPECT_EQ(m_->buttonCount, 3);
        EXPECT_EQ(c->menu, m_);
        EXPECT_EQ(m_->Remove(c), c);
        EXPECT_EQ(c->menu, nullptr);
        EXPECT_EQ(c->nextButton, nullptr);
    }
    m_->Insert(nullptr, PLACE_AFTER, nullptr);
    EXPECT_EQ(m_->buttonCount, 2);
    EXPECT_EQ(m_->Remove(c), nullptr);
    EXPECT_EQ(m_->Remove(nullptr), nullptr);
    stranger.menu = m_;
    EXPECT_EQ(m_->Remove(&stranger), nullptr); // claims the menu but is not listed
    stranger.menu = nullptr;

    m_->Insert(c, PLACE_AFTER, nullptr);
    m_->Insert(d, PLACE_AFTER, nullptr);
    programState().hot.selButton = b;
    EXPECT_EQ(m_->Remove(b), b);
    EXPECT_EQ(programState().hot.selButton, nullptr);
    m_->Insert(b, PLACE_AFTER, nullptr);
    EXPECT_EQ(order(), "ACDB");
    EXPECT_EQ(m_->ButtonWithId(2), d);
    EXPECT_EQ(m_->ButtonWithId(9), nullptr);
    EXPECT_EQ(m_->ButtonWithName("nb"), b);
    EXPECT_EQ(m_->ButtonWithName("NB"), nullptr);
    EXPECT_EQ(m_->ButtonWithName(nullptr), nullptr);
    EXPECT_EQ(m_->NextButton(nullptr), nullptr);
}

TEST_F(Menus, RemoveButtonsKeepsOnlyAAAA) {
    buildBase(button("BPL01", 0, 0, "1, 0, 1, 1, 1, 0, 0, 0, 0") +
              button("AAAA", 30, 0, "2, 0, 1, 1, 1, 0, 0, 0, 0") +
              button("BPL02", 60, 0, "3, 0, 1, 1, 1, 0, 0, 0, 0"));
    ASSERT_TRUE(addTo(m_, "BPL01") && addTo(m_, "AAAA") && addTo(m_, "BPL02"));
    m_->removeButtons();
    ASSERT_EQ(m_->buttonCount, 1);
    ASSERT_TRUE(m_->firstButton);
    EXPECT_EQ(m_->firstButton->objectName, "AAAA");
    EXPECT_EQ(m_->firstButton->nextButton, nullptr);
    EXPECT_EQ(m_->NumChildren(), 1u); // the others are deleted
}

TEST_F(Menus, EarlierButtonWinsWhereButtonsOverlap) {
    // UNDER is first in the list; OVER is created later and drawn on top.
    buildBase(button("UNDER", 10, 10, "100, 0, 1, 1, 1, \"u\", 0, 0, 0") +
              button("OVER", 20, 10, "101, 0, 1, 1, 1, \"o\", 0, 0, 0") +
              button("HIDDEN", 60, 10, "102, 0, 1, 1, 1, \"h\", 0, 0, 0") +
              button("BEHIND", 60, 10, "103, 0, 1, 1, 1, \"b\", 0, 0, 0"));
    TMyButton* under = addTo(m_, "UNDER");
    TMyButton* over = addTo(m_, "OVER");
    TMyButton* hidden = addTo(m_, "HIDDEN");
    TMyButton* behind = addTo(m_, "BEHIND");
    ASSERT_TRUE(under && over && hidden && behind);
    hidden->ShowWindow(SW_HIDE);
    struct Case {
        int x, y;
        TMyButton* expect;
    } cases[] = {{25, 15, under}, {35, 15, over}, {15, 15, under}, {65, 15, behind}, {5, 5, nullptr}};
    for (const Case& c : cases) {
        TPoint p(c.x, c.y);
        EXPECT_EQ(m_->ButtonFromPoint(p), c.expect) << c.x;
    }
    driver_->click(25, 15); // physically on OVER
    driver_->click(65, 15);
    driver_->pumpUntilIdle();
    EXPECT_EQ(toPage(), (Posted{{100, "u"}, {103, "b"}}));

    // The hot button follows the mouse; off the buttons there is none.
    driver_->mouseMove(35, 15);
    driver_->pumpUntilIdle();
    EXPECT_EQ(programState().hot.selButton, over);
    EXPECT_EQ(over->selected, 1);
    driver_->mouseMove(150, 100);
    driver_->pumpUntilIdle();
    EXPECT_EQ(programState().hot.selButton, nullptr);
    EXPECT_EQ(over->selected, 0);
}

TEST_F(Menus, PageChangePassesTheNameOnAndIgnoresTheCurrentPage) {
    buildBase(button("GO", 10, 10, "24012, 0, 1, 1, 1, \"PG2\", 0, 0, 0"));
    ASSERT_TRUE(addTo(m_, "GO"));
    driver_->click(15, 15);
    driver_->pumpUntilIdle();
    ASSERT_EQ(toPage(), (Posted{{24012, "PG2"}}));

    toPage().clear();
    post(TMyMenu::CM_GOTO_SCREEN, "PG1"); // the page shown
    post(TMyMenu::CM_GOTO_SCREEN, nullptr);
    post(TMyMenu::CM_GOTO_SCREEN, "");
    EXPECT_TRUE(toPage().empty());
    EXPECT_EQ(m_->heldName, "PG2");

    // A click on the menu's own background dismisses the page's help.
    driver_->click(150, 100);
    driver_->pumpUntilIdle();
    EXPECT_EQ(toPage(), (Posted{{TMyMenu::CM_DISMISS_POPUP_HELP, ""}}));
}

TEST_F(Menus, QueuedPageRequestsEachReachThePageWithTheirOwnName) {
    // Names too long to sit inside the string object: a name freed before the
    // page reads it is seen by the sanitizer build, and as garbage otherwise.
    const std::string first = "FIRST-PAGE-WITH-A-LONG-NAME";
    const std::string second = "SECOND-PAGE-WITH-A-LONGER-NAME";
    m_->PostMessage(WM_COMMAND, TMyMenu::CM_GOTO_SCREEN, reinterpret_cast<LPARAM>(first.c_str()));
    m_->PostMessage(WM_COMMAND, TMyMenu::CM_GOTO_SCREEN, reinterpret_cast<LPARAM>(second.c_str()));
    driver_->pumpUntilIdle();
    EXPECT_EQ(toPage(), (Posted{{24012, first}, {24012, second}}));

    // A button deleted while its request waits in the queue.
    buildBase(button("GO", 10, 10, "24012, 0, 1, 1, 1, \"THIRD-PAGE-WITH-A-LONG-NAME\", 0, 0, 0"));
    TMyButton* go = addTo(m_, "GO");
    ASSERT_TRUE(go);
    toPage().clear();
    TPoint at(5, 5);
    go->Activate(at);
    delete m_->Remove(go);
    driver_->pumpUntilIdle();
    EXPECT_EQ(toPage(), (Posted{{24012, "THIRD-PAGE-WITH-A-LONG-NAME"}}));
}

TEST_F(Menus, PopUpOpensForwardAndClosesBackward) {
    for (int external : {0, 1}) {
        SCOPED_TRACE(external ? "frames from the files" : "frames in the record");
        buildBase(button("PB1", 5, 5, "300, 0, 1, 1, 1, \"x\", 0, 0, 0") +
                  popup("POP", "\"PB1\"", true, external));
        m_->defaultPopupName.clear();
        toPage().clear();
        post(TMyMenu::CM_OPEN_POPUP, "POP");
        TMyPopUpMenu* pop = m_->popup;
        ASSERT_TRUE(pop);
        EXPECT_EQ(pop->Parent, m_);
        EXPECT_EQ(pop->isPopup, 1);
        ASSERT_EQ(pop->buttonCount, 1);
        TMyButton* pb = pop->firstButton;
        EXPECT_EQ(m_->defaultPopupName, "POP");
        EXPECT_EQ(toPage(), (Posted{{TMyMenu::CM_POPUP_OPENED, ""}}));
        EXPECT_FALSE(pb->IsWindowVisible()); // hidden while the frames play forward
        EXPECT_EQ(m_->ButtonWithId(300), pb);
        EXPECT_EQ(m_->ButtonWithName("x"), nullptr); // names are looked up in the menu alone

        driver_->advanceClock(150);
        EXPECT_FALSE(pb->IsWindowVisible());
        runFrames();
        EXPECT_EQ(pop->direction, 0);
        EXPECT_EQ(pop->currentFrame, 0);
        EXPECT_TRUE(pb->IsWindowVisible());
        runFrames(); // stopped: stays open
        EXPECT_EQ(m_->popup, pop);

        post(TMyMenu::CM_CLOSE_POPUP, nullptr);
        EXPECT_EQ(pop->closing, 1);
        EXPECT_EQ(pop->direction, 2);
        EXPECT_FALSE(pb->IsWindowVisible());
        EXPECT_EQ(m_->popup, pop); // until the backward run has played
        runFrames();
        EXPECT_EQ(m_->popup, nullptr);
        EXPECT_EQ(m_->NumChildren(), 0u);
        post(TMyMenu::CM_CLOSE_POPUP, nullptr); // none open: nothing
    }
}

TEST_F(Menus, RequestsWhileAPopUpIsOpenWaitUntilItHasClosed) {
    buildBase(button("PB1", 5, 5, "24012, 0, 1, 1, 1, \"PG3\", 0, 0, 0") + popup("POP", "\"PB1\"") +
              popup("OTHER", "") + popup("FLAT", "", false) +
              "TMyGetBgWindow NOTPOP = 0, 0, 10, 10, 1, 0, 0, "
              "0, 1, 0, 0, 0, 0, 0, 0;\n");
    // A single frame opens and closes at once; a name of another class or
    // none in the base opens nothing, but the first sets the default.
    post(TMyMenu::CM_OPEN_POPUP, "NOTPOP");
    EXPECT_EQ(m_->popup, nullptr);
    EXPECT_EQ(m_->defaultPopupName, "NOTPOP");
    m_->defaultPopupName.clear();
    post(TMyMenu::CM_OPEN_POPUP, "NONE");
    EXPECT_EQ(m_->popup, nullptr);
    m_->defaultPopupName.clear();
    post(TMyMenu::CM_OPEN_POPUP, "FLAT");
    ASSERT_TRUE(m_->popup);
    post(TMyMenu::CM_CLOSE_POPUP, nullptr);
    EXPECT_EQ(m_->popup, nullptr);

    // The default is FLAT; now POP is open.
    post(TMyMenu::CM_OPEN_POPUP, "POP");
    runFrames();
    ASSERT_TRUE(m_->popup);
    ASSERT_TRUE(m_->popup->firstButton->IsWindowVisible());
    toPage().clear();

    // Two page changes while it closes: the last one wins, after it has closed.
    post(TMyMenu::CM_GOTO_SCREEN, "PG2");
    post(TMyMenu::CM_GOTO_SCREEN, "PG4");
    EXPECT_TRUE(toPage().empty());
    EXPECT_EQ(m_->heldCommand, 24012);
    runFrames();
    EXPECT_EQ(m_->popup, nullptr);
    EXPECT_EQ(toPage(), (Posted{{24012, "PG4"}}));
    EXPECT_EQ(m_->heldCommand, 0);

    // A pop-up button's page change goes through the pop-up to the menu.
    post(TMyMenu::CM_OPEN_POPUP, "POP");
    runFrames();
    toPage().clear();
    driver_->click(110, 70);
    driver_->pumpUntilIdle();
    EXPECT_TRUE(toPage().empty());
    runFrames();
    EXPECT_EQ(toPage(), (Posted{{24012, "PG3"}}));

    // Another pop-up: this one closes, then the other opens.
    post(TMyMenu::CM_OPEN_POPUP, "POP");
    runFrames();
    post(TMyMenu::CM_OPEN_POPUP, "OTHER");
    runFrames();
    ASSERT_TRUE(m_->popup);
    EXPECT_EQ(m_->popup->objectName, "OTHER");

    // Its own button again: the page hears of it, it closes and the default
    // comes back.
    toPage().clear();
    post(TMyMenu::CM_OPEN_POPUP, "OTHER");
    runFrames();
    ASSERT_TRUE(m_->popup);
    EXPECT_EQ(m_->popup->objectName, "FLAT");
    EXPECT_EQ(toPage(), (Posted{{24014, "OTHER"}, {TMyMenu::CM_POPUP_OPENED, ""}}));
    // The default's own button: closed, none left.
    post(TMyMenu::CM_OPEN_POPUP, "FLAT");
    runFrames();
    EXPECT_EQ(m_->popup, nullptr);
}

TEST_F(Menus, APopUpClosedWhileItIsMadeGoesOnceItIsMade) {
    // Its picture is missing: the loader's box runs the queue while the
    // menu makes it, and a close request and a page change arrive.
    buildBase("TMyPopUpMenu POPBAD = 100, 60, 40, 30, 1, 0, 0, 0, 1, 0, 1, \"nofile.bmp\", 0, 0, 0, 0;\n");
    bool boxShown = false;
    whenShown(0xFFFF, [&](HWND) {
        boxShown = true;
        post(TMyMenu::CM_CLOSE_POPUP, nullptr);
        post(TMyMenu::CM_GOTO_SCREEN, "PG2");
        EXPECT_TRUE(m_->popup) << "not while it is made";
        driver_->key(VK_RETURN);
    });
    post(TMyMenu::CM_OPEN_POPUP, "POPBAD");
    EXPECT_TRUE(boxShown);
    EXPECT_EQ(m_->popup, nullptr);
    EXPECT_EQ(m_->NumChildren(), 0u);
    EXPECT_EQ(toPage(), (Posted{{24012, "PG2"}}));
}

TEST_F(Menus, RecordTakesItsButtonsAndCreatesPopUpStyleOnesWithTheChildren) {
    buildBase(button("PLAIN", 10, 10, "1, 0, 1, 1, 1, 0, 0, 0, 0") +
              button("FLOAT", 40, 10, "2, 0, 1, 1, 1, 0, 0, 0, 0", MW_POPUP) +
              "TMyMenu M = 0, 0, 200, 150, 1, 0, 0, GR { \"PLAIN\", \"FLOAT\" }, 1, 0, 0, 0, 0, 0, 0;\n" +
              "TMyPopUpMenu P = 0, 0, 40, 30, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 7, \"o.wav\", \"c.wav\";\n");
    auto w = object("M");
    auto* m = dynamic_cast<TMyMenu*>(w.get());
    ASSERT_TRUE(m);
    ASSERT_EQ(m->buttonCount, 2);
    TMyButton* plain = m->firstButton;
    TMyButton* floating = plain->nextButton;
    EXPECT_EQ(plain->menu, m);
    EXPECT_EQ(floating->menu, m);
    w.release();
    show(*m);
    // Until the children load the pop-up-style button stands apart.
    EXPECT_EQ(floating->Parent, nullptr);
    EXPECT_EQ(floating->holdDraw, 1);
    EXPECT_TRUE(plain->HWindow);
    m->PostMessage(WM_COMMAND, CM_LOAD_CHILDREN, 0);
    driver_->pumpUntilIdle();
    EXPECT_EQ(floating->Parent, m);
    EXPECT_TRUE(floating->HWindow);
    EXPECT_EQ(floating->holdDraw, 0);
    EXPECT_EQ(floating->holdAnimation, 0);
    delete m;

    auto pw = object("P");
    auto* p = dynamic_cast<TMyPopUpMenu*>(pw.get());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->openSoundName, "o.wav");
    EXPECT_EQ(p->closeSoundName, "c.wav");
    EXPECT_EQ(p->notifyRunEnd, 1);
}

TEST_F(Menus, MenuDeletedBeforeItsChildrenLoadTakesItsDetachedButtons) {
    buildBase(button("FLOAT", 40, 10, "2, 0, 1, 1, 1, 0, 0, 0, 0", MW_POPUP) +
              "TMyMenu M = 0, 0, 200, 150, 1, 0, 0, GR { \"FLOAT\" }, 1, 0, 0, 0, 0, 0, 0;\n");
    auto m = object("M");
    ASSERT_TRUE(m);
    show(*m);
    m.reset(); // the leak checker of the sanitizer build sees a button left behind
    EXPECT_EQ(programState().hot.selButton, nullptr);
}

TEST_F(Menus, MouseTrackingSetsTheHotButtonCursorAndDragPress) {
    buildBase(button("A", 10, 10, "1, 0, 1, 1, 1, 0, 0, 0, 0") +
              button("OFF", 40, 10, "2, 0, 1, 1, 0, 0, 0, 0, 0") +
              button("REP", 70, 10, "3, 0, 1, 1, 1, 0, 0, 0, 0", MW_REPEAT_TIMER, 100));
    TMyButton* a = addTo(m_, "A");
    TMyButton* off = addTo(m_, "OFF");
    TMyButton* rep = addTo(m_, "REP");
    ASSERT_TRUE(a && off && rep);
    a->cursorId = 32515;
    m_->cursorId = 32513;
    auto move = [&](int x, int y) {
        driver_->mouseMove(x, y);
        driver_->pumpUntilIdle();
    };
    struct Step {
        const char* what;
        int x, y;
        TMyButton* hot;
        std::uint16_t cursor;
    } steps[] = {
        {"onto a button: its cursor", 15, 15, a, 32515},
        {"onto a disabled one: the menu's", 45, 15, off, 32513},
        {"off the buttons: the menu's", 150, 100, nullptr, 32513},
    };
    for (const Step& s : steps) {
        move(s.x, s.y);
        EXPECT_EQ(programState().hot.selButton, s.hot) << s.what;
        EXPECT_EQ(programState().hot.MousCursor, s.cursor) << s.what;
    }
    EXPECT_EQ(a->selected, 0);
    m_->cursorId = 0;
    move(151, 100);
    EXPECT_EQ(programState().hot.MousCursor, 32512); // the system arrow

    // With the mouse button down, moving onto a button presses it and moving
    // off cancels the press; a held auto-repeat button stays pressed.
    programState().hot.LmouseDown = 1;
    move(15, 15);
    EXPECT_EQ(a->pressed, 1);
    move(150, 100);
    EXPECT_EQ(a->pressed, 0);
    move(75, 15);
    EXPECT_EQ(rep->pressed, 1);
    move(150, 100);
    EXPECT_EQ(rep->pressed, 1);
    EXPECT_EQ(rep->selected, 1);
    programState().hot.LmouseDown = 0;
}
