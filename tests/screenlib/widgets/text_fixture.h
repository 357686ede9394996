#pragma once
// Text windows on the headless screen: a blue page with its own picture
// that records the commands posted to it, topics with white Arial text
// (the master topic's colour 0), and the window text forms of the
// authoring tool.
#include "tests/screenlib/widgets/button_fixture.h"

#include "screenlib/screens/getbgwindow.h"

#include <string>

class TextWindows : public StoredWindows {
protected:
    static constexpr std::uint32_t kPage = 0x000080;
    static constexpr const char* kMaster =
        "HelpTopic AAAAAA = FONT { 0, \"Arial\", 32, 0, 2 }, COLOR { 255, 255, 255 }, COLOR { 255, 0, 0 };\n";

    void SetUp() override {
        StoredWindows::SetUp();
        page_ = std::make_unique<RecordingWindow>(nullptr);
        page_->Attr.W = 200;
        page_->Attr.H = 150;
        page_->flags = MW_OWN_PICTURE;
        page_->composed = screenCompatiblePicture(200, 150);
        {
            TMemoryDC dc;
            dc.SelectObject(*page_->composed);
            TBrush blue(RGB(0, 0, 0x80));
            dc.FillRect(TRect(0, 0, 200, 150), blue);
        }
        show(*page_);
        driver_->pumpUntilIdle();
    }
    void TearDown() override {
        page_.reset();
        programState().hot.selButton = nullptr;
        StoredWindows::TearDown();
    }
    // The stored window, a child of the page, created.
    template <class W> W* onPage(const char* name) {
        auto w = object(name);
        auto* t = dynamic_cast<W*>(w.get());
        EXPECT_TRUE(t) << name;
        if (!t)
            return nullptr;
        w.release();
        t->SetParent(page_.get());
        EXPECT_TRUE(t->Create());
        driver_->pumpUntilIdle();
        return t;
    }
    // Pixels of the screen in the rectangle that are not the page's blue.
    int inkIn(int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += screenAt(x, y) != kPage;
        return n;
    }
    // Sends a command to the window through the queue and delivers it.
    void command(TWindow& w, unsigned id, LPARAM param = 0) {
        w.PostMessage(WM_COMMAND, id, param);
        driver_->pumpUntilIdle();
    }
    Posted& toPage() { return page_->commands; }

    std::unique_ptr<RecordingWindow> page_;
};
