/*
 * Expands printf-like formats without printf. formatMessage copies plain text and parses each
 * conversion into a Spec; render then picks the text by the argument's own type and pads it,
 * calling number for integer conversions. Arguments are used up in order by one counter, and since
 * integers are unsigned no minus sign is produced.
 */
#include "setup/message_format.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace setup {

namespace {

struct Spec {
    bool left = false, zero = false, plus = false, space = false, alt = false;
    std::size_t width = 0;
    // Empty means no precision was given; a lone "." gives 0, which cuts a %s to nothing.
    std::optional<std::size_t> precision;
    char conversion = 0;
};

std::string digits(std::uint64_t v, unsigned base, bool upper) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string s;
    // Runs at least once, so that 0 gives "0"; 255 in base 16 gives "ff".
    do {
        s.insert(s.begin(), set[v % base]);
        v /= base;
    } while (v != 0);
    return s;
}

std::string number(const Spec& spec, std::uint64_t value) {
    const unsigned base = spec.conversion == 'o'                               ? 8
                          : (spec.conversion == 'x' || spec.conversion == 'X') ? 16
                                                                               : 10;
    std::string body = digits(value, base, spec.conversion == 'X');
    // Precision is a least digit count: 42 with %.5d becomes "00042".
    if (spec.precision && body.size() < *spec.precision) {
        body.insert(0, *spec.precision - body.size(), '0');
    }
    std::string prefix;
    if (spec.conversion == 'd' || spec.conversion == 'i') {
        prefix = spec.plus ? "+" : spec.space ? " " : "";
    } else if (spec.alt && value != 0 && base == 16) {
        prefix = spec.conversion == 'X' ? "0X" : "0x";
    } else if (spec.alt && base == 8 && body.front() != '0') {
        prefix = "0";
    }
    // Zeros go between prefix and digits, and only when neither left alignment nor a precision was
    // asked for. With %#010x and 255, the body "ff" and the prefix "0x" leave 10 - 2 - 2 = 6
    // zeros: "0x000000ff".
    if (spec.zero && !spec.left && !spec.precision && prefix.size() + body.size() < spec.width) {
        body.insert(0, spec.width - prefix.size() - body.size(), '0');
    }
    return prefix + body;
}

std::string render(const Spec& spec, const FormatArg* arg) {
    std::string text;
    // A missing argument leaves the text empty, but a width still applies: %5s then gives five
    // blanks.
    if (arg == nullptr) {
        text.clear();
    } else if (const auto* s = std::get_if<std::string_view>(arg)) {
        // A string is taken as it is even under a number conversion; precision cuts it under %s
        // alone.
        text = std::string(spec.conversion == 's' && spec.precision ? s->substr(0, *spec.precision) : *s);
        if (spec.conversion == 'c') {
            text = text.substr(0, 1);
        }
    } else {
        const std::uint64_t v = std::get<std::uint64_t>(*arg);
        if (spec.conversion == 's') {
            text = std::to_string(v);
        } else if (spec.conversion == 'c') {
            text = std::string(1, static_cast<char>(v));
        } else {
            text = number(spec, v);
        }
    }
    if (text.size() < spec.width) {
        const std::string pad(spec.width - text.size(), ' ');
        text = spec.left ? text + pad : pad + text;
    }
    return text;
}

} // namespace

std::string formatMessage(std::string_view format, std::initializer_list<FormatArg> args) {
    const std::vector<FormatArg> list(args);
    std::size_t next = 0;
    std::string out;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            out.push_back(format[i++]);
            continue;
        }
        const std::size_t start = i++;
        if (i < format.size() && format[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        Spec spec;
        // Leading zeros are taken here as flags, so %08lu reaches the width loop with only the 8
        // left.
        for (; i < format.size(); ++i) {
            const char f = format[i];
            if (f == '-') {
                spec.left = true;
            } else if (f == '0') {
                spec.zero = true;
            } else if (f == '+') {
                spec.plus = true;
            } else if (f == ' ') {
                spec.space = true;
            } else if (f == '#') {
                spec.alt = true;
            } else {
                break;
            }
        }
        constexpr std::size_t kWidest = 1024; // a field wider than a message box is a broken format
        for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) {
            // Clamped at each digit, so that a long run of digits cannot overflow: 99999 goes 9,
            // 99, 999, 1024, 1024.
            spec.width =
                std::min<std::size_t>(kWidest, spec.width * 10 + static_cast<std::size_t>(format[i] - '0'));
        }
        if (i < format.size() && format[i] == '.') {
            spec.precision = 0;
            for (++i; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) {
                spec.precision = std::min<std::size_t>(kWidest, *spec.precision * 10 + (format[i] - '0'));
            }
        }
        // Size prefixes of the old run-time (near, far, short, long) change nothing here.
        while (i < format.size() &&
               (format[i] == 'l' || format[i] == 'h' || format[i] == 'N' || format[i] == 'F')) {
            ++i;
        }
        const char c = i < format.size() ? format[i] : 0;
        if (c == 0 || std::string_view("diuxXosc").find(c) == std::string_view::npos) {
            // i still stands on the character that fitted no conversion, so the loop reads it
            // afresh: %5q gives "%5" and then a plain "q". No argument is used up.
            out.append(format.substr(start, i - start)); // kept as written
            continue;
        }
        ++i;
        spec.conversion = c;
        out += render(spec, next < list.size() ? &list[next] : nullptr);
        ++next;
    }
    return out;
}

} // namespace setup
