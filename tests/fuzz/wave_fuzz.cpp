// The wave file reader on arbitrary bytes. A wave read is written again as a
// plain RIFF file of one format and one data chunk, which must read back the
// same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/media/wave_file.h"

using platform::media::WaveData;

namespace {

// Low byte first, as RIFF stores numbers: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
void put16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// Built from the inside out, because each header holds the size of what follows it and that must
// be known first.
std::string write(const WaveData& w) {
    std::string fmt;
    // Format tag 1 is plain PCM.
    put16(fmt, 1);
    put16(fmt, w.channels);
    put32(fmt, w.samplesPerSec);
    // Bytes per second: 44100 samples of 4 bytes give 176400.
    put32(fmt, w.samplesPerSec * w.blockAlign);
    put16(fmt, w.blockAlign);
    put16(fmt, w.bitsPerSample);
    std::string chunks = "fmt ";
    // The six fields take 2+2+4+4+2+2 = 16 bytes.
    put32(chunks, static_cast<std::uint32_t>(fmt.size()));
    chunks += fmt;
    chunks += "data";
    put32(chunks, static_cast<std::uint32_t>(w.pcm.size()));
    chunks.append(w.pcm.begin(), w.pcm.end());
    std::string riff = "RIFF";
    // The RIFF size counts the WAVE tag but not its own 8-byte header: with 100 bytes of samples
    // it is 4 + 24 + 108 = 136.
    put32(riff, static_cast<std::uint32_t>(4 + chunks.size()));
    return riff + "WAVE" + chunks;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto wave = platform::media::parseWave(bytes);
    if (!wave) {
        if (wave.error().empty())
            __builtin_trap();
        return 0;
    }
    const WaveData& w = *wave;
    // The order matters: once channels, bits and blockAlign have passed, blockAlign is at least 1
    // and the remainder cannot divide by zero. Two channels of 16 bits need a blockAlign of 4.
    if (!platform::media::isRiffWave(bytes) || (w.channels != 1 && w.channels != 2) ||
        (w.bitsPerSample != 8 && w.bitsPerSample != 16) || w.samplesPerSec == 0 ||
        w.blockAlign != w.channels * w.bitsPerSample / 8 || w.pcm.size() % w.blockAlign != 0 ||
        w.pcm.size() > size || w.sampleCount() * w.blockAlign != w.pcm.size())
        __builtin_trap();
    // The samples are bytes of the file, never invented.
    if (!w.pcm.empty() && bytes.find(std::string_view(reinterpret_cast<const char*>(w.pcm.data()),
                                                      w.pcm.size())) == std::string_view::npos)
        __builtin_trap();
    // Only the fields and samples are compared, not the file bytes, since the input may hold other
    // chunks that write leaves out.
    auto back = platform::media::parseWave(write(w));
    if (!back || back->channels != w.channels || back->samplesPerSec != w.samplesPerSec ||
        back->bitsPerSample != w.bitsPerSample || back->blockAlign != w.blockAlign || back->pcm != w.pcm)
        __builtin_trap();
    return 0;
}
