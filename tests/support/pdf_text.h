#pragma once
// The text a reader of PDF files (pdftotext) finds in a document, line by
// line, without empty lines, page breaks and the blanks around a line.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

inline std::vector<std::string> pdfLines(const std::string& file) {
    std::vector<std::string> out;
    FILE* p = ::popen(("pdftotext -enc UTF-8 '" + file + "' -").c_str(), "r");
    if (!p)
        return out;
    std::string all;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
        all.append(buf, n);
    ::pclose(p);
    std::istringstream in(all);
    for (std::string line; std::getline(in, line);) {
        line.erase(0, line.find_first_not_of("\f "));
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        if (!line.empty())
            out.push_back(line);
    }
    return out;
}

} // namespace test_support
