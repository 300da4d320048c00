/*
 * Builds the settings panel, the rating prompt, the coin counter and the web menu as trees of UI
 * objects. Buttons go through one local helper, and handlers that act on a component reach it
 * through a handle or a lookup at click time and test the result, so a click without a target does
 * nothing. The star and coin pictures are painted from coverage functions and are registered by
 * ensureSprites before an image names them. registerButtonScaleController stands apart from the
 * builders and fills the shared controller library.
 */
#include "frontend/SettingsWidgets.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/AnimatorControllerLibrary.h"
#include "engine/render/TextureLibrary.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/ButtonScaleEff.h"
#include "frontend/Coins.h"
#include "frontend/LocalizationManager.h"
#include "frontend/PanelStyle.h"
#include "frontend/RateMenu.h"
#include "frontend/SettingsMenu.h"
#include "frontend/StarUIEfect.h"
#include "frontend/UIRotate.h"
#include "frontend/UIScale.h"
#include "frontend/WebglScaller.h"

namespace frontend {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
namespace ui = engine::ui;
using ui::Placement;
using ui::UiFactory;

namespace {

const Color kPanel = Color::fromBytes(22, 32, 64, 240);
// Captions, links and the rating's green are the panels' shared colours.
const Color kCaption = PanelStyle::kCaption;
const Color kLink = PanelStyle::kBack;
const Color kQuiet = Color::fromBytes(92, 104, 138);
const Color kGold = Color::fromBytes(255, 204, 64);
const Color kRate = PanelStyle::kBuy;

constexpr const char* kStarSprite = "settings/star";
constexpr const char* kCoinSprite = "settings/coin";

// Even-odd test: each edge crossed by a ray from (x, y) towards larger x flips the answer. j
// trails i and starts at the last point, which closes the outline; an empty outline gives false
// because the loop body never runs.
bool inside(const std::vector<Vec2>& poly, float x, float y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2& a = poly[i];
    const Vec2& b = poly[j];
    // The first half holds only when the edge's ends lie on different sides of y, so horizontal
    // edges are skipped and the division by b.y - a.y never sees zero.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// White pictures (tinted by the image colour), registered once per engine and painted when first
// drawn: a five-pointed star and a coin with a rim. Four samples per pixel smooth the edges.
template <class Coverage>
std::vector<std::uint8_t> paintSprite(int n, Coverage coverage) {
  // Four bytes per pixel, row by row. coverage(x, y) returns a pair: how far the sample is
  // covered, then its brightness.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 4, 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float a = 0.0f, shade = 0.0f;
      for (int s = 0; s < 4; ++s) {
        // s walks a 2 x 2 grid inside the pixel: for pixel (10, 20), s = 3 samples (10.75, 20.75).
        const auto [c, l] = coverage(x + 0.25f + 0.5f * (s % 2), y + 0.25f + 0.5f * (s / 2));
        a += c;
        shade += l;
      }
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(n) + x) * 4];
      const auto v = static_cast<std::uint8_t>(255.0f * (a > 0.0f ? shade / a : 1.0f));
      p[0] = p[1] = p[2] = v;
      // Alpha is the covered share of the four samples: two hits give 255 * 2 / 4 = 127.5, cut to
      // 127.
      p[3] = static_cast<std::uint8_t>(255.0f * a / 4.0f);
    }
  return px;
}

void ensureSprites() {
  auto& library = engine::Engine::current().system<engine::TextureLibrary>();
  // Both pictures are added in the same call, so finding the star means the coin is there too.
  if (library.contains(kStarSprite)) return;
  constexpr int kN = 96;
  library.addPainted(
      kStarSprite, kN, kN,
      [] {
        std::vector<Vec2> star;
        for (int k = 0; k < 10; ++k) {
          const float a = -1.5707963f + static_cast<float>(k) * 0.6283185f;
          const float r = (k % 2 == 0) ? 46.0f : 19.0f;
          // Ten points 36 degrees apart alternate between radius 46 (tips) and 19 (notches). k = 0
          // is the tip at (48, 4), and the lowest tips reach y of about 87, so the star fits the
          // 96-pixel square.
          star.emplace_back(48.0f + r * std::cos(a), 50.0f + r * std::sin(a));
        }
        // Capturing star by reference works because paintSprite finishes its sampling before it
        // returns, while star still exists.
        return paintSprite(kN, [&](float x, float y) {
          return std::pair<float, float>{inside(star, x, y) ? 1.0f : 0.0f, 1.0f};
        });
      },
      false);
  library.addPainted(
      kCoinSprite, kN, kN,
      [] {
        return paintSprite(kN, [](float x, float y) {
          // The radius of 44 around the centre (48, 48) leaves a 4-pixel clear margin for the
          // smoothed edge.
          const float d = std::hypot(x - 48.0f, y - 48.0f);
          if (d > 44.0f) return std::pair<float, float>{0.0f, 0.0f};
          // A darker rim and a darker inner ring read as a coin at any size.
          const bool rim = d > 37.0f || (d > 25.0f && d < 29.0f);
          return std::pair<float, float>{1.0f, rim ? 0.78f : 1.0f};
        });
      },
      false);
}

// The font size is set afterwards on the factory button's child named "Text"; without that child
// or its Text component the size stays as it was. Builders below find labels by the same child
// name.
ui::Button* button(Transform* parent, const std::string& name, const Placement& p, const std::string& label,
                   Color colour, std::function<void()> onClick, int fontSize = 28) {
  ui::Button* b = UiFactory::button(parent, name, p, label, colour, Color::white, std::move(onClick));
  if (ui::Text* t = b->gameObject()->transform()->find("Text")
                        ? b->gameObject()->transform()->find("Text")->gameObject()->getComponent<ui::Text>()
                        : nullptr)
    t->setFontSize(fontSize);
  return b;
}

}  // namespace

SettingsMenuParts buildSettingsMenu(Transform* canvas) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  SettingsMenuParts parts;
  GameObject* panel =
      UiFactory::panel(canvas, "SettingsMenu", Placement::fill(), Color::fromBytes(0, 0, 0, 150));
  SettingsMenu* menu = panel->addComponent<SettingsMenu>();
  menu->canvasGroup = panel->addComponent<ui::CanvasGroup>();
  // The click handlers outlive this function, so they keep a handle and ask it for the menu on
  // each click instead of holding the raw pointer.
  engine::Handle<SettingsMenu> self(menu);
  GameObject* box = UiFactory::panel(panel->transform(), "Dialog",
                                     PanelStyle::centre({520.0f, 560.0f}, {0.0f, 0.0f}), kPanel);
  Transform* b = box->transform();
  UiFactory::text(b, "Title", PanelStyle::centre({440.0f, 60.0f}, {0.0f, 232.0f}), "设置", 40, Color::white);

  struct Row {
    const char* name;
    const char* label;
    void (SettingsMenu::*click)();
  };
  // The order here is the order on screen, top to bottom. A further row also pushes the language
  // row down by 68, towards the close button at -214.
  const Row rows[] = {
      {"TryOtherGamesButton", "更多游戏", &SettingsMenu::OnClickTryOtherGames},
      {"RateButton", "给我们评分", &SettingsMenu::OnClickRate},
      {"PrivacyButton", "隐私政策", &SettingsMenu::OnClickPrivacy},
      {"TermsButton", "用户协议", &SettingsMenu::OnClickTerms},
  };
  float y = 150.0f;
  for (const Row& row : rows) {
    // Copied out because row refers to the local array, which is gone by the time a click arrives;
    // the lambda keeps the member pointer by value.
    auto click = row.click;
    button(b, row.name, PanelStyle::centre({400.0f, 58.0f}, {0.0f, y}), row.label, kLink, [self, click] {
      if (SettingsMenu* m = self.get()) (m->*click)();
    });
    // The 58-high buttons land at 150, 82, 14 and -54 with gaps of 10, and y ends at -122, where
    // the language row goes.
    y -= 68.0f;
  }

  GameObject* language = GameObject::create("LanguageRow", b);
  ui::RectTransform::of(language)->set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400.0f, 58.0f}, {0.0f, y});
  UiFactory::text(language->transform(), "Caption", Placement::at({0.0f, 0.5f}, {150.0f, 58.0f}), "语言", 28,
                  kCaption, ui::TextAnchor::MiddleLeft);
  // "中文" is a fixed starting label, not read from the current language; the menu gets the label
  // through languageText below.
  parts.languageButton = button(language->transform(), "LanguageButton",
                                Placement::at({1.0f, 0.5f}, {220.0f, 58.0f}), "中文", kQuiet, [self] {
                                  if (SettingsMenu* m = self.get()) m->OnClickLanguage();
                                });
  // The row is built without checking the platform. The menu gets the whole row as well as the
  // label, so caption and button can be handled as one object.
  menu->languageRow = language;
  if (Transform* t = parts.languageButton->transform()->find("Text"))
    menu->languageText = t->gameObject()->getComponent<ui::Text>();

  parts.closeButton =
      button(b, "CloseButton", PanelStyle::centre({220.0f, 64.0f}, {0.0f, -214.0f}), "关闭", kQuiet, [self] {
        if (SettingsMenu* m = self.get()) m->CloseMenu();
      });
  parts.menu = menu;
  return parts;
}

RateMenuParts buildRateMenu(Transform* canvas) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  ensureSprites();
  RateMenuParts parts;
  GameObject* panel = UiFactory::panel(canvas, "RateMenu", Placement::fill(), Color::fromBytes(0, 0, 0, 160));
  RateMenu* menu = panel->addComponent<RateMenu>();
  menu->canvasGroup = panel->addComponent<ui::CanvasGroup>();
  engine::Handle<RateMenu> self(menu);
  GameObject* box = UiFactory::panel(panel->transform(), "Dialog",
                                     PanelStyle::centre({600.0f, 440.0f}, {0.0f, -10.0f}), kPanel);
  Transform* b = box->transform();

  // Five stars, the middle one larger and punched when the prompt opens.
  for (int i = 0; i < 5; ++i) {
    // Centres are 86 apart, from -172 to 172. The middle star spans -48 to 48 and its neighbours
    // begin at 54, so enlarging it by more than 12 makes them overlap.
    const float size = i == 2 ? 96.0f : 64.0f;
    ui::Image* star =
        UiFactory::image(b, "Star" + std::to_string(i),
                         PanelStyle::centre({size, size}, {(i - 2) * 86.0f, 160.0f}), kGold, kStarSprite);
    star->setRaycastTarget(false);
    if (i == 2)
      star->gameObject()->addComponent<StarUIEfect>();
    else
      star->gameObject()->addComponent<UIScale>();
  }
  UiFactory::text(b, "Title", PanelStyle::centre({540.0f, 56.0f}, {0.0f, 70.0f}), "喜欢这个游戏吗？", 38,
                  Color::white);
  UiFactory::text(b, "Message", PanelStyle::centre({540.0f, 44.0f}, {0.0f, 18.0f}),
                  "给我们一个好评，支持我们做得更好！", 24, kCaption);
  parts.rateButton = button(
      b, "RateButton", PanelStyle::centre({300.0f, 72.0f}, {0.0f, -66.0f}), "去评分", kRate,
      [self] {
        if (RateMenu* m = self.get()) m->OnClickRate();
      },
      32);
  parts.rateButton->gameObject()->addComponent<ButtonScaleEff>();
  // This button and the next mirror each other at x = -124 and 124; being 220 wide, they leave 28
  // between them.
  parts.laterButton = button(
      b, "LaterButton", PanelStyle::centre({220.0f, 56.0f}, {-124.0f, -170.0f}), "以后再说", kQuiet,
      [self] {
        if (RateMenu* m = self.get()) m->OnClickLater();
      },
      24);
  parts.neverButton = button(
      b, "NeverButton", PanelStyle::centre({220.0f, 56.0f}, {124.0f, -170.0f}), "不再提醒", kQuiet,
      [self] {
        if (RateMenu* m = self.get()) m->OnClickNever();
      },
      24);
  parts.menu = menu;
  return parts;
}

Coins* buildCoinCounter(Transform* parent, const Placement& p) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  ensureSprites();
  GameObject* root = UiFactory::panel(parent, "Coins", p, Color::fromBytes(10, 16, 38, 200));
  root->getComponent<ui::Image>()->setRaycastTarget(false);
  // The coin is a square 6 units short of the panel at top and bottom, so p must carry a height
  // above 12. A height of 52 gives a side of 40.
  const float side = p.size.y - 12.0f;
  ui::Image* coin = UiFactory::image(
      root->transform(), "Coin", Placement::at({0.0f, 0.5f}, {side, side}, {8.0f, 0.0f}), kGold, kCoinSprite);
  coin->setRaycastTarget(false);
  coin->gameObject()->addComponent<UIRotate>()->time = 2.4f;
  Coins* coins = root->addComponent<Coins>();
  // The text stretches with the panel: its left edge lies at side + 16 and its right edge 8 from
  // the panel's right. For side 40 the size offset is -64 and the shift 24, so the text starts at
  // 56, clear of the coin.
  coins->CoinsText = UiFactory::text(
      root->transform(), "CoinsText",
      Placement{
          {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-(side + 24.0f), 0.0f}, {(side + 8.0f) * 0.5f, 0.0f}},
      "0", 28, kGold, ui::TextAnchor::MiddleCenter);
  return coins;
}

GameObject* buildWebMenu(Transform* parent, const Placement& p) {
  engine::Engine::BuildScope scope(engine::Engine::current());
  GameObject* menu = UiFactory::panel(parent, "WebGLMenu", p, Color::fromBytes(10, 16, 38, 200));
  engine::Handle<GameObject> root(menu);
  // Looked up on each click rather than captured, so the menu can be built before a WebglScaller
  // exists.
  auto scaller = [] { return engine::Engine::current().findObjectOfType<WebglScaller>(); };
  // Leaves 12 on either side, so p must give a real width. The 52-high rows below step by 62,
  // which leaves gaps of 10.
  const float w = p.size.x - 24.0f;
  button(
      menu->transform(), "IOSButton", Placement::at({0.5f, 1.0f}, {w, 52.0f}, {0.0f, -12.0f}), "iOS", kLink,
      [scaller] {
        if (WebglScaller* s = scaller()) s->OnClickIOS();
      },
      24);
  button(
      menu->transform(), "AndroidButton", Placement::at({0.5f, 1.0f}, {w, 52.0f}, {0.0f, -74.0f}), "Android",
      kLink,
      [scaller] {
        if (WebglScaller* s = scaller()) s->OnClickAndroid();
      },
      24);
  // Starts with an empty handler because the real one needs show, and show needs a handle to this
  // very button; it is added further down.
  ui::Button* lang = button(menu->transform(), "LanguageButton",
                            Placement::at({0.5f, 1.0f}, {w, 52.0f}, {0.0f, -136.0f}), "中文", kQuiet, {}, 24);
  engine::Handle<ui::Button> langHandle(lang);
  // Reads the language afresh on each call, and shows "English" for any code other than kChinese.
  auto show = [langHandle] {
    ui::Button* l = langHandle.get();
    Transform* t = l ? l->transform()->find("Text") : nullptr;
    if (ui::Text* text = t ? t->gameObject()->getComponent<ui::Text>() : nullptr)
      text->setText(LocalizationManager::GetInstance().language() == LocalizationManager::kChinese
                        ? "中文"
                        : "English");
  };
  // The order matters: the language is switched first, then the settings are saved, and show()
  // comes last because it reads the new language back.
  lang->onClick.add([show] {
    LocalizationManager& m = LocalizationManager::GetInstance();
    m.setLang(m.language() == LocalizationManager::kChinese ? LocalizationManager::kEnglish
                                                            : LocalizationManager::kChinese);
    engine::SettingsStore::current().save();
    show();
  });
  // Replaces the fixed "中文" with the language in force before the menu is first seen.
  show();
  // The panel gets no component here that could hide it at start, so it is switched off directly
  // and the caller must activate it.
  menu->setActive(false);
  return menu;
}

void registerButtonScaleController() {
  // A second call leaves the registered controller in place.
  if (engine::AnimatorControllerLibrary::find(ButtonScaleEff::kControllerResource)) return;
  auto c = std::make_shared<engine::AnimatorController>("ButtonScale");
  engine::AnimatorState& pulse = c->addState("Pulse", 1.2f, true);
  // The curve's last key sits at the state's length of 1.2 and repeats the first value, so the
  // loop restarts without a jump. Change the length and the keys together.
  pulse.tracks.push_back({engine::AnimatedProperty::Scale,
                          engine::AnimationCurve({{0.0f, 1.0f}, {0.6f, 1.4f}, {1.2f, 1.0f}}),
                          engine::TrackBlend::Absolute});
  engine::AnimatorControllerLibrary::add(ButtonScaleEff::kControllerResource, c);
}

}  // namespace frontend
