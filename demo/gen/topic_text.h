#pragma once
// What the generated interpretation topics share: their Portuguese phrasing
// helpers and the description of one topic.

#include <fstream>
#include <string>

namespace demo {

inline std::string capitalised(const std::string& s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
        return static_cast<char>(s[0] - 'a' + 'A') + s.substr(1);
    return s;
}

// "a" before an article contracts: "ao", "à".
inline std::string joined(const std::string& aspect, const std::string& point) {
    if (aspect.ends_with(" a") && point.starts_with("o "))
        return aspect + "o " + point.substr(2);
    if (aspect.ends_with(" a") && point.starts_with("a "))
        return aspect.substr(0, aspect.size() - 1) + "à " + point.substr(2);
    return aspect + " " + point;
}

// The title (what the topic interprets) in its first paragraph: the pane
// shows no header line. Its key closes it.
inline void writeTopic(std::ofstream& out, const std::string& name, const std::string& title,
                       const std::string& text) {
    out << "HelpTopic " << name << " = PAR { \"{b}{color 1}" << title << "{color 0}{/b}\" },\n"
        << "    PAR { \"" << text << "\" },\n"
        << "    PAR { \"{i}" << name << "{/i}\" };\n";
}

} // namespace demo
