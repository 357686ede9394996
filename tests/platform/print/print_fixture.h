#pragma once
// A private tree for printed documents: HOME, the documents folder, TMPDIR
// and the "printer" setting all point inside it, the headless driver runs
// (it records the jobs), and helpers read the PDF files back.

#include "platform/backend/headless/driver.h"
#include "platform/print/output.h"
#include "platform/print/print_log.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace print_test {

namespace fs = std::filesystem;

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/korv-print-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root = tmpl;
        fs::create_directories(root + "/home");
        fs::create_directories(root + "/tmp");
        fs::create_directories(root + "/out");
        setenv("HOME", (root + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("KORV_CONFIG", (root + "/platform.ini").c_str(), 1);
        setenv("TMPDIR", (root + "/tmp").c_str(), 1);
        unsetenv("XDG_DOCUMENTS_DIR");
        usePrinterSetting(root + "/out");
    }
    void TearDown() override {
        platform::print::setSpooler(nullptr);
        unsetenv("KORV_PRINTER");
        unsetenv("TMPDIR");
        platform::reloadSettings();
        fs::remove_all(root);
    }

    void usePrinterSetting(const std::string& value) {
        setenv("KORV_PRINTER", value.c_str(), 1);
        platform::reloadSettings();
    }

    // Regular files in a folder, sorted.
    static std::vector<std::string> filesIn(const std::string& folder) {
        std::vector<std::string> out;
        if (fs::is_directory(folder))
            for (const auto& e : fs::directory_iterator(folder))
                if (e.is_regular_file())
                    out.push_back(e.path().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string readAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Page objects of a PDF ("/Type /Page", not "/Type /Pages").
    static int pageObjects(const std::string& pdf) {
        int n = 0;
        const std::string key = "/Type /Page";
        for (std::size_t p = pdf.find(key); p != std::string::npos; p = pdf.find(key, p + 1))
            n += p + key.size() < pdf.size() && pdf[p + key.size()] != 's';
        return n;
    }
    // The page count pdfinfo reports, or -1 when pdfinfo is not installed.
    static int pdfinfoPages(const std::string& path) {
        if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0)
            return -1;
        std::string cmd = "pdfinfo '" + path + "' 2>/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p)
            return -1;
        char line[512];
        int pages = 0;
        while (fgets(line, sizeof line, p))
            std::sscanf(line, "Pages: %d", &pages);
        pclose(p);
        return pages;
    }
    // A PDF file of `pages` pages, by its page objects and by pdfinfo when there is one.
    static void expectPdf(const std::string& path, int pages) {
        const std::string bytes = readAll(path);
        ASSERT_GE(bytes.size(), 5u) << path;
        EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
        EXPECT_EQ(pageObjects(bytes), pages);
        const int info = pdfinfoPages(path);
        static bool told = false;
        if (info < 0 && !told)
            std::printf(
                "[  NOTE    ] pdfinfo is not installed: page counts are checked by page objects only\n");
        told = true;
        if (info >= 0) {
            EXPECT_EQ(info, pages);
        }
    }

    std::string root;
    platform::backend::headless::Driver driver;
};

// A spooler that keeps what it was given, or refuses.
class FakeSpooler : public platform::print::Spooler {
public:
    bool queueExists = true;
    bool refuse = false;
    struct Submitted {
        std::string queue, title, bytes;
    };
    std::vector<Submitted> submitted;
    std::vector<std::string> asked;

    bool hasQueue(const std::string& queue) override {
        asked.push_back(queue);
        return queueExists;
    }
    platform::Result<int> submit(const std::string& queue, const std::string& path,
                                 const std::string& title) override {
        if (refuse)
            return platform::fail("the printer is off");
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        submitted.push_back({queue, title, s.str()});
        return static_cast<int>(submitted.size());
    }
};

} // namespace print_test
