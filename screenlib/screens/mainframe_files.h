#pragma once
// The two small files the frame reads at start-up: the settings file, whose
// one key names the data folder, and the message file, a count line followed
// by one message per line.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The data folder named by the settings text, "" when it names none: the text
// must begin with "CdPath" (any letter case); the value follows the first '='
// and the blanks and tabs after it and runs to the end of its line; trailing
// blanks, tabs and backslashes are dropped.
std::string settingsDataFolder(std::string_view text);

// Splits bytes given in pieces of any size into lines. A line ends at CR
// alone; one CR or LF right after it belongs to the same line end, and any
// other LF is a byte of the line. Lines are
// cut to maxLength bytes; a last line without a line end counts. A line that
// runs kMaxLineRun bytes without an end is taken as the last one, as at the
// end of the file: a file of a few lines and gigabytes of one endless line is
// not read to its end.
class MessageLineSplitter {
public:
    static constexpr std::size_t kMaxLineRun = 65535;

    // onLine returns false to stop taking lines.
    MessageLineSplitter(std::size_t maxLength, std::function<bool(const std::string&)> onLine);
    // False once onLine asked to stop.
    bool feed(std::string_view bytes);
    void finish();

private:
    bool emit();

    std::size_t maxLength_;
    std::function<bool(const std::string&)> onLine_;
    std::string line_;
    std::size_t run_ = 0; // bytes of the current line, cut ones included
    bool inLine_ = false;
    bool afterCr_ = false;
    bool stopped_ = false;
};

// The count line of a message file: a decimal number after optional blanks
// and tabs, saturated to [0, 32767]; 0 for anything else.
int messageCount(std::string_view line);
