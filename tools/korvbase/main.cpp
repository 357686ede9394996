// korvbase: builds an object base from text descriptions.
//
//   korvbase [--root FOLDER] [--base NAME] [--cp1252] DESCRIPTION...
//
// DESCRIPTION is a file or a folder of *.kd files. FOLDER (default: the
// current folder) is the program folder; NAME (default data\base\korvelan.db)
// is the base file relative to it.

#include "platform/rtl/drive.h"
#include "tools/korvbase/builder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
void usage() {
    std::fprintf(stderr, "usage: korvbase [--root FOLDER] [--base NAME] [--cp1252] DESCRIPTION...\n"
                         "  DESCRIPTION  a description file, or a folder of *.kd files\n"
                         "  --root       the program folder (default: the current folder)\n"
                         "  --base       the base file in it (default: data\\base\\korvelan.db)\n"
                         "  --cp1252     descriptions are Windows-1252 bytes, not UTF-8\n");
}
} // namespace

int main(int argc, char** argv) {
    std::string root = ".", baseName = "data\\base\\korvelan.db";
    bool raw = false;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--root" || a == "--base") && i + 1 < argc) {
            (a == "--root" ? root : baseName) = argv[++i];
        } else if (a == "--cp1252") {
            raw = true;
        } else if (a == "-h" || a == "--help") {
            usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "korvbase: unknown option %s\n", a.c_str());
            usage();
            return 2;
        } else {
            inputs.push_back(a);
        }
    }
    if (inputs.empty()) {
        usage();
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    const std::string absRoot = std::filesystem::absolute(root, ec).lexically_normal().string();
    // The program folder becomes a drive of its own, so that the base's
    // files are named as the program will name them.
    platform::DriveMap map;
    map['K'] = absRoot;
    platform::rtl::setDriveMap(map);

    std::vector<korvbase::Source> sources;
    for (const auto& in : inputs) {
        auto s = korvbase::loadSources(in, raw);
        if (!s) {
            std::fprintf(stderr, "korvbase: %s\n", s.error().c_str());
            return 1;
        }
        for (auto& src : *s)
            sources.push_back(std::move(src));
    }
    auto report = korvbase::buildBase(sources, {"K:\\", baseName});
    if (!report) {
        std::fprintf(stderr, "korvbase: %s\n", report.error().c_str());
        return 1;
    }
    std::printf(
        "korvbase: %s: %d texts, %d topics, %d information objects, %d lands, %d cities, %d windows\n",
        baseName.c_str(), report->texts, report->topics, report->objects, report->lands, report->cities,
        report->windows);
    return 0;
}
