/*
 * Builds the reward side of a city match: the boost buttons and their countdown, the popup for
 * world pickups, the tap panels, the key chest and a component that presses buttons in autoplay
 * runs. buildCityRewards creates and wires the scene objects, registering the pictures and the
 * pickup template only when they are absent. addWorldRewards creates no pickups itself; it lists
 * them on the map's object as data with a sprite, an offset and a callback. Buttons and pickups
 * end in the same three GameReward methods, the buttons through a handle to this scene's reward,
 * the pickups through GameReward::Instance.
 */
#include "content/CityRewards.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "city/CityLayers.h"
#include "city/GameMenu.h"
#include "city/GameReward.h"
#include "city/Hole.h"
#include "city/SelfRotate.h"
#include "content/CityPlayOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/OffScreenIndicator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "frontend/BoardMenu.h"
#include "frontend/ClickRewardPanel.h"
#include "frontend/DeepLinkMgr.h"
#include "frontend/EventManager.h"
#include "frontend/MyScript.h"
#include "frontend/ShowReward.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using engine::ui::Placement;
using engine::ui::UiFactory;

constexpr const char* kSpeedSprite = "city/reward-speed";
constexpr const char* kShieldSprite = "city/reward-shield";
constexpr const char* kGrowSprite = "city/reward-grow";

// Each colour fills both a boost's picture and its button, so the white rim that icon() draws is
// what sets the picture off from the button.
const Color kSpeedColor = Color::fromBytes(255, 140, 40);
const Color kShieldColor = Color::fromBytes(60, 140, 255);
const Color kGrowColor = Color::fromBytes(70, 200, 90);

// A square picture: the colour with a white symbol drawn by `ink(u, v)` (u, v in [-1, 1]).
template <class Ink>
std::vector<std::uint8_t> icon(const Color& c, Ink ink) {
  const int n = 64;
  // Every byte starts at 255, which makes the whole picture opaque white. Only pixels outside the
  // symbol and the rim are then coloured, and alpha is left alone.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n * n * 4), 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Samples at pixel centres: column 0 gives u = 0.5 / 64 * 2 - 1, about -0.984, and column 63
      // gives about 0.984.
      const float u = (x + 0.5f) / n * 2.0f - 1.0f, v = (y + 0.5f) / n * 2.0f - 1.0f;
      // The second test draws the rim. Column 3 has u of about -0.891 and is white, column 4 has
      // about -0.859 and is not, so the rim is four pixels wide.
      const bool white = ink(u, v) || std::max(std::abs(u), std::abs(v)) > 0.88f;
      std::uint8_t* p = &px[static_cast<std::size_t>((y * n + x) * 4)];
      if (!white) p[0] = Color::toByte(c.r), p[1] = Color::toByte(c.g), p[2] = Color::toByte(c.b);
    }
  return px;
}

void registerSprites() {
  auto& lib = engine::Engine::current().system<engine::TextureLibrary>();
  // The first name stands for all three, which are added together, so later scenes do not register
  // them again.
  if (lib.contains(kSpeedSprite)) return;
  // Two chevrons, a ring, a plus.
  lib.add(kSpeedSprite, 64, 64,
          icon(kSpeedColor,
               [](float u, float v) {
                 for (float o : {-0.3f, 0.25f}) {
                   // The leading edge falls back as |v| grows, which bends the stroke into an
                   // arrow. For o = 0.25 it lies at u = 0.6 on the centre line and nears 0.25
                   // towards |v| = 0.5, with the stroke filling the 0.22 behind it.
                   const float edge = o + 0.35f - std::abs(v) * 0.7f;
                   if (u < edge && u > edge - 0.22f && std::abs(v) < 0.5f) return true;
                 }
                 return false;
               }),
          false, true);
  lib.add(kShieldSprite, 64, 64,
          icon(kShieldColor,
               [](float u, float v) {
                 const float d = std::hypot(u, v);
                 return d > 0.42f && d < 0.62f;
               }),
          false, true);
  lib.add(kGrowSprite, 64, 64,
          icon(kGrowColor,
               [](float u, float v) {
                 return (std::abs(u) < 0.14f && std::abs(v) < 0.55f) ||
                        (std::abs(v) < 0.14f && std::abs(u) < 0.55f);
               }),
          false, true);
}

// The world pickup: a spinning picture card over a trigger that only holes see.
GameObject* buildPickup() {
  GameObject* root = GameObject::create("WorldReward");
  root->setLayer(city::CityLayers::Pickup);
  auto* trigger = root->addComponent<engine::SphereCollider>();
  trigger->setRadius(2.4f);
  trigger->setCenter({0.0f, 0.5f, 0.0f});
  trigger->setTrigger(true);
  root->addComponent<city::SelfRotate>()->speed = 90.0f;
  // The card is a child of its own, so it turns with the root while its stretched scale leaves the
  // trigger on the root unchanged.
  GameObject* card = GameObject::create("card", root->transform());
  card->transform()->setLocalPosition({0.0f, 2.4f, 0.0f});
  card->transform()->setLocalScale({2.6f, 2.6f, 0.35f});
  auto* mr = card->addComponent<engine::MeshRenderer>(engine::MeshKind::Box);
  // No sprite is chosen here, since one template serves all three rewards; each entry made by
  // addWorldRewards names its own.
  mr->setSharedMaterial(engine::Material::create("city-reward", Color::white, false));
  mr->setCastShadows(true);
  return root;
}

// Presses what a player would: a boost button now and then during the match, and the popup's claim
// button a moment after a pickup offered itself.
class CityRewardAutoplay : public engine::Component {
 public:
  // Handles are resolved at each use, and one that yields null skips the step that needs it.
  engine::Handle<city::GameMenu> match;
  std::array<engine::Handle<engine::ui::Button>, 3> boosts;
  engine::Handle<GameObject> popup;
  engine::Handle<engine::ui::Button> claim;
  static constexpr float firstBoostAt = 8.0f;
  static constexpr float boostEvery = 25.0f;
  static constexpr float claimAfter = 0.6f;
  // The growth boost is taken only by a hole narrower than this (half the growth cap).
  static constexpr float growBelow = city::Hole::kGrowthCap * 0.5f;

  void update() override {
    if (!CityPlayOptions::current().autoplay) return;
    city::GameMenu* m = match.get();
    if (!m || !m->isStartGame || m->isGameDone) return;
    const float now = engine::Time::time();
    // A negative value means not set yet. The wait for the first boost runs from the first update
    // that finds the match under way.
    if (startedAt_ < 0.0f) startedAt_ = now;
    // Slot n is due 8 + 25n seconds after that: at 8, 33, 58 and so on. pressed_ is both the slot
    // number and, modulo 3, the choice of boost.
    if (now - startedAt_ >= firstBoostAt + boostEvery * static_cast<float>(pressed_)) {
      // Growing past the cap only widens the hole beyond what the camera can frame: a player who is
      // already wide takes the next boost instead.
      if (pressed_ % 3 == city::GameReward::BecomeBig && playerWidth() >= growBelow) ++pressed_;
      if (engine::ui::Button* b = boosts[static_cast<std::size_t>(pressed_ % 3)].get()) {
        engine::Log::info("autoplay: boost " + std::string(city::GameReward::kIndNames[pressed_ % 3]));
        b->click();
      }
      // Counted even when the button is gone, so the schedule moves on. A skipped growth boost
      // uses up a slot too: at 58 seconds pressed_ goes from 2 to 3, speed is pressed, and the
      // count of 4 puts the next press at 108 instead of 83.
      ++pressed_;
    }
    GameObject* p = popup.get();
    if (p && p->activeInHierarchy()) {
      if (popupAt_ < 0.0f) popupAt_ = now;
      // The popup has to stay visible for the whole wait, because hiding it resets popupAt_. If it
      // is still open after the press, the wait starts over and it is pressed again.
      if (now - popupAt_ >= claimAfter) {
        popupAt_ = -1.0f;
        engine::Log::info("autoplay: claim the pickup");
        if (engine::ui::Button* b = claim.get()) b->click();
      }
    } else {
      popupAt_ = -1.0f;
    }
  }

 private:
  float playerWidth() const {
    const city::GameMenu* m = match.get();
    const city::Hole* h = m ? m->playerHole() : nullptr;
    // Without a player hole the width reads as 0, which counts as narrow, so the growth boost is
    // not passed over.
    return h ? h->transform()->localScale().x : 0.0f;
  }

  float startedAt_ = -1.0f;
  float popupAt_ = -1.0f;
  int pressed_ = 0;
};

// A tap panel for one orientation, hidden until the timer shows it.
GameObject* tapPanel(Transform* menus, const std::string& name, engine::Vec2 size) {
  GameObject* panel =
      UiFactory::panel(menus, name, Placement::at({0.5f, 0.5f}, size), Color{0.05f, 0.07f, 0.12f, 0.9f});
  auto* tap = panel->addComponent<frontend::ClickRewardPanel>();
  UiFactory::text(panel->transform(), "Title", Placement::at({0.5f, 1.0f}, {size.x, 50}, {0, -40}),
                  "快速点击领取奖励", 30, Color::white);
  UiFactory::image(panel->transform(), "Bar", Placement::at({0.5f, 0.5f}, {size.x - 80, 26}, {0, 30}),
                   Color{1, 1, 1, 0.2f});
  engine::ui::Image* fill = UiFactory::image(
      panel->transform(), "Fill", Placement::at({0.5f, 0.5f}, {size.x - 80, 26}, {0, 30}), kSpeedColor);
  // Bar and Fill share one rectangle. The fill starts at 0, so only the pale bar shows until the
  // panel component, which receives the image as sliderValue, raises it.
  fill->setType(engine::ui::Image::Type::Filled);
  fill->setFillMethod(engine::ui::Image::FillMethod::Horizontal);
  fill->setFillAmount(0.0f);
  tap->sliderValue = fill;
  engine::ui::Button* b =
      UiFactory::button(panel->transform(), "Tap", Placement::at({0.5f, 0.0f}, {220, 70}, {0, 70}), "点击",
                        kSpeedColor, Color::white);
  tap->clickBtn = b;
  tap->playAnim = b->gameObject();
  // The callback keeps a raw pointer to the panel's component, so this button must not outlive the
  // panel it sits in.
  UiFactory::button(panel->transform(), "Close", Placement::at({1.0f, 1.0f}, {48, 48}, {-10, -10}), "X",
                    Color{1, 1, 1, 0.15f}, Color::white, [tap] { tap->ClosePanel(); });
  panel->setActive(false);
  return panel;
}

}  // namespace

// match and menus must be valid, as both are used without a test; board may be null. The reward
// returned is also stored in match->gameReward. The pictures are registered first because the
// button icons further down refer to them by name.
city::GameReward* buildCityRewards(city::GameMenu* match, Transform* menus, frontend::BoardMenu* board) {
  registerSprites();
  engine::Engine& e = engine::Engine::current();
  if (!e.templates().has("WorldReward")) e.templates().define("WorldReward", buildPickup);

  // Each manager is created only while its static instance is null; otherwise the existing one is
  // used again.
  if (!frontend::EventManager::instance)
    GameObject::create("EventManager")->addComponent<frontend::EventManager>();
  frontend::DeepLinkMgr* timer = frontend::DeepLinkMgr::instance;
  if (!timer) timer = GameObject::create("DeepLinkMgr")->addComponent<frontend::DeepLinkMgr>();
  GameObject* tapL = tapPanel(menus, "ClickRewardPanel_L", {620, 320});
  GameObject* tapP = tapPanel(menus, "ClickRewardPanel_P", {420, 520});
  // The timer outlives the scene; every new city scene hands it its own panels.
  timer->rewardPanelTemplate = {tapL, tapP};

  Transform* p = match->transform();
  auto* reward = GameObject::create("GameReward")->addComponent<city::GameReward>();
  match->gameReward = reward;

  // Down the right edge, at mid height: the hole sits in the middle of the screen and the stick
  // under the left thumb; the pause button keeps the top right corner.
  struct BoostButton {
    const char* name;
    const char* label;
    Color color;
    // A member pointer lets one loop wire every button to its own reward method.
    void (city::GameReward::*op)();
  };
  // The order matters beyond the layout: the loop picks the sprite by index, and autoplay uses the
  // same index for its buttons and for kIndNames.
  const std::array<BoostButton, 3> boostButtons{
      {{"SpeedButton", "加速", kSpeedColor, &city::GameReward::SpeedReward},
       {"NoKilledButton", "无敌", kShieldColor, &city::GameReward::NoKilledReward},
       {"BecomeBigButton", "变大", kGrowColor, &city::GameReward::BecomeBigReward}}};
  // The click callbacks look the reward up through this handle on each press, so a press after it
  // is gone does nothing.
  engine::Handle<city::GameReward> ref(reward);
  std::array<engine::Handle<engine::ui::Button>, 3> buttons;
  for (std::size_t i = 0; i < boostButtons.size(); ++i) {
    const BoostButton s = boostButtons[i];
    // Gives 100, 4 and -92 from mid height. Steps of 96 with buttons 78 high leave a gap of 18
    // between them.
    const float y = 100.0f - 96.0f * static_cast<float>(i);
    engine::ui::Button* b = UiFactory::button(p, s.name, Placement::at({1.0f, 0.5f}, {132, 78}, {-20, y}), "",
                                              s.color, Color::white);
    UiFactory::image(b->transform(), "Icon", Placement::at({0.0f, 0.5f}, {44, 44}, {10, 6}), Color::white,
                     i == 0   ? kSpeedSprite
                     : i == 1 ? kShieldSprite
                              : kGrowSprite);
    UiFactory::text(b->transform(), "Label", Placement::at({1.0f, 0.5f}, {72, 36}, {-6, 10}), s.label, 26,
                    Color::white);
    UiFactory::text(b->transform(), "Video", Placement::at({1.0f, 0.5f}, {80, 24}, {-2, -20}), "看视频", 16,
                    Color{1, 1, 1, 0.85f});
    // op is copied into the callback because s ends with this pass of the loop.
    b->onClick.add([ref, op = s.op] {
      if (city::GameReward* r = ref.get()) (r->*op)();
    });
    buttons[i] = b;
    // The arrows keep off the boost buttons too: an arrow over one hides its price and takes its taps.
    if (engine::ui::OffScreenIndicator* arrows = match->offScreenArrow.get())
      arrows->addKeepClear(engine::ui::RectTransform::of(b->gameObject()));
  }
  // The offset of 4 matches the second button's y, so the countdown stands level with the shield
  // boost. The buttons reach 152 in from the edge (20 margin plus 132 width), and -160 keeps the
  // text clear of them.
  engine::ui::Text* countdown = UiFactory::text(
      p, "NoKilledText", Placement::at({1.0f, 0.5f}, {70, 60}, {-160, 4}), "", 44, kShieldColor);
  reward->noKilledText = countdown;

  // The popup that offers a world pickup, in the upper part of the screen above the hole.
  GameObject* window = UiFactory::panel(p, "RewardPopup", Placement::at({0.5f, 0.5f}, {520, 170}, {0, 190}),
                                        Color{0.05f, 0.07f, 0.12f, 0.85f});
  auto* popup = window->addComponent<frontend::MyScript>();
  popup->mode = frontend::Mode::Popup;
  popup->text = UiFactory::text(window->transform(), "Message",
                                Placement::at({0.5f, 1.0f}, {500, 60}, {0, -16}), "", 26, Color::white);
  // The claim button gets no callback here. It is handed to the popup component and, further down,
  // to autoplay, so both work with the same button.
  engine::ui::Button* claim =
      UiFactory::button(window->transform(), "Claim", Placement::at({0.5f, 0.0f}, {200, 60}, {0, 20}), "领取",
                        Color::fromBytes(255, 196, 40), Color::fromBytes(60, 40, 0));
  popup->button = claim;
  // Closing only hides the window, so the same popup can be shown again for a later pickup.
  UiFactory::button(window->transform(), "Close", Placement::at({1.0f, 1.0f}, {40, 40}, {-8, -8}), "X",
                    Color{1, 1, 1, 0.15f}, Color::white, [w = engine::Handle<GameObject>(window)] {
                      if (GameObject* g = w.get()) g->setActive(false);
                    });

  // The unlock-key chest, offered on the results board.
  GameObject* chestRoot = GameObject::create("ShowReward", menus);
  // The component sits on an object beside the panel, not on the panel, so hiding the panel leaves
  // the component's own object active.
  auto* chest = chestRoot->addComponent<frontend::ShowReward>();
  GameObject* chestPanel =
      UiFactory::panel(menus, "ShowRewardPanel", Placement::fill(), Color{0, 0, 0, 0.6f});
  UiFactory::text(chestPanel->transform(), "Title", Placement::at({0.5f, 0.5f}, {600, 60}, {0, 180}),
                  "解锁钥匙宝箱", 40, Color::white);
  GameObject* closed =
      UiFactory::image(chestPanel->transform(), "HandClose", Placement::at({0.5f, 0.5f}, {180, 140}, {0, 40}),
                       Color::fromBytes(150, 96, 40))
          ->gameObject();
  GameObject* opened =
      UiFactory::image(chestPanel->transform(), "HandOpen", Placement::at({0.5f, 0.5f}, {180, 160}, {0, 50}),
                       Color::fromBytes(255, 210, 60))
          ->gameObject();
  // The closed and the open picture overlap, so the open one starts hidden. The chest component
  // receives both below.
  opened->setActive(false);
  engine::Handle<frontend::ShowReward> chestRef(chest);
  UiFactory::button(chestPanel->transform(), "Open", Placement::at({0.5f, 0.5f}, {220, 66}, {-130, -110}),
                    "打开宝箱", Color::fromBytes(255, 170, 40), Color::white, [chestRef] {
                      if (frontend::ShowReward* c = chestRef.get()) c->OpenReward();
                    });
  UiFactory::button(chestPanel->transform(), "Video", Placement::at({0.5f, 0.5f}, {220, 66}, {130, -110}),
                    "看视频领两把", Color::fromBytes(60, 140, 255), Color::white, [chestRef] {
                      if (frontend::ShowReward* c = chestRef.get()) c->TKVideoOpendYes();
                    });
  chest->ShowRewardPanel = chestPanel;
  chest->HandOpen = opened;
  chest->HandClose = closed;
  chestPanel->setActive(false);
  // The chest panel starts hidden, and this button is what shows it. With a null board the panel
  // is still built but gets no such button.
  if (board) {
    engine::Handle<GameObject> panelRef(chestPanel);
    UiFactory::button(board->transform(), "ChestButton", Placement::at({0.0f, 0.0f}, {150, 60}, {30, 30}),
                      "宝箱", Color::fromBytes(255, 170, 40), Color::white, [panelRef] {
                        if (GameObject* g = panelRef.get()) g->setActive(true);
                      });
  }

  // In the popup and the boost buttons, only graphics on an object with a Button go on taking
  // taps. A tap on a boost's icon or label thus reaches the button itself, and one on the popup's
  // background passes to what lies behind. These loops have to follow the building of both, since
  // a graphic added later would be missed.
  for (GameObject* root : {window})
    for (auto* g : root->getComponentsInChildren<engine::ui::Graphic>(true))
      if (!g->gameObject()->getComponent<engine::ui::Button>()) g->setRaycastTarget(false);
  for (auto& b : buttons)
    for (auto* g : b->gameObject()->getComponentsInChildren<engine::ui::Graphic>(true))
      if (!g->gameObject()->getComponent<engine::ui::Button>()) g->setRaycastTarget(false);
  // The countdown hangs directly under the match's transform, outside the trees walked above, so
  // it is switched off separately.
  countdown->setRaycastTarget(false);

  // Created in every run; its update returns at once unless autoplay was asked for.
  auto* autoplay = GameObject::create("CityRewardAutoplay")->addComponent<CityRewardAutoplay>();
  autoplay->match = match;
  autoplay->boosts = buttons;
  autoplay->popup = window;
  autoplay->claim = claim;
  return reward;
}

// Meant to be called once per map copy: each call adds another list component, so a second call on
// the same root would list the three pickups twice.
void addWorldRewards(int mapIndex, Transform* mapRoot) {
  struct Pickup {
    const char* name;
    const char* sprite;
    Vec3 offset;
    void (city::GameReward::*op)();
  };
  // Along the streets from the start (the spawn points stand on crossings), one of each reward.
  const float d = 22.0f + 4.0f * static_cast<float>(mapIndex % 2);
  // d is 22 on even map numbers and 26 on odd ones. The pickups lie towards +x, +z and -x, which
  // leaves the -z side without one.
  const std::array<Pickup, 3> pickups{
      {{"加速", kSpeedSprite, {d, 0, 0}, &city::GameReward::SpeedReward},
       {"无敌", kShieldSprite, {0, 0, d}, &city::GameReward::NoKilledReward},
       {"变大", kGrowSprite, {-d, 0, 0}, &city::GameReward::BecomeBigReward}}};
  auto* list = mapRoot->gameObject()->addComponent<city::WorldRewardList>();
  for (const Pickup& p : pickups) {
    city::WorldData w;
    w.name = p.name;
    w.XOffest = p.offset.x;
    w.YOffest = p.offset.y;
    w.ZOffest = p.offset.z;
    w.sprite = p.sprite;
    // The reward is looked up when the event fires, not captured here, so the map's list can be
    // filled before any GameReward exists. With no instance at that moment the event does nothing.
    w.rewardEvent.add([op = p.op] {
      if (city::GameReward* r = city::GameReward::Instance) (r->*op)();
    });
    list->worldData.push_back(std::move(w));
  }
}

}  // namespace content
