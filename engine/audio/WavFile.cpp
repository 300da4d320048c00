/*
 * Converts between RIFF/WAVE bytes and 16-bit clips. Decoding walks the chunks, notes the format,
 * stops at the sample data and turns each sample into 16 bits; encoding writes one fixed 44-byte
 * header followed by 16-bit PCM. The file functions wrap these two with disk access. Failures to
 * decode or to open a file are logged and come back as null or false.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters. The
// caller guarantees four readable bytes.
std::uint32_t u32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t u16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Scaling by 32767 keeps both ends symmetric: 1.0 gives 32767 and -1.0 gives -32767, while louder
// input is clipped.
std::int16_t toS16(double v) {
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

// One sample of the given format at p, as 16 bits.
std::int16_t readSample(const std::uint8_t* p, int bits, bool isFloat) {
  if (isFloat) {
    std::uint32_t raw = u32(p);
    float f;
    std::memcpy(&f, &raw, sizeof f);
    // NaN has to be caught here, since clamp would pass it on and lround has no meaningful result
    // for it.
    return std::isnan(f) ? 0 : toS16(f);
  }
  switch (bits) {
    case 8:
      // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
      // 32512.
      return static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) << 8);
    case 16:
      return static_cast<std::int16_t>(u16(p));
    // Wider integers keep their top 16 bits (little endian: the last two bytes).
    case 24:
      return static_cast<std::int16_t>(u16(p + 1));
    default:
      return static_cast<std::int16_t>(u16(p + 2));
  }
}

}  // namespace

std::shared_ptr<AudioClip> WavFile::decode(const std::vector<std::uint8_t>& b, const std::string& name) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
    Log::error("WAV \"" + name + "\": " + why);
    return nullptr;
  };
  // The size field in bytes 4 to 7 is not consulted; the buffer's own size bounds the walk.
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return fail("not a RIFF/WAVE file");

  bool haveFormat = false;
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  bool cut = false;
  std::size_t pos = 12;
  // A full 8-byte chunk header must remain, which also keeps the subtraction for avail from
  // wrapping below zero.
  while (pos + 8 <= b.size()) {
    const std::uint8_t* chunk = b.data() + pos;
    std::size_t size = u32(chunk + 4);
    std::size_t body = pos + 8;
    std::size_t avail = b.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The declared size and the bytes really present are both checked, as the fields below reach
      // 16 bytes into the body.
      if (size < 16 || avail < 16) return fail("format chunk too short");
      format = u16(chunk + 8);
      channels = u16(chunk + 10);
      rate = u32(chunk + 12);
      bits = u16(chunk + 22);
      if (format == kFormatExtensible) {
        if (size < 40 || avail < 40) return fail("extensible format chunk too short");
        format = u16(chunk + 8 + 24);  // the first two bytes of the sub-format GUID name the format
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = size;
      if (size > avail) {
        dataSize = avail;
        cut = true;
      }
      // The walk ends at the first data chunk, so a format chunk placed after it is not seen and
      // decoding fails.
      break;
    }
    // An odd size skips one extra byte: a 5-byte chunk at 12 has its body at 20 and the next
    // header at 26.
    pos = body + size + (size & 1);  // chunks are padded to an even size
  }
  if (!haveFormat) return fail("no format chunk");
  if (!data) return fail("no data chunk");
  bool isFloat = format == kFormatFloat;
  if (!(format == kFormatPcm || isFloat)) return fail("unsupported sample format " + std::to_string(format));
  // readSample relies on this check: its default case takes any other width as 32 bits.
  if (isFloat ? bits != 32 : !(bits == 8 || bits == 16 || bits == 24 || bits == 32))
    return fail("unsupported sample size of " + std::to_string(bits) + " bits");
  // Zero channels would make frameBytes 0 and the division below invalid.
  if (channels < 1) return fail("no channels");
  if (rate < 1 || rate > 768000) return fail("sample rate " + std::to_string(rate) + " Hz");

  std::size_t bytesPerSample = bits / 8;
  std::size_t frameBytes = bytesPerSample * channels;
  // Rounds down to whole frames: 10 bytes of 16-bit stereo (4 per frame) give 2 frames, and the
  // last 2 bytes are dropped.
  std::size_t frames = dataSize / frameBytes;
  if (cut || frames * frameBytes != dataSize)
    Log::warning("WAV \"" + name + "\": data cut short; kept " + std::to_string(frames) + " complete frames");
  std::vector<std::int16_t> pcm(frames * channels);
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    pcm[i] = readSample(data + i * bytesPerSample, bits, isFloat);
  }
  return std::make_shared<AudioClip>(name, std::move(pcm), channels, static_cast<int>(rate));
}

std::shared_ptr<AudioClip> WavFile::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The clip is named after the file without folder or extension: "sounds/eat.wav" gives "eat".
  std::string name = std::filesystem::path(path).stem().string();
  if (!in) {
    Log::error("WAV \"" + path + "\": cannot open the file");
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decode(bytes, name);
}

std::vector<std::uint8_t> WavFile::encode(const AudioClip& clip) {
  int channels = clip.hasSamples() ? clip.channels() : 1;
  int rate = clip.hasSamples() ? clip.frequency() : 22050;
  std::vector<std::int16_t> silent;
  // A clip without samples is written as mono silence of its length: 0.5 s at 22050 Hz is 11025
  // zeros.
  if (!clip.hasSamples()) silent.assign(static_cast<std::size_t>(std::llround(clip.length() * rate)), 0);
  const std::vector<std::int16_t>& s = clip.hasSamples() ? clip.samples() : silent;
  std::uint32_t dataBytes = static_cast<std::uint32_t>(s.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // The RIFF size leaves out its own 8-byte header: 4 for the WAVE tag, 24 for the format chunk
  // and 8 for the data header make 36.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, kFormatPcm);
  put16(out, static_cast<std::uint16_t>(channels));
  put32(out, static_cast<std::uint32_t>(rate));
  // Bytes per second, at two bytes a sample: 44100 Hz stereo gives 176400.
  put32(out, static_cast<std::uint32_t>(rate * channels * 2));
  put16(out, static_cast<std::uint16_t>(channels * 2));
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  // The cast keeps the bit pattern, so -1 is stored as FF FF. Two bytes a sample keep the data
  // size even, so no padding byte is needed.
  for (std::int16_t v : s) put16(out, static_cast<std::uint16_t>(v));
  return out;
}

bool WavFile::save(const std::string& path, const AudioClip& clip) {
  std::vector<std::uint8_t> bytes = encode(clip);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out ||
      !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    Log::error("WAV \"" + path + "\": cannot write the file");
    return false;
  }
  return true;
}

}  // namespace engine
