#include "screenlib/screens/mainframe_files.h"

namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool startsWithNoCase(std::string_view text, std::string_view key) {
    if (text.size() < key.size())
        return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (upper(text[i]) != upper(key[i]))
            return false;
    return true;
}

} // namespace

std::string settingsDataFolder(std::string_view text) {
    constexpr std::string_view key = "CdPath";
    if (!startsWithNoCase(text, key))
        return {};
    const std::size_t eq = text.find('=', key.size());
    if (eq == std::string_view::npos)
        return {};
    std::size_t start = eq + 1;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    std::string_view value = text.substr(start);
    value = value.substr(0, value.find_first_of("\r\n"));
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\\'))
        value.remove_suffix(1);
    return std::string(value);
}

MessageLineSplitter::MessageLineSplitter(std::size_t maxLength,
                                         std::function<bool(const std::string&)> onLine)
    : maxLength_(maxLength), onLine_(std::move(onLine)) {}

bool MessageLineSplitter::emit() {
    if (!stopped_ && !onLine_(line_))
        stopped_ = true;
    line_.clear();
    run_ = 0;
    inLine_ = false;
    return !stopped_;
}

bool MessageLineSplitter::feed(std::string_view bytes) {
    for (char c : bytes) {
        if (stopped_)
            return false;
        if (afterCr_) {
            afterCr_ = false;
            if (c == '\r' || c == '\n')
                continue;
        }
        if (c == '\r') {
            emit();
            afterCr_ = true;
        } else {
            inLine_ = true;
            if (line_.size() < maxLength_)
                line_.push_back(c);
            if (++run_ >= kMaxLineRun) {
                emit();
                stopped_ = true;
            }
        }
    }
    return !stopped_;
}

void MessageLineSplitter::finish() {
    if (inLine_)
        emit();
}

int messageCount(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    if (i < line.size() && line[i] == '+')
        ++i;
    long value = 0;
    bool digits = false;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        digits = true;
        value = value * 10 + (line[i] - '0');
        // Clamping at every digit keeps the next step at 327679 or less, so a long row of digits
        // cannot overflow.
        if (value > 32767)
            value = 32767;
    }
    return digits ? static_cast<int>(value) : 0;
}
