// The libraries' lists of stored classes against the stream registry and the
// authoring tool's table: a class listed once is known to both.
#include "chartlib/register.h"
#include "screenlib/register.h"
#include "tools/korvbase/classtable.h"

#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

TEST(StoredClassLists, EveryListedClassIsKnownToTheStreamsAndItsTextFormToTheTool) {
    std::set<std::string> listed;
    for (auto list : {screenLibClasses(), chartLibClasses()})
        for (const TStoredClass& c : list) {
            EXPECT_TRUE(listed.insert(c.name).second) << c.name << " is listed twice";
            EXPECT_EQ(findStreamable(c.name), c.build) << c.name;
            std::unique_ptr<TStreamableBase> o(c.build());
            ASSERT_TRUE(o) << c.name;
            EXPECT_STREQ(o->streamableName(), c.name);
            EXPECT_EQ(o->classVersion(), c.version) << c.name;
            if (c.textForm)
                EXPECT_TRUE(korvbase::findClass(c.name)) << c.name;
        }
    // The screen library's windows, buttons and menus among them.
    for (const char* name : {"TBase", "TMyWindow", "TMyButton", "TMyMenu", "TMyPopUpMenu", "TMyBallonWindow"})
        EXPECT_TRUE(listed.count(name)) << name;
    // Every statement class of the tool but its numbered texts is a listed class.
    for (const std::string& name : korvbase::classNames())
        if (name != "text")
            EXPECT_TRUE(listed.count(name)) << name;
}
