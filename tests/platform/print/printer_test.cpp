/*
 * Runs whole print jobs through TPrinter and checks the order of its callbacks, the progress box,
 * the recorded page images and the files left behind. The test print-out notes each callback and,
 * near the end of PrintPage, runs a hook of the test, which can inspect the box, click its button,
 * post a quit or start another job. Modal boxes are answered from the driver's idle handler,
 * because Print does not return while they are open. The application object supplies the dialog
 * resources, so a test can leave the progress box out by giving an empty set.
 */
#include "print_fixture.h"

#include "platform/owl/application.h"
#include "platform/owl/dib.h"
#include "platform/owl/msgbox.h"
#include "platform/owl/printer.h"
#include "platform/rtl/muldiv.h"
#include "platform/win/input.h"
#include "platform/win/queue.h"

#include <functional>

namespace print_test {
namespace {

using platform::win::DialogItem;
using platform::win::DialogTemplate;
using platform::win::ResourceSet;

// The program's print-progress box.
ResourceSet progressResources() {
    ResourceSet r;
    // Items 104 and 103 start without WS_VISIBLE, so the box opens with the three other texts
    // showing.
    const DWORD hidden = WS_CHILD | SS_CENTER, shown = WS_CHILD | WS_VISIBLE | SS_CENTER;
    DialogTemplate t{0x90c80080,
                     83,
                     53,
                     130,
                     60,
                     "",
                     "Imprimir",
                     "",
                     0,
                     {{"BUTTON", "Cancelar", 2, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 46, 40, 40, 14},
                      {"STATIC", "Now printing Page %d of", 104, hidden, 0, 8, 130, 8},
                      {"STATIC", "Imprimindo agora ", -1, shown, 0, 8, 130, 8},
                      {"STATIC", "'%s' em", 101, shown, 0, 16, 130, 8},
                      {"STATIC", "", 103, hidden, 0, 24, 130, 8},
                      {"STATIC", "%s em %s", 102, shown, 0, 24, 130, 8}}};
    r.dialogs[32599] = t;
    return r;
}

// The window the job is printed for.
class Page : public TWindow {
public:
    Page() : TWindow(nullptr, "page") {
        Attr.Style = WS_POPUP | WS_VISIBLE;
        Attr.W = 640;
        Attr.H = 480;
    }
};

// Prints a 72 x 36 picture (red left half, blue right half) on page 1 the
// way the program prints a window's picture, and a black bar on page 2;
// the page count comes from BeginPrinting, as the program's print-outs do.
class TwoPages : public TPrintout {
public:
    // Only a reference to the printer is kept, so the printer must outlive the print-out. The
    // title of one blank is what appears as "' ' em" in the box.
    TwoPages(TPrinter& printer) : TPrintout(" "), printer_(printer) {}
    std::vector<std::string> calls;
    std::function<void(int page)> duringPage;
    bool enabledParentDuringPage = true;
    TWindow* parent = nullptr;

    void GetDialogInfo(int& minPage, int& maxPage, int& from, int& to) override {
        calls.push_back("GetDialogInfo");
        // Zeros give no page range at this point; BeginPrinting supplies it later.
        minPage = maxPage = from = to = 0;
    }
    void BeginPrinting() override {
        calls.push_back("BeginPrinting");
        // The range must be set here, before BeginDocument receives it as 1-2 and HasPage tests
        // against it.
        printer_.GetSetup().MinPage = 1;
        printer_.GetSetup().MaxPage = 2;
    }
    void BeginDocument(int first, int last, uint) override {
        calls.push_back("BeginDocument " + std::to_string(first) + "-" + std::to_string(last));
    }
    bool HasPage(int page) override {
        calls.push_back("HasPage " + std::to_string(page));
        // The job asks for one page after another until this is false, so page 3 is asked for but
        // not printed.
        return page >= printer_.GetSetup().MinPage && page <= printer_.GetSetup().MaxPage;
    }
    void PrintPage(int page, TRect& rect, uint) override {
        calls.push_back("PrintPage " + std::to_string(page));
        // Without a parent this becomes false as well, so a test that reads it has to set parent
        // first.
        enabledParentDuringPage = parent && parent->IsWindowEnabled();
        TPrintDC& dc = *GetPrintDC();
        if (page == 1) {
            // The picture's size is taken as points, 72 to the inch: at 300 dots per inch it is 72
            // * 300 / 72 = 300 wide and 36 * 300 / 72 = 150 high.
            const int pw = platform::rtl::MulDiv(72, dc.GetDeviceCaps(LOGPIXELSX), 72);
            const int ph = platform::rtl::MulDiv(36, dc.GetDeviceCaps(LOGPIXELSY), 72);
            const int x = (rect.Width() - pw - 150) / 2 + 100;
            HDC mem = CreateCompatibleDC(nullptr);
            HBITMAP bm = CreateCompatibleBitmap(mem, 72, 36);
            HGDIOBJ old = SelectObject(mem, bm);
            HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
            RECT l{0, 0, 36, 36}, r{36, 0, 72, 36};
            FillRect(mem, &l, red);
            FillRect(mem, &r, blue);
            dc.SetStretchBltMode(COLORONCOLOR);
            StretchBlt(dc, x, 100, pw, ph, mem, 0, 0, 72, 36, SRCCOPY);
            // Deselecting bm comes first, so that it can be deleted.
            SelectObject(mem, old);
            DeleteObject(red);
            DeleteObject(blue);
            DeleteObject(bm);
            DeleteDC(mem);
        } else {
            HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
            // The right and bottom edges are exclusive, so the last black pixel is (2379, 259).
            RECT bar{100, 200, 2380, 260};
            FillRect(dc, &bar, black);
            DeleteObject(black);
        }
        // The hook runs after the drawing but before the page is ended, while the progress box is
        // still up.
        if (duringPage)
            duringPage(page);
    }
    void EndDocument() override { calls.push_back("EndDocument"); }
    void EndPrinting() override { calls.push_back("EndPrinting"); }

private:
    TPrinter& printer_;
};

class PrinterTest : public PrintTest {
protected:
    // Declared before app, which is given its address, so it is built first and destroyed last.
    ResourceSet resources = progressResources();
    TApplication app{"test", &resources};
    // The object exists from the start, but its window only after Create in SetUp. TearDown
    // deletes it.
    Page* page = new Page;

    void SetUp() override {
        // The base goes first, since it makes the folders and loads the printer setting the jobs
        // use.
        PrintTest::SetUp();
        // The list of message boxes is not part of the fixture, so boxes of an earlier test could
        // still be in it.
        platform::owl::clearMessageBoxes();
        ASSERT_TRUE(page->Create());
        driver.pumpUntilIdle();
    }
    void TearDown() override {
        // The handlers capture a test's local variables by reference, and those are gone by now,
        // so none may stay installed.
        driver.backend().setIdleHandler(nullptr);
        delete page;
        PrintTest::TearDown();
    }
    // The job's progress box while it shows, or null.
    static HWND progressBox() {
        // The error box has the caption "Imprimir" too, so control 102 is needed to tell the
        // progress box apart.
        for (HWND h : platform::win::allWindows())
            if (IsWindowVisible(h) && GetWindowTextString(h) == "Imprimir" && GetDlgItem(h, 102))
                return h;
        return nullptr;
    }
    static POINT centre(HWND h) {
        RECT r{};
        GetWindowRect(h, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

TEST_F(PrinterTest, PrintsTwoPagesIntoOneDocument) {
    TPrinter printer(&app);
    TwoPages out(printer);
    out.parent = page;
    std::string titleText, deviceText;
    bool pageTextHidden = false;
    out.duringPage = [&](int p) {
        if (p != 1)
            return;
        // The box exists only during the job, so its texts are copied here and compared after
        // Print returns.
        HWND box = progressBox();
        // A failing ASSERT leaves only this lambda, not the test; the job would go on.
        ASSERT_NE(box, nullptr);
        titleText = GetWindowTextString(GetDlgItem(box, 101));
        deviceText = GetWindowTextString(GetDlgItem(box, 102));
        pageTextHidden = !IsWindowVisible(GetDlgItem(box, 104));
    };
    // The last argument chooses the prompt; false starts the job at once.
    ASSERT_TRUE(printer.Print(page, out, false));
    EXPECT_EQ(printer.GetError(), 0);

    const std::vector<std::string> expected = {
        "GetDialogInfo", "BeginPrinting", "BeginDocument 1-2", "HasPage 1",   "PrintPage 1",
        "HasPage 2",     "PrintPage 2",   "HasPage 3",         "EndDocument", "EndPrinting"};
    EXPECT_EQ(out.calls, expected);
    EXPECT_EQ(titleText, "' ' em");
    EXPECT_EQ(deviceText, "PDF em " + root + "/out");
    EXPECT_TRUE(pageTextHidden);
    EXPECT_FALSE(out.enabledParentDuringPage);
    EXPECT_TRUE(page->IsWindowEnabled());
    EXPECT_EQ(progressBox(), nullptr);
    // The printer DC is there only for the length of the job, so a print-out must not use it after
    // Print.
    EXPECT_EQ(out.GetPrintDC(), nullptr);

    ASSERT_EQ(driver.printedJobs().size(), 1u);
    const auto& job = driver.printedJobs()[0];
    ASSERT_EQ(job.images.size(), 2u);
    // (2480 - 300 - 150) / 2 + 100 = 1115: the picture at 300 x 150 from there.
    const auto& p1 = *job.images[0];
    EXPECT_EQ(p1.colorRefAt(1115, 100), RGB(255, 0, 0));
    EXPECT_EQ(p1.colorRefAt(1264, 249), RGB(255, 0, 0));
    EXPECT_EQ(p1.colorRefAt(1265, 100), RGB(0, 0, 255));
    EXPECT_EQ(p1.colorRefAt(1414, 249), RGB(0, 0, 255));
    EXPECT_EQ(p1.colorRefAt(1114, 150), RGB(255, 255, 255));
    EXPECT_EQ(p1.colorRefAt(1415, 150), RGB(255, 255, 255));
    EXPECT_EQ(p1.colorRefAt(1200, 250), RGB(255, 255, 255));
    const auto& p2 = *job.images[1];
    EXPECT_EQ(p2.colorRefAt(100, 200), RGB(0, 0, 0));
    EXPECT_EQ(p2.colorRefAt(2379, 259), RGB(0, 0, 0));
    // This point is red on page 1, so white shows that nothing was carried over.
    EXPECT_EQ(p2.colorRefAt(1115, 100), RGB(255, 255, 255));

    auto files = filesIn(root + "/out");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], job.file);
    expectPdf(files[0], 2);
}

TEST_F(PrinterTest, CancelInTheProgressBoxStopsTheJobWithoutOutput) {
    TPrinter printer(&app);
    TwoPages out(printer);
    out.parent = page;
    out.duringPage = [&](int p) {
        HWND box = progressBox();
        ASSERT_NE(box, nullptr);
        // IDCANCEL is 2, the id of the "Cancelar" button in the template.
        const POINT c = centre(GetDlgItem(box, IDCANCEL));
        driver.click(c.x, c.y); // delivered when the page ends
    };
    EXPECT_FALSE(printer.Print(page, out, false));
    EXPECT_EQ(printer.GetError(), SP_APPABORT);
    // Page 2 is not even asked for, but EndDocument and EndPrinting still run, so a print-out can
    // rely on them for its clean-up after a cancel.
    const std::vector<std::string> expected = {"GetDialogInfo", "BeginPrinting", "BeginDocument 1-2",
                                               "HasPage 1",     "PrintPage 1",   "EndDocument",
                                               "EndPrinting"};
    EXPECT_EQ(out.calls, expected);
    EXPECT_TRUE(filesIn(root + "/out").empty());
    EXPECT_TRUE(filesIn(root + "/tmp").empty());
    ASSERT_EQ(driver.printedJobs().size(), 1u);
    EXPECT_TRUE(driver.printedJobs()[0].aborted);
    EXPECT_TRUE(platform::owl::messageBoxes().empty()) << "a cancelled job is no error";
    EXPECT_TRUE(page->IsWindowEnabled());
    EXPECT_EQ(progressBox(), nullptr);
}

TEST_F(PrinterTest, QuittingDuringAJobEndsItAndKeepsTheQuit) {
    TPrinter printer(&app);
    TwoPages out(printer);
    out.duringPage = [&](int p) {
        if (p == 1)
            PostQuitMessage(3);
    };
    EXPECT_FALSE(printer.Print(page, out, false));
    EXPECT_EQ(printer.GetError(), SP_APPABORT);
    // The quit stops the job but stays pending, so that the application's own message loop can
    // still end.
    EXPECT_TRUE(driver.quitPending());
    EXPECT_TRUE(filesIn(root + "/out").empty());
    EXPECT_TRUE(platform::owl::messageBoxes().empty());
    // The quit has served its purpose and must not reach a later message loop.
    platform::win::clearQueue();
}

TEST_F(PrinterTest, ThePromptShowsWhereThePagesGoAndCanCancel) {
    struct Case {
        const char* name;
        UINT key;
        bool printed;
    };
    const Case cases[] = {{"OK prints", VK_RETURN, true}, {"Cancelar prints nothing", VK_ESCAPE, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the folder: saving makes it again, and filesIn gives an empty
        // list when it is missing.
        fs::remove_all(root + "/out");
        TPrinter printer(&app);
        TwoPages out(printer);
        std::string device, port;
        bool keyed = false;
        driver.backend().setIdleHandler([&] {
            HWND prompt = nullptr;
            for (HWND h : platform::win::allWindows())
                if (IsWindowVisible(h) && GetDlgItem(h, TPrintDialog::kPortId))
                    prompt = h;
            // The handler can run again while the prompt is still visible; the flag keeps it to
            // one key press.
            if (keyed || !prompt)
                return false;
            device = GetWindowTextString(GetDlgItem(prompt, TPrintDialog::kDeviceId));
            port = GetWindowTextString(GetDlgItem(prompt, TPrintDialog::kPortId));
            keyed = true;
            driver.key(c.key);
            return true;
        });
        EXPECT_EQ(printer.Print(page, out, true), c.printed);
        driver.backend().setIdleHandler(nullptr);
        EXPECT_TRUE(keyed);
        EXPECT_EQ(device, "PDF");
        EXPECT_EQ(port, root + "/out");
        EXPECT_EQ(filesIn(root + "/out").size(), c.printed ? 1u : 0u);
        // Cancelling the prompt ends the job before BeginPrinting, so the page range is all that
        // was asked for.
        if (!c.printed) {
            EXPECT_EQ(out.calls, std::vector<std::string>{"GetDialogInfo"});
        }
    }
}

TEST_F(PrinterTest, ASecondJobDuringAJobIsRefused) {
    // Two printer objects are used because the rule of one job at a time holds across printers,
    // not just within one.
    TPrinter printer(&app), other(&app);
    TwoPages out(printer), inner(other);
    // Starts as true, so the check below fails if the nested call was never made.
    bool nested = true;
    out.duringPage = [&](int p) {
        if (p == 1)
            nested = other.Print(page, inner, false);
    };
    EXPECT_TRUE(printer.Print(page, out, false));
    EXPECT_FALSE(nested);
    // The refusal comes before the first callback, and the outer job still prints both its pages.
    EXPECT_TRUE(inner.calls.empty());
    ASSERT_EQ(driver.printedJobs().size(), 1u);
    EXPECT_EQ(driver.printedJobs()[0].pages, 2);
}

TEST_F(PrinterTest, WithoutTheProgressTemplateTheJobStillPrints) {
    // The printer takes its templates from the application it was given, so the fixture's set does
    // not help here.
    ResourceSet none;
    TApplication bare("bare", &none);
    TPrinter printer(&bare);
    TwoPages out(printer);
    EXPECT_TRUE(printer.Print(page, out, false));
    ASSERT_EQ(driver.printedJobs().size(), 1u);
    EXPECT_EQ(driver.printedJobs()[0].pages, 2);
}

TEST_F(PrinterTest, AFailedJobIsReportedToTheUser) {
    // The folder of the setting is a file, and so is the home folder: nowhere to save.
    std::ofstream(root + "/blocker") << "x";
    usePrinterSetting(root + "/blocker/sub");
    setenv("HOME", (root + "/blocker").c_str(), 1);
    TPrinter printer(&app);
    TwoPages out(printer);
    // The error box is modal, so Print would wait without this key. The list also keeps boxes that
    // were closed, hence the test for a live window.
    driver.backend().setIdleHandler([&] {
        // Dismiss the box when it shows.
        for (const auto& b : platform::owl::messageBoxes())
            if (b.box && IsWindow(b.box)) {
                driver.key(VK_RETURN);
                return true;
            }
        return false;
    });
    EXPECT_FALSE(printer.Print(page, out, false));
    driver.backend().setIdleHandler(nullptr);
    EXPECT_EQ(printer.GetError(), SP_ERROR);
    // This has to stop the test on an empty list, because back() needs an element.
    ASSERT_FALSE(platform::owl::messageBoxes().empty());
    EXPECT_EQ(platform::owl::messageBoxes().back().caption, "Imprimir");
    // A failed job clears its temporary document away, whereas saveUnique on its own leaves it in
    // place.
    EXPECT_TRUE(filesIn(root + "/tmp").empty());
    setenv("HOME", (root + "/home").c_str(), 1);
}

} // namespace
} // namespace print_test
