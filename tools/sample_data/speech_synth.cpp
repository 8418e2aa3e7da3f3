/*
 * Turns texts into trimmed 16-bit speech and spreads that work over forked processes. In each
 * worker speech_start comes first, then every job passes through speech_say, speech_shape and the
 * caller's encoder, and its bytes go down a pipe to the parent. The parent reassembles the
 * messages and files them by job index. The library hands over its samples through a callback,
 * which finds its destination in the file-level pointer heard, so only one speech_say may run at a
 * time in a process.
 */
#include "sample_data/speech_synth.h"

#include <espeak-ng/speak_lib.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Where the callback appends samples; set only while speech_say is synthesising, and owned by that
// call.
std::vector<int16_t>* heard = nullptr;

// The library calls this with a piece of the wave at a time, and with a null wave at the end.
// Returning 0 lets synthesis go on.
int collect(short* wave, int count, espeak_EVENT*) {
  if (wave != nullptr && count > 0 && heard != nullptr) heard->insert(heard->end(), wave, wave + count);
  return 0;
}

// A write to a pipe may take only part of the bytes, so the rest is offered again until all are
// gone; an interrupted call is simply repeated.
bool write_all(int fd, const void* bytes, size_t count) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  while (count > 0) {
    const ssize_t done = ::write(fd, p, count);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    p += done;
    count -= static_cast<size_t>(done);
  }
  return true;
}

// Low byte first whatever the machine's byte order: 258 is written as 2, 1, 0, 0. get_u32 reads
// the same layout.
void put_u32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t get_u32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

[[noreturn]] void stop(const std::string& line) {
  std::fprintf(stderr, "sample_data: commentary: %s\n", line.c_str());
  std::exit(1);
}

// A worker: speaks its share of the jobs and sends each one's bytes as {index, size, bytes}.
[[noreturn]] void work(const std::vector<SPEECH_JOB>& jobs, int worker, int workers, const SPEECH_ENCODER& encode,
                       int fd) {
  // A worker leaves through _exit, so the exit handlers and stdio buffers it inherited from the
  // parent are not run or flushed a second time. A non-zero status tells the parent that the share
  // is incomplete.
  if (!speech_start()) ::_exit(2);
  // Jobs are dealt out in turn: of three workers, worker 1 takes jobs 1, 4, 7 and so on.
  for (size_t j = static_cast<size_t>(worker); j < jobs.size(); j += static_cast<size_t>(workers)) {
    const std::vector<int16_t> shaped = speech_shape(speech_say(jobs[j].text, jobs[j].voice));
    if (shaped.empty()) {
      std::fprintf(stderr, "sample_data: commentary: espeak-ng said nothing for \"%s\"\n", jobs[j].text.c_str());
      ::_exit(3);
    }
    const std::vector<uint8_t> bytes = encode(shaped, j);
    std::vector<uint8_t> message;
    // A pipe keeps no message boundaries, so the index and size go first to let the parent cut the
    // stream apart.
    put_u32(message, static_cast<uint32_t>(j));
    put_u32(message, static_cast<uint32_t>(bytes.size()));
    message.insert(message.end(), bytes.begin(), bytes.end());
    if (!write_all(fd, message.data(), message.size())) ::_exit(4);
  }
  ::close(fd);
  ::_exit(0);
}

}  // namespace

bool SPEECH_VOICE::operator==(const SPEECH_VOICE& other) const {
  return std::strcmp(voice, other.voice) == 0 && rate == other.rate && pitch == other.pitch && range == other.range;
}

bool speech_start() {
  // The data folder is given, so neither ESPEAK_DATA_PATH nor a home folder's copy changes a voice.
  const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, TRYZONE_ESPEAK_DATA, espeakINITIALIZE_DONT_EXIT);
  if (rate != SPEECH_SAMPLE_RATE) {
    std::fprintf(stderr, "sample_data: commentary: espeak-ng did not start at %d Hz from %s (got %d)\n",
                 SPEECH_SAMPLE_RATE, TRYZONE_ESPEAK_DATA, rate);
    return false;
  }
  espeak_SetSynthCallback(collect);
  return true;
}

std::vector<int16_t> speech_say(const std::string& text, const SPEECH_VOICE& voice) {
  std::vector<int16_t> out;
  if (espeak_SetVoiceByName(voice.voice) != EE_OK) {
    std::fprintf(stderr, "sample_data: commentary: espeak-ng has no voice %s\n", voice.voice);
    return out;
  }
  // The library keeps its settings between calls, so each one is set again here and nothing
  // carries over from the previous voice.
  espeak_SetParameter(espeakRATE, voice.rate, 0);
  espeak_SetParameter(espeakPITCH, voice.pitch, 0);
  espeak_SetParameter(espeakRANGE, voice.range, 0);
  espeak_SetParameter(espeakVOLUME, 100, 0);
  espeak_SetParameter(espeakWORDGAP, 0, 0);
  heard = &out;
  // The size counts the text's terminating zero.
  const espeak_ERROR result = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                           nullptr, nullptr);
  if (result == EE_OK) espeak_Synchronize();
  // The pointer refers to a local vector and must not outlive this call.
  heard = nullptr;
  if (result != EE_OK) out.clear();
  return out;
}

std::vector<int16_t> speech_shape(const std::vector<int16_t>& samples) {
  int64_t peak = 0;
  // Widened before negation, because the magnitude of -32768 does not fit 16 bits.
  for (int16_t s : samples) peak = std::max<int64_t>(peak, s < 0 ? -static_cast<int64_t>(s) : s);
  if (peak == 0) return {};
  std::vector<int16_t> scaled(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    // Numerator and divisor are both doubled so that adding peak adds exactly one half. With a
    // peak of 16000 a sample of 1 scales to 1.625: (52000 + 16000) / 32000 gives 2, and -1 gives
    // -2.
    const int64_t v = static_cast<int64_t>(samples[i]) * SPEECH_PEAK * 2;
    // Rounded half away from zero.
    const int64_t rounded = v >= 0 ? (v + peak) / (2 * peak) : -((-v + peak) / (2 * peak));
    scaled[i] = static_cast<int16_t>(rounded);
  }
  size_t first = scaled.size();
  size_t last = 0;
  for (size_t i = 0; i < scaled.size(); ++i) {
    if (std::abs(static_cast<int32_t>(scaled[i])) < SPEECH_TRIM_LEVEL) continue;
    if (first == scaled.size()) first = i;
    last = i;
  }
  if (first == scaled.size()) return {};
  // The test keeps the unsigned subtraction from wrapping near the start. With first 1000 and last
  // 5000 the kept range is 559 up to, but not including, 5442.
  const size_t from = first > static_cast<size_t>(SPEECH_MARGIN_SAMPLES) ? first - SPEECH_MARGIN_SAMPLES : 0;
  const size_t to = std::min(scaled.size(), last + 1 + static_cast<size_t>(SPEECH_MARGIN_SAMPLES));
  return std::vector<int16_t>(scaled.begin() + static_cast<std::ptrdiff_t>(from),
                              scaled.begin() + static_cast<std::ptrdiff_t>(to));
}

std::vector<std::vector<uint8_t>> speech_run_jobs(const std::vector<SPEECH_JOB>& jobs, int workers,
                                                  const SPEECH_ENCODER& encode) {
  std::vector<std::vector<uint8_t>> results(jobs.size());
  if (jobs.empty()) return results;
  workers = std::max(1, std::min<int>(workers, static_cast<int>(jobs.size())));
  // Flushed before forking so that no child begins with a copy of unwritten output.
  std::fflush(nullptr);
  struct WORKER {
    pid_t pid = -1;
    int fd = -1;
    std::vector<uint8_t> pending;
  };
  std::vector<WORKER> pool(static_cast<size_t>(workers));
  for (int w = 0; w < workers; ++w) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) stop("cannot make a pipe for a speech worker");
    const pid_t pid = ::fork();
    if (pid < 0) stop("cannot start a speech worker");
    if (pid == 0) {
      ::close(pipe_fds[0]);
      // A child inherits the read ends of the workers started before it; closing them leaves the
      // parent as their only reader.
      for (int earlier = 0; earlier < w; ++earlier) ::close(pool[static_cast<size_t>(earlier)].fd);
      work(jobs, w, workers, encode, pipe_fds[1]);
    }
    ::close(pipe_fds[1]);
    // The parent has just closed its copy of the write end; while that stayed open, the pipe would
    // not reach end of file when the worker finished.
    pool[static_cast<size_t>(w)].pid = pid;
    pool[static_cast<size_t>(w)].fd = pipe_fds[0];
  }
  size_t gathered = 0;
  int open_pipes = workers;
  std::vector<uint8_t> chunk(1 << 16);
  // The pipes are drained before any worker is waited for, since a worker blocked on a full pipe
  // could not exit.
  while (open_pipes > 0) {
    std::vector<pollfd> watched;
    for (const WORKER& worker : pool) {
      if (worker.fd >= 0) watched.push_back(pollfd{worker.fd, POLLIN, 0});
    }
    if (::poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      stop("cannot wait for the speech workers");
    }
    for (WORKER& worker : pool) {
      if (worker.fd < 0) continue;
      bool ready = false;
      for (const pollfd& p : watched) ready = ready || (p.fd == worker.fd && p.revents != 0);
      if (!ready) continue;
      const ssize_t got = ::read(worker.fd, chunk.data(), chunk.size());
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        ::close(worker.fd);
        worker.fd = -1;
        --open_pipes;
        continue;
      }
      worker.pending.insert(worker.pending.end(), chunk.begin(), chunk.begin() + got);
      size_t used = 0;
      // Takes out each complete message and leaves a partial one for the next read: a 100-byte
      // result needs 108 bytes pending before it is used.
      while (worker.pending.size() - used >= 8) {
        const uint32_t index = get_u32(worker.pending.data() + used);
        const uint32_t size = get_u32(worker.pending.data() + used + 4);
        if (worker.pending.size() - used - 8 < size) break;
        if (index >= jobs.size()) stop("a speech worker sent an unknown job");
        const uint8_t* bytes = worker.pending.data() + used + 8;
        results[index].assign(bytes, bytes + size);
        ++gathered;
        used += 8 + size;
      }
      worker.pending.erase(worker.pending.begin(), worker.pending.begin() + static_cast<std::ptrdiff_t>(used));
    }
  }
  bool failed = false;
  for (const WORKER& worker : pool) {
    int status = 0;
    while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
  }
  // Both checks matter: a bad exit status shows a worker that failed, and the count shows results
  // that did not arrive.
  if (failed || gathered != jobs.size()) stop("a speech worker stopped before its share was spoken");
  return results;
}
