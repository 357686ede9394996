#pragma once
// Chart windows on a headless screen of 480 x 480: an object base with a
// glyph button of 10 x 10 for every glyph name (all white, so pixel tests
// look at the lines between them), the charts the tests cast, and the point
// of a wheel ring as the layout defines it.
#include "tests/screenlib/screens/mywindow_fixture.h"

#include "chartlib/engine/chart.h"
#include "chartlib/register.h"
#include "chartlib/screens/charttables.h"
#include "platform/win/msg.h"
#include "screenlib/screens/mybutton.h"
#include "screenlib/screens/mymenu.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

// The page: records the commands posted to it.
class ChartPage : public TMyWindow {
public:
    ChartPage() : TMyWindow(nullptr) {}
    TResult WindowProc(uint msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COMMAND)
            commands.push_back(static_cast<unsigned>(wParam));
        return TMyWindow::WindowProc(msg, wParam, lParam);
    }
    std::vector<unsigned> commands;
};

class ChartWindows : public StoredWindows {
protected:
    static constexpr int kGlyph = 10;
    static constexpr int kTableSignX = 40;

    std::pair<int, int> screenSize() const override { return {480, 480}; }

    void SetUp() override {
        StoredWindows::SetUp();
        registerChartLibClasses();
        writeBmp("g.bmp", kGlyph, kGlyph, fill(kWhite));
        page_ = std::make_unique<ChartPage>();
        page_->Attr.W = 480;
        page_->Attr.H = 480;
        show(*page_);
    }
    void TearDown() override {
        page_.reset();
        StoredWindows::TearDown();
    }

    // A glyph button at x, 0.
    static std::string glyph(const std::string& name, int x = 0) {
        return "TMyButton " + name + " = " + std::to_string(x) +
               ", 0, 10, 10, 1, 0, 0, 0, 0x1, 0, 0, \"g.bmp\", 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0;\n";
    }
    // Every glyph of the tables but those in `omit`.
    static std::string glyphs(const std::set<std::string>& omit = {}) {
        std::string d;
        auto add = [&](const char* n) {
            if (*n && !omit.contains(n))
                d += glyph(n);
        };
        for (const auto* table : {&PlanetGlyphNames, &PartnerGlyphNames, &TransitGlyphNames})
            for (const char* n : *table)
                add(n);
        for (const auto* table : {&SignGlyphNames, &HouseGlyphNames})
            for (const char* n : *table)
                add(n);
        // The table's sign glyphs keep their stored X.
        for (const char* n : TableSignGlyphNames)
            if (*n && !omit.contains(n))
                d += glyph(n, kTableSignX);
        for (const char* n : AngleGlyphNames)
            add(n);
        for (const char* n : AspectGlyphNames)
            add(n);
        return d;
    }
    // A transparent glyph menu (it draws nothing of its own) of w x h at x, y.
    static std::string menu(const char* name, int x, int y, int w, int h) {
        return std::string("TMyMenu ") + name + " = " + std::to_string(x) + ", " + std::to_string(y) + ", " +
               std::to_string(w) + ", " + std::to_string(h) + ", 1, 0, 0, 0, 0x20, 0, 0, 0, 0, 0, 0;\n";
    }

    // The stored window, a child of the page, created, with its children
    // loaded after its first paint.
    template <class T> T* open(const char* name) {
        auto w = object(name);
        T* t = dynamic_cast<T*>(w.get());
        EXPECT_TRUE(t) << name;
        if (!t)
            return nullptr;
        w.release();
        t->SetParent(page_.get());
        EXPECT_TRUE(t->Create());
        driver_->pumpUntilIdle();
        return t;
    }

    // 1 January 1970 at hour `time` in Lisbon (38 43 N, 9 08 W; UTC + 1 then).
    static void castLisbon(double time = 12.0) {
        setChartInput(1970, 1, 1, time, 1, 0, 9.08, 38.43);
        calcChart();
    }

    static TMyButton* symbol(TMyMenu* m, const char* name) {
        for (TMyButton* b = m ? m->firstButton : nullptr; b; b = m->NextButton(b))
            if (b->objectName == name)
                return b;
        return nullptr;
    }
    static int symbolCount(TMyMenu* m) {
        int n = 0;
        for (TMyButton* b = m ? m->firstButton : nullptr; b; b = m->NextButton(b))
            ++n;
        return n;
    }
    // The point at wheel angle a (degrees) on the ring (offset, radius).
    static TPoint ring(float a, int offset, float radius) {
        const float r = a / 57.29578f;
        return TPoint(static_cast<int>(std::floor(radius * std::cos(r)) + offset + radius),
                      static_cast<int>(std::floor(radius * std::sin(r)) + offset + radius));
    }
    static TPoint centre(const TMyButton& b) { return TPoint(b.Attr.X + kGlyph / 2, b.Attr.Y + kGlyph / 2); }
    // Ecliptic longitude in degrees of a position read back from the engine.
    static float longitude(short sign, short degree, short minute) {
        return static_cast<float>(30 * (sign - 1) + degree) + static_cast<float>(minute) / 60.0f;
    }
    // Whether a pixel within one of (x, y) on the screen has colour c.
    bool colourNear(int x, int y, std::uint32_t c) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (screenAt(x + dx, y + dy) == c)
                    return true;
        return false;
    }

    std::unique_ptr<ChartPage> page_;
};
