/*
 * Checks how the print output layer turns a printer setting into a queue or a folder, finds the
 * documents folder, builds a file stem from a title and stores a finished document, and how texts
 * are put into dialog templates. The tests that touch the file system use the fixture's private
 * tree and change its folders and environment step by step, so the order of lines within a test
 * matters. The stem and template tests are plain tables that need no fixture.
 */
#include "print_fixture.h"

#include "platform/owl/printdialog.h"

#include <sys/stat.h>

namespace print_test {
namespace {

using platform::print::destinationFor;
using platform::print::documentsFolder;
using platform::print::fileStem;
using platform::print::saveUnique;

TEST_F(PrintTest, SettingNamesAFolderOrAQueue) {
    struct Case {
        const char* setting;
        std::string queue, folder;
    };
    // A setting that names no folder ends up here: the fixture clears XDG_DOCUMENTS_DIR and writes
    // no user-dirs file.
    const std::string home = root + "/home";
    const Case cases[] = {
        {"", "", home},
        {"/srv/prints/", "", "/srv/prints"},
        {"/", "", "/"},
        {"Laser_2", "Laser_2", home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        auto d = destinationFor(c.setting);
        EXPECT_EQ(d.queue, c.queue);
        EXPECT_EQ(d.folder, c.folder);
    }
}

TEST_F(PrintTest, DocumentsFolderFromEnvironmentThenUserDirsThenHome) {
    EXPECT_EQ(documentsFolder(), root + "/home");
    // The user-dirs file counts only when its folder is there.
    fs::create_directories(root + "/config");
    std::ofstream(root + "/config/user-dirs.dirs") << "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n";
    EXPECT_EQ(documentsFolder(), root + "/home");
    fs::create_directories(root + "/home/Documentos");
    EXPECT_EQ(documentsFolder(), root + "/home/Documentos");
    // The variable wins over the user-dirs file even though this folder was not made, and its
    // trailing slash is dropped.
    setenv("XDG_DOCUMENTS_DIR", (root + "/docs/").c_str(), 1);
    EXPECT_EQ(documentsFolder(), root + "/docs");
    unsetenv("XDG_DOCUMENTS_DIR");
}

TEST(FileStem, KeepsOnlyPlainLettersAndDigits) {
    struct Case {
        std::string title, stem;
    };
    // A run of other characters becomes one dash and none stays at either end, so
    // "../../etc/passwd" gives "etc-passwd". A byte above 127 counts as such a character. A title
    // with nothing left gets the fixed stem, and a long one is cut at 40.
    const Case cases[] = {
        {" ", "impressao"},
        {"", "impressao"},
        {"Mapa astral", "Mapa-astral"},
        {"../../etc/passwd", "etc-passwd"},
        {".hidden", "hidden"},
        {"Previs\xE3o di\xE1ria", "Previs-o-di-ria"},
        {"a/b\\c:d*e?f", "a-b-c-d-e-f"},
        {std::string(60, 'x'), std::string(40, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileStem(c.title), c.stem) << c.title;
}

TEST_F(PrintTest, SavingNeverReplacesAFile) {
    const std::string out = root + "/out/new/deeper"; // made on the way
    const platform::rtl::LocalDateTime when{2024, 3, 7, 9, 5, 2, 4};
    // The mask belongs to the whole process, so it is set to a known value for the mode check and
    // put back at the end.
    const mode_t oldMask = ::umask(022);
    auto make = [&](const std::string& bytes) {
        // The length names the file, so the texts must differ in length: "one" is doc-3, "second"
        // is doc-6.
        std::string tmp = root + "/tmp/doc-" + std::to_string(bytes.size());
        std::ofstream(tmp, std::ios::binary) << bytes;
        fs::permissions(tmp, fs::perms::owner_read | fs::perms::owner_write); // as mkstemp makes it
        return tmp;
    };
    auto first = saveUnique(make("one"), out, "job", when);
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(*first, out + "/job-20240307-090502.pdf");
    auto second = saveUnique(make("second"), out, "job", when);
    ASSERT_TRUE(second) << second.error();
    EXPECT_EQ(*second, out + "/job-20240307-090502-2.pdf");
    // The temporary file has owner bits only, so the read bit for others shows that saving changed
    // the mode.
    EXPECT_EQ(fs::status(*first).permissions() & fs::perms::others_read, fs::perms::others_read)
        << "saved with the usual mode (umask 022 in the test)";
    EXPECT_EQ(readAll(*first), "one");
    EXPECT_EQ(readAll(*second), "second");
    // The finished documents were moved, not copied.
    EXPECT_TRUE(filesIn(root + "/tmp").empty());

    // A folder that cannot be made keeps the document where it was.
    std::ofstream(root + "/out/plainfile") << "x";
    std::string tmp = make("three");
    EXPECT_FALSE(saveUnique(tmp, root + "/out/plainfile/sub", "job", when));
    EXPECT_TRUE(fs::exists(tmp));
    ::umask(oldMask);
}

TEST(FillIn, TemplateTextsAreNeverFormats) {
    using platform::owl::fillIn;
    struct Case {
        std::string pattern;
        std::vector<std::string> texts;
        int number;
        std::string out;
    };
    // Each %s takes the next text, and a missing one gives nothing: "%s %s %s" with one text
    // leaves "a" and two blanks. Unknown sequences and a lone % stay as written. Inserted text is
    // not scanned again, so "%s%d" survives despite the 7.
    const Case cases[] = {
        {"'%s' em", {" "}, 0, "' ' em"},
        {"%s em %s", {"PDF", "/home/u"}, 0, "PDF em /home/u"},
        {"Now printing Page %d of", {}, 12, "Now printing Page 12 of"},
        {"%s %s %s", {"a"}, 0, "a  "},
        {"100%% %n %x %", {"unused"}, 0, "100% %n %x %"},
        {"%s", {"%s%d"}, 7, "%s%d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fillIn(c.pattern, c.texts, c.number), c.out) << c.pattern;
}

} // namespace
} // namespace print_test
