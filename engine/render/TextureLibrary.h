#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

// A picture kept by name: width * height RGBA pixels, rows top to bottom (as image files store them).
struct TextureImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  bool repeat = true;  // tiles when uvs leave 0..1, else clamps to the edge
  bool smooth = true;  // filtered, else nearest texel (pixel art)
  // Bumped on every replacement, so GPU copies know when to upload again.
  std::uint64_t version = 0;

  // A white disc whose alpha falls off smoothly to the rim: the sprite of particles.
  static TextureImage softCircle(int size = 64);
  // A white disc of size * size pixels with one pixel of soft edge on each rim: filled at 85% alpha,
  // or, with a ring thickness above 0, an opaque ring that wide. Clamps, not repeats.
  static TextureImage disc(int size, float ringThickness = 0.0f);

  // The picture at 1 / divisor of its size each way (at least one texel), each texel the mean of the
  // block it stands for; the flags and version are kept.
  TextureImage reduced(int divisor) const;
};

// The textures materials name (Material::texture), registered from code or loaded from image files.
// Created on first use through Engine::system<TextureLibrary>(); holds CPU pictures only, so content
// can register textures in a run without a window; the renderer uploads them on first use and again
// after a replacement. Bad input (empty name, wrong pixel count, unreadable file) is refused with a
// log line and keeps what was registered before.
class TextureLibrary : public EngineSystem {
 public:
  // Replaces any texture of the same name.
  bool add(const std::string& name, int width, int height, std::vector<std::uint8_t> rgba, bool repeat = true,
           bool smooth = true);
  // Registers a picture that `paint` draws when it is first looked up (find), so a run that never
  // draws it (a headless one) never pays for painting it. `paint` must give width * height * 4 bytes;
  // a wrong count is logged at that look-up and the texture dropped.
  bool addPainted(const std::string& name, int width, int height,
                  std::function<std::vector<std::uint8_t>()> paint, bool repeat = true, bool smooth = true);
  // Reads PNG (or another common format) from a file.
  bool load(const std::string& name, const std::string& path, bool repeat = true, bool smooth = true);
  bool remove(const std::string& name);
  // Registers TextureImage::disc under the name unless a texture of that name is already there (the
  // widgets that draw discs ask for theirs each time they are built).
  void addDisc(const std::string& name, int size, float ringThickness = 0.0f);
  bool contains(const std::string& name) const { return images_.count(name) != 0; }
  // Null when there is no texture of that name. Paints a picture registered by addPainted.
  const TextureImage* find(const std::string& name) const;
  // Width and height of a texture without painting it; false (and nothing written) when there is none.
  bool sizeOf(const std::string& name, int& width, int& height) const;
  // Whether the texture is there with its pixels: false for an absent one, and for one of addPainted
  // before its first look-up.
  bool painted(const std::string& name) const { return contains(name) && pending_.count(name) == 0; }
  std::size_t size() const { return images_.size(); }
  std::vector<std::string> names() const;

 private:
  static bool sizeFits(const std::string& name, int width, int height, std::size_t bytes);

  // Painting on look-up fills in an entry, which leaves the set of names and their versions as they are.
  mutable std::unordered_map<std::string, TextureImage> images_;
  mutable std::unordered_map<std::string, std::function<std::vector<std::uint8_t>()>> pending_;
  std::uint64_t nextVersion_ = 1;
};

}  // namespace engine
