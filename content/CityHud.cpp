/*
 * Builds the match HUD under a canvas and hands its widgets to a city::GameMenu component, which
 * it returns to the caller. Creation order matters, as later siblings draw over earlier ones and
 * several steps read back what earlier ones stored in the menu. The arrow layer is a sibling of
 * the menu's panel, and everything else hangs below that panel. Two passes at the end need the
 * finished tree: one registers the areas the arrows avoid, the other decides what takes the
 * pointer.
 */
#include "content/CityHud.h"

#include <string>

#include "city/GameMenu.h"
#include "content/CityPalette.h"
#include "content/TeamBarTint.h"
#include "content/UiSprites.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/OffScreenIndicator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::ui::Placement;
using engine::ui::TextAnchor;
using engine::ui::UiFactory;

namespace {

const Color kShade{0.08f, 0.10f, 0.16f, 0.55f};
const Color kStandings{0.92f, 0.94f, 0.98f, 0.78f};
const Color kOutline{0.04f, 0.05f, 0.09f, 0.9f};

engine::ui::Text* label(Transform* parent, const std::string& name, const Placement& p,
                        const std::string& text, int size, TextAnchor align = TextAnchor::MiddleCenter) {
  return UiFactory::text(parent, name, p, text, size, Color::white, align);
}

}  // namespace

city::GameMenu* buildCityHud(Transform* canvas) {
  // Comes first because UiSprites::disc is read further down for the team markers.
  UiSprites::ensure();
  // The off-screen arrows and hole labels live beside the panel, so the panel's open animation does
  // not squash them.
  GameObject* indicators = UiFactory::panel(canvas, "IndicatorLayer", Placement::fill(), Color::clear);
  auto* arrows = indicators->addComponent<engine::ui::OffScreenIndicator>();
  arrows->setStyleColors(CityPalette::colors());
  arrows->setEdgeMargin(36.0f);
  arrows->setArrowSize(34.0f);
  // The layer starts hidden and is not a child of the menu's panel, so showing that panel does not
  // show it; it has to be activated through indicatorLayer.
  indicators->setActive(false);

  GameObject* panel = UiFactory::panel(canvas, "GameMenu", Placement::fill(), Color::clear);
  Transform* p = panel->transform();
  auto* menu = panel->addComponent<city::GameMenu>();
  menu->indicatorLayer = indicators;
  menu->offScreenArrow = arrows;
  // The arrows were given this same list above; change both together, or a colour index would mean
  // different colours in the two.
  menu->playerColorArray = CityPalette::colors();

  // Death panel first, so the countdown label draws over it.
  GameObject* death = UiFactory::panel(p, "DeathPanel", Placement::fill(), Color{0.05f, 0.05f, 0.1f, 0.45f});
  label(death->transform(), "Eaten", Placement::at({0.5f, 0.5f}, {800, 60}, {0, 120}), "你被吞掉了！", 44);
  label(death->transform(), "Wait", Placement::at({0.5f, 0.5f}, {800, 40}, {0, 70}), "复活倒计时", 26);
  menu->deathPanel = death->addComponent<engine::ui::CanvasGroup>();

  // The clock.
  GameObject* clock =
      UiFactory::image(p, "Clock", Placement::at({0.5f, 1.0f}, {200, 58}, {0, -18}), kShade)->gameObject();
  menu->timeText = label(clock->transform(), "TimeText", Placement::fill(), "120.00", 34);

  menu->startTimeText = label(p, "StartTimeText", Placement::at({0.5f, 0.5f}, {400, 220}, {0, 40}), "", 150);

  // Score panel: the mini leaderboard and its button, top left.
  GameObject* score =
      UiFactory::panel(p, "ScorePanel", Placement::at({0.0f, 1.0f}, {330, 204}, {16, -16}), Color::clear);
  // A light panel, and a dark outline round every label: the palette's dark colours read against the
  // panel, its light ones against the outline.
  GameObject* board = UiFactory::image(score->transform(), "MiniLeaderboard",
                                       Placement::at({0.0f, 1.0f}, {330, 164}, {0, 0}), kStandings)
                          ->gameObject();
  for (int i = 0; i < city::GameMenu::kMiniRowsNeeded; ++i) {
    // Rows step down by 36 and are 32 high, leaving a gap of 4: tops at -14, -50, -86 and -122.
    // The fourth ends at -154, inside the board's 164; a fifth would end at -190, outside it, so
    // more rows need a taller board.
    const float y = -14.0f - 36.0f * static_cast<float>(i);
    engine::ui::Text* name =
        label(board->transform(), "Name" + std::to_string(i), Placement::at({0.0f, 1.0f}, {220, 32}, {14, y}),
              "", 22, TextAnchor::MiddleLeft);
    engine::ui::Text* points =
        label(board->transform(), "Score" + std::to_string(i),
              Placement::at({1.0f, 1.0f}, {90, 32}, {-14, y}), "", 22, TextAnchor::MiddleRight);
    name->setOutline(kOutline, 1.5f);
    points->setOutline(kOutline, 1.5f);
    // Both arrays grow in the same pass, so one index gives the name and the score of the same
    // row.
    menu->nameTextArray.push_back(name);
    menu->scoreTextArray.push_back(points);
  }
  menu->miniLeaderboardPanel = board;
  // Parented to the score panel and not to the board it toggles, otherwise hiding the board would
  // hide the button as well. It starts at -170, 6 below the board, and its 34 of height ends
  // exactly at the panel's 204.
  engine::ui::Button* toggle = UiFactory::button(score->transform(), "LeaderboardButton",
                                                 Placement::at({0.0f, 1.0f}, {120, 34}, {0, -170}), "排行榜",
                                                 Color{0.16f, 0.5f, 0.95f, 0.9f}, Color::white);
  // The listener keeps a handle instead of the raw pointer, so a click that finds the board gone
  // does nothing.
  engine::Handle<GameObject> boardRef(board);
  toggle->onClick.add([boardRef] {
    if (GameObject* b = boardRef.get()) b->setActive(!b->activeSelf());
  });
  menu->leaderboardButton = toggle->gameObject();
  menu->scorePanel = score;

  // Solo progress under the clock.
  GameObject* percent =
      UiFactory::panel(p, "PercentPanel", Placement::at({0.5f, 1.0f}, {420, 60}, {0, -86}), Color::clear);
  // The clock ends 76 below the top edge (18 of margin plus 58 of height), so this panel at -86
  // leaves a gap of 10.
  menu->percentSlider = UiFactory::slider(
      percent->transform(), "PercentSlider", Placement::at({0.5f, 0.5f}, {400, 18}, {0, -10}),
      Color{0.1f, 0.12f, 0.2f, 0.6f}, Color::fromBytes(53, 255, 87), false);
  menu->percentText = label(percent->transform(), "PercentText",
                            Placement::at({0.5f, 0.5f}, {400, 30}, {0, 16}), "% 0.0", 24);
  menu->percentPanel = percent;

  // Team bar under the clock.
  GameObject* team =
      UiFactory::panel(p, "TeamPanel", Placement::at({0.5f, 1.0f}, {520, 60}, {0, -86}), Color::clear);
  // The team panel has the same offset as the percent panel and would overlap it if both were
  // shown. Its discs are centred 240 to either side and reach in to 225, which clears the ends of
  // the 420 wide bar at 210 by 15.
  menu->team1Image =
      UiFactory::image(team->transform(), "Team1Image", Placement::at({0.5f, 0.5f}, {30, 30}, {-240, -8}),
                       Color::white, UiSprites::disc);
  menu->team2Image =
      UiFactory::image(team->transform(), "Team2Image", Placement::at({0.5f, 0.5f}, {30, 30}, {240, -8}),
                       Color::white, UiSprites::disc);
  menu->teamSlider =
      UiFactory::slider(team->transform(), "TeamSlider", Placement::at({0.5f, 0.5f}, {420, 18}, {0, -8}),
                        Color{0.9f, 0.3f, 0.3f, 0.9f}, Color{0.25f, 0.55f, 1.0f, 0.95f}, false);
  // An even split, matching the %50.0 both team labels start with.
  menu->teamSlider->setValue(0.5f);
  menu->team1Text =
      label(team->transform(), "Team1Text", Placement::at({0.5f, 0.5f}, {160, 28}, {-130, 18}), "%50.0", 22);
  menu->team2Text =
      label(team->transform(), "Team2Text", Placement::at({0.5f, 0.5f}, {160, 28}, {130, 18}), "%50.0", 22);
  menu->teamPanel = team;
  auto* tint = team->addComponent<TeamBarTint>();
  // The tint takes its slider and discs from the menu's own references, so this has to stay after
  // the assignments above.
  tint->slider = menu->teamSlider.get();
  tint->team1 = menu->team1Image.get();
  tint->team2 = menu->team2Image.get();

  // The arrows keep off the clock, the standings and the bars under the clock (each while shown).
  for (GameObject* g : {clock, board, toggle->gameObject(), percent, team})
    arrows->addKeepClear(engine::ui::RectTransform::of(g));

  // Only the buttons take the pointer: everything else lets touches through to the stick below.
  for (GameObject* root : {panel, indicators})
    for (auto* g : root->getComponentsInChildren<engine::ui::Graphic>(true))
      if (!g->gameObject()->getComponent<engine::ui::Button>()) g->setRaycastTarget(false);
  // The pass above looks for a Button on the graphic's own object, so a caption on a child object
  // stops taking the pointer while the button's own graphic keeps it. It includes inactive
  // objects, which the hidden arrow layer needs, but runs only once: a graphic added after this
  // point keeps its own raycast setting and may block the stick.
  return menu;
}

}  // namespace content
