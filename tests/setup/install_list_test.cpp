/*
 * Checks which of the three lists each line of an install list lands in, and what becomes of text
 * that ends early. The parser is fed strings built by crlf, with raw bytes appended where a case
 * needs a broken line end. One test goes through drive E instead, because startState finds the
 * list from the program's own path. The last test puts licence text through a splitter with its
 * own length limits.
 */
#include "setup/install_list.h"

#include "setup/setup_state.h"
#include "setup_fixture.h"

using setup::InstallList;
using setup_test::crlf;

namespace {

using Lines = std::vector<std::string>;

struct ListCase {
    const char* name;
    std::string text;
    // Given in this order in every row, whatever the order in the text: "leading parts" has ++S
    // before ++F, yet lists f before s.
    Lines messages, files, systemFiles;
};

TEST(InstallList, SectionsAndMarkers) {
    // Lines ahead of the first marker or after the end marker go nowhere, and spaces around a line
    // are kept. In "CR without LF" the c stands where the LF would be, so "ab\rcd" gives ab and d.
    const ListCase cases[] = {
        {"sections",
         crlf({"before", "++MESSAGES;", "Grupo", " C:\\KORV ", "T\xEDtulo", "++FILES;", "A.EXE",
               "DATA\\B.DAT", "++SYSFILES;", "SYS\\C.DLL", "++END;", "after"}),
         {"Grupo", " C:\\KORV ", "T\xEDtulo"},
         {"A.EXE", "DATA\\B.DAT"},
         {"SYS\\C.DLL"}},
        // An empty line is a leading part of every marker: the first, messages.
        {"empty line", crlf({"++FILES;", "A.EXE", "", "B.EXE", "++END;"}), {"B.EXE"}, {"A.EXE"}, {}},
        {"leading parts", crlf({"++", "m", "++S", "s", "++F", "f", "++E", "x"}), {"m"}, {"f"}, {"s"}},
        // Longer than a marker, or another case: an ordinary line.
        {"not markers",
         crlf({"++MESSAGES;", "++MESSAGES;x", "++files;", "++END;"}),
         {"++MESSAGES;x", "++files;"},
         {},
         {}},
        // "++END;" without its CR is no line: the list ends where the CRs end.
        {"end without CR", crlf({"++MESSAGES;", "a"}) + "++END;", {"a"}, {}, {}},
        {"last line without CR", crlf({"++MESSAGES;", "a"}) + "b", {"a"}, {}, {}},
        {"CR as the last byte", "++MESSAGES;\r\na\r", {"a"}, {}, {}},
        // The byte after a CR is skipped whatever it is.
        {"CR without LF", "++MESSAGES;\r\nab\rcd\r\n", {"ab", "d"}, {}, {}},
        {"zero byte ends the text",
         std::string("++MESSAGES;\r\na\r\nb") + '\0' + "c\r\nd\r\n",
         {"a"},
         {},
         {}},
        {"nothing", "", {}, {}, {}},
    };
    for (const ListCase& c : cases) {
        const InstallList list = InstallList::parse(c.text);
        EXPECT_EQ(list.messages(), c.messages) << c.name;
        EXPECT_EQ(list.files(), c.files) << c.name;
        EXPECT_EQ(list.systemFiles(), c.systemFiles) << c.name;
    }
}

TEST(InstallList, MessagesBeyondTheListAreMissing) {
    const InstallList list = InstallList::parse(crlf({"++MESSAGES;", "zero", "one", "two", "++FILES;"}));
    ASSERT_EQ(list.messageCount(), 3u);
    EXPECT_EQ(*list.message(2), "two");
    // Three messages have the indexes 0 to 2. Beyond them message() gives a null pointer, which a
    // caller must test before use, while text() gives an empty string.
    EXPECT_EQ(list.message(3), nullptr);
    EXPECT_EQ(list.text(16), "");
}

class InstallListFile : public setup_test::DrivesTest {};

TEST_F(InstallListFile, ReadBesideTheProgram) {
    put("e/SETUP/data/install.lst", crlf({"++MESSAGES;", "Grupo", "++FILES;", "A.EXE", "++END;"}));
    const setup::SetupState state = setup::startState("e:\\setup\\install.exe");
    EXPECT_EQ(state.setupFolder, "E:\\SETUP\\");
    EXPECT_EQ(state.list.messages(), Lines{"Grupo"});
    EXPECT_EQ(state.list.files(), Lines{"A.EXE"});
    // Without a folder in the program path there is no place to look, and the list comes out
    // empty.
    EXPECT_EQ(setup::startState("INSTALL.EXE").list.messageCount(), 0u);

    const InstallList missing = InstallList::read("E:\\OTHER\\data\\install.lst");
    EXPECT_EQ(missing.messageCount(), 0u);
    EXPECT_TRUE(missing.files().empty());
}

TEST(LicenceText, LinesOfOneTo519Bytes) {
    // The limit is exact: 519 bytes are kept, and a line of 520 is dropped whole, not cut. Empty
    // lines and a tail without CR are dropped too.
    const std::string longest(519, 'x'), tooLong(520, 'y');
    const auto lines = setup::licenceLines(crlf({"first", "", longest, tooLong, "last"}) + "no CR");
    EXPECT_EQ(lines, (Lines{"first", longest, "last"}));
}

} // namespace
