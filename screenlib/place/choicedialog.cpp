#include "screenlib/place/choicedialog.h"

#include "platform/owl/application.h"
#include "platform/owl/button.h"
#include "platform/owl/edit.h"
#include "platform/owl/framewindow.h"
#include "platform/owl/listbox.h"
#include "screenlib/base/alphabet.h"
#include "screenlib/base/atlas.h"
#include "screenlib/base/base.h"
#include "screenlib/base/programstate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Name numbers for atlasName. The caption number serves the land list only; a city list takes its
// caption from landKey.
constexpr std::int16_t kLandsCaption = 51;
constexpr std::int16_t kOkText = 126;
constexpr std::int16_t kCancelText = 127;

// The lands the atlas offers; others are on the maps only.
constexpr std::array<std::int16_t, 102> kListedLands = {
    2,   5,   7,   9,   10,  11,  12,  13,  14,  15,  16,  18,  19,  20,  21,  22,  23,  24,  26,  27,  28,
    29,  47,  48,  49,  52,  55,  56,  58,  60,  61,  63,  64,  65,  66,  69,  70,  71,  76,  79,  80,  83,
    86,  87,  88,  89,  90,  91,  92,  93,  95,  97,  99,  100, 101, 103, 106, 109, 111, 112, 113, 114, 115,
    116, 117, 121, 124, 130, 131, 132, 133, 134, 135, 137, 139, 140, 142, 143, 144, 146, 149, 150, 151, 153,
    154, 156, 158, 162, 163, 164, 165, 169, 170, 172, 173, 176, 177, 180, 182, 189, 190, 193};

int compareNames(const char* a, const char* b) {
    const TAlphabetical* table = programState().ATable.get();
    return table && table->hasAlphabet() ? table->compstring(a, b) : std::strcmp(a, b);
}

// A null name equals nothing, not even another null, and nameLess likewise gives false for it.
bool namesEqual(const char* a, const char* b) {
    return a && b && compareNames(a, b) == 0;
}

bool nameLess(const char* a, const char* b) {
    return a && b && compareNames(a, b) < 0;
}

} // namespace

const char* atlasName(std::int16_t n) {
    const TBase* base = programState().BASE.get();
    if (!base || n == 0)
        return nullptr;
    return base->getComment(static_cast<std::uint16_t>(n));
}

bool TLandObject::operator==(const TLandObject& o) const {
    return namesEqual(name, o.name);
}
bool TLandObject::operator<(const TLandObject& o) const {
    return nameLess(name, o.name);
}
bool TCityObject::operator==(const TCityObject& o) const {
    return namesEqual(name, o.name);
}
bool TCityObject::operator<(const TCityObject& o) const {
    return nameLess(name, o.name);
}

// Keeps the list sorted by moving each new entry forward to its place. On false the list holds the
// same entries as before and the new one is freed.
template <class T> bool TSortedEntryList<T>::insert(std::unique_ptr<T> entry) {
    if (count == std::numeric_limits<std::int16_t>::max())
        return false;
    try {
        // Grows by kGrowSlots at a time; with the room reserved, push_back need not allocate.
        if (items_.size() == items_.capacity())
            items_.reserve(items_.capacity() + kGrowSlots);
        items_.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Stops at the first neighbour that is not greater, so equal names stay in order of arrival: a
    // second B added to A, B, C passes C and rests behind the first B.
    for (std::size_t i = items_.size() - 1; i > 0 && *items_[i] < *items_[i - 1]; --i)
        std::swap(items_[i], items_[i - 1]);
    ++count;
    return true;
}

// The body of insert is visible only here, so a further entry type needs its own line.
template class TSortedEntryList<TLandObject>;
template class TSortedEntryList<TCityObject>;

bool TLandObjectList::addObj(std::int16_t nameCmt, std::int16_t code, std::int16_t timZon) {
    auto e = std::make_unique<TLandObject>();
    // Must be set before insert, which sorts by it.
    e->name = atlasName(nameCmt);
    e->code = code;
    e->timZon = timZon;
    e->nameCmt = nameCmt;
    return insert(std::move(e));
}

bool TCityObjectList::addObj(std::int16_t nameCmt, std::int16_t longit, std::int16_t latit) {
    auto e = std::make_unique<TCityObject>();
    e->name = atlasName(nameCmt);
    e->longit = longit;
    e->latit = latit;
    e->nameCmt = nameCmt;
    return insert(std::move(e));
}

// The controls are made with the dialog as parent, which frees them. The search field gets the
// same kFindChars + 1 as the text buffers further down.
TChoiceDialog::TChoiceDialog(TWindow* parent, std::int16_t landKey, TResId dialogId, TModule* module)
    : TDialog(parent, dialogId, module), landKey(landKey), cancelButton(new TButton(this, IDCANCEL)),
      okButton(new TButton(this, IDOK)), listBox(new TListBox(this, kListId)),
      findEdit(new TEdit(this, kFindId, kFindChars + 1)) {
    // Exactly one of the two lists exists from here on, and the other methods tell the mode by
    // which pointer is set.
    if (landKey == 0)
        landList = std::make_unique<TLandObjectList>();
    else
        cityList = std::make_unique<TCityObjectList>();
}

TChoiceDialog::~TChoiceDialog() {
    // The window goes first, so that no notification of its end reaches a
    // dialog whose lists are already gone.
    if (HWindow)
        ::DestroyWindow(HWindow);
}

bool TChoiceDialog::isListedLand(std::int16_t code) {
    return std::find(kListedLands.begin(), kListedLands.end(), code) != kListedLands.end();
}

void TChoiceDialog::centreOverMainWindow() {
    TApplication* app = GetApplication();
    TWindow* main = app ? app->GetMainWindow() : nullptr;
    if (!main || !main->HWindow)
        return;
    const TRect m = main->GetWindowRect();
    const TRect d = GetWindowRect();
    // Half the difference in size goes on each side: a main window at 100 with width 800 and a
    // dialog of width 300 give x = 350.
    SetWindowPos(nullptr, m.left + (m.Width() - d.Width()) / 2, m.top + (m.Height() - d.Height()) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TChoiceDialog::SetupWindow() {
    TDialog::SetupWindow();
    centreOverMainWindow();
    if (programState().BASE) {
        if (const char* s = atlasName(landKey ? landKey : kLandsCaption))
            SetCaption(s);
        if (const char* s = atlasName(kOkText))
            okButton->SetCaption(s);
        if (const char* s = atlasName(kCancelText))
            cancelButton->SetCaption(s);
        if (cityList)
            loadCity();
        else
            loadLand();
        loadListBox();
    }
    listBox->SetSelIndex(-1);
    if (cityList && cityList->count == 0)
        okButton->ShowWindow(SW_HIDE);
    findEdit->SetFocus();
}

// Entries without a name text are left out: they could not be shown, and a
// nameless entry would stop the ordering and the list at its place.
void TChoiceDialog::loadLand() {
    const TBase* base = programState().BASE.get();
    const TLandList* lands = base ? base->landList() : nullptr;
    if (!lands || !landList)
        return;
    for (int i = 0; i < lands->count(); ++i) {
        const TLand* land = lands->getObject(i);
        if (land && isListedLand(land->code) && atlasName(land->nameCmt))
            landList->addObj(land->nameCmt, land->code, land->timZon);
    }
}

void TChoiceDialog::loadCity() {
    const TBase* base = programState().BASE.get();
    const TCityList* cities = base ? base->cityList() : nullptr;
    if (!cities || !cityList)
        return;
    for (int i = 0; i < cities->count(); ++i) {
        const TCity* city = cities->getObject(i);
        if (city && city->land == landKey && atlasName(city->nameCmt))
            cityList->addObj(city->nameCmt, city->longit, city->latit);
    }
}

// Each row must have the index of its entry, because CanClose looks the entry up by row; the
// control must not sort or drop names itself.
void TChoiceDialog::loadListBox() {
    listBox->ClearList();
    const int n = landList ? landList->count : cityList ? cityList->count : 0;
    for (int i = 0; i < n; ++i) {
        const char* name = landList ? landList->at(i)->name : cityList->at(i)->name;
        // Ends the list instead of skipping the entry, which would shift all later rows against
        // their entries.
        if (!name)
            break;
        listBox->AddString(name);
    }
}

int TChoiceDialog::entryOfRow(int row) const {
    const int n = landList ? landList->count : cityList ? cityList->count : 0;
    // The row must exist in both the list and the control, as loadListBox may have stopped early.
    return row >= 0 && row < n && row < listBox->GetCount() ? row : -1;
}

void TChoiceDialog::LBNSelchangeLand() {
    const int chosen = listBox->GetSelIndex();
    if (chosen < 0) {
        findEdit->Clear();
    } else {
        char text[kFindChars + 1];
        listBox->GetSelString(text, sizeof text);
        findEdit->SetText(text); // searches again
        // The search starts after entry 0 and takes the first of equal
        // names, so it may have moved off the entry that was clicked.
        if (listBox->GetSelIndex() != chosen)
            listBox->SetSelIndex(chosen);
        const uint len = static_cast<uint>(std::strlen(text));
        // The range begins behind the last character, so the caret stands at the end and further
        // typing appends.
        findEdit->SetSelection(len, len + 1);
    }
    findEdit->SetFocus();
}

void TChoiceDialog::ENChangeFind() {
    char text[kFindChars + 1];
    findEdit->GetText(text, sizeof text);
    // Finds a row that begins with the text. The search starts after row 0 and wraps, so row 0 is
    // tried last; no match gives a negative index, which clears the selection.
    listBox->SetSelIndex(listBox->FindString(text, 0));
    findEdit->SetFocus();
}

bool TChoiceDialog::CanClose() {
    bool r = TDialog::CanClose();
    const int entry = entryOfRow(listBox->GetSelIndex());
    // With no row chosen the dialog stays open, except for a land without cities, where nothing
    // can be chosen and the result fields keep their values.
    if (entry < 0)
        return cityList && cityList->count == 0;
    if (landList) {
        const TLandObject* land = landList->at(entry);
        nameCmt = land->nameCmt;
        timZon = land->timZon;
    } else {
        const TCityObject* city = cityList->at(entry);
        longit = city->longit;
        latit = city->latit;
        nameCmt = city->nameCmt;
    }
    return r;
}

// SetText in LBNSelchangeLand raises EN_CHANGE, which arrives here and runs the search. Selecting
// a row from code sends no LBN_SELCHANGE, so the two handlers do not call each other in a circle.
// Other commands, OK and Cancel among them, go to TDialog.
TResult TChoiceDialog::EvCommand(uint id, HWND hWndCtl, uint notifyCode) {
    if (id == kListId && notifyCode == LBN_SELCHANGE && hWndCtl == listBox->HWindow) {
        LBNSelchangeLand();
        return 0;
    }
    if (id == kFindId && notifyCode == EN_CHANGE && hWndCtl == findEdit->HWindow) {
        ENChangeFind();
        return 0;
    }
    return TDialog::EvCommand(id, hWndCtl, notifyCode);
}
