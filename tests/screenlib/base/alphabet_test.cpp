#include "screenlib/base/alphabet.h"

#include "base_fixture.h"

#include <algorithm>
#include <vector>

namespace {
int sign(int v) {
    return (v > 0) - (v < 0);
}

// "AÁBC" in Windows-1252.
const TAlphabetical kAbc = TAlphabetical::fromText("A\xC1"
                                                   "BC");

TEST(Alphabet, PositionsAndMissingCharacters) {
    EXPECT_EQ(kAbc.getSmeSymbol('A'), 0);
    EXPECT_EQ(kAbc.getSmeSymbol('\xC1'), 1);
    EXPECT_EQ(kAbc.getSmeSymbol('C'), 3);
    EXPECT_EQ(kAbc.getSmeSymbol('Z'), -1);
    EXPECT_EQ(TAlphabetical::fromText("").getSmeSymbol('A'), -1);
}

TEST(Alphabet, CompareTable) {
    struct Case {
        const char* a;
        const char* b;
        int expected; // sign
    } cases[] = {
        {"\xC1"
         "B",
         "AZ", 1}, // Á after A although Z is not in the alphabet
        {"\xC1"
         "B",
         "BA", -1},
        {"ABC", "AB", 1},
        {"AB", "ABC", -1},
        {"AB", "AB", 0},
        {"Z", "A", -1},   // outside the alphabet sorts first
        {"AX", "AY", -1}, // both outside: byte order decides
        {"AY", "AX", 1},
        {"", "A", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sign(kAbc.compstring(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(kAbc.compstring("ABC", "AB"), 1);
}

TEST(Alphabet, WithoutAlphabetBytesDecide) {
    const TAlphabetical none = TAlphabetical::fromText("");
    EXPECT_FALSE(none.hasAlphabet());
    EXPECT_LT(none.compstring("Lisboa", "Porto"), 0);
    EXPECT_GT(none.compstring("b", "a"), 0);
    EXPECT_EQ(none.compstring("Rio", "Rio"), 0);
}

// Characters outside the alphabet must not make names "equal" to each
// other in a way that breaks sorting: the order stays transitive.
TEST(Alphabet, OrderIsTransitiveForSorting) {
    std::vector<std::string> names = {"XB", "YB", "XA", "AY", "AX", "BA", "A", "\xC1Z", "C", "YA"};
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return kAbc.compstring(a.c_str(), b.c_str()) < 0;
    });
    for (std::size_t i = 0; i < names.size(); ++i)
        for (std::size_t j = i + 1; j < names.size(); ++j)
            EXPECT_LT(kAbc.compstring(names[i].c_str(), names[j].c_str()), 0) << names[i] << " " << names[j];
}

class AlphabetFile : public DriveK {};

TEST_F(AlphabetFile, FirstLineUpToCrWhateverTheSize) {
    // 65536 bytes: a 16-bit length would read nothing.
    std::string bytes = "AB\xC1"
                        "C\r\nignored";
    bytes.resize(65536, 'x');
    write("alpha", bytes);
    TAlphabetical a("K:\\alpha");
    EXPECT_EQ(a.alphabet(), "AB\xC1"
                            "C");
    EXPECT_EQ(a.length(), 4u);

    // A huge file is read only as far as an alphabet can reach.
    write("huge", "XYZ\r\n");
    ASSERT_EQ(::truncate((root_ + "/huge").c_str(), off_t{6} << 30), 0);
    EXPECT_EQ(TAlphabetical("K:\\huge").alphabet(), "XYZ");
}

TEST_F(AlphabetFile, MissingOrEmptyFileGivesNoAlphabet) {
    write("empty", "");
    EXPECT_FALSE(TAlphabetical("K:\\empty").hasAlphabet());
    EXPECT_FALSE(TAlphabetical("K:\\missing").hasAlphabet());
    EXPECT_FALSE(TAlphabetical(nullptr).hasAlphabet());
}
} // namespace
