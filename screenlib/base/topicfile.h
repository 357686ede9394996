#pragma once
// The topic file of the object base: a keyed record file whose records are
// one object pointer to a HelpTopic each.

#include "screenlib/base/helptopic.h"
#include "screenlib/base/resfile.h"

#include <memory>

class TResourceTopicFile : public TResourceFile {
public:
    using TResourceFile::TResourceFile;
    // A new topic (the caller owns it), or null when the key is missing or
    // the record cannot be read.
    std::unique_ptr<HelpTopic> getTopic(const char* key);
    bool putTopic(const HelpTopic* topic, const char* key);
};
