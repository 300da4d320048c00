#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace frontend {

// The back key (Escape) of the city scene. When created it activates every panel of menuObjectArr so
// each runs its own start and hides itself; when it starts it hides the textured-skin shop's parent.
// Every frame the key is held, the first matching rule acts:
//   1. the results board is shown and the match is over: leave the match (once per scene);
//   2. the wait screen is shown: nothing;
//   3.-6. the settings, colour, map or shop panel is shown: close it (in that order of precedence);
//   7. the match screen is shown: open the quit prompt (again every frame, restarting its fade);
//   8. otherwise nothing: the main menu ignores the key.
// A panel left unset is never shown. Panels are closed through their "CloseMenu" operation.
//
// Scene-bound single instance: `Instance` is the newest live one, cleared when it is destroyed.
class TopMenu : public engine::Component {
 public:
  static TopMenu* Instance;

  std::vector<engine::Handle<engine::GameObject>> menuObjectArr;

  // The panels the rules look at, by role.
  engine::Handle<engine::GameObject> boardMenu;         // results board
  engine::Handle<engine::GameObject> settingsMenu;      // settings
  engine::Handle<engine::GameObject> skinMenu;          // colours
  engine::Handle<engine::GameObject> mapMenu;           // maps
  engine::Handle<engine::GameObject> shopMenu;          // shop
  engine::Handle<engine::GameObject> gameMenu;          // the match screen
  engine::Handle<engine::GameObject> videoSkinsParent;  // the textured-skin shop's parent, hidden at start
  // The match controller's isGameDone and OnClick (leave the match), set by the scene builder.
  std::function<bool()> isGameDone;
  std::function<void()> leaveMatch;

  // One frame of the rules above, as if the key were held.
  void backPressed();

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  bool left_ = false;
};

}  // namespace frontend
