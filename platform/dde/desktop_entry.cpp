/*
 * Turns text into the escaped form of a desktop-entry file and back. Writing works in two layers:
 * execValue quotes each argument, then escapes the joined line as a string value, and
 * writeDesktopEntry sets finished values into one group. Reading takes the layers off in reverse,
 * and both readDesktopEntry and execArguments remove the string escapes themselves. So
 * execArguments needs a raw Exec value, not one that readDesktopEntry has already unescaped.
 */
#include "platform/dde/desktop_entry.h"

namespace platform::dde {

namespace {

// One of these forces quotes around the whole argument; '%' is absent because doubling it is
// enough.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    // The carriage return is cut at the end only, so lines ending in CR LF read like those ending
    // in LF.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// An empty argument must come out as a pair of quotes, or it would vanish when the line is split
// again. C:\A B becomes "C:\\A B" here, and escapeValue then doubles each backslash once more.
std::string quoteArgument(std::string_view arg) {
    std::string out;
    const bool quote = arg.empty() || arg.find_first_of(kReserved) != std::string_view::npos;
    if (quote) {
        out.push_back('"');
    }
    for (char c : arg) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) {
            out.push_back('\\');
        }
        if (c == '%') {
            out.push_back('%'); // not a field code
        }
        out.push_back(c);
    }
    if (quote) {
        out.push_back('"');
    }
    return out;
}

} // namespace

std::string escapeValue(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case ' ':
            // Readers trim at the ends only, so inner blanks stay plain: " a b " becomes \sa b\s.
            out += (i == 0 || i + 1 == text.size()) ? "\\s" : " ";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::string unescapeValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has no partner and is kept as an ordinary character.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out.push_back(value[i]);
            continue;
        }
        switch (value[++i]) {
        case 's':
            out.push_back(' ');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case '\\':
            out.push_back('\\');
            break;
        default: // not an escape: kept as written
            out.push_back('\\');
            out.push_back(value[i]);
        }
    }
    return out;
}

std::string execValue(const std::vector<std::string>& argv) {
    std::string joined;
    for (const std::string& arg : argv) {
        // Testing joined is enough to place the blanks: quoteArgument returns two quotes even for
        // an empty argument.
        if (!joined.empty()) {
            joined.push_back(' ');
        }
        joined += quoteArgument(arg);
    }
    return escapeValue(joined);
}

std::vector<std::string> execArguments(std::string_view value) {
    const std::string text = unescapeValue(value);
    std::vector<std::string> args;
    std::string current;
    // inArg is kept apart from current because an argument may be empty: an opening quote sets it,
    // so "" yields an empty argument while a run of blanks yields none.
    bool inArg = false, quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\' && i + 1 < text.size()) {
                current.push_back(text[++i]);
            } else if (c == '%' && i + 1 < text.size() && text[i + 1] == '%') {
                current.push_back('%'); // doubled inside quotes too
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                current.push_back(c);
            }
        } else if (c == ' ') {
            if (inArg) {
                args.push_back(std::move(current));
                current.clear();
                inArg = false;
            }
        } else {
            inArg = true;
            if (c == '"') {
                quoted = true;
            } else if (c == '%' && i + 1 < text.size() && text[i + 1] == '%') {
                current.push_back('%');
                ++i;
            } else {
                current.push_back(c);
            }
        }
    }
    // The last argument has no blank after it. An unclosed quote ends here too, with the rest of
    // the text in its argument.
    if (inArg) {
        args.push_back(std::move(current));
    }
    return args;
}

std::map<std::string, std::string> readDesktopEntry(std::string_view text) {
    std::map<std::string, std::string> keys;
    bool inEntry = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!inEntry || eq == std::string_view::npos) {
            continue;
        }
        const std::string key(trim(line.substr(0, eq)));
        if (!key.empty()) {
            // Trimming comes before unescaping so that a blank written as \s survives. Of two
            // equal keys emplace keeps the first.
            keys.emplace(key, unescapeValue(trim(line.substr(eq + 1))));
        }
    }
    return keys;
}

std::string writeDesktopEntry(const std::vector<std::pair<std::string, std::string>>& keys) {
    std::string out = "[Desktop Entry]\n";
    for (const auto& [key, value] : keys) {
        out += key;
        out += '=';
        out += value;
        out += '\n';
    }
    return out;
}

} // namespace platform::dde
