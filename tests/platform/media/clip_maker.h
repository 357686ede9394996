#pragma once
// Makes small video clips with the ffmpeg program: 30 frames of 32 x 24 at
// 15 frames per second, frame n filled with colourOf(n), so that a decoded
// frame tells which one it is.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace media_test {

constexpr int kClipW = 32, kClipH = 24, kClipFrames = 30;

inline std::uint32_t colourOf(int n) {
    // Neighbouring frames differ widely, so that no encoder keeps a block of
    // the previous frame for the next one.
    std::uint32_t r = static_cast<std::uint32_t>(n * 8), g = static_cast<std::uint32_t>((n * 97) % 256),
                  b = static_cast<std::uint32_t>((n * 53 + 128) % 256);
    return (r << 16) | (g << 8) | b;
}

inline bool haveFfmpeg() {
    return std::system("ffmpeg -version >/dev/null 2>&1") == 0;
}

// Encodes the clip with the given encoder options (e.g. "-c:v mpeg4 -g 10");
// withSound adds two seconds of a tone as 16-bit PCM. Returns false when
// ffmpeg fails.
inline bool makeClip(const std::string& dir, const std::string& name, const std::string& codec,
                     bool withSound) {
    std::string raw = dir + "/frames.rgb";
    {
        std::ofstream f(raw, std::ios::binary);
        for (int n = 0; n < kClipFrames; ++n) {
            std::uint32_t c = colourOf(n);
            for (int i = 0; i < kClipW * kClipH; ++i) {
                char px[3] = {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c)};
                f.write(px, 3);
            }
        }
    }
    std::string cmd = "ffmpeg -y -loglevel error -f rawvideo -pix_fmt rgb24 -s 32x24 -r 15 -i '" + raw + "'";
    if (withSound)
        cmd += " -f lavfi -i sine=frequency=440:sample_rate=22050:duration=2 -c:a pcm_s16le";
    cmd += " " + codec + " '" + dir + "/" + name + "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Colours within tol on each channel.
inline void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

inline bool near(std::uint32_t a, std::uint32_t b, int tol) {
    for (int shift : {0, 8, 16}) {
        int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
        if (x - y > tol || y - x > tol)
            return false;
    }
    return true;
}

} // namespace media_test
