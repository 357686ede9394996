/*
 * Turns the bytes of a RIFF WAVE file into WaveData. parseWave checks the signature, walks the
 * chunks until it has the samples, and only then checks the format fields against each other. A
 * failure returns a reason, and the caller can use isRiffWave to tell a wave of another sample
 * format from a file that is no wave at all.
 */
#include "platform/media/wave_file.h"

#include <cstring>

namespace platform::media {

namespace {

std::uint32_t le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    // The top byte is widened first, since shifting it as an int could reach the sign bit. Bytes
    // 44 AC 00 00 in hex give 44100.
    return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<std::uint32_t>(u[3]) << 24);
}
std::uint16_t le16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(u[0] | (u[1] << 8));
}

constexpr std::uint16_t kFormatPcm = 1;
// Keeps a hostile header from asking for absurd playback rates.
constexpr std::uint32_t kMaxRate = 192000;

} // namespace

bool isRiffWave(std::string_view bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

Result<WaveData> parseWave(std::string_view bytes) {
    if (!isRiffWave(bytes))
        return fail("not a RIFF WAVE file");
    // The RIFF size may disagree with the file; the file's own length bounds
    // every chunk, so a short last chunk is cut, never read past.
    std::size_t pos = 12;
    bool haveFormat = false;
    bool haveData = false;
    WaveData w;
    std::string_view data;
    while (pos + 8 <= bytes.size()) {
        const char* hdr = bytes.data() + pos;
        std::uint32_t size = le32(hdr + 4);
        std::size_t body = pos + 8;
        std::size_t avail = bytes.size() - body;
        if (std::memcmp(hdr, "fmt ", 4) == 0) {
            if (size < 16 || size > avail)
                return fail("bad format chunk");
            const char* f = bytes.data() + body;
            if (le16(f) != kFormatPcm)
                return fail("not PCM");
            w.channels = le16(f + 2);
            w.samplesPerSec = le32(f + 4);
            w.blockAlign = le16(f + 12);
            w.bitsPerSample = le16(f + 14);
            haveFormat = true;
        } else if (std::memcmp(hdr, "data", 4) == 0) {
            data = bytes.substr(body, size < avail ? size : avail);
            haveData = true;
            // Chunks after the samples are not read, so the format chunk has to come first.
            break;
        }
        // Chunks are padded to an even size.
        std::uint64_t next = static_cast<std::uint64_t>(body) + size + (size & 1);
        // next is 64 bits wide, so a huge chunk size cannot wrap round and send the walk
        // backwards.
        if (next > bytes.size())
            break;
        pos = static_cast<std::size_t>(next);
    }
    if (!haveFormat)
        return fail("no format chunk");
    if (!haveData)
        return fail("no data chunk");
    if (w.channels != 1 && w.channels != 2)
        return fail("unsupported channel count");
    if (w.bitsPerSample != 8 && w.bitsPerSample != 16)
        return fail("unsupported sample size");
    if (w.samplesPerSec == 0 || w.samplesPerSec > kMaxRate)
        return fail("unsupported sample rate");
    // Stereo at 16 bits must give 2 * 2 = 4. This also rules out zero, by which the next step
    // divides.
    if (w.blockAlign != w.channels * (w.bitsPerSample / 8))
        return fail("inconsistent block size");
    // Drops a partial last block: 1003 bytes in blocks of 4 keep 1000.
    std::size_t whole = data.size() - data.size() % w.blockAlign;
    w.pcm.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(whole));
    return w;
}

} // namespace platform::media
