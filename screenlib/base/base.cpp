#include "screenlib/base/base.h"

#include "screenlib/base/atlas.h"
#include "screenlib/base/helptopic.h"
#include "screenlib/base/knobject.h"
#include "screenlib/base/topicfile.h"
#include "screenlib/base/winfile.h"

#include "platform/bids/fpstream.h"
#include "platform/rtl/file.h"
#include "screenlib/base/base_generation.h"
#include "screenlib/base/owned_read.h"

#include <cstring>

namespace {
// The program folder that the base record being read names its files
// relative to; set by readBase around the read.
thread_local const char* readingFolder = nullptr;
// The base file being read by readBase, whose companions must be of its build.
thread_local const char* readingFile = nullptr;
} // namespace

TBase::TBase() : cmtTable_(kCommentSlots) {}

TBase::~TBase() {
    // Indexes reach their files before the files close.
    flushFiles();
}

std::unique_ptr<TBase> TBase::readBase(const char* baseFile, const char* programFolder) {
    if (!baseFile || !*baseFile)
        return nullptr;
    ifpstream in(baseFile);
    if (!in.good())
        return nullptr;
    readingFolder = programFolder ? programFolder : "";
    readingFile = baseFile;
    auto base = readOwned<TBase>(in);
    readingFolder = nullptr;
    readingFile = nullptr;
    if (!in.good())
        return nullptr;
    return base;
}

void TBase::Read(ipstream& is, std::uint32_t) {
    folder_ = readingFolder ? readingFolder : "";
    numb_ = is.readWord16();
    // Window, comment, topic and object file, in the record's order.
    const int order[kFiles] = {kWin, kCmt, kHelp, kObj};
    for (int k : order) {
        stored_[k] = readNameText(is);
        paths_[k] = stored_[k].empty() ? std::string() : folder_ + stored_[k];
    }
    cmtTable_.clear();
    cmtLoaded_ = false;
    if (!is.good())
        return;
    // Files of two builds (a build cut short between its renames) are
    // refused as a whole rather than giving texts of one build to windows of
    // another. Checked before opening: opening a keyed file makes it.
    if (readingFile) {
        std::vector<std::string> companions;
        for (const auto& p : paths_)
            if (!p.empty())
                companions.push_back(p);
        if (!base_generation::companionsMatch(readingFile, companions))
            return is.setFailed();
    }
    openCompanions();
}

void TBase::openCompanions() {
    if (!paths_[kObj].empty()) {
        ifpstream obj(paths_[kObj]);
        if (obj.good()) {
            // One numbering run for the three lists.
            knObjList_ = readOwned<TKnObjectList>(obj);
            // The order of the three reads must match the writes in flushObjList.
            landList_ = readOwned<TLandList>(obj);
            cityList_ = readOwned<TCityList>(obj);
        }
    }
    if (!paths_[kWin].empty())
        winFile_ = std::make_unique<TResourceWindowFile>(paths_[kWin].c_str(), RESREAD);
    if (!paths_[kHelp].empty())
        topicFile_ = std::make_unique<TResourceTopicFile>(paths_[kHelp].c_str(), RESREAD);
}

void TBase::Write(opstream& os) const {
    os.writeWord16(numb_);
    const int order[kFiles] = {kWin, kCmt, kHelp, kObj};
    for (int k : order)
        os << (stored_[k].empty() ? TResId() : TResId(stored_[k]));
}

// --- numbered texts

void TBase::loadCmt() {
    if (numb_ == 0 || cmtLoaded_ || paths_[kCmt].empty())
        return;
    // One slot more than numb_, since texts are numbered from 0: with numb_ 3 the slots are 0 to
    // 3.
    cmtTable_.assign(std::size_t(numb_) + 1, std::string());
    // Set before the file is opened, so a file that cannot be opened is not tried again and its
    // texts come back as null.
    cmtLoaded_ = true;
    ifpstream in(paths_[kCmt]);
    // A file that ends early leaves the remaining slots empty.
    for (std::size_t i = 0; i <= numb_ && in.good(); ++i) {
        auto s = in.readStdString();
        if (s)
            cmtTable_[i] = *s;
    }
}

// The pointer goes into the table and is good only until that text or the table changes;
// getNewComment gives a copy that outlasts it.
const char* TBase::getComment(std::uint16_t n) const {
    if (!cmtLoaded_ || n > numb_ || n >= cmtTable_.size() || cmtTable_[n].empty())
        return nullptr;
    return cmtTable_[n].c_str();
}

std::string TBase::getNewComment(std::uint16_t n) const {
    const char* s = getComment(n);
    return s ? std::string(s) : std::string();
}

// --- objects, topics, information objects

TWindow* TBase::getObject(const char* name) {
    if (!name || !*name || !winFile_)
        return nullptr;
    return winFile_->getWindow(name).release();
}

std::unique_ptr<HelpTopic> TBase::getHelpTopic(const char* name) {
    if (!name || !*name || !topicFile_)
        return nullptr;
    auto topic = topicFile_->getTopic(name);
    if (!topic)
        return nullptr;
    if (!masterTopic_) {
        // Tried again on every call until the file has it.
        masterTopic_ = topicFile_->getTopic(HelpTopic::kMasterKey);
        if (masterTopic_)
            masterTopic_->setMaster(true);
    }
    // Without a master topic the topic is still returned, just not joined.
    if (masterTopic_)
        topic->joinMaster(*masterTopic_);
    return topic;
}

TKnObject* TBase::getListObj(const char* name) const {
    return knObjList_ ? knObjList_->getObjectByName(name) : nullptr;
}

// --- authoring

void TBase::setDateName(const std::string& stored, const std::string& path) {
    if (!paths_[kWin].empty())
        return;
    stored_[kWin] = stored;
    paths_[kWin] = path;
    winFile_ = std::make_unique<TResourceWindowFile>(path.c_str(), RESWRITE);
}

void TBase::setHelpName(const std::string& stored, const std::string& path) {
    if (!paths_[kHelp].empty())
        return;
    stored_[kHelp] = stored;
    paths_[kHelp] = path;
    topicFile_ = std::make_unique<TResourceTopicFile>(path.c_str(), RESWRITE);
}

void TBase::setComtName(const std::string& stored, const std::string& path) {
    if (!paths_[kCmt].empty())
        return;
    stored_[kCmt] = stored;
    paths_[kCmt] = path;
}

void TBase::setObjfName(const std::string& stored, const std::string& path) {
    stored_[kObj] = stored;
    paths_[kObj] = path;
    knObjList_ = std::make_unique<TKnObjectList>();
}

bool TBase::putObject(TWindow* window, const char* name) {
    if (!window || !name || !*name || !winFile_)
        return false;
    return winFile_->putWindow(window, name);
}

bool TBase::putHelpTopic(HelpTopic* topic, const char* name) {
    if (!topic || !name || !*name || !topicFile_)
        return false;
    // Topics are joined to the master's tables in getHelpTopic, so only the master has to store
    // them.
    if (!topic->isMaster())
        topic->clearTables();
    return topicFile_->putTopic(topic, name);
}

bool TBase::putComment(std::uint16_t n, const char* text) {
    if (n >= kCommentSlots)
        return false;
    if (cmtTable_.size() < kCommentSlots)
        cmtTable_.resize(kCommentSlots);
    cmtTable_[n] = text ? text : "";
    // numb_ is the highest number used, and writeComment and loadCmt both stop at it: putting text
    // 12 and then text 5 leaves 12.
    if (n > numb_)
        numb_ = n;
    return true;
}

bool TBase::writeComment() {
    if (paths_[kCmt].empty())
        return false;
    ofpstream out(paths_[kCmt]);
    for (std::size_t i = 0; i <= numb_ && i < cmtTable_.size(); ++i) {
        // An empty slot still writes an entry, since loadCmt numbers the texts by their place in
        // the file.
        if (cmtTable_[i].empty())
            out.writeString(static_cast<const char*>(nullptr));
        else
            out.writeString(cmtTable_[i]);
    }
    return out.good() && out.close();
}

void TBase::putKnowObject(TKnObject* obj) {
    if (!knObjList_)
        knObjList_ = std::make_unique<TKnObjectList>();
    knObjList_->addObj(obj);
}

void TBase::setNewListLand() {
    landList_ = std::make_unique<TLandList>();
}
void TBase::setNewListCity() {
    cityList_ = std::make_unique<TCityList>();
}

void TBase::putLand(TLand* land) {
    if (!landList_)
        setNewListLand();
    landList_->addObj(land);
}

void TBase::putCity(TCity* city) {
    if (!cityList_)
        setNewListCity();
    cityList_->addObj(city);
}

bool TBase::flushObjList() {
    if (paths_[kObj].empty())
        return false;
    ofpstream out(paths_[kObj]);
    // A list that was never made is written as a null pointer, so the ones after it keep their
    // place.
    out.writeObjectPointer(knObjList_.get());
    out.writeObjectPointer(landList_.get());
    out.writeObjectPointer(cityList_.get());
    return out.good() && out.close();
}

bool TBase::flushFiles() {
    bool ok = true;
    if (winFile_)
        ok = winFile_->flush() && ok;
    // flush() stands before ok in the expression, so the topic file is flushed even when the
    // window file failed.
    if (topicFile_)
        ok = topicFile_->flush() && ok;
    return ok;
}

// Stores only numb_ and the companion names, so it belongs after the last putComment and the last
// naming call; the contents go out through the other writers.
bool TBase::writeBaseFile(const std::string& path) const {
    ofpstream out(path);
    out.writeObjectPointer(this);
    return out.good() && out.close();
}
