#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace frontend {

class videoSkins;

// The textured-skin shop: SkinsCount cards, priced by index, bought with coins or unlocked by a
// rewarded video; a bought card's second press puts its skin on the player's hole ("SelectSkinIndex").
//
// Scene-bound single instance: `instance` is the newest live manager, cleared when it is destroyed.
class VideoSkinsManager : public engine::Component {
 public:
  static VideoSkinsManager* instance;

  int SkinsCount = 16;
  bool SelectSkins = false;
  int SelectSkinsIndex = -1;
  std::vector<engine::Handle<engine::GameObject>> SkinsPanal;
  // Builds one card under `parent` (the manager's first child) for an index; set by the scene.
  std::function<videoSkins*(engine::Transform* parent, int index)> SkinsTemplate;

  // Coins for the card at an index: 500 up to 8, 1000 up to 17, 2000 up to 26, 5000 up to 35, then 10000.
  static int priceFor(int index);
  // The picture of a textured skin: "skins/" + (index + 1).
  static std::string picture(int index);

  // Puts the skin of a bought card on the player's hole and stores its index (flushed).
  void skinsSelect(int index);
  // Restores the stored choice (the last card calls it once every card has started).
  void Selected();
  // Unlocks the first card not bought yet through a rewarded video; nothing when all are bought.
  void getVideoSkin();
  // The card at an index, or null.
  videoSkins* card(int index) const;

  void awake() override;
  void onDestroy() override;
};

// One textured-skin card.
class videoSkins : public engine::Component {
 public:
  int Index = 0;
  engine::Handle<engine::ui::Image> SkinsIcon;
  int Price = 0;
  bool Purchased = false;
  engine::Handle<engine::ui::Text> PriceText;
  bool Selected = false;
  engine::Handle<engine::GameObject> coinsimage;
  engine::Handle<engine::GameObject> video;

  void buySkinsButton();
  // The video unlock of this card.
  void videoUnlock();
  void start() override;
  void update() override;
};

}  // namespace frontend
