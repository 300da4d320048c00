#pragma once

namespace city {

// The textured-skin selection of the front end as the player's hole reads it: SelectSkins is true
// while a textured skin (picture "skins/<SelectSkinIndex + 1>") replaces the hole colour.
class VideoSkinSelection {
 public:
  virtual ~VideoSkinSelection() = default;
  virtual bool SelectSkins() const = 0;
};

}  // namespace city
