// The information page on the stage, headless: its history of 20 steps,
// pictures and their enlarged version, the background of the text pane, the
// spoken comment and the clips giving the background music back (on SDL's
// dummy audio driver), and its printout.
#include "page_fixture.h"

#include "platform/gdi/dib.h"
#include "platform/media/mci.h"
#include "platform/owl/printer.h"
#include "platform/print/print_log.h"
#include "platform/settings.h"
#include "platform/win/clipboard.h"
#include "screenlib/base/knobject.h"
#include "screenlib/base/mcisound.h"
#include "screenlib/screens/infoscreen.h"
#include "screenlib/screens/interscreen.h"
#include "screenlib/screens/myimage.h"
#include "screenlib/screens/mylists.h"
#include "tests/platform/media/clip_maker.h"
#include "tests/platform/media/wave_builder.h"
#include "tests/support/pdf_text.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

using namespace std::chrono_literals;

namespace {

class InfoPage : public Pages {
protected:
    static constexpr int kBack = TMyInfoScreen::CM_INFO_BACK, kHome = TMyInfoScreen::CM_INFO_HOME,
                         kComment = TMyInfoScreen::CM_PLAY_COMMENT;
    static constexpr std::uint32_t kMinute = 60 * 22050;
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Pages::SetUp();
        std::filesystem::create_directories(root_ + "/data/sound");
        // A minute each: neither ends by itself while a test looks at it
        // playing, however slow the machine; endCommentNow ends a comment.
        writeWave("data/sound/fone.wav", kMinute);
        writeWave("comment.wav", kMinute);
        writeBmp("pic.bmp", 20, 10, fill(kGreen));
        writeBmp("pane.bmp", 100, 100, fill(kBlue));
        writeBmp("fon.bmp", 100, 100, fill(kRed));
        media_test::writeFileBytes(root_ + "/broken.avi", "RIFF....AVI not a clip");
        ASSERT_TRUE(media_test::makeRleClip(root_ + "/good.avi"));
        programState().sound.FMLastPos = 0;
    }
    void TearDown() override {
        programState().sound.mainFoneMusic.reset();
        programState().names.NameInfObj.clear();
        Pages::TearDown();
    }
    void writeWave(const std::string& name, std::uint32_t samples) {
        media_test::WaveSpec w;
        w.rate = 22050;
        media_test::writeFile(root_ + "/" + name,
                              media_test::riff(media_test::fmtChunk(w) +
                                               media_test::chunk("data", media_test::patternPcm(samples))));
    }
    // Objects O01 to O21 (topic T01 ...: its title and "Objeto NN"); OPIC
    // with two pictures (the first enlarges), a broken clip, a background,
    // the related objects' menu and a comment; OAUTO whose comment plays on
    // arrival; OLONG with a topic of `lines` numbered lines and a picture.
    std::string statements(int lines) {
        std::string s = menuBar() + helpWindow();
        s += button("BBACK", 0, TMyInfoScreen::CM_INFO_BACK, "VOLTA") +
             button("BHOME", 25, TMyInfoScreen::CM_INFO_HOME, "INICIO") +
             button("BCOM", 50, TMyInfoScreen::CM_PLAY_COMMENT, "OUVIR") +
             "TMyMenu MNAV = 0, 115, 100, 10, 1, 0, 0, GR { \"BBACK\", \"BHOME\", \"BCOM\" }, 1, 0, 0, 0, 0, "
             "0, "
             "0;\n";
        s += button("BR1", 0, TMyInfoScreen::CM_GOTO_INFO, "O01") +
             button("BR2", 25, TMyInfoScreen::CM_GOTO_INFO, "OPIC") +
             "TMyMenu MREL = 100, 100, 100, 10, 1, 0, 0, GR { \"BR1\", \"BR2\" }, 1, 0, 0, 0, 0, 0, 0;\n";
        s += "HelpTopic HELP01 = PAR { \"Ajuda da interpretacao\" };\n";
        s += "HelpTopic H00000 = HEADER { \"Inicio\" }, PAR { \"Pagina inicial\" };\n";
        for (int i = 1; i <= 21; ++i) {
            char n[8];
            std::snprintf(n, sizeof n, "%02d", i);
            s += std::string("HelpTopic T") + n + " = HEADER { \"Titulo " + n + "\" }, PAR { \"Objeto " + n +
                 "\" };\n";
            s += std::string("TKnObject O") + n + " = \"T" + n + "\", 0, 0, 0, 0, 0, 0, 0;\n";
        }
        std::string longTopic = "HelpTopic TLONG = HEADER { \"Titulo longo\" }";
        for (int i = 1; i <= lines; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, ", PAR { \"Linha %03d do objeto\" }", i);
            longTopic += line;
        }
        s += longTopic + ";\n";
        s +=
            "TMyImageWindow P1 = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, \"pic.bmp\", 0, 0, 0, \"Z1\";\n"
            "TMyImageWindow P2 = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, \"red.bmp\", 0, 0, 0, 0;\n"
            "TMyImageWindow P3 = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, \"red.bmp\", 0, 0, 0, \"ZNONE\";\n"
            "TMyZoomImage Z1 = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, \"blue.bmp\", 0, 0, 0;\n"
            "TMyAviWindow VBAD = 0, 0, 32, 24, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, \"broken.avi\", 0, 0;\n"
            "TMyAviWindow VGOOD = 0, 0, 32, 24, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, \"good.avi\", 0, 0;\n"
            "TMyWindow FON = 0, 0, 100, 100, 1, 0, 0, 0, 0x200, 0, 0, \"fon.bmp\", 0, 0, 0;\n"
            "TMyListImages LIMG = 100, 0, 100, 60, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 100, 50, 0;\n"
            "TMyListAvi LVID = 100, 60, 100, 40, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 100, 40, 0;\n"
            "TMyTextWindow TTXT = 0, 0, 100, 100, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0, 2, 2, 96, 96;\n"
            "TMyInfoTxtWindow PTXT = 0, 10, 100, 100, 1, 0, 0, 0, 1, 0, 0, \"pane.bmp\", 0, 0, 0, \"TTXT\";\n"
            "TMyStringWindow TIT = 0, 0, 100, 10, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0;\n"
            "TKnObject OPIC = \"T01\", \"MREL\", \"FON\", IMG { \"P1\", \"P2\", \"P3\" }, VID { \"VBAD\" }, "
            "\"comment.wav\", 1, 0;\n"
            "TKnObject OAUTO = \"T02\", 0, 0, 0, 0, \"comment.wav\", 1, 1;\n"
            "TKnObject OVID = \"T04\", 0, 0, 0, VID { \"VGOOD\" }, 0, 0, 0;\n"
            "TKnObject OLONG = \"TLONG\", 0, 0, IMG { \"P2\" }, 0, 0, 0, 0;\n"
            "TKnObject OLOST = \"T03\", 0, 0, 0, 0, \"" +
            std::string(120, 'x') + ".wav\", 1, 0;\n";
        s += "TMyInfoScreen MIS = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, \"green.bmp\", 0, 0, CH { \"MNAV\" }, "
             "\"MN\", 0, \"LIMG\", \"PTXT\", \"TIT\", \"LVID\";\n"
             "TMyInterScreen PINT = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, \"blue.bmp\", 0, 0, 0, \"MN\", 0;\n"
             "TMyScreen PG1 = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, \"red.bmp\", 0, 0, 0, \"MN\", 0;\n"
             "TMyMainWindow MAINW = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, \"PG1\";\n";
        return s;
    }
    // The stage on its first page, then the information page entered by
    // the stage's 24018 with `name` (none: the home page), with the music
    // playing and its notices to the stage when `music` is set.
    void enter(const char* name = nullptr, bool music = false, int lines = 10) {
        programState().sound.fPresentSound = programState().sound.flagSound = music ? 1 : 0;
        programState().sound.fPresentVideo = 1;
        buildBase(statements(lines));
        base_->loadCmt();
        showStage();
        if (music) {
            auto m = std::make_unique<TMyMCISound>(stage_, "K:\\data\\sound\\fone.wav");
            m->flagResume = 1;
            ASSERT_EQ(m->play(), 1);
            programState().sound.mainFoneMusic = std::move(m);
        }
        post(*stage_, TMyMainWindow::CM_GOTO_INFO, name);
        driver_->pumpUntilIdle();
        info_ = dynamic_cast<TMyInfoScreen*>(shownPage());
        ASSERT_TRUE(info_);
        ASSERT_TRUE(info_->textPane && info_->textPane->textWindow);
        ASSERT_TRUE(info_->imageList && info_->aviList && info_->title);
    }
    void command(unsigned cmd, const char* name = nullptr) {
        post(*info_, cmd, name);
        driver_->pumpUntilIdle();
    }
    std::string text() {
        std::unique_ptr<char[]> t(info_->textPane->textWindow->GetTextClip());
        return t ? t.get() : "";
    }
    bool enabled(int id) {
        TMyButton* b = nullptr;
        for (TWindow* c : info_->Children())
            if (auto* m = dynamic_cast<TMyMenu*>(c); m && m->objectName == "MNAV")
                b = m->ButtonWithId(id);
        EXPECT_TRUE(b) << id;
        return b && b->enabled;
    }
    TMyMCISound* music() { return programState().sound.mainFoneMusic.get(); }
    // The playing comment's device plays its last samples, with its end
    // notice to the page as the page's own play asked for it.
    void endCommentNow() {
        ASSERT_TRUE(info_->sound && info_->sound->deviceId);
        const MCIDEVICEID device = info_->sound->deviceId;
        MCI_STATUS_PARMS length;
        length.dwItem = MCI_STATUS_LENGTH;
        ASSERT_EQ(mciSendCommand(device, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&length)),
                  0u);
        MCI_PLAY_PARMS play;
        play.dwCallback = reinterpret_cast<DWORD_PTR>(info_->HWindow);
        play.dwFrom = static_cast<DWORD>(length.dwReturn - 100);
        ASSERT_EQ(mciSendCommand(device, MCI_PLAY, MCI_FROM | MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play)),
                  0u);
    }
    // Pumps until `done` holds; the limit only keeps a broken run from
    // hanging (the audio thread is paced by the machine's clock).
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            driver_->pumpUntilIdle();
            if (done())
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    TMyInfoScreen* info_ = nullptr;
};

TEST_F(InfoPage, TheHistoryKeepsTheLastTwentyStepsAndWalksBackNineteen) {
    enter();
    EXPECT_NE(text().find("Pagina inicial"), std::string::npos);
    EXPECT_EQ(info_->numbHistory, 0);
    EXPECT_EQ(info_->history[0], "H00000");
    EXPECT_FALSE(enabled(kBack));
    EXPECT_FALSE(enabled(kHome));

    for (int i = 1; i <= 21; ++i) {
        char n[8];
        std::snprintf(n, sizeof n, "O%02d", i);
        command(TMyInfoScreen::CM_GOTO_INFO, n);
        ASSERT_TRUE(info_->infoObject && info_->infoObject->name == n);
        // The same link again: no step, nothing reloaded.
        command(TMyInfoScreen::CM_GOTO_INFO, n);
    }
    EXPECT_EQ(info_->numbHistory, 19);
    EXPECT_EQ(info_->history.front(), "O02") << "the home step and O01 went";
    EXPECT_EQ(info_->history.back(), "O21");
    EXPECT_TRUE(enabled(kBack));
    EXPECT_TRUE(enabled(kHome));

    for (int i = 20; i >= 2; --i) {
        command(TMyInfoScreen::CM_INFO_BACK);
        char n[16];
        std::snprintf(n, sizeof n, "Objeto %02d", i);
        ASSERT_NE(text().find(n), std::string::npos) << i;
    }
    EXPECT_EQ(info_->numbHistory, 0);
    EXPECT_FALSE(enabled(kBack));
    // At the first step back does nothing.
    command(TMyInfoScreen::CM_INFO_BACK);
    EXPECT_EQ(info_->numbHistory, 0);
    EXPECT_EQ(info_->history[0], "O02");
    EXPECT_NE(text().find("Objeto 02"), std::string::npos);
}

TEST_F(InfoPage, BackToTheHomeStepShowsTheHomeTopicWithoutElementOrBackground) {
    enter();
    const TPoint paneAt(50, 60);
    EXPECT_EQ(shownAt(paneAt.x, paneAt.y), kBlue);
    command(TMyInfoScreen::CM_GOTO_INFO, "OPIC");
    ASSERT_TRUE(info_->element);
    EXPECT_EQ(info_->element->objectName, "MREL");
    EXPECT_EQ(info_->title->shownLine != nullptr, true);
    EXPECT_EQ(shownAt(paneAt.x, paneAt.y), kRed) << "the object's background in the pane";
    EXPECT_TRUE(enabled(kComment) == false) << "sound does not work";

    // A related object's link keeps the element, its button the active one.
    command(TMyInfoScreen::CM_GOTO_INFO, "O01");
    EXPECT_FALSE(info_->element) << "O01 names no element";
    command(TMyInfoScreen::CM_INFO_BACK);
    ASSERT_TRUE(info_->element);
    command(TMyInfoScreen::CM_INFO_BACK);
    EXPECT_EQ(info_->numbHistory, 0);
    EXPECT_NE(text().find("Pagina inicial"), std::string::npos);
    EXPECT_FALSE(info_->infoObject);
    EXPECT_FALSE(info_->element);
    EXPECT_FALSE(enabled(kHome));
    EXPECT_TRUE(info_->imageList->currentPicture == nullptr);
    EXPECT_EQ(shownAt(paneAt.x, paneAt.y), kBlue) << "no background left from the object";
}

// The menu bar's button of the page shown, or of a page the base lacks,
// replaces nothing: the information page still follows its links.
TEST_F(InfoPage, AskingForThePageShownLeavesItsNavigationWorking) {
    enter("O01");
    for (const char* page : {"MIS", "NOPAGE"}) {
        post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, page);
        driver_->pumpUntilIdle();
        ASSERT_EQ(shownPage(), info_) << page;
        command(TMyInfoScreen::CM_GOTO_INFO, "O02");
        ASSERT_TRUE(info_->infoObject) << page;
        EXPECT_EQ(info_->infoObject->name, "O02") << page;
        command(TMyInfoScreen::CM_INFO_BACK);
        ASSERT_TRUE(info_->infoObject) << page;
        EXPECT_EQ(info_->infoObject->name, "O01") << page;
    }
}

TEST_F(InfoPage, PicturesByLinkAndTheEnlargedPicture) {
    enter("OPIC");
    ASSERT_TRUE(info_->imageList->currentPicture);
    EXPECT_EQ(info_->imageList->currentPicture->objectName, "P1");
    command(TMyInfoScreen::CM_LINK_SHOW, "P2");
    EXPECT_EQ(info_->imageList->currentPicture->objectName, "P2");
    // Neither a picture nor a clip of the object: nothing changes.
    command(TMyInfoScreen::CM_LINK_SHOW, "P9");
    EXPECT_EQ(info_->imageList->currentPicture->objectName, "P2");
    command(CM_ZOOM_IMAGE);
    EXPECT_FALSE(info_->zoom) << "P2 has no enlarged version";

    command(TMyInfoScreen::CM_LINK_SHOW, "P1");
    // Two requests queued: one enlarged picture, the older one deleted.
    post(*info_, CM_ZOOM_IMAGE);
    command(CM_ZOOM_IMAGE);
    ASSERT_TRUE(info_->zoom);
    int zooms = 0;
    for (TWindow* c : info_->Children())
        zooms += dynamic_cast<TMyZoomImage*>(c) != nullptr;
    EXPECT_EQ(zooms, 1);
    EXPECT_FALSE(info_->textPane->IsWindowVisible());
    EXPECT_FALSE(info_->menu->IsWindowVisible());
    for (TWindow* c : info_->Children())
        if (dynamic_cast<TMyMenu*>(c))
            EXPECT_FALSE(c->IsWindowVisible()) << "the navigation buttons' menu";
    EXPECT_EQ(shownAt(50, 60), kBlue) << "the enlarged picture alone";
    // Its click asks twice: the second finds it closed.
    post(*info_, CM_CLOSE_ZOOM);
    command(CM_CLOSE_ZOOM);
    EXPECT_FALSE(info_->zoom);
    EXPECT_TRUE(info_->textPane->IsWindowVisible());
    EXPECT_TRUE(info_->imageList->IsWindowVisible());

    // An enlarged picture replaced by one the base lacks: the page comes back.
    command(CM_ZOOM_IMAGE);
    ASSERT_TRUE(info_->zoom);
    command(TMyInfoScreen::CM_LINK_SHOW, "P3");
    ASSERT_EQ(info_->imageList->currentPicture->objectName, "P3");
    command(CM_ZOOM_IMAGE);
    EXPECT_FALSE(info_->zoom);
    EXPECT_TRUE(info_->textPane->IsWindowVisible());
}

TEST_F(InfoPage, CopiesTheTextAndTheShownPicture) {
    enter("OPIC");
    platform::win::resetClipboard();
    command(TMyScreen::CM_COPY_TEXT);
    const auto clip = platform::win::clipboardBytes(CF_TEXT);
    ASSERT_TRUE(clip);
    const std::string copied(clip->begin(), clip->end());
    EXPECT_EQ(copied.c_str(), text());
    EXPECT_NE(copied.find("Objeto 01"), std::string::npos);

    platform::win::resetClipboard();
    command(TMyScreen::CM_COPY_IMAGE);
    EXPECT_TRUE(GetOpenClipboardWindow() == nullptr);
    const auto bytes = platform::win::clipboardBytes(CF_DIB);
    ASSERT_TRUE(bytes);
    auto layout = platform::gdi::parsePackedDib(bytes->data(), bytes->size());
    ASSERT_TRUE(layout) << layout.error();
    auto px = platform::gdi::decodeDib(*layout);
    ASSERT_TRUE(px);
    ASSERT_EQ(px->width, 20);
    ASSERT_EQ(px->height, 10);
    // The picture centred in the list's area (100, 0, 100 x 50): at 140, 20.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(px->rgb[static_cast<std::size_t>(y * 20 + x)], kGreen) << x << ", " << y;
    EXPECT_EQ(shownAt(140, 20), kGreen);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    platform::win::resetClipboard();
}

TEST_F(InfoPage, ACommentTakesTheMusicsPlaceAndGivesItBackWhereItStopped) {
    enter(nullptr, true);
    ASSERT_TRUE(music());
    command(TMyInfoScreen::CM_GOTO_INFO, "OAUTO");
    ASSERT_TRUE(info_->sound) << "the comment plays on arrival";
    EXPECT_EQ(info_->sound->flagPlay, 1);
    EXPECT_FALSE(music());
    const std::uint32_t kept = programState().sound.FMLastPos;
    endCommentNow();
    ASSERT_TRUE(waitFor([&] { return music() != nullptr; }));
    EXPECT_FALSE(info_->sound);
    EXPECT_EQ(music()->flagPlay, 1);
    EXPECT_EQ(music()->lastPos, kept);
    EXPECT_TRUE(music()->noticeWindow() == stage_->HWindow);
}

// Two links queued: the first object's comment, which plays on arrival, is
// not played for the second, whose comment waits for its button.
TEST_F(InfoPage, AnArrivalCommentAskedForByAnObjectLeftBeforeDoesNotPlay) {
    enter(nullptr, true);
    post(*info_, TMyInfoScreen::CM_GOTO_INFO, "OAUTO");
    command(TMyInfoScreen::CM_GOTO_INFO, "OPIC");
    ASSERT_TRUE(info_->infoObject && info_->infoObject->name == "OPIC");
    EXPECT_FALSE(info_->sound);
    ASSERT_TRUE(music());
    EXPECT_EQ(music()->flagPlay, 1);
}

TEST_F(InfoPage, AReplacedCommentsLateNoticeLeavesTheNewOnePlaying) {
    enter("OPIC", true);
    EXPECT_TRUE(enabled(kComment));
    command(TMyInfoScreen::CM_PLAY_COMMENT);
    ASSERT_TRUE(info_->sound && info_->sound->deviceId);
    const std::uint16_t first = info_->sound->deviceId;
    command(TMyInfoScreen::CM_PLAY_COMMENT);
    ASSERT_TRUE(info_->sound && info_->sound->deviceId);
    ASSERT_NE(info_->sound->deviceId, first);
    TMyMCISound* second = info_->sound.get();
    // The first comment's end, delivered late, and a notice of the music.
    info_->PostMessage(MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, first);
    info_->PostMessage(MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 0x7FFF);
    driver_->pumpUntilIdle();
    EXPECT_EQ(info_->sound.get(), second);
    EXPECT_EQ(second->flagPlay, 1);
    EXPECT_FALSE(music());
    endCommentNow();
    ASSERT_TRUE(waitFor([&] { return music() != nullptr; })) << "its own end brings the music back";
    EXPECT_FALSE(info_->sound);
}

// What empties the page also takes the comment button away: the home step
// reached by going back, and an object the base lacks.
TEST_F(InfoPage, NoCommentButtonIsLeftFromTheObjectShownBefore) {
    enter(nullptr, true);
    command(TMyInfoScreen::CM_GOTO_INFO, "OPIC");
    ASSERT_TRUE(enabled(kComment));
    command(TMyInfoScreen::CM_INFO_BACK);
    ASSERT_FALSE(info_->infoObject);
    EXPECT_FALSE(enabled(kComment)) << "back on the home step";
    command(TMyInfoScreen::CM_GOTO_INFO, "OPIC");
    ASSERT_TRUE(enabled(kComment));
    command(TMyInfoScreen::CM_GOTO_INFO, "OMISSING");
    ASSERT_FALSE(info_->infoObject);
    EXPECT_FALSE(enabled(kComment)) << "an object the base lacks";
    command(kComment);
    EXPECT_FALSE(info_->sound);
}

// A comment or clip that cannot play gives the music back at once.
TEST_F(InfoPage, WhatCannotPlayGivesTheMusicBack) {
    enter(nullptr, true);
    struct Case {
        const char* object;
        unsigned command;
        const char* what;
    } cases[] = {
        {"OLOST", TMyInfoScreen::CM_PLAY_COMMENT, "a comment whose long path names no file"},
        {"OPIC", CM_VIDEO_PLAY, "a clip that cannot be opened"},
        {"OPIC", CM_VIDEO_ZOOMPLAY, "the same clip on the whole screen"},
        {"O05", CM_VIDEO_PLAY, "no clip at all"},
    };
    for (const Case& c : cases) {
        command(TMyInfoScreen::CM_GOTO_INFO, c.object);
        ASSERT_TRUE(music()) << c.what;
        post(*info_, c.command);
        ASSERT_TRUE(waitFor([&] { return music() != nullptr && music()->flagPlay; })) << c.what;
        EXPECT_FALSE(info_->sound) << c.what;
    }
}

// A link followed, or a step back, while a clip plays: the clip goes with
// the object and the music it took off comes back.
TEST_F(InfoPage, AnObjectLeftDuringItsClipGivesTheMusicBack) {
    enter(nullptr, true);
    for (unsigned leave :
         {static_cast<unsigned>(TMyInfoScreen::CM_GOTO_INFO), static_cast<unsigned>(kBack)}) {
        command(TMyInfoScreen::CM_GOTO_INFO, "OVID");
        ASSERT_TRUE(info_->aviList->currentClip);
        command(CM_VIDEO_PLAY);
        ASSERT_EQ(info_->aviList->currentClip->flagPlay, 1) << leave;
        ASSERT_FALSE(music()) << leave;
        command(leave, "O01");
        EXPECT_FALSE(info_->aviList->currentClip) << leave;
        ASSERT_TRUE(music()) << leave;
        EXPECT_EQ(music()->flagPlay, 1) << leave;
    }
}

TEST_F(InfoPage, LeavingDuringACommentGivesTheMusicBack) {
    enter("OPIC", true);
    command(TMyInfoScreen::CM_PLAY_COMMENT);
    ASSERT_TRUE(info_->sound);
    ASSERT_FALSE(music());
    post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, "PG1");
    driver_->pumpUntilIdle();
    ASSERT_EQ(shownPage()->objectName, "PG1");
    ASSERT_TRUE(music());
    EXPECT_EQ(music()->flagPlay, 1);
    EXPECT_TRUE(music()->noticeWindow() == stage_->HWindow);
}

// The interpretation page: its help topic, not printed, its help window's
// text copied, and a click on it dismissing the help.
TEST_F(InfoPage, TheInterpretationPageHasOnlyItsHelp) {
    enter();
    post(*stage_, TMyMainWindow::CM_GOTO_SCREEN, "PINT");
    driver_->pumpUntilIdle();
    auto* inter = dynamic_cast<TMyInterScreen*>(shownPage());
    ASSERT_TRUE(inter);
    EXPECT_EQ(programState().names.NameHTopic, "HELP01");
    EXPECT_EQ(inter->printable, 0);
    post(*inter, TMyScreen::CM_TOGGLE_HELP, "HELP1");
    driver_->pumpUntilIdle();
    ASSERT_TRUE(inter->helpWindow && inter->helpWindow->textWindow);
    platform::win::resetClipboard();
    post(*inter, TMyScreen::CM_COPY_TEXT);
    driver_->pumpUntilIdle();
    const auto clip = platform::win::clipboardBytes(CF_TEXT);
    ASSERT_TRUE(clip);
    std::unique_ptr<char[]> shown(inter->helpWindow->textWindow->GetTextClip());
    ASSERT_TRUE(shown);
    EXPECT_NE(std::string(shown.get()).find("Ajuda da interpretacao"), std::string::npos);
    EXPECT_EQ(std::string(clip->begin(), clip->end()).c_str(), std::string(shown.get()));
    platform::win::resetClipboard();
    post(*inter, CM_DISMISS_POPUP_HELP);
    driver_->pumpUntilIdle();
    EXPECT_FALSE(inter->helpWindow);
}

class InfoPrinting : public InfoPage {
protected:
    void SetUp() override {
        out_ = "/tmp/korv-info-print-" + std::to_string(::getpid());
        std::filesystem::remove_all(out_);
        setenv("KORV_PRINTER", out_.c_str(), 1);
        platform::reloadSettings();
        platform::print::clearPrintedJobs();
        InfoPage::SetUp();
    }
    void TearDown() override {
        InfoPage::TearDown();
        unsetenv("KORV_PRINTER");
        platform::reloadSettings();
        std::filesystem::remove_all(out_);
    }
    std::string out_;
};

TEST_F(InfoPrinting, TitlePictureAndEveryLineOnceInOrder) {
    constexpr int kLines = 150;
    enter("OLONG", false, kLines);
    ASSERT_TRUE(info_->imageList->currentPicture);
    whenShown(TPrintDialog::kPortId, [this](HWND) { driver_->key(VK_RETURN); });
    command(TMyScreen::CM_PRINT);
    ASSERT_EQ(platform::print::printedJobs().size(), 1u);
    const auto& job = platform::print::printedJobs()[0];
    EXPECT_FALSE(job.aborted);
    const int pages = static_cast<int>(job.images.size());
    EXPECT_GE(pages, 2);
    EXPECT_FALSE(info_->prnDib) << "freed after the job";

    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(out_))
        files.push_back(e.path().string());
    ASSERT_EQ(files.size(), 1u);
    std::vector<std::string> text = test_support::pdfLines(files[0]);
    std::erase_if(text, [](const std::string& l) { return std::regex_match(l, std::regex("- *[0-9]+ *-")); });
    std::vector<std::string> expected{"Titulo longo"};
    for (int i = 1; i <= kLines; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "Linha %03d do objeto", i);
        expected.push_back(line);
    }
    EXPECT_EQ(text, expected);

    // The picture (red, 20 x 10 pixels at a point each) below the title on
    // the first sheet, centred as the page's own printout.
    const auto& sheet = *job.images[0];
    const int w = 20 * 300 / 72;
    const int x = (sheet.width() - w - 150) / 2 + 100;
    bool red = false;
    for (int y = 100; y < 400 && !red; y += 2)
        red = sheet.colorRefAt(x + w / 2, y) == RGB(255, 0, 0);
    EXPECT_TRUE(red);
}

} // namespace
