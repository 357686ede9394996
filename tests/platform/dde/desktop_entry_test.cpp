/*
 * Checks desktop entry text in both directions: argument lists become Exec values and parse back
 * unchanged, escaped values survive a write and a read, and the reader picks its keys out of text
 * with other groups and broken lines.
 */
#include "platform/dde/desktop_entry.h"

#include <gtest/gtest.h>

using namespace platform::dde;

namespace {

TEST(DesktopEntry, ExecQuotesArgumentsThatNeedIt) {
    struct Case {
        std::vector<std::string> argv;
        std::string exec; // as written in the file
    };
    const Case cases[] = {
        {{"/opt/korv/vexmoor"}, "/opt/korv/vexmoor"},
        // A blank must not split the path; the quoting backslash is doubled by
        // the string escape.
        {{"/home/u/My Games/vexmoor"}, "\"/home/u/My Games/vexmoor\""},
        {{"/a/$HOME`x`\"q\""}, "\"/a/\\\\$HOME\\\\`x\\\\`\\\\\"q\\\\\"\""},
        {{"/a/b", "100%", ""}, "/a/b 100%% \"\""},
        {{"/a/50% off", "%%"}, "\"/a/50%% off\" %%%%"},
        {{"/a/it's;rm -rf"}, "\"/a/it's;rm -rf\""},
    };
    for (const Case& c : cases) {
        // Both directions are checked from the same row, so a quoting rule changed in the writer
        // alone or in the parser alone fails here.
        EXPECT_EQ(execValue(c.argv), c.exec);
        EXPECT_EQ(execArguments(c.exec), c.argv) << c.exec;
    }
}

TEST(DesktopEntry, ValuesCannotAddKeysOrLines) {
    // The blanks at both ends must come out as \s, since the reader trims plain blanks around a
    // value, as the " Name = Inside " line below shows.
    const std::string hostile = " Title\nExec=/bin/evil\r\\n ";
    const std::string file = writeDesktopEntry({{"Name", escapeValue(hostile)}, {"Type", "Application"}});
    EXPECT_EQ(file, "[Desktop Entry]\nName=\\sTitle\\nExec=/bin/evil\\r\\\\n\\s\nType=Application\n");
    auto keys = readDesktopEntry(file);
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys["Name"], hostile);
    EXPECT_EQ(keys.count("Exec"), 0u);
}

TEST(DesktopEntry, ReaderSkipsOtherGroupsAndJunk) {
    const std::string text =
        "# comment\nName=outside\n[Desktop Entry]\n Name = Inside \nno equals\n=empty key\n"
        "Path=C:\\x\n[Desktop Action New]\nName=action\n";
    auto keys = readDesktopEntry(text);
    // Only Name and Path inside the main group count; a line without an equals sign and one with
    // an empty key add nothing.
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys["Name"], "Inside");
    EXPECT_EQ(keys["Path"], "C:\\x"); // not an escape: kept
}

} // namespace
