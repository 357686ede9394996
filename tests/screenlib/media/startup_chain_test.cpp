// The frame's start-up on the headless screen, from its loading steps to the
// stage: the collation alphabet, the object base, the balloon look and the
// stage read or failing with their entry, then the chain of the two start-up
// clips, the intro page, the stage with its first page and the background
// music, in that order. The program folder and the data folder are drive K:.
#include "media_fixture.h"

#include "platform/owl/application.h"
#include "platform/win/queue.h"
#include "screenlib/base/alphabet.h"
#include "screenlib/base/mcisound.h"
#include "screenlib/screens/balloon.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/mainframe.h"
#include "screenlib/screens/myintro.h"
#include "screenlib/screens/myscreen.h"
#include "tests/platform/media/wave_builder.h"

#include <filesystem>

namespace {

// The frame, keeping what each command of the chain left behind: after the
// command's number, T while the first clip is there, G the second clip, I
// the intro page, S the stage on the screen and M the music playing.
class ChainFrame : public TMainFrameWindow {
public:
    ChainFrame() : TMainFrameWindow(" ") {}
    bool PreProcessMsg(MSG& msg) override {
        const bool chain = msg.message == WM_COMMAND && msg.hwnd == HWindow &&
                           (msg.wParam == CM_STARTUP || msg.wParam == CM_VIDEO_END ||
                            (msg.wParam >= CM_INTRO_DONE && msg.wParam <= CM_START_INTRO));
        const unsigned command = static_cast<unsigned>(msg.wParam);
        const bool handled = TMainFrameWindow::PreProcessMsg(msg);
        if (chain) {
            const TMyMCISound* music = programState().sound.mainFoneMusic.get();
            log += (log.empty() ? "" : " ") + std::to_string(command) + ":" + (firstVideo ? "T" : "") +
                   (secondVideo ? "G" : "") + (introWindow ? "I" : "") +
                   (stage && stage->HWindow ? "S" : "") + (music && music->flagPlay ? "M" : "");
        }
        return handled;
    }
    std::string log;
};

class StartupChain : public StoredWindows {
protected:
    std::pair<int, int> screenSize() const override { return {800, 600}; }

    void SetUp() override {
        if (!media_test::haveFfmpeg())
            GTEST_SKIP() << "ffmpeg is missing: start-up chain tests skipped";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        StoredWindows::SetUp();
        host_.reset();
        platform::win::useVideoWindows();
        registerCountedWindow();
        for (const char* dir : {"/data/base", "/data/video", "/data/sound"})
            std::filesystem::create_directories(root_ + dir);
        write("data/test", "");
        write("data/alpha", "aAbBcCdDeE\r\n");
        write("data/korvelan.msg", "1\r\numa mensagem\r\n");
        ASSERT_TRUE(
            media_test::makeClip(root_ + "/data/video", "clip.avi", "-c:v msvideo1", true, "adpcm_ms"));
        media_test::WaveSpec w;
        w.rate = 22050;
        write("data/sound/fone.wav",
              media_test::riff(media_test::fmtChunk(w) +
                               media_test::chunk("data", media_test::patternPcm(22050))));
        writeBmp("red.bmp", 600, 600, fill(kRed));
        TCountedWindow::live = 0;
    }
    void TearDown() override {
        if (IsSkipped() && !driver_)
            return;
        app_.reset();
        StoredWindows::TearDown();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    void write(const std::string& rel, const std::string& bytes) {
        media_test::writeFileBytes(root_ + "/" + rel, bytes);
    }
    static std::string clip(const char* name, const char* file = "data\\video\\clip.avi") {
        return std::string("TMyAviWindow ") + name + " = 0, 0, 32, 24, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, \"" +
               file + "\", 0, 0;\n";
    }
    static std::string counted(const char* name) {
        return std::string("TCountedWindow ") + name + " = 0, 0, 10, 10, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0;\n";
    }
    // The page and the stage: 600 x 600 at 3, 5, narrower than the frame only.
    static std::string stageAndPage() {
        return "TMyScreen PG1 = 0, 0, 600, 600, 1, 0, 0, 0, 1, 0, 0, \"red.bmp\", 0, 0, 0, 0, 0;\n"
               "TMyMainWindow MAINW = 3, 5, 600, 600, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, \"PG1\";\n";
    }
    static std::string fullBase() {
        return "TMyBallonParam ABALLP = 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, \"Arial\", 15, 700, 3, "
               "1, "
               "255, 255, 255, 255, 240, 190, 0, 0, 0;\n" +
               clip("AVITRELB") + clip("AVIGLENS") + clip("AVINTRO") +
               "TMyIntroWindow INTRO = 0, 0, 100, 80, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, \"AVINTRO\";\n" +
               stageAndPage();
    }
    // The object base of the program folder, from a description.
    void writeBase(const std::string& description) {
        auto bytes = platform::rtl::utf8ToCp1252(description);
        ASSERT_TRUE(bytes);
        auto r = korvbase::buildBase({{"test.kd", root_, *bytes}}, {"K:\\", "data\\base\\korvelan.db"});
        ASSERT_TRUE(r) << r.error();
    }
    // Makes the application and its frame, which posts itself the start-up.
    void start() {
        app_ = std::make_unique<TMainApplication>();
        frame_ = new ChainFrame;
        app_->SetMainWindow(frame_);
        programState().folders.prgDir = "K:\\";
        ASSERT_TRUE(frame_->Create());
        driver_->pumpUntilIdle();
    }
    // Runs the test clock (the clips play by it) until the stage is shown.
    bool untilStage() {
        for (int i = 0; i < 2000; ++i) {
            if (frame_->stage && frame_->stage->HWindow && frame_->log.find("24182") != std::string::npos)
                return true;
            driver_->advanceClock(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            driver_->pumpUntilIdle();
        }
        return false;
    }
    TMyScreen* page() const {
        return frame_->stage ? dynamic_cast<TMyScreen*>(frame_->stage->GetFirstChild()) : nullptr;
    }

    std::unique_ptr<TMainApplication> app_;
    ChainFrame* frame_ = nullptr; // the application's
};

TEST_F(StartupChain, PlaysBothClipsAndTheIntroThenShowsTheStageAndStartsTheMusic) {
    writeBase(fullBase());
    start();
    ASSERT_EQ(programState().error.FlagError, 0);
    EXPECT_TRUE(programState().ATable && programState().ATable->hasAlphabet());
    EXPECT_STREQ(programState().messages.Message(0), "uma mensagem");
    EXPECT_TRUE(dynamic_cast<TMyBallonParam*>(programState().BALLONP.get()));
    ASSERT_TRUE(frame_->firstVideo);
    EXPECT_EQ(frame_->firstVideo->playFlags & MCI_MCIAVI_PLAY_FULLSCREEN, MCI_MCIAVI_PLAY_FULLSCREEN);
    EXPECT_EQ(programState().sound.fPresentVideo, 1);
    EXPECT_EQ(frame_->GetBkgndColor(), RGB(0, 0, 0));

    ASSERT_TRUE(untilStage()) << frame_->log;
    EXPECT_EQ(frame_->log, "24010:T 24035:G 24035: 24185:I 24182:SM");
    // Centred across, where it is narrower; its stored row kept.
    EXPECT_EQ(frame_->stage->GetParentO(), frame_);
    EXPECT_EQ(frame_->stage->Attr.X, 100);
    EXPECT_EQ(frame_->stage->Attr.Y, 5);
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->objectName, "PG1");
    driver_->pumpUntilIdle();
    EXPECT_EQ(screenAt(400, 305), kRed) << "the first page";
    EXPECT_EQ(screenAt(50, 305), 0u) << "the frame's black around the stage";
    const Sound& sound = programState().sound;
    ASSERT_TRUE(sound.mainFoneMusic);
    EXPECT_TRUE(sound.mainFoneMusic->window == frame_->stage->HWindow) << "the stage loops the music";
    EXPECT_EQ(sound.mainFoneMusic->flagResume, 1);
    EXPECT_EQ(sound.fPresentSound, 1);
    EXPECT_EQ(sound.flagSound, 1);
    EXPECT_EQ(sound.FMLastPos, 0u);
}

TEST_F(StartupChain, AClickOnTheSecondClipSkipsTheIntro) {
    writeBase(fullBase());
    start();
    for (int i = 0; i < 2000 && !frame_->secondVideo; ++i) {
        driver_->advanceClock(10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(frame_->secondVideo) << frame_->log;
    EXPECT_EQ(frame_->secondVideo->clickEnds, 1);
    // Centred in the frame: (800 - 32) / 2, (600 - 24) / 2.
    EXPECT_EQ(frame_->secondVideo->Attr.X, 384);
    EXPECT_EQ(frame_->secondVideo->Attr.Y, 288);
    driver_->pumpUntilIdle();
    driver_->click(400, 300);
    ASSERT_TRUE(untilStage()) << frame_->log;
    EXPECT_EQ(frame_->log, "24010:T 24035:G 24035: 24182:SM");
}

// Without a first clip to play the chain goes straight to the stage, and
// neither the second clip nor the intro page is asked for. Objects of
// another class are deleted.
TEST_F(StartupChain, WithoutAFirstClipTheStageComesAtOnce) {
    const struct {
        const char* what;
        std::string base;
        const char* chain;
    } cases[] = {
        {"no first clip", clip("AVIGLENS") + stageAndPage(), "24010: 24035: 24182:SM"},
        {"first clip and balloon look of another class",
         counted("AVITRELB") + counted("ABALLP") + clip("AVIGLENS") + stageAndPage(),
         "24010: 24035: 24182:SM"},
        {"first clip without its file (no clips on the machine)",
         clip("AVITRELB", "data\\video\\none.avi") + clip("AVIGLENS") + stageAndPage(),
         "24010:T 24035: 24182:SM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBase(c.base);
        start();
        ASSERT_TRUE(untilStage()) << frame_->log;
        EXPECT_EQ(frame_->log, c.chain);
        EXPECT_EQ(programState().sound.fPresentVideo, 0);
        EXPECT_EQ(TCountedWindow::live, 0);
        EXPECT_TRUE(page());
        app_.reset();
        programState().reset();
    }
}

TEST_F(StartupChain, SecondClipAndIntroOfAnotherClassAreLeftOutAndDeleted) {
    writeBase(clip("AVITRELB") + counted("AVIGLENS") + counted("INTRO") + stageAndPage());
    start();
    ASSERT_TRUE(untilStage()) << frame_->log;
    EXPECT_EQ(frame_->log, "24010:T 24035: 24185: 24182:SM");
    EXPECT_EQ(TCountedWindow::live, 0);
}

TEST_F(StartupChain, EachMissingPartEndsTheStartWithEntryThree) {
    const struct {
        const char* what;
        std::function<void()> arrange;
        bool messagesRead, baseRead;
    } cases[] = {
        {"no collation alphabet", [this] { std::filesystem::remove(root_ + "/data/alpha"); }, false, false},
        {"no object base", [] {}, true, false},
        {"an object base file of 49 bytes", [this] { write("data/base/korvelan.db", std::string(49, 'x')); },
         true, false},
        {"an object base file that holds no base",
         [this] { write("data/base/korvelan.db", std::string(400, 'x')); }, true, false},
        {"no stage", [this] { writeBase(clip("AVITRELB")); }, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(root_ + "/data/base/korvelan.db");
        write("data/alpha", "aAbB\r\n");
        c.arrange();
        start();
        const StartupError& e = programState().error;
        EXPECT_EQ(e.FlagError, 1);
        EXPECT_EQ(e.MessError, 3);
        EXPECT_EQ(e.TitleError, 0);
        EXPECT_EQ(e.ButError, 1);
        EXPECT_TRUE(driver_->quitPending());
        EXPECT_EQ(frame_->log, "24010:") << "no clip, intro or stage";
        EXPECT_EQ(programState().messages.numbMess() == 1, c.messagesRead);
        EXPECT_EQ(programState().BASE != nullptr, c.baseRead);
        app_.reset();
        programState().reset();
        platform::win::clearQueue();
    }
}

// A second 24182 (a skip button, the intro played again) finds the stage
// shown: its window, its page and the music stay; it is raised again.
TEST_F(StartupChain, ASecondIntroDoneKeepsTheStageAndItsPage) {
    writeBase(stageAndPage());
    start();
    ASSERT_TRUE(untilStage()) << frame_->log;
    const HWND stageWindow = frame_->stage->HWindow;
    TMyScreen* shown = page();
    const HWND pageWindow = shown->HWindow;
    const TMyMCISound* music = programState().sound.mainFoneMusic.get();
    frame_->stage->MoveWindow(0, 0, 600, 600, true);
    frame_->PostMessage(WM_COMMAND, CM_INTRO_SKIP, 0);
    driver_->pumpUntilIdle();
    EXPECT_EQ(frame_->log, "24010: 24035: 24182:SM 24184:SM 24182:SM");
    EXPECT_TRUE(frame_->stage->HWindow == stageWindow);
    EXPECT_EQ(page(), shown);
    EXPECT_TRUE(shown->HWindow == pageWindow);
    EXPECT_EQ(frame_->stage->NumChildren(), 1u);
    EXPECT_EQ(programState().sound.mainFoneMusic.get(), music);
    EXPECT_EQ(frame_->stage->GetWindowRect().left, 0) << "where it was moved";
    EXPECT_EQ(frame_->stage->Attr.X, 0);
    EXPECT_TRUE(GetFocus() == stageWindow);
}

TEST_F(StartupChain, WithoutASoundDeviceTheStageComesWithoutMusic) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    writeBase(stageAndPage());
    start();
    ASSERT_TRUE(untilStage()) << frame_->log;
    EXPECT_EQ(frame_->log, "24010: 24035: 24182:S");
    EXPECT_TRUE(page());
    Sound& sound = programState().sound;
    EXPECT_EQ(sound.fPresentSound, 0);
    EXPECT_EQ(sound.flagSound, 0);
    // The page's music switch finds no sound to switch on.
    page()->PostMessage(WM_COMMAND, TMyScreen::CM_TOGGLE_MUSIC, 0);
    driver_->pumpUntilIdle();
    EXPECT_EQ(sound.flagSound, 0);
    EXPECT_FALSE(sound.mainFoneMusic && sound.mainFoneMusic->flagPlay);
}

} // namespace
