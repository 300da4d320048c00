#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kBucketsPerOctave = 96;  // an eighth of a semitone: a pitch error below 0.4 %
constexpr double kMinPitch = 0.125, kMaxPitch = 8.0;
constexpr int kMaxMixChannels = 256;
// Clips without samples are rendered as silence at this rate before conversion.
constexpr int kSilenceRate = 22050;

// What the mixer thread reports about one launch of a voice on a channel: the bytes it mixed and
// whether the channel finished (the mixer drops a channel's effects when its chunk ends or is halted).
struct Tracker {
  std::atomic<std::uint64_t> bytes{0};
  std::atomic<bool> done{false};
};

void SDLCALL countMixed(int, void*, int len, void* udata) {
  static_cast<Tracker*>(udata)->bytes.fetch_add(static_cast<std::uint64_t>(len), std::memory_order_relaxed);
}

void SDLCALL channelDone(int, void* udata) {
  static_cast<Tracker*>(udata)->done.store(true, std::memory_order_release);
}

// The one device of the process, shared by every live backend.
struct Device {
  int users = 0;
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  int frameBytes = 0;
  // Per mixing channel: the launch that claimed it. A channel is free when unclaimed or its launch is done.
  std::vector<const Tracker*> owner;
};
Device g_device;

int pitchBucket(double pitch) {
  pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  return static_cast<int>(std::lround(std::log2(pitch) * kBucketsPerOctave));
}

double pitchOfBucket(int bucket) {
  return std::exp2(static_cast<double>(bucket) / kBucketsPerOctave);
}

bool channelFree(int ch) {
  const Tracker* t = g_device.owner[static_cast<std::size_t>(ch)];
  return (t == nullptr || t->done.load(std::memory_order_acquire)) && Mix_Playing(ch) == 0;
}

// A free mixing channel, growing the pool when all are busy; -1 when the pool is at its limit.
int claimChannel(const Tracker* t) {
  int n = static_cast<int>(g_device.owner.size());
  int found = -1;
  for (int ch = 0; ch < n && found < 0; ++ch)
    if (channelFree(ch)) found = ch;
  if (found < 0 && n < kMaxMixChannels) {
    int grown = Mix_AllocateChannels(std::min(n * 2, kMaxMixChannels));
    if (grown > n) {
      g_device.owner.resize(static_cast<std::size_t>(grown), nullptr);
      found = n;
    }
  }
  if (found >= 0) g_device.owner[static_cast<std::size_t>(found)] = t;
  return found;
}

int mixVolume(float gain) {
  return static_cast<int>(
      std::lround(std::clamp(std::isnan(gain) ? 0.0f : gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A clip in the device format at one pitch bucket.
struct Converted {
  std::weak_ptr<const AudioClip> clip;
  std::vector<Uint8> bytes;
  std::size_t frames = 0;
  double secondsPerFrame = 0.0;  // clip seconds that one device frame covers (pitch included)
};

struct VoiceRec {
  std::shared_ptr<const AudioClip> clip;
  std::shared_ptr<const Converted> data;
  AudioBackend::VoiceSettings settings;
  int bucket = 0;
  bool warnedPitch = false;
  // The chunk on the channel: the converted bytes, a view from an offset, or a rotated copy (a loop
  // started mid-clip plays offset..end, 0..offset, which loops exactly like the clip itself).
  std::unique_ptr<Mix_Chunk> chunk;  // on the heap: the mixer keeps its address while playing
  std::vector<Uint8> rotated;
  std::size_t baseFrame = 0;  // the frame of `data` the chunk starts at
  int channel = -1;
  std::unique_ptr<Tracker> tracker;
  bool paused = false;
  // Paused with a restart pending (seek, pitch or loop change): no channel until the resume.
  bool parked = false;
  double parkedAt = 0.0;
  bool ended = false;

  bool active() const {
    if (ended) return false;
    if (parked) return true;
    return tracker && !tracker->done.load(std::memory_order_acquire);
  }
};

}  // namespace

struct MixerAudioBackend::Impl {
  std::map<Voice, VoiceRec> voices;
  std::map<std::pair<const AudioClip*, int>, std::shared_ptr<const Converted>> cache;
  Voice next = 1;

  std::shared_ptr<const Converted> chunkFor(const std::shared_ptr<const AudioClip>& clip, int bucket);
  bool launch(VoiceRec& r, double fromSeconds);
  void halt(VoiceRec& r);
  double currentSeconds(const VoiceRec& r) const;
  void restart(VoiceRec& r, double atSeconds);
  VoiceRec* find(Voice v) {
    auto it = voices.find(v);
    return it != voices.end() && it->second.active() ? &it->second : nullptr;
  }
  const VoiceRec* find(Voice v) const {
    auto it = voices.find(v);
    return it != voices.end() && it->second.active() ? &it->second : nullptr;
  }
  // Clamps the pitch to what buckets cover, saying so once per voice.
  void settle(VoiceRec& r, const VoiceSettings& s) {
    r.settings = s;
    double p = s.pitch;
    if (!(p >= kMinPitch && p <= kMaxPitch) && !r.warnedPitch) {
      Log::warning("audio: pitch " + std::to_string(s.pitch) + " of \"" + r.clip->name() +
                   "\" is outside [0.125, 8]; clamped");
      r.warnedPitch = true;
    }
    if (std::isnan(p)) r.settings.pitch = 1.0f;
  }
};

std::shared_ptr<const Converted> MixerAudioBackend::Impl::chunkFor(
    const std::shared_ptr<const AudioClip>& clip, int bucket) {
  auto key = std::make_pair(clip.get(), bucket);
  if (auto it = cache.find(key); it != cache.end()) {
    // The address may belong to a new clip once the old one is gone.
    if (it->second->clip.lock() == clip) return it->second;
    cache.erase(it);
  }

  int rate = clip->frequency(), channels = clip->channels();
  std::vector<std::int16_t> pcm;
  if (!clip->hasSamples()) {
    rate = kSilenceRate;
    channels = 1;
    pcm.assign(static_cast<std::size_t>(std::llround(clip->length() * rate)), 0);
  } else if (channels > 2) {
    // Fold wide layouts to mono so every clip has a conversion to the device.
    std::size_t frames = clip->frames();
    pcm.resize(frames);
    const auto& s = clip->samples();
    for (std::size_t f = 0; f < frames; ++f) {
      long sum = 0;
      for (int c = 0; c < channels; ++c)
        sum += s[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
      pcm[f] = static_cast<std::int16_t>(sum / channels);
    }
    channels = 1;
  } else {
    pcm = clip->samples();
  }

  // Playing at speed p is playing the samples as if recorded at p times their rate.
  int sourceRate = std::max(1, static_cast<int>(std::lround(rate * pitchOfBucket(bucket))));
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(channels), sourceRate, g_device.format,
                        static_cast<Uint8>(g_device.channels), g_device.frequency) < 0) {
    Log::error("audio: clip \"" + clip->name() + "\" cannot be converted for the device: " + SDL_GetError());
    return nullptr;
  }
  std::size_t inBytes = pcm.size() * sizeof(std::int16_t);
  if (inBytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)) > static_cast<std::size_t>(INT32_MAX)) {
    Log::error("audio: clip \"" + clip->name() + "\" is too long to convert at pitch " +
               std::to_string(pitchOfBucket(bucket)));
    return nullptr;
  }
  auto out = std::make_shared<Converted>();
  out->clip = clip;
  out->bytes.resize(std::max<std::size_t>(inBytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)), 1));
  if (inBytes > 0) std::memcpy(out->bytes.data(), pcm.data(), inBytes);
  std::size_t outBytes = inBytes;
  if (cvt.needed && inBytes > 0) {
    cvt.buf = out->bytes.data();
    cvt.len = static_cast<int>(inBytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
      Log::error("audio: clip \"" + clip->name() + "\" could not be converted: " + SDL_GetError());
      return nullptr;
    }
    outBytes = static_cast<std::size_t>(cvt.len_cvt);
  }
  outBytes -= outBytes % static_cast<std::size_t>(g_device.frameBytes);
  out->bytes.resize(outBytes);
  out->bytes.shrink_to_fit();
  out->frames = outBytes / static_cast<std::size_t>(g_device.frameBytes);
  out->secondsPerFrame = static_cast<double>(sourceRate) / rate / g_device.frequency;
  cache[key] = out;
  return out;
}

double MixerAudioBackend::Impl::currentSeconds(const VoiceRec& r) const {
  if (r.parked) return r.parkedAt;
  if (!r.data || !r.tracker) return 0.0;
  std::size_t frames = r.data->frames;
  std::size_t played = static_cast<std::size_t>(r.tracker->bytes.load(std::memory_order_relaxed) /
                                                static_cast<std::uint64_t>(g_device.frameBytes));
  std::size_t at = r.baseFrame + played;
  if (r.settings.loop && frames > 0)
    at %= frames;
  else
    at = std::min(at, frames);
  return std::min(static_cast<double>(at) * r.data->secondsPerFrame, r.clip->length());
}

bool MixerAudioBackend::Impl::launch(VoiceRec& r, double fromSeconds) {
  std::size_t frames = r.data->frames;
  std::size_t from =
      static_cast<std::size_t>(std::llround(std::max(fromSeconds, 0.0) / r.data->secondsPerFrame));
  std::size_t fb = static_cast<std::size_t>(g_device.frameBytes);
  bool loop = r.settings.loop;
  if (loop && frames > 0) from %= frames;
  if (from >= frames) {
    // Nothing left to hear: a one-shot past its end, or a clip of no length.
    r.ended = true;
    return true;
  }
  r.rotated.clear();
  r.rotated.shrink_to_fit();
  Uint8* base = const_cast<Uint8*>(r.data->bytes.data());
  r.chunk = std::make_unique<Mix_Chunk>();
  if (from == 0) {
    r.chunk->abuf = base;
    r.chunk->alen = static_cast<Uint32>(frames * fb);
  } else if (loop) {
    r.rotated.reserve(frames * fb);
    r.rotated.insert(r.rotated.end(), r.data->bytes.begin() + static_cast<std::ptrdiff_t>(from * fb),
                     r.data->bytes.end());
    r.rotated.insert(r.rotated.end(), r.data->bytes.begin(),
                     r.data->bytes.begin() + static_cast<std::ptrdiff_t>(from * fb));
    r.chunk->abuf = r.rotated.data();
    r.chunk->alen = static_cast<Uint32>(r.rotated.size());
  } else {
    r.chunk->abuf = base + from * fb;
    r.chunk->alen = static_cast<Uint32>((frames - from) * fb);
  }
  r.chunk->allocated = 0;  // the bytes belong to this backend
  r.chunk->volume = MIX_MAX_VOLUME;
  r.baseFrame = from;

  r.tracker = std::make_unique<Tracker>();
  int ch = claimChannel(r.tracker.get());
  if (ch < 0) {
    Log::warning("audio: all " + std::to_string(kMaxMixChannels) + " mixing channels are busy; \"" +
                 r.clip->name() + "\" was not played");
    r.tracker.reset();
    return false;
  }
  // The counter goes on before the chunk so no mixed byte goes uncounted.
  bool ok = Mix_RegisterEffect(ch, countMixed, channelDone, r.tracker.get()) != 0;
  if (ok) {
    Mix_Volume(ch, mixVolume(r.settings.gain));
    ok = Mix_PlayChannel(ch, r.chunk.get(), loop ? -1 : 0) >= 0;
  }
  if (!ok) {
    Log::error("audio: \"" + r.clip->name() + "\" could not be played: " + Mix_GetError());
    Mix_UnregisterEffect(ch, countMixed);
    g_device.owner[static_cast<std::size_t>(ch)] = nullptr;
    r.tracker.reset();
    return false;
  }
  r.channel = ch;
  return true;
}

void MixerAudioBackend::Impl::halt(VoiceRec& r) {
  if (r.channel < 0 || !r.tracker) return;
  std::size_t ch = static_cast<std::size_t>(r.channel);
  // Once another voice claimed the channel (ours had finished), it is not ours to halt.
  if (ch < g_device.owner.size() && g_device.owner[ch] == r.tracker.get()) {
    if (!r.tracker->done.load(std::memory_order_acquire)) {
      Mix_HaltChannel(r.channel);
      // Halting drops the channel's effects; make sure, since the tracker dies with this voice.
      Mix_UnregisterEffect(r.channel, countMixed);
    }
    g_device.owner[ch] = nullptr;
  }
  r.tracker->done.store(true, std::memory_order_release);
  r.channel = -1;
}

void MixerAudioBackend::Impl::restart(VoiceRec& r, double at) {
  halt(r);
  if (r.paused) {
    r.parked = true;
    r.parkedAt = at;
    return;
  }
  r.parked = false;
  if (!launch(r, at)) r.ended = true;
}

MixerAudioBackend::MixerAudioBackend() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(const DeviceRequest& req) {
  if (g_device.users == 0) {
    auto fail = [](const std::string& what) {
      Log::warning("audio: no sound device (" + what + "); the game goes on without sound");
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      fail(SDL_GetError());
      return nullptr;
    }
    int frequency = req.frequency > 0 ? req.frequency : 44100;
    int channels = std::clamp(req.channels, 1, 8);
    int buffer = std::clamp(req.bufferFrames, 64, 16384);
    if (Mix_OpenAudioDevice(frequency, AUDIO_S16SYS, channels, buffer, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
      fail(Mix_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    int freq = 0, chans = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &chans);
    g_device.frequency = freq;
    g_device.format = format;
    g_device.channels = chans;
    g_device.frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * chans;
    int mixChannels = Mix_AllocateChannels(std::clamp(req.mixChannels, 1, kMaxMixChannels));
    g_device.owner.assign(static_cast<std::size_t>(mixChannels), nullptr);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::info("audio: " + std::string(driver ? driver : "?") + " device, " + std::to_string(freq) + " Hz, " +
              std::to_string(chans) + " channels, " + std::to_string(mixChannels) + " mixing channels");
  }
  ++g_device.users;
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
  stopAll();
  impl_->cache.clear();
  if (--g_device.users == 0) {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_device = Device{};
  }
}

AudioBackend::Voice MixerAudioBackend::start(std::shared_ptr<const AudioClip> clip, double offset,
                                             const VoiceSettings& s) {
  if (!clip) {
    Log::warning("audio: a voice without a clip was not started");
    return 0;
  }
  Voice id = impl_->next++;
  if (impl_->next == 0) impl_->next = 1;
  VoiceRec& r = impl_->voices[id];
  r.clip = std::move(clip);
  impl_->settle(r, s);
  r.bucket = pitchBucket(r.settings.pitch);
  r.data = impl_->chunkFor(r.clip, r.bucket);
  double at = std::clamp(std::isnan(offset) ? 0.0 : offset, 0.0, r.clip->length());
  if (!r.data || !impl_->launch(r, at)) {
    impl_->voices.erase(id);
    return 0;
  }
  return id;
}

void MixerAudioBackend::stop(Voice v) {
  auto it = impl_->voices.find(v);
  if (it == impl_->voices.end()) return;
  impl_->halt(it->second);
  impl_->voices.erase(it);
}

void MixerAudioBackend::setPaused(Voice v, bool paused) {
  VoiceRec* r = impl_->find(v);
  if (!r || r->paused == paused) return;
  r->paused = paused;
  if (r->parked) {
    if (!paused) impl_->restart(*r, r->parkedAt);
    return;
  }
  if (paused)
    Mix_Pause(r->channel);
  else
    Mix_Resume(r->channel);
}

void MixerAudioBackend::update(Voice v, const VoiceSettings& s) {
  VoiceRec* r = impl_->find(v);
  if (!r) return;
  double at = impl_->currentSeconds(*r);
  bool loopChanged = s.loop != r->settings.loop;
  impl_->settle(*r, s);
  bool relaunch = loopChanged;
  int bucket = pitchBucket(r->settings.pitch);
  if (bucket != r->bucket) {
    // A pitch the device cannot take (logged) keeps the old one.
    if (auto data = impl_->chunkFor(r->clip, bucket)) {
      r->data = std::move(data);
      r->bucket = bucket;
      relaunch = true;
    }
  }
  if (relaunch)
    impl_->restart(*r, at);
  else if (r->channel >= 0)
    Mix_Volume(r->channel, mixVolume(r->settings.gain));
}

void MixerAudioBackend::seek(Voice v, double seconds) {
  VoiceRec* r = impl_->find(v);
  if (!r) return;
  impl_->restart(*r, std::clamp(std::isnan(seconds) ? 0.0 : seconds, 0.0, r->clip->length()));
}

bool MixerAudioBackend::isActive(Voice v) const {
  return impl_->find(v) != nullptr;
}

bool MixerAudioBackend::isPaused(Voice v) const {
  const VoiceRec* r = impl_->find(v);
  return r && r->paused;
}

double MixerAudioBackend::position(Voice v) const {
  const VoiceRec* r = impl_->find(v);
  return r ? impl_->currentSeconds(*r) : 0.0;
}

void MixerAudioBackend::advance(double) {
  for (auto it = impl_->voices.begin(); it != impl_->voices.end();) {
    if (it->second.active()) {
      ++it;
      continue;
    }
    impl_->halt(it->second);
    it = impl_->voices.erase(it);
  }
  std::erase_if(impl_->cache, [](const auto& entry) { return entry.second->clip.expired(); });
}

void MixerAudioBackend::stopAll() {
  for (auto& [id, r] : impl_->voices) impl_->halt(r);
  impl_->voices.clear();
}

int MixerAudioBackend::deviceFrequency() const {
  return g_device.frequency;
}

int MixerAudioBackend::deviceChannels() const {
  return g_device.channels;
}

std::uint16_t MixerAudioBackend::deviceFormat() const {
  return g_device.format;
}

int MixerAudioBackend::mixChannels() const {
  return static_cast<int>(g_device.owner.size());
}

std::size_t MixerAudioBackend::cachedChunkCount() const {
  return impl_->cache.size();
}

double MixerAudioBackend::bucketPitch(float pitch) {
  return pitchOfBucket(pitchBucket(std::isnan(pitch) ? 1.0 : pitch));
}

std::unique_ptr<AudioBackend> makeAudioBackend(bool headless) {
  if (!headless)
    if (auto mixer = MixerAudioBackend::open()) return mixer;
  return std::make_unique<SilentAudioBackend>();
}

}  // namespace engine
