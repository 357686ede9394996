// The media files opened through FFmpeg on arbitrary bytes: the input is
// decoded as a wave file of a compressed codec and opened as a video clip,
// whose first frames, last frame and sound are read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

#include "platform/media/audio_file.h"
#include "platform/media/video_clip.h"

namespace media = platform::media;

namespace {
std::string g_root;
constexpr std::size_t kMaxPcm = 1 << 22;
constexpr int kFrames = 4;                   // frames read from the start
constexpr long kMaxDecodedPixels = 1L << 20; // larger clips are opened, not decoded

void quiet(void*, int, const char*, va_list) {}

// A frame as the clip promises it.
void checkFrame(const media::VideoClip& clip, const media::Picture& p) {
    if (p.width != clip.width() || p.height != clip.height() ||
        p.pixels.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height))
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    g_root = std::string(base) + "/media-fuzz-" + std::to_string(::getpid());
    std::filesystem::create_directories(g_root);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_root, ec);
    });
    av_log_set_callback(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = g_root + "/IN.AVI";
    {
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    if (auto wave = media::decodeAudioFile(file, kMaxPcm)) {
        if ((wave->channels != 1 && wave->channels != 2) || wave->bitsPerSample != 16 ||
            wave->blockAlign != wave->channels * 2 || wave->samplesPerSec == 0 ||
            wave->pcm.size() > kMaxPcm || wave->pcm.size() % wave->blockAlign != 0)
            __builtin_trap();
    } else if (wave.error().empty()) {
        __builtin_trap();
    }

    auto clip = media::VideoClip::open(file);
    if (!clip) {
        if (clip.error().empty())
            __builtin_trap();
        return 0;
    }
    media::VideoClip& c = **clip;
    if (c.width() <= 0 || c.height() <= 0 || c.width() > 8192 || c.height() > 8192 || c.rateNum() <= 0 ||
        c.rateDen() <= 0)
        __builtin_trap();
    (void)c.frameToMs(c.frameCount());
    (void)c.msToFrame(~std::uint64_t{0});
    if (static_cast<long>(c.width()) * c.height() > kMaxDecodedPixels)
        return 0;
    std::size_t soundFrames = 0;
    c.setAudioSink([&](const std::int16_t* samples, std::size_t frames) {
        if (frames && !samples)
            __builtin_trap();
        soundFrames += frames;
    });
    media::Picture p;
    for (int i = 0; i < kFrames; ++i) {
        auto got = c.nextFrame(p);
        if (!got || !*got)
            break;
        checkFrame(c, p);
    }
    if (c.frameCount() > 1 && c.seek(c.frameCount() - 1)) {
        auto got = c.nextFrame(p);
        if (got && *got)
            checkFrame(c, p);
    }
    return 0;
}
