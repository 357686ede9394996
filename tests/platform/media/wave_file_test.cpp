/*
 * Runs parseWave on images built in memory, without files or an audio device. Accepted images are
 * checked for rate, sample count or data size, while for broken ones only the refusal counts, not
 * its wording. Most broken images come from changing one WaveSpec field, the rest from cutting or
 * leaving out chunks.
 */
#include "platform/media/wave_file.h"

#include <gtest/gtest.h>

#include "tests/platform/media/wave_builder.h"

using namespace media_test;
using platform::media::parseWave;

TEST(WaveFile, ReadsPcmOfEachShape) {
    struct Case {
        std::uint16_t channels, bits;
        std::uint32_t rate, bytes, samples;
    } cases[] = {
        {1, 8, 11025, 100, 100},
        {2, 8, 22050, 100, 50},
        {1, 16, 22050, 100, 50},
        {2, 16, 44100, 102, 25}, // a trailing partial block is dropped
    };
    for (const auto& c : cases) {
        WaveSpec w;
        w.channels = c.channels;
        w.bits = c.bits;
        w.rate = c.rate;
        auto r = parseWave(riff(fmtChunk(w) + chunk("data", std::string(c.bytes, '\x11'))));
        ASSERT_TRUE(r.ok()) << c.channels << "x" << c.bits;
        EXPECT_EQ(r->samplesPerSec, c.rate);
        // A sample here is one block across all channels: 102 bytes of 16-bit stereo make 25
        // blocks of 4 bytes, with 2 left over.
        EXPECT_EQ(r->sampleCount(), c.samples);
    }
}

TEST(WaveFile, SkipsUnknownAndOddChunksAndCutsShortData) {
    WaveSpec w;
    // An odd-sized chunk is padded; a data chunk longer than the file is cut.
    std::string bytes = riff(chunk("LIST", "abc") + fmtChunk(w) + chunk("data", "abcdef", 1000));
    auto r = parseWave(bytes);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r->pcm.size(), 6u);
}

TEST(WaveFile, RefusesMalformedFiles) {
    WaveSpec pcm;
    auto with = [](auto change) {
        WaveSpec w;
        change(w);
        return riff(fmtChunk(w) + chunk("data", "abcd"));
    };
    // The first 12 bytes are the RIFF header. The chunk then declares 0x40 bytes and brings two.
    // The explicit length 4 keeps the zero bytes in the string.
    std::string fmtTooLong = riff(fmtChunk(pcm)).substr(0, 12) + "fmt " + std::string("\x40\0\0\0", 4) + "xx";
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not RIFF", "RIFX" + riff(fmtChunk(pcm)).substr(4)},
        {"no fmt", riff(chunk("data", "abcd"))},
        {"no data", riff(fmtChunk(pcm))},
        {"fmt past the end", fmtTooLong},
        {"compressed", with([](WaveSpec& w) { w.format = 2; })},
        {"24 bits", with([](WaveSpec& w) { w.bits = 24; })},
        {"3 channels", with([](WaveSpec& w) { w.channels = 3; })},
        {"rate 0", with([](WaveSpec& w) { w.rate = 0; })},
        {"block size", with([](WaveSpec& w) { w.blockAlign = 3; })},
        {"short fmt", with([](WaveSpec& w) { w.fmtSize = 12; })},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(parseWave(c.bytes).ok()) << c.what;
}
