// The end of a session: media devices close before the backend goes, and
// posts that come after it, or while it goes, touch no backend.

#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/session.h"
#include "platform/media/mci.h"
#include "platform/owl/window.h"
#include "platform/win/queue.h"
#include "tests/platform/media/wave_builder.h"
#include "tests/support/temp_drive.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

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

} // namespace
