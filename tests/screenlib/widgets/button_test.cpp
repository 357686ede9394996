// Image buttons: the face of each state, clicks and the commands they post,
// toggles, exclusive groups, auto-repeat on the test clock and the record.
#include "button_fixture.h"

#include "platform/bids/device.h"

#include <cstring>
#include <functional>

// Drives buttons through the mouse and through direct calls, then checks the pixels on screen, the
// commands recorded by the page and the menu, and the fields of the button. Most tests build a
// base from button statements, load each button with add(), which links it into the menu in list
// order, act on it and pump until idle before looking. Timed behaviour runs on the driver's clock,
// so counts of ticks are exact. The last tests look at faces as loaded from the base, at masked
// drawing, and at a button written to memory and read back.
TEST_F(Buttons, FaceFollowsTheState) {
    buildBase(button("ALL", 10, 10, "24100, 0, 1, 1, 1, \"a\", \"pressed.bmp\", \"hot.bmp\", \"off.bmp\"") +
              button("NOPRESS", 40, 10, "24101, 0, 1, 1, 1, \"b\", 0, \"hot.bmp\", 0"));
    TMyButton* all = add("ALL");
    TMyButton* nopress = add("NOPRESS");
    ASSERT_TRUE(all && nopress);
    TPoint p(0, 0);
    struct Step {
        const char* what;
        std::function<void()> act;
        TMyButton* b;
        std::uint32_t shown;
    } steps[] = {
        {"normal", [] {}, all, kBlue},
        {"hot", [&] { all->SetSelection(1); }, all, kGreen},
        {"pressed", [&] { all->BeginPressed(p); }, all, kRed},
        {"press cancelled", [&] { all->CancelPressed(p); }, all, kGreen},
        {"down", [&] { all->SetState(2); }, all, kRed},
        {"disabled", [&] { all->SetEnabled(0); }, all, kGrey},
        {"disabled ignores hot", [&] { all->SetSelection(0); }, all, kGrey},
        {"enabled again, still down", [&] { all->SetEnabled(1); }, all, kRed},
        {"up, still hot", [&] { all->SetState(1); }, all, kGreen},
        // Without a pressed set a hot down button shows its hot face.
        {"down and hot", [&] { nopress->SetState(2), nopress->SetSelection(1); }, nopress, kGreen},
        {"down, not hot", [&] { nopress->SetSelection(0); }, nopress, kBlue},
        // Without a disabled set: the normal face.
        {"disabled", [&] { nopress->SetEnabled(0); }, nopress, kBlue},
    };
    // The steps build on each other, so their order matters. The selection taken away while the
    // button is disabled is ignored: once it is enabled and up again it shows the hot face, where
    // a lost selection would have given blue. Each step is pumped so that the repaint is done
    // before the pixel is read.
    for (const Step& s : steps) {
        s.act();
        driver_->pumpUntilIdle();
        EXPECT_EQ(face(*s.b), s.shown) << s.what;
    }
}

TEST_F(Buttons, ClicksPostTheirCommandWithTheirName) {
    buildBase(button("PLAIN", 10, 10, "24100, 24101, 1, 1, 1, \"topic\", 0, 0, 0") +
              button("TOGGLE", 40, 10, "24102, 0, 0x11, 1, 1, \"t\", \"pressed.bmp\", 0, 0") +
              button("PAGE", 70, 10, "24012, 0, 1, 1, 1, \"PG2\", 0, 0, 0") +
              button("POPUP", 100, 10, "24014, 0, 1, 1, 1, \"POP\", 0, 0, 0") +
              button("QUIT", 130, 10, "24011, 0, 1, 1, 1, 0, 0, 0, 0") +
              button("OFF", 160, 10, "24103, 0, 1, 1, 0, 0, 0, 0, 0"));
    TMyButton* plain = add("PLAIN");
    TMyButton* toggle = add("TOGGLE");
    TMyButton* quit = nullptr;
    // The buttons are 20 wide and 30 apart, so a click at x + 5 hits exactly one of them. OFF is
    // loaded with enabled 0, the fifth value of its list.
    ASSERT_TRUE(add("PAGE") && add("POPUP") && (quit = add("QUIT")) && add("OFF"));
    ASSERT_TRUE(plain && toggle);

    driver_->click(15, 15);
    driver_->rightDown(15, 15);
    driver_->rightUp(15, 15);
    driver_->click(15, 15);
    driver_->pumpUntilIdle();
    // The right button posts the second command. The last left click posts 24100 again because the
    // menu sets useSecond at each press, so the choice does not stick.
    EXPECT_EQ(toPage(), (Posted{{24100, "topic"}, {24101, "topic"}, {24100, "topic"}}));

    toPage().clear();
    driver_->click(45, 15);
    driver_->pumpUntilIdle();
    // The toggle goes from 1 to 2 and back to 1, and posts the same command both ways; a receiver
    // has to look at the state to tell them apart.
    EXPECT_EQ(toggle->state, 2);
    EXPECT_EQ(face(*toggle), kRed);
    driver_->click(45, 15);
    driver_->pumpUntilIdle();
    EXPECT_EQ(toggle->state, 1);
    EXPECT_EQ(toPage(), (Posted{{24102, "t"}, {24102, "t"}}));

    // Page changes and pop-ups go to the menu; the quit button asks first on
    // release, and a click from code quits.
    toPage().clear();
    driver_->click(75, 15);
    driver_->click(105, 15);
    driver_->click(135, 15);
    driver_->click(165, 15); // disabled: nothing
    driver_->pumpUntilIdle();
    // The page and the menu record separately, so these two lists also show that neither window
    // got a command meant for the other.
    EXPECT_EQ(toMenu(), (Posted{{24012, "PG2"}, {24014, "POP"}}));
    EXPECT_EQ(toPage(), (Posted{{24190, ""}}));
    EXPECT_EQ(quit->pressed, 1); // keeps its pressed face
    TPoint origin(0, 0);
    quit->Activate(origin);
    driver_->pumpUntilIdle();
    EXPECT_EQ(toPage(), (Posted{{24190, ""}, {24011, ""}}));
}

TEST_F(Buttons, WithoutAMenuNothingHappens) {
    buildBase(button("LONE", 10, 10, "24100, 0, 1, 1, 1, \"x\", \"pressed.bmp\", 0, 0"));
    auto w = object("LONE");
    auto* b = dynamic_cast<TMyButton*>(w.get());
    ASSERT_TRUE(b);
    w.release();
    // Only the menu's add() sets the button's menu pointer, so here it stays unset. The button has
    // a pressed picture, so a blue face below shows that the press was not taken.
    b->SetParent(page_.get()); // not linked into a menu
    ASSERT_TRUE(b->Create());
    driver_->click(15, 15);
    driver_->pumpUntilIdle();
    EXPECT_EQ(b->pressed, 0);
    EXPECT_EQ(face(*b), kBlue);
    TPoint p(0, 0);
    b->Activate(p);
    driver_->pumpUntilIdle();
    EXPECT_TRUE(toPage().empty());
}

TEST_F(Buttons, ExclusiveGroupsAreRunsOfTheList) {
    std::string desc;
    const char* names[] = {"E1", "E2", "N", "E3", "E4"};
    for (int i = 0; i < 5; ++i)
        desc += button(names[i], 10 + 30 * i, 10,
                       std::string("24100, 0, ") + (i == 2 ? "1" : "5") + ", " +
                           (i == 0 || i == 3 ? "2" : "1") + ", 1, 0, \"pressed.bmp\", 0, 0");
    buildBase(desc);
    TMyButton* b[5];
    // Groups follow from list order, so the buttons are added in the order of names. N lacks the
    // exclusive flag 4 and splits the list into the runs E1 E2 and E3 E4, with E1 and E3 down at
    // the start.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(b[i] = add(names[i]));
    TPoint p(0, 0);
    b[1]->Activate(p);
    driver_->pumpUntilIdle();
    EXPECT_EQ(b[0]->state, 1);
    EXPECT_EQ(b[1]->state, 2);
    EXPECT_EQ(b[3]->state, 2); // another run
    EXPECT_EQ(face(*b[0]), kBlue);
    EXPECT_EQ(face(*b[1]), kRed);
    // A down exclusive button clicked again stays down and posts again.
    b[1]->Activate(p);
    EXPECT_EQ(b[1]->state, 2);
    b[4]->SetState(2);
    EXPECT_EQ(b[3]->state, 1);
    EXPECT_EQ(b[1]->state, 2);
    driver_->pumpUntilIdle();
    // Two posts for the two calls of Activate. SetState on E4 raised E3 but posted nothing.
    EXPECT_EQ(toPage().size(), 2u);
}

TEST_F(Buttons, AutoRepeatPostsAtThePressThenAfterAboutASecondOnEveryTick) {
    struct Case {
        int period;
        std::uint16_t delay;
    } cases[] = {{300, 3}, {400, 2}, {600, 1}, {1200, 1}};
    std::string desc;
    for (const Case& c : cases)
        desc += button(("R" + std::to_string(c.period)).c_str(), 10, 10, "24120, 0, 1, 1, 1, 0, 0, 0, 0",
                       MW_REPEAT_TIMER, c.period);
    buildBase(desc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        TMyButton* b = add(("R" + std::to_string(c.period)).c_str());
        ASSERT_TRUE(b);
        TPoint p(0, 0);
        b->BeginPressed(p);
        EXPECT_EQ(b->repeatDelay, c.delay);
        b->CancelPressed(p);
        EXPECT_EQ(b->repeating, 0);
        delete b;
        menu_->firstButton = nullptr;
        programState().hot.selButton = nullptr;
    }
    TMyButton* b = add("R300");
    toPage().clear();
    driver_->mouseMove(15, 15);
    driver_->leftDown(15, 15);
    driver_->pumpUntilIdle();
    EXPECT_EQ(toPage().size(), 1u); // at the press
    driver_->advanceClock(900);     // three ticks of waiting
    EXPECT_EQ(toPage().size(), 1u);
    driver_->advanceClock(600); // two ticks repeating
    EXPECT_EQ(toPage().size(), 3u);
    // It keeps repeating off the button; the release on it ends it and posts nothing.
    driver_->mouseMove(100, 100);
    driver_->advanceClock(300);
    EXPECT_EQ(toPage().size(), 4u);
    driver_->mouseMove(15, 15);
    driver_->leftUp(15, 15);
    driver_->advanceClock(900);
    EXPECT_EQ(toPage().size(), 4u);
    EXPECT_EQ(b->repeating, 0);
    EXPECT_EQ(toPage().front(), (std::pair<unsigned, std::string>{24120, ""}));
}

TEST_F(Buttons, FiresAtTheEndOfEachAnimationRun) {
    writeBmp("anim00.bmp", 20, 10, fill(kBlue));
    writeBmp("anim01.bmp", 20, 10, fill(kWhite));
    buildBase("TMyButton ANIM = 10, 10, 20, 10, 1, 0, 0, 0, 1, 100, 0, \"anim**.bmp\", 0, 0, 0, "
              "24130, 0, 0x21, 1, 1, \"end\", 0, 0, 0;\n");
    TMyButton* b = add("ANIM");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->notifyRunEnd, 1);
    TPoint p(0, 0);
    b->Activate(p);             // a click posts nothing
    // Two frames of 100 ms make a run of 200 ms, so 400 ms end two runs. The exact list also
    // proves that the click above added nothing.
    driver_->advanceClock(400); // two runs of two frames
    EXPECT_EQ(toPage(), (Posted{{24130, "end"}, {24130, "end"}}));
}

TEST_F(Buttons, OnlyTheButtonLastAskedForKeepsAllItsPressedFrames) {
    writeBmp("press00.bmp", 20, 10, fill(kRed));
    writeBmp("press01.bmp", 20, 10, fill(kGreen));
    buildBase(
        button("SEQ", 10, 10, "24100, 0, 1, 1, 1, \"seq\", \"press**.bmp\", \"hot.bmp\", \"off.bmp\"", 0x4));
    for (const char* last : {"other", "seq"}) {
        SCOPED_TRACE(last);
        programState().names.lastNameButtonObject = last;
        auto w = object("SEQ");
        auto* b = dynamic_cast<TMyButton*>(w.get());
        ASSERT_TRUE(b);
        ASSERT_EQ(b->pressedFaces.images.size(), 2u);
        EXPECT_TRUE(b->pressedFaces.images[0] && b->pressedFaces.masks[0]);
        const bool all = std::string(last) == "seq";
        EXPECT_EQ(b->pressedFaces.images[1] != nullptr, all);
        EXPECT_EQ(b->pressedFaces.masks[1] != nullptr, all);
        // The skipped bytes were passed over: the sets after it read well.
        ASSERT_EQ(b->disabledFaces.images.size(), 1u);
        ASSERT_TRUE(b->disabledFaces.images[0]);
        EXPECT_EQ(pixelOf(*b->disabledFaces.images[0], 3, 3), kGrey);
        ASSERT_EQ(b->selectedFaces.images.size(), 1u);
        EXPECT_EQ(pixelOf(*b->selectedFaces.images[0], 3, 3), kGreen);
        EXPECT_EQ(b->commandName, "seq");
        EXPECT_EQ(b->command, 24100);
    }
}

TEST_F(Buttons, MaskedFacesAreDrawnOverWhatLiesUnderTheButton) {
    // The page's picture is grey; the button (masks, transparent) draws into it.
    page_->composed = screenCompatiblePicture(200, 150);
    ASSERT_TRUE(page_->composed);
    {
        // A GDI bitmap can be selected into only one memory DC at a time, so this one is closed
        // before anything else draws with the picture.
        TMemoryDC dc;
        dc.SelectObject(*page_->composed);
        dc.FillRect(TRect(0, 0, 200, 150), TBrush(RGB(0x80, 0x80, 0x80)));
    }
    auto squareAt = [](int x0, std::uint32_t c) -> PixelFn {
        // Captures by copy because the returned function outlives x0 and c. The square is 4 x 4 on
        // black: with the button at 10, 10, left.bmp covers x 12 to 15 and right.bmp x 22 to 25,
        // both at y 13 to 16. Hence 13, 14 and 23, 14 each hit one square, and 11, 11 hits
        // neither.
        return [=](int x, int y) { return x >= x0 && x < x0 + 4 && y >= 3 && y < 7 ? c : 0u; };
    };
    writeBmp("left.bmp", 20, 10, squareAt(2, kRed));
    writeBmp("right.bmp", 20, 10, squareAt(12, kWhite));
    buildBase("TMyButton MASKED = 10, 10, 20, 10, 1, 0, 0, 0, 0x24, 0, 0, \"left.bmp\", 0, 0, 0, "
              "24100, 0, 1, 1, 1, 0, 0, 0, \"right.bmp\";\n");
    TMyButton* b = add("MASKED");
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->background);
    b->SetState(0);
    driver_->pumpUntilIdle();
    EXPECT_EQ(screenAt(13, 14), kRed);
    EXPECT_EQ(screenAt(23, 14), kGrey);
    EXPECT_EQ(screenAt(11, 11), kGrey);

    // Disabled: the old face is cleared and the disabled frame drawn through its own mask.
    b->SetEnabled(0);
    driver_->pumpUntilIdle();
    EXPECT_TRUE(b->currentMask == b->disabledFaces.masks[0].get());
    EXPECT_EQ(screenAt(13, 14), kGrey);
    EXPECT_EQ(screenAt(23, 14), kWhite);
    EXPECT_EQ(screenAt(11, 11), kGrey);
    // The red is gone from the page's own picture as well, not just from the screen.
    EXPECT_EQ(pixelOf(*page_->composed, 13, 14), kGrey);
}

namespace {
std::vector<std::uint8_t> writeToMemory(const TStreamableBase& obj) {
    platform::bids::MemoryDevice out;
    {
        // The stream is closed by the inner scope before the bytes are taken, so nothing it still
        // buffers is left out.
        opstream os(out);
        os.writeObjectPointer(&obj);
    }
    return out.bytes();
}
// The button read back, or null when the stream failed.
std::unique_ptr<TMyButton> readButton(const std::vector<std::uint8_t>& bytes) {
    platform::bids::MemoryDevice in(bytes);
    ipstream is(in);
    bool isNew = false;
    TStreamableBase* p = is.readObjectPointer(&isNew);
    // Owned only if this read created the object. A half-read one is then deleted on the early
    // return, and one of another type when the cast gives null.
    std::unique_ptr<TStreamableBase> owned(isNew ? p : nullptr);
    if (!is.good())
        return nullptr;
    auto* b = dynamic_cast<TMyButton*>(owned.get());
    if (b)
        owned.release();
    return std::unique_ptr<TMyButton>(b);
}
} // namespace

TEST_F(Buttons, RecordWithExternalFacesRoundTripsAndBadRecordsGiveNoButton) {
    TMyButton b(nullptr);
    b.external = 1;
    b.bitmapFile = "n**.bmp";
    b.commandName = "PG2";
    b.command = 24012;
    b.secondCommand = -5;
    b.buttonFlags = 0x21;
    b.state = 2;
    b.enabled = 0;
    b.pressedFaces.count = 3;
    b.disabledFaces.fileName = "off.bmp";
    const auto bytes = writeToMemory(b);
    auto r = readButton(bytes);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->commandName, "PG2");
    EXPECT_EQ(r->soundName, "");
    EXPECT_EQ(r->command, 24012);
    EXPECT_EQ(r->secondCommand, -5);
    EXPECT_EQ(r->buttonFlags, 0x21);
    EXPECT_EQ(r->notifyRunEnd, 1);
    EXPECT_EQ(r->state, 2);
    EXPECT_EQ(r->enabled, 0);
    EXPECT_EQ(r->pressedFaces.count, 3);
    EXPECT_EQ(r->pressedFaces.fileName, "");
    EXPECT_EQ(r->disabledFaces.fileName, "off.bmp");
    EXPECT_EQ(r->selectedFaces.fileName, "");

    // Cut short anywhere in the button's own fields: no button, no crash.
    for (std::size_t cut = bytes.size() - 40; cut < bytes.size(); cut += 3)
        EXPECT_FALSE(readButton(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut))) << cut;
}
