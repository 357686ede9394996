#include "tools/korvbase/builder.h"

#include "screenlib/base/atlas.h"
#include "screenlib/base/base.h"
#include "tests/screenlib/base/base_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/packed_dib.h"

#include <cstdio>
#include <sys/wait.h>

namespace {
class Build : public DriveK {
protected:
    platform::Result<korvbase::BuildReport> buildFrom(const std::string& input, bool raw = false) {
        // Reading errors and build errors come back through the same result, so a test need not
        // know which of the two steps refused the input.
        auto s = korvbase::loadSources(input, raw);
        if (!s)
            return platform::Error{s.error()};
        return korvbase::buildBase(*s, {"K:\\", "data\\base\\korvelan.db"});
    }
    std::vector<std::string> baseFolder() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path("data/base")))
            names.push_back(e.path().filename().string());
        // A directory iterator promises no order, so the names are sorted before they are compared
        // with kFiles.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// In byte order, as baseFolder sorts: the capitals of the extensions come before the small d of
// db. Comparing the whole list also catches a leftover temporary file, whose name would end in
// "~".
const std::vector<std::string> kFiles = {"korvelan.CF", "korvelan.HF", "korvelan.OF", "korvelan.RF",
                                         "korvelan.db"};

TEST_F(Build, FolderOfDescriptionsInNameOrder) {
    // b.kd is written first but read second, because loadSources sorts by name. notes.txt has to
    // be passed over for its extension; read as a description it would fail the build.
    write("in/b.kd", "text 2 = \"two\";\nTCity 1 = 12, 2, 0, 1.30, 2.15;\n");
    write("in/a.kd", "text 1 = \"one\";\nTLand 12 = 1, 1, 0, 0;\n");
    write("in/notes.txt", "not a description");
    auto r = buildFrom(path("in"));
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->texts, 2);
    EXPECT_EQ(r->lands, 1);
    EXPECT_EQ(r->cities, 1);
    EXPECT_EQ(baseFolder(), kFiles);
    auto base = TBase::readBase("K:\\data\\base\\korvelan.db", "K:\\");
    ASSERT_TRUE(base);
    base->loadCmt();
    EXPECT_STREQ(base->getComment(1), "one");
    // The latitude 1.30 means 1 degree 30 minutes and is held in minutes: 60 + 30 = 90.
    EXPECT_EQ(base->cityList()->getObject(0)->latit, 90);
}

TEST_F(Build, FailureLeavesTheOldBaseAndNoTemporaryFiles) {
    write("in/a.kd", "text 1 = \"one\";\n");
    ASSERT_TRUE(buildFrom(path("in")));
    std::vector<std::string> before;
    for (const auto& f : kFiles)
        before.push_back(read("data/base/" + f));

    write("in/a.kd", "text 1 = \"changed\";\n"
                     "TKnObject H0 = \"T1\", 0, 0, 0, 0;\n"
                     "TCity 1 = 12,\n"
                     "   2, 0, 1.30, x.15;\n");
    auto r = buildFrom(path("in"));
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("a.kd:4: TCity 1: expected land"), std::string::npos) << r.error();
    EXPECT_EQ(baseFolder(), kFiles);
    for (std::size_t i = 0; i < kFiles.size(); ++i)
        EXPECT_EQ(read("data/base/" + kFiles[i]), before[i]) << kFiles[i];

    // The disk fills while the new files are written.
    write("in/a.kd", "text 1 = \"" + std::string(6000, 'x') + "\";\nHelpTopic T1 = PAR { \"x\" };\n");
    {
        FileSizeLimit full(4096);
        r = buildFrom(path("in"));
    }
    ASSERT_FALSE(r);
    EXPECT_EQ(baseFolder(), kFiles);
    for (std::size_t i = 0; i < kFiles.size(); ++i)
        EXPECT_EQ(read("data/base/" + kFiles[i]), before[i]) << kFiles[i];
}

TEST_F(Build, ErrorMessages) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"TWhatever X = 1;", "a.kd:1: unknown class 'TWhatever' (known: HelpTopic, TCity"},
        {"text 9000 = \"x\";", "a.kd:1: text 9000: the text number must be 0 to 7799"},
        {"text 1 = \"x\" \"y\";", "a.kd:1: text 1: unexpected text after the parameters"},
        {"\nTKnObject H = \"T\", 0, 0, IMG \"P\", 0;", "a.kd:2: TKnObject H: expected the picture list"},
        {"TKnObject H = 0,0,0,0,0;\nTKnObject H = 0,0,0,0,0;",
         "a.kd:2: TKnObject H: this name is given already"},
        {"text 1 = \"a\";\n\ntext 1 = \"b\";", "a.kd:3: text 1: this name is given already, at "},
        {"TLand BR = 1, 1, 0, 0;", "a.kd:1: TLand BR: expected the name as a decimal land code"},
        {"HelpTopic T1 = FONT { 0, \"A\", 0, 0, 0 };", "a.kd:1: HelpTopic T1: expected no FONT here"},
    };
    for (const auto& c : cases) {
        write("a.kd", c.text);
        auto r = buildFrom(path("a.kd"));
        ASSERT_FALSE(r) << c.text;
        // Position 0 means that the message starts with the full path and the expected words. What
        // follows is left open, such as the rest of the class list or the place where a name was
        // first given.
        EXPECT_EQ(r.error().find(root_ + "/" + c.message), 0u) << r.error();
    }
}

TEST_F(Build, TopicsWithoutMasterAreWarnedAbout) {
    // Both inputs build, each with one warning: the first has a topic but no master topic, the
    // second leaves 0 as the highest text number.
    write("a.kd", "HelpTopic T1 = PAR { \"x\" };");
    auto r = buildFrom(path("a.kd"));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->warnings.size(), 1u);
    EXPECT_NE(r->warnings[0].find("AAAAAA"), std::string::npos);
    write("a.kd", "text 0 = \"x\";");
    r = buildFrom(path("a.kd"));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->warnings.size(), 1u);
    EXPECT_NE(r->warnings[0].find("only text 0"), std::string::npos);
}

TEST_F(Build, Utf8UnlessTold) {
    // The accented letter is C3 A3 in UTF-8 and E3 in Windows-1252. A lone E3 before an o is not
    // valid UTF-8, so w.kd is refused unless raw is set. Both accepted readings must store the
    // single byte E3.
    write("u.kd", "text 1 = \"S\xC3\xA3o\";");
    write("w.kd", "text 1 = \"S\xE3o\";");
    EXPECT_FALSE(buildFrom(path("w.kd")));
    for (auto [file, raw] : {std::pair{"u.kd", false}, {"w.kd", true}}) {
        ASSERT_TRUE(buildFrom(path(file), raw)) << file;
        auto base = TBase::readBase("K:\\data\\base\\korvelan.db", "K:\\");
        ASSERT_TRUE(base);
        base->loadCmt();
        EXPECT_STREQ(base->getComment(1), "S\xE3o") << file;
    }
}

int run(const std::string& cmd) {
    // A run ended by a signal gives -1, which matches none of the exit codes expected below.
    const int status = std::system((cmd + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The tool's standard error and exit status, run headless; `timeout` only
// guards the test against a tool that waits for a person.
std::pair<int, std::string> runHeadless(const std::string& args) {
    const std::string cmd =
        "KORV_BACKEND=headless timeout 60 " + std::string(KORVBASE_EXE) + " " + args + " 2>&1 >/dev/null";
    std::string err;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return {-1, err};
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        err += buf;
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

// A picture the import cannot use fails the statement that named it, on
// standard error; the program's error box would wait for a click forever.
TEST_F(Build, UnusablePicturesAreErrorsNotBoxes) {
    write("img/bad.bmp", "not a bitmap");
    const auto frame = [](int side) {
        const auto bytes = platform::gdi::bmpFileFromPacked(testdib::packed24(side, side, 200, 0, 0));
        return std::string(bytes.begin(), bytes.end());
    };
    write("img/an00.bmp", frame(4));
    write("img/an01.bmp", frame(8));
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        // The button of tools/README.md, its pictures absent.
        {"# a button\n"
         "TMyButton BHOME = 10, 10, 40, 20, 1, 12, 0, 0, 0x25, 0, 0, \"img\\home.bmp\", 0, 0, 0,\n"
         "    24012, 0, 1, 1, 1, \"PAGE1\", \"img\\homep.bmp\", \"img\\homes.bmp\", 0, "
         "\"data\\sound\\click.wav\";\n",
         "a.kd:2: TMyButton BHOME: Cannot open bitmap file: img\\home.bmp\n"},
        {"text 1 = \"x\";\n\nTMyWindow W1 = 0, 0, 4, 4, 0, 0, 0, 0,\n 0, 0, 0, \"img\\bad.bmp\", 0, 0, 0;\n",
         "a.kd:3: TMyWindow W1: Cannot open bitmap file: img\\bad.bmp\n"},
        {"TMyWindow W2 = 0, 0, 4, 4, 0, 0, 0, 0, 0, 0, 0, \"img\\an**.bmp\", 0, 0, 0;\n",
         "a.kd:1: TMyWindow W2: Corrupt size file: img\\an01.bmp\n"},
    };
    for (const auto& c : cases) {
        write("a.kd", c.text);
        const auto [status, err] = runHeadless("--root " + root_ + " " + path("a.kd"));
        EXPECT_EQ(status, 1) << c.text;
        EXPECT_EQ(err, "korvbase: " + root_ + "/" + c.message);
        EXPECT_FALSE(std::filesystem::exists(path("data/base/korvelan.db")));
    }
}

TEST_F(Build, CommandLine) {
    write("in/a.kd", "text 1 = \"one\";\n");
    const std::string exe = KORVBASE_EXE;
    EXPECT_EQ(run(exe + " --root " + path("prog") + " " + path("in")), 0);
    EXPECT_TRUE(std::filesystem::exists(path("prog/data/base/korvelan.db")));
    EXPECT_TRUE(std::filesystem::exists(path("prog/data/base/korvelan.OF")));
    // The four backslashes are two in the command string, and the shell turns those into one, so
    // the program is given data\other.db.
    EXPECT_EQ(run(exe + " --root " + path("prog") + " --base data\\\\other.db " + path("in")), 0);
    EXPECT_TRUE(std::filesystem::exists(path("prog/data/other.HF")));
    write("in/a.kd", "text 1 = ;\n");
    EXPECT_EQ(run(exe + " --root " + path("prog") + " " + path("in")), 1);
    // An unknown option gives 2, while a faulty description or a missing input gives 1.
    EXPECT_EQ(run(exe + " --bogus"), 2);
    EXPECT_EQ(run(exe + " " + path("missing")), 1);
}
} // namespace

namespace {
// A build cut short between its renames leaves new companions beside the old
// base file: the reader refuses that set rather than mixing two builds.
TEST_F(Build, CompanionsOfAnotherBuildAreRefused) {
    write("in/a.kd", "text 1 = \"old\";\n");
    ASSERT_TRUE(buildFrom(path("in")));
    const std::string oldBase = read("data/base/korvelan.db");
    write("in/a.kd", "text 1 = \"new\";\n");
    ASSERT_TRUE(buildFrom(path("in")));
    ASSERT_TRUE(TBase::readBase("K:\\data\\base\\korvelan.db", "K:\\"));
    write("data/base/korvelan.db", oldBase);
    EXPECT_EQ(TBase::readBase("K:\\data\\base\\korvelan.db", "K:\\"), nullptr);
    // The base file alone, as an older tool left it (no mark), is refused too
    // beside marked companions; unmarked companions are read as before.
    write("data/base/korvelan.db", oldBase.substr(0, oldBase.size() - 32));
    EXPECT_EQ(TBase::readBase("K:\\data\\base\\korvelan.db", "K:\\"), nullptr);
    for (const char* ext : {"CF", "HF", "OF", "RF"}) {
        const std::string name = std::string("data/base/korvelan.") + ext;
        const std::string bytes = read(name);
        write(name, bytes.substr(0, bytes.size() - 32));
    }
    auto base = TBase::readBase("K:\\data\\base\\korvelan.db", "K:\\");
    ASSERT_TRUE(base);
    base->loadCmt();
    EXPECT_STREQ(base->getComment(1), "new");
}
} // namespace
