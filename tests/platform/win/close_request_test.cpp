// The close request from the desktop: which window hears it, and when it is
// not heard at all.

#include "platform/backend/headless/driver.h"
#include "platform/win/close_request.h"
#include "platform/win/queue.h"
#include "recorder.h"

#include <gtest/gtest.h>

#include <memory>

using platform::backend::headless::Driver;

namespace {

struct CloseRequest : ::testing::Test {
    Driver driver;
    Log log;
    std::unique_ptr<RecWindow> first, second;
    void SetUp() override {
        first = std::make_unique<RecWindow>(nullptr, "first", log);
        second = std::make_unique<RecWindow>(nullptr, "second", log, 200, 0);
        ASSERT_TRUE(first->Create());
        ASSERT_TRUE(second->Create());
        driver.pumpUntilIdle();
    }
    // The one message the request queued, or 0 when it queued nothing.
    MSG queued() {
        MSG m{};
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) << "more than one message";
        return m;
    }
};

TEST_F(CloseRequest, GoesToTheOldestTopLevelWindowStillThere) {
    second->BringWindowToTop();
    EXPECT_EQ(platform::win::mainWindow(), first->HWindow);
    platform::win::requestClose();
    MSG m = queued();
    EXPECT_EQ(m.message, static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(m.hwnd, first->HWindow);

    first.reset();
    EXPECT_EQ(platform::win::mainWindow(), second->HWindow);
    platform::win::requestClose();
    EXPECT_EQ(queued().hwnd, second->HWindow);
}

TEST_F(CloseRequest, WithNoWindowLeftEndsTheProgram) {
    first.reset();
    second.reset();
    EXPECT_EQ(platform::win::mainWindow(), nullptr);
    platform::win::requestClose();
    EXPECT_EQ(queued().message, static_cast<UINT>(WM_QUIT));
}

TEST_F(CloseRequest, IsNotHeardWhileTheMainWindowIsDisabledOrADialogRuns) {
    first->EnableWindow(false);
    platform::win::requestClose();
    EXPECT_EQ(queued().message, 0u);
    first->EnableWindow(true);

    // A dialog's run: the request made inside it leaves nothing behind.
    second->handles = {7};
    second->onPre = [&](MSG&) {
        platform::win::requestClose();
        platform::win::endModal(second->HWindow, 7);
    };
    PostMessage(second->HWindow, WM_COMMAND, 7, 0);
    EXPECT_EQ(platform::win::runModal(second->HWindow), 7);
    EXPECT_EQ(queued().message, 0u);
}

} // namespace
