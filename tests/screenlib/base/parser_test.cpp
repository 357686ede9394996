// The text-description parser and the name helpers.
#include "screenlib/base/parser.h"

#include <gtest/gtest.h>

// A word is a run of letters, digits, '_' and '-'; another character comes back alone. The
// position ends just behind what was read: two blanks and seven characters give 9.
TEST(Parser, Words) {
    struct Case {
        const char* text;
        int pos;
        bool skip;
        const char* word;
        int endPos;
    } table[] = {
        {"  abc_1-2 rest", 0, true, "abc_1-2", 9},
        {"  abc", 0, false, " ", 1}, // not skipping: the blank is a single character
        {"{x}", 0, true, "{", 1},
        {"\t\"q", 0, true, "\"", 2},
        {"ab", 2, true, "", 2},
        {"", 0, true, "", 0},
        {"abc", 7, true, "", 7}, // past the end: nothing read
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.text);
        int pos = c.pos;
        EXPECT_STREQ(getWord(c.text, pos, c.skip), c.word);
        EXPECT_EQ(pos, c.endPos);
    }
}

TEST(Parser, WordLimitAndStrBefore) {
    const std::string longWord(4000, 'a');
    int pos = 0;
    int err = 0;
    EXPECT_EQ(getParStr(longWord.c_str(), pos, err), nullptr);
    EXPECT_EQ(err, 1);
    const std::string justFits(3999, 'b');
    // One character fewer than the string above, and it comes back complete.
    pos = 0;
    EXPECT_EQ(std::string(getWord(justFits.c_str(), pos, true)), justFits);

    pos = 1;
    EXPECT_STREQ(getStrBefore("xab;cd", pos, ';'), "ab");
    // The position passes the ';' at index 3. When no ';' follows, the result is null and the
    // position stays, so the rest can still be read another way.
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(getStrBefore("xab;cd", pos, ';'), nullptr);
    EXPECT_EQ(pos, 4);
}

// Null alone does not mean failure: 0, an empty string and blank text give null with error 0, so
// callers must look at the error too. A comma inside the quotes belongs to the string and does not
// end the parameter.
TEST(Parser, StringParameters) {
    struct Case {
        const char* text;
        const char* result; // null for none
        int error;
        int endPos;
    } table[] = {
        {"\"Sol\", 5", "Sol", 0, 6},  {"0, next", nullptr, 0, 2},
        {"0abc}", nullptr, 0, 4}, // stops before '}'
        {"abc", nullptr, 1, 3},       {"\"\",x", nullptr, 0, 3},
        {"  \"open", nullptr, 1, 7},  {"   ", nullptr, 0, 3},
        {"\"a,b\" , z", "a,b", 0, 7},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.text);
        // Starting at -1 shows that the error is written on success as well as on failure.
        int pos = 0, err = -1;
        const char* s = getParStr(c.text, pos, err);
        if (c.result) {
            EXPECT_STREQ(s, c.result);
        } else {
            EXPECT_EQ(s, nullptr);
        }
        EXPECT_EQ(err, c.error);
        EXPECT_EQ(pos, c.endPos);
    }
    // Quoted text has a lower limit than a word: 1024 characters are already refused.
    const std::string quoted = "\"" + std::string(1024, 'q') + "\"";
    int pos = 0, err = 0;
    EXPECT_EQ(getParStr(quoted.c_str(), pos, err), nullptr);
    EXPECT_EQ(err, 1);
}

// Prefixes choose the base as in C, so 010 is 8 and 08 is an error. getParInt keeps the low 16
// bits as a signed value: 70000 - 65536 = 4464, and the saturated 0x7FFFFFFF ends in 0xFFFF, which
// is -1.
TEST(Parser, NumberParameters) {
    struct Case {
        const char* text;
        long value;
        int error;
    } ints[] = {
        {"0x10", 16, 0}, {"-5", -5, 0},      {"010", 8, 0},          {"08", 0, 1},  {"09,", 0, 1},
        {"0X1f", 31, 0}, {"70000", 4464, 0}, {"abc", 0, 1},          {"xyz", 0, 1}, {"5-3", 0, 1},
        {"", 0, 1},      {"\"5\"", 0, 1},    {"99999999999", -1, 0}, // saturates at the 32-bit maximum
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.text);
        int pos = 0, err = -1;
        EXPECT_EQ(getParInt(c.text, pos, err), c.value);
        EXPECT_EQ(err, c.error);
    }
    // getParLong keeps all 32 bits unsigned: -1 wraps to 0xFFFFFFFF, and a larger value saturates
    // there.
    struct LongCase {
        const char* text;
        std::uint32_t value;
        int error;
    } longs[] = {
        {"0xFFFFFFFF", 0xFFFFFFFFu, 0}, {"-1", 0xFFFFFFFFu, 0}, {"0x1FFFFFFFF", 0xFFFFFFFFu, 0},
        {"4000000000", 4000000000u, 0}, {"0x", 0, 1},           {"0777", 511, 0},
    };
    for (const auto& c : longs) {
        SCOPED_TRACE(c.text);
        int pos = 0, err = -1;
        EXPECT_EQ(getParLong(c.text, pos, err), c.value);
        EXPECT_EQ(err, c.error);
    }
    // The position moves past the next ',' in every case.
    int pos = 0, err = 0;
    const char* text = " 12 , 08 , 3";
    EXPECT_EQ(getParInt(text, pos, err), 12);
    EXPECT_EQ(getParInt(text, pos, err), 0);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(getParInt(text, pos, err), 3);
    // The error tells about the latest call and is cleared by a success, so it has to be read
    // before the next parameter.
    EXPECT_EQ(err, 0);
}

// Degrees and minutes become minutes, with the sign over both: -12.30 is -(12 * 60 + 30) = -750.
// Blanks may follow the sign or the point but not precede the point.
TEST(Parser, AngleParameters) {
    struct Case {
        const char* text;
        int value;
        int error;
    } table[] = {
        {"-12.30", -750, 0}, {"12.08", 728, 0},  {"38.08", 2288, 0}, // minutes are decimal
        {"0.59", 59, 0},     {"- 1. 5", -65, 0}, {"12", 0, 1},       {"12 .30", 0, 1},  {"12.", 0, 1},
        {"x.30", 0, 1},      {"12.3a", 0, 1},    {"0x10.5", 0, 1},   {"10.75", 675, 0}, // any minutes value
                                                                                        // is taken
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.text);
        int pos = 0, err = -1;
        EXPECT_EQ(getParCoord(c.text, pos, err), c.value);
        EXPECT_EQ(err, c.error);
    }
    int pos = 0, err = 0;
    const char* text = "1.02, -3.04";
    EXPECT_EQ(getParCoord(text, pos, err), 62);
    EXPECT_EQ(getParCoord(text, pos, err), -184);
}

// The keyword matches in either case, and a 0 stands for an empty list or, inside the braces, for
// an entry to leave out. A missing '}' sets the error but keeps the strings read so far, so a
// filled list is no proof of success.
TEST(Parser, StringLists) {
    struct Case {
        const char* text;
        std::vector<std::string> list;
        int error;
        int endPos; // -1: not checked
    } table[] = {
        {"img { \"A\", \"B\" }, next", {"A", "B"}, 0, 17},
        {"IMG{\"A\"}", {"A"}, 0, 8},
        {"0, next", {}, 0, 2},
        {"IMG { }", {}, 0, 7},
        {"IMG \"A\"", {}, 1, -1},
        {"VID { \"A\" }", {}, 1, -1},
        {"IMG { \"A\", 0, \"B\" }", {"A", "B"}, 0, -1},
        {"IMG { \"A\"", {"A"}, 1, -1},
        {"IMG { bad }", {}, 1, -1},
        {"", {}, 0, 0},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.text);
        int pos = 0, err = -1;
        EXPECT_EQ(getParStringList(c.text, pos, err, "IMG"), c.list);
        EXPECT_EQ(err, c.error);
        if (c.endPos >= 0) {
            EXPECT_EQ(pos, c.endPos);
        }
    }
}

TEST(Parser, WordTests) {
    EXPECT_TRUE(isNumberWord("0x1F"));
    // The test is looser than getParInt, which refuses "abc" for want of a 0x.
    EXPECT_TRUE(isNumberWord("abc")); // hex digits only
    EXPECT_TRUE(isNumberWord("-5"));
    EXPECT_FALSE(isNumberWord("12g"));
    EXPECT_FALSE(isNumberWord("0xg"));
    EXPECT_TRUE(isWord("A_b-9"));
    EXPECT_FALSE(isWord("a b"));
    int pos = 0;
    skipLetters("abC1", pos);
    EXPECT_EQ(pos, 3);
    skipToChar("abC1;", pos, ';');
    // The position stays on the ';', unlike getStrBefore, which steps over it. skipParam likewise
    // stops on the '}', leaving it for the list parser.
    EXPECT_EQ(pos, 4);
    pos = 0;
    skipParam("abc} x", pos);
    EXPECT_EQ(pos, 3);
}

TEST(NameHelpers, BlanksOfTopicKeysBecomeZeros) {
    // The key is changed in place and keeps its length, so it must be a writable array and not a
    // literal.
    char key[] = "HAP 3A 1P10";
    setPTuNull(key);
    EXPECT_STREQ(key, "HAP03A01P10");
    setPTuNull(nullptr);
}

// The part from the last dot of the name is replaced, so NAME.X.Y becomes NAME.X.Z; a name without
// a dot gets the extension added.
TEST(NameHelpers, ReplaceExtKeepsDriveFolderAndName) {
    EXPECT_STREQ(replaceExt("C:\\KORV\\DATA\\BASE.OB", ".OF"), "C:\\KORV\\DATA\\BASE.OF");
    EXPECT_STREQ(replaceExt("BASE", ".OF"), "BASE.OF");
    EXPECT_STREQ(replaceExt("D:\\A.B\\NAME.X.Y", ".Z"), "D:\\A.B\\NAME.X.Z");
    // No length limit: a long folder name is kept whole.
    const std::string longPath = "C:\\" + std::string(200, 'F') + "\\N.OB";
    EXPECT_EQ(std::string(replaceExt(longPath.c_str(), ".OF")), "C:\\" + std::string(200, 'F') + "\\N.OF");
}
