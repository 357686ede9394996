#include "screenlib/base/userinfo.h"

#include "platform/bids/fpstream.h"
#include "platform/rtl/file.h"
#include "screenlib/base/owned_read.h"

namespace {

// A name-or-number field holding a text. A number or a null name is no
// text; a text ends at its first NUL.
std::optional<std::string> readText(ipstream& is) {
    TResId id;
    is >> id;
    const char* s = id.GetString();
    return s ? std::optional<std::string>(s) : std::nullopt;
}

void writeText(opstream& os, const std::optional<std::string>& s) {
    // No text goes out as a default TResId, which readText gives back as nullopt. c_str() ends the
    // text at its first NUL.
    os << (s ? TResId(s->c_str()) : TResId());
}

std::optional<std::string> placeOrNone(std::optional<std::string> s) {
    return s && !s->empty() ? std::move(s) : std::nullopt;
}

} // namespace

bool TMyUserInfo::Compare(const TMyUserInfo* o) const {
    return o && day == o->day && month == o->month && year == o->year && hour == o->hour &&
           minute == o->minute && second == o->second && timZon == o->timZon && summTime == o->summTime &&
           latit == o->latit && longit == o->longit && timZon2 == o->timZon2 && summTime2 == o->summTime2 &&
           latit2 == o->latit2 && longit2 == o->longit2 && name == o->name;
}

void TMyUserInfo::Read(ipstream& is, std::uint32_t) {
    name = readText(is);
    place = placeOrNone(readText(is));
    place2 = placeOrNone(readText(is));
    // The order is the record format and must match Write: six numbers for date and time, four for
    // the birth place, then the same four for the second place.
    for (std::int16_t* v : {&day, &month, &year, &hour, &minute, &second, &timZon, &summTime, &latit, &longit,
                            &timZon2, &summTime2, &latit2, &longit2})
        *v = readShort32(is);
}

void TMyUserInfo::Write(opstream& os) const {
    writeText(os, name);
    writeText(os, place);
    writeText(os, place2);
    for (std::int16_t v : {day, month, year, hour, minute, second, timZon, summTime, latit, longit, timZon2,
                           summTime2, latit2, longit2})
        writeShort32(os, v);
}

int TMyUserInfoList::addNewInfo(int slot) {
    // Checked before the append, so the new index is at most 32766 and fits the 16-bit last-used
    // field.
    if (infoList.size() >= kMaxInfo)
        return -1;
    infoList.push_back(std::make_unique<TMyUserInfo>());
    const int index = static_cast<int>(infoList.size()) - 1;
    lastInfo[slotOf(slot)] = static_cast<std::int16_t>(index);
    return index;
}

void TMyUserInfoList::setLastInfo(int index, int slot) {
    if (index >= 0 && index < numbInfo())
        lastInfo[slotOf(slot)] = static_cast<std::int16_t>(index);
}

TMyUserInfo* TMyUserInfoList::getLastInfo(int slot) const {
    // The stored index may lie outside the list, since Read takes it unchecked and delInfo leaves
    // it alone; the range test in getInfo then gives null.
    return getInfo(lastInfo[slotOf(slot)]);
}

std::unique_ptr<TMyUserInfo> TMyUserInfoList::getNewLastInfo(int slot) const {
    const TMyUserInfo* last = getLastInfo(slot);
    if (!last)
        return nullptr;
    auto copy = std::make_unique<TMyUserInfo>(*last);
    // Only the two place texts go; their zones and coordinates stay in the copy.
    copy->place.reset();
    copy->place2.reset();
    return copy;
}

TMyUserInfo* TMyUserInfoList::getInfo(int i) const {
    return i >= 0 && i < numbInfo() ? infoList[static_cast<std::size_t>(i)].get() : nullptr;
}

void TMyUserInfoList::delInfo(int i) {
    // Later records move down by one. With A, B, C and last-used index 1, deleting record 0 leaves
    // the index at 1, which now means C instead of B.
    if (i >= 0 && i < numbInfo())
        infoList.erase(infoList.begin() + i);
}

void TMyUserInfoList::Read(ipstream& is, std::uint32_t) {
    infoList.clear();
    const std::int16_t n = readShort32(is);
    lastInfo[0] = readShort32(is);
    lastInfo[1] = readShort32(is);
    // The sign is tested first, because the cast would turn -1 into a huge count.
    if (n < 0 || !countFits(is, static_cast<std::uint64_t>(n)))
        return is.setFailed();
    for (int i = 0; i < n && is.good(); ++i) {
        auto info = readOwned<TMyUserInfo>(is);
        if (!info)
            return is.setFailed(); // a list never holds an empty slot
        // Records read before a failure stay in the list, so the state of the stream has to be
        // checked, as readPtr does.
        infoList.push_back(std::move(info));
    }
}

void TMyUserInfoList::Write(opstream& os) const {
    writeShort32(os, static_cast<std::int16_t>(infoList.size()));
    writeShort32(os, lastInfo[0]);
    writeShort32(os, lastInfo[1]);
    for (const auto& info : infoList)
        os.writeObjectPointer(info.get());
}

std::unique_ptr<TMyUserInfoList> TMyUserInfoList::readPtr(ipstream& is) {
    auto list = readOwned<TMyUserInfoList>(is);
    // A list that was only partly read is dropped here.
    if (!is.good())
        return nullptr;
    return list;
}

void TMyUserInfoList::writePtr(opstream& os, const TMyUserInfoList* list) {
    os.writeObjectPointer(list);
}

std::unique_ptr<TMyUserInfoList> TMyUserInfoList::readFile(std::string_view dosPath) {
    ifpstream is(dosPath);
    if (!is.good())
        return nullptr;
    return readPtr(is);
}

bool TMyUserInfoList::writeFile(std::string_view dosPath, const TMyUserInfoList* list) {
    std::vector<std::uint8_t> bytes;
    auto dev = platform::bids::MemoryDevice::borrowing(bytes);
    opstream os(dev);
    writePtr(os, list);
    if (!os.good())
        return false;
    return platform::rtl::writeFileReplacing(
               dosPath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        .ok();
}
