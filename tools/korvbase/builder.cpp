#include "tools/korvbase/builder.h"

#include "platform/owl/msgbox.h"
#include "platform/rtl/cp1252.h"
#include "platform/rtl/file.h"
#include "platform/rtl/path.h"
#include "screenlib/base/base_generation.h"
#include "screenlib/base/helptopic.h"
#include "screenlib/base/picture.h"
#include "tools/korvbase/classtable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

namespace korvbase {

namespace {
using platform::Error;

// The name with its extension replaced ("a\b\x.db" -> "a\b\x.RF").
std::string withExtension(const std::string& name, const char* ext) {
    // The search for the dot starts behind the last slash, so a dot in a folder name is left
    // alone. The first dot of the file name counts: "a.b\x.y.db" gives "a.b\x.RF". A name without
    // a dot just gets the extension added.
    const std::size_t slash = name.find_last_of("\\/");
    const std::size_t dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ext;
}

// Makes every folder on the way to the file.
bool makeFoldersFor(const std::string& dosFile) {
    auto abs = platform::rtl::absolutePath(dosFile);
    if (!abs)
        return false;
    std::string path = std::string(1, abs->drive) + ":";
    // The last part is the file itself and is left out. For K:\data\base\korvelan.db this makes
    // K:\data, then K:\data\base. Writing i + 1 < size also keeps an empty list from wrapping
    // around.
    for (std::size_t i = 0; i + 1 < abs->parts.size(); ++i) {
        path += "\\" + abs->parts[i];
        if (!platform::rtl::isFolder(path) && !platform::rtl::makeFolder(path))
            return false;
    }
    return true;
}

// One index means the same file in all three arrays. The extension list and the renaming order in
// buildBase rely on this order too.
struct Files {
    std::string stored[5]; // relative names: base, window, comment, topic, object
    std::string finalPath[5];
    std::string tempPath[5];
};

void removeTemps(const Files& f) {
    for (const auto& t : f.tempPath)
        if (platform::rtl::isFile(t))
            (void)platform::rtl::removeFile(t);
}

// For the life of a build nothing the imports do may wait for a person: the
// picture loaders report to this object instead of showing their box, and
// every other message box is answered at once (Cancel) and recorded. Either
// fails the statement whose import caused it. Restores the program's
// behaviour when destroyed. Main thread only.
class NoBoxes {
public:
    NoBoxes()
        : previousAnswer_(platform::owl::setMessageBoxAnswer(IDCANCEL)),
          previousReporter_(setPictureReporter([this](const std::string& text) {
              // The boxes' texts may end in blanks; a message line does not.
              reports_.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
          })) {}
    ~NoBoxes() {
        setPictureReporter(std::move(previousReporter_));
        platform::owl::setMessageBoxAnswer(previousAnswer_);
    }
    NoBoxes(const NoBoxes&) = delete;
    NoBoxes& operator=(const NoBoxes&) = delete;

    // Forgets what earlier statements caused (and the boxes recorded so far).
    void nextStatement() {
        reports_.clear();
        platform::owl::clearMessageBoxes();
    }
    // The first thing the current statement's import would have shown, or empty.
    std::string firstReport() const {
        if (!reports_.empty())
            return reports_.front();
        if (const auto& boxes = platform::owl::messageBoxes(); !boxes.empty())
            return "a message box would wait for an answer: " + boxes.front().caption + ": " +
                   boxes.front().text;
        return {};
    }

private:
    int previousAnswer_;
    PictureReporter previousReporter_;
    std::vector<std::string> reports_;
};
} // namespace

platform::Result<BuildReport> buildBase(const std::vector<Source>& sources, const BuildOptions& opt) {
    if (opt.baseFile.empty())
        return Error{"no base file name given"};
    // Read every statement before anything is written.
    std::vector<std::pair<std::size_t, Statement>> all; // source index, statement
    for (std::size_t si = 0; si < sources.size(); ++si) {
        const Source& src = sources[si];
        auto st = parseDescriptions(src.text, src.label);
        if (!st)
            return Error{st.error()};
        for (auto& s : *st) {
            if (!findClass(s.cls)) {
                std::string known;
                for (const auto& n : classNames())
                    known += (known.empty() ? "" : ", ") + n;
                return Error{s.file + ":" + std::to_string(s.line) + ": unknown class '" + s.cls +
                             "' (known: " + known + ")"};
            }
            all.emplace_back(si, std::move(s));
        }
    }

    Files f;
    const char* exts[5] = {nullptr, TBase::kWindowExt, TBase::kCommentExt, TBase::kTopicExt,
                           TBase::kObjectExt};
    for (int i = 0; i < 5; ++i) {
        f.stored[i] = i == 0 ? opt.baseFile : withExtension(opt.baseFile, exts[i]);
        f.finalPath[i] = opt.programFolder + f.stored[i];
        f.tempPath[i] = f.finalPath[i] + "~";
    }
    if (!makeFoldersFor(f.finalPath[0]))
        return Error{"cannot make the folders of " + f.finalPath[0]};
    removeTemps(f); // leftovers of an earlier failed run

    BuildReport report;
    {
        NoBoxes noBoxes;
        TBase base;
        base.setDateName(f.stored[1], f.tempPath[1]);
        base.setComtName(f.stored[2], f.tempPath[2]);
        base.setHelpName(f.stored[3], f.tempPath[3]);
        base.setObjfName(f.stored[4], f.tempPath[4]);
        base.setNewListLand();
        base.setNewListCity();

        // Keys that share a file or a list; cities have none.
        auto space = [](const std::string& cls) -> std::string {
            if (cls == "text" || cls == "HelpTopic" || cls == "TKnObject" || cls == "TLand")
                return cls;
            return cls == "TCity" ? std::string() : std::string("window");
        };
        std::map<std::pair<std::string, std::string>, std::string> seen; // key -> where first given
        for (const auto& [si, st] : all) {
            if (const std::string sp = space(st.cls); !sp.empty()) {
                const std::string here = st.file + ":" + std::to_string(st.line);
                auto [it, fresh] = seen.emplace(std::pair{sp, st.name}, here);
                if (!fresh) {
                    base.flushFiles();
                    removeTemps(f);
                    return Error{st.where(-1) + "this name is given already, at " + it->second};
                }
            }
            ImportContext ctx{base, st, sources[si].folder};
            noBoxes.nextStatement();
            auto fail = (*findClass(st.cls))(ctx);
            // What a loader reported says more than the parameter it failed at.
            if (std::string why = noBoxes.firstReport(); !why.empty())
                fail = ImportFailure{-1, std::move(why)};
            if (fail) {
                base.flushFiles();
                removeTemps(f);
                return Error{st.where(fail->pos) + fail->what};
            }
            ++report.statements;
            if (st.cls == "text")
                ++report.texts;
            else if (st.cls == "HelpTopic")
                ++report.topics;
            else if (st.cls == "TKnObject")
                ++report.objects;
            else if (st.cls == "TLand")
                ++report.lands;
            else if (st.cls == "TCity")
                ++report.cities;
            else
                ++report.windows;
        }
        if (report.texts > 0 && base.numb() == 0)
            report.warnings.push_back(
                "only text 0 is given: a base whose highest text number is 0 loads no texts");
        if (report.topics > 0 && !seen.count({"HelpTopic", HelpTopic::kMasterKey}))
            report.warnings.push_back(std::string("no master topic ") + HelpTopic::kMasterKey +
                                      ": the topics have no fonts or colours");
        const bool ok = base.writeComment() && base.flushObjList() && base.flushFiles() &&
                        base.writeBaseFile(f.tempPath[0]);
        if (!ok) {
            removeTemps(f);
            return Error{"cannot write the base files at " + f.finalPath[0]};
        }
    }
    // One mark on all five files (which also syncs them): a reader refuses a
    // set that a crash between the renames below left mixed.
    const auto mark = base_generation::newMark();
    for (const auto& t : f.tempPath)
        if (!base_generation::appendMark(t, mark)) {
            removeTemps(f);
            return Error{"cannot write the base files at " + f.finalPath[0]};
        }
    // Each rename replaces its file in one step, so no file is ever missing;
    // companions first, the base file last, one right after the other.
    std::vector<std::pair<std::string, std::string>> moves;
    for (int i : {1, 2, 3, 4, 0})
        moves.emplace_back(f.tempPath[i], f.finalPath[i]);
    if (auto r = platform::rtl::replaceFiles(moves); !r) {
        removeTemps(f);
        return Error{"cannot put the base files in place at " + f.finalPath[0] + ": " + r.error()};
    }
    return report;
}

platform::Result<std::vector<Source>> loadSources(const std::string& path, bool rawBytes) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    // With an error code the file tests return false for a missing path instead of throwing, so it
    // reaches the last branch and gets a plain message.
    if (fs::is_directory(path, ec)) {
        for (const auto& e : fs::directory_iterator(path, ec))
            if (e.is_regular_file() && e.path().extension() == ".kd")
                files.push_back(e.path());
        // The folder is listed in no set order; sorting makes the order of statements, and with it
        // the outcome, the same on every run. Subfolders are not searched.
        std::sort(files.begin(), files.end());
        if (files.empty())
            return Error{path + ": no description files (*.kd) in this folder"};
    } else if (fs::is_regular_file(path, ec)) {
        files.push_back(path);
    } else {
        return Error{path + ": no such file or folder"};
    }
    std::vector<Source> out;
    for (const auto& p : files) {
        std::ifstream in(p, std::ios::binary);
        if (!in)
            return Error{p.string() + ": cannot be read"};
        std::string bytes{std::istreambuf_iterator<char>(in), {}};
        // The parser and the base work on Windows-1252 bytes, one for each character: the UTF-8
        // pair C3 A3 becomes the single byte E3. One file that cannot be converted ends the whole
        // load.
        if (!rawBytes) {
            auto conv = platform::rtl::utf8ToCp1252(bytes);
            if (!conv)
                return Error{p.string() + ": not UTF-8 text with Windows-1252 characters only (" +
                             conv.error() + "); give --cp1252 for a file in that code page"};
            bytes = std::move(*conv);
        }
        out.push_back({p.string(), p.parent_path().string(), std::move(bytes)});
    }
    return out;
}

} // namespace korvbase
