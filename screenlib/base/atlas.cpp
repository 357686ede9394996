/*
 * Stores cities and lands as 16-bit fields and searches the two lists from the front. Each Write
 * puts the fields out in the order its Read takes them, so the two must change together. The lists
 * own their elements and hand out plain pointers, which last only as long as the list keeps the
 * element. A land leads to its cities through its nameCmt, which the cities hold in land.
 */
#include "screenlib/base/atlas.h"

#include "screenlib/base/owned_read.h"

namespace {
std::int16_t readShort(ipstream& is) {
    return readShort32(is);
}
void writeShort(opstream& os, std::int16_t v) {
    writeShort32(os, v);
}
} // namespace

void TCity::Read(ipstream& is, std::uint32_t) {
    land = readShort(is);
    nameCmt = readShort(is);
    numb = readShort(is);
    // Longitude comes before latitude here, the reverse of the text form read by import.
    longit = readShort(is);
    latit = readShort(is);
}

void TCity::Write(opstream& os) const {
    writeShort(os, land);
    writeShort(os, nameCmt);
    writeShort(os, numb);
    writeShort(os, longit);
    writeShort(os, latit);
}

TCity* TCityList::getObject(int i) const {
    return i >= 0 && i < static_cast<int>(items_.size()) ? items_[i].get() : nullptr;
}

TCity* TCityList::getObjectByNum(int landKey) const {
    const int i = getNumObject(landKey);
    return i < 0 ? nullptr : items_[i].get();
}

int TCityList::getNumObject(int landKey) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->land == landKey)
            return static_cast<int>(i);
    return -1;
}

// Takes ownership in every case: a city that does not fit is deleted, so the caller must not rely
// on the pointer afterwards. The limit keeps count() within 16 bits.
void TCityList::addObj(TCity* city) {
    if (city && items_.size() < 0xFFFF)
        items_.emplace_back(city);
    else
        delete city;
}

void TCityList::Read(ipstream& is, std::uint32_t) {
    readOwnedItems(is, items_);
}
void TCityList::Write(opstream& os) const {
    writeOwnedItems(os, items_);
}

void TLand::Read(ipstream& is, std::uint32_t) {
    code = readShort(is);
    nameCmt = readShort(is);
    map = readShort(is);
    timZon = readShort(is);
    cont = readOwned<TContArray>(is);
}

void TLand::Write(opstream& os) const {
    writeShort(os, code);
    writeShort(os, nameCmt);
    writeShort(os, map);
    writeShort(os, timZon);
    TContArray::writePtr(os, cont.get());
}

TLand* TLandList::getObject(int i) const {
    return i >= 0 && i < static_cast<int>(items_.size()) ? items_[i].get() : nullptr;
}

TLand* TLandList::getObjectByNum(int code) const {
    for (const auto& l : items_)
        if (l->code == code)
            return l.get();
    return nullptr;
}

// Where outlines overlap, the first land in list order wins. Adding 1 keeps a land with name
// number 0 apart from the result for no land: nameCmt 41 returns 42.
int TLandList::getLandFromPos(const TPoint& p, int map, int& zone) const {
    for (const auto& l : items_)
        if (l->map == map && l->cont && l->cont->Contains(p)) {
            zone = l->timZon;
            return l->nameCmt + 1;
        }
    return 0;
}

void TLandList::addObj(TLand* land) {
    if (land && items_.size() < 0xFFFF)
        items_.emplace_back(land);
    else
        delete land;
}

void TLandList::Read(ipstream& is, std::uint32_t) {
    readOwnedItems(is, items_);
}
void TLandList::Write(opstream& os) const {
    writeOwnedItems(os, items_);
}
