#pragma once
// The stored classes of a library, listed once: for each class its stream
// name, build function and version, and the reader of its text form (the
// statement form the authoring tool builds object bases from). The stream
// registry and the authoring tool both read the lists; a class is added to
// its library's list and nowhere else.

#include "platform/bids/streamable.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

class TBase;

// One statement of a description, handed to its class's text-form reader.
// Everything is borrowed from the tool for the call.
struct TTextForm {
    TBase& base;               // the base being built; the reader writes into it
    const std::string& name;   // the statement's object name
    const std::string& params; // its parameters, blanks for line breaks
    const std::string& folder; // Linux folder of the description file
    // Parameters of the statements read before this one, by class and name,
    // for classes whose text form names objects stated earlier (menus).
    const std::map<std::string, std::map<std::string, std::string>>& earlier;
};

// Why a statement was refused: the parameter position and what was expected.
struct TTextFormFailure {
    int pos = 0;
    std::string what;
};

// Reads the statement and writes its object into the base; a failure, or
// nothing when it was written.
using TTextFormFn = std::optional<TTextFormFailure> (*)(TTextForm& form);

// After a class's parameters (ending at `pos`) only blanks and commas may
// follow; otherwise a failure.
std::optional<TTextFormFailure> textFormEnd(const std::string& params, int pos);

struct TStoredClass {
    const char* name;
    TBuildFn build;
    std::uint32_t version;
    // Null when the library has no text form for the class (built only by
    // other objects, or read by the tool's own reader).
    TTextFormFn textForm;
};

// Registers every class of `list` with the stream registry; false when a
// name was already taken by another class.
bool registerStoredClasses(std::span<const TStoredClass> list);
