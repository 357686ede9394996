// The end of a session: media devices close before the backend goes, and
// posts that come after it, or while it goes, touch no backend.

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/session.h"
#include "platform/media/mci.h"
#include "platform/owl/window.h"
#include "platform/win/queue.h"
#include "tests/platform/media/wave_builder.h"
#include "tests/support/temp_drive.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace {

struct Listener : TWindow {
    Listener() : TWindow(nullptr, "listener") { Attr.Style = WS_POPUP; }
};

class SessionEnd : public TempDriveTest {
protected:
    void SetUp() override {
        TempDriveTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::backend::install(std::make_unique<platform::backend::HeadlessBackend>(320, 200, 32));
    }
    void TearDown() override {
        platform::win::clearQueue();
        platform::backend::shutdown();
        TempDriveTest::TearDown();
    }
};

TEST_F(SessionEnd, ClosesThePlayingDeviceBeforeTheBackendGoes) {
    media_test::writeFile((root_ / "music.wav").string(),
                          media_test::riff(media_test::fmtChunk({}) +
                                           media_test::chunk("data", media_test::patternPcm(22050 * 3))));
    Listener window;
    ASSERT_TRUE(window.Create());
    MCI_OPEN_PARMS op;
    op.lpstrElementName = "T:\\MUSIC.WAV";
    ASSERT_EQ(mciSendCommand(0, MCI_OPEN, MCI_WAIT | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&op)), 0u);
    MCI_PLAY_PARMS pp;
    pp.dwCallback = mciCallback(window.HWindow);
    ASSERT_EQ(mciSendCommand(op.wDeviceID, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&pp)), 0u);

    platform::backend::endSession();
    EXPECT_FALSE(platform::backend::started());
    MCI_STATUS_PARMS sp;
    sp.dwItem = MCI_STATUS_MODE;
    EXPECT_EQ(mciSendCommand(op.wDeviceID, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&sp)),
              static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_ID));
    // The interrupted play posts no notice, and a post now starts no backend.
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, MM_MCINOTIFY, MM_MCINOTIFY, PM_NOREMOVE));
    EXPECT_TRUE(PostMessage(window.HWindow, WM_USER, 0, 0));
    EXPECT_FALSE(platform::backend::started());
}

TEST_F(SessionEnd, PostsFromAnotherThreadWhileBackendsComeAndGo) {
    Listener window;
    ASSERT_TRUE(window.Create());
    const HWND target = window.HWindow;
    std::atomic<bool> stop{false};
    std::thread poster([&] {
        while (!stop.load())
            PostMessage(target, WM_USER, 0, 0);
    });
    for (int i = 0; i < 50; ++i) {
        platform::backend::shutdown();
        platform::backend::install(std::make_unique<platform::backend::HeadlessBackend>(320, 200, 32));
    }
    platform::backend::shutdown();
    stop = true;
    poster.join();
    EXPECT_FALSE(platform::backend::started());
}

// A signal from outside ends a modal run that blocks in the backend's wait
// (no test clock: only a wake breaks it), and every loop after it, whatever
// they drop from the queue meanwhile.
TEST_F(SessionEnd, AnEndSignalEndsModalRunsAndTheProgramLoop) {
    platform::backend::catchEndSignals();
    for (int sig : {SIGTERM, SIGINT}) {
        Listener outer, inner;
        ASSERT_TRUE(outer.Create());
        ASSERT_TRUE(inner.Create());
        std::thread sender([sig] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            kill(getpid(), sig);
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(platform::win::runModal(outer.HWindow), -1) << sig;
        sender.join();
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(platform::backend::endSignal(), sig);
        // Nested runs, the queue cleared, the program's loop: all see the end.
        EXPECT_EQ(platform::win::runModal(inner.HWindow), -1) << sig;
        platform::win::clearQueue();
        EXPECT_EQ(platform::win::runMessageLoop(), 128 + sig) << sig;
        MSG m;
        EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0)) << sig;
        EXPECT_EQ(m.wParam, static_cast<WPARAM>(128 + sig)) << sig;
        platform::backend::clearEndRequest();
        platform::win::clearQueue();
        std::printf(
            "signal %d ended the modal run after %lld ms\n", sig,
            static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()));
    }
}

} // namespace
