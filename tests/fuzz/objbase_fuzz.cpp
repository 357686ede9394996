// Fuzzes the object base's readers: the input is taken as the object file
// (information objects, lands, cities), the comment file and the topic file
// of a base, which is then read and walked as the program would.
#include "platform/rtl/drive.h"
#include "screenlib/base/atlas.h"
#include "screenlib/base/base.h"
#include "screenlib/base/helptopic.h"
#include "screenlib/base/knobject.h"
#include "screenlib/base/resindex.h"
#include "screenlib/base/topicfile.h"
#include "screenlib/register.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {
std::string g_root;

void writeFile(const char* name, const std::uint8_t* data, std::size_t size) {
    std::ofstream f(g_root + "/" + name, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void walkTopic(const HelpTopic& t) {
    // The cap ends the walk even if the paragraphs link back into a loop.
    std::size_t n = 0;
    for (const Paragraph* p = t.firstPar(); p && n < 100000; p = p->next, ++n)
        (void)p->length();
    if (const TMyStringList* lines = t.lines())
        for (int i = 0; i < lines->count(); ++i)
            (void)lines->getString(i)->plainText();
    // An empty table is asked for index -1, so the lookup is tried just below its range as well as
    // on its last entry.
    if (const RefTable* refs = t.refTable())
        (void)refs->getRef(refs->count() - 1);
    if (const TextImageList* images = t.imageList())
        for (int i = 0; i < images->count(); ++i)
            if (const PackedDib* d = images->getImage(i))
                (void)d->height();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    g_root = std::string(base) + "/objbase-fuzz-" + std::to_string(::getpid());
    std::filesystem::create_directories(g_root);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_root, ec);
    });
    platform::rtl::setDriveMap({{'F', g_root}});
    registerScreenLibClasses();
    // A base naming the three files that each input becomes.
    TBase b;
    b.setComtName("IN.CF", "F:\\UNUSED.CF");
    b.setObjfName("IN.OF", "F:\\UNUSED.OF");
    b.setHelpName("IN.HF", "F:\\UNUSED.HF");
    b.putComment(200, "x");
    b.writeBaseFile("F:\\B.DB");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each of the three files gets the whole input, so one run tries the same bytes on each
    // reader.
    writeFile("IN.OF", data, size);
    writeFile("IN.CF", data, size);
    writeFile("IN.HF", data, size);
    auto base = TBase::readBase("F:\\B.DB", "F:\\");
    if (!base)
        return 0;
    base->loadCmt();
    // Asks beyond numb() on purpose: with numb() at 3 the numbers are 0 to 4.
    for (int i = 0; i <= base->numb() + 1; ++i)
        (void)base->getComment(static_cast<std::uint16_t>(i));
    // The bound includes count() itself, and numbers that give no object are skipped. Each object
    // found is then looked up again by its name.
    if (TKnObjectList* objs = base->knObjList())
        for (int i = 0; i <= objs->count(); ++i)
            if (TKnObject* o = objs->getObjectByNum(i))
                (void)base->getListObj(o->name.c_str());
    int zone = 0;
    // A coarse grid keeps the cost down: 17 rows (0 to 592) by 20 columns (0 to 779) make 340
    // lookups.
    if (TLandList* lands = base->landList())
        for (int y = 0; y < 600; y += 37)
            for (int x = 0; x < 800; x += 41)
                (void)lands->getLandFromPos(TPoint(x, y), 1, zone);
    // An empty list has no object 0 to take a land from, so land 0 is asked for instead.
    if (TCityList* cities = base->cityList())
        (void)cities->getNumObject(cities->count() ? cities->getObject(0)->land : 0);
    // At most 32 topics are walked, which bounds the time spent on a file with many keys.
    if (TResourceTopicFile* topics = base->topicFile())
        for (int i = 0; i < topics->count() && i < 32; ++i)
            if (auto t = base->getHelpTopic(topics->keyAt(i)))
                walkTopic(*t);
    return 0;
}
