/*
 * Stores and fetches help topics by key, leaving the record handling to the base class.
 */
#include "screenlib/base/topicfile.h"

#include "screenlib/base/owned_read.h"

std::unique_ptr<HelpTopic> TResourceTopicFile::getTopic(const char* key) {
    ipstream* is = seekRecord(key);
    if (!is)
        return nullptr;
    auto topic = readOwned<HelpTopic>(*is);
    // A topic from a stream that failed is dropped, not returned half filled.
    if (!is->good())
        return nullptr;
    return topic;
}

bool TResourceTopicFile::putTopic(const HelpTopic* topic, const char* key) {
    if (!topic)
        return false;
    return writeRecord(key, [&](opstream& os) { os.writeObjectPointer(topic); });
}
