// The settings and message file readers of the start-up.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screenlib/screens/mainframe_files.h"

namespace {

// The key must stand at the very start of the text, in any case, and the value is what follows the
// equals sign up to the line end. Blanks around it and closing backslashes are dropped, so "D:\"
// gives "D:" and a value of backslashes alone gives an empty folder.
TEST(SettingsFile, DataFolderFromTheCdPathKey) {
    struct Case {
        const char* text;
        const char* folder;
    } cases[] = {
        {"CdPath = D:\\\r\n", "D:"},
        {"cdpath=E:\\PROG\\DATA", "E:\\PROG\\DATA"},
        {"cdpath=D:", "D:"},
        {"CDPATH\t=\t C:\\KORV\\ \r\n", "C:\\KORV"},
        // Digits and further lines stay out of the way.
        {"CdPath = C:\\DISC2\\\r\nOther = 1\r\n", "C:\\DISC2"},
        {"CdPath=C:\\A B\\\nmore", "C:\\A B"},
        {"CdPath anything here = D:\\X", "D:\\X"},
        {"CdPath = d:\\", "d:"},
        // No usable key or value.
        {" CdPath = D:\\", ""},
        {"DataPath = D:\\", ""},
        {"CdPath D:\\", ""},
        {"CdPath =   \r\n", ""},
        {"CdPath = \\\\", ""},
        {"CdPa", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settingsDataFolder(c.text), c.folder) << c.text;
}

// Feeds the text in pieces of the given size and collects the lines. The last piece may be
// shorter, as substr stops at the end of the text.
std::vector<std::string> splitInPieces(const std::string& text, std::size_t piece,
                                       std::size_t maxLength = 250) {
    std::vector<std::string> lines;
    MessageLineSplitter s(maxLength, [&](const std::string& l) {
        lines.push_back(l);
        return true;
    });
    for (std::size_t i = 0; i < text.size(); i += piece)
        s.feed(std::string_view(text).substr(i, piece));
    // Hands over a last line that has no line end; without this call "last without end" would be
    // lost.
    s.finish();
    return lines;
}

// A piece size of 1 or 2 puts a CR and its LF into different calls, so the splitter has to
// remember the CR between them.
TEST(MessageFile, LinesDoNotDependOnHowTheBytesArrive) {
    const std::string text = "3\r\nfirst\r\n\r\nthird line\r\nlast without end";
    const std::vector<std::string> want = {"3", "first", "", "third line", "last without end"};
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, text.size()})
        EXPECT_EQ(splitInPieces(text, piece), want) << "pieces of " << piece;
}

TEST(MessageFile, LineEndsAndLongLines) {
    // CR, CR LF and CR CR each end one line; a lone LF is a byte of its line,
    // so the messages after it keep their numbers.
    EXPECT_EQ(splitInPieces("a\rb\nc\r\nd\r\re", 1), (std::vector<std::string>{"a", "b\nc", "d", "e"}));
    EXPECT_EQ(splitInPieces("\nx\r\n\ny\r\n\r\n", 1), (std::vector<std::string>{"\nx", "\ny", ""}));
    EXPECT_EQ(splitInPieces("a\r\n", 1), (std::vector<std::string>{"a"}));
    EXPECT_EQ(splitInPieces("\r\n\r\n", 1), (std::vector<std::string>{"", ""}));
    const std::string longLine(300, 'x');
    EXPECT_EQ(splitInPieces(longLine + "\r\nnext", 64),
              (std::vector<std::string>{std::string(250, 'x'), "next"}));
}

// The callback returns false on the second line; feed passes that on, and neither it nor finish
// delivers "c".
TEST(MessageFile, ReadingStopsWhenAsked) {
    std::vector<std::string> lines;
    MessageLineSplitter s(250, [&](const std::string& l) {
        lines.push_back(l);
        return lines.size() < 2;
    });
    EXPECT_FALSE(s.feed("a\r\nb\r\nc\r\n"));
    s.finish();
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
}

// A line that never ends stops the reading once it has run far past any
// message, instead of keeping the reader busy to the end of a huge file.
TEST(MessageFile, AnEndlessLineEndsTheReading) {
    std::vector<std::string> lines;
    MessageLineSplitter s(250, [&](const std::string& l) {
        lines.push_back(l);
        return true;
    });
    EXPECT_TRUE(s.feed("3\r\na\r\n"));
    const std::string block(4096, 'x');
    bool going = true;
    std::size_t fed = 0;
    while (going && fed < (std::size_t{1} << 24)) {
        going = s.feed(block);
        fed += block.size();
    }
    EXPECT_FALSE(going);
    EXPECT_LE(fed, MessageLineSplitter::kMaxLineRun + block.size());
    s.finish();
    EXPECT_EQ(lines, (std::vector<std::string>{"3", "a", std::string(250, 'x')}));
    // A long line that does end is still a line.
    EXPECT_EQ(splitInPieces(std::string(40000, 'y') + "\r\nnext\r\n", 4096),
              (std::vector<std::string>{std::string(250, 'y'), "next"}));
}

// Reads the leading number and ignores what follows it. No number or a negative one counts as 0,
// and larger values are held at 32767.
TEST(MessageFile, CountLine) {
    struct Case {
        const char* line;
        int count;
    } cases[] = {
        {"3", 3}, {" 12", 12}, {"7 messages", 7}, {"0", 0},         {"-4", 0},
        {"", 0},  {"x", 0},    {"+5", 5},         {"99999", 32767},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageCount(c.line), c.count) << c.line;
}

} // namespace
