#pragma once
// Text descriptions of an object base: statements of the form
//
//     Class Name = parameters ;
//
// where Name is a word or a quoted text and the parameters, which may span
// lines, run to the first ';' outside double quotes. '#' starts a comment
// that runs to the end of the line (outside quotes). The parameters are
// handed to the class's text form with line breaks turned into blanks.

#include "platform/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace korvbase {

struct Statement {
    std::string file; // as given, for messages
    int line = 0;     // line of the class word
    std::string cls;
    std::string name;
    std::string params;          // NUL-free, blanks for line breaks
    std::vector<int> paramLines; // line of each byte of params
    // The line of parameter position pos (the statement's line when outside).
    int lineAt(int pos) const;
    // "file:line: Class Name: " for messages about parameter position pos.
    std::string where(int pos) const;
};

// Splits one description text (Windows-1252 bytes) into statements.
// Errors name the file and line.
platform::Result<std::vector<Statement>> parseDescriptions(std::string_view text, const std::string& file);

} // namespace korvbase
