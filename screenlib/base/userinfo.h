#pragma once
// Saved persons: one person's birth data (and a second place where the
// person is on the day of a prediction), and the list of persons that the
// person panels keep in the persons file, with the last-used person of each
// of two slots (0: the person of every panel, 1: the partner).
//
// Texts are Windows-1252 bytes up to their first NUL; nullopt is "no text".
// Angles are signed arc-minutes (latitude north and longitude west
// positive), zones signed minutes east of Greenwich, summer time signed
// whole hours.

#include "platform/bids/objstrm.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TMyUserInfo : public TStreamableBase {
public:
    static constexpr const char* kClassName = "TMyUserInfo";
    static TStreamableBase* build() { return new TMyUserInfo; }

    std::int16_t day = 0, month = 0, year = 0;
    std::int16_t hour = 0, minute = 0, second = 0;
    std::optional<std::string> place; // birth place
    std::int16_t timZon = 0, summTime = 0, latit = 0, longit = 0;
    std::optional<std::string> place2; // second place
    std::int16_t timZon2 = 0, summTime2 = 0, latit2 = 0, longit2 = 0;
    std::optional<std::string> name;

    // The fourteen numbers and the name are equal (no name equals only no
    // name); the places do not count. False for null.
    bool Compare(const TMyUserInfo* other) const;

    const char* streamableName() const override { return kClassName; }
    // An empty place text reads as no place; the name stays as read.
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
};

class TMyUserInfoList : public TStreamableBase {
public:
    static constexpr const char* kClassName = "TMyUserInfoList";
    static TStreamableBase* build() { return new TMyUserInfoList; }
    // The last-used indexes are 16-bit, so the list stops there.
    static constexpr int kMaxInfo = 0x7FFF;

    std::uint16_t numbInfo() const { return static_cast<std::uint16_t>(infoList.size()); }

    // Appends an empty record and makes it the slot's last-used one; its
    // index, or -1 when the list is full. Slot 0 for 0, slot 1 otherwise
    // (as for every slot argument below).
    int addNewInfo(int slot);
    // Ignored unless 0 <= index < numbInfo.
    void setLastInfo(int index, int slot);
    int lastIndex(int slot) const { return lastInfo[slotOf(slot)]; }
    // The slot's last-used record itself, or null when its index is outside the list.
    TMyUserInfo* getLastInfo(int slot) const;
    // A copy of the slot's last-used record without its places, or null.
    std::unique_ptr<TMyUserInfo> getNewLastInfo(int slot) const;
    // Record i itself, or null outside the list.
    TMyUserInfo* getInfo(int i) const;
    // Deletes record i and closes the gap; nothing outside the list. The
    // last-used indexes stay as they are: the caller sets them again.
    void delInfo(int i);

    // The list as an object pointer: a new list, or null for a null pointer
    // or anything malformed (the stream is then failed).
    static std::unique_ptr<TMyUserInfoList> readPtr(ipstream& is);
    static void writePtr(opstream& os, const TMyUserInfoList* list);

    // The persons file (a DOS path): a stream holding one list pointer.
    // Null when the file is missing or malformed.
    static std::unique_ptr<TMyUserInfoList> readFile(std::string_view dosPath);
    // Replaces the file as a whole (written beside it, synced, renamed over
    // it): a crash leaves the old list or the new one, never a mix, and no
    // bytes of an earlier, longer list remain. False when it cannot be
    // written; the old file then stays as it was.
    static bool writeFile(std::string_view dosPath, const TMyUserInfoList* list);

    const char* streamableName() const override { return kClassName; }
    // Refuses a null record, a shared one or one of another class.
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

private:
    static int slotOf(int slot) { return slot == 0 ? 0 : 1; }

    std::vector<std::unique_ptr<TMyUserInfo>> infoList;
    std::int16_t lastInfo[2] = {0, 0};
};
