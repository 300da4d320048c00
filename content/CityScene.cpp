/*
 * Puts the city scene together in one pass: layers and host services, then the world camera and
 * sun, the chosen map, and three canvases in rising order for the stick (0), the match panel (10)
 * and the menus (20). The match controller is the hub: stick, bot names, sun, crown, board and
 * upgrades are handed to it, and menu buttons call back into it. Those callbacks hold handles and
 * test them on each press instead of keeping raw pointers. Order matters, because later steps find
 * earlier objects by name or hang their widgets under menus already built.
 */
#include "content/CityScene.h"

#include <fstream>
#include <sstream>

#include "city/CityLayers.h"
#include "city/CrownTrack.h"
#include "city/GameMenu.h"
#include "city/OccluderFade.h"
#include "city/Unit.h"
#include "city/control_joystick.h"
#include "content/CityAutoplay.h"
#include "content/CityBalance.h"
#include "content/CityHud.h"
#include "content/CityMaps.h"
#include "content/CityMatchReport.h"
#include "content/CityPlayOptions.h"
#include "content/CityRewards.h"
#include "content/CitySidePanels.h"
#include "content/CityUpgrades.h"
#include "content/HostServices.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolders.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/OffScreenIndicator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UiFactory.h"
#include "frontend/BoardMenu.h"
#include "frontend/MainMenu.h"
#include "frontend/MainScroller.h"
#include "frontend/MenuWidgets.h"
#include "frontend/PopupMenu.h"
#include "frontend/SettingsMenu.h"
#include "frontend/SettingsWidgets.h"
#include "frontend/UIScale.h"
#include "frontend/WaitMenu.h"
#include "frontend/WebglScaller.h"
#include "services/AppList.h"
#include "services/AppListUI.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::ui::Placement;
using engine::ui::UiFactory;

// The text is passed on whole and unparsed, since the match controller does the reading; a file
// that fails to open gives an empty string instead of stopping the scene.
std::string loadBotNames() {
  auto path = engine::DataFolders::resourcePath("users.json");
  std::ifstream in;
  if (path) in.open(*path);
  if (!in) {
    engine::Log::warning(
        "city: the bot name list users.json cannot be read; bots are named 游客 and a number");
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

namespace {

void buildWorld() {
  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  // Over the city's centre until the match puts the camera behind the player's hole.
  cam->transform()->setPosition({0.0f, 150.0f, -150.0f});
  // At 45 degrees the view drops one unit for each unit forward, so from height 150 and z -150 it
  // meets the ground at the origin.
  cam->transform()->setEulerAngles({45.0f, 0.0f, 0.0f});
  auto* camera = cam->addComponent<engine::Camera>();
  camera->setFieldOfView(50.0f);
  camera->setClipPlanes(0.5f, 1200.0f);
  camera->setBackgroundColor(Color::fromBytes(142, 204, 240));
  // buildCityScene fetches this component again through the name "Main Camera" to make it watch
  // the crown, so the name and the component belong together.
  cam->addComponent<city::OccluderFade>();

  // The match receives its sun by looking up this exact name; renaming the object here would leave
  // directionalLight without it.
  GameObject* sun = GameObject::create("Directional Light");
  sun->transform()->setEulerAngles({52.0f, -30.0f, 0.0f});
  auto* light = sun->addComponent<engine::Light>();
  light->setShadows(true);
  light->setIntensity(0.85f);
  light->setColor(Color::fromBytes(255, 248, 236));
  engine::Engine::current().system<engine::RenderScene>().setAmbientColor(Color::fromBytes(112, 118, 134));

  // The interface learns where the world camera looks, for the off-screen arrows and the name labels.
  auto& ui = engine::ui::UICamera::current();
  // The main camera is looked up on each call, so a replaced camera is picked up by itself. With
  // none, the answer is the middle of the view at depth -1, which marks the point as behind the
  // viewer.
  ui.setWorldToViewport([](const engine::Vec3& world) {
    const engine::Camera* c = engine::Camera::main();
    return c ? c->worldToViewportPoint(world) : engine::Vec3(0.5f, 0.5f, -1.0f);
  });
  // The same lookup for the rotation, falling back to the identity rotation when there is no main
  // camera.
  ui.setRotation([] {
    const engine::Camera* c = engine::Camera::main();
    return c ? c->transform()->rotation() : engine::Quat(1, 0, 0, 0);
  });
}

// The map the player chose ("mapIndexSelect", brought into 0..3 when the store holds something else);
// the map panel keeps it and swaps it when another map is chosen.
GameObject* buildSelectedMap(int& m) {
  // The shared unit state is reset before the new map's objects exist; the map panel gets the same
  // call as its clearEdibles for later swaps.
  city::Unit::MainReset();
  m = frontend::MainScroller::currentMap();
  // Writes the chosen number to the caller's variable even when the template yields nothing; a
  // null map is then returned unnamed.
  GameObject* map = engine::Engine::current().templates().instantiate(CityMaps::templateName(m));
  if (map) map->setName("map" + std::to_string(m));
  return map;
}

}  // namespace

// Call order is fixed by use: buildWorld precedes the lookups by object name, the main menu
// precedes the buttons parented to it, and the back key's links are filled last, when their menus
// exist.
void buildCityScene() {
  city::CityLayers::define();
  addHostServices();
  buildWorld();
  int builtMap = 0;
  GameObject* cityMap = buildSelectedMap(builtMap);

  // The stick sits on its own canvas under every menu, so buttons keep their presses.
  engine::ui::Canvas* stickCanvas = UiFactory::canvas("StickCanvas", 0);
  city::control_joystick* stick = city::buildJoystick(stickCanvas->transform());

  engine::ui::Canvas* hudCanvas = UiFactory::canvas("HudCanvas", 10);
  city::GameMenu* match = buildCityHud(hudCanvas->transform());
  match->eatFactor = CityBalance::kMatchEatFactor;
  match->joystick = stick;
  match->userJson = loadBotNames();
  match->directionalLight = GameObject::find("Directional Light");
  city::CrownTrack* crown = city::buildCrown();
  match->crownTrack = crown;
  // The crown grows with the hole it hovers over: over the player's, it must not hide it.
  if (GameObject* cam = GameObject::find("Main Camera"))
    if (auto* fade = cam->getComponent<city::OccluderFade>()) fade->watch(crown->gameObject());
  // Callbacks below copy this handle and check get() before use, so a press that comes after the
  // match is gone does nothing.
  engine::Handle<city::GameMenu> matchRef(match);

  engine::ui::Canvas* menuCanvas = UiFactory::canvas("MenuCanvas", 20);
  engine::Transform* menus = menuCanvas->transform();
  frontend::MainMenuParts mainMenu = frontend::buildMainMenu(menus);
  // The promotion widget in the main menu's lower left corner; the list lives with the scene.
  services::AppListUI::build(mainMenu.menu->transform(),
                             Placement::at({0.0f, 0.0f}, {110.0f, 140.0f}, {90.0f, 84.0f}));
  GameObject::create("AppList")->addComponent<services::AppList>();
  frontend::WaitMenuParts wait = frontend::buildWaitMenu(menus, [matchRef](float waitTime) {
    if (city::GameMenu* m = matchRef.get()) m->OpenMenu(waitTime);
  });
  frontend::BoardMenuWidgets board = frontend::buildBoardMenu(menus);
  match->board = board.board;
  // Board and match refer to each other: the match got the board one line earlier, and the board
  // holds the match as a plain component handle.
  board.board->match = engine::Handle<engine::Component>(match);
  match->doubelCoinsButton = board.doubelCoinsButton->gameObject();
  board.doubelCoinsButton->onClick.add([matchRef] {
    if (city::GameMenu* m = matchRef.get()) m->GameOverVideoReward();
  });
  buildCityRewards(match, menus, board.board);
  // Confirming the quit prompt calls the same OnClick as links.leaveMatch further down, so both
  // ways out of a match run the same code.
  frontend::PopupMenuParts popup = frontend::buildPopupMenu(menus, [matchRef] {
    if (city::GameMenu* m = matchRef.get()) m->OnClick();
  });
  // The map and its number must come from the same build, because the map panel adopts them as a
  // pair.
  SidePanels side = buildSidePanels(menus, mainMenu, cityMap, builtMap);
  match->matchSettings = engine::Handle<engine::Component>(side.upgrades);
  match->videoSkins = engine::Handle<engine::Component>(side.skinLink);
  // What a game controller's confirm button presses on each screen.
  mainMenu.playButton->defaultButton = true;
  if (engine::ui::Button* b = board.board->continueButton.get()) b->defaultButton = true;
  popup.resumeButton->defaultButton = true;
  // A pause control on the match screen opens the quit prompt, as the back key does.
  engine::Handle<frontend::PopupMenu> popupRef(popup.menu);
  // Parented to the match panel instead of the menu canvas, so it belongs to the match screen; its
  // handler opens the prompt and does not leave the match itself.
  engine::ui::Button* pause =
      UiFactory::button(match->transform(), "PauseButton", Placement::at({1.0f, 1.0f}, {64, 64}, {-16, -16}),
                        "II", Color{0.08f, 0.10f, 0.16f, 0.55f}, Color::white, [popupRef] {
                          if (frontend::PopupMenu* p = popupRef.get()) p->OpenMenu();
                        });
  // Registers the pause button's rectangle with the off-screen arrow as an area to stay out of.
  match->offScreenArrow->addKeepClear(engine::ui::RectTransform::of(pause->gameObject()));

  // Settings at the main menu's lower right, the coin balance under its top band; the rating prompt
  // over everything. Web and Windows/macOS layouts swap the settings button for the web menu.
  frontend::registerButtonScaleController();
  frontend::SettingsMenuParts settings = frontend::buildSettingsMenu(menus);
  engine::Handle<frontend::SettingsMenu> settingsRef(settings.menu);
  engine::ui::Button* settingsButton =
      UiFactory::button(mainMenu.menu->transform(), "SettingsButton",
                        Placement::at({1.0f, 0.0f}, {170.0f, 64.0f}, {-28.0f, 44.0f}), "设置",
                        Color::fromBytes(70, 157, 244), Color::white, [settingsRef] {
                          if (frontend::SettingsMenu* s = settingsRef.get()) s->OpenMenu();
                        });
  settingsButton->gameObject()->addComponent<frontend::UIScale>();
  frontend::buildCoinCounter(mainMenu.menu->transform(),
                             Placement::at({1.0f, 1.0f}, {200.0f, 52.0f}, {-28.0f, -126.0f}));
  // Shares the settings button's corner and its offset of (-28, 44), so the two would overlap if
  // shown together; the scaller below holds both for that swap.
  engine::GameObject* webMenu = frontend::buildWebMenu(
      mainMenu.menu->transform(), Placement::at({1.0f, 0.0f}, {200.0f, 200.0f}, {-28.0f, 44.0f}));
  auto* scaller = GameObject::create("WebglScaller")->addComponent<frontend::WebglScaller>();
  // One Canvas object serves as both canvas and scaler here, hence the same pointer twice.
  scaller->canvas = menuCanvas;
  scaller->canvasScaler = menuCanvas;
  // The dialog is found by its child name; if the popup has no such child, popupRect keeps its
  // default.
  if (engine::Transform* dialog = popup.menu->transform()->find("Dialog"))
    scaller->popupRect = engine::ui::RectTransform::of(dialog->gameObject());
  scaller->webGLMenu = webMenu;
  scaller->settingsButton = settingsButton->gameObject();
  scaller->shopMenu = side.shop;
  scaller->shopButton = side.shopButton;
  frontend::buildRateMenu(menus);

  frontend::TopMenuLinks links;
  links.settingsMenu = settings.menu->gameObject();
  links.menuObjects = {mainMenu.menu->gameObject(), wait.menu->gameObject(), board.board->gameObject(),
                       popup.menu->gameObject()};
  // Must follow the assignment to menuObjects above: link appends its panels, and assigning
  // afterwards would throw them away.
  side.link(links);
  links.boardMenu = board.board->gameObject();
  links.gameMenu = match->gameObject();
  // A match that no longer exists counts as not done, because the handle is tested before the flag
  // is read.
  links.isGameDone = [matchRef] { return matchRef && matchRef->isGameDone; };
  links.leaveMatch = [matchRef] {
    if (city::GameMenu* m = matchRef.get()) m->OnClick();
  };
  frontend::buildTopMenu(nullptr, links);

  auto* autoplay = GameObject::create("CityAutoplay")->addComponent<CityAutoplay>();
  autoplay->playButton = mainMenu.playButton;
  autoplay->continueButton = board.board->continueButton.get();

  // The report object exists only when the run's options name a file.
  if (const std::string& file = CityPlayOptions::current().reportFile; !file.empty()) {
    auto* report = GameObject::create("CityMatchReport")->addComponent<CityMatchReport>();
    report->path = file;
    report->mapIndex = builtMap;
    // Read afresh at each call, since the player may choose another map after the scene is built,
    // while mapIndex keeps the one built here.
    report->currentMap = [] { return frontend::MainScroller::currentMap(); };
  }
}

}  // namespace content
