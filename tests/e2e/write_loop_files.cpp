#include "tests/e2e/write_loop.h"

#include "platform/rtl/drive.h"
#include "platform/rtl/file.h"
#include "platform/win/window.h"
#include "screenlib/base/base.h"
#include "screenlib/base/base_generation.h"
#include "screenlib/base/helptopic.h"
#include "screenlib/base/knobject.h"
#include "screenlib/base/userinfo.h"
#include "screenlib/register.h"
#include "setup/settings_file.h"
#include "tools/korvbase/builder.h"

#include <memory>

namespace write_loop {

namespace {
constexpr const char* kPersons = "K:\\KORVELAN.DAT";
constexpr const char* kBase = "K:\\data\\base\\korvelan.db";

// Lists of three sizes, so that a shorter list follows a longer one and lists
// of one size follow each other.
int personsIn(long g) {
    return 150 + static_cast<int>(g % 3) * 100;
}
std::string personName(long g, int i) {
    return "G" + std::to_string(g) + "-" + std::to_string(i);
}
} // namespace

void mapFolder(const std::string& linuxFolder) {
    registerScreenLibClasses();
    platform::DriveMap map;
    map['K'] = linuxFolder;
    platform::rtl::setDriveMap(map);
}

bool writePersons(long g) {
    TMyUserInfoList list;
    for (int i = 0; i < personsIn(g); ++i) {
        TMyUserInfo* p = list.getInfo(list.addNewInfo(0));
        p->name = personName(g, i);
        p->place = "Lugar de nascimento";
        p->year = static_cast<std::int16_t>(1900 + i % 100);
    }
    return TMyUserInfoList::writeFile(kPersons, &list);
}

Found readPersons() {
    Found f;
    if (!platform::rtl::fileExists(kPersons))
        return f;
    auto list = TMyUserInfoList::readFile(kPersons);
    if (!list)
        return {-1, "unreadable"};
    const TMyUserInfo* first = list->getInfo(0);
    if (!first || !first->name || first->name->size() < 2)
        return {-1, "no first person"};
    f.generation = std::atol(first->name->c_str() + 1);
    if (list->numbInfo() != personsIn(f.generation))
        return {f.generation, "holds " + std::to_string(list->numbInfo()) + " persons"};
    for (int i = 0; i < list->numbInfo(); ++i)
        if (list->getInfo(i)->name != personName(f.generation, i))
            return {f.generation, "persons of two generations"};
    return f;
}

namespace {
std::string folderOf(long g) {
    return "C:\\DATA" + std::to_string(g);
}
} // namespace

bool writeSettings(long g) {
    return setup::writeSettingsFile("K:\\", "korvelan.ini", folderOf(g)).ok();
}

Found readSettings() {
    if (!platform::rtl::fileExists("K:\\korvelan.ini"))
        return {};
    auto text = platform::rtl::readWholeFile("K:\\korvelan.ini", 4096);
    if (!text)
        return {-1, "unreadable"};
    const std::string head = "CdPath = C:\\DATA";
    if (text->rfind(head, 0) != 0)
        return {-1, text->empty() ? "empty" : "not a settings line"};
    const long g = std::atol(text->c_str() + head.size());
    if (*text != setup::settingsFileText(folderOf(g)))
        return {g, "a cut or mixed line"};
    return {g, ""};
}

bool writeBase(long g) {
    const std::string G = std::to_string(g);
    const std::string text = "text 1 = \"G" + G + "\";\n" +
                             "TLand 12 = 1, 1, 0, 0;\n"
                             "TKnObject H0 = \"G" +
                             G + "\", 0, 0, 0, 0;\n" + "HelpTopic T" + G + " = PAR { \"x\" };\n" +
                             "TMyWindow W" + G + " = 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 1, \"p.bmp\", 0, 0, 0;\n";
    auto r = korvbase::buildBase({{"gen.kd", "/", text}}, {"K:\\", "data\\base\\korvelan.db"});
    if (!r)
        std::fprintf(stderr, "write_loop: %s\n", r.error().c_str());
    return r.ok();
}

Found readBase() {
    if (!platform::rtl::fileExists(kBase))
        return {};
    auto base = TBase::readBase(kBase, "K:\\");
    if (!base) {
        // Refused: sound only when the files are of two builds.
        std::vector<std::string> companions;
        for (const char* ext : {".RF", ".CF", ".HF", ".OF"})
            companions.push_back(std::string("K:\\data\\base\\korvelan") + ext);
        if (!base_generation::companionsMatch(kBase, companions))
            return {-1, "", true};
        return {-1, "refused though of one build"};
    }
    base->loadCmt();
    const char* t = base->getComment(1);
    if (!t || t[0] != 'G')
        return {-1, "no text 1"};
    const long g = std::atol(t + 1);
    const std::string G = std::to_string(g);
    const TKnObject* obj = base->getListObj("H0");
    if (!obj || obj->topic != "G" + G)
        return {g, "objects of another build"};
    if (!base->getHelpTopic(("T" + G).c_str()))
        return {g, "topics of another build"};
    std::unique_ptr<TWindow> w(base->getObject(("W" + G).c_str()));
    if (!w)
        return {g, "windows of another build"};
    return {g, ""};
}

} // namespace write_loop
