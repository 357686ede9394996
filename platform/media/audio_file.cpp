/*
 * Decodes the best audio stream of a file into one block of interleaved 16-bit samples in memory.
 * decodeAudioFile opens the container, then the codec, then a converter that keeps the rate and
 * changes only sample format and channels. Packets are read in file order, and the frames they
 * yield are drained into the result after each one. Decoder owns the FFmpeg objects, so an early
 * return releases whatever was opened by then.
 */
#include "platform/media/audio_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <memory>

namespace platform::media {

namespace {

struct Decoder {
    AVFormatContext* fmt = nullptr;
    AVCodecContext* ctx = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // FFmpeg's free functions accept null pointers, so a decode that stopped halfway needs no
    // special case.
    ~Decoder() {
        av_frame_free(&frame);
        av_packet_free(&pkt);
        swr_free(&swr);
        avcodec_free_context(&ctx);
        avformat_close_input(&fmt);
    }
};

} // namespace

Result<WaveData> decodeAudioFile(const std::string& linuxPath, std::size_t maxPcmBytes) {
    Decoder d;
    if (!d.pkt || !d.frame)
        return fail("out of memory");
    if (avformat_open_input(&d.fmt, linuxPath.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(d.fmt, nullptr) < 0)
        return fail("not a sound file");
    const AVCodec* codec = nullptr;
    int si = av_find_best_stream(d.fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (si < 0 || !codec)
        return fail("no sound in the file");
    d.ctx = avcodec_alloc_context3(codec);
    if (!d.ctx || avcodec_parameters_to_context(d.ctx, d.fmt->streams[si]->codecpar) < 0 ||
        avcodec_open2(d.ctx, codec, nullptr) < 0)
        return fail("no decoder for the sound");
    int channels = d.ctx->ch_layout.nb_channels;
    if (channels < 1 || d.ctx->sample_rate <= 0 || d.ctx->sample_rate > 192000)
        return fail("bad sound format");
    WaveData w;
    w.channels = static_cast<std::uint16_t>(channels == 1 ? 1 : 2);
    w.samplesPerSec = static_cast<std::uint32_t>(d.ctx->sample_rate);
    w.bitsPerSample = 16;
    // Bytes of one sample over all output channels: 2 for mono, 4 for stereo.
    w.blockAlign = static_cast<std::uint16_t>(2 * w.channels);
    AVChannelLayout out;
    av_channel_layout_default(&out, w.channels);
    if (swr_alloc_set_opts2(&d.swr, &out, AV_SAMPLE_FMT_S16, d.ctx->sample_rate, &d.ctx->ch_layout,
                            d.ctx->sample_fmt, d.ctx->sample_rate, 0, nullptr) < 0 ||
        swr_init(d.swr) < 0)
        return fail("cannot convert the sound");

    auto drain = [&]() -> bool {
        while (avcodec_receive_frame(d.ctx, d.frame) == 0) {
            // An upper bound on the samples this frame can give. The buffer grows to it first and
            // is trimmed after the conversion to what was really written.
            int room = swr_get_out_samples(d.swr, d.frame->nb_samples);
            if (room <= 0)
                continue;
            std::size_t at = w.pcm.size();
            std::size_t bytes = static_cast<std::size_t>(room) * w.blockAlign;
            // Tested before the buffer grows, so the PCM data never exceeds the limit, even for a
            // moment.
            if (at + bytes > maxPcmBytes)
                return false;
            w.pcm.resize(at + bytes);
            std::uint8_t* dst = w.pcm.data() + at;
            int n = swr_convert(d.swr, &dst, room, const_cast<const std::uint8_t**>(d.frame->extended_data),
                                d.frame->nb_samples);
            // A failed conversion returns a negative count, which is taken as 0: the frame adds
            // nothing and decoding goes on.
            w.pcm.resize(at + static_cast<std::size_t>(n > 0 ? n : 0) * w.blockAlign);
        }
        return true;
    };
    while (av_read_frame(d.fmt, d.pkt) >= 0) {
        if (d.pkt->stream_index == si)
            avcodec_send_packet(d.ctx, d.pkt); // a damaged packet is skipped
        av_packet_unref(d.pkt);
        // Draining after each packet makes room in the decoder, which may otherwise refuse the
        // next one.
        if (!drain())
            return fail("sound too long");
    }
    // A null packet tells the decoder that the input has ended, so the last drain also gets the
    // frames it was still holding back.
    avcodec_send_packet(d.ctx, nullptr);
    if (!drain())
        return fail("sound too long");
    if (w.pcm.empty())
        return fail("no samples in the file");
    return w;
}

} // namespace platform::media
