#include "setup/background.h"

#include <gtest/gtest.h>

#include "platform/backend/headless/driver.h"
#include "platform/owl/gdiobject.h"
#include "setup_fixture.h"

namespace {

using setup::InstallList;

// Messages 0 to count - 1; 11 and 12 are the lines, 16 the face.
InstallList listOf(int count) {
    std::string text = setup_test::crlf({"++MESSAGES;"});
    for (int i = 0; i < count; ++i)
        text += (i == 11   ? std::string("Korvelanta")
                 : i == 12 ? std::string("Vasta")
                 : i == 16 ? "Arial"
                           : "m") +
                "\r\n";
    return InstallList::parse(text + "++END;\r\n");
}

TEST(Background, BandsAndOnlyTheLinesThatThereAre) {
    platform::backend::headless::Driver driver(800, 600, 32);
    constexpr int kWidth = 800, kHeight = 600;
    struct Case {
        int messages;
        bool painted, firstLine, secondLine;
    } cases[] = {
        {0, false, false, false},
        {12, true, true, false}, // no second line, no face: the default one
        {17, true, true, true},
    };
    for (const Case& c : cases) {
        TMemoryDC dc;
        TBitmap bitmap(dc, kWidth, kHeight);
        dc.SelectObject(bitmap);
        const COLORREF marker = RGB(1, 2, 3);
        dc.FillRect(TRect(0, 0, kWidth, kHeight), TBrush(marker));
        setup::paintBackground(dc, TRect(0, 0, kWidth, kHeight), listOf(c.messages), 12);
        // White text in the rows of each line: the first from 20 to 60, the
        // second from 66 on, below the first line's shadow.
        auto whiteIn = [&](int top, int bottom) {
            int n = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < kWidth; ++x)
                    n += dc.GetPixel(x, y) == RGB(255, 255, 255);
            return n;
        };
        EXPECT_EQ(whiteIn(20, 60) > 0, c.firstLine) << c.messages;
        EXPECT_EQ(whiteIn(66, 130) > 0, c.secondLine) << c.messages;
        if (!c.painted) {
            EXPECT_EQ(dc.GetPixel(0, 0), marker);
            EXPECT_EQ(dc.GetPixel(kWidth - 1, kHeight - 1), marker);
        } else {
            // Bands of ceil(600 / 256) = 3 rows, from blue 255 down; the last
            // band reached is number 199.
            EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 255)) << c.messages;
            EXPECT_EQ(dc.GetPixel(0, 2), RGB(0, 0, 255)) << c.messages;
            EXPECT_EQ(dc.GetPixel(0, 3), RGB(0, 0, 254)) << c.messages;
            EXPECT_EQ(dc.GetPixel(kWidth - 1, kHeight - 1), RGB(0, 0, 255 - 199)) << c.messages;
        }
        dc.RestoreBitmap();
    }
}

} // namespace
