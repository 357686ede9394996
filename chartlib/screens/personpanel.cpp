#include "chartlib/screens/personpanel.h"

#include "platform/owl/gdiobject.h"
#include "screenlib/base/base.h"
#include "screenlib/base/userinfo.h"
#include "screenlib/place/choicedialog.h"
#include "screenlib/place/mapwindow.h"
#include "screenlib/screens/hourglass.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/myedit.h"
#include "screenlib/screens/mymessagebox.h"
#include "screenlib/screens/textlabel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr int kFieldHeight = 21;
constexpr int kComboW = 240, kComboH = 150, kComboChars = 99;

// One edit field placed by code: position, most characters typed, empty text.
struct FieldSpec {
    PanelField role;
    int id;
    int x, y, w;
    int chars;
    const char* empty;
};

// The first person of every panel (the compatibility panel lifts them by
// 2 pixels, all but the zone minutes; the personal panel's zone minutes are 117).
constexpr FieldSpec kFirstGroup[kPanelFields] = {
    {PanelField::Day, 101, 167, 32, 25, 2, "00"},
    {PanelField::Month, 102, 212, 32, 25, 2, "00"},
    {PanelField::Year, 103, 257, 32, 45, 4, "0000"},
    {PanelField::Hour, 104, 167, 58, 25, 2, "00"},
    {PanelField::Minute, 105, 212, 58, 25, 2, "00"},
    {PanelField::Second, 106, 257, 58, 25, 2, "00"},
    {PanelField::SummerSign, 115, 118, 84, 17, 1, "+"},
    {PanelField::SummerHours, 116, 137, 84, 17, 1, "0"},
    {PanelField::ZoneSign, 113, 167, 110, 17, 1, "+"},
    {PanelField::ZoneHours, 114, 186, 110, 25, 2, "00"},
    {PanelField::ZoneMinutes, 134, 215, 110, 25, 2, "00"},
    {PanelField::LatitSign, 107, 167, 136, 17, 1, "+"},
    {PanelField::LatitDegrees, 108, 186, 136, 35, 3, "000"},
    {PanelField::LatitMinutes, 109, 231, 136, 25, 2, "00"},
    {PanelField::LongitSign, 110, 167, 162, 17, 1, "+"},
    {PanelField::LongitDegrees, 111, 186, 162, 35, 3, "000"},
    {PanelField::LongitMinutes, 112, 231, 162, 25, 2, "00"},
};
constexpr int kPersonZoneMinutesId = 117;
constexpr int kFirstNamesId = 100, kSecondNamesId = 117;
constexpr int kFirstNamesY = 4, kSecondNamesY = 187;

// The second group: y on the prediction panel (its second place has no
// date or time) and on the compatibility panel (person 2).
struct SecondSpec {
    FieldSpec field; // y: the prediction's
    int compatY;
};
constexpr SecondSpec kSecondGroup[kPanelFields] = {
    {{PanelField::Day, 118, 167, 0, 25, 2, "00"}, 215},
    {{PanelField::Month, 119, 212, 0, 25, 2, "00"}, 215},
    {{PanelField::Year, 120, 257, 0, 45, 4, "0000"}, 215},
    {{PanelField::Hour, 121, 167, 0, 25, 2, "00"}, 241},
    {{PanelField::Minute, 122, 212, 0, 25, 2, "00"}, 241},
    {{PanelField::Second, 123, 257, 0, 25, 2, "00"}, 241},
    {{PanelField::SummerSign, 132, 118, 188, 17, 1, "+"}, 267},
    {{PanelField::SummerHours, 133, 137, 188, 17, 1, "0"}, 267},
    {{PanelField::ZoneSign, 130, 167, 214, 17, 1, "+"}, 293},
    {{PanelField::ZoneHours, 131, 186, 214, 25, 2, "00"}, 293},
    {{PanelField::ZoneMinutes, 135, 215, 214, 25, 2, "00"}, 293},
    {{PanelField::LatitSign, 124, 167, 240, 17, 1, "+"}, 317},
    {{PanelField::LatitDegrees, 125, 186, 240, 35, 3, "000"}, 317},
    {{PanelField::LatitMinutes, 126, 231, 240, 25, 2, "00"}, 317},
    {{PanelField::LongitSign, 127, 167, 266, 17, 1, "+"}, 345},
    {{PanelField::LongitDegrees, 128, 186, 266, 35, 3, "000"}, 345},
    {{PanelField::LongitMinutes, 129, 231, 266, 25, 2, "00"}, 345},
};
constexpr int kCompatSummerSignW = 18;

bool isDateOrTime(PanelField f) {
    return f <= PanelField::Second;
}

const char* emptyText(PanelField f) {
    return kFirstGroup[static_cast<int>(f)].empty;
}

// The field-change checks: the values a date or time field accepts while
// typing (0 included) and the field the focus moves on to.
struct ChangeRule {
    int low, high;
    PanelField next;
};
ChangeRule changeRule(PanelField f) {
    switch (f) {
    case PanelField::Day:
        return {0, 31, PanelField::Month};
    case PanelField::Month:
        return {0, 12, PanelField::Year};
    case PanelField::Year:
        return {INT16_MIN, INT16_MAX, PanelField::Hour};
    case PanelField::Hour:
        return {0, 23, PanelField::Minute};
    case PanelField::Minute:
        return {0, 59, PanelField::Second};
    default:
        return {0, 59, PanelField::SummerHours};
    }
}

// '+', '-' or a blank as the sign field's first character: +1 or -1; 0 otherwise.
int signOf(const TMyEdit* field) {
    const std::string s = field ? fieldText(*field) : std::string();
    if (s.empty())
        return 0;
    return s[0] == '-' ? -1 : (s[0] == '+' || s[0] == ' ') ? 1 : 0;
}

int numberOf(const TMyEdit* field) {
    return field ? fieldNumber(*field) : 0;
}

void setText(TMyEdit* field, const std::string& text) {
    if (field)
        field->SetText(text.c_str());
}

std::string decimal(int n) {
    return std::to_string(n);
}

std::string formatted(const char* format, int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

std::string comboText(const TMyComboBox* combo) {
    if (!combo)
        return {};
    char buf[kComboChars + 2] = {};
    const int n = combo->GetText(buf, sizeof buf);
    return std::string(buf, static_cast<std::size_t>(std::max(n, 0)));
}

std::string rowText(const TMyComboBox* combo, int row) {
    const int n = combo ? combo->GetStringLen(row) : -1;
    if (n < 0)
        return {};
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    combo->GetString(s.data(), row);
    s.resize(static_cast<std::size_t>(n));
    return s;
}

bool blank(const std::string& s) {
    return s.find_first_not_of(' ') == std::string::npos;
}

std::optional<std::string> textOrNone(const std::string& s) {
    return s.empty() ? std::nullopt : std::optional<std::string>(s);
}

} // namespace

// --- construction

TMyPersonDialog::TMyPersonDialog(TWindow* parent, const char* title, TModule* module)
    : TMyPersonDialog(parent, title, module, Kind::Person) {}

TMyPersonDialog::TMyPersonDialog(TWindow* parent, const char* title, TModule* module, Kind kind)
    : TMyWindow(parent, title, module), kind_(kind) {
    bindGroups();
}

TMyPersonDialog::TMyPersonDialog(StreamingCtor s, Kind kind) : TMyWindow(s), kind_(kind) {
    bindGroups();
}

TMyPersonDialog::~TMyPersonDialog() {
    // The controls borrow the font: their screen windows go first.
    Destroy();
}

void TMyPersonDialog::bindGroups() {
    groups_[0].slot = 0;
    groups_[0].edited = &nameEdited;
    groups_[0].place = &placeName;
    groups_[0].textSlot = ID_PLACE_NAME;
    groups_[1].slot = 1;
    groups_[1].edited = &nameEdited2;
    groups_[1].place = &placeName2;
    groups_[1].textSlot = ID_PLACE2_NAME;
    groups_[1].messageShift = twoPersons() ? MSG_SECOND_PERSON : 0;
    groups_[1].secondPlace = kind_ == Kind::Predict;
}

void TMyPersonDialog::makeControls() {
    const HFONT f = *font;
    const bool compat = twoPersons();
    auto makeCombo = [&](int id, int y) {
        auto* c = new TMyComboBox(this, id, 92, y, kComboW, kComboH, CBS_DROPDOWN, kComboChars + 1);
        c->SetWindowFont(f, false);
        return c;
    };
    auto makeEdit = [&](const FieldSpec& s, int id, int y, int w) {
        auto* e = new TMyEdit(this, id, s.empty, s.x, y, w, kFieldHeight, static_cast<uint>(s.chars + 1), 0);
        e->SetWindowFont(f, false);
        return e;
    };
    Group& first = groups_[0];
    first.names = makeCombo(kFirstNamesId, compat ? kFirstNamesY - 2 : kFirstNamesY);
    for (const FieldSpec& s : kFirstGroup) {
        const bool zoneMinutes = s.role == PanelField::ZoneMinutes;
        const int id = zoneMinutes && kind_ == Kind::Person ? kPersonZoneMinutesId : s.id;
        const int y = compat && !zoneMinutes ? s.y - 2 : s.y;
        first.fields[static_cast<std::size_t>(s.role)] = makeEdit(s, id, y, s.w);
    }
    if (groupCount() < 2)
        return;
    Group& second = groups_[1];
    if (compat)
        second.names = makeCombo(kSecondNamesId, kSecondNamesY);
    for (const SecondSpec& s : kSecondGroup) {
        if (!compat && isDateOrTime(s.field.role))
            continue;
        const int w = compat && s.field.role == PanelField::SummerSign ? kCompatSummerSignW : s.field.w;
        second.fields[static_cast<std::size_t>(s.field.role)] =
            makeEdit(s.field, s.field.id, compat ? s.compatY : s.field.y, w);
    }
}

void TMyPersonDialog::SetupWindow() {
    font = makeFieldFont();
    makeControls();
    TMyWindow::SetupWindow();
    setNullInfo();
    readUserList();
    if (groups_[0].names && groups_[0].names->HWindow)
        groups_[0].names->SetFocus();
}

void TMyPersonDialog::SetChildData() {
    setChildText(ID_PLACE_NAME, placeName.c_str());
    if (groupCount() > 1)
        setChildText(ID_PLACE2_NAME, placeName2.c_str());
}

TMyComboBox* TMyPersonDialog::names(int group) const {
    return group == 0 || group == 1 ? groups_[group].names : nullptr;
}

TMyEdit* TMyPersonDialog::field(int group, PanelField f) const {
    return group == 0 || group == 1 ? groups_[group].at(f) : nullptr;
}

// --- showing

void TMyPersonDialog::setNullInfo() {
    for (const Group& g : groups_)
        for (int i = 0; i < kPanelFields; ++i)
            setText(g.fields[static_cast<std::size_t>(i)], emptyText(static_cast<PanelField>(i)));
}

void TMyPersonDialog::setChildText(int id, const char* text) {
    for (TWindow* child : Children()) {
        auto* label = dynamic_cast<TMyStaticTextWindow*>(child);
        if (!label || label->textId != id)
            continue;
        label->setText(text);
        if (label->HWindow)
            label->Invalidate(false);
        return;
    }
}

void TMyPersonDialog::showPlace(const TMyUserInfo& p, int group, bool second) {
    const Group& g = groups_[group];
    auto signed60 = [&](PanelField sign, PanelField high, PanelField low, int v) {
        setText(g.at(sign), v < 0 ? "-" : "+");
        setText(g.at(high), decimal(std::abs(v / 60)));
        setText(g.at(low), decimal(std::abs(v % 60)));
    };
    signed60(PanelField::LatitSign, PanelField::LatitDegrees, PanelField::LatitMinutes,
             second ? p.latit2 : p.latit);
    signed60(PanelField::LongitSign, PanelField::LongitDegrees, PanelField::LongitMinutes,
             second ? p.longit2 : p.longit);
    signed60(PanelField::ZoneSign, PanelField::ZoneHours, PanelField::ZoneMinutes,
             second ? p.timZon2 : p.timZon);
    const int summer = second ? p.summTime2 : p.summTime;
    setText(g.at(PanelField::SummerSign), summer < 0 ? "-" : "+");
    setText(g.at(PanelField::SummerHours), decimal(std::abs(summer)));
    const std::optional<std::string>& name = second ? p.place2 : p.place;
    *g.place = name.value_or(std::string());
    setChildText(g.textSlot, g.place->c_str());
}

void TMyPersonDialog::showPerson(const TMyUserInfo& p, int group) {
    Hourglass wait;
    const Group& g = groups_[group];
    setText(g.at(PanelField::Day), decimal(p.day));
    setText(g.at(PanelField::Month), decimal(p.month));
    setText(g.at(PanelField::Year), decimal(p.year));
    setText(g.at(PanelField::Hour), decimal(p.hour));
    setText(g.at(PanelField::Minute), decimal(p.minute));
    setText(g.at(PanelField::Second), decimal(p.second));
    showPlace(p, group, false);
    if (group == 0 && kind_ == Kind::Predict)
        showPlace(p, 1, true);
}

void TMyPersonDialog::setData(TMyUserInfo* person) {
    if (person)
        showPerson(*person, 0);
}

void TMyPersonDialog::setLatit(int v, int group) {
    const Group& g = groups_[group == 1 && groupCount() > 1 ? 1 : 0];
    setText(g.at(PanelField::LatitSign), v < 0 ? "-" : "+");
    setText(g.at(PanelField::LatitDegrees), formatted("%3d", std::abs(v / 60)));
    setText(g.at(PanelField::LatitMinutes), formatted("%2d", std::abs(v % 60)));
}

void TMyPersonDialog::setLongit(int v, int group) {
    const Group& g = groups_[group == 1 && groupCount() > 1 ? 1 : 0];
    setText(g.at(PanelField::LongitSign), v < 0 ? "-" : "+");
    setText(g.at(PanelField::LongitDegrees), formatted("%3d", std::abs(v / 60)));
    setText(g.at(PanelField::LongitMinutes), formatted("%2d", std::abs(v % 60)));
}

void TMyPersonDialog::setTimZon(int v, int group) {
    const Group& g = groups_[group == 1 && groupCount() > 1 ? 1 : 0];
    setText(g.at(PanelField::ZoneSign), v < 0 ? "-" : "+");
    setText(g.at(PanelField::ZoneHours), decimal(std::abs(v / 60)));
    setText(g.at(PanelField::ZoneMinutes), decimal(std::abs(v % 60)));
}

// --- checking

void TMyPersonDialog::reportField(const Group& g, int message) {
    MyMessageBox(this, MSG_PANEL_TITLE, MSG_PANEL_BUTTON, message + g.messageShift);
}

bool TMyPersonDialog::checkPlace(TMyUserInfo& p, const Group& g, bool second) {
    // An angle of at most `limit` degrees with minutes 0..59: the poles and
    // the date line bound what the chart can be cast for.
    auto angle = [&](PanelField sign, PanelField high, PanelField low, int limit, int message,
                     std::int16_t& into) {
        const int s = signOf(g.at(sign));
        const int d = numberOf(g.at(high)), m = numberOf(g.at(low));
        if (s == 0 || d < 0 || m < 0 || m > 59 || d * 60 + m > limit * 60) {
            reportField(g, message);
            return false;
        }
        into = static_cast<std::int16_t>(s * (d * 60 + m));
        return true;
    };
    if (!angle(PanelField::LatitSign, PanelField::LatitDegrees, PanelField::LatitMinutes, 90, MSG_LATITUDE,
               second ? p.latit2 : p.latit))
        return false;
    if (!angle(PanelField::LongitSign, PanelField::LongitDegrees, PanelField::LongitMinutes, 180,
               MSG_LONGITUDE, second ? p.longit2 : p.longit))
        return false;

    const int zs = signOf(g.at(PanelField::ZoneSign));
    const int zh = numberOf(g.at(PanelField::ZoneHours)), zm = numberOf(g.at(PanelField::ZoneMinutes));
    if (zs == 0 || zh < 0 || zh > 12 || zm < 0 || zm > 59) {
        reportField(g, MSG_ZONE);
        return false;
    }
    (second ? p.timZon2 : p.timZon) = static_cast<std::int16_t>(zs * (zh * 60 + zm));

    const int ss = signOf(g.at(PanelField::SummerSign));
    if (ss == 0) {
        reportField(g, MSG_SUMMER_TIME);
        return false;
    }
    std::int16_t& summer = second ? p.summTime2 : p.summTime;
    summer = fieldNumber(*g.at(PanelField::SummerHours));
    if (summer < 0 || summer > 2) {
        reportField(g, MSG_SUMMER_TIME);
        return false;
    }
    summer = static_cast<std::int16_t>(ss * summer);
    return true;
}

int TMyPersonDialog::checkPerson(TMyUserInfo& p, int group, int needSelection) {
    Hourglass wait;
    const Group& g = groups_[group];
    if (needSelection && g.names && g.names->GetSelIndex() < 0)
        return 1;
    p.day = static_cast<std::int16_t>(numberOf(g.at(PanelField::Day)));
    p.month = static_cast<std::int16_t>(numberOf(g.at(PanelField::Month)));
    p.year = static_cast<std::int16_t>(numberOf(g.at(PanelField::Year)));
    if (p.day < 1 || p.day > 31 || p.month < 1 || p.month > 12 || p.year < 1900) {
        reportField(g, MSG_DATE);
        return 1;
    }
    p.hour = static_cast<std::int16_t>(numberOf(g.at(PanelField::Hour)));
    p.minute = static_cast<std::int16_t>(numberOf(g.at(PanelField::Minute)));
    p.second = static_cast<std::int16_t>(numberOf(g.at(PanelField::Second)));
    if (p.hour < 0 || p.hour > 23 || p.minute < 0 || p.minute > 59 || p.second < 0 || p.second > 59) {
        reportField(g, MSG_TIME);
        return 1;
    }
    if (!checkPlace(p, g, false))
        return 1;
    const bool withSecondPlace = group == 0 && kind_ == Kind::Predict;
    if (withSecondPlace && !checkPlace(p, groups_[1], true))
        return 1;
    p.place = textOrNone(*g.place);
    if (withSecondPlace)
        p.place2 = textOrNone(placeName2);
    return 0;
}

int TMyPersonDialog::getData(TMyUserInfo* person, int needSelection) {
    return person ? checkPerson(*person, 0, needSelection) : 1;
}

// --- the persons file

void TMyPersonDialog::readUserList() {
    if (auto list = TMyUserInfoList::readFile(programState().folders.prgDir + kPersonsFile))
        userList = std::move(list);
    if (!userList || userList->numbInfo() == 0)
        return;
    for (int gi = 0; gi < groupCount(); ++gi) {
        Group& g = groups_[gi];
        if (!g.names)
            continue;
        for (int i = 0; i < userList->numbInfo(); ++i) {
            const TMyUserInfo* p = userList->getInfo(i);
            g.names->InsertString(p->name ? p->name->c_str() : "", i);
        }
        if (const TMyUserInfo* last = userList->getLastInfo(g.slot)) {
            g.names->SetSelIndex(userList->lastIndex(g.slot));
            showPerson(*last, gi);
        }
    }
}

bool TMyPersonDialog::writeUserList() {
    return TMyUserInfoList::writeFile(programState().folders.prgDir + kPersonsFile, userList.get());
}

// --- OK

bool TMyPersonDialog::acceptPerson(int gi) {
    Group& g = groups_[gi];
    const std::string typed = comboText(g.names);
    if (g.names->GetSelIndex() < 0 || *g.edited) {
        // The flag stays until the new person is in the list: after a
        // refused OK the fields still belong to the typed name, not to the
        // row selected before it.
        if (blank(typed)) {
            reportField(g, MSG_EMPTY_NAME);
            return false;
        }
        TMyUserInfo checked;
        if (checkPerson(checked, gi, 0))
            return false;
        if (!userList)
            userList = std::make_unique<TMyUserInfoList>();
        const int index = userList->addNewInfo(g.slot);
        if (index < 0)
            return false; // the list is full: nothing is added
        g.names->SetSelIndex(g.names->AddString(typed.c_str()));
        userList->getInfo(index)->name = typed;
        *g.edited = 0;
    }
    TMyUserInfo* record = userList ? userList->getLastInfo(g.slot) : nullptr;
    if (!record)
        return false;
    const int result = checkPerson(*record, gi, 1);
    if (!record->name || record->name->empty())
        record->name = typed;
    return result == 0;
}

void TMyPersonDialog::acceptPanel() {
    closeLists();
    for (int gi = 0; gi < (twoPersons() ? 2 : 1); ++gi)
        if (!acceptPerson(gi))
            return;
    // Written and reported before the page hears of it: the page deletes
    // the panel on 24031, while a message box would still be running here.
    if (!writeUserList())
        MyMessageBox(this, MSG_PANEL_TITLE, MSG_PANEL_BUTTON, MSG_PERSONS_NOT_SAVED);
    if (Parent)
        Parent->PostMessage(WM_COMMAND, CM_PERSON_OK, 0);
}

// --- the combo boxes and the fields while typing

void TMyPersonDialog::selectionChanged(int gi) {
    Group& g = groups_[gi];
    // Fields typed for a new name belong to nobody in the list yet.
    const bool typedNewName = *g.edited != 0;
    *g.edited = 0;
    if (userList) {
        if (TMyUserInfo* shown = userList->getLastInfo(g.slot); shown && !typedNewName) {
            // The person shown so far keeps the edits only when they are valid.
            TMyUserInfo checked = *shown;
            if (checkPerson(checked, gi, 1) == 0)
                *shown = checked;
        }
        const int row = g.names->GetSelIndex();
        if (row >= 0) {
            userList->setLastInfo(row, g.slot);
            if (const TMyUserInfo* p = userList->getLastInfo(g.slot))
                showPerson(*p, gi);
        }
    }
    if (g.names->HWindow)
        g.names->SetFocus();
}

void TMyPersonDialog::nameChanged(int gi) {
    Group& g = groups_[gi];
    const int row = g.names->GetSelIndex();
    if (row < 0) {
        *g.edited = 1;
        return;
    }
    const std::string text = comboText(g.names);
    if (text == rowText(g.names, row)) {
        *g.edited = 0;
        return;
    }
    if (*g.edited)
        return;
    if (!text.empty()) {
        *g.edited = 1;
        return;
    }
    // The selected person's name was erased: the person goes.
    if (userList) {
        int selection[2] = {-1, -1};
        for (int i = 0; i < groupCount(); ++i)
            if (groups_[i].names)
                selection[i] = groups_[i].names->GetSelIndex();
        userList->delInfo(row);
        for (const Group& other : groups_)
            if (other.names)
                other.names->DeleteString(row);
        setNullInfo();
        const int count = userList->numbInfo();
        for (int i = 0; i < groupCount(); ++i) {
            Group& each = groups_[i];
            if (!each.names || count == 0)
                continue;
            int sel = selection[i];
            if (i != gi && sel > row)
                --sel;
            sel = std::min(i == gi ? row : sel, count - 1);
            if (sel < 0)
                continue;
            each.names->SetSelIndex(sel);
            // The combo shows its row's name again, whatever was typed there.
            *each.edited = 0;
            userList->setLastInfo(sel, each.slot);
            if (const TMyUserInfo* p = userList->getLastInfo(each.slot))
                showPerson(*p, i);
        }
        // Nobody is shown any more: the gone person's places are not left
        // to a person typed in next.
        if (count == 0)
            for (int i = 0; i < groupCount(); ++i)
                if (i == gi || selection[i] == row || groups_[i].secondPlace) {
                    groups_[i].place->clear();
                    setChildText(groups_[i].textSlot, "");
                }
    }
    *g.edited = 0;
}

void TMyPersonDialog::fieldChanged(int gi, PanelField f) {
    const Group& g = groups_[gi];
    TMyEdit* e = g.at(f);
    const ChangeRule rule = changeRule(f);
    const int v = fieldNumber(*e);
    if (v < rule.low || v > rule.high) {
        // Message 7 for either person, as while typing a date.
        MyMessageBox(this, MSG_PANEL_TITLE, MSG_PANEL_BUTTON, MSG_DATE);
        e->SetText("00");
        if (e->HWindow)
            e->SetFocus();
        return;
    }
    if (f == PanelField::Year) {
        if (v > 1900)
            selectAllAndFocus(g.at(rule.next));
        return;
    }
    if (e->GetWindowTextLength() >= 2)
        selectAllAndFocus(g.at(rule.next));
}

void TMyPersonDialog::closeLists() {
    for (const Group& g : groups_)
        if (g.names)
            g.names->HideList();
}

TResult TMyPersonDialog::EvCommand(uint id, HWND hWndCtl, uint notifyCode) {
    if (hWndCtl) {
        for (int gi = 0; gi < groupCount(); ++gi) {
            const Group& g = groups_[gi];
            if (g.names && hWndCtl == g.names->HWindow && static_cast<int>(id) == g.names->GetId()) {
                if (notifyCode == CBN_SELCHANGE)
                    selectionChanged(gi);
                else if (notifyCode == CBN_EDITCHANGE)
                    nameChanged(gi);
                return 0;
            }
            if (notifyCode != EN_CHANGE || g.secondPlace)
                continue;
            for (int f = 0; f <= static_cast<int>(PanelField::Second); ++f) {
                const TMyEdit* e = g.fields[static_cast<std::size_t>(f)];
                if (e && hWndCtl == e->HWindow) {
                    fieldChanged(gi, static_cast<PanelField>(f));
                    return 0;
                }
            }
        }
    }
    return TMyWindow::EvCommand(id, hWndCtl, notifyCode);
}

// --- places from the atlas and the map

void TMyPersonDialog::choosePlace(int gi) {
    std::int16_t zone = 0, land = 0;
    {
        TChoiceDialog lands(this, 0, 4);
        if (lands.Execute() != IDOK)
            return;
        zone = lands.timZon;
        land = lands.nameCmt;
    }
    TChoiceDialog city(this, land, 4);
    if (city.Execute() != IDOK)
        return;
    // A land without cities closes its dialog with OK but names no city:
    // the place stays as it was.
    if (!city.cities() || city.cities()->count == 0)
        return;
    setLatit(city.latit, gi);
    setLongit(city.longit, gi);
    setTimZon(zone, gi);
    const TBase* base = programState().BASE.get();
    *groups_[gi].place = base ? base->getNewComment(static_cast<std::uint16_t>(city.nameCmt)) : std::string();
    setChildText(groups_[gi].textSlot, groups_[gi].place->c_str());
    if (HWindow)
        Invalidate(true);
}

bool TMyPersonDialog::showMap(std::unique_ptr<TMyMapWindow> map) {
    if (!map || !Parent)
        return false;
    map->SetParent(Parent);
    if (!map->Create())
        return false; // the map goes with its unique owner
    mapWindow = map.release();
    programState().hot.MapWindow = mapWindow;
    return true;
}

void TMyPersonDialog::openMap(int gi, const char* name) {
    mapForSecond = static_cast<std::int16_t>(gi);
    closeLists();
    Hourglass wait;
    TBase* base = programState().BASE.get();
    if (!mapWindow && base && name && *name)
        showMap(base->getObjectAs<TMyMapWindow>(name));
    // The page hides its other children only when there is a map to close again.
    if (mapWindow && Parent)
        Parent->PostMessage(WM_COMMAND, CM_OPEN_MAP, 0);
}

void TMyPersonDialog::detailMap() {
    programState().hot.MapWindow = nullptr;
    Hourglass wait;
    TBase* base = programState().BASE.get();
    if (!mapWindow || !base)
        return;
    auto detail = base->getObjectAs<TMyMapWindow>(kDetailMapName);
    if (!detail) {
        // Without the regional map the open one stays.
        programState().hot.MapWindow = mapWindow;
        return;
    }
    delete mapWindow;
    mapWindow = nullptr;
    // No map open any more: the page shows its children again.
    if (!showMap(std::move(detail)) && Parent)
        Parent->PostMessage(WM_COMMAND, CM_MAP_DONE, 0);
}

void TMyPersonDialog::mapPicked() {
    if (!mapWindow)
        return;
    programState().hot.MapWindow = nullptr;
    const int gi = mapForSecond && groupCount() > 1 ? 1 : 0;
    mapForSecond = 0;
    Group& g = groups_[gi];
    const TMyMapListWindow* list = mapWindow->cityListWindow;
    const int row = mapWindow->pickedRow;
    const char* city =
        list && list->count > 0 && row >= 1 && row <= list->count ? mapWindow->pickedName() : nullptr;
    *g.place = city ? city : "";
    setChildText(g.textSlot, g.place->c_str());
    setLatit(mapWindow->latit, gi);
    setLongit(mapWindow->longit, gi);
    setTimZon(mapWindow->pickedZone, gi);
    delete mapWindow;
    mapWindow = nullptr;
}

// --- commands

bool TMyPersonDialog::PreProcessMsg(MSG& msg) {
    const bool handled = TMyWindow::PreProcessMsg(msg);
    if (handled || msg.message != WM_COMMAND)
        return handled;
    const bool second = groupCount() > 1;
    const char* name = reinterpret_cast<const char*>(msg.lParam);
    switch (msg.wParam) {
    case CM_PERSON_OK:
        acceptPanel();
        return true;
    case CM_OPEN_MAP:
        openMap(0, name);
        return true;
    case CM_MAP_DONE:
        mapPicked();
        return true;
    case CM_DETAIL_MAP:
        detailMap();
        return true;
    case CM_CHOOSE_PLACE:
        choosePlace(0);
        return false;
    default:
        break;
    }
    if (second && msg.wParam == CM_OPEN_MAP2) {
        openMap(1, name);
        return true;
    }
    if (second && msg.wParam == CM_CHOOSE_PLACE2) {
        mapForSecond = 0;
        choosePlace(1);
    }
    return false;
}

// --- record and text form

void TMyPersonDialog::Read(ipstream& is, std::uint32_t) {
    mapWindow = nullptr;
    userList.reset();
    nameEdited = nameEdited2 = mapForSecond = 0;
    placeName.clear();
    placeName2.clear();
    font.reset();
    readMyWindowBase(is);
}

void TMyPersonDialog::Write(opstream& os) const {
    writeMyWindowBase(os);
}

namespace {
template <class P> P* importPanel(const char* name, const char* text, int& pos, TWindow* parent) {
    auto w = std::make_unique<P>(nullptr);
    if (TMyWindow::getParam(w.get(), name, text, pos, parent))
        return nullptr;
    return w.release();
}
} // namespace

TMyPersonDialog* TMyPersonDialog::import(const char* name, const char* text, int& pos, TWindow* parent) {
    return importPanel<TMyPersonDialog>(name, text, pos, parent);
}

TMyPredictDialog* TMyPredictDialog::import(const char* name, const char* text, int& pos, TWindow* parent) {
    return importPanel<TMyPredictDialog>(name, text, pos, parent);
}

TMyCompatDialog* TMyCompatDialog::import(const char* name, const char* text, int& pos, TWindow* parent) {
    return importPanel<TMyCompatDialog>(name, text, pos, parent);
}

// --- the compatibility panel's two persons

void TMyCompatDialog::setData(TMyUserInfo* person1, TMyUserInfo* person2) {
    if (person1)
        showPerson(*person1, 0);
    if (person2)
        showPerson(*person2, 1);
}

int TMyCompatDialog::getData(TMyUserInfo* person1, TMyUserInfo* person2, int needSelection) {
    if (person1)
        return checkPerson(*person1, 0, needSelection);
    if (person2)
        return checkPerson(*person2, 1, needSelection);
    return 1;
}
