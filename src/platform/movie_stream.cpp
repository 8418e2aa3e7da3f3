/*
 * Plays a movie file by decoding its pictures into a caller's surface at the pace of the platform
 * clock, while its sound track runs from a sound buffer. The streams wanted are named first, then
 * open_file builds the decoder, a sample ties the output to a surface, and set_running starts the
 * clock. From then on update_sample delivers one frame per call and blocks until that frame is
 * due. Picture and sound are not locked to one another: both start from position_ms, and
 * clock_start_ms is the clock reading at which movie time zero falls. Without TRYZONE_MOVIES a
 * file can still be opened, run and sought, but no pictures come out.
 */
#include "platform/movie_stream.h"

#include <chrono>
#include <cstdio>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/sound_buffers.h"

#if TRYZONE_MOVIES
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}
#endif

namespace platform {
namespace {

// Opening the file is the test, which lets open_file tell a missing file from one that cannot be
// decoded.
bool file_readable(const std::string& host_path) {
  std::FILE* f = std::fopen(host_path.c_str(), "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

// Plays the sound track from the stream time, or not at all once the time is past its end.
void start_track(SOUND_BUFFER* track, uint32_t track_bytes, int64_t ms) {
  if (track == nullptr) return;
  // Dividing before the final times two keeps the offset even, so playback starts on a whole
  // 16-bit sample. For ms = 500 that is half of MIXER_RATE in samples, then doubled into bytes.
  const int64_t offset = ms * MIXER_RATE / 1000 * 2;
  if (offset >= track_bytes) return;
  track->set_current_position(static_cast<uint32_t>(offset));
  track->play(false);
}

}  // namespace

#if TRYZONE_MOVIES

namespace {

// A longer sound track is cut here, so a bad file cannot take all memory.
constexpr int64_t LONGEST_TRACK_SECONDS = 1200;
// DECODER::open refuses a movie whose width or height is above this.
constexpr int32_t LARGEST_SIDE = 8192;

// The decoder's pixel format for frames written into a surface of this format (NONE: not one).
AVPixelFormat frame_format(const PIXEL_FORMAT& f) {
  if (pixel_format_equal(f, pixel_format_x888())) return AV_PIX_FMT_BGR0;
  if (pixel_format_equal(f, pixel_format_565())) return AV_PIX_FMT_RGB565LE;
  if (pixel_format_equal(f, pixel_format_555())) return AV_PIX_FMT_RGB555LE;
  return AV_PIX_FMT_NONE;
}
// A time stamp further ahead than this is bad data, not a pause worth waiting for in full.
constexpr int32_t LONGEST_WAIT_MS = 2000;

void wait_until(uint32_t due_ms) {
  // The signed difference stays right when the 32-bit clock wraps: due 5 with now 0xFFFFFFFB gives
  // 10. A frame that is already late gives zero or less and is shown at once rather than dropped.
  int32_t ahead = static_cast<int32_t>(due_ms - Clock::now_ms());
  if (ahead <= 0) return;
  if (ahead > LONGEST_WAIT_MS) ahead = LONGEST_WAIT_MS;
  // Headless moves its clock on by the wait instead of sleeping, so movie time passes without real
  // time.
  if (backend_kind() == BACKEND_KIND::headless) {
    headless_clock::advance(static_cast<uint32_t>(ahead));
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ahead));
}


// The log level belongs to the whole process, so it is set once and not again for later movies.
void quiet_library_log() {
  static bool done = false;
  if (done) return;
  done = true;
  av_log_set_level(AV_LOG_ERROR);
}

// The sound track of a file, decoded whole into 16-bit mono at the mixer's rate. Empty when the
// file has no audio stream that decodes.
std::vector<int16_t> decode_sound_track(const std::string& host_path) {
  // The file is opened a second time here, apart from the video's own context, because reading the
  // sound to its end would otherwise move the video's read position. Each step runs only if the
  // one before it worked, and every path after the open reaches the frees at the bottom, which
  // accept null.
  std::vector<int16_t> pcm;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, host_path.c_str(), nullptr, nullptr) < 0) return pcm;
  AVCodecContext* codec = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  const AVCodec* decoder = nullptr;
  int index = -1;
  if (avformat_find_stream_info(format, nullptr) >= 0) {
    index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  }
  if (index >= 0 && decoder != nullptr && packet != nullptr && frame != nullptr) {
    codec = avcodec_alloc_context3(decoder);
  }
  bool ready = codec != nullptr && avcodec_parameters_to_context(codec, format->streams[index]->codecpar) >= 0;
  if (ready) {
    codec->thread_count = 1;
    ready = avcodec_open2(codec, decoder, nullptr) >= 0;
  }
  if (ready) {
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    ready = swr_alloc_set_opts2(&resampler, &mono, AV_SAMPLE_FMT_S16, static_cast<int>(MIXER_RATE), &codec->ch_layout,
                                codec->sample_fmt, codec->sample_rate, 0, nullptr) >= 0 &&
            swr_init(resampler) >= 0;
  }
  // The limit counts samples, and mono has one sample per moment, so seconds times rate is enough.
  const size_t limit = static_cast<size_t>(LONGEST_TRACK_SECONDS * MIXER_RATE);
  const auto convert = [&](const uint8_t** input, int input_count) {
    // The library gives an upper bound for the output, so the vector grows by that much and is
    // then cut back to what was really made. A failed conversion adds nothing. Null input with a
    // count of 0 draws out what the resampler still holds.
    const int room = swr_get_out_samples(resampler, input_count);
    if (room <= 0) return;
    const size_t old_size = pcm.size();
    pcm.resize(old_size + static_cast<size_t>(room));
    uint8_t* out = reinterpret_cast<uint8_t*>(pcm.data() + old_size);
    const int made = swr_convert(resampler, &out, room, input, input_count);
    pcm.resize(old_size + static_cast<size_t>(made > 0 ? made : 0));
  };
  const auto take_frames = [&] {
    while (avcodec_receive_frame(codec, frame) == 0) {
      // Past the limit frames are still taken from the decoder but no longer converted, so memory
      // stops growing.
      if (pcm.size() < limit) convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
      av_frame_unref(frame);
    }
  };
  if (ready) {
    // The read comes before the size test, so the loop can end with a packet still held;
    // av_packet_free below drops it.
    while (av_read_frame(format, packet) >= 0 && pcm.size() < limit) {
      // A packet the decoder refuses is skipped; the rest of the track still plays.
      if (packet->stream_index == index && avcodec_send_packet(codec, packet) >= 0) take_frames();
      av_packet_unref(packet);
    }
    // The order matters at the end: the null packet makes the decoder hand over its delayed
    // frames, and only when those are converted may the resampler be flushed. Otherwise the last
    // moments of sound would be missing.
    avcodec_send_packet(codec, nullptr);
    take_frames();
    convert(nullptr, 0);
    // One conversion can step over the limit, so the surplus is cut off.
    if (pcm.size() > limit) pcm.resize(limit);
  }
  swr_free(&resampler);
  avcodec_free_context(&codec);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avformat_close_input(&format);
  return pcm;
}

}  // namespace

// Owns all library and sound objects of one open movie. The members start out null, so an object
// whose open failed halfway can simply be deleted.
struct MOVIE_STREAM::DECODER {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  int video_index = -1;
  AVRational time_base{1, 1};
  // Subtracted from the time stamps so that movie time begins at 0. If the stream does not state
  // it, the first stamped frame supplies it.
  int64_t start_pts = AV_NOPTS_VALUE;
  int64_t frame_ms = 40;       // one frame's length, for frames without a time stamp
  // Time of the latest decoded frame; -1 means none since the open or the last seek.
  int64_t last_ms = -1;
  int64_t skip_before_ms = -1;  // after a seek: frames over before this time are decoded, not shown
  bool input_ended = false;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* scaler = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  SOUND_DEVICE* sound = nullptr;
  SOUND_BUFFER* track = nullptr;
  uint32_t track_bytes = 0;

  ~DECODER() {
    // The buffer goes before the device that created it.
    if (track != nullptr) track->release();
    if (sound != nullptr) sound->release();
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avformat_close_input(&format);
  }

  // On false the object is left partly built and the caller deletes it.
  bool open(const std::string& host_path) {
    quiet_library_log();
    if (avformat_open_input(&format, host_path.c_str(), nullptr, nullptr) < 0) return false;
    if (avformat_find_stream_info(format, nullptr) < 0) return false;
    const AVCodec* codec = nullptr;
    video_index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (video_index < 0 || codec == nullptr) return false;
    AVStream* stream = format->streams[video_index];
    video = avcodec_alloc_context3(codec);
    if (video == nullptr || avcodec_parameters_to_context(video, stream->codecpar) < 0) return false;
    video->thread_count = 1;
    if (avcodec_open2(video, codec, nullptr) < 0) return false;
    width = video->width;
    height = video->height;
    if (width < 1 || height < 1 || width > LARGEST_SIDE || height > LARGEST_SIDE) return false;
    time_base = stream->time_base;
    start_pts = stream->start_time;
    const AVRational rate = av_guess_frame_rate(format, stream, nullptr);
    // A rate of 25/1 gives 40 ms, and 30000/1001 gives 33 ms after rounding. The floor of 1 below
    // keeps estimated times moving forward at extreme rates.
    if (rate.num > 0 && rate.den > 0) frame_ms = av_rescale(1000, rate.den, rate.num);
    if (frame_ms < 1) frame_ms = 1;
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    return packet != nullptr && frame != nullptr;
  }

  // No failure here is reported: the movie then plays without sound and has_audio_track answers
  // false.
  void load_sound_track(const std::string& host_path) {
    const std::vector<int16_t> pcm = decode_sound_track(host_path);
    if (pcm.size() < 2) return;  // no track: the movie plays silent
    if (sound_device_create(&sound) != DS_OK) return;
    const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
    if (sound->create_buffer(sound_format_pcm(1, MIXER_RATE, 16), bytes, &track) != DS_OK) return;
    void* region = nullptr;
    void* region2 = nullptr;
    uint32_t size = 0, size2 = 0;
    if (track->lock(0, bytes, &region, &size, &region2, &size2, SOUND_LOCK_ENTIRE_BUFFER) != DS_OK) {
      track->release();
      track = nullptr;
      return;
    }
    uint8_t* out = static_cast<uint8_t*>(region);
    // Samples are stored low byte first whatever the host's byte order: -2 is 0xFFFE and is
    // written as FE, FF.
    for (uint32_t i = 0; i < size / 2; ++i) {
      const uint16_t v = static_cast<uint16_t>(pcm[i]);
      out[2 * i] = static_cast<uint8_t>(v);
      out[2 * i + 1] = static_cast<uint8_t>(v >> 8);
    }
    track->unlock(region, size, region2, size2);
    track_bytes = bytes;
  }

  // 1: a frame is in `frame`; 0: no frame is left; -1: the decoder failed.
  int decode_next() {
    // Finished frames are taken first, and a packet is fed only when the decoder asks for input.
    // One packet may yield no frame or several, hence the loop.
    for (;;) {
      const int r = avcodec_receive_frame(video, frame);
      if (r == 0) return 1;
      if (r == AVERROR_EOF) return 0;
      if (r != AVERROR(EAGAIN)) return -1;
      // With the input used up there is nothing left to feed, so this ends the loop instead of
      // asking forever.
      if (input_ended) return 0;
      feed_one_packet();
    }
  }

  void feed_one_packet() {
    for (;;) {
      // A read error counts as the end of the file. The null packet then switches the decoder to
      // draining, so frames it still holds come out before decode_next returns 0.
      if (av_read_frame(format, packet) < 0) {
        input_ended = true;
        avcodec_send_packet(video, nullptr);
        return;
      }
      // Packets of other streams are dropped here, since the sound was already decoded whole.
      const bool ours = packet->stream_index == video_index;
      // A damaged packet is skipped; the decoder picks up again at the next picture.
      const bool taken = ours && avcodec_send_packet(video, packet) >= 0;
      av_packet_unref(packet);
      if (taken) return;
    }
  }

  // Updates last_ms, so it must be called once per decoded frame. With a time base of 1/90000 and
  // a start of 9000, a stamp of 18000 gives 100 ms; a following frame without a stamp is placed at
  // 100 + frame_ms.
  int64_t frame_time_ms() {
    const int64_t pts = frame->best_effort_timestamp;
    int64_t ms = last_ms < 0 ? 0 : last_ms + frame_ms;
    if (pts != AV_NOPTS_VALUE) {
      if (start_pts == AV_NOPTS_VALUE) start_pts = pts;
      ms = av_rescale_q(pts - start_pts, time_base, AVRational{1, 1000});
    }
    // Frames stamped before the stream's start are shown at time 0.
    if (ms < 0) ms = 0;
    last_ms = ms;
    return ms;
  }

  // One call scales the frame to the rectangle and converts it to the surface's format.
  RESULT convert_into(SURFACE* surface, const RECT_I& rect) {
    // Checked before the lock, so this return leaves nothing locked.
    const AVPixelFormat out = frame_format(surface->desc.format);
    if (out == AV_PIX_FMT_NONE) return RESULT_UNSUPPORTED;
    LOCKED_SURFACE locked;
    const RESULT r = surface_lock(surface, &locked);
    if (r != RESULT_OK) return r;
    const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
    // The context is reused while sizes and formats stay the same; otherwise the old one is freed
    // and a new one returned, so the result must be stored back.
    scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), w, h, out,
                                  SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
    RESULT result = RESULT_GENERIC;
    if (scaler != nullptr) {
      const int32_t bytes = static_cast<int32_t>(locked.format.bits / 8);
      // Address of the rectangle's top left pixel: with left 10, top 2, a pitch of 2560 and 4
      // bytes per pixel it is 5160 bytes in. The stride is the full surface pitch, so pixels
      // beside the rectangle stay untouched.
      uint8_t* destination[4] = {locked.bits + static_cast<ptrdiff_t>(rect.top) * locked.pitch + rect.left * bytes, nullptr,
                                 nullptr, nullptr};
      const int strides[4] = {locked.pitch, 0, 0, 0};
      if (sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, destination, strides) > 0) {
        result = RESULT_OK;
      }
    }
    surface_unlock(surface);
    av_frame_unref(frame);
    return result;
  }

  // Seeks go back to the first picture and decode forward to the time: exact for any file, where a
  // jump into a program stream lands on pictures whose times cannot be known.
  RESULT seek_to(int64_t ms) {
    const int64_t first = start_pts == AV_NOPTS_VALUE ? 0 : start_pts;
    if (av_seek_frame(format, video_index, first, AVSEEK_FLAG_BACKWARD) < 0) {
      // If the container cannot seek, the file is rewound by bytes and the demuxer's buffered data
      // is discarded.
      if (format->pb == nullptr || avio_seek(format->pb, 0, SEEK_SET) < 0) return RESULT_GENERIC;
      avformat_flush(format);
    }
    // Needed even after a clean end: a drained decoder accepts no more packets until it is
    // flushed.
    avcodec_flush_buffers(video);
    input_ended = false;
    last_ms = -1;
    // Nothing is decoded yet; update_sample does the skipping on its next call.
    skip_before_ms = ms;
    return RESULT_OK;
  }
};

bool movie_decoding_available() { return true; }

#else

// Lets the shared methods below compile without the libraries. open_file makes none in this build.
struct MOVIE_STREAM::DECODER {
  SOUND_BUFFER* track = nullptr;
  uint32_t track_bytes = 0;
};

bool movie_decoding_available() { return false; }

#endif

// The caller owns the new stream and gives it up through release().
RESULT movie_stream_create(MOVIE_STREAM** stream) {
  if (stream == nullptr) return RESULT_INVALID_ARGUMENT;
  *stream = new (std::nothrow) MOVIE_STREAM();
  return *stream != nullptr ? RESULT_OK : RESULT_OUT_OF_MEMORY;
}

MOVIE_STREAM::~MOVIE_STREAM() { delete decoder; }

// Just records the wish, so it has to come before open_file, which fails without it. The audio
// counterpart is optional.
RESULT MOVIE_STREAM::add_video_stream() {
  if (file_open) return RESULT_GENERIC;
  want_video = true;
  return RESULT_OK;
}

RESULT MOVIE_STREAM::add_audio_stream() {
  if (file_open) return RESULT_GENERIC;
  want_audio = true;
  return RESULT_OK;
}

RESULT MOVIE_STREAM::open_file(const char* path) {
  if (path == nullptr) return RESULT_INVALID_ARGUMENT;
  if (file_open) return RESULT_GENERIC;
  if (!want_video) return RESULT_MOVIE_NO_STREAM;
  const std::string host_path = resolve_path_for_read(path);
  if (!file_readable(host_path)) return RESULT_MOVIE_FILE_NOT_FOUND;
#if TRYZONE_MOVIES
  DECODER* opened = new (std::nothrow) DECODER();
  if (opened == nullptr) return RESULT_OUT_OF_MEMORY;
  if (!opened->open(host_path)) {
    delete opened;
    return RESULT_MOVIE_BAD_FORMAT;
  }
  if (want_audio) opened->load_sound_track(host_path);
  // Stored only once the movie has opened, so after a failure file_open is still false and another
  // file can be tried.
  decoder = opened;
#endif
  file_open = true;
  return RESULT_OK;
}

// Any pointer may be null. The sample methods pass all nulls merely to ask whether there is a
// video to decode. The format reported is the 32-bit one offered for samples, not the file's own.
RESULT MOVIE_STREAM::get_video_format(int32_t* width, int32_t* height, PIXEL_FORMAT* format) {
#if TRYZONE_MOVIES
  if (decoder == nullptr) return RESULT_MOVIE_NO_STREAM;
  if (width != nullptr) *width = decoder->width;
  if (height != nullptr) *height = decoder->height;
  if (format != nullptr) *format = pixel_format_x888();
  return RESULT_OK;
#else
  (void)width;
  (void)height;
  (void)format;
  return RESULT_MOVIE_NO_STREAM;
#endif
}

// Frames keep the movie's own size here. update_sample writes into the surface later, so it must
// stay alive as long as frames are wanted.
RESULT MOVIE_STREAM::create_sample(SURFACE* surface, const RECT_I* rect) {
  if (surface == nullptr) return RESULT_INVALID_ARGUMENT;
  int32_t width = 0, height = 0;
  const RESULT r = get_video_format(&width, &height, nullptr);
  if (r != RESULT_OK) return r;
  if (sample_surface != nullptr) return RESULT_GENERIC;
  if (surface->desc.format.bits != 32) return RESULT_INVALID_ARGUMENT;
  // Surface and frame size are set before the rectangle is checked because set_sample_rect reads
  // them; a failure clears the surface again so that has_sample stays false.
  sample_surface = surface;
  frame_width = width;
  frame_height = height;
  sample_rect = RECT_I{0, 0, width, height};
  if (rect != nullptr && set_sample_rect(*rect) != RESULT_OK) {
    sample_surface = nullptr;
    return RESULT_INVALID_ARGUMENT;
  }
  // Covers the default rectangle at 0,0, which has not been through set_sample_rect.
  if (sample_rect.right > surface->desc.width || sample_rect.bottom > surface->desc.height) {
    sample_surface = nullptr;
    return RESULT_INVALID_ARGUMENT;
  }
  return RESULT_OK;
}

// Here the rectangle sets the frame size: a 320 by 240 movie given a 640 by 480 rectangle is
// stretched to fill it. Unlike create_sample, it also takes 16-bit surfaces of the 565 and 555
// layouts.
RESULT MOVIE_STREAM::create_scaled_sample(SURFACE* surface, const RECT_I& rect) {
  if (surface == nullptr) return RESULT_INVALID_ARGUMENT;
  const RESULT r = get_video_format(nullptr, nullptr, nullptr);
  if (r != RESULT_OK) return r;
  if (sample_surface != nullptr) return RESULT_GENERIC;
#if TRYZONE_MOVIES
  if (frame_format(surface->desc.format) == AV_PIX_FMT_NONE) return RESULT_UNSUPPORTED;
#endif
  const int32_t w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w < 1 || h < 1 || rect.left < 0 || rect.top < 0 || rect.right > surface->desc.width || rect.bottom > surface->desc.height)
    return RESULT_INVALID_ARGUMENT;
  sample_surface = surface;
  frame_width = w;
  frame_height = h;
  sample_rect = rect;
  return RESULT_OK;
}

bool MOVIE_STREAM::has_sample() const { return sample_surface != nullptr; }

RESULT MOVIE_STREAM::set_sample_rect(const RECT_I& rect) {
  if (sample_surface == nullptr) return RESULT_MOVIE_NO_STREAM;
  if (get_video_format(nullptr, nullptr, nullptr) != RESULT_OK) return RESULT_MOVIE_NO_STREAM;
  // The frames keep the sample's size, so the rectangle only places them on the surface.
  if (rect.right - rect.left != frame_width || rect.bottom - rect.top != frame_height) return RESULT_INVALID_ARGUMENT;
  if (rect.left < 0 || rect.top < 0 || rect.right > sample_surface->desc.width ||
      rect.bottom > sample_surface->desc.height) {
    return RESULT_INVALID_ARGUMENT;
  }
  sample_rect = rect;
  return RESULT_OK;
}

// Decodes the next frame, waits for its time and writes it to the surface; the calling thread is
// held for the wait.
RESULT MOVIE_STREAM::update_sample() {
  if (sample_surface == nullptr || decoder == nullptr) return RESULT_MOVIE_NO_STREAM;
  if (!running) return RESULT_MOVIE_NOT_RUNNING;
#if TRYZONE_MOVIES
  int64_t ms = 0;
  for (;;) {
    const int got = decoder->decode_next();
    if (got == 0) return RESULT_MOVIE_END_OF_STREAM;
    if (got < 0) return RESULT_GENERIC;
    // After a seek to 100 ms with 40 ms frames, those at 0 and 40 are dropped (40 + 40 is not over
    // 100) and the one at 80 is kept, since it lasts until 120.
    ms = decoder->frame_time_ms();
    // The frame on screen at the seek time is the last one to start before it.
    if (decoder->skip_before_ms < 0 || ms + decoder->frame_ms > decoder->skip_before_ms) break;
    av_frame_unref(decoder->frame);
  }
  // Cleared so that the skipping applies once per seek.
  decoder->skip_before_ms = -1;
  wait_until(clock_start_ms + static_cast<uint32_t>(ms));
  return decoder->convert_into(sample_surface, sample_rect);
#else
  return RESULT_MOVIE_NO_STREAM;
#endif
}

RESULT MOVIE_STREAM::set_running(bool run) {
  if (!file_open) return RESULT_MOVIE_NO_STREAM;
  // A repeated call must not restart the track or move the clock.
  if (run == running) return RESULT_OK;
  SOUND_BUFFER* track = decoder != nullptr ? decoder->track : nullptr;
  if (run) {
    // Places movie time zero in the past: resuming at position 3000 with the clock at 10000 gives
    // 7000, so the frame at 3040 is due at 10040.
    clock_start_ms = Clock::now_ms() - static_cast<uint32_t>(position_ms);
    start_track(track, decoder != nullptr ? decoder->track_bytes : 0, position_ms);
  } else {
    // Keeps the elapsed time for the next start. The decoder is not touched and goes on with the
    // next frame.
    position_ms = static_cast<int32_t>(Clock::now_ms() - clock_start_ms);
    if (position_ms < 0) position_ms = 0;
    if (track != nullptr) track->stop();
  }
  running = run;
  return RESULT_OK;
}

bool MOVIE_STREAM::is_running() const { return running; }

RESULT MOVIE_STREAM::seek(int64_t time) {
  if (!file_open) return RESULT_MOVIE_NO_STREAM;
  if (time < 0) return RESULT_INVALID_ARGUMENT;
  const int64_t ms = time / (MOVIE_TIME_UNITS_PER_SECOND / 1000);
#if TRYZONE_MOVIES
  if (decoder != nullptr) {
    // A failed seek returns before the position, clock and sound are changed.
    const RESULT r = decoder->seek_to(ms);
    if (r != RESULT_OK) return r;
  }
#endif
  position_ms = ms;
  // Frames are timed against this at once if the movie is running; if it is stopped, set_running
  // works it out again from position_ms.
  clock_start_ms = Clock::now_ms() - static_cast<uint32_t>(ms);
  if (decoder != nullptr && decoder->track != nullptr) {
    // While the movie is paused the track stays stopped, and set_running later starts it from the
    // new position.
    decoder->track->stop();
    if (running) start_track(decoder->track, decoder->track_bytes, ms);
  }
  return RESULT_OK;
}

bool MOVIE_STREAM::has_audio_track() const { return decoder != nullptr && decoder->track != nullptr; }

void MOVIE_STREAM::release() {
  // Stops the sound before the object goes; without an open file this call does nothing. The
  // pointer is dead afterwards.
  set_running(false);
  delete this;
}

}  // namespace platform
