/*
 * Assembles the main menu, the wait screen, the quit prompt and the back key handler as object
 * trees with their components already wired. Each builder creates the controlling component first,
 * then its widgets, and stores the widgets in the component's fields. Button callbacks that lead
 * back to a component hold a handle and test it on each press, since they live on in the widgets
 * after the builder has returned. The returned structs point at parts that callers may want to
 * reach directly.
 */
#include "frontend/MenuWidgets.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "frontend/LevelBar.h"
#include "frontend/MainMenu.h"
#include "frontend/MainScroller.h"
#include "frontend/MainTextScroller.h"
#include "frontend/MenuIcons.h"
#include "frontend/PopupMenu.h"
#include "frontend/TopMenu.h"
#include "frontend/WaitMenu.h"

namespace frontend {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
namespace ui = engine::ui;
using ui::Placement;
using ui::UiFactory;

namespace {

// The palette of the menus.
const Color kBackdrop = Color::fromBytes(8, 12, 28, 110);
// The fourth byte is the alpha: 200 of 255 leaves the band about 78 percent opaque.
const Color kBand = Color::fromBytes(10, 16, 38, 200);
const Color kPanel = Color::fromBytes(22, 32, 64, 235);
const Color kField = Color::fromBytes(255, 255, 255, 40);
// Colours the arrows of both carousels and also the marker under the match length.
const Color kArrow = Color::fromBytes(70, 157, 244, 230);
const Color kPlay = Color::fromBytes(52, 199, 89);
const Color kHome = Color::fromBytes(255, 149, 0);
// Also passed to the wait screen's slider.
const Color kResume = Color::fromBytes(70, 157, 244);
const Color kQuit = Color::fromBytes(235, 64, 52);
const Color kCaption = Color::fromBytes(190, 210, 255);
const Color kGold = Color::fromBytes(255, 214, 90);

// Offsets count from the middle of the parent with y upwards, so the mode title at 222 stands
// above the mode list at 40.
Placement centre(Vec2 size, Vec2 offset) {
  return Placement::at({0.5f, 0.5f}, size, offset);
}

// A full-screen panel with a picture over its whole area (which also takes the pointer).
GameObject* screenPanel(Transform* parent, const std::string& name, Color backdrop) {
  return UiFactory::panel(parent, name, Placement::fill(), backdrop);
}

// A carousel's viewport: a transparent picture (presses between cells start drags too) that clips.
// It is exactly an odd number of cells wide, so that with the selected cell centred every cell is
// either wholly in view or wholly out of it.
ui::CarouselList* carousel(Transform* parent, const std::string& name, Vec2 offset, Vec2 cellSize,
                           float spacing, int shownCells) {
  // There is one gap fewer than there are cells. The mode list is 5 * 200 + 4 * 20 = 1080 wide and
  // the match-length list 3 * 120 + 2 * 12 = 384. An even shownCells would cut the outer cells in
  // half when one is centred.
  const float width =
      cellSize.x * static_cast<float>(shownCells) + spacing * static_cast<float>(shownCells - 1);
  ui::Image* view = UiFactory::image(parent, name, centre({width, cellSize.y}, offset), Color::clear);
  view->gameObject()->addComponent<ui::RectMask>();
  ui::CarouselList* list = view->gameObject()->addComponent<ui::CarouselList>();
  list->setCellSize(cellSize);
  list->setSpacing(spacing);
  return list;
}

// Gives the four carousel arrows one look; the glyph is the button's own label.
ui::Button* arrow(Transform* parent, const std::string& name, const Placement& p, const std::string& glyph,
                  std::function<void()> onClick) {
  return UiFactory::button(parent, name, p, glyph, kArrow, Color::white, std::move(onClick));
}

}  // namespace

// The order of creation runs from the top band down to the play button, with the scrollers handed
// to the menu as they are completed. The fields are filled after addComponent has returned, so
// MainMenu cannot rely on them in its constructor.
MainMenuParts buildMainMenu(Transform* canvas, std::vector<std::string> modeIcons) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  MainMenuParts parts;
  GameObject* panel = screenPanel(canvas, "MainMenu", kBackdrop);
  Transform* root = panel->transform();
  MainMenu* menu = panel->addComponent<MainMenu>();
  parts.menu = menu;
  // Shared by the nickname, home and play callbacks, each of which does nothing once the menu is
  // gone.
  engine::Handle<MainMenu> self(menu);
  // An empty list selects the drawn pictures; a list with entries is taken as it is, without
  // checking that it has one per mode.
  menu->iconSpriteArray = modeIcons.empty() ? MenuIcons::registerModeIcons() : std::move(modeIcons);

  // Top band: nickname at the left, level bar in the middle, home at the right.
  UiFactory::panel(root, "TopBand", Placement{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 112.0f}, {}},
                   kBand);
  UiFactory::text(root, "NickCaption", Placement::at({0.0f, 1.0f}, {80.0f, 52.0f}, {28.0f, -30.0f}), "昵称",
                  26, kCaption);
  ui::InputField* nick = UiFactory::inputField(root, "NickInputField",
                                               Placement::at({0.0f, 1.0f}, {250.0f, 52.0f}, {112.0f, -30.0f}),
                                               "输入昵称", 26, kField, Color::white);
  nick->setCharacterLimit(12);
  // The edited text is ignored here because the menu holds the field itself through
  // nickInputField.
  nick->onEndEdit.add([self](const std::string&) {
    if (self) self->OnChangeNick();
  });
  menu->nickInputField = nick;
  parts.nickField = nick;

  // Centred 90 units right of the middle, the area covers 493 to 1053 on a screen 1366 wide. That
  // leaves the left side to the nickname and the right side to the home button.
  GameObject* levelArea = GameObject::create("LevelBar", root);
  ui::RectTransform::of(levelArea)->set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {560.0f, 96.0f},
                                        {90.0f, -10.0f});
  UiFactory::text(levelArea->transform(), "LevelCaption", centre({80.0f, 40.0f}, {-300.0f, 12.0f}), "等级",
                  26, kCaption);
  LevelBar bar = LevelBar::build(levelArea->transform());
  // Either label may be null in the result, so the colour is set only where there is one.
  if (bar.currentLevelText) bar.currentLevelText->setColor(kGold);
  if (bar.nextLevelText) bar.nextLevelText->setColor(kGold);
  // The menu receives the separate widgets, not the LevelBar value, which ends with this function.
  menu->levelSlider = bar.levelSlider;
  menu->currentLevelText = bar.currentLevelText;
  menu->nextLevelText = bar.nextLevelText;
  menu->pointLevelText = bar.pointLevelText;
  menu->percentLevelText = bar.percentLevelText;

  parts.homeButton =
      UiFactory::button(root, "HomeButton", Placement::at({1.0f, 1.0f}, {180.0f, 60.0f}, {-28.0f, -26.0f}),
                        "返回主页", kHome, Color::white, [self] {
                          if (self) self->BackHome();
                        });

  // Play mode.
  UiFactory::text(root, "ModeTitle", centre({420.0f, 50.0f}, {0.0f, 222.0f}), "选择模式", 36, Color::white);
  // An empty object of zero size that only carries the scroller. The visible list is its sibling
  // under root, not its child, and is reached through the list field.
  GameObject* modeObject = GameObject::create("ModeScroller", root);
  ui::RectTransform::of(modeObject)
      ->set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  MainScroller* modes = modeObject->addComponent<MainScroller>();
  // Five cells: all four modes stay in view whichever is selected but the first or the last.
  modes->list = carousel(root, "ModeList", {0.0f, 40.0f}, {200.0f, 290.0f}, 20.0f, 5);
  // Runs from -106 down to -130, just under the list, whose lower edge is at -105.
  ui::Text* info = UiFactory::text(root, "ModeInfo", centre({400.0f, 24.0f}, {0.0f, -118.0f}), "", 16,
                                   Color::fromBytes(255, 255, 255, 90));
  // The selector's informational line is for logs and tests, not for the player.
  info->gameObject()->setActive(false);
  modes->infoText = info;
  engine::Handle<MainScroller> modeHandle(modes);
  // Beside the list, never over a cell.
  arrow(root, "ModePrevious", centre({72.0f, 120.0f}, {-590.0f, 40.0f}), "<", [modeHandle] {
    if (modeHandle) modeHandle->previous();
  });
  // The list reaches 540 to either side of the centre. An arrow 72 wide centred at 590 begins at
  // 554, which leaves 14 units between them; a wider cell or more cells would need the arrows
  // moved too.
  arrow(root, "ModeNext", centre({72.0f, 120.0f}, {590.0f, 40.0f}), ">", [modeHandle] {
    if (modeHandle) modeHandle->next();
  });
  menu->scroller = modes;
  parts.modeScroller = modes;

  // Match length.
  UiFactory::text(root, "TimeTitle", centre({420.0f, 40.0f}, {0.0f, -142.0f}), "比赛时长（秒）", 28,
                  kCaption);
  // Same arrangement as the mode scroller: a bare object for the component, with the list and
  // arrows beside it under root.
  GameObject* timeObject = GameObject::create("TimeScroller", root);
  ui::RectTransform::of(timeObject)
      ->set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  MainTextScroller* times = timeObject->addComponent<MainTextScroller>();
  times->list = carousel(root, "TimeList", {0.0f, -194.0f}, {120.0f, 60.0f}, 12.0f, 3);
  // The list's lower edge is at -224 and the marker's top at -226, so the line sits just below the
  // centred cell. The chained calls need the Image that panel puts on its object.
  UiFactory::panel(root, "TimeMarker", centre({124.0f, 4.0f}, {0.0f, -228.0f}), kArrow)
      ->getComponent<ui::Image>()
      ->setRaycastTarget(false);
  engine::Handle<MainTextScroller> timeHandle(times);
  // With the list reaching 192 from the centre and the arrow beginning at 208, the gap is 16
  // units.
  arrow(root, "TimePrevious", centre({56.0f, 56.0f}, {-236.0f, -194.0f}), "<", [timeHandle] {
    if (timeHandle) timeHandle->previous();
  });
  arrow(root, "TimeNext", centre({56.0f, 56.0f}, {236.0f, -194.0f}), ">", [timeHandle] {
    if (timeHandle) timeHandle->next();
  });
  menu->timeScroller = times;
  parts.timeScroller = times;

  // Play.
  ui::Button* play =
      UiFactory::button(root, "PlayButton", Placement::at({0.5f, 0.0f}, {360.0f, 96.0f}, {0.0f, 44.0f}), "",
                        kPlay, Color::white, [self] {
                          if (self) self->OnClickPlay();
                        });
  // The button is created with an empty label because the picture and the caption are placed
  // separately. The menu keeps the picture in iconPlayImage so that it can be changed later.
  ui::Image* icon =
      UiFactory::image(play->transform(), "IconPlayImage",
                       Placement::at({0.0f, 0.5f}, {76.0f, 76.0f}, {14.0f, 0.0f}), Color::white);
  icon->setRaycastTarget(false);
  icon->setPreserveAspect(true);
  menu->iconPlayImage = icon;
  // The caption is 240 wide and moved 40 to the right, so it covers 100 to 340 of the button's 360
  // units and leaves the left end to the picture.
  UiFactory::text(play->transform(), "Text", Placement::at({0.5f, 0.5f}, {240.0f, 80.0f}, {40.0f, 0.0f}),
                  "开始游戏", 42, Color::white);
  parts.playButton = play;
  return parts;
}

// The menu gets the callback and the bar; nothing here advances the bar. An omitted openGameMenu
// is stored as an empty function.
WaitMenuParts buildWaitMenu(Transform* canvas, std::function<void(float)> openGameMenu) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  WaitMenuParts parts;
  GameObject* panel = screenPanel(canvas, "WaitMenu", Color::fromBytes(6, 10, 24, 235));
  Transform* root = panel->transform();
  WaitMenu* menu = panel->addComponent<WaitMenu>();
  menu->openGameMenu = std::move(openGameMenu);
  UiFactory::text(root, "Title", centre({800.0f, 64.0f}, {0.0f, 90.0f}), "正在为你匹配对手…", 46,
                  Color::white);
  ui::Slider* bar = UiFactory::slider(root, "WaitSlider", centre({720.0f, 30.0f}, {0.0f, 0.0f}),
                                      Color::fromBytes(255, 255, 255, 40), kResume, false);
  // The bar only shows progress, so the player must not be able to drag it. Without a transition,
  // being disabled does not alter its look.
  bar->setInteractable(false);
  bar->setTransition(ui::Selectable::Transition::None);
  bar->setValue(0.0f);
  UiFactory::text(root, "Tip", centre({900.0f, 40.0f}, {0.0f, -70.0f}),
                  "小提示：先吞小东西，再去吞比你小的黑洞！", 26, kCaption);
  menu->slider = bar;
  parts.menu = menu;
  parts.bar = bar;
  return parts;
}

// The two buttons differ in their route: resume goes through the menu's CloseMenu, while quit
// calls the given function directly and does not close the prompt itself.
PopupMenuParts buildPopupMenu(Transform* canvas, std::function<void()> quit) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  PopupMenuParts parts;
  GameObject* panel = screenPanel(canvas, "PopupMenu", Color::fromBytes(0, 0, 0, 150));
  Transform* root = panel->transform();
  PopupMenu* menu = panel->addComponent<PopupMenu>();
  // The group sits on the panel's root object, so it covers the backdrop and the dialog together.
  menu->canvasGroup = panel->addComponent<ui::CanvasGroup>();
  GameObject* box = UiFactory::panel(root, "Dialog", centre({580.0f, 330.0f}, {0.0f, 0.0f}), kPanel);
  Transform* b = box->transform();
  UiFactory::text(b, "Title", centre({500.0f, 60.0f}, {0.0f, 100.0f}), "退出比赛？", 42, Color::white);
  UiFactory::text(b, "Message", centre({500.0f, 40.0f}, {0.0f, 30.0f}), "现在退出，本局成绩不会保存。", 26,
                  kCaption);
  engine::Handle<PopupMenu> self(menu);
  // Both buttons are 220 wide and centred 128 from the middle, which leaves 36 units between them
  // and 52 to each side of the 580 wide box.
  parts.resumeButton = UiFactory::button(b, "ResumeButton", centre({220.0f, 72.0f}, {-128.0f, -90.0f}),
                                         "继续游戏", kResume, Color::white, [self] {
                                           if (self) self->CloseMenu();
                                         });
  parts.quitButton = UiFactory::button(b, "QuitButton", centre({220.0f, 72.0f}, {128.0f, -90.0f}), "退出比赛",
                                       kQuit, Color::white, std::move(quit));
  parts.menu = menu;
  return parts;
}

// Copies the links into the component, so the caller's struct may go away afterwards, but the
// objects it points at are not owned here.
TopMenu* buildTopMenu(Transform* parent, const TopMenuLinks& links) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  TopMenu* top = GameObject::create("TopMenu", parent)->addComponent<TopMenu>();
  // The order is kept and null entries are passed on, not filtered out.
  for (GameObject* g : links.menuObjects) top->menuObjectArr.emplace_back(g);
  top->boardMenu = links.boardMenu;
  top->settingsMenu = links.settingsMenu;
  top->skinMenu = links.skinMenu;
  top->mapMenu = links.mapMenu;
  top->shopMenu = links.shopMenu;
  top->gameMenu = links.gameMenu;
  top->videoSkinsParent = links.videoSkinsParent;
  top->isGameDone = links.isGameDone;
  top->leaveMatch = links.leaveMatch;
  return top;
}

}  // namespace frontend
