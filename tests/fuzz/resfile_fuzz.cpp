// Fuzzes the keyed record file opener and record reader on a file made of
// the input; then writes a record into a copy and expects to read it back.
#include "platform/rtl/drive.h"
#include "screenlib/base/resfile.h"
#include "screenlib/base/resindex.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Records of object pointers, read with whatever classes are registered.
class ObjectFile : public TResourceFile {
public:
    using TResourceFile::TResourceFile;
    void readAll() {
        for (int i = 0; i < count() && i < 64; ++i) {
            ipstream* is = seekRecord(keyAt(i));
            if (!is)
                continue;
            bool isNew = false;
            TStreamableBase* p = is->readObjectPointer(&isNew);
            if (isNew)
                delete p;
        }
    }
};

std::string g_root;

void writeFile(const char* name, const std::uint8_t* data, std::size_t size) {
    std::ofstream f(g_root + "/" + name, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    g_root = std::string(base) + "/resfile-fuzz-" + std::to_string(::getpid());
    std::filesystem::create_directories(g_root);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_root, ec);
    });
    platform::rtl::setDriveMap({{'F', g_root}});
    // Only the index's classes are built in.
    registerStreamable("TResourceCollection", TResourceCollection::build);
    registerStreamable("TResourceItem", TResourceItem::build);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeFile("IN.RES", data, size);
    {
        TResourceStringFile f("F:\\IN.RES", RESREAD);
        for (int i = 0; i < f.count() && i < 64; ++i) {
            const char* key = f.keyAt(i);
            int n = std::atoi(key);
            f.getString(n);
        }
    }
    {
        ObjectFile f("F:\\IN.RES", RESREAD);
        f.readAll();
    }
    // Reading must leave the file as it was.
    {
        std::ifstream in(g_root + "/IN.RES", std::ios::binary);
        std::string now((std::istreambuf_iterator<char>(in)), {});
        if (now.size() != size || (size && std::memcmp(now.data(), data, size) != 0))
            std::abort();
    }
    bool written = false;
    {
        TResourceStringFile f("F:\\IN.RES", RESWRITE);
        written = f.putString("fuzz", 31999) && f.flush();
    }
    if (written) {
        TResourceStringFile f("F:\\IN.RES", RESREAD);
        auto s = f.getString(31999);
        if (!s || *s != "fuzz")
            std::abort();
    }
    return 0;
}
