/*
 * Builds WAVE images in memory as strings: fmtChunk and chunk make single chunks, riff wraps their
 * concatenation in the outer header, and writeFile puts the result on disk. Nothing is validated,
 * so sizes, alignments and formats may contradict each other. patternPcm and patternSample share
 * one formula, which lets a played stream be compared with its source sample by sample.
 */
#pragma once
// Builds RIFF WAVE bytes field by field, for well-formed and broken files.

#include <cstdint>
#include <fstream>
#include <string>

namespace media_test {

struct WaveSpec {
    std::uint16_t format = 1; // PCM
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::uint16_t blockAlign = 0; // 0: channels * bits / 8
    std::uint32_t fmtSize = 16;
};

inline void put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
inline void put32(std::string& s, std::uint32_t v) {
    put16(s, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(s, static_cast<std::uint16_t>(v >> 16));
}

inline std::string fmtChunk(const WaveSpec& w) {
    std::string s = "fmt ";
    put32(s, w.fmtSize);
    std::uint16_t align = w.blockAlign ? w.blockAlign : static_cast<std::uint16_t>(w.channels * w.bits / 8);
    put16(s, w.format);
    put16(s, w.channels);
    put32(s, w.rate);
    put32(s, w.rate * align); // bytes per second
    put16(s, align);
    put16(s, w.bits);
    // A size above 16 is filled with zeros, 18 adding two; a size below 16 is only declared, and
    // the full 16 bytes of fields still stand above.
    s.append(w.fmtSize > 16 ? w.fmtSize - 16 : 0, '\0');
    return s;
}

inline std::string chunk(const char* id, const std::string& body, std::uint32_t declared = 0xFFFFFFFF) {
    std::string s = id;
    put32(s, declared == 0xFFFFFFFF ? static_cast<std::uint32_t>(body.size()) : declared);
    s += body;
    // The pad byte follows the real body length and is not counted in the size field.
    if (body.size() & 1)
        s += '\0';
    return s;
}

inline std::string riff(const std::string& chunks) {
    std::string s = "RIFF";
    // The 4 counts the "WAVE" tag.
    put32(s, static_cast<std::uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

// 16-bit mono samples that are never zero (silence) and differ along the
// file: sample i holds (i % 32000) + 1.
inline std::int16_t patternSample(std::uint32_t i) {
    return static_cast<std::int16_t>(i % 32000 + 1);
}

inline std::string patternPcm(std::uint32_t samples) {
    std::string s;
    s.reserve(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        put16(s, static_cast<std::uint16_t>(patternSample(i)));
    return s;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace media_test
