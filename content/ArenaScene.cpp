#include "content/ArenaScene.h"

#include <string>

#include "arena/ArenaLayers.h"
#include "arena/AudioManager.h"
#include "arena/CameraFollow.h"
#include "arena/GameManager.h"
#include "arena/InitialLevelManager.h"
#include "arena/ItemSpawnerManager.h"
#include "arena/LeaderboardManager.h"
#include "arena/LevelText.h"
#include "arena/MusicManager.h"
#include "arena/PoolMgr.h"
#include "arena/ProfileManager.h"
#include "arena/ResourcesManager.h"
#include "arena/ResurrectionPanel.h"
#include "arena/RewardManager.h"
#include "arena/SettingManager.h"
#include "arena/SnakeMoveController.h"
#include "arena/SnakeTemplates.h"
#include "arena/UIManager.h"
#include "arena/UniversalLeaderboardManager.h"
#include "arena/VisibilityManager.h"
#include "content/ArenaAutoplay.h"
#include "content/ArenaResources.h"
#include "content/ArenaSounds.h"
#include "content/ArenaSprites.h"
#include "content/ArenaUi.h"
#include "content/HostServices.h"
#include "content/UiSprites.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Ground.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICamera.h"
#include "frontend/LoadingManager.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

// The spawn disc's radius (rivals and items land inside it) and the walls' distance from the centre.
constexpr float kSpawnRadius = 130.0f;
constexpr float kWallDistance = 140.0f;
constexpr float kWallThickness = 4.0f;
constexpr float kWallHeight = 2.5f;

// The components that survive scene loads. Each removes a late copy of itself, so a reload builds them
// again without harm; the profile comes first so it has loaded before anything reads it.
void buildSurvivors() {
  GameObject::create("ProfileManager")->addComponent<arena::ProfileManager>();
  GameObject::create("ResourcesManager")->addComponent<arena::ResourcesManager>();

  // Only the first scene makes the players, so a late copy never sounds before it removes itself.
  // The music player starts the track itself once the stored sound switch is applied.
  if (!arena::MusicManager::instance) {
    GameObject* music = GameObject::create("MusicManager");
    auto* track = music->addComponent<engine::AudioSource>();
    track->setClip(engine::AudioClipLibrary::find(ArenaSounds::backgroundTrack));
    track->setLoop(true);
    track->setVolume(0.45f);
    track->setPlayOnAwake(false);
    music->addComponent<arena::MusicManager>();
  }
  if (!arena::AudioManager::Instance) {
    GameObject* audio = GameObject::create("AudioManager");
    audio->addComponent<engine::AudioSource>()->setPlayOnAwake(false);
    auto* player = audio->addComponent<arena::AudioManager>();
    player->audios = {engine::AudioClipLibrary::find("music/Prop"),
                      engine::AudioClipLibrary::find("music/LevelUp")};
  }
}

void buildView() {
  GameObject* cam = GameObject::create("Main Camera");
  cam->setTag("MainCamera");
  cam->transform()->setPosition({0.0f, 20.0f, -7.0f});
  cam->transform()->setEulerAngles({70.0f, 0.0f, 0.0f});
  auto* camera = cam->addComponent<engine::Camera>();
  camera->setOrthographic(true);
  camera->setOrthographicSize(arena::CameraFollow::kStartSize);
  camera->setClipPlanes(0.3f, 400.0f);
  camera->setBackgroundColor(Color::fromBytes(14, 16, 34));
  cam->addComponent<arena::CameraFollow>();
  cam->addComponent<arena::VisibilityManager>();

  GameObject* sun = GameObject::create("Directional Light");
  sun->transform()->setEulerAngles({60.0f, -25.0f, 0.0f});
  auto* light = sun->addComponent<engine::Light>();
  light->setShadows(true);
  light->setIntensity(0.9f);
  light->setColor(Color::fromBytes(255, 247, 235));
  engine::Engine::current().system<engine::RenderScene>().setAmbientColor(Color::fromBytes(120, 124, 150));

  // The level labels over the snakes learn where the world camera looks.
  auto& ui = engine::ui::UICamera::current();
  ui.setWorldToViewport([](const Vec3& world) {
    const engine::Camera* c = engine::Camera::main();
    return c ? c->worldToViewportPoint(world) : Vec3(0.5f, 0.5f, -1.0f);
  });
  ui.setRotation([] {
    const engine::Camera* c = engine::Camera::main();
    return c ? c->transform()->rotation() : engine::Quat(1, 0, 0, 0);
  });
}

// The floor and the four walls that enclose the spawn disc (tag "Wall", layer "Wall").
void buildArena() {
  GameObject* ground = GameObject::create("Ground");
  auto* g = ground->addComponent<engine::Ground>();
  const float outside = kWallDistance * 2.0f + 120.0f;
  g->setSize({outside, outside});
  g->setColor(Color::fromBytes(150, 150, 170));
  g->setTexture(ArenaSprites::groundTile);
  g->setTextureScale({1.0f / 6.0f, 1.0f / 6.0f});
  // The playing field inside the walls is brighter than the strip outside them.
  GameObject* field = GameObject::create("Field");
  auto* f = field->addComponent<engine::Ground>();
  f->setSize({kWallDistance * 2.0f, kWallDistance * 2.0f});
  f->setColor(Color::white);
  f->setTexture(ArenaSprites::groundTile);
  f->setTextureScale({1.0f / 6.0f, 1.0f / 6.0f});
  field->transform()->setPosition({0.0f, 0.01f, 0.0f});

  GameObject* walls = GameObject::create("Walls");
  const float span = kWallDistance * 2.0f + kWallThickness;
  struct Side {
    const char* name;
    Vec3 position;
    Vec3 size;
  };
  const Side sides[4] = {
      {"WallNorth",
       {0.0f, kWallHeight * 0.5f, kWallDistance + kWallThickness * 0.5f},
       {span, kWallHeight, kWallThickness}},
      {"WallSouth",
       {0.0f, kWallHeight * 0.5f, -kWallDistance - kWallThickness * 0.5f},
       {span, kWallHeight, kWallThickness}},
      {"WallEast",
       {kWallDistance + kWallThickness * 0.5f, kWallHeight * 0.5f, 0.0f},
       {kWallThickness, kWallHeight, span}},
      {"WallWest",
       {-kWallDistance - kWallThickness * 0.5f, kWallHeight * 0.5f, 0.0f},
       {kWallThickness, kWallHeight, span}},
  };
  for (const Side& s : sides) {
    GameObject* w = GameObject::create(s.name, walls->transform());
    w->setTag("Wall");
    w->setLayer(arena::ArenaLayers::Wall);
    w->transform()->setPosition(s.position);
    w->transform()->setLocalScale(s.size);
    w->addComponent<engine::MeshRenderer>(engine::MeshKind::Box)->material().color =
        Color::fromBytes(255, 94, 122);
    w->addComponent<engine::BoxCollider>();
    // A bright cap along the top edge.
    GameObject* cap = GameObject::create("Cap", w->transform());
    cap->transform()->setLocalPosition({0.0f, 0.55f, 0.0f});
    cap->transform()->setLocalScale({1.02f, 0.12f, 1.02f});
    cap->addComponent<engine::MeshRenderer>(engine::MeshKind::Box)->material().color =
        Color::fromBytes(255, 214, 102);
  }
}

// The reward offer survives scene loads with its canvas: the first arena scene builds it, later ones
// find it alive. Its buttons reach the offer through the class-wide instance, never a scene object.
arena::RewardManager* offer(ArenaUi& ui) {
  if (arena::RewardManager* live = arena::RewardManager::Instance) {
    ui.offerPanel = live->RewardPanel.get();
    ui.offerYesButton = live->YesButton.get();
    return live;
  }
  ArenaUi::buildOffer(ui);
  auto* m = ui.rewardCanvas->addComponent<arena::RewardManager>();
  m->RewardPanel = ui.offerPanel;
  m->YesButton = ui.offerYesButton;
  m->RewardText = ui.offerText;
  m->RewardImage = ui.offerImage;
  // In the order the bonuses are bound to: coins, speed, shield, magnet, levels.
  m->RewardInfos = {
      {"Gold", "观看视频，立即获得5000金币！", ArenaSprites::rewardGold, "获得5000金币奖励！"},
      {"Speed", "观看视频，移动速度提升50%！", ArenaSprites::rewardSpeed, "速度提升成功！"},
      {"Shield", "观看视频，获得3秒无敌护盾！", ArenaSprites::rewardShield, "护盾已开启！"},
      {"Magnet", "观看视频，3秒内自动吸取光点！", ArenaSprites::rewardMagnet, "磁铁已开启！"},
      {"Level", "观看视频，立即提升20级！", ArenaSprites::rewardLevel, "等级提升成功！"},
  };
  ui.offerNoButton->onClick.add([] {
    if (arena::RewardManager* r = arena::RewardManager::Instance) r->close(0);
  });
  return m;
}

void loadHome() {
  if (frontend::LoadingManager* l = frontend::LoadingManager::instance) l->Load("Main");
}

// The switchboard of the pop-up panels, and the buttons that open and close them.
arena::UIManager* panels(ArenaUi& ui) {
  auto* m = ui.panelCanvas->addComponent<arena::UIManager>();
  m->leaderboardsPanel = ui.leaderboardsPanel;
  m->settingPanel = ui.settingPanel;
  m->rewardPanel = ui.rewardPanel;
  m->gameOverPanel = ui.gameOverPanel;
  m->resurrectionPanel = ui.resurrectionPanel;
  m->getRewardyes = ui.getRewardyes;
  engine::Handle<arena::UIManager> h(m);
  ui.settingsButton->onClick.add([h] {
    if (h) h->OpenOrCloseSettingPanel(true);
  });
  ui.settingCloseButton->onClick.add([h] {
    if (h) h->OpenOrCloseSettingPanel(false);
  });
  ui.leaderboardButton->onClick.add([h] {
    if (h) h->OpenOrCloseLeaderboards(true);
  });
  ui.leaderboardCloseButton->onClick.add([h] {
    if (h) h->OpenOrCloseLeaderboards(false);
  });
  ui.rewardPanelCloseButton->onClick.add([h] {
    if (h) h->OpenOrCloseRewardPanel(false);
  });
  return m;
}

arena::LeaderboardManager* leaderboard(const ArenaUi& ui) {
  auto* m = GameObject::create("LeaderboardManager")->addComponent<arena::LeaderboardManager>();
  for (const ArenaUi::Row& r : ui.liveRows) {
    m->inGameLeaderboardNameTexts.emplace_back(r.name);
    m->inGameLeaderboardLevelTexts.emplace_back(r.level);
    m->inGameLeaderboardRankImages.emplace_back(r.rankImage);
  }
  for (const ArenaUi::Row& r : ui.endRows) {
    m->endGameLeaderboardNameTexts.emplace_back(r.name);
    m->endGameLeaderboardLevelTexts.emplace_back(r.level);
    m->endGameLeaderboardRankImages.emplace_back(r.rankImage);
  }
  m->ranking = ui.ranking;
  m->level = ui.level;
  m->rankSprite = UiSprites::disc;
  m->newBestMark = ui.newBestMark;
  // The labels over the snakes keep off the match layer's panels.
  arena::LevelText::panels.clear();
  for (GameObject* p : ui.matchPanels)
    if (auto* rt = engine::ui::RectTransform::of(p)) arena::LevelText::panels.emplace_back(rt);
  return m;
}

// The upgrade shop and the balances of the start menu; the upgrade buttons pass their profile key.
void shop(const ArenaUi& ui) {
  auto* m = GameObject::create("InitialLevelManager")->addComponent<arena::InitialLevelManager>();
  m->snakeInitialLevel = ui.upgrades[0].levelText;
  m->snakeSpeedLevel = ui.upgrades[1].levelText;
  m->snakeMagnetLevel = ui.upgrades[2].levelText;
  m->snakeInitialLevelCoin = ui.upgrades[0].priceText;
  m->snakeSpeedLevelCoin = ui.upgrades[1].priceText;
  m->snakeMagnetLevelCoin = ui.upgrades[2].priceText;
  m->mainCoin = ui.mainCoin;
  m->mainDiamond = ui.mainDiamond;
  m->leaderboardCoin = ui.leaderboardCoin;
  m->leaderboardDiamond = ui.leaderboardDiamond;
  engine::Handle<arena::InitialLevelManager> h(m);
  const char* keys[3] = {"snakeInitialLevel", "snakeSpeedLevel", "snakeMagnetLevel"};
  for (int i = 0; i < 3; ++i) {
    const std::string key = keys[i];
    ui.upgrades[static_cast<std::size_t>(i)].button->onClick.add([h, key] {
      if (h) h->Upgrade(key);
    });
  }
}

// The universal leaderboard works out the rank and the achievements when the scene starts, whether
// or not its panel is ever opened.
void ranks(const ArenaUi& ui) {
  auto* m =
      GameObject::create("UniversalLeaderboardManager")->addComponent<arena::UniversalLeaderboardManager>();
  m->playerRankText = ui.playerRankText;
  m->playerScoreText = ui.playerScoreText;
  m->virtualPlayer1RankText = ui.virtualPlayer1RankText;
  m->virtualPlayer1NameText = ui.virtualPlayer1NameText;
  m->virtualPlayer1ScoreText = ui.virtualPlayer1ScoreText;
  m->virtualPlayer2RankText = ui.virtualPlayer2RankText;
  m->virtualPlayer2NameText = ui.virtualPlayer2NameText;
  m->virtualPlayer2ScoreText = ui.virtualPlayer2ScoreText;
  m->rewardButton = ui.rewardButton;
  m->rewardButtonText = ui.rewardButtonText;
  m->rewardtargetLevelText = ui.rewardtargetLevelText;
}

// The components that live on the pop-up panels themselves: each showing restarts them.
void panelParts(const ArenaUi& ui) {
  auto* revive = ui.resurrectionPanel->addComponent<arena::ResurrectionPanel>();
  revive->fillImage = ui.fillImage;
  revive->countdownText = ui.countdownText;
  auto* settings = ui.settingPanel->addComponent<arena::SettingManager>();
  settings->musicToggle = ui.musicToggle;
  settings->vibrateToggle = ui.vibrateToggle;
  engine::Handle<arena::SettingManager> h(settings);
  ui.settingHomeButton->onClick.add([h] {
    if (h) h->BackHome();
  });
}

// The match controller and the buttons that drive it.
void match(ArenaUi& ui) {
  auto* gm = GameObject::create("GameManager")->addComponent<arena::GameManager>();
  gm->spawnRadius = kSpawnRadius;
  gm->resultText = ui.resultTitle;
  gm->coinsPaidText = ui.coinsPaid;
  engine::Handle<arena::GameManager> h(gm);
  ui.startButton->onClick.add([h] {
    if (h) h->GameStart();
  });
  ui.restartButton->onClick.add([h] {
    if (h) h->Restart();
  });
  ui.resurrectionButton->onClick.add([h] {
    if (h) h->Resurrection();
  });
  ui.noResurrectionButton->onClick.add([h] {
    if (h) h->NoResurrection();
  });
  ui.homeButton->onClick.add(loadHome);
  ui.gameOverHomeButton->onClick.add(loadHome);
}

}  // namespace

void buildArenaScene() {
  engine::Engine& e = engine::Engine::current();
  arena::ArenaLayers::define();
  ArenaResources::registerAll(e);
  addHostServices();
  buildSurvivors();
  buildView();
  buildArena();

  ArenaUi ui = ArenaUi::build();
  auto* stick = ui.steeringPanel->addComponent<arena::SnakeMoveController>();
  stick->panelForJoystick = ui.steeringPanel;

  GameObject::create("Enemys");
  GameObject::create("Props");
  // The spawner sits at the centre: its disc is the spawn disc the walls enclose.
  GameObject::create("ItemSpawner")->addComponent<arena::ItemSpawnerManager>()->spawnRadius = kSpawnRadius;

  // The player's snake: a root tagged "Player" whose first child is the head.
  GameObject* player = GameObject::create("Player");
  player->setTag("Player");
  if (GameObject* head = arena::PoolMgr::Instance().Get(arena::kPlayerHead, Vec3(0.0f)))
    head->transform()->setParent(player->transform());

  offer(ui);
  panels(ui);
  panelParts(ui);
  leaderboard(ui);
  shop(ui);
  ranks(ui);
  // After the player's snake, so the rivals' levels are drawn around the player's start level.
  match(ui);

  auto* autoplay = GameObject::create("ArenaAutoplay")->addComponent<ArenaAutoplay>();
  autoplay->mainCanvas = ui.mainCanvas;
  autoplay->offerPanel = ui.offerPanel;
  autoplay->resurrectionPanel = ui.resurrectionPanel;
  autoplay->startButton = ui.startButton;
  autoplay->offerYesButton = ui.offerYesButton;
  autoplay->resurrectionButton = ui.resurrectionButton;
  autoplay->stick = stick;
}

}  // namespace content
