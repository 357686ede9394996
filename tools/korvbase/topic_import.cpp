/*
 * Builds a help topic from its text form, one keyword item at a time. importTopic reads a keyword,
 * lets readValues collect the braced values by a pattern of kinds, and stores them in the topic or
 * in the font, colour and style tables. Text of LINE, PAR and HEADER items first goes through
 * convertMarkup, which replaces marks in braces with three-byte inline codes and registers hot
 * spot targets in the same topic. The three tables are gathered on the side and attached only
 * after the whole text has been read and the master topic's minimum contents are checked.
 */
#include "tools/korvbase/topic_import.h"

#include "screenlib/base/parser.h"

#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace korvbase {

namespace {
// Folds only a to z of w, so kw must be given in capitals; "Font" and "font" both match "FONT".
bool upperEquals(const std::string& w, const char* kw) {
    if (w.size() != std::strlen(kw))
        return false;
    for (std::size_t i = 0; i < w.size(); ++i) {
        char c = w[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != kw[i])
            return false;
    }
    return true;
}

// The whole of s must be a decimal number. from_chars skips no blanks and takes no plus sign, so
// "12 ", "+3" and an empty text all fail.
bool number(std::string_view s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    return ec == std::errc() && p == s.data() + s.size();
}

// The values of one item: '{' then strings or numbers, '}'.
struct Values {
    // Each list keeps reading order for its own kind only, so an index does not count the other
    // kind: in a STYLE item, numbers[0] is the second value written.
    std::vector<std::string> strings;
    std::vector<int> numbers;
};

// Reads `{ v, v, ... }` where each value is a quoted text (kind 's') or a
// number (kind 'n') as `kinds` says; `repeat` lets the last kind repeat.
bool readValues(const char* text, int& pos, const char* kinds, bool repeat, Values& v, std::string& what) {
    if (std::strcmp(getWord(text, pos, true), "{") != 0) {
        what = "'{'";
        return false;
    }
    const std::size_t nk = std::strlen(kinds);
    for (std::size_t i = 0;; ++i) {
        if (skipWhite(text, pos) == '}') {
            ++pos;
            if (i < nk) {
                what = "more values (" + std::to_string(nk) + " in all)";
                return false;
            }
            break;
        }
        if (i >= nk && !repeat) {
            what = "'}' after " + std::to_string(nk) + " values";
            return false;
        }
        // Past the end of the pattern the last kind applies again. With "nns" and { 100, 20, "a",
        // "b" }, the fourth value has i = 3 and uses kinds[2], giving numbers 100, 20 and strings
        // a, b.
        const char k = kinds[i < nk ? i : nk - 1];
        int err = 0;
        if (k == 's') {
            if (skipWhite(text, pos) != '"') {
                what = "a quoted text";
                return false;
            }
            const char* s = getParStr(text, pos, err);
            if (err) {
                what = "a quoted text";
                return false;
            }
            v.strings.emplace_back(s ? s : "");
        } else {
            const int n = getParInt(text, pos, err);
            if (err) {
                what = "a number";
                return false;
            }
            v.numbers.push_back(n);
        }
    }
    // Past the ',' that ends the item, if any.
    if (skipWhite(text, pos) == ',')
        ++pos;
    return true;
}

// Returns null when the file cannot be opened; otherwise the result is whatever PackedDib makes of
// the bytes.
std::unique_ptr<PackedDib> loadPicture(const std::string& folder, const std::string& name) {
    std::string path = name;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // A path that starts with '/' is used as it stands. With the folder "kd", the name
    // "pics\a.bmp" becomes "kd/pics/a.bmp".
    if (!path.empty() && path[0] != '/' && !folder.empty())
        path = folder + "/" + path;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return nullptr;
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    return PackedDib::fromFile(bytes);
}
} // namespace

// Cross-references are added to the topic as the marks are met, so a failure further on leaves the
// earlier ones in it. importTopic drops the whole topic in that case.
bool convertMarkup(std::string_view in, HelpTopic& topic, std::string& out, std::string& what) {
    out.clear();
    // An inline code is three bytes: 0x01, the code and its argument. Neither of the last two may
    // be zero, since LINE passes the converted text on as a C string.
    auto code = [&](int c, int a) {
        out.push_back(0x01);
        out.push_back(static_cast<char>(c));
        out.push_back(static_cast<char>(a));
    };
    for (std::size_t i = 0; i < in.size();) {
        const char c = in[i];
        // A raw 0x01 would be taken for the start of a code, and the two bytes after it for its
        // code and argument.
        if (c == 0x01) {
            what = "no raw code bytes (0x01) in a text; use {code C A}";
            return false;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        // The first '}' ends the mark, so marks cannot nest. Outside a mark a '}' is ordinary
        // text, which is why only '{' needs a mark of its own.
        const std::size_t close = in.find('}', i);
        if (close == std::string_view::npos) {
            what = "a '}' closing the mark at '" + std::string(in.substr(i, 12)) + "'";
            return false;
        }
        std::string_view mark = in.substr(i + 1, close - i - 1);
        i = close + 1;
        std::string_view arg;
        // Splits at the first blank and trims the rest, so "{jump  MAIN PAGE }" gives the mark
        // "jump" and the argument "MAIN PAGE". A blank right after '{' leaves an empty mark, which
        // is refused as unknown.
        if (const std::size_t sp = mark.find(' '); sp != std::string_view::npos) {
            arg = mark.substr(sp + 1);
            mark = mark.substr(0, sp);
            while (!arg.empty() && arg.front() == ' ')
                arg.remove_prefix(1);
            while (!arg.empty() && arg.back() == ' ')
                arg.remove_suffix(1);
        }
        const std::string m(mark);
        // Sets `what` itself, so a caller only has to return false when this fails.
        auto argNumber = [&](int lo, int hi, int& v) {
            if (!number(arg, v) || v < lo || v > hi) {
                what = "{" + m + " N} with N from " + std::to_string(lo) + " to " + std::to_string(hi);
                return false;
            }
            return true;
        };
        int v = 0;
        // Marks without an argument carry 0xFF in the argument byte. They match only when nothing
        // follows the word: "{b 1}" falls through to the unknown mark error. {lb} and {q} yield
        // plain characters, not codes; a '"' written directly would end the quoted text.
        if (m == "b" && arg.empty())
            code(13, 0xFF);
        else if (m == "/b" && arg.empty())
            code(14, 0xFF);
        else if (m == "i" && arg.empty())
            code(16, 0xFF);
        else if (m == "/i" && arg.empty())
            code(17, 0xFF);
        else if (m == "tab" && arg.empty())
            code(18, 0xFF);
        else if (m == "end" && arg.empty())
            code(8, 0xFF);
        else if (m == "lb" && arg.empty())
            out.push_back('{');
        else if (m == "q" && arg.empty())
            out.push_back('"');
        else if (m == "color") {
            // The colour is stored one higher so that colour 0 does not produce a zero byte:
            // {color 0} becomes 1, 9, 1. The upper limit of 126 therefore gives 127, the same top
            // value as for fonts and sizes.
            if (!argNumber(0, 126, v))
                return false;
            code(9, v + 1);
        } else if (m == "font") {
            if (!argNumber(1, 127, v))
                return false;
            code(11, v);
        } else if (m == "size") {
            if (!argNumber(1, 127, v))
                return false;
            code(12, v);
        } else if (m == "pic") {
            if (!argNumber(1, 127, v))
                return false;
            code(19, v);
        } else if (m == "jump" || m == "popup") {
            if (arg.empty()) {
                what = "{" + m + " NAME}";
                return false;
            }
            // There may be no table before the first hot spot. The count covers the whole topic,
            // so hot spots in the header, lines and paragraphs share the limit of 127.
            const int count = topic.refTable() ? topic.refTable()->count() : 0;
            if (count >= 127) {
                what = "at most 127 cross-references in a topic";
                return false;
            }
            // The code carries the number that addCrossRef returns, not the one proposed to it.
            const int n = topic.addCrossRef(std::string(arg).c_str(), count + 1);
            code(m == "jump" ? 1 : 2, n);
        } else if (m == "code") {
            // Exactly one blank may stand between the two numbers: "{code 9 5}" gives 9 and 5, but
            // a second blank stays in front of the 5 and makes number fail.
            const std::size_t sp = arg.find(' ');
            int cc = 0, aa = 0;
            if (sp == std::string_view::npos || !number(arg.substr(0, sp), cc) ||
                !number(arg.substr(sp + 1), aa) || cc < 1 || cc > 255 || aa < 1 || aa > 255) {
                what = "{code C A} with C and A from 1 to 255";
                return false;
            }
            code(cc, aa);
        } else {
            what = "a known mark, found {" + m + "}";
            return false;
        }
    }
    return true;
}

// Reads to the terminating NUL, moving pos along. On failure it returns null with err filled in,
// and the partly built topic and tables are freed. Text without items gives an empty topic, except
// for the master, which must meet the checks at the end.
std::unique_ptr<HelpTopic> importTopic(const std::string& name, const char* text, int& pos,
                                       const std::string& pictureFolder, TopicImportError& err) {
    auto topic = std::make_unique<HelpTopic>();
    const bool master = name == HelpTopic::kMasterKey;
    topic->setMaster(master);
    std::unique_ptr<ListFontDef> fonts;
    std::unique_ptr<ColorTable> colors;
    std::unique_ptr<StyleTable> styles;
    auto fail = [&](const std::string& what) {
        err.what = what;
        return nullptr;
    };
    for (;;) {
        if (skipWhite(text, pos) == '\0')
            break;
        // Noted after the white space is skipped, so an error inside an item is reported at its
        // keyword and not at the value that failed.
        err.pos = pos;
        const std::string kw = getWord(text, pos, true);
        Values v;
        std::string what;
        // Tested before the values are read, so a misplaced item is reported as such even if its
        // values are also wrong.
        if (upperEquals(kw, "FONT") || upperEquals(kw, "COLOR") || upperEquals(kw, "STYLE")) {
            if (!master)
                return fail("no " + kw +
                            " here: only the master topic AAAAAA holds fonts, colours and styles");
        }
        if (upperEquals(kw, "FONT")) {
            if (!readValues(text, pos, "nsnnn", false, v, what))
                return fail("FONT { number, \"face\", family, charSet, pitch }: expected " + what);
            auto f = std::make_unique<FontDefinitions>();
            f->number = static_cast<std::int16_t>(v.numbers[0]);
            f->setName(v.strings[0].c_str());
            f->family = static_cast<std::int16_t>(v.numbers[1]);
            f->charSet = static_cast<std::int16_t>(v.numbers[2]);
            f->pitch = static_cast<std::int16_t>(v.numbers[3]);
            if (!fonts)
                fonts = std::make_unique<ListFontDef>();
            // release gives up the pointer here; until then the unique_ptr frees the definition on
            // an early exit.
            fonts->addDefine(f.release());
        } else if (upperEquals(kw, "COLOR")) {
            if (!readValues(text, pos, "nnn", false, v, what))
                return fail("COLOR { red, green, blue }: expected " + what);
            if (!colors)
                colors = std::make_unique<ColorTable>();
            // Checked before adding, so the sixteenth colour is accepted and the seventeenth is
            // refused.
            if (colors->count() >= ColorTable::kMaxColors)
                return fail("at most 16 colours");
            colors->addColorDef(new ColorDef(v.numbers[0], v.numbers[1], v.numbers[2]));
        } else if (upperEquals(kw, "STYLE")) {
            if (!readValues(text, pos, "snnnnnn", false, v, what))
                return fail("STYLE { \"name\", number, font, size, color, bold, italic }: expected " + what);
            auto s = std::make_unique<TextStyle>();
            s->setName(v.strings[0].c_str());
            s->number = static_cast<std::int16_t>(v.numbers[0]);
            s->font = static_cast<std::int16_t>(v.numbers[1]);
            s->size = static_cast<std::int16_t>(v.numbers[2]);
            s->color = static_cast<std::int16_t>(v.numbers[3]);
            s->bold = static_cast<std::int16_t>(v.numbers[4]);
            s->italic = static_cast<std::int16_t>(v.numbers[5]);
            if (!styles)
                styles = std::make_unique<StyleTable>();
            styles->addStyleDef(s.release());
        } else if (upperEquals(kw, "TEXTS")) {
            if (!readValues(text, pos, "ss", false, v, what))
                return fail("TEXTS { \"first\", \"second\" }: expected " + what);
            topic->firstText = v.strings[0];
            topic->secondText = v.strings[1];
        } else if (upperEquals(kw, "IMAGE")) {
            if (!readValues(text, pos, "s", false, v, what))
                return fail("IMAGE { \"file.bmp\" }: expected " + what);
            auto dib = loadPicture(pictureFolder, v.strings[0]);
            if (!dib)
                return fail("IMAGE: cannot read the bitmap file " + v.strings[0]);
            topic->addImage(std::move(dib));
        } else if (upperEquals(kw, "TABS")) {
            if (!readValues(text, pos, "n", true, v, what))
                return fail("TABS { x, ... }: expected " + what);
            auto tabs = std::make_unique<tabStops>();
            int last = 0;
            for (int x : v.numbers) {
                // Starting from 0 also demands that the first stop be positive. { 100, 200 }
                // passes, while { 0, 100 } and { 100, 100 } fail.
                if (x <= last)
                    return fail("TABS: stops that rise from left to right");
                tabs->addTab(last = x);
            }
            topic->setTabs(std::move(tabs));
        } else if (upperEquals(kw, "LINE")) {
            if (!readValues(text, pos, "nns", true, v, what))
                return fail("LINE { width, height, \"text\", ... }: expected " + what);
            // The strings are joined without a separator before conversion, so a mark may begin in
            // one and end in the next, and any blank between them must be written inside the
            // quotes.
            std::string joined, coded;
            for (const auto& s : v.strings)
                joined += s;
            if (!convertMarkup(joined, *topic, coded, what))
                return fail("LINE: expected " + what);
            if (!topic->lines())
                topic->setLines(std::make_unique<TMyStringList>());
            topic->lines()->addStr(coded.c_str(), v.numbers[0], v.numbers[1]);
        } else if (upperEquals(kw, "PAR") || upperEquals(kw, "HEADER")) {
            if (!readValues(text, pos, "s", true, v, what))
                return fail(kw + " { \"text\", ... }: expected " + what);
            std::string joined, coded;
            for (const auto& s : v.strings)
                joined += s;
            if (!convertMarkup(joined, *topic, coded, what))
                return fail(kw + ": expected " + what);
            // Each PAR adds a paragraph, while HEADER sets the topic's single header.
            if (upperEquals(kw, "PAR"))
                topic->addParagraph(new Paragraph(coded));
            else
                topic->setHeader(std::make_unique<Paragraph>(coded));
        } else {
            return fail("an item (FONT, COLOR, STYLE, TEXTS, IMAGE, TABS, LINE, HEADER or PAR), found '" +
                        kw + "'");
        }
    }
    // The null test comes first because a master topic without any FONT item never creates the
    // table. Styles are not required.
    if (master && (!fonts || !fonts->find(0)))
        return fail("the master topic needs a font numbered 0 (the default style's font)");
    if (master && (!colors || colors->count() == 0))
        return fail("the master topic needs at least one colour (colour 0 is the default)");
    // In an ordinary topic all three are still null here, since the test at the top of the loop
    // refuses the items that would create them.
    topic->setFontTable(std::move(fonts));
    topic->setColorTable(std::move(colors));
    topic->setStyleTable(std::move(styles));
    return topic;
}

} // namespace korvbase
