#include <gtest/gtest.h>

#include "platform/rtl/clock.h"
#include "setup/message_format.h"
#include "setup/second_wait.h"
#include "setup/setup_state.h"

namespace {

using setup::formatMessage;

TEST(SetupFolders, ProgramPathAndFolderField) {
    EXPECT_EQ(setup::setupFolderOf("E:\\SETUP\\INSTALL.EXE"), "E:\\SETUP\\");
    EXPECT_EQ(setup::setupFolderOf("d:\\install.exe"), "D:\\");
    EXPECT_EQ(setup::setupFolderOf("\\INSTALL.EXE"), std::nullopt); // backslash at the first byte
    EXPECT_EQ(setup::setupFolderOf("INSTALL.EXE"), std::nullopt);
    EXPECT_EQ(setup::destinationFromField("c:\\prog"), "C:\\PROG\\");
    EXPECT_EQ(setup::destinationFromField("c:\\Hor\xF3scopo\\"), "C:\\HOR\xF3SCOPO\\"); // ASCII only
    EXPECT_EQ(setup::destinationFromField("C:\\"), "C:\\");
    EXPECT_EQ(setup::destinationFromField("d:\\apps\\prog.v2\\"), "D:\\APPS\\PROG.V2\\");
    // Only "X:\" followed by valid names.
    for (const char* refused :
         {"", "E:\\SETUPC:\\APPS\\PROG", "C:\\APPS:", "\\KORV", "KORV", "C:KORV", "1:\\KORV", "C:\\A\\\\B",
          "C:\\..\\KORV", "C:\\A\\...", "C:\\A?", "C:\\A*B", "C:\\A/B", "C:\\A\tB", "C:\\\"A\""}) {
        EXPECT_EQ(setup::destinationFromField(refused), std::nullopt) << refused;
    }
}

TEST(SetupFolders, ListPathsStayInside) {
    for (const char* inside : {"A.EXE", "DATA\\B.DAT", "data/sound", ".\\X", "A..B"}) {
        EXPECT_TRUE(setup::staysInside(inside)) << inside;
    }
    // A path that would end at the base itself, such as DATA\.., is refused too, and so is a part
    // made of three dots. Dots inside a name, as in A..B above, are fine.
    for (const char* outside : {"", "\\AUTOEXEC.BAT", "C:\\WINDOWS\\WIN.INI", "C:X", "..\\X",
                                "DATA\\..\\..\\X", "...\\X", "/etc/passwd", "DATA\\.."}) {
        EXPECT_FALSE(setup::staysInside(outside)) << outside;
    }
    EXPECT_EQ(setup::fileNameOf("SYS\\CTL3D.DLL"), "CTL3D.DLL");
    EXPECT_EQ(setup::fileNameOf("A:CTL3D.DLL"), "CTL3D.DLL");
}

TEST(MessageFormat, DataFormatsNeverReachPrintf) {
    struct Case {
        const char* format;
        std::string expected;
    };
    const std::string_view path = "E:\\SETUP\\A.EXE";
    // The path has 14 bytes: width 18 puts 4 spaces before it and %-16s puts 2 after it. Huge
    // widths are cut to 1024, which leaves 1010 spaces. Conversions that are not supported, like
    // %n, are copied as they stand.
    const Case withPath[] = {
        {"Falta o arquivo %s.", "Falta o arquivo E:\\SETUP\\A.EXE."},
        {"%s %s %n %p %f", "E:\\SETUP\\A.EXE  %n %p %f"}, // missing argument: nothing
        {"100%% [%-16s]", "100% [E:\\SETUP\\A.EXE  ]"},
        {"[%.3s]", "[E:\\]"},
        {"[%18s]", "[    E:\\SETUP\\A.EXE]"},
        {"%d", "E:\\SETUP\\A.EXE"}, // a text for a number prints the text
        {"%99999999999999s|", std::string(1024 - path.size(), ' ') + std::string(path) + "|"},
        {"trailing %", "trailing %"},
        {"%ls %Fs", "E:\\SETUP\\A.EXE "},
    };
    for (const Case& c : withPath) {
        EXPECT_EQ(formatMessage(c.format, {path}), c.expected) << c.format;
    }
    // Sizes beyond 32 bits print whole.
    const Case withNumbers[] = {
        {"Precisa de %lu bytes, livres %lu.", "Precisa de 5000000000 bytes, livres 123."},
        {"%ld|%08lu|%x|%#X|%s", "5000000000|00000123|||"},
    };
    for (const Case& c : withNumbers) {
        // 5000000000 is above 4294967295, the largest 32-bit value. With two arguments, the third
        // conversion and those after it print nothing.
        EXPECT_EQ(formatMessage(c.format, {std::uint64_t{5000000000}, std::uint64_t{123}}), c.expected)
            << c.format;
    }
    EXPECT_EQ(formatMessage("%x %#X %o", {std::uint64_t{255}, std::uint64_t{255}, std::uint64_t{8}}),
              "ff 0XFF 10");
}

TEST(SecondWait, EndsWhenTheSecondChangesAlsoAt59) {
    using namespace platform::rtl;
    // From 59 the second falls to 0, so a wait for a larger number would miss it; any change must
    // end the wait.
    for (int second : {0, 30, 59}) {
        useTestClock({2026, 3, 1, 23, 59, second, 0});
        int drops = 0;
        setup::SecondWait wait([&] { ++drops; });
        const std::uint64_t before = tickMillis();
        wait();
        const std::uint64_t waited = tickMillis() - before;
        EXPECT_GT(waited, 0u) << second;
        EXPECT_LE(waited, 1000u) << second;
        EXPECT_NE(localNow().second, second);
        EXPECT_GT(drops, 0);
        EXPECT_EQ(wait.count(), 1);
    }
    // The clock is global and this test has no fixture to restore it.
    useRealClock();
}

} // namespace
