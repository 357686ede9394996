#pragma once
// A video file decoded by FFmpeg: frame count, rate and size, exact seeks to
// a frame number, and the frames in order as 32-bit pixels. Audio met while
// reading is decoded to 16-bit stereo and handed to a sink. Not thread-safe:
// one thread uses a clip at a time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/result.h"

namespace platform::media {

struct Picture {
    int width = 0;
    int height = 0;
    std::uint32_t index = 0;           // frame number
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, rows top down
};

class VideoClip {
public:
    ~VideoClip();
    VideoClip(const VideoClip&) = delete;
    VideoClip& operator=(const VideoClip&) = delete;

    static Result<std::unique_ptr<VideoClip>> open(const std::string& linuxPath);

    int width() const { return width_; }
    int height() const { return height_; }
    // Frames per second as a fraction.
    int rateNum() const { return rateNum_; }
    int rateDen() const { return rateDen_; }
    std::uint32_t frameCount() const { return frameCount_; }
    // Milliseconds from frame 0 to frame n.
    std::uint64_t frameToMs(std::uint64_t n) const;
    std::uint64_t msToFrame(std::uint64_t ms) const;

    bool hasAudio() const { return audioIndex_ >= 0; }
    int audioRate() const { return audioRate_; }
    // Interleaved stereo samples; frames = sample pairs.
    using AudioSink = std::function<void(const std::int16_t* samples, std::size_t frames)>;
    void setAudioSink(AudioSink sink) { audioSink_ = std::move(sink); }

    // The next call of nextFrame gives frame n (n < frameCount).
    Result<void> seek(std::uint32_t n);
    // The next frame in order; false at the end of the clip.
    Result<bool> nextFrame(Picture& out);

private:
    VideoClip() = default;
    struct Av;
    std::unique_ptr<Av> av_;
    int width_ = 0, height_ = 0;
    int rateNum_ = 15, rateDen_ = 1;
    std::uint32_t frameCount_ = 0;
    int videoIndex_ = -1, audioIndex_ = -1;
    int audioRate_ = 0;
    AudioSink audioSink_;
    std::uint32_t skipBelow_ = 0; // frames before a seek target are decoded and dropped
    std::int64_t lastIndex_ = -1; // for frames without a time stamp
    bool eof_ = false;

    std::int64_t indexOf(std::int64_t pts);
    void decodeAudio();
    void convert(Picture& out);
    void primePalette();
    void keepPalette();
};

} // namespace platform::media
