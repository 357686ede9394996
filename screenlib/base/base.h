#pragma once
// The object base: the program's stored screen objects, numbered texts,
// rich-text topics, information objects and atlas, read from a base file and
// four companion files (window, comment, topic and object files). The base
// record names the companion files relative to the program folder.
//
// The authoring side (the put and set operations, the writers) serves the
// tool that builds a base; the program only reads.

#include "platform/bids/objstrm.h"
#include "platform/owl/window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class HelpTopic;
class TCity;
class TCityList;
class TKnObject;
class TKnObjectList;
class TLand;
class TLandList;
class TResourceTopicFile;
class TResourceWindowFile;

class TBase : public TStreamableBase {
public:
    static constexpr const char* kClassName = "TBase";
    static TStreamableBase* build() { return new TBase; }
    static constexpr int kCommentSlots = 7800;
    // The companion files of a base built by the tool are named after the
    // base file with these extensions.
    static constexpr const char* kWindowExt = ".RF";
    static constexpr const char* kCommentExt = ".CF";
    static constexpr const char* kTopicExt = ".HF";
    static constexpr const char* kObjectExt = ".OF";

    // An empty base for authoring, its text table of 7800 empty slots.
    TBase();
    ~TBase() override;
    TBase(const TBase&) = delete;
    TBase& operator=(const TBase&) = delete;

    // Reads the base file (a DOS path) whose companion names are relative to
    // `programFolder` (with its trailing backslash), opening the companion
    // files; the texts are not loaded yet. Null when the file cannot be read
    // or holds no base record, or when the base file and its companions are
    // not of one build (base_generation.h).
    static std::unique_ptr<TBase> readBase(const char* baseFile, const char* programFolder);

    // --- reading side

    std::uint16_t numb() const { return numb_; }
    void loadCmt();
    // Text n as stored (the base's), or null: above numb, not loaded, empty.
    const char* getComment(std::uint16_t n) const;
    // A copy of text n; empty where getComment gives null.
    std::string getNewComment(std::uint16_t n) const;
    // A new stored window (no parent; the caller owns it), or null when the
    // name is empty, there is no window file, the name is not a key or the
    // record cannot be read. Callers convert it to the class they need.
    TWindow* getObject(const char* name);
    // The object of that name as a T (the caller owns it), or null; an
    // object of another class counts as missing and is deleted.
    template <class T> std::unique_ptr<T> getObjectAs(const char* name) {
        TWindow* object = getObject(name);
        T* typed = dynamic_cast<T*>(object);
        if (!typed)
            delete object;
        return std::unique_ptr<T>(typed);
    }
    // A new topic joined to the master topic's tables, or null.
    std::unique_ptr<HelpTopic> getHelpTopic(const char* name);
    // The base's own information object of that name, or null.
    TKnObject* getListObj(const char* name) const;

    TKnObjectList* knObjList() const { return knObjList_.get(); }
    TLandList* landList() const { return landList_.get(); }
    TCityList* cityList() const { return cityList_.get(); }
    const HelpTopic* masterTopic() const { return masterTopic_.get(); }
    TResourceWindowFile* windowFile() const { return winFile_.get(); }
    TResourceTopicFile* topicFile() const { return topicFile_.get(); }
    // Full paths of the companion files (empty when not named).
    const std::string& dateName() const { return paths_[kWin]; }
    const std::string& comtName() const { return paths_[kCmt]; }
    const std::string& helpName() const { return paths_[kHelp]; }
    const std::string& objfName() const { return paths_[kObj]; }

    // --- authoring side

    // Each names a companion file by its name as stored (relative to the
    // program folder) and the DOS path it is written at, and opens it for
    // writing. Only when that file has not been named yet (the object file
    // may be named again: its lists start afresh).
    void setDateName(const std::string& stored, const std::string& path);
    void setHelpName(const std::string& stored, const std::string& path);
    void setComtName(const std::string& stored, const std::string& path);
    void setObjfName(const std::string& stored, const std::string& path);

    // Writes a stored window (a TStreamableWindow class) under that name.
    bool putObject(TWindow* window, const char* name);
    // A topic other than the master is stored without its style, colour and
    // font tables (they are cleared on it).
    bool putHelpTopic(HelpTopic* topic, const char* name);
    // Text n (below 7800) replaced by a copy; empty leaves the slot empty.
    bool putComment(std::uint16_t n, const char* text);
    // Writes the comment file: texts 0 to numb, an empty slot as a null string.
    bool writeComment();
    void putKnowObject(TKnObject* obj);
    void setNewListLand();
    void setNewListCity();
    void putLand(TLand* land);
    void putCity(TCity* city);
    // Writes the three lists to the object file.
    bool flushObjList();
    // Writes the window and topic indexes; false when one failed.
    bool flushFiles();
    // The base file: version marker and the base record.
    bool writeBaseFile(const std::string& path) const;

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

private:
    enum { kWin, kCmt, kHelp, kObj, kFiles };
    void openCompanions();

    std::uint16_t numb_ = 0;
    std::vector<std::string> cmtTable_; // empty slot = no text
    bool cmtLoaded_ = false;
    std::unique_ptr<HelpTopic> masterTopic_;
    std::unique_ptr<TKnObjectList> knObjList_;
    std::unique_ptr<TLandList> landList_;
    std::unique_ptr<TCityList> cityList_;
    std::unique_ptr<TResourceWindowFile> winFile_;
    std::unique_ptr<TResourceTopicFile> topicFile_;
    std::string stored_[kFiles]; // names as in the record
    std::string paths_[kFiles];  // where the files are read or written
    std::string folder_;         // program folder, when read
};
