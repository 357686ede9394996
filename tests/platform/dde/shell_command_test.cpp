/*
 * Feeds command strings to the parser and compares the names and arguments it returns, then checks
 * that malformed text is refused as a whole.
 */
#include "platform/dde/shell_command.h"

#include <gtest/gtest.h>

using platform::dde::parseShellCommands;

namespace {

struct ParseCase {
    const char* text;
    std::vector<std::pair<std::string, std::vector<std::string>>> expected;
};

TEST(ShellCommand, ParsesCommandsAndArguments) {
    // Two rows differ by little: a command without parentheses has no arguments, while "[B()]" has
    // one, the empty string. Blanks around an unquoted argument are dropped, but those inside
    // quotes stay.
    const ParseCase cases[] = {
        {"[CreateGroup(Korvelanta)]", {{"CreateGroup", {"Korvelanta"}}}},
        {"[AddItem(C:\\KORV\\VEXMOOR.EXE,Hor\xF3scopo)]",
         {{"AddItem", {"C:\\KORV\\VEXMOOR.EXE", "Hor\xF3scopo"}}}},
        {"[ExitProgman(0)]", {{"ExitProgman", {"0"}}}},
        {"[ExitProgman]", {{"ExitProgman", {}}}},
        {" [A( x , y )] [B()]", {{"A", {"x", "y"}}, {"B", {""}}}},
        // Quotes keep commas and brackets; unquoted brackets end only at ")]".
        {"[AddItem(\"C:\\A,B\\P.EXE\",\" Title (1)\")]", {{"AddItem", {"C:\\A,B\\P.EXE", " Title (1)"}}}},
        {"[DeleteItem(Korv (demo))]", {{"DeleteItem", {"Korv (demo)"}}}},
        {"[ShowGroup(G,1)][DeleteItem(T)]", {{"ShowGroup", {"G", "1"}}, {"DeleteItem", {"T"}}}},
        {"", {}},
    };
    for (const ParseCase& c : cases) {
        auto parsed = parseShellCommands(c.text);
        ASSERT_TRUE(parsed.ok()) << c.text;
        // The count is asserted, not just expected, because the loop indexes the parsed list by
        // the expected size.
        ASSERT_EQ(parsed->size(), c.expected.size()) << c.text;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ((*parsed)[i].name, c.expected[i].first) << c.text;
            EXPECT_EQ((*parsed)[i].args, c.expected[i].second) << c.text;
        }
    }
}

TEST(ShellCommand, RejectsMalformedText) {
    // In turn: no brackets, no closing bracket, no closing parenthesis, no name, an open quote,
    // and text after the last command.
    for (const char* text :
         {"CreateGroup(X)", "[CreateGroup(X)", "[CreateGroup(X]", "[(X)]", "[A(\"x)]", "[A(x)] junk"}) {
        EXPECT_FALSE(parseShellCommands(text).ok()) << text;
    }
}

} // namespace
