/*
 * Checks the order in which the install and uninstall sequences call their steps, with no windows
 * or files involved. Scripted steps return fixed answers and note their names, so a whole run
 * becomes a list of words to compare. In the answers used here 1 lets the sequence go on and 2
 * stops it. The destination step also writes the chosen folder into the shared SetupState, and
 * that folder helps decide whether a failed install is rolled back.
 */
#include "setup/install_sequence.h"

#include <gtest/gtest.h>

namespace {

using namespace setup;
using Calls = std::vector<std::string>;

class ScriptedSteps final : public InstallSteps {
public:
    // The state is held by reference and must be the same object that runInstall gets, or the
    // sequence would not see the chosen folder.
    ScriptedSteps(SetupState& state, int licence, int destination, const char* folder, int copy, bool group)
        : state_(state), licence_(licence), destination_(destination), folder_(folder), copy_(copy),
          group_(group) {}
    int runLicence() override { return log("licence", licence_); }
    int runDestination() override {
        // A null folder leaves the state untouched, as a cancelled dialog would; an empty string
        // is stored, which is a different case.
        if (folder_ != nullptr) {
            state_.destinationFolder = folder_;
        }
        return log("folder", destination_);
    }
    int runCopy() override { return log("copy", copy_); }
    bool makeGroup() override { return log("group", group_); }
    void runSuccess() override { calls.push_back("success"); }
    void runRemoval() override { calls.push_back("removal"); }
    void runNotInstalled() override { calls.push_back("not installed"); }
    Calls calls;

private:
    template <typename T> T log(const char* name, T result) {
        calls.push_back(name);
        return result;
    }
    SetupState& state_;
    int licence_, destination_;
    const char* folder_;
    int copy_;
    bool group_;
};

TEST(InstallSequence, EachOutcomeEndsWithItsNotice) {
    struct Case {
        const char* name;
        int licence, destination;
        const char* folder;
        int copy;
        bool group;
        Calls expected;
    };
    // Removal runs when the copy or the group fails after a folder was set. "failed copy" and
    // "empty folder chosen" both get 2 from the copy, but the second has no folder, so it goes
    // straight to the notice. A declined licence ends without any notice.
    const Case cases[] = {
        {"declined licence", 2, 0, nullptr, 0, false, {"licence"}},
        {"cancelled folder", 1, 2, nullptr, 0, false, {"licence", "folder", "not installed"}},
        {"failed copy",
         1,
         1,
         "C:\\KORV\\",
         2,
         false,
         {"licence", "folder", "copy", "removal", "not installed"}},
        {"no Program Manager",
         1,
         1,
         "C:\\KORV\\",
         1,
         false,
         {"licence", "folder", "copy", "group", "removal", "not installed"}},
        {"installed", 1, 1, "C:\\KORV\\", 1, true, {"licence", "folder", "copy", "group", "success"}},
        {"empty folder chosen", 1, 1, "", 2, false, {"licence", "folder", "copy", "not installed"}},
    };
    for (const Case& c : cases) {
        SetupState state;
        ScriptedSteps steps(state, c.licence, c.destination, c.folder, c.copy, c.group);
        runInstall(state, steps);
        EXPECT_EQ(steps.calls, c.expected) << c.name;
    }
}

TEST(UninstSequence, CancelRemovesNothing) {
    // The same object serves both runs, so the count must still be 0 after answer 2 and reach 1
    // after answer 1.
    struct Steps final : UninstSteps {
        int answer = 2;
        int removals = 0;
        int runConfirmation() override { return answer; }
        void runRemoval() override { ++removals; }
    } steps;
    runUninst(steps);
    EXPECT_EQ(steps.removals, 0);
    steps.answer = 1;
    runUninst(steps);
    EXPECT_EQ(steps.removals, 1);
}

} // namespace
