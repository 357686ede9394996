#pragma once
// Builds an object base from text descriptions: the base file and its four
// companion files, named after the base file (".RF" windows, ".CF" texts,
// ".HF" topics, ".OF" objects) and recorded relative to the program folder.
// A name given twice in one namespace (numbered texts, topics, information
// objects, land codes, stored windows) is an error. Everything is written to
// temporary files first, all five ending with one generation mark
// (screenlib/base/base_generation.h), and each renamed over its old file in
// one step only when every statement was read and every file written; on
// failure nothing of the old base is touched and the temporary files are
// removed. A crash between the renames leaves a set that the reader refuses.
// Nothing waits for a person: a picture the loaders cannot use, or any
// message box an import would show, fails the statement with its file and
// line instead.

#include "platform/result.h"
#include "tools/korvbase/description.h"

#include <string>
#include <vector>

namespace korvbase {

struct Source {
    std::string label;  // file name for messages
    std::string folder; // Linux folder that relative picture names start from
    std::string text;   // Windows-1252 bytes
};

struct BuildOptions {
    std::string programFolder; // DOS path with a trailing backslash, e.g. "K:\"
    std::string baseFile;      // relative to the program folder, e.g. "data\base\korvelan.db"
};

struct BuildReport {
    int statements = 0;
    int topics = 0;
    int texts = 0;
    int objects = 0;
    int lands = 0;
    int cities = 0;
    int windows = 0;
    std::vector<std::string> warnings; // things that build but are likely wrong
};

platform::Result<BuildReport> buildBase(const std::vector<Source>& sources, const BuildOptions& options);

// Reads the description files of `path` (a Linux file, or a folder whose
// files ending in ".kd" are read in name order), converting UTF-8 to
// Windows-1252 unless `rawBytes`.
platform::Result<std::vector<Source>> loadSources(const std::string& path, bool rawBytes);

} // namespace korvbase
