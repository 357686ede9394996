#include "tools/korvbase/classtable.h"

#include "chartlib/register.h"
#include "screenlib/base/parser.h"
#include "screenlib/register.h"
#include "tools/korvbase/topic_import.h"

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

// The parameters of the statements read so far, by class and name: later
// statements name them (a menu's buttons). Kept for the life of the tool.
std::map<std::string, std::map<std::string, std::string>>& earlierStatements() {
    static std::map<std::string, std::map<std::string, std::string>> m;
    return m;
}

// The entry of a listed class: its text form, remembering what it read.
ImportFn listed(TTextFormFn textForm) {
    return [textForm](ImportContext& c) -> std::optional<ImportFailure> {
        auto& earlier = earlierStatements();
        TTextForm form{c.base, c.st.name, c.st.params, c.folder, earlier};
        auto failure = textForm(form);
        if (!failure)
            earlier[c.st.cls][c.st.name] = c.st.params;
        return failure;
    };
}

std::map<std::string, ImportFn> makeTable() {
    std::map<std::string, ImportFn> t = {
        {"text", importText},
        {HelpTopic::kClassName, importHelpTopic},
    };
    for (auto list : {screenLibClasses(), chartLibClasses()})
        for (const TStoredClass& c : list)
            if (c.textForm)
                t[c.name] = listed(c.textForm);
    return t;
}

std::map<std::string, ImportFn>& table() {
    static std::map<std::string, ImportFn> t = makeTable();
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
    return textFormEnd(st.params, pos);
}

} // namespace korvbase
