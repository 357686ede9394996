// The intro page: the background music goes off while its clip plays and
// comes back at the same sample when the clip is ended by a click; without
// its clip the page waits, with the music on.
#include "media_fixture.h"

#include "screenlib/base/mcisound.h"
#include "screenlib/screens/mainframe.h"
#include "screenlib/screens/myintro.h"
#include "screenlib/screens/myscreen.h"
#include "tests/platform/media/wave_builder.h"

#include <filesystem>

class Intro : public MediaWindows {
protected:
    void SetUp() override {
        MediaWindows::SetUp();
        if (IsSkipped())
            return;
        std::filesystem::create_directories(root_ + "/data/sound");
        media_test::WaveSpec w;
        w.rate = 22050;
        media_test::writeFile(root_ + "/data/sound/fone.wav",
                              media_test::riff(media_test::fmtChunk(w) +
                                               media_test::chunk("data", media_test::patternPcm(3 * 22050))));
        programState().sound.fPresentSound = programState().sound.flagSound = 1;
        auto owned = std::make_unique<TMyMCISound>(page_.get(), "K:\\data\\sound\\fone.wav");
        TMyMCISound* music = owned.get();
        music->flagResume = 1;
        ASSERT_EQ(music->play(), 1);
        MCI_SEEK_PARMS seek;
        seek.dwTo = 30000;
        ASSERT_EQ(
            mciSendCommand(music->deviceId, MCI_SEEK, MCI_WAIT | MCI_TO, reinterpret_cast<DWORD_PTR>(&seek)),
            0u);
        programState().sound.mainFoneMusic = std::move(owned);
        programState().sound.FMLastPos = 0;
    }
    void TearDown() override {
        programState().sound.mainFoneMusic.reset();
        programState().sound.fPresentSound = programState().sound.flagSound = 0;
        MediaWindows::TearDown();
    }
    static std::string intro(const char* video) {
        return std::string("TMyIntroWindow INTRO = 0, 0, 100, 80, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, \"") +
               video + "\";\n";
    }
};

TEST_F(Intro, RecordMakesABlackPopUp) {
    buildBase(intro("V"));
    auto w = object("INTRO");
    auto* i = dynamic_cast<TMyIntroWindow*>(w.get());
    ASSERT_TRUE(i);
    EXPECT_EQ(i->videoName, "V");
    EXPECT_TRUE(i->Attr.Style & WS_POPUP);
    EXPECT_FALSE(i->Attr.Style & WS_CHILD);
    EXPECT_EQ(i->Attr.ExStyle, 0u);
    EXPECT_EQ(i->GetBkgndColor(), RGB(0, 0, 0));
}

TEST_F(Intro, TakesTheMusicOffWhileItsClipPlaysAndGivesItBackAtTheSameSample) {
    buildBase(intro("V") + clip("V", 0, 0));
    auto* i = place<TMyIntroWindow>("INTRO", page());
    ASSERT_TRUE(i && i->video);
    EXPECT_FALSE(programState().sound.mainFoneMusic);
    const std::uint32_t kept = programState().sound.FMLastPos;
    EXPECT_GE(kept, 30000u);
    EXPECT_EQ(i->video->flagPlay, 1);
    EXPECT_EQ(i->video->clickEnds, 1);
    // Centred in the page: (100 - 32) / 2, (80 - 24) / 2.
    EXPECT_EQ(i->video->Attr.X, 34);
    EXPECT_EQ(i->video->Attr.Y, 28);
    ASSERT_TRUE(runUntil([&] { return showsFrame(50, 40, 3); })) << "the clip plays";

    driver_->click(50, 40);
    driver_->pumpUntilIdle();
    EXPECT_FALSE(i->video);
    EXPECT_EQ(page().received(CM_INTRO_DONE), 1);
    TMyMCISound* music = programState().sound.mainFoneMusic.get();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->flagResume, 1);
    EXPECT_EQ(music->lastPos, kept);
    EXPECT_EQ(music->flagPlay, 1);
    EXPECT_TRUE(music->window == i->HWindow) << "no main window: its notices come to the intro page";
    MCI_STATUS_PARMS st;
    st.dwItem = MCI_STATUS_POSITION;
    ASSERT_EQ(mciSendCommand(music->deviceId, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&st)),
              0u);
    EXPECT_GE(st.dwReturn, kept);
    EXPECT_LT(st.dwReturn, kept + 22050u) << "from where it stopped";
}

TEST_F(Intro, WithoutItsClipThePageWaitsWithTheMusicOn) {
    // A name that is missing, and one of another class (deleted).
    buildBase(intro("NONE") + "TCountedWindow NOTCLIP = 0, 0, 10, 10, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0;\n" +
              "TMyIntroWindow INTRO2 = 0, 0, 100, 80, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, \"NOTCLIP\";\n");
    for (const char* name : {"INTRO", "INTRO2"}) {
        page().commands.clear();
        auto* i = place<TMyIntroWindow>(name, page());
        ASSERT_TRUE(i);
        EXPECT_FALSE(i->video);
        EXPECT_EQ(TCountedWindow::live, 0) << name;
        ASSERT_TRUE(programState().sound.mainFoneMusic) << name;
        EXPECT_EQ(page().received(CM_INTRO_DONE), 0);
        command(*i, TMyAviWindow::CM_VIDEO_END);
        EXPECT_EQ(page().received(CM_INTRO_DONE), 1);
        delete i;
    }
}

// A clip that does not play ends the page at once.
TEST_F(Intro, AClipThatCannotPlayEndsThePage) {
    buildBase(intro("V") + clip("V", 0, 0, "broken.avi"));
    auto* i = place<TMyIntroWindow>("INTRO", page());
    ASSERT_TRUE(i);
    driver_->pumpUntilIdle();
    EXPECT_FALSE(i->video);
    EXPECT_EQ(page().received(CM_INTRO_DONE), 1);
    ASSERT_TRUE(programState().sound.mainFoneMusic);
    EXPECT_EQ(programState().sound.mainFoneMusic->lastPos, programState().sound.FMLastPos);
}

// The intro page played from a help window lives on the page: when the help
// window or the page goes while the clip plays, the music comes back; when
// the clip ends with no help window left to take the intro down, the page
// deletes it.
TEST_F(Intro, DeletedWhileItsClipPlaysItGivesTheMusicBack) {
    buildBase(intro("V") + clip("V", 0, 0));
    auto* i = place<TMyIntroWindow>("INTRO", page());
    ASSERT_TRUE(i && i->video);
    ASSERT_FALSE(programState().sound.mainFoneMusic);
    const std::uint32_t kept = programState().sound.FMLastPos;
    delete i;
    TMyMCISound* music = programState().sound.mainFoneMusic.get();
    ASSERT_TRUE(music);
    EXPECT_EQ(music->lastPos, kept);
    EXPECT_EQ(music->flagPlay, 1);
    EXPECT_TRUE(music->noticeWindow() == page().HWindow) << "to the window the music notified before";
}

TEST_F(Intro, AnIntroLeftOnAPageWithoutHelpWindowGoesWhenItsClipEnds) {
    buildBase(intro("V") + clip("V", 0, 0) +
              "TMyScreen PG = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0;\n");
    auto* screen = place<TMyScreen>("PG", page());
    ASSERT_TRUE(screen);
    auto* i = place<TMyIntroWindow>("INTRO", *screen);
    ASSERT_TRUE(i && i->video);
    const HWND shown = i->HWindow;
    EXPECT_EQ(i->video->flagPlay, 1);
    driver_->click(50, 40);
    driver_->pumpUntilIdle();
    EXPECT_FALSE(IsWindow(shown)) << "the black pop-up is gone";
    for (TWindow* c : screen->Children())
        EXPECT_FALSE(dynamic_cast<TMyIntroWindow*>(c));
    ASSERT_TRUE(programState().sound.mainFoneMusic);
    EXPECT_EQ(programState().sound.mainFoneMusic->flagPlay, 1);
}
