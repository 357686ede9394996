#pragma once
// RIFF WAVE reader: PCM, 8 or 16 bits, mono or stereo, any rate. The input is
// never trusted: chunk sizes are checked against the file, and a file that is
// not such a wave gives a failure with a reason.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace platform::media {

struct WaveData {
    std::uint32_t samplesPerSec = 0;
    std::uint16_t channels = 0;      // 1 or 2
    std::uint16_t bitsPerSample = 0; // 8 (unsigned) or 16 (signed, little-endian)
    std::uint16_t blockAlign = 0;    // bytes of one sample of all channels
    std::vector<std::uint8_t> pcm;   // whole blocks only

    std::uint32_t sampleCount() const {
        return blockAlign ? static_cast<std::uint32_t>(pcm.size() / blockAlign) : 0;
    }
};

// Whether the bytes start as a RIFF WAVE file (of any sample format).
bool isRiffWave(std::string_view bytes);

// Parses a whole file held in memory.
Result<WaveData> parseWave(std::string_view bytes);

} // namespace platform::media
