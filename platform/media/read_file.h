#pragma once
// Whole-file reading for the media readers, bounded so that a huge or special
// file cannot exhaust memory.

#include <cstddef>
#include <string>

#include "platform/result.h"

namespace platform::media {

Result<std::string> readMediaFile(const std::string& linuxPath, std::size_t maxBytes);

} // namespace platform::media
