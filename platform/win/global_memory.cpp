/*
 * Hands out zero-filled heap blocks under numeric handles, kept in one map behind one mutex. Each
 * new block takes the next id, so a freed handle does not come to mean a later block. Locking
 * counts and returns the block's address, but the count does not hold the block: freeing erases it
 * whatever the count.
 */
#include "platform/win/global_memory.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

constexpr std::size_t kMaxBlock = std::size_t{1} << 30;

struct Block {
    std::unique_ptr<unsigned char[]> data;
    std::size_t size = 0;
    int locks = 0;
};

struct Blocks {
    std::mutex m;
    std::unordered_map<std::uintptr_t, Block> map;
    std::uintptr_t next = 0x20000;
};

Blocks& blocks() {
    static Blocks b;
    return b;
}

// Callers hold the mutex, since another thread could otherwise erase the block behind the returned
// pointer.
Block* find(HGLOBAL h) {
    auto& m = blocks().map;
    auto it = m.find(reinterpret_cast<std::uintptr_t>(h));
    return it == m.end() ? nullptr : &it->second;
}

} // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t bytes) {
    if (bytes == 0 || bytes > kMaxBlock)
        return nullptr;
    Block b;
    b.data.reset(new (std::nothrow) unsigned char[bytes]());
    if (!b.data)
        return nullptr;
    b.size = bytes;
    std::lock_guard lock(blocks().m);
    const std::uintptr_t id = blocks().next++;
    blocks().map.emplace(id, std::move(b));
    return reinterpret_cast<HGLOBAL>(id);
}

void* GlobalLock(HGLOBAL h) {
    std::lock_guard lock(blocks().m);
    Block* b = find(h);
    if (!b)
        return nullptr;
    ++b->locks;
    return b->data.get();
}

BOOL GlobalUnlock(HGLOBAL h) {
    std::lock_guard lock(blocks().m);
    Block* b = find(h);
    if (!b || b->locks == 0)
        return FALSE;
    // After two locks the first unlock leaves 1 and gives TRUE, the second leaves 0 and gives
    // FALSE.
    return --b->locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
    std::lock_guard lock(blocks().m);
    return blocks().map.erase(reinterpret_cast<std::uintptr_t>(h)) ? nullptr : h;
}

std::size_t GlobalSize(HGLOBAL h) {
    std::lock_guard lock(blocks().m);
    Block* b = find(h);
    return b ? b->size : 0;
}

namespace platform::win {
std::size_t globalBlockCount() {
    std::lock_guard lock(blocks().m);
    return blocks().map.size();
}
} // namespace platform::win
