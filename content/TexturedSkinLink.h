#pragma once

#include "city/VideoSkinSelection.h"
#include "engine/core/Component.h"

namespace content {

// What the player's hole asks of the textured-skin shop: whether a textured skin replaces the colour.
// It does only while the shop has one in use and its picture exists; a stored index with no picture
// (written from outside) leaves the hole its colour and is logged once.
class TexturedSkinLink : public engine::Component, public city::VideoSkinSelection {
 public:
  bool SelectSkins() const override;
};

}  // namespace content
