/*
 * Opens a clip with FFmpeg, works out its frame rate and length, and turns its packets into
 * numbered pictures. Calls to nextFrame drive the decoding: they read packets, pass video to the
 * decoder and sound to the sink, and convert the finished frame. A seek only moves the reader back
 * to an earlier point and sets skipBelow_; the following nextFrame decodes and drops up to the
 * target. Sound therefore arrives only while pictures are being asked for.
 */
#include "platform/media/video_clip.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/debug.h"

namespace platform::media {

struct VideoClip::Av {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* vctx = nullptr;
    AVCodecContext* actx = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* aframe = nullptr;
    AVPacket* pkt = nullptr;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    AVRational vtb{1, 1};
    AVRational atb{1, 1};
    std::int64_t start = 0; // first time stamp of the video stream
    std::vector<std::int16_t> abuf;
    // Palette of an 8-bit clip, as the demuxer last gave it. The demuxer
    // sends it once, with the first packet, so it is sent again after a seek.
    std::vector<std::uint8_t> palette;
    bool resendPalette = false;

    // Each of these calls accepts null, so any early return from open releases just what had been
    // created.
    ~Av() {
        sws_freeContext(sws);
        swr_free(&swr);
        av_packet_free(&pkt);
        av_frame_free(&frame);
        av_frame_free(&aframe);
        avcodec_free_context(&vctx);
        avcodec_free_context(&actx);
        avformat_close_input(&fmt);
    }
};

namespace {

constexpr int kMaxSide = 8192;

std::string averr(int e) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(e, buf, sizeof buf);
    return buf;
}

AVCodecContext* openDecoder(AVStream* st) {
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    if (!codec)
        return nullptr;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c)
        return nullptr;
    if (avcodec_parameters_to_context(c, st->codecpar) < 0 || avcodec_open2(c, codec, nullptr) < 0) {
        avcodec_free_context(&c);
        return nullptr;
    }
    return c;
}

} // namespace

VideoClip::~VideoClip() = default;

Result<std::unique_ptr<VideoClip>> VideoClip::open(const std::string& linuxPath) {
    // FFmpeg's warnings about damaged files would go to standard error
    // unasked; the layer reports what matters itself.
    static std::once_flag quiet;
    std::call_once(quiet, [] {
        if (!std::getenv("KORV_DEBUG"))
            av_log_set_level(AV_LOG_ERROR);
    });
    std::unique_ptr<VideoClip> clip(new VideoClip);
    clip->av_ = std::make_unique<Av>();
    Av& av = *clip->av_;
    if (int e = avformat_open_input(&av.fmt, linuxPath.c_str(), nullptr, nullptr); e < 0)
        return fail(linuxPath + ": " + averr(e));
    if (int e = avformat_find_stream_info(av.fmt, nullptr); e < 0)
        return fail(linuxPath + ": " + averr(e));
    int vi = av_find_best_stream(av.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (vi < 0)
        return fail(linuxPath + ": no video stream");
    AVStream* vs = av.fmt->streams[vi];
    av.vctx = openDecoder(vs);
    if (!av.vctx)
        return fail(linuxPath + ": no decoder for the video");
    clip->videoIndex_ = vi;
    clip->width_ = av.vctx->width;
    clip->height_ = av.vctx->height;
    if (clip->width_ <= 0 || clip->height_ <= 0 || clip->width_ > kMaxSide || clip->height_ > kMaxSide)
        return fail(linuxPath + ": bad frame size");
    av.vtb = vs->time_base;
    if (av.vtb.num <= 0 || av.vtb.den <= 0)
        return fail(linuxPath + ": bad time base");
    // A stream's time stamps need not begin at 0, so frame numbers are counted from this value.
    av.start = vs->start_time != AV_NOPTS_VALUE ? vs->start_time : 0;
    AVRational rate = vs->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = vs->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0 || av_q2d(rate) > 1000)
        return fail(linuxPath + ": no frame rate");
    clip->rateNum_ = rate.num;
    clip->rateDen_ = rate.den;
    // One unit of this time base is one frame, so rescaling a duration to it gives a frame count:
    // 10 s in the container is 10,000,000 units and makes 150 frames at 15 fps.
    AVRational frameTb{rate.den, rate.num};
    std::int64_t count = 0;
    if (vs->nb_frames > 0)
        count = vs->nb_frames;
    else if (vs->duration > 0)
        count = av_rescale_q(vs->duration, av.vtb, frameTb);
    else if (av.fmt->duration > 0)
        count = av_rescale_q(av.fmt->duration, AVRational{1, AV_TIME_BASE}, frameTb);
    if (count <= 0 || count > 0x7FFFFFFF)
        return fail(linuxPath + ": unknown length");
    clip->frameCount_ = static_cast<std::uint32_t>(count);

    // Sound is optional: if this part fails, audioIndex_ stays -1, hasAudio is false and nextFrame
    // passes over the sound packets.
    int ai = av_find_best_stream(av.fmt, AVMEDIA_TYPE_AUDIO, -1, vi, nullptr, 0);
    if (ai >= 0) {
        AVStream* as = av.fmt->streams[ai];
        av.actx = openDecoder(as);
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        if (av.actx && av.actx->sample_rate > 0 &&
            swr_alloc_set_opts2(&av.swr, &stereo, AV_SAMPLE_FMT_S16, av.actx->sample_rate,
                                &av.actx->ch_layout, av.actx->sample_fmt, av.actx->sample_rate, 0,
                                nullptr) == 0 &&
            swr_init(av.swr) == 0) {
            clip->audioIndex_ = ai;
            clip->audioRate_ = av.actx->sample_rate;
            av.atb = as->time_base;
        } else {
            warning("media: %s: the sound of the clip cannot be decoded", linuxPath.c_str());
            avcodec_free_context(&av.actx);
            swr_free(&av.swr);
        }
    }
    av.frame = av_frame_alloc();
    av.aframe = av_frame_alloc();
    av.pkt = av_packet_alloc();
    if (!av.frame || !av.aframe || !av.pkt)
        return fail("out of memory");
    // Must follow the packet allocation, as primePalette reads into av.pkt.
    if (vs->codecpar->bits_per_coded_sample > 0 && vs->codecpar->bits_per_coded_sample <= 8)
        clip->primePalette();
    return clip;
}

void VideoClip::primePalette() {
    // Reads up to the first video packet for its palette, then goes back, so
    // that a seek made before any frame was read still has the colours.
    Av& av = *av_;
    // The limit of 64 packets keeps a file whose video packets come late from being read through
    // here.
    for (int i = 0; i < 64 && av_read_frame(av.fmt, av.pkt) >= 0; ++i) {
        bool video = av.pkt->stream_index == videoIndex_;
        if (video)
            keepPalette();
        av_packet_unref(av.pkt);
        if (video)
            break;
    }
    av_seek_frame(av.fmt, videoIndex_, av.start, AVSEEK_FLAG_BACKWARD);
    // The demuxer has already given its palette, so the next video packet without one gets the
    // saved copy.
    av.resendPalette = !av.palette.empty();
}

// nextFrame runs this on a video packet before the decoder gets it. A palette in the packet
// replaces the saved one and cancels a pending resend; otherwise a pending resend attaches the
// saved one to this packet, which then owns the copy.
void VideoClip::keepPalette() {
    Av& av = *av_;
    std::size_t size = 0;
    const std::uint8_t* pal = av_packet_get_side_data(av.pkt, AV_PKT_DATA_PALETTE, &size);
    if (pal && size == AVPALETTE_SIZE) {
        av.palette.assign(pal, pal + size);
        av.resendPalette = false;
    } else if (av.resendPalette) {
        if (std::uint8_t* dst = av_packet_new_side_data(av.pkt, AV_PKT_DATA_PALETTE, av.palette.size()))
            std::copy(av.palette.begin(), av.palette.end(), dst);
        av.resendPalette = false;
    }
}

// Rounds down: at 15 fps, frame 10 gives 10 * 1000 * 1 / 15 = 666 ms.
std::uint64_t VideoClip::frameToMs(std::uint64_t n) const {
    return n * 1000 * static_cast<std::uint64_t>(rateDen_) / static_cast<std::uint64_t>(rateNum_);
}

// Rounds down as well, so at 15 fps 666 ms gives frame 9 and 667 ms gives frame 10; the two
// conversions are not exact inverses.
std::uint64_t VideoClip::msToFrame(std::uint64_t ms) const {
    return ms * static_cast<std::uint64_t>(rateNum_) / (1000 * static_cast<std::uint64_t>(rateDen_));
}

// Rounds to the nearest frame because a coarse time base cannot hold exact frame times: in
// milliseconds at 15 fps, frame 10 may be stamped 667, which is 10.005 frames and becomes 10.
// Without a time stamp the frame counts as the one after the last decoded.
std::int64_t VideoClip::indexOf(std::int64_t pts) {
    if (pts == AV_NOPTS_VALUE)
        return lastIndex_ + 1;
    return av_rescale_q_rnd(pts - av_->start, av_->vtb, AVRational{rateDen_, rateNum_}, AV_ROUND_NEAR_INF);
}

Result<void> VideoClip::seek(std::uint32_t n) {
    if (n >= frameCount_)
        return fail("seek past the end");
    Av& av = *av_;
    std::int64_t target = av.start + av_rescale_q(n, AVRational{rateDen_, rateNum_}, av.vtb);
    // Back to the key frame at or before the target; frames up to the target
    // are decoded and dropped, so the position is exact.
    if (int e = av_seek_frame(av.fmt, videoIndex_, target, AVSEEK_FLAG_BACKWARD); e < 0) {
        if (int e2 = av_seek_frame(av.fmt, videoIndex_, av.start, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY);
            e2 < 0)
            return fail("seek: " + averr(e));
    }
    // Drops frames decoded from the old position and ends a drain, so a clip already read to its
    // end can be decoded again.
    avcodec_flush_buffers(av.vctx);
    if (av.actx)
        avcodec_flush_buffers(av.actx);
    skipBelow_ = n;
    lastIndex_ = -1;
    eof_ = false;
    av.resendPalette = !av.palette.empty();
    return {};
}

void VideoClip::decodeAudio() {
    Av& av = *av_;
    if (!audioSink_)
        return;
    // Sound from before a seek target is not played.
    if (av.pkt->pts != AV_NOPTS_VALUE && skipBelow_ > 0) {
        std::int64_t ms = av_rescale_q(av.pkt->pts, av.atb, AVRational{1, 1000});
        if (ms < static_cast<std::int64_t>(frameToMs(skipBelow_)) && lastIndex_ < skipBelow_)
            return;
    }
    if (avcodec_send_packet(av.actx, av.pkt) < 0)
        return;
    while (avcodec_receive_frame(av.actx, av.aframe) == 0) {
        int room = swr_get_out_samples(av.swr, av.aframe->nb_samples);
        if (room <= 0)
            continue;
        av.abuf.resize(static_cast<std::size_t>(room) * 2);
        auto* out = reinterpret_cast<std::uint8_t*>(av.abuf.data());
        int n = swr_convert(av.swr, &out, room, const_cast<const std::uint8_t**>(av.aframe->extended_data),
                            av.aframe->nb_samples);
        // The sink gets a pointer into abuf, which the next decoded block overwrites, so the
        // samples are valid only during the call.
        if (n > 0)
            audioSink_(av.abuf.data(), static_cast<std::size_t>(n));
    }
}

void VideoClip::convert(Picture& out) {
    Av& av = *av_;
    AVFrame* f = av.frame;
    // The context is reused until the source size or format changes; a frame of another size is
    // scaled to the clip's.
    av.sws = sws_getCachedContext(av.sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), width_,
                                  height_, AV_PIX_FMT_BGR0, SWS_POINT, nullptr, nullptr, nullptr);
    out.width = width_;
    out.height = height_;
    // Zeroed first, so the picture is black if no converter can be made.
    out.pixels.assign(static_cast<std::size_t>(width_) * height_, 0);
    if (!av.sws)
        return;
    std::uint8_t* dst[4] = {reinterpret_cast<std::uint8_t*>(out.pixels.data()), nullptr, nullptr, nullptr};
    int stride[4] = {width_ * 4, 0, 0, 0};
    sws_scale(av.sws, f->data, f->linesize, 0, f->height, dst, stride);
    // On a little-endian machine the bytes B, G, R, 0 read as 0x00RRGGBB; the mask clears the
    // fourth byte, whatever the converter left in it.
    for (auto& p : out.pixels)
        p &= 0xFFFFFFu;
}

// Asks the decoder for a frame first and reads another packet only when it answers EAGAIN, since
// one packet may yield no frame or several. The picture is written only when the result is true.
Result<bool> VideoClip::nextFrame(Picture& out) {
    Av& av = *av_;
    for (;;) {
        int r = avcodec_receive_frame(av.vctx, av.frame);
        if (r == 0) {
            std::int64_t idx = indexOf(av.frame->best_effort_timestamp);
            lastIndex_ = idx;
            // After a seek to frame 30 from a key frame at 24, frames 24 to 29 end here, though
            // they still update lastIndex_.
            if (idx < static_cast<std::int64_t>(skipBelow_) || idx < 0)
                continue;
            // The target is reached, so decodeAudio stops holding back sound.
            skipBelow_ = 0;
            out.index = static_cast<std::uint32_t>(idx);
            convert(out);
            return true;
        }
        if (r == AVERROR_EOF)
            return false;
        if (r != AVERROR(EAGAIN))
            return fail("decode: " + averr(r));
        if (eof_)
            return false;
        r = av_read_frame(av.fmt, av.pkt);
        if (r < 0) {
            // Any read failure counts as the end of the clip. The null packet makes the decoder
            // give up the frames it still holds, after which it answers AVERROR_EOF.
            eof_ = true;
            avcodec_send_packet(av.vctx, nullptr); // drain
            continue;
        }
        if (av.pkt->stream_index == videoIndex_) {
            keepPalette();
            // A damaged packet is skipped; the decoder carries on at the next one.
            int e = avcodec_send_packet(av.vctx, av.pkt);
            if (e < 0 && e != AVERROR(EAGAIN))
                debug("media: bad video packet: %s", averr(e).c_str());
        } else if (av.pkt->stream_index == audioIndex_) {
            decodeAudio();
        }
        av_packet_unref(av.pkt);
    }
}

} // namespace platform::media
