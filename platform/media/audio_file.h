#pragma once
// Wave files whose samples are not plain PCM (ADPCM and the other codecs of
// RIFF WAVE), decoded whole by FFmpeg into 16-bit PCM with the file's rate and
// channel count (more than two channels are mixed down to stereo).

#include <string>

#include "platform/media/wave_file.h"

namespace platform::media {

Result<WaveData> decodeAudioFile(const std::string& linuxPath, std::size_t maxPcmBytes);

} // namespace platform::media
