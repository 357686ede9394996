/*
 * Holds the import function for each class name that a description may use. buildBase finds it
 * with findClass and calls it with the base and one statement; it builds the object from the
 * parameter text, checks with expectEnd or its own parser that the text is in order, and passes
 * the object to the base. Success is an empty optional, and a failure carries a parameter position
 * and a message. Buttons also leave their text behind for the menus that follow.
 */
#include "tools/korvbase/classtable.h"

#include "screenlib/base/parser.h"
#include "screenlib/screens/balloon.h"
#include "screenlib/screens/getbgwindow.h"
#include "screenlib/screens/mybutton.h"
#include "screenlib/screens/mymenu.h"
#include "tools/korvbase/topic_import.h"
#include "tools/korvbase/window_import.h"

#include <charconv>
#include <map>

namespace korvbase {

namespace {
std::map<std::string, ImportFn>& table();

std::optional<ImportFailure> failAt(int pos, std::string what) {
    return ImportFailure{pos, std::move(what)};
}

std::optional<ImportFailure> importText(ImportContext& c) {
    int n = 0;
    const std::string& name = c.st.name;
    // The whole name must be the number: "12a" stops the conversion early, leaving p short of the
    // end, and is refused. A minus sign is read, so the test for n < 0 is needed. The range test
    // also keeps the number valid for the cast to 16 bits below.
    auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), n, 10);
    if (ec != std::errc() || p != name.data() + name.size() || n < 0 || n >= TBase::kCommentSlots)
        return failAt(0, "the text number must be 0 to " + std::to_string(TBase::kCommentSlots - 1));
    // The text runs between two double quotes; unlike parser strings it has
    // no length limit, and nothing but blanks may follow it.
    int pos = 0;
    const std::string& params = c.st.params;
    // skipWhite moves pos to the first character that is not blank and returns it, so pos is the
    // opening quote from here on.
    if (skipWhite(params.c_str(), pos) != '"')
        return failAt(pos, "expected the text in double quotes");
    // The next double quote ends the text, so a text cannot contain one. For the parameters '
    // "one"' pos is 1 and close is 5, and the three characters from 2 on are taken.
    const std::size_t close = params.find('"', pos + 1);
    if (close == std::string::npos)
        return failAt(pos, "expected the text's closing double quote");
    const std::string s = params.substr(pos + 1, close - pos - 1);
    if (auto e = expectEnd(c.st, static_cast<int>(close) + 1))
        return e;
    c.base.putComment(static_cast<std::uint16_t>(n), s.c_str());
    return std::nullopt;
}

std::optional<ImportFailure> importKnObject(ImportContext& c) {
    int pos = 0;
    // The import sets this to the item it was looking for, such as the picture list, and the
    // message is built from it. If it stays null, a general wording is used.
    const char* what = nullptr;
    TKnObject* o = TKnObject::import(c.st.name.c_str(), c.st.params.c_str(), pos, &what);
    if (!o)
        return failAt(pos, std::string("expected ") + (what ? what : "valid parameters"));
    // Owns the object until the base takes it over, so the early returns below free it.
    std::unique_ptr<TKnObject> keep(o);
    if (auto e = expectEnd(c.st, pos))
        return e;
    // The search goes by the name the built object has, while buildBase compares the names of
    // statements.
    if (c.base.getListObj(o->name.c_str()))
        return failAt(0, "an information object of this name exists already");
    c.base.putKnowObject(keep.release());
    return std::nullopt;
}

std::optional<ImportFailure> importLand(ImportContext& c) {
    int pos = 0;
    TLand* l = TLand::import(c.st.name.c_str(), c.st.params.c_str(), pos);
    // TLand::import gives back a position but not the item it missed, so the message lists the
    // whole form.
    if (!l)
        return failAt(pos, "expected the name as a decimal land code, then name text, map, time zone "
                           "(numbers) and the contour (CONT { C { x, y, ... } ... } or 0)");
    std::unique_ptr<TLand> keep(l);
    if (auto e = expectEnd(c.st, pos))
        return e;
    c.base.putLand(keep.release());
    return std::nullopt;
}

std::optional<ImportFailure> importCity(ImportContext& c) {
    int pos = 0;
    // Coordinates are degrees and minutes around a point: 1.30 is 1 degree 30 minutes, stored as
    // 90 minutes.
    TCity* city = TCity::import(c.st.name.c_str(), c.st.params.c_str(), pos);
    if (!city)
        return failAt(pos, "expected land, name text, number (numbers), latitude and longitude "
                           "(degrees.minutes)");
    std::unique_ptr<TCity> keep(city);
    if (auto e = expectEnd(c.st, pos))
        return e;
    c.base.putCity(keep.release());
    return std::nullopt;
}

std::optional<ImportFailure> importHelpTopic(ImportContext& c) {
    int pos = 0;
    TopicImportError err;
    auto topic = importTopic(c.st.name, c.st.params.c_str(), pos, c.folder, err);
    if (!topic)
        return failAt(err.pos, "expected " + err.what);
    // The topic is only lent to the base and is destroyed on return, unlike the objects, lands and
    // cities, which are released to it.
    if (!c.base.putHelpTopic(topic.get(), c.st.name.c_str()))
        return failAt(0, "the topic could not be written");
    return std::nullopt;
}

// The button statements of the description being built, by name: a menu's
// "GR" list takes the buttons it names from them.
std::map<std::string, std::string>& buttonStatements() {
    // Keeps parameter texts instead of button objects, so that each menu can build buttons of its
    // own from them.
    static std::map<std::string, std::string> m;
    return m;
}

std::optional<ImportFailure> importButton(ImportContext& c) {
    static const ImportFn write =
        windowImport<TMyButton>("the window parameters, then command, second command, flags, state, enabled, "
                                "name, the pressed, selected and disabled pictures and an optional sound");
    auto failure = write(c);
    // Only a button that was stored is remembered, so the text a menu parses again has already
    // been accepted once.
    if (!failure)
        buttonStatements()[c.st.name] = c.st.params;
    return failure;
}

template <class M> ImportFn menuImport(const char* what) {
    // The function keeps the pointer to the wording, not a copy, so it has to be a string that
    // outlives the table, such as a literal.
    return [what](ImportContext& c) -> std::optional<ImportFailure> {
        // The buttons the statement may name, as children of a holder the
        // menu takes them from.
        TWindow holder(static_cast<TWindow*>(nullptr));
        for (const auto& [name, params] : buttonStatements()) {
            // A plain search for the name in the text: button B1 also matches where the menu names
            // only B12. The holder may therefore carry more buttons than the menu takes.
            if (c.st.params.find(name) == std::string::npos)
                continue;
            int at = 0;
            if (TMyButton* b = TMyButton::import(name.c_str(), params.c_str(), at, nullptr))
                b->SetParent(&holder);
        }
        int pos = 0;
        // Declared after the holder, so the menu is destroyed first, while the window its buttons
        // came from still exists.
        std::unique_ptr<M> w(M::import(c.st.name.c_str(), c.st.params.c_str(), pos, &holder));
        if (!w)
            return ImportFailure{pos, std::string("expected ") + what};
        if (auto e = expectEnd(c.st, pos))
            return e;
        // The base gets a borrowed pointer; w frees the menu when the function returns.
        if (!c.base.putObject(w.get(), c.st.name.c_str()))
            return ImportFailure{0, "the menu could not be written"};
        return std::nullopt;
    };
}

std::map<std::string, ImportFn>& table() {
    // Built on the first call, so addClass works even from the start-up code of another source
    // file, whatever order that runs in. The map also keeps the names sorted, as classNames
    // promises.
    static std::map<std::string, ImportFn> t = {
        {"text", importText},
        {"TKnObject", importKnObject},
        {"TLand", importLand},
        {"TCity", importCity},
        {"HelpTopic", importHelpTopic},
        {"TMyWindow", windowImport<TMyWindow>("the window parameters")},
        {"TMyGetBgWindow", windowImport<TMyGetBgWindow>("the window parameters")},
        {"TMyBallonParam", windowImport<TMyBallonParam>("the window parameters, then face, height, weight, "
                                                        "margin, flags and nine colour components")},
        {"TMyButton", importButton},
        {"TMyMenu", menuImport<TMyMenu>("the window parameters; its GR list names buttons stated before")},
        {"TMyPopUpMenu", menuImport<TMyPopUpMenu>("the window parameters, then a number and the optional "
                                                  "opening and closing sounds")},
    };
    return t;
}
} // namespace

void addClass(const std::string& name, ImportFn fn) {
    table()[name] = std::move(fn);
}

const ImportFn* findClass(const std::string& name) {
    auto& t = table();
    // Map entries do not move when others are added, so the returned pointer stays good.
    // Registering the same name again changes the function behind it.
    auto it = t.find(name);
    return it == t.end() ? nullptr : &it->second;
}

std::vector<std::string> classNames() {
    std::vector<std::string> v;
    for (const auto& [k, fn] : table())
        v.push_back(k);
    return v;
}

std::optional<ImportFailure> expectEnd(const Statement& st, int pos) {
    const char* text = st.params.c_str();
    // A position outside the text counts as nothing left over. The test also keeps the reads and
    // the substr below within the string; a position equal to the length is allowed and finds the
    // closing NUL.
    if (pos < 0 || static_cast<std::size_t>(pos) > st.params.size())
        return std::nullopt;
    int p = pos;
    // A trailing ',' is harmless.
    while (skipWhite(text, p) == ',')
        ++p;
    // For the parameters ' "x" "y"' the check starts at 4, skips the blank and stops at the quote
    // at 5, which becomes the failure's position. The message quotes at most 20 characters from
    // there.
    if (text[p] != '\0')
        return ImportFailure{p, "unexpected text after the parameters: '" + st.params.substr(p, 20) + "'"};
    return std::nullopt;
}

} // namespace korvbase
