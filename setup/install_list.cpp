#include "setup/install_list.h"

#include <array>

#include "platform/rtl/file.h"

namespace setup {

namespace {

enum class Section { None, Messages, Files, SystemFiles, End };

struct Marker {
    std::string_view text;
    Section section;
};

// In the order the comparison tries them: a leading part of several markers
// is the first of them.
constexpr std::array<Marker, 4> kMarkers{{
    {"++MESSAGES;", Section::Messages},
    {"++FILES;", Section::Files},
    {"++SYSFILES;", Section::SystemFiles},
    {"++END;", Section::End},
}};

// Markers are tried in table order and the line need only be a leading part: "++F" gives Files,
// while "++" fits all four and gives Messages. A line longer than a marker, even by one trailing
// blank, does not match it.
Section markerOf(std::string_view line) {
    for (const Marker& m : kMarkers) {
        if (line.size() <= m.text.size() && m.text.substr(0, line.size()) == line) {
            return m.section;
        }
    }
    return Section::None;
}

} // namespace

std::vector<std::string_view> textLines(std::string_view text) {
    if (const std::size_t zero = text.find('\0'); zero != std::string_view::npos) {
        text = text.substr(0, zero);
    }
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cr = text.find('\r', start);
        if (cr == std::string_view::npos) {
            break;
        }
        lines.push_back(text.substr(start, cr - start));
        // Steps over the CR and the byte after it without looking at that byte: in "A\r\nB\r\n"
        // the first CR is at 1, so the next line starts at 3.
        start = cr + 2;
        if (start > text.size()) { // a CR as the last byte: nothing follows
            break;
        }
    }
    return lines;
}

InstallList InstallList::parse(std::string_view text) {
    InstallList list;
    Section section = Section::None;
    for (std::string_view line : textLines(text)) {
        if (const Section marker = markerOf(line); marker != Section::None) {
            if (marker == Section::End) {
                break;
            }
            section = marker;
            continue;
        }
        switch (section) {
        case Section::Messages:
            list.messages_.emplace_back(line);
            break;
        case Section::Files:
            list.files_.emplace_back(line);
            break;
        case Section::SystemFiles:
            list.systemFiles_.emplace_back(line);
            break;
        case Section::None:
        case Section::End:
            break; // before the first marker
        }
    }
    return list;
}

InstallList InstallList::read(std::string_view dosPath) {
    auto text = platform::rtl::readWholeFile(dosPath, kMaxFileSize);
    return text ? parse(*text) : InstallList{};
}

const std::string& InstallList::text(std::size_t n) const {
    // Static, so that the reference handed out for a missing message stays valid after the call.
    static const std::string empty;
    const std::string* m = message(n);
    return m != nullptr ? *m : empty;
}

std::vector<std::string> licenceLines(std::string_view text) {
    constexpr std::size_t kLongest = 519; // the list box line buffer
    std::vector<std::string> lines;
    for (std::string_view line : textLines(text)) {
        if (!line.empty() && line.size() <= kLongest) {
            lines.emplace_back(line);
        }
    }
    return lines;
}

} // namespace setup
