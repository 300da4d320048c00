#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/CarouselList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/FadePanel.h"
#include "frontend/UnlockRegister.h"

namespace frontend {

class SkinMenu;

// One colour of the colour list. The four free colours are unlocked by every cell at start; the others
// by a rewarded video on the cell (which does not select it). A press on an unlocked colour selects it
// ("skinIndexSelect"); any press drops the textured skin.
class SkinCell : public engine::Component {
 public:
  int index = 0;
  engine::Color swatch = engine::Color::white;
  engine::Handle<engine::GameObject> videoIcon;
  engine::Handle<engine::ui::Text> message;
  engine::Handle<engine::ui::Image> image;
  engine::Handle<engine::ui::Image> mapimage;  // the colour swatch
  engine::Handle<engine::GameObject> checkImage;
  engine::Handle<SkinMenu> menu;

  std::string unlockKey() const;
  void refresh();
  void press();
  void start() override;
  void update() override;
};

// The colour panel (a fade panel): one cell per palette colour on a carousel, the random-colour reward
// and the way into the textured-skin shop. When it starts it builds its list and hides itself; opening
// it records the screen view "skin", scrolls to "skinScrollerIndex" and reports host state 9.
//
// Scene-bound single instance: `Instance` is the newest live panel, cleared when it is destroyed.
class SkinMenu : public FadePanel {
 public:
  static SkinMenu* Instance;
  static constexpr engine::Color kSelectedTint{70.0f / 255.0f, 157.0f / 255.0f, 244.0f / 255.0f,
                                               120.0f / 255.0f};
  static constexpr engine::Color kOtherTint{1.0f, 1.0f, 1.0f, 70.0f / 255.0f};

  engine::Handle<engine::ui::CarouselList> list;
  // The match's palette (GameMenu.playerColorArray), in cell order.
  std::vector<engine::Color> palette;
  // The textured-skin shop's container; every visit of the panel starts at the colours.
  engine::Handle<engine::GameObject> skinShop;

  SkinMenu();
  // The palette index the cells mark: "skinIndexSelect" brought into the palette (logged once).
  int markedColour() const;
  void refreshCells();

  void awake() override;
  void start() override;
  void onDestroy() override;

 protected:
  void onOpen() override;
};

// The random-colour reward: the unlockable colours still locked at start; its button draws one for a
// watched video. It hides itself when none is left.
class SkinReward : public engine::Component {
 public:
  static constexpr const char* kAlreadyMessage = "已获得该皮肤";
  std::vector<SkinRegister> listSkin;

  void GetRandomSkin();
  void start() override;
};

// Opens the textured-skin shop (its container, shown over the colour panel), reporting host state 9.
class SkinShop : public engine::Component {
 public:
  engine::Handle<engine::GameObject> shop;
  void openSkinShop();
  void closeSkinShop();
};

}  // namespace frontend
