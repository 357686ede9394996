#pragma once
// The person panels: the birth-data forms of the chart pages. A stored
// window (its picture, labels, buttons and the place-name slots are its
// record and children) with a combo box of the saved persons and edit fields
// placed by code. It keeps the persons file's list, checks what was typed,
// takes a birth place from the atlas dialogs or the map, and on OK writes the
// persons file and posts 24031 to its page, which then takes the person from
// `userList` and deletes the panel.
//
//   TMyPersonDialog   one person (personal page)
//   TMyPredictDialog  one person and a second place, where the person is on
//                     the day of a prediction (prediction page)
//   TMyCompatDialog   two persons (compatibility page)
//
// The panel speaks through numbered messages (title 6, button 1, text n):
// 7 date, 8 time, 9 latitude, 10 longitude, 11 zone, 12 empty name, 13
// summer time; 14..20 the same for the second person; 21 the persons file
// could not be written.
//
// Program thread only. The map the panel opens is a child of the page; the
// panel deletes it when a place was picked or the regional map replaces it.

#include "screenlib/screens/mywindow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TFont;
class TMyComboBox;
class TMyEdit;
class TMyMapWindow;
class TMyUserInfo;
class TMyUserInfoList;

enum : unsigned {
    CM_PERSON_OK = 24031,
    CM_OPEN_MAP = 24032,
    CM_OPEN_MAP2 = 24069,
    CM_CHOOSE_PLACE = 24192,
    CM_CHOOSE_PLACE2 = 24193,
};

enum : int {
    ID_PLACE_NAME = 24174,
    ID_PLACE2_NAME = 24181,
};

// Message numbers of the first person; the second person's are 7 higher.
enum : int {
    MSG_PANEL_TITLE = 6,
    MSG_PANEL_BUTTON = 1,
    MSG_DATE = 7,
    MSG_TIME = 8,
    MSG_LATITUDE = 9,
    MSG_LONGITUDE = 10,
    MSG_ZONE = 11,
    MSG_EMPTY_NAME = 12,
    MSG_SUMMER_TIME = 13,
    MSG_SECOND_PERSON = 7, // added to the first person's numbers
    MSG_PERSONS_NOT_SAVED = 21,
};

// The edit fields of one group, in the order they are made.
enum class PanelField : int {
    Day,
    Month,
    Year,
    Hour,
    Minute,
    Second,
    SummerSign,
    SummerHours,
    ZoneSign,
    ZoneHours,
    ZoneMinutes,
    LatitSign,
    LatitDegrees,
    LatitMinutes,
    LongitSign,
    LongitDegrees,
    LongitMinutes,
};
inline constexpr int kPanelFields = 17;

class TMyPersonDialog : public TMyWindow {
public:
    static constexpr const char* kClassName = "TMyPersonDialog";
    static TStreamableBase* build() { return new TMyPersonDialog(StreamingCtor{}); }

    // The persons file, in the program folder.
    static constexpr const char* kPersonsFile = "korvelan.dat";

    TMyPersonDialog(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    // Releases the list (unwritten), the place names and the font. An open
    // map is the page's child and stays.
    ~TMyPersonDialog() override;

    // Makes the font and the controls, sets the window up, shows the empty
    // texts, reads the persons file and shows its last-used person(s); the
    // focus goes to the first combo box.
    void SetupWindow() override;
    // The place names again, into slots loaded after set-up.
    void SetChildData() override;

    // The empty texts in every edit field; names and places stay.
    void setNullInfo();
    // Reads the persons file; a missing or damaged one leaves the list as it
    // was. With persons, lists their names and shows the last-used one(s).
    void readUserList();
    // Writes the whole list; false when the file could not be written (it
    // then stays as it was).
    bool writeUserList();

    // Shows a record in the first group (the prediction panel: also its
    // second place).
    void setData(TMyUserInfo* person);
    // Checks the first group (the prediction panel: and the second place)
    // into `person`: 0 when every field was valid and the record holds the
    // panel's data, 1 after the first error, which was reported. With
    // needSelection and no selected name, 1 at once without a message.
    int getData(TMyUserInfo* person, int needSelection);

    // A picked place's latitude, longitude (arc-minutes) or zone (minutes)
    // in the fields of group 0 (first) or 1 (second place or person).
    void setLatit(int arcMinutes, int group = 0);
    void setLongit(int arcMinutes, int group = 0);
    void setTimZon(int minutes, int group = 0);
    // The first label child (TMyStaticTextWindow) with that text id shows
    // `text` (null: nothing); nothing without one.
    void setChildText(int id, const char* text);

    bool PreProcessMsg(MSG& msg) override;
    TResult EvCommand(uint id, HWND hWndCtl, uint notifyCode) override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    static TMyPersonDialog* import(const char* name, const char* text, int& pos, TWindow* parent);

    // The controls of group 0 or 1 (null before set-up or where the panel
    // has none).
    TMyComboBox* names(int group) const;
    TMyEdit* field(int group, PanelField f) const;

    TMyMapWindow* mapWindow = nullptr; // the page's child while open; the panel deletes it
    std::unique_ptr<TMyUserInfoList> userList;
    std::int16_t nameEdited = 0;   // combo 100's text was typed and is not its row's name
    std::int16_t nameEdited2 = 0;  // the same for combo 117 (compatibility)
    std::int16_t mapForSecond = 0; // the next map pick goes to group 1
    std::string placeName;         // slot 24174; empty: none
    std::string placeName2;        // slot 24181; empty: none
    std::unique_ptr<TFont> font;   // of the controls, made at set-up

protected:
    enum class Kind { Person, Predict, Compat };

    TMyPersonDialog(TWindow* parent, const char* title, TModule* module, Kind kind);
    explicit TMyPersonDialog(StreamingCtor s, Kind kind = Kind::Person);

    // One person, or the prediction's second place (no names, date or time).
    struct Group {
        TMyComboBox* names = nullptr; // a child
        std::array<TMyEdit*, kPanelFields> fields{};
        int slot = 0;         // of the persons list
        int messageShift = 0; // 0, or MSG_SECOND_PERSON
        int textSlot = ID_PLACE_NAME;
        bool secondPlace = false; // the record's second place
        std::int16_t* edited = nullptr;
        std::string* place = nullptr;

        TMyEdit* at(PanelField f) const { return fields[static_cast<std::size_t>(f)]; }
    };

    int groupCount() const { return kind_ == Kind::Person ? 1 : 2; }
    // Group 1 is a person of its own (compatibility).
    bool twoPersons() const { return kind_ == Kind::Compat; }

    // Shows a record in a person group (and, for the prediction panel's
    // group 0, the record's second place in group 1).
    void showPerson(const TMyUserInfo& person, int group);
    // Checks a person group into the record: 0 or 1 as getData.
    int checkPerson(TMyUserInfo& person, int group, int needSelection);
    // OK: every person accepted, then the file written and the page told.
    void acceptPanel();

    Kind kind_ = Kind::Person;
    Group groups_[2];

private:
    void makeControls();
    void bindGroups();
    // Accepts group g's person into the list (OK steps 2 and 3).
    bool acceptPerson(int g);
    bool checkPlace(TMyUserInfo& person, const Group& g, bool second);
    void showPlace(const TMyUserInfo& person, int group, bool second);
    void fieldChanged(int group, PanelField f);
    void selectionChanged(int group);
    void nameChanged(int group);
    void choosePlace(int group);
    void openMap(int group, const char* name);
    void detailMap();
    void mapPicked();
    bool showMap(std::unique_ptr<TMyMapWindow> map);
    void closeLists();
    void reportField(const Group& g, int message);
};

class TMyPredictDialog : public TMyPersonDialog {
public:
    static constexpr const char* kClassName = "TMyPredictDialog";
    static TStreamableBase* build() { return new TMyPredictDialog(StreamingCtor{}); }

    TMyPredictDialog(TWindow* parent, const char* title = nullptr, TModule* module = nullptr)
        : TMyPersonDialog(parent, title, module, Kind::Predict) {}

    const char* streamableName() const override { return kClassName; }
    static TMyPredictDialog* import(const char* name, const char* text, int& pos, TWindow* parent);

protected:
    explicit TMyPredictDialog(StreamingCtor s) : TMyPersonDialog(s, Kind::Predict) {}
};

class TMyCompatDialog : public TMyPersonDialog {
public:
    static constexpr const char* kClassName = "TMyCompatDialog";
    static TStreamableBase* build() { return new TMyCompatDialog(StreamingCtor{}); }

    TMyCompatDialog(TWindow* parent, const char* title = nullptr, TModule* module = nullptr)
        : TMyPersonDialog(parent, title, module, Kind::Compat) {}

    // Either or both persons; a null one leaves its group as it is.
    void setData(TMyUserInfo* person1, TMyUserInfo* person2);
    // Checks person 1's group into person1, or else person 2's into person2.
    int getData(TMyUserInfo* person1, TMyUserInfo* person2, int needSelection);

    const char* streamableName() const override { return kClassName; }
    static TMyCompatDialog* import(const char* name, const char* text, int& pos, TWindow* parent);

protected:
    explicit TMyCompatDialog(StreamingCtor s) : TMyPersonDialog(s, Kind::Compat) {}
};
