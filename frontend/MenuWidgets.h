#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CarouselList.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"

namespace frontend {

class MainMenu;
class MainScroller;
class MainTextScroller;
class PopupMenu;
class TopMenu;
class WaitMenu;

// Builders of the city front end's menus for the scene assembled in content/. Every panel is built
// active so its own start collapses or hides it (the main menu then opens itself). Layout is in canvas
// units on the 1366 x 768 reference screen; the panels stretch over their parent.

struct MainMenuParts {
  MainMenu* menu = nullptr;
  MainScroller* modeScroller = nullptr;
  MainTextScroller* timeScroller = nullptr;
  engine::ui::InputField* nickField = nullptr;
  engine::ui::Button* playButton = nullptr;
  engine::ui::Button* homeButton = nullptr;
};
// The main menu under a canvas: the nickname and level bar along the top, the home button at the top
// right, the mode carousel in the middle, the match-length carousel below it and the play button at the
// bottom. Without mode pictures the menu draws its own (MenuIcons).
MainMenuParts buildMainMenu(engine::Transform* canvas, std::vector<std::string> modeIcons = {});

struct WaitMenuParts {
  WaitMenu* menu = nullptr;
  engine::ui::Slider* bar = nullptr;
};
// The wait screen under a canvas; openGameMenu is the match controller's OpenMenu(waitTime).
WaitMenuParts buildWaitMenu(engine::Transform* canvas, std::function<void(float)> openGameMenu = {});

struct PopupMenuParts {
  PopupMenu* menu = nullptr;
  engine::ui::Button* resumeButton = nullptr;  // closes the prompt
  engine::ui::Button* quitButton = nullptr;    // calls quit (leave the match)
};
// The quit prompt under a canvas, over a dimmed backdrop that takes the pointer.
PopupMenuParts buildPopupMenu(engine::Transform* canvas, std::function<void()> quit);

// What the back key looks at; see TopMenu. Unset panels are never shown.
struct TopMenuLinks {
  std::vector<engine::GameObject*> menuObjects;  // activated when the back key handler is created
  engine::GameObject* boardMenu = nullptr;
  engine::GameObject* settingsMenu = nullptr;
  engine::GameObject* skinMenu = nullptr;
  engine::GameObject* mapMenu = nullptr;
  engine::GameObject* shopMenu = nullptr;
  engine::GameObject* gameMenu = nullptr;
  engine::GameObject* videoSkinsParent = nullptr;
  std::function<bool()> isGameDone;
  std::function<void()> leaveMatch;
};
// The back key handler on its own object under parent (a scene root when null).
TopMenu* buildTopMenu(engine::Transform* parent, const TopMenuLinks& links);

}  // namespace frontend
