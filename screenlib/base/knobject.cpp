/*
 * Stores information objects and the list that owns them. An object is written as five texts, two
 * flags and two counted name lists, in the same order in Read and Write; that order differs from
 * the declaration order of the fields, so change both together. The list searches by name or index
 * and returns borrowed pointers.
 */
#include "screenlib/base/knobject.h"

#include "screenlib/base/owned_read.h"

#include <algorithm>

namespace {
// A counted list of strings; a count that is negative or beyond what the
// bytes left can hold fails the stream.
void readNames(ipstream& is, std::vector<std::string>& out) {
    out.clear();
    const auto n = static_cast<std::int16_t>(is.readWord32());
    if (n < 0) {
        is.setFailed();
        return;
    }
    if (!countFits(is, static_cast<std::uint64_t>(n), 4))
        return;
    for (int i = 0; i < n && is.good(); ++i) {
        // A null string becomes an empty name, so the later names keep their positions.
        auto s = is.readStdString();
        out.push_back(s ? *s : std::string());
    }
    // A list cut short is dropped whole, not left half filled.
    if (!is.good())
        out.clear();
}

void writeNames(opstream& os, const std::vector<std::string>& names) {
    // The clamped n also bounds the loop, so the count always matches the strings written.
    const auto n = static_cast<std::int16_t>(std::min<std::size_t>(names.size(), 0x7FFF));
    writeShort32(os, n);
    for (int i = 0; i < n; ++i)
        os.writeString(names[i]);
}
} // namespace

void TKnObject::Read(ipstream& is, std::uint32_t) {
    name = readNameText(is);
    topic = readNameText(is);
    object = readNameText(is);
    fon = readNameText(is);
    sound = readNameText(is);
    sndButton = readShort32(is);
    sndAuto = readShort32(is);
    readNames(is, imgList);
    readNames(is, vidList);
}

void TKnObject::Write(opstream& os) const {
    writeNameText(os, name);
    writeNameText(os, topic);
    writeNameText(os, object);
    writeNameText(os, fon);
    writeNameText(os, sound);
    writeShort32(os, sndButton);
    writeShort32(os, sndAuto);
    writeNames(os, imgList);
    writeNames(os, vidList);
}

TKnObject* TKnObjectList::getObjectByName(const char* name) const {
    if (!name)
        return nullptr;
    for (const auto& o : items_)
        if (o->name == name)
            return o.get();
    return nullptr;
}

TKnObject* TKnObjectList::getObjectByNum(int i) const {
    return i >= 0 && i < static_cast<int>(items_.size()) ? items_[i].get() : nullptr;
}

void TKnObjectList::addObj(TKnObject* obj) {
    // The limit keeps count() within 16 bits: the 32767th object still goes in, the next is
    // deleted. Ownership passes in either case, so the caller must not delete obj.
    if (obj && items_.size() < 0x7FFF)
        items_.emplace_back(obj);
    else
        delete obj;
}

void TKnObjectList::removeObj(int i) {
    // Later objects move down one index. Pointers to them stay valid, but one to the removed
    // object does not.
    if (i >= 0 && i < static_cast<int>(items_.size()))
        items_.erase(items_.begin() + i);
}

void TKnObjectList::Read(ipstream& is, std::uint32_t) {
    readOwnedItems(is, items_);
}
void TKnObjectList::Write(opstream& os) const {
    writeOwnedItems(os, items_);
}
