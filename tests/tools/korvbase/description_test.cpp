/*
 * Checks the steps that come before anything is stored in a base: parseDescriptions cuts text into
 * statements, convertMarkup turns braced tags into control bytes, and importTopic makes a
 * HelpTopic from a parameter list. Tables pair each input with the exact output or with words from
 * the refusal. Positions count characters within a statement's parameters, and the statement
 * itself turns them back into lines of the file.
 */
#include "tools/korvbase/description.h"
#include "tools/korvbase/topic_import.h"

#include <gtest/gtest.h>

namespace {
using korvbase::parseDescriptions;

TEST(Descriptions, StatementsSpanLinesAndKeepTheirLines) {
    auto st = parseDescriptions("# header\n"
                                "text 1 = \"a; b\";  # the ';' inside quotes stays\n"
                                "TLand 55 =\n"
                                "   12, 1,\n"
                                "   -180, 0 ;\n"
                                "TKnObject \"H 1\" = 0;",
                                "f.kd");
    ASSERT_TRUE(st) << st.error();
    ASSERT_EQ(st->size(), 3u);
    EXPECT_EQ((*st)[0].cls, "text");
    // The parameters begin right after the '=', blank included. The ';' inside the quotes does not
    // end the statement, and the one in the remark behind it starts no new one.
    EXPECT_EQ((*st)[0].params, " \"a; b\"");
    EXPECT_EQ((*st)[1].line, 3);
    EXPECT_EQ((*st)[1].params, "    12, 1,    -180, 0 ");
    EXPECT_EQ((*st)[1].lineAt(10), 4);
    EXPECT_EQ((*st)[1].lineAt(18), 5);
    EXPECT_EQ((*st)[1].where(18), "f.kd:5: TLand 55: ");
    // Quotes let a name hold a blank and are not part of the name.
    EXPECT_EQ((*st)[2].name, "H 1");
}

TEST(Descriptions, ErrorsNameFileLineAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"text 1 = \"a\"", "f.kd:1: text 1: the statement does not end with ';'"},
        {"\n\ntext 1 = \"a;\n", "f.kd:3: text 1: a quoted text is not closed"},
        {"text 1 \"a\";", "f.kd:1: text 1: expected '=' after the name"},
        {"\n= 5;", "f.kd:2: expected a class name, found '='"},
        {"TLand = 5;", "f.kd:1: TLand: expected the object's name (a word or a quoted text)"},
        {"TLand \"55 = 5;", "f.kd:1: TLand: the name's closing '\"' is missing"},
    };
    // The whole message is compared. It names as much as was read before the fault: the place
    // alone, then the class, then the class and the name.
    for (const auto& c : cases) {
        auto st = parseDescriptions(c.text, "f.kd");
        ASSERT_FALSE(st) << c.text;
        EXPECT_EQ(st.error(), c.message);
    }
}

TEST(TopicMarkup, Table) {
    // A code is the byte 01, a code number and one argument, with FF where the tag takes none.
    // Colours are stored one higher, so {color 15} ends in 10 hex, which is 16. Jumps and popups
    // carry the number of their reference, counted from 1. The literals are split before a and b
    // because these letters are hex digits and would be drawn into the escape before them.
    struct Case {
        const char* in;
        const char* out; // null: refused
    } cases[] = {
        {"plain", "plain"},
        {"{b}x{/b}{i}y{/i}", "\x01\x0D\xFFx\x01\x0E\xFF\x01\x10\xFFy\x01\x11\xFF"},
        {"{color 0}{color 15}", "\x01\x09\x01\x01\x09\x10"},
        {"{font 1}{size 20}{tab}{pic 2}", "\x01\x0B\x01\x01\x0C\x14\x01\x12\xFF\x01\x13\x02"},
        {"{lb}{q}}", "{\"}"},
        {"{code 10 5}", "\x01\x0A\x05"},
        {"{jump T2}a{end}{popup P}b{end}", "\x01\x01\x01"
                                           "a\x01\x08\xFF\x01\x02\x02"
                                           "b\x01\x08\xFF"},
        {"{font 0}", nullptr}, // font 0 is the default and has no code
        {"{color -1}", nullptr},
        {"{size 200}", nullptr},
        {"{bold}", nullptr},
        {"{b", nullptr},
        {"{jump}", nullptr},
        {"\x01\x09\x02", nullptr},
    };
    for (const auto& c : cases) {
        // A fresh topic for each case makes the reference numbers start at 1 again.
        HelpTopic t;
        std::string out, what;
        const bool ok = korvbase::convertMarkup(c.in, t, out, what);
        EXPECT_EQ(ok, c.out != nullptr) << c.in;
        if (ok) {
            EXPECT_EQ(out, c.out) << c.in;
        } else {
            EXPECT_FALSE(what.empty());
        }
    }
    // Two jumps in one text share the topic's table. getRef counts from 0 but the stored numbers
    // from 1, so entry 1 is B with number 2.
    HelpTopic t;
    std::string out, what;
    ASSERT_TRUE(korvbase::convertMarkup("{jump A}x{end}{jump B}y{end}", t, out, what));
    ASSERT_TRUE(t.refTable());
    EXPECT_EQ(t.refTable()->count(), 2);
    EXPECT_EQ(t.refTable()->getRef(1)->name, "B");
    EXPECT_EQ(t.refTable()->getRef(1)->number, 2);
}

TEST(TopicForm, MasterAndOrdinaryTopics) {
    // The master topic AAAAAA must have a font numbered 0 and a colour; an ordinary topic may not
    // state colours at all. The folder handed to importTopic does not exist, so the picture of the
    // last case cannot be read.
    struct Case {
        const char* name;
        const char* text;
        const char* error; // part of the message; null: built
    } cases[] = {
        {"AAAAAA", "FONT { 0, \"Arial\", 0, 0, 0 }, COLOR { 0, 0, 0 }", nullptr},
        {"AAAAAA", "FONT { 1, \"Arial\", 0, 0, 0 }, COLOR { 0, 0, 0 }", "font numbered 0"},
        {"AAAAAA", "FONT { 0, \"Arial\", 0, 0, 0 }", "at least one colour"},
        {"T1", "COLOR { 0, 0, 0 }", "only the master topic"},
        {"T1", "PAR { \"a\", \"b\" }, TEXTS { \"x\", \"y\" }", nullptr},
        {"T1", "PAR \"a\"", "'{'"},
        {"T1", "PAR { 5 }", "a quoted text"},
        {"T1", "TEXTS { \"x\" }", "more values"},
        {"T1", "FONTS { }", "an item"},
        {"T1", "IMAGE { \"missing.bmp\" }", "cannot read"},
    };
    for (const auto& c : cases) {
        // The position is passed by reference, so each case starts again from 0.
        int pos = 0;
        korvbase::TopicImportError err;
        auto t = korvbase::importTopic(c.name, c.text, pos, "/nonexistent", err);
        if (!c.error) {
            ASSERT_TRUE(t) << c.text << ": " << err.what;
            EXPECT_EQ(t->isMaster(), std::string(c.name) == "AAAAAA");
        } else {
            EXPECT_FALSE(t) << c.text;
            EXPECT_NE(err.what.find(c.error), std::string::npos) << c.text << ": " << err.what;
        }
    }
    int pos = 0;
    korvbase::TopicImportError err;
    auto t = korvbase::importTopic("T1", "PAR { \"one \", \"two\" }, PAR { \"three\" }", pos, "", err);
    ASSERT_TRUE(t);
    // The strings of one PAR are joined with nothing between them; the blank in "one two" comes
    // from the first string. A second PAR becomes the next paragraph in the chain.
    EXPECT_EQ(t->firstPar()->text, "one two");
    EXPECT_EQ(t->firstPar()->next->text, "three");
}
} // namespace
