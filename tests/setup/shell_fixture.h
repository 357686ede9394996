#pragma once
// The setup tests' Program Manager: the layer's menu shell on temporary XDG
// folders, behind a recorder that keeps the transcript.

#include <memory>

#include "platform/dde/menu_shell.h"
#include "platform/dde/shell_recorder.h"
#include "setup_fixture.h"

namespace setup_test {

class ShellTest : public DrivesTest {
protected:
    void SetUp() override {
        DrivesTest::SetUp();
        shell = std::make_shared<platform::dde::MenuShell>(
            platform::dde::MenuShell::Folders{root + "/xdg-data", root + "/xdg-config"});
        recorder = std::make_shared<platform::dde::ShellRecorder>(shell);
        previous = platform::dde::setShellServer(recorder);
    }
    void TearDown() override {
        platform::dde::setShellServer(previous);
        DrivesTest::TearDown();
    }
    std::vector<std::string> itemTitles(std::string_view group) const {
        std::vector<std::string> titles;
        if (auto g = shell->group(group)) {
            for (const auto& item : g->items) {
                titles.push_back(item.title);
            }
        }
        return titles;
    }

    std::shared_ptr<platform::dde::MenuShell> shell;
    std::shared_ptr<platform::dde::ShellRecorder> recorder;
    std::shared_ptr<platform::dde::ShellServer> previous;
};

// Messages 0 to 22 of an install list with the group "Korvelanta" and three
// items in C:\KORV\, the folders of messages 9 and 10, and the statuses.
inline std::string groupList() {
    return crlf({"++MESSAGES;", "Korvelanta",   "C:\\KORV",      "Hor\xF3scopo",
                 "VEXMOOR.EXE", "Remover",      "UNINST.EXE",    "Leia-me",
                 "LEIAME.TXT",  "KORVELAN.INI", "DATA\\SUB",     "DATA",
                 "linha 1",     "linha 2",      "Remo\xE7\xE3o", "Erro",
                 "Aviso",       "Arial",        "m17",           "Removendo item",
                 "Apagando",    "m20",          "m21",           "N\xE3o foi poss\xEDvel criar o grupo %s.",
                 "++END;"});
}

} // namespace setup_test
