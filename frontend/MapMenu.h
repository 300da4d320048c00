#pragma once

#include <functional>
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

class MapMenu;

// One cell of the map list. Map 0 is always unlocked; a press on an unlocked map selects it and swaps
// the city at once, a press on a locked one offers a rewarded video that unlocks it (without
// selecting it). The badge is set at start and after the cell's own video only.
class MapCell : public engine::Component {
 public:
  int index = 0;
  engine::Handle<engine::GameObject> videoIcon;
  engine::Handle<engine::ui::Text> message;
  engine::Handle<engine::ui::Image> image;  // the cell's background
  engine::Handle<engine::ui::Image> mapimage;
  engine::Handle<engine::GameObject> checkImage;
  engine::Handle<MapMenu> menu;

  // The unlock key: the name of the map's picture ("map0" ... "map3").
  std::string unlockKey() const;
  // Message, background tint, picture and mark, as the list shows them now.
  void refresh();
  void press();
  void start() override;
};

// The map panel (a fade panel): four map cells on a carousel and the random-map reward. When the scene
// starts it builds its list, builds the selected map's city (checkUpdate) and hides itself. Opening it
// records the screen view "map", scrolls to "mapScrollerIndex" and reports host state 10.
//
// Scene-bound single instance: `Instance` is the newest live panel, cleared when it is destroyed.
class MapMenu : public FadePanel {
 public:
  static MapMenu* Instance;
  static constexpr int kMapCount = 4;
  static constexpr engine::Color kSelectedTint{70.0f / 255.0f, 157.0f / 255.0f, 244.0f / 255.0f,
                                               120.0f / 255.0f};
  static constexpr engine::Color kOtherTint{1.0f, 1.0f, 1.0f, 70.0f / 255.0f};

  engine::Handle<engine::ui::CarouselList> list;
  std::vector<std::string> mapSpriteArray;    // picture per map; its name is the map's unlock key
  std::vector<std::string> mapTemplateArray;  // city template per map
  engine::Handle<engine::GameObject> mapObject;
  std::vector<engine::Handle<MapCell>> cells;
  // Empties the edible-object registry and its counter (the old city takes its objects along).
  std::function<void()> clearEdibles;
  // Refreshes the main menu's mode cells so their records follow the map (the mode selector's update).
  std::function<void()> refreshModes;

  MapMenu();

  // Rebuilds the city for the map number in "mapIndexSelect" (brought into 0..3): the current city is
  // destroyed, the edible registry cleared and a copy of the map's template made, named "map" + m.
  // A city already built for that number (by the scene) is kept as it is.
  void checkUpdate();
  // The map whose city is built, or -1.
  int builtMap() const { return builtMap_; }
  // Records that the scene built map m's city as `city` (so the start does not build it again).
  void adoptBuiltMap(engine::GameObject* city, int m);
  // Re-runs every cell's refresh (marks and tints).
  void refreshCells();

  void awake() override;
  void start() override;
  void onDestroy() override;

 protected:
  void onOpen() override;

 private:
  int builtMap_ = -1;
  bool started_ = false;
};

// The random-map reward: the maps still locked when it starts; its button draws one for a video. It
// hides itself when none is left.
class MapReward : public engine::Component {
 public:
  static constexpr const char* kAlreadyMessage = "已获得该地图";
  std::vector<MapRegister> listMap;

  void GetRandomMap();
  void start() override;
};

}  // namespace frontend
