#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "city/BotHole.h"
#include "city/CityLayers.h"
#include "city/CrownTrack.h"
#include "city/GameMenu.h"
#include "city/Hole.h"
#include "city/HoleExit.h"
#include "city/HoleTemplate.h"
#include "city/MapBounds.h"
#include "city/MatchSettings.h"
#include "city/Unit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/OffScreenIndicator.h"
#include "engine/ui/UiFactory.h"
#include "frontend/BoardMenu.h"
#include "services/Constant.h"
#include "tests/common/Fixtures.h"

namespace citytest {

// The match settings a test picks, in place of the main menu's selectors.
class FixedSettings : public engine::Component, public city::MatchSettings {
 public:
  int mode = 0;
  float seconds = 120.0f;
  std::string nick = "Me";
  int gameType() const override { return mode; }
  float gameTime() const override { return seconds; }
  std::string nickname() const override { return nick; }
};

// A small city scene: a fresh engine, an empty in-memory store, the city's physics layers, the hole
// template, a main camera looking down at 45 degrees, and helpers for ground, props, holes and a
// match controller with every widget it drives. The class-wide registries are cleared around each
// test.
class CityTest : public ::testing::Test {
 protected:
  CityTest() {
    city::Hole::MainReset();
    city::Unit::MainReset();
    engine::Random::seed(20261222);
    freshScene(false);
  }

  // Replaces the engine (and with it the scene) by a new one with the template and a camera; the
  // store is emptied unless keepStore.
  void freshScene(bool emptyStore = true) {
    city::Hole::MainReset();
    city::Unit::MainReset();
    e.reset();
    if (emptyStore) store().deleteAll();
    e = std::make_unique<engine::Engine>();
    city::defineHoleTemplate(e->templates());
    engine::GameObject* cam = engine::GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->addComponent<engine::Camera>();
    cam->transform()->setEulerAngles(engine::Vec3(45.0f, 270.0f, 0.0f));
    camera = cam->transform();
  }
  ~CityTest() override {
    e.reset();
    city::Hole::MainReset();
    city::Unit::MainReset();
  }

  engine::SettingsStore& store() { return store_.memory(); }
  engine::MemorySettingsStore& memory() { return store_.memory(); }

  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) e->step(dt);
  }
  void seconds(float s) { frames(static_cast<int>(std::lround(s / 0.02f))); }

  static std::size_t logged(engine::LogLevel level, std::string_view text) {
    const auto& all = engine::Log::entries();
    return static_cast<std::size_t>(std::count_if(all.begin(), all.end(), [&](const engine::LogEntry& l) {
      return l.level == level && l.text.find(text) != std::string::npos;
    }));
  }

  // A 200 x 200 floor whose top is y = 0.
  engine::GameObject* ground() {
    engine::GameObject* g = engine::GameObject::create("ground");
    g->setLayer(city::CityLayers::Ground);
    g->transform()->setPosition(engine::Vec3(0.0f, -0.5f, 0.0f));
    g->addComponent<engine::BoxCollider>()->setSize(engine::Vec3(200.0f, 1.0f, 200.0f));
    return g;
  }

  // An edible box of the given local scale standing on the ground at (x, z), put to sleep as map
  // content is. Its pivot is its base: a unit box collider raised by half its height.
  city::Unit* prop(float x, float z, const engine::Vec3& size, bool physical = true) {
    engine::GameObject* g = engine::GameObject::create("prop");
    g->setLayer(city::CityLayers::Unit);
    g->transform()->setPosition(engine::Vec3(x, 0.0f, z));
    g->transform()->setLocalScale(size);
    g->addComponent<engine::BoxCollider>()->setCenter(engine::Vec3(0.0f, 0.5f, 0.0f));
    if (physical) g->addComponent<engine::Rigidbody>()->sleep();
    return g->addComponent<city::Unit>();
  }

  // A hole from the template at (x, z) with the given x and z scale; it starts on the next frame.
  city::Hole* hole(float x, float z, float width = 1.0f) {
    engine::GameObject* g = e->templates().instantiate("Hole", engine::Vec3(x, 0.0f, z));
    g->transform()->setLocalScale(engine::Vec3(width, 1.0f, width));
    return g->getComponent<city::Hole>();
  }

  // The eleven colours of the city palette.
  static std::vector<engine::Color> palette() {
    std::vector<engine::Color> out;
    for (const char* hex : {"FF2D2DFF", "FB1F9AFF", "D540FFFF", "2A18FFFF", "2291FFFF", "35FF57FF",
                            "F4FF36FF", "FF8231FF", "34FDB2FF", "D0695AFF", "40EFFFFF"})
      out.push_back(*engine::Color::fromHex(hex));
    return out;
  }

  struct Match {
    city::GameMenu* menu = nullptr;
    FixedSettings* settings = nullptr;
    frontend::BoardMenu* board = nullptr;
    city::CrownTrack* crown = nullptr;
    engine::ui::OffScreenIndicator* arrows = nullptr;
  };

  // A match controller that is told the match runs, without the set-up routine.
  Match running(int mode) {
    Match m = match(mode);
    m.menu->gameType = mode;
    m.menu->isStartGame = true;
    return m;
  }

  // A match controller on a panel with `miniRows` leaderboard rows, the results board, the crown,
  // the indicator overlay, the death panel and the settings source; the panel hides itself on the
  // first frame, as in the city scene.
  Match match(int mode = 0, float length = 120.0f, int miniRows = 4) {
    Match m;
    engine::ui::Canvas* canvas = engine::ui::UiFactory::canvas("Canvas");
    engine::Transform* root = canvas->transform();
    using engine::ui::Placement;
    using engine::ui::UiFactory;
    engine::GameObject* panel = UiFactory::panel(root, "GameMenu", Placement::fill(), engine::Color::clear);
    m.menu = panel->addComponent<city::GameMenu>();
    city::GameMenu& g = *m.menu;
    g.playerColorArray = palette();
    g.userJson = R"([{"name":{"title":"mr","first":"勇敢","last":"旅人"}},
                     {"name":{"title":"ms","first":"快乐","last":"星辰"}}])";
    engine::Transform* p = panel->transform();
    auto label = [&](const std::string& name) {
      return UiFactory::text(p, name, Placement::fill(), "", 20, engine::Color::white);
    };
    g.startTimeText = label("startTime");
    g.timeText = label("time");
    for (int i = 0; i < miniRows; ++i) {
      g.nameTextArray.emplace_back(label("name" + std::to_string(i)));
      g.scoreTextArray.emplace_back(label("score" + std::to_string(i)));
    }
    g.percentText = label("percent");
    g.percentSlider =
        UiFactory::slider(p, "percentSlider", Placement::fill(), engine::Color::white, engine::Color::white);
    g.teamSlider =
        UiFactory::slider(p, "teamSlider", Placement::fill(), engine::Color::white, engine::Color::white);
    g.team1Text = label("team1");
    g.team2Text = label("team2");
    g.team1Image = UiFactory::image(p, "team1Image", Placement::fill(), engine::Color::white);
    g.team2Image = UiFactory::image(p, "team2Image", Placement::fill(), engine::Color::white);
    g.miniLeaderboardPanel = UiFactory::panel(p, "mini", Placement::fill(), engine::Color::clear);
    g.scorePanel = UiFactory::panel(p, "scorePanel", Placement::fill(), engine::Color::clear);
    g.percentPanel = UiFactory::panel(p, "percentPanel", Placement::fill(), engine::Color::clear);
    g.teamPanel = UiFactory::panel(p, "teamPanel", Placement::fill(), engine::Color::clear);
    // The in-play overlays are hidden until the results board's closing fade shows them.
    g.scorePanel->setActive(false);
    g.percentPanel->setActive(false);
    g.leaderboardButton = UiFactory::panel(p, "leaderboardButton", Placement::fill(), engine::Color::clear);
    engine::GameObject* death = UiFactory::panel(root, "death", Placement::fill(), engine::Color::black);
    g.deathPanel = death->addComponent<engine::ui::CanvasGroup>();
    death->setActive(false);
    engine::GameObject* layer = UiFactory::panel(root, "indicators", Placement::fill(), engine::Color::clear);
    m.arrows = layer->addComponent<engine::ui::OffScreenIndicator>();
    g.offScreenArrow = m.arrows;
    g.indicatorLayer = layer;
    frontend::BoardMenuWidgets board = frontend::buildBoardMenu(root);
    m.board = board.board;
    g.board = board.board;
    g.doubelCoinsButton = board.doubelCoinsButton->gameObject();
    board.doubelCoinsButton->gameObject()->setActive(false);
    m.crown = city::buildCrown();
    g.crownTrack = m.crown;
    m.settings = engine::GameObject::create("settings")->addComponent<FixedSettings>();
    m.settings->mode = mode;
    m.settings->seconds = length;
    g.matchSettings = m.settings;
    frames(1);
    return m;
  }

  // `n` spawn points 12 units apart on a row.
  void spawns(int n) {
    for (int i = 0; i < n; ++i) {
      engine::GameObject* s = engine::GameObject::create("spawn" + std::to_string(i));
      s->setTag("spawn");
      s->transform()->setPosition(engine::Vec3(static_cast<float>(i) * 12.0f - 40.0f, 0.0f, 30.0f));
    }
  }

  // Opens the match and plays through the countdown: the match runs afterwards.
  void startMatch(const Match& m) {
    m.menu->OpenMenu();
    seconds(4.1f);
    ASSERT_TRUE(m.menu->isStartGame);
  }

  testcommon::QuietLog quiet_;
  testcommon::ScopedMemoryStore store_;
  testcommon::ScopedLayers layers_{city::CityLayers::define};
  engine::Transform* camera = nullptr;
  std::unique_ptr<engine::Engine> e;
};

}  // namespace citytest
