// The two intro movies: MPEG-1 video in an MPEG program stream, 320 by 240 at 25 frames a second
// for one second, every frame drawn from movie_pattern.h; the intro movie also carries an MP2 tone.
// The encoders run single-threaded with their bit-exact flags and frame-numbered time stamps, so
// the bytes repeat. A build without movie support writes small placeholder files instead.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "platform/movie_stream.h"
#include "sample_data/family_registry.h"
#include "sample_data/movie_pattern.h"
#include "sample_data/tree_manifest.h"
#include "sample_data/tree_writer.h"

#if TRYZONE_MOVIES
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}
#endif

namespace {

struct MOVIE_FILE {
  const char* path;  // as the front end names it
  SAMPLE_MOVIE movie;
  bool tone;
};

// Writing, checking and the manifest all loop over this table, so one new row reaches all three.
const MOVIE_FILE movie_files[] = {
    {"front_end\\movies\\xolo.mpg", SAMPLE_MOVIE::xolo, false},
    {"front_end\\movies\\intro.mpg", SAMPLE_MOVIE::intro, true},
};

// Exits the process without unwinding, so callers need no clean-up path after it. A build without
// movie support has no call to it, hence maybe_unused.
[[noreturn, maybe_unused]] void stop_generation(const std::string& why) {
  std::fprintf(stderr, "sample_data: movies: %s\n", why.c_str());
  std::exit(1);
}

#if TRYZONE_MOVIES

constexpr int TONE_RATE = 44100;
// Share of 16-bit full scale: the peak sample is 0.3 * 32767, about 9830.
constexpr double TONE_AMPLITUDE = 0.3;

// The muxer's output collected in memory.
int append_bytes(void* opaque, uint8_t* data, int size) {
  // The opaque pointer is the one begin() gave to avio_alloc_context, the encoder's own bytes
  // vector. Returning the full size reports that everything was taken.
  auto* bytes = static_cast<std::vector<uint8_t>*>(opaque);
  bytes->insert(bytes->end(), data, data + size);
  return size;
}

// One muxer with a video encoder and, for a movie with a tone, an audio encoder. Call begin()
// once, then encode() for each frame, then encode() with null for each encoder, and write the
// trailer last. The pointers start null so that the destructor also works without audio.
struct MOVIE_ENCODER {
  AVFormatContext* output = nullptr;
  AVIOContext* io = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* video_stream = nullptr;
  AVStream* audio_stream = nullptr;
  AVPacket* packet = nullptr;
  std::vector<uint8_t> bytes;

  ~MOVIE_ENCODER() {
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    // The buffer is freed through io because the library may have replaced the one allocated in
    // begin(), and avio_context_free leaves it alone. It has to go first, while io still exists.
    if (io != nullptr) av_freep(&io->buffer);
    avio_context_free(&io);
    avformat_free_context(output);
  }

  // Creates an encoder and its stream in the output. The configure step runs before avcodec_open2
  // because size, rate and format are fixed on opening; the returned context belongs to the
  // caller's member and is freed by the destructor.
  AVCodecContext* open_encoder(AVCodecID id, AVStream** stream, void (*configure)(AVCodecContext*)) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (codec == nullptr) stop_generation(std::string("no encoder for ") + avcodec_get_name(id));
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (context == nullptr) stop_generation("out of memory");
    context->flags |= AV_CODEC_FLAG_BITEXACT;
    context->thread_count = 1;
    configure(context);
    if (avcodec_open2(context, codec, nullptr) < 0) stop_generation(std::string("cannot open ") + codec->name);
    *stream = avformat_new_stream(output, nullptr);
    // Parameters are copied only after opening, when the encoder has filled in its own.
    if (*stream == nullptr || avcodec_parameters_from_context((*stream)->codecpar, context) < 0) {
      stop_generation("cannot add a stream");
    }
    (*stream)->time_base = context->time_base;
    return context;
  }

  void begin(bool tone) {
    if (avformat_alloc_output_context2(&output, nullptr, "mpeg", nullptr) < 0) stop_generation("no MPEG muxer");
    output->flags |= AVFMT_FLAG_BITEXACT;
    video = open_encoder(AV_CODEC_ID_MPEG1VIDEO, &video_stream, [](AVCodecContext* c) {
      c->width = MOVIE_WIDTH;
      c->height = MOVIE_HEIGHT;
      c->time_base = AVRational{1, MOVIE_FRAME_RATE};
      c->framerate = AVRational{MOVIE_FRAME_RATE, 1};
      c->pix_fmt = AV_PIX_FMT_YUV420P;
      // Key frames are at most 12 frames apart. Without B-frames, packets leave the encoder in
      // display order.
      c->gop_size = 12;
      c->max_b_frames = 0;
      c->bit_rate = 1500000;
      // A fixed fine quantiser keeps the flat bands close to their colours.
      c->flags |= AV_CODEC_FLAG_QSCALE;
      // The field counts in lambda units, so quantiser 2 is scaled by FF_QP2LAMBDA (118) to 236.
      c->global_quality = FF_QP2LAMBDA * 2;
    });
    if (tone) {
      audio = open_encoder(AV_CODEC_ID_MP2, &audio_stream, [](AVCodecContext* c) {
        c->sample_fmt = AV_SAMPLE_FMT_S16;
        c->sample_rate = TONE_RATE;
        // One tick is one sample, which lets fill_tone use a sample index as the time stamp.
        c->time_base = AVRational{1, TONE_RATE};
        c->ch_layout = AV_CHANNEL_LAYOUT_MONO;
        c->bit_rate = 64000;
      });
    }
    constexpr int IO_BUFFER = 4096;
    auto* buffer = static_cast<unsigned char*>(av_malloc(IO_BUFFER));
    // The 1 opens the context for writing. There is no seek callback, so output can only be
    // appended. The address of bytes is stored here, so the encoder must stay where it is while io
    // lives.
    io = avio_alloc_context(buffer, IO_BUFFER, 1, &bytes, nullptr, append_bytes, nullptr);
    if (io == nullptr) stop_generation("out of memory");
    output->pb = io;
    // Marks pb as the caller's, so the format context does not close it.
    output->flags |= AVFMT_FLAG_CUSTOM_IO;
    packet = av_packet_alloc();
    // The header comes after all streams are added, and writing it may change a stream's time
    // base.
    if (packet == nullptr || avformat_write_header(output, nullptr) < 0) stop_generation("cannot start the file");
  }

  // Sends a frame (null: the end) and writes every packet the encoder has ready.
  void encode(AVCodecContext* context, AVStream* stream, const AVFrame* frame) {
    if (avcodec_send_frame(context, frame) < 0) stop_generation("the encoder refused a frame");
    // Zero, one or several packets may be ready after a frame. The loop ends when the encoder
    // wants more input or, after a null frame, has been drained.
    while (avcodec_receive_packet(context, packet) == 0) {
      // Encoder ticks become stream ticks: picture 5 at 1/25 second is 0.2 s, or 18000 ticks in a
      // 1/90000 time base.
      av_packet_rescale_ts(packet, context->time_base, stream->time_base);
      packet->stream_index = stream->index;
      // The muxer takes over the packet's data and leaves the packet blank, so the same one serves
      // the next round.
      if (av_interleaved_write_frame(output, packet) < 0) stop_generation("cannot write a packet");
    }
  }
};

// The frame has no buffers yet: the caller sets format and dimensions, calls av_frame_get_buffer,
// and frees the frame itself.
AVFrame* new_frame() {
  AVFrame* frame = av_frame_alloc();
  if (frame == nullptr) stop_generation("out of memory");
  return frame;
}

// Draws the pattern as packed RGB, 3 bytes a pixel without row padding, then converts it into the
// frame's YUV planes.
void fill_picture(AVFrame* picture, SwsContext* to_yuv, SAMPLE_MOVIE movie, int32_t number) {
  std::vector<uint8_t> rgb(static_cast<size_t>(MOVIE_WIDTH) * MOVIE_HEIGHT * 3);
  for (int32_t y = 0; y < MOVIE_HEIGHT; ++y) {
    for (int32_t x = 0; x < MOVIE_WIDTH; ++x) {
      const MOVIE_RGB c = movie_pattern_pixel(movie, number, x, y);
      uint8_t* p = &rgb[(static_cast<size_t>(y) * MOVIE_WIDTH + x) * 3];
      p[0] = c.red;
      p[1] = c.green;
      p[2] = c.blue;
    }
  }
  const uint8_t* source[4] = {rgb.data(), nullptr, nullptr, nullptr};
  const int source_stride[4] = {MOVIE_WIDTH * 3, 0, 0, 0};
  // The encoder may still hold a reference to the previous picture's buffer; this gives the frame
  // a buffer of its own before it is overwritten.
  if (av_frame_make_writable(picture) < 0) stop_generation("out of memory");
  sws_scale(to_yuv, source, source_stride, 0, MOVIE_HEIGHT, picture->data, picture->linesize);
  // Counted in the video time base of 1/25 second, so the frame number is the time stamp.
  picture->pts = number;
}

void fill_tone(AVFrame* sound, int64_t first_sample) {
  if (av_frame_make_writable(sound) < 0) stop_generation("out of memory");
  auto* samples = reinterpret_cast<int16_t*>(sound->data[0]);
  for (int i = 0; i < sound->nb_samples; ++i) {
    // Time is taken from the absolute sample index, not from the start of the block, so the sine
    // runs on without a jump between blocks. At 441 Hz and 44100 samples a second a cycle is
    // exactly 100 samples.
    const double t = static_cast<double>(first_sample + i) / TONE_RATE;
    samples[i] = static_cast<int16_t>(std::lround(TONE_AMPLITUDE * 32767.0 * std::sin(2.0 * std::numbers::pi * MOVIE_TONE_HZ * t)));
  }
  sound->pts = first_sample;
}

std::vector<uint8_t> encode_movie(const MOVIE_FILE& file) {
  av_log_set_level(AV_LOG_ERROR);
  MOVIE_ENCODER encoder;
  encoder.begin(file.tone);

  AVFrame* picture = new_frame();
  picture->format = AV_PIX_FMT_YUV420P;
  picture->width = MOVIE_WIDTH;
  picture->height = MOVIE_HEIGHT;
  if (av_frame_get_buffer(picture, 0) < 0) stop_generation("out of memory");
  // Source and target have the same size, so only the pixel format changes; the accurate and
  // bit-exact flags keep the result repeatable.
  SwsContext* to_yuv = sws_getContext(MOVIE_WIDTH, MOVIE_HEIGHT, AV_PIX_FMT_RGB24, MOVIE_WIDTH, MOVIE_HEIGHT,
                                      AV_PIX_FMT_YUV420P, SWS_POINT | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr,
                                      nullptr, nullptr);
  if (to_yuv == nullptr) stop_generation("no colour converter");

  AVFrame* sound = nullptr;
  int64_t tone_samples_written = 0;
  const int64_t tone_samples = static_cast<int64_t>(TONE_RATE) * MOVIE_FRAME_COUNT / MOVIE_FRAME_RATE;
  if (encoder.audio != nullptr) {
    sound = new_frame();
    sound->format = AV_SAMPLE_FMT_S16;
    sound->sample_rate = TONE_RATE;
    // The encoder dictates the block length, and the frame needs it, with the channel layout,
    // before its buffer can be allocated.
    sound->nb_samples = encoder.audio->frame_size;
    av_channel_layout_copy(&sound->ch_layout, &encoder.audio->ch_layout);
    if (av_frame_get_buffer(sound, 0) < 0) stop_generation("out of memory");
  }

  for (int32_t number = 0; number < MOVIE_FRAME_COUNT; ++number) {
    fill_picture(picture, to_yuv, file.movie, number);
    encoder.encode(encoder.video, encoder.video_stream, picture);
    // The sound runs up to the end of this picture, so the two stay interleaved.
    const int64_t due = static_cast<int64_t>(TONE_RATE) * (number + 1) / MOVIE_FRAME_RATE;
    // Whole blocks are sent until the sound reaches due. With blocks of 1152, picture 0 has 1764
    // samples due, so two blocks go out and 2304 are written. The last block is also full, so 39
    // blocks make 44928 samples, slightly over one second.
    while (sound != nullptr && tone_samples_written < due && tone_samples_written < tone_samples) {
      fill_tone(sound, tone_samples_written);
      encoder.encode(encoder.audio, encoder.audio_stream, sound);
      tone_samples_written += sound->nb_samples;
    }
  }
  // Null frames drain what the encoders still hold; this must come before the trailer, after which
  // no packet can be added.
  encoder.encode(encoder.video, encoder.video_stream, nullptr);
  if (encoder.audio != nullptr) encoder.encode(encoder.audio, encoder.audio_stream, nullptr);
  if (av_write_trailer(encoder.output) < 0) stop_generation("cannot finish the file");
  // Pushes what is left in the 4096-byte buffer into bytes, which would otherwise lack the end of
  // the movie.
  avio_flush(encoder.io);

  sws_freeContext(to_yuv);
  av_frame_free(&picture);
  av_frame_free(&sound);
  return encoder.bytes;
}

#else

// The text depends only on the path, so these bytes repeat as well.
std::vector<uint8_t> encode_movie(const MOVIE_FILE& file) {
  const std::string text = std::string("placeholder for ") + file.path + ": built without movie support\n";
  return std::vector<uint8_t>(text.begin(), text.end());
}

#endif

void write_movies(const std::filesystem::path& root) {
  for (const MOVIE_FILE& file : movie_files) write_tree_file_or_stop(root, file.path, encode_movie(file));
}

// Every movie opens through the game's own movie stream at the size the pattern has.
std::vector<std::string> check_movies(const std::filesystem::path& root) {
  std::vector<std::string> problems;
  // Without a decoder nothing can be opened, so no problem is reported, and placeholder files
  // pass.
  if (!platform::movie_decoding_available()) return problems;
  for (const MOVIE_FILE& file : movie_files) {
    const std::filesystem::path real = find_tree_file(root, file.path);
    if (real.empty()) continue;  // reported as missing from the manifest
    platform::MOVIE_STREAM* stream = nullptr;
    int32_t width = 0, height = 0;
    // The chain stops at the first step that fails, so the later calls only ever see a created
    // stream; the size is compared only when all of them succeeded.
    bool readable = platform::movie_stream_create(&stream) == platform::RESULT_OK &&
                    stream->add_video_stream() == platform::RESULT_OK &&
                    stream->open_file(real.c_str()) == platform::RESULT_OK &&
                    stream->get_video_format(&width, &height, nullptr) == platform::RESULT_OK;
    // Released on failure too; the pointer is tested because creation itself may have failed.
    if (stream != nullptr) stream->release();
    if (!readable) {
      problems.push_back(std::string(file.path) + ": not a movie the game plays");
    } else if (width != MOVIE_WIDTH || height != MOVIE_HEIGHT) {
      problems.push_back(std::string(file.path) + ": not " + std::to_string(MOVIE_WIDTH) + " by " +
                         std::to_string(MOVIE_HEIGHT));
    }
  }
  return problems;
}

std::vector<MANIFEST_ENTRY> movie_paths() {
  std::vector<MANIFEST_ENTRY> entries;
  for (const MOVIE_FILE& file : movie_files) entries.push_back({file.path, MANIFEST_KIND::required});
  return entries;
}

// The three functions have internal linkage and are handed out through this object, whose
// constructor runs during static initialisation.
const SAMPLE_FAMILY movies_family("movies", write_movies, check_movies, movie_paths);

}  // namespace
