#pragma once
// The tool's table of classes with a text form: for each class name, how a
// statement of that class becomes part of the base. It holds the text forms
// of the libraries' lists of stored classes (screenLibClasses,
// chartLibClasses), the tool's own statements ("text") and the readers the
// tool keeps for listed classes (HelpTopic); addClass adds more.

#include "screenlib/base/base.h"
#include "screenlib/base/storedclass.h"
#include "tools/korvbase/description.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvbase {

struct ImportContext {
    TBase& base;
    const Statement& st;
    std::string folder; // Linux folder of the description file
};

// Builds the statement's object into the base; an error message (without
// the file and line, which the caller adds from the position) when it fails.
using ImportFailure = TTextFormFailure;
using ImportFn = std::function<std::optional<ImportFailure>(ImportContext&)>;

// Registers a class; a later entry of the same name replaces the earlier.
void addClass(const std::string& name, ImportFn fn);
// The entry of a class, or null.
const ImportFn* findClass(const std::string& name);
// The names known, in alphabetical order (for messages).
std::vector<std::string> classNames();

// After a class's parameters only blanks may follow; otherwise a failure.
std::optional<ImportFailure> expectEnd(const Statement& st, int pos);

} // namespace korvbase
