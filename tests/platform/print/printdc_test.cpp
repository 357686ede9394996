/*
 * Drives a printer device context through the Windows print calls and checks both ends of the job:
 * the page images and job records the headless driver keeps, and the PDF files found in the
 * fixture's folders or handed to a fake spooler. A device is built from a page format and a
 * destination, and its HDC goes through StartDoc, StartPage, EndPage and EndDoc before the results
 * are read. Further tests break that order, stop jobs part way, end two jobs in the same second,
 * and name a queue that refuses or does not exist.
 */
#include "print_fixture.h"

#include "platform/print/printdc.h"

namespace print_test {
namespace {

using platform::print::PageFormat;
using platform::print::PrinterDevice;
using platform::print::printerFor;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

COLORREF at(const platform::gdi::Surface& s, int x, int y) {
    return s.colorRefAt(x, y);
}

// A 72 x 36 picture in a memory DC: left half red, right half blue.
struct Picture {
    // The members are initialised in this order: the bitmap needs the DC, and old keeps the DC's
    // first bitmap for the destructor.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(dc, 72, 36);
    HGDIOBJ old = SelectObject(dc, bm);
    Picture() {
        HBRUSH red = CreateSolidBrush(kRed), blue = CreateSolidBrush(kBlue);
        // Right and bottom edges are exclusive, so the halves meet at x 36 without overlapping.
        RECT l{0, 0, 36, 36}, r{36, 0, 72, 36};
        FillRect(dc, &l, red);
        FillRect(dc, &r, blue);
        DeleteObject(red);
        DeleteObject(blue);
    }
    ~Picture() {
        // A bitmap cannot be deleted properly while it is selected in a DC, so the old one goes
        // back first.
        SelectObject(dc, old);
        DeleteObject(bm);
        DeleteDC(dc);
    }
};

class PrinterDeviceTest : public PrintTest {
protected:
    std::unique_ptr<PrinterDevice> device() {
        // The destination is a queue and a folder; with the queue empty, the PDF goes to the
        // folder.
        return std::make_unique<PrinterDevice>(PageFormat{}, printerFor({"", root + "/out"}));
    }
    const std::vector<platform::print::PrintedJob>& jobs() { return driver.printedJobs(); }
};

TEST_F(PrinterDeviceTest, ReportsAPrinterOfA4At300Dpi) {
    auto dev = device();
    HDC dc = dev->hdc();
    struct Case {
        int index, value;
    };
    // A4 is 210 x 297 mm. At 300 dots per inch that is 210 / 25.4 * 300 = 2480.3 by 297 / 25.4 *
    // 300 = 3507.9, rounded to 2480 x 3508.
    const Case cases[] = {
        {TECHNOLOGY, DT_RASPRINTER},
        {LOGPIXELSX, 300},
        {LOGPIXELSY, 300},
        {HORZRES, 2480},
        {VERTRES, 3508},
        {HORZSIZE, 210},
        {VERTSIZE, 297},
        {BITSPIXEL, 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDeviceCaps(dc, c.index), c.value) << "index " << c.index;
    // A memory DC made for the printer answers for the printer; the screen stays a display.
    HDC mem = CreateCompatibleDC(dc);
    EXPECT_EQ(GetDeviceCaps(mem, TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(GetDeviceCaps(mem, LOGPIXELSY), 300);
    DeleteDC(mem);
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
    DeleteDC(screen);
}

TEST_F(PrinterDeviceTest, TwoPagesBecomeOnePdfWithTheDrawnPixels) {
    auto dev = device();
    HDC dc = dev->hdc();
    Picture pic;
    DOCINFO info;
    info.lpszDocName = "Mapa astral";
    ASSERT_GT(StartDoc(dc, &info), 0);

    // Page 1: the picture stretched to 300 x 150 at (1115, 100), through a
    // palette selected and realised on the printer (harmless at 32 bits).
    ASSERT_GT(StartPage(dc), 0);
    HPALETTE oldPal = SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    EXPECT_EQ(RealizePalette(dc), 0u);
    SetStretchBltMode(dc, COLORONCOLOR);
    EXPECT_TRUE(StretchBlt(dc, 1115, 100, 300, 150, pic.dc, 0, 0, 72, 36, SRCCOPY));
    SelectPalette(dc, oldPal, FALSE);
    ASSERT_GT(EndPage(dc), 0);

    // Page 2: a fresh white sheet with a black line at y 3000, a 2 x 1 DIB
    // (green, yellow) stretched to 100 x 50 at (500, 500), and a text.
    ASSERT_GT(StartPage(dc), 0);
    // The picture on page 1 was red at this point, so white shows that StartPage began with a
    // blank sheet.
    EXPECT_EQ(at(dev->page(), 1115, 100), kWhite);
    MoveToEx(dc, 100, 3000, nullptr);
    LineTo(dc, 2380, 3000);
    BITMAPINFO bi{};
    // DIB rows are padded to four bytes: two pixels of 24 bits take 6 bytes, so the single row,
    // and with it the image size, is 8.
    bi.bmiHeader = BITMAPINFOHEADER{40, 2, 1, 1, 24, BI_RGB, 8, 0, 0, 0, 0};
    const BYTE bits[8] = {0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0, 0}; // blue, green, red per pixel
    // The result counts source rows, not rows drawn, hence 1.
    EXPECT_EQ(StretchDIBits(dc, 500, 500, 100, 50, 0, 0, 2, 1, bits, &bi, DIB_RGB_COLORS, SRCCOPY), 1);
    // A negative height asks for characters of 50 pixels without the internal leading, so the
    // whole line may be taller. That is why ext.cy is checked as at least 50.
    HFONT font = CreateFont(-50, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Times New Roman");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    EXPECT_TRUE(TextOut(dc, 100, 1000, "Mapa", 4));
    SIZE ext{};
    // The extent depends on the selected font, so it is measured before the old font goes back.
    GetTextExtentPoint(dc, "Mapa", 4, &ext);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);

    ASSERT_EQ(jobs().size(), 1u);
    const auto& job = jobs()[0];
    EXPECT_EQ(job.title, "Mapa astral");
    EXPECT_FALSE(job.aborted);
    ASSERT_EQ(job.images.size(), 2u);
    EXPECT_EQ(job.pages, 2);
    const auto& p1 = *job.images[0];
    struct Px {
        int x, y;
        COLORREF c;
    };
    // The picture covers x 1115 to 1414 and y 100 to 249, and its colours change at 1115 + 150 =
    // 1265. The first row of points tests both sides of that change and the outer corners; the
    // second lies one pixel outside each edge.
    const Px page1[] = {
        {1115, 100, kRed},   {1264, 249, kRed},   {1265, 100, kBlue}, {1414, 249, kBlue},
        {1114, 100, kWhite}, {1415, 100, kWhite}, {1115, 99, kWhite}, {1115, 250, kWhite},
    };
    for (const Px& p : page1)
        EXPECT_EQ(at(p1, p.x, p.y), p.c) << p.x << "," << p.y;
    const auto& p2 = *job.images[1];
    EXPECT_EQ(at(p2, 1000, 3000), RGB(0, 0, 0));
    EXPECT_EQ(at(p2, 1000, 2999), kWhite);
    EXPECT_EQ(at(p2, 1265, 100), kWhite);
    // Each source pixel becomes a block of 50 x 50: green from x 500 to 549, yellow from 550 to
    // 599.
    EXPECT_EQ(at(p2, 500, 500), RGB(0, 255, 0));
    EXPECT_EQ(at(p2, 549, 549), RGB(0, 255, 0));
    EXPECT_EQ(at(p2, 550, 500), RGB(255, 255, 0));
    EXPECT_EQ(at(p2, 599, 549), RGB(255, 255, 0));
    EXPECT_EQ(at(p2, 600, 500), kWhite);
    EXPECT_EQ(at(p2, 500, 550), kWhite);
    // A 50-pixel text: inked inside its extent, nothing around it.
    EXPECT_GT(ext.cx, 80);
    EXPECT_GE(ext.cy, 50);
    int inked = 0, strays = 0;
    // The scan reaches 20 pixels beyond the extent on every side, so ink that leaves the box is
    // counted as a stray.
    for (int y = 980; y < 1000 + ext.cy + 20; ++y)
        for (int x = 80; x < 100 + ext.cx + 20; ++x) {
            // The conditional below yields one of the two counters itself, so the pixel test adds
            // 0 or 1 to the right one.
            const bool inside = x >= 100 && x < 100 + ext.cx && y >= 1000 && y < 1000 + ext.cy;
            (inside ? inked : strays) += at(p2, x, y) != kWhite;
        }
    EXPECT_GT(inked, 500);
    EXPECT_EQ(strays, 0);

    // One new file, in the folder of the setting, named after the title.
    auto files = filesIn(root + "/out");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], job.file);
    EXPECT_EQ(files[0], dev->lastFile());
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The rest of the name depends on the clock.
    EXPECT_EQ(fs::path(files[0]).filename().string().rfind("Mapa-astral-", 0), 0u) << files[0];
    expectPdf(files[0], 2);
    EXPECT_TRUE(filesIn(root + "/tmp").empty()) << "the temporary document is gone";
}

TEST_F(PrinterDeviceTest, BracketsOutOfOrderFailHarmlessly) {
    auto dev = device();
    HDC dc = dev->hdc();
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    DOCINFO info;
    EXPECT_EQ(StartDoc(screen, &info), SP_ERROR);
    EXPECT_EQ(StartPage(screen), SP_ERROR);
    DeleteDC(screen);
    // No document is open yet, so each page and ending call is refused.
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    EXPECT_EQ(AbortDoc(dc), SP_ERROR);
    // A null DOCINFO also opens a document. The refused calls that follow must leave it usable,
    // since the same document is finished below.
    ASSERT_GT(StartDoc(dc, nullptr), 0);
    EXPECT_EQ(StartDoc(dc, &info), SP_ERROR);
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    // EndDoc ends the open page first.
    EXPECT_GT(EndDoc(dc), 0);
    ASSERT_EQ(jobs().size(), 1u);
    // The refused second StartPage added no page, and the page left open was still counted.
    EXPECT_EQ(jobs()[0].pages, 1);
    expectPdf(jobs()[0].file, 1);
}

TEST_F(PrinterDeviceTest, JobsWithoutOutputLeaveNoFile) {
    struct Case {
        const char* name;
        std::function<int(PrinterDevice&)> end; // the result of the ending call
        int expected;
        bool aborted;
    };
    // Static, so that the abort procedure can use it without a capture.
    static int procCalls = 0;
    const Case cases[] = {
        {"aborted by the program",
         [](PrinterDevice& d) {
             StartPage(d.hdc());
             EndPage(d.hdc());
             return AbortDoc(d.hdc());
         },
         1, true},
        {"stopped by the abort procedure",
         [](PrinterDevice& d) {
             // The first call compares 1 < 2 and lets the job go on; the second compares 2 < 2,
             // which is false and stops it. The second EndPage therefore answers SP_APPABORT.
             SetAbortProc(d.hdc(), [](HDC, int) -> BOOL { return ++procCalls < 2; });
             StartPage(d.hdc());
             EndPage(d.hdc());
             StartPage(d.hdc());
             return EndPage(d.hdc());
         },
         SP_APPABORT, true},
        {"no pages", [](PrinterDevice& d) { return EndDoc(d.hdc()); }, 1, false},
        {"the printer goes away with the document open",
         [](PrinterDevice& d) {
             // Page and document are left open here. Destroying the device has to abort the job by
             // itself.
             StartPage(d.hdc());
             return 1;
         },
         1, true},
    };
    procCalls = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::print::clearPrintedJobs();
        {
            // The device lives only in this inner block, so its destructor has run before the
            // folders and the job list are checked.
            auto dev = device();
            ASSERT_GT(StartDoc(dev->hdc(), nullptr), 0);
            EXPECT_EQ(c.end(*dev), c.expected);
        }
        EXPECT_TRUE(filesIn(root + "/out").empty());
        EXPECT_TRUE(filesIn(root + "/tmp").empty());
        ASSERT_EQ(jobs().size(), 1u);
        // A document without pages counts as ended, not aborted, yet it leaves no file either.
        EXPECT_EQ(jobs()[0].aborted, c.aborted);
        EXPECT_EQ(jobs()[0].file, "");
    }
    // Both calls come from the second case; the later devices have no abort procedure set.
    EXPECT_EQ(procCalls, 2);
}

TEST_F(PrinterDeviceTest, JobsOfTheSameSecondGetTheirOwnFiles) {
    // The test clock stands still: both jobs end at the same second.
    for (int i = 0; i < 2; ++i) {
        auto dev = device();
        DOCINFO info;
        info.lpszDocName = " ";
        ASSERT_GT(StartDoc(dev->hdc(), &info), 0);
        StartPage(dev->hdc());
        EndPage(dev->hdc());
        ASSERT_GT(EndDoc(dev->hdc()), 0);
    }
    auto files = filesIn(root + "/out");
    ASSERT_EQ(files.size(), 2u);
    // The list is sorted, and '-' comes before '.' in ASCII, so the name ending in "-2.pdf" is
    // first and files[1] is the plain name of the first job.
    const std::string first = fs::path(files[1]).stem().string();
    EXPECT_EQ(first.rfind("impressao-", 0), 0u) << first;
    EXPECT_EQ(fs::path(files[0]).filename().string(), first + "-2.pdf");
}

TEST_F(PrinterDeviceTest, ANamedQueueGetsThePdf) {
    FakeSpooler spooler;
    platform::print::setSpooler(&spooler);
    usePrinterSetting("Laser");
    struct Case {
        const char* name;
        bool exists, refuse;
        bool spooled;
    };
    const Case cases[] = {
        {"queue takes it", true, false, true},
        {"queue refuses: kept as a file", true, true, false},
        {"no such queue: a file", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a new value clears flags and records in place, so the address given to
        // setSpooler still holds.
        spooler = FakeSpooler();
        spooler.queueExists = c.exists;
        spooler.refuse = c.refuse;
        platform::print::clearPrintedJobs();
        // The setting names a queue and no folder, so files fall back to the home folder; it is
        // emptied for each case.
        fs::remove_all(root + "/home");
        fs::create_directories(root + "/home");
        // Asking for the current printer looks the queue up once. An unknown queue turns the
        // device into "PDF", while one that refuses keeps its name, because the refusal comes only
        // on submit.
        PrinterDevice dev(PageFormat{}, platform::print::currentPrinter());
        EXPECT_EQ(spooler.asked, std::vector<std::string>{"Laser"});
        EXPECT_STREQ(dev.deviceName().c_str(), c.exists ? "Laser" : "PDF");
        DOCINFO info;
        info.lpszDocName = "Hor\xF3scopo";
        ASSERT_GT(StartDoc(dev.hdc(), &info), 0);
        StartPage(dev.hdc());
        EndPage(dev.hdc());
        // EndDoc succeeds even when the queue refuses, because the document is then kept as a
        // file.
        ASSERT_GT(EndDoc(dev.hdc()), 0);
        ASSERT_EQ(jobs().size(), 1u);
        const auto home = filesIn(root + "/home");
        if (c.spooled) {
            ASSERT_EQ(spooler.submitted.size(), 1u);
            EXPECT_EQ(spooler.submitted[0].queue, "Laser");
            EXPECT_EQ(spooler.submitted[0].title, "Hor\xC3\xB3scopo"); // as UTF-8
            EXPECT_EQ(spooler.submitted[0].bytes.substr(0, 5), "%PDF-");
            EXPECT_EQ(jobs()[0].queue, "Laser");
            EXPECT_TRUE(home.empty());
        } else {
            EXPECT_TRUE(spooler.submitted.empty());
            ASSERT_EQ(home.size(), 1u);
            EXPECT_EQ(jobs()[0].file, home[0]);
            expectPdf(home[0], 1);
        }
        EXPECT_TRUE(filesIn(root + "/tmp").empty());
    }
}

} // namespace
} // namespace print_test
