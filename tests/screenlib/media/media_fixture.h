#pragma once
// Media windows on the headless screen: a clip made by ffmpeg on drive K:
// (the data folder), a page that records the commands it sees on the way
// and those it receives, and a way to run the test clock until something
// has happened.
#include "tests/platform/media/clip_maker.h"
#include "tests/screenlib/widgets/button_fixture.h"

#include "platform/media/mci.h"
#include "platform/win/video_window.h"
#include "screenlib/screens/myaviwindow.h"
#include "screenlib/screens/window_textform.h"
#include "tools/korvbase/classtable.h"

#include <algorithm>
#include <functional>

// Records the commands it receives, and those that pass by it on their way
// to its descendants.
class MediaPage : public RecordingWindow {
public:
    MediaPage() : RecordingWindow(nullptr) {}
    bool PreProcessMsg(MSG& msg) override {
        if (msg.message == WM_COMMAND && msg.hwnd != HWindow)
            passing.push_back(static_cast<unsigned>(msg.wParam));
        return RecordingWindow::PreProcessMsg(msg);
    }
    int received(unsigned command) const {
        return static_cast<int>(std::count_if(commands.begin(), commands.end(),
                                              [&](const auto& c) { return c.first == command; }));
    }
    std::vector<unsigned> passing;
};

// A stored window that counts its live instances, to see that objects of
// the wrong class are deleted.
class TCountedWindow : public TMyWindow {
public:
    static constexpr const char* kClassName = "TCountedWindow";
    static TStreamableBase* build() { return new TCountedWindow(StreamingCtor{}); }
    explicit TCountedWindow(TWindow* parent) : TMyWindow(parent) { ++live; }
    ~TCountedWindow() override { --live; }
    const char* streamableName() const override { return kClassName; }
    static TCountedWindow* import(const char* name, const char* text, int& pos, TWindow* parent) {
        auto w = std::make_unique<TCountedWindow>(nullptr);
        return getParam(w.get(), name, text, pos, parent) ? nullptr : w.release();
    }
    static inline int live = 0;

protected:
    explicit TCountedWindow(StreamingCtor s) : TMyWindow(s) { ++live; }
};

inline constexpr char kCountedForm[] = "the window parameters";

// Registers TCountedWindow with the stream registry and the authoring tool.
inline void registerCountedWindow() {
    registerStreamable(TCountedWindow::kClassName, TCountedWindow::build);
    korvbase::addClass(TCountedWindow::kClassName, [](korvbase::ImportContext& c) {
        static const std::map<std::string, std::map<std::string, std::string>> none;
        TTextForm form{c.base, c.st.name, c.st.params, c.folder, none};
        return windowTextForm<TCountedWindow, kCountedForm>(form);
    });
}

class MediaWindows : public Buttons {
protected:
    static constexpr int kTolerance = 12; // Video 1

    void SetUp() override {
        if (!media_test::haveFfmpeg())
            GTEST_SKIP() << "ffmpeg is missing: media window tests skipped";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Buttons::SetUp();
        platform::win::useVideoWindows();
        registerCountedWindow();
        ASSERT_TRUE(media_test::makeClip(root_, "clip.avi", "-c:v msvideo1", true, "adpcm_ms"));
        media_test::writeFileBytes(root_ + "/broken.avi", "RIFF....AVI not a clip");
        page_ = std::make_unique<MediaPage>();
        page_->Attr.W = 200;
        page_->Attr.H = 150;
        show(*page_);
    }
    void TearDown() override {
        if (IsSkipped() && !driver_)
            return;
        page_.reset();
        Buttons::TearDown();
    }
    MediaPage& page() { return static_cast<MediaPage&>(*page_); }

    // A video window statement: 32 x 24 at x, y, playing frames from..to.
    static std::string clip(const char* name, int x, int y, const char* file = "clip.avi", int from = 0,
                            int to = 0) {
        return std::string("TMyAviWindow ") + name + " = " + std::to_string(x) + ", " + std::to_string(y) +
               ", 32, 24, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, \"" + file + "\", " + std::to_string(from) + ", " +
               std::to_string(to) + ";\n";
    }
    // The stored window as class T, made a child of `parent` and created.
    template <class T> T* place(const char* name, TWindow& parent, std::function<void(T&)> before = {}) {
        auto w = object(name);
        auto* t = dynamic_cast<T*>(w.get());
        EXPECT_TRUE(t) << name;
        if (!t)
            return nullptr;
        w.release();
        if (before)
            before(*t);
        t->SetParent(&parent);
        EXPECT_TRUE(t->Create());
        driver_->pumpUntilIdle();
        return t;
    }
    void command(TWindow& w, unsigned cmd) {
        w.PostMessage(WM_COMMAND, cmd, 0);
        driver_->pumpUntilIdle();
    }
    // Moves the test clock on in steps of 10 ms (each shows the frames due
    // by then) until done() holds; false when it never does.
    bool runUntil(const std::function<bool()>& done, int steps = 1000) {
        for (int i = 0; i < steps; ++i) {
            if (done())
                return true;
            driver_->advanceClock(10);
        }
        return done();
    }
    // Shows what is due without moving the clock: the first frame of a play
    // just started.
    void settle() { driver_->advanceClock(0); }
    static DWORD position(const TMyAviWindow& v) {
        MCI_STATUS_PARMS st;
        st.dwItem = MCI_STATUS_POSITION;
        EXPECT_EQ(mciSendCommand(v.deviceId, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&st)),
                  0u);
        return static_cast<DWORD>(st.dwReturn);
    }
    // The frame shown at a screen point is frame n.
    bool showsFrame(int x, int y, int n) {
        return media_test::near(screenAt(x, y), media_test::colourOf(n), kTolerance);
    }
};
