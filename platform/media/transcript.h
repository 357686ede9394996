#pragma once
// A record of the media commands and notices, for whole-program tests that
// check what the program asked of its sound and video (the headless backend
// hands it to its test driver). Lines such as
//   "open C:\KORV\DATA\SOUND\FONE.WAV -> 0 id 1"
//   "play 1 flags 0x1 -> 0"
//   "notice 1 code 1 to 0x2a"
// Thread-safe; kept only while switched on.

#include <string>
#include <vector>

namespace platform::media {

void recordTranscript(bool on);
std::vector<std::string> transcript();
void clearTranscript();

// Adds a line when recording is on.
void transcribe(std::string line);

} // namespace platform::media
