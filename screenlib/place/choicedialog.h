#pragma once
// The atlas choice dialog: a find field over a sorted list of lands, or of
// the cities of one land. Typing selects the first entry (after entry 0,
// wrapping round) whose name begins with the text; clicking an entry copies
// its name into the field. OK hands back the chosen entry's values in the
// result fields, which the caller reads after the modal run.
//
// Entries borrow their names from the object base's numbered texts; the base
// outlives the dialog. They are sorted by the collation alphabet
// (programState().ATable), or by bytes when none is loaded.

#include "platform/owl/dialog.h"

#include <cstdint>
#include <memory>
#include <vector>

class TButton;
class TEdit;
class TListBox;

// The name of numbered text n of the open base; null without a base, for
// text 0 and for a missing text.
const char* atlasName(std::int16_t n);

// Entries compare by name: both comparisons are false when either name is
// missing, so a nameless entry keeps its place.
struct TLandObject {
    const char* name = nullptr; // borrowed from the base
    std::int16_t code = 0;
    std::int16_t timZon = 0; // minutes
    std::int16_t nameCmt = 0;

    bool operator==(const TLandObject& o) const;
    bool operator<(const TLandObject& o) const;
};

struct TCityObject {
    const char* name = nullptr; // borrowed from the base
    std::int16_t longit = 0;    // arc-minutes, positive west
    std::int16_t latit = 0;     // arc-minutes, positive north
    std::int16_t nameCmt = 0;

    bool operator==(const TCityObject& o) const;
    bool operator<(const TCityObject& o) const;
};

// An owning vector of entries kept in ascending order by insertion: a new
// entry moves toward the front while it sorts before its predecessor, so
// equal names keep the order they were added in.
template <class T> class TSortedEntryList {
public:
    static constexpr std::size_t kInitialSlots = 11;
    static constexpr std::size_t kGrowSlots = 10;

    TSortedEntryList() { items_.reserve(kInitialSlots); }

    // The entry at i, null outside the list.
    const T* at(int i) const {
        return i >= 0 && i < count ? items_[static_cast<std::size_t>(i)].get() : nullptr;
    }
    std::size_t capacity() const { return items_.capacity(); }

    std::int16_t count = 0;

protected:
    // False (the entry dropped) when the vector cannot grow or the count is full.
    bool insert(std::unique_ptr<T> entry);

private:
    std::vector<std::unique_ptr<T>> items_;
};

class TLandObjectList : public TSortedEntryList<TLandObject> {
public:
    bool addObj(std::int16_t nameCmt, std::int16_t code, std::int16_t timZon);
};

class TCityObjectList : public TSortedEntryList<TCityObject> {
public:
    bool addObj(std::int16_t nameCmt, std::int16_t longit, std::int16_t latit);
};

class TChoiceDialog : public TDialog {
public:
    static constexpr int kListId = 101;
    static constexpr int kFindId = 102;
    static constexpr unsigned kFindChars = 255;

    // landKey 0 lists the lands; otherwise the cities whose land key (their
    // land's name-text number) equals it. A null module is the application's.
    TChoiceDialog(TWindow* parent, std::int16_t landKey, TResId dialogId, TModule* module = nullptr);
    ~TChoiceDialog() override;

    void SetupWindow() override;
    bool CanClose() override;
    TResult EvCommand(uint id, HWND hWndCtl, uint notifyCode) override;

    void loadLand();
    void loadCity();
    void loadListBox();
    void LBNSelchangeLand();
    void ENChangeFind();

    const TLandObjectList* lands() const { return landList.get(); }
    const TCityObjectList* cities() const { return cityList.get(); }

    // Results, valid after a run closed with OK: timZon and nameCmt of a land,
    // or longit, latit and nameCmt of a city; 0 otherwise.
    std::int16_t longit = 0;
    std::int16_t latit = 0;
    std::int16_t timZon = 0;
    std::int16_t nameCmt = 0;

    // True when a land of this code may be offered.
    static bool isListedLand(std::int16_t code);

private:
    void centreOverMainWindow();
    // Index of the entry behind list row `row`, -1 when none.
    int entryOfRow(int row) const;

    std::int16_t landKey;
    std::unique_ptr<TLandObjectList> landList;
    std::unique_ptr<TCityObjectList> cityList;
    TButton* cancelButton; // the controls are children: the window deletes them
    TButton* okButton;
    TListBox* listBox;
    TEdit* findEdit;
};
