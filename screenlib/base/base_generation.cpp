#include "screenlib/base/base_generation.h"

#include "platform/rtl/file.h"

#include <cstring>
#include <random>

namespace base_generation {

namespace {
namespace rtl = platform::rtl;

constexpr char kMagic[8] = {'K', 'O', 'R', 'V', 'G', 'E', 'N', '1'};
constexpr std::size_t kMarkSize = sizeof kMagic + sizeof(Mark) + 8;
} // namespace

Mark newMark() {
    std::random_device rd;
    Mark m;
    for (std::size_t i = 0; i < m.size(); i += 4) {
        const std::uint32_t v = rd();
        std::memcpy(m.data() + i, &v, 4);
    }
    return m;
}

bool appendMark(std::string_view dosPath, const Mark& mark) {
    auto f = rtl::File::open(dosPath, rtl::OpenMode::ReadWrite);
    if (!f)
        return false;
    auto end = f->seek(0, rtl::SeekFrom::End);
    if (!end)
        return false;
    std::uint8_t bytes[kMarkSize];
    std::memcpy(bytes, kMagic, sizeof kMagic);
    std::memcpy(bytes + sizeof kMagic, mark.data(), mark.size());
    for (int i = 0; i < 8; ++i)
        bytes[sizeof kMagic + mark.size() + i] = static_cast<std::uint8_t>(*end >> (8 * i));
    return f->write(bytes, sizeof bytes) && f->sync() && f->close();
}

std::optional<Mark> markOf(std::string_view dosPath) {
    auto f = rtl::File::open(dosPath, rtl::OpenMode::Read);
    if (!f)
        return std::nullopt;
    auto len = f->length();
    if (!len || *len < kMarkSize || !f->seek(static_cast<std::int64_t>(*len - kMarkSize)))
        return std::nullopt;
    std::uint8_t bytes[kMarkSize];
    std::size_t got = 0;
    while (got < kMarkSize) {
        auto n = f->read(bytes + got, kMarkSize - got);
        if (!n || *n == 0)
            return std::nullopt;
        got += *n;
    }
    std::uint64_t content = 0;
    for (int i = 0; i < 8; ++i)
        content |= std::uint64_t{bytes[sizeof kMagic + sizeof(Mark) + i]} << (8 * i);
    if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0 || content != *len - kMarkSize)
        return std::nullopt;
    Mark m;
    std::memcpy(m.data(), bytes + sizeof kMagic, m.size());
    return m;
}

bool companionsMatch(std::string_view baseFile, const std::vector<std::string>& companions) {
    const auto base = markOf(baseFile);
    for (const auto& p : companions)
        if (const auto m = markOf(p); m && m != base)
            return false;
    return true;
}

} // namespace base_generation
