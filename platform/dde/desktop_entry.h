#pragma once
// Reading and writing freedesktop desktop entries (desktop files and
// directory entries): the escapes of string values and the quoting of Exec
// arguments, as the freedesktop desktop-entry format defines them. Texts are UTF-8.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dde {

// A string value: backslash, newline, tab and carriage return escaped, and a
// leading blank as \s so that readers do not trim it.
std::string escapeValue(std::string_view text);
std::string unescapeValue(std::string_view value);

// The Exec value of a program and its arguments: each argument quoted when it
// holds a reserved character, '%' doubled, then escaped as a string value.
std::string execValue(const std::vector<std::string>& argv);
// The inverse, for reading our own files back: the arguments of an Exec value.
std::vector<std::string> execArguments(std::string_view value);

// The keys of the "[Desktop Entry]" group, values unescaped. Other groups,
// comments and malformed lines are skipped.
std::map<std::string, std::string> readDesktopEntry(std::string_view text);

// One "[Desktop Entry]" group with the keys in the given order; values are
// written as given (escape them first).
std::string writeDesktopEntry(const std::vector<std::pair<std::string, std::string>>& keys);

} // namespace platform::dde
