#pragma once
// Makes small video clips with the ffmpeg program: 30 frames of 32 x 24 at
// 15 frames per second, frame n filled with colourOf(n), so that a decoded
// frame tells which one it is.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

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
// withSound adds two seconds of a tone in the given sound codec. Returns
// false when ffmpeg fails.
inline bool makeClip(const std::string& dir, const std::string& name, const std::string& codec,
                     bool withSound, const std::string& soundCodec = "pcm_s16le") {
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
        cmd += " -f lavfi -i sine=frequency=440:sample_rate=22050:duration=2 -c:a " + soundCodec;
    cmd += " " + codec + " '" + dir + "/" + name + "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

inline void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f << bytes;
}

// Colours within tol on each channel.
inline bool near(std::uint32_t a, std::uint32_t b, int tol) {
    for (int shift : {0, 8, 16}) {
        int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
        if (x - y > tol || y - x > tol)
            return false;
    }
    return true;
}

// ffmpeg has no encoder for 8-bit run-length video: this writes the clip
// itself, an AVI of kClipFrames frames with a palette whose entry n is
// colourOf(n). Frame n is all index n, except that only every tenth frame is
// a key frame: the others leave the bottom kRleKeptRows rows as the frame
// before them had them, so those rows keep the colour of the last key frame.
constexpr int kRleKeptRows = 8;

inline bool makeRleClip(const std::string& path) {
    auto u32 = [](std::string& s, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [](std::string& s, std::uint32_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    };
    auto chunk = [&](const char* id, const std::string& body) {
        std::string c(id, 4);
        u32(c, static_cast<std::uint32_t>(body.size()));
        c += body;
        if (body.size() % 2)
            c += '\0';
        return c;
    };
    auto list = [&](const char* type, const std::string& body) {
        return chunk("LIST", std::string(type, 4) + body);
    };
    auto byte = [](std::string& s, int v) { s += static_cast<char>(v); };

    std::vector<std::string> frames;
    for (int n = 0; n < kClipFrames; ++n) {
        std::string f;
        const bool key = n % 10 == 0;
        int rows = kClipH;
        if (!key) {
            // Rows run bottom up: skip the kept ones.
            byte(f, 0), byte(f, 2), byte(f, 0), byte(f, kRleKeptRows);
            rows -= kRleKeptRows;
        }
        for (int r = 0; r < rows; ++r) {
            byte(f, kClipW), byte(f, n);
            byte(f, 0), byte(f, r + 1 == rows ? 1 : 0); // end of line, or of the picture
        }
        frames.push_back(f);
    }

    std::string avih;
    u32(avih, 1000000 / 15), u32(avih, 0), u32(avih, 0), u32(avih, 0x10);
    u32(avih, kClipFrames), u32(avih, 0), u32(avih, 1), u32(avih, 4096);
    u32(avih, kClipW), u32(avih, kClipH);
    for (int i = 0; i < 4; ++i)
        u32(avih, 0);
    std::string strh = "vidsmrle";
    u32(strh, 0), u32(strh, 0), u32(strh, 0); // flags, priority and language, initial frames
    u32(strh, 1), u32(strh, 15), u32(strh, 0), u32(strh, kClipFrames);
    u32(strh, 4096), u32(strh, 0xFFFFFFFFu), u32(strh, 0);
    u16(strh, 0), u16(strh, 0), u16(strh, kClipW), u16(strh, kClipH);
    std::string strf;
    u32(strf, 40), u32(strf, kClipW), u32(strf, kClipH);
    u16(strf, 1), u16(strf, 8);
    u32(strf, 1), u32(strf, 0), u32(strf, 0), u32(strf, 0), u32(strf, 256), u32(strf, 0);
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t c = i < kClipFrames ? colourOf(i) : 0;
        byte(strf, c & 0xFF), byte(strf, (c >> 8) & 0xFF), byte(strf, (c >> 16) & 0xFF), byte(strf, 0);
    }
    const std::string hdrl =
        list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));
    std::string movi = "movi", idx1;
    for (std::size_t n = 0; n < frames.size(); ++n) {
        idx1 += "00dc";
        u32(idx1, n % 10 == 0 ? 0x10 : 0);
        u32(idx1, static_cast<std::uint32_t>(movi.size()));
        u32(idx1, static_cast<std::uint32_t>(frames[n].size()));
        movi += chunk("00dc", frames[n]);
    }
    const std::string body = "AVI " + hdrl + chunk("LIST", movi) + chunk("idx1", idx1);
    writeFileBytes(path, chunk("RIFF", body));
    return true;
}

} // namespace media_test
