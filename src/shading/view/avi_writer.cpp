/*
 * Encodes bitmaps into an AVI file through FFmpeg: each frame is converted to the encoder's pixel
 * format, encoded, and its packets are handed to the muxer. The first accepted frame opens the
 * file, and later ones go straight to WriteBits. Errors inside these steps go through Fail, which
 * closes the movie, so fSelector drops to 0 and further frames are refused. CloseMovie must run
 * for the file to be complete; the destructor calls it too.
 */
#include "shading/view/avi_writer.h"

#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "util/core/object_utils.h"

namespace tarvik {

// The FFmpeg objects of one open movie. They start null so that CloseMovie can release a movie
// whose opening stopped at any step.
struct TAviFromBitmaps::TAviState {
  AVFormatContext* Format = nullptr;
  AVStream* Stream = nullptr;
  AVCodecContext* Codec = nullptr;
  SwsContext* Scale = nullptr;
  AVFrame* Frame = nullptr;
  AVPacket* Packet = nullptr;
  bool HeaderWritten = false;
};

namespace {

const char kAviMsgFile[] = "Unable to Create the Movie File";
const char kAviMsgStream[] = "Unable to Create Video Stream in the Movie File";
const char kAviMsgCodec[] = "Unable to Create Compressed Stream: Check your CODEC options";
const char kAviMsgFormat[] = "Unable to Set Video Stream Format";
const char kAviMsgWrite[] = "Unable to Write Video Stream to the output Movie File";
const char kAviMsgMemory[] = "Unable to Allocate Memory on Heap";

// The codec of an AVI FourCC: "DIB " and 0 are uncompressed bitmaps.
AVCodecID AviCodecOf(uint32_t aFourCC) {
  if (aFourCC == 0 || aFourCC == AviFourCC('D', 'I', 'B', ' ')) return AV_CODEC_ID_RAWVIDEO;
  const AVCodecTag* const tags[] = {avformat_get_riff_video_tags(), nullptr};
  // A tag missing from the RIFF table gives AV_CODEC_ID_NONE, which OpenMovie reports as a codec
  // error.
  return av_codec_get_id(tags, aFourCC);
}

}  // namespace

TAviFromBitmaps::TAviFromBitmaps(std::string aFileName, uint32_t aCodec, uint32_t aFrameRate, uint32_t aFrameScale,
                                 uint32_t aQuality)
    : fFileName(std::move(aFileName)), fCodec(aCodec), fRate(aFrameRate), fScale(aFrameScale), fQuality(aQuality) {}

TAviFromBitmaps::~TAviFromBitmaps() { CloseMovie(); }

// Keeps the first message, since a later failure is often only a consequence. The movie is closed
// here, with its trailer if the header was written, and the constant result lets callers return
// Fail directly.
int32_t TAviFromBitmaps::Fail(const char* aMessage) {
  if (fErrMsg.empty()) fErrMsg = aMessage;
  CloseMovie();
  return kAviE_FAIL;
}

int32_t TAviFromBitmaps::OpenMovie(int aWidth, int aHeight, int aBitsPerPixel) {
  // Rate and scale each become a denominator below, so neither may be 0. fState does not exist yet
  // at this point, and CloseMovie copes with that.
  if (aWidth <= 0 || aHeight <= 0 || (aBitsPerPixel != 24 && aBitsPerPixel != 32) || fRate == 0 || fScale == 0)
    return Fail(kAviMsgFormat);
  fState = std::make_unique<TAviState>();
  TAviState& s = *fState;
  fWidth = aWidth;
  fHeight = aHeight;
  fBitsPerPixel = aBitsPerPixel;
  if (avformat_alloc_output_context2(&s.Format, nullptr, "avi", fFileName.c_str()) < 0 || s.Format == nullptr)
    return Fail(kAviMsgFile);
  const AVCodecID id = AviCodecOf(fCodec);
  const AVCodec* codec = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_encoder(id);
  if (codec == nullptr) return Fail(kAviMsgCodec);
  s.Stream = avformat_new_stream(s.Format, nullptr);
  if (s.Stream == nullptr) return Fail(kAviMsgStream);
  s.Codec = avcodec_alloc_context3(codec);
  if (s.Codec == nullptr) return Fail(kAviMsgCodec);
  s.Codec->width = aWidth;
  s.Codec->height = aHeight;
  // One tick lasts one frame: rate 25 and scale 1 give 1/25 second, so the frame number can serve
  // directly as the timestamp.
  s.Codec->time_base = AVRational{static_cast<int>(fScale), static_cast<int>(fRate)};
  s.Stream->time_base = s.Codec->time_base;
  s.Stream->avg_frame_rate = AVRational{static_cast<int>(fRate), static_cast<int>(fScale)};
  s.Codec->framerate = s.Stream->avg_frame_rate;
  // Every frame a key frame, as the movie is cut frame by frame.
  s.Codec->gop_size = 0;
  AVPixelFormat pix = AV_PIX_FMT_NONE;
  if (id == AV_CODEC_ID_RAWVIDEO) {
    pix = aBitsPerPixel == 32 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24;
    s.Codec->codec_tag = 0;
  } else {
    const enum AVPixelFormat* formats = nullptr;
#if LIBAVCODEC_VERSION_MAJOR >= 61
    avcodec_get_supported_config(s.Codec, codec, AV_CODEC_CONFIG_PIX_FORMAT, 0, (const void**)&formats, nullptr);
#else
    formats = codec->pix_fmts;
#endif
    // Takes the first format the encoder lists, or YUV 4:2:0 when it lists none; the scaler
    // created below converts to whichever is chosen.
    pix = formats != nullptr ? formats[0] : AV_PIX_FMT_YUV420P;
    s.Codec->codec_tag = fCodec;
  }
  s.Codec->pix_fmt = pix;
  if (fQuality > 0 && fQuality <= 10000) {
    // The movie's quality 0..10000 as the codec's quantiser scale 31..1.
    s.Codec->flags |= AV_CODEC_FLAG_QSCALE;
    // Quality 7500 gives 30 * 0.75 = 22.5, cut to 22, so the scale is 31 - 22 = 9. Quality 0 or
    // above 10000 skips this and leaves the codec's default.
    s.Codec->global_quality = FF_QP2LAMBDA * (31 - static_cast<int>(30.0 * fQuality / 10000.0));
  }
  // This flag, like the other codec settings, must be in place before avcodec_open2, which reads
  // them.
  if (s.Format->oformat->flags & AVFMT_GLOBALHEADER) s.Codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (id == AV_CODEC_ID_MJPEG) s.Codec->color_range = AVCOL_RANGE_JPEG;
  if (avcodec_open2(s.Codec, codec, nullptr) < 0) return Fail(kAviMsgCodec);
  // Copied only after the codec is open, as opening may produce extra data that the stream header
  // needs.
  if (avcodec_parameters_from_context(s.Stream->codecpar, s.Codec) < 0) return Fail(kAviMsgFormat);
  if (id == AV_CODEC_ID_RAWVIDEO) s.Stream->codecpar->codec_tag = 0;
  if (avio_open(&s.Format->pb, fFileName.c_str(), AVIO_FLAG_WRITE) < 0) return Fail(kAviMsgFile);
  // The stream's name in its header; its suggested buffer size and quality are the muxer's own (a player reads
  // neither). Raw frames are stored top-down as FFmpeg writes raw RGB (a negative height in the header): the
  // caller's bottom-up rows are turned over on the way (WriteBits), the picture stays the same.
  av_dict_set(&s.Stream->metadata, "title", "Video Stream", 0);
  // The muxer may replace the stream's time base here, which is why packets are rescaled before
  // they are written.
  if (avformat_write_header(s.Format, nullptr) < 0) return Fail(kAviMsgFormat);
  s.HeaderWritten = true;
  s.Frame = av_frame_alloc();
  s.Packet = av_packet_alloc();
  if (s.Frame == nullptr || s.Packet == nullptr) return Fail(kAviMsgMemory);
  // av_frame_get_buffer sizes the pixel buffer from the format, width and height, so these are set
  // first.
  s.Frame->format = pix;
  s.Frame->width = aWidth;
  s.Frame->height = aHeight;
  if (av_frame_get_buffer(s.Frame, 0) < 0) return Fail(kAviMsgMemory);
  // Source and target have the same size; only the pixel format is converted.
  s.Scale = sws_getContext(aWidth, aHeight, aBitsPerPixel == 32 ? AV_PIX_FMT_BGRA : AV_PIX_FMT_BGR24, aWidth, aHeight,
                           pix, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (s.Scale == nullptr) return Fail(kAviMsgCodec);
  return kAviS_OK;
}

int32_t TAviFromBitmaps::WriteBits(const uint8_t* aBits) {
  TAviState& s = *fState;
  // The encoder may still hold a reference to the previous picture's buffer; this call then gives
  // the frame a new one, so that the old picture is not overwritten.
  if (av_frame_make_writable(s.Frame) < 0) return Fail(kAviMsgWrite);
  // Bottom-up rows: start at the last row and walk back.
  const int stride = ((fWidth * fBitsPerPixel / 8) + 3) & ~3;
  // A row of 5 pixels at 24 bits has 15 bytes, padded to 16. With 4 rows the last starts at byte
  // 48, and the negative stride leads the scaler from there back to byte 0.
  const uint8_t* src[1] = {aBits + static_cast<size_t>(stride) * (fHeight - 1)};
  const int srcStride[1] = {-stride};
  sws_scale(s.Scale, src, srcStride, 0, fHeight, s.Frame->data, s.Frame->linesize);
  s.Frame->pts = fSample;
  if (avcodec_send_frame(s.Codec, s.Frame) < 0) return Fail(kAviMsgWrite);
  while (true) {
    const int r = avcodec_receive_packet(s.Codec, s.Packet);
    // Not an error: the encoder wants another frame before it gives more packets. One frame may
    // thus yield no packet, or several.
    if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) break;
    if (r < 0) return Fail(kAviMsgWrite);
    av_packet_rescale_ts(s.Packet, s.Codec->time_base, s.Stream->time_base);
    s.Packet->stream_index = s.Stream->index;
    // The muxer takes over the packet's data and leaves the packet blank, so the same packet
    // object serves the next round.
    if (av_interleaved_write_frame(s.Format, s.Packet) < 0) return Fail(kAviMsgWrite);
  }
  // Counted only after success; the count is also the next frame's timestamp.
  ++fSample;
  return kAviS_OK;
}

int32_t TAviFromBitmaps::AppendNewFrame(int aWidth, int aHeight, const uint8_t* aBits, int aBitsPerPixel) {
  if (fSelector == 0 || aBits == nullptr) return kAviE_FAIL;
  if (fSelector == 1) {
    if (OpenMovie(aWidth, aHeight, aBitsPerPixel) != kAviS_OK) return kAviE_FAIL;
    // Reached only when opening succeeded; on failure Fail has already set the selector to 0.
    fSelector = 2;
  } else if (aWidth != fWidth || aHeight != fHeight || aBitsPerPixel != fBitsPerPixel) {
    // Every frame has the first one's size and depth.
    return Fail(kAviMsgWrite);
  }
  return WriteBits(aBits);
}

int32_t TAviFromBitmaps::AppendNewFrame(const TBitmap& aBitmap) {
  // A movie already closed keeps its earlier message; otherwise an empty bitmap ends the movie.
  if (aBitmap.Empty()) return fSelector == 0 ? kAviE_FAIL : Fail(kAviMsgFormat);
  const TBitmap b = aBitmap.PixelFormat == pf24bit ? aBitmap : aBitmap.To24Bit();
  if (b.Empty() || b.Data.size() < b.RowBytes() * static_cast<size_t>(b.Height)) return Fail(kAviMsgFormat);
  // The program's bitmaps run top-down with red first; the movie's frames bottom-up with blue first.
  const int stride = (b.Width * 3 + 3) & ~3;
  // Rows are padded to 4 bytes, so a width of 2 takes 8 bytes, not 6. The vector starts zeroed,
  // which leaves the padding bytes 0.
  std::vector<uint8_t> dib(static_cast<size_t>(stride) * b.Height);
  for (int y = 0; y < b.Height; ++y) {
    const uint8_t* src = b.Row(y);
    // Row 0, the top one, goes to the end of the buffer.
    uint8_t* dst = dib.data() + static_cast<size_t>(stride) * (b.Height - 1 - y);
    for (int x = 0; x < b.Width; ++x) {
      dst[3 * x] = src[3 * x + 2];
      dst[3 * x + 1] = src[3 * x + 1];
      dst[3 * x + 2] = src[3 * x];
    }
  }
  return AppendNewFrame(b.Width, b.Height, dib.data(), 24);
}

void TAviFromBitmaps::CloseMovie() {
  // Set before the early return, so closing a movie that never got a frame also refuses later
  // ones.
  fSelector = 0;
  if (!fState) return;
  TAviState& s = *fState;
  if (s.Codec != nullptr && s.HeaderWritten && s.Packet != nullptr) {
    // The frames the codec still holds, then the index that completes the file.
    avcodec_send_frame(s.Codec, nullptr);
    // The null frame switches the encoder to draining; the loop ends at its end-of-stream code or
    // at an error.
    while (avcodec_receive_packet(s.Codec, s.Packet) >= 0) {
      av_packet_rescale_ts(s.Packet, s.Codec->time_base, s.Stream->time_base);
      s.Packet->stream_index = s.Stream->index;
      av_interleaved_write_frame(s.Format, s.Packet);
    }
  }
  // The trailer is valid only after a written header, and it must come before the file is closed
  // below, as it still writes to it.
  if (s.HeaderWritten) av_write_trailer(s.Format);
  if (s.Scale != nullptr) sws_freeContext(s.Scale);
  av_frame_free(&s.Frame);
  av_packet_free(&s.Packet);
  avcodec_free_context(&s.Codec);
  if (s.Format != nullptr) {
    // Freeing the format context does not close the file, so that is done first.
    if (s.Format->pb != nullptr) avio_closep(&s.Format->pb);
    avformat_free_context(s.Format);
  }
  fState.reset();
}

}  // namespace tarvik
