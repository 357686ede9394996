// The persons file reader on arbitrary bytes. A list read whole is used as
// the panels use it, written, read back and written again: the two writes
// must agree.
#include "platform/bids/objstrm.h"
#include "screenlib/base/userinfo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using platform::bids::MemoryDevice;

namespace {

std::vector<std::uint8_t> write(const TMyUserInfoList* list) {
    MemoryDevice dev;
    opstream os(dev);
    TMyUserInfoList::writePtr(os, list);
    if (!os.good())
        __builtin_trap();
    return dev.bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Only the two user-info classes are built in.
    static const bool registered =
        (registerStreamable(TMyUserInfo::kClassName, &TMyUserInfo::build),
         registerStreamable(TMyUserInfoList::kClassName, &TMyUserInfoList::build), true);
    (void)registered;
    MemoryDevice dev(std::vector<std::uint8_t>(data, data + size));
    ipstream is(dev);
    auto list = TMyUserInfoList::readPtr(is);
    if (!list)
        return 0;
    for (int slot : {0, 1}) {
        if (TMyUserInfo* p = list->getLastInfo(slot))
            if (auto copy = list->getNewLastInfo(slot); !copy || !copy->Compare(p) || copy->place)
                __builtin_trap();
    }
    const auto first = write(list.get());
    MemoryDevice again(first);
    ipstream is2(again);
    auto back = TMyUserInfoList::readPtr(is2);
    if (!back || back->numbInfo() != list->numbInfo() || write(back.get()) != first)
        __builtin_trap();
    // Delete at the slot's index, wrapped into the list, until it is empty.
    while (const int n = back->numbInfo()) {
        const int i = ((back->lastIndex(0) % n) + n) % n;
        back->delInfo(i);
        if (back->numbInfo() != n - 1)
            __builtin_trap();
    }
    return 0;
}
