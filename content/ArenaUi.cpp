/*
 * Builds the arena's whole user interface as a tree of widgets and records in an ArenaUi the ones
 * that other code has to read, change or listen to. Small helpers make the recurring pieces, such
 * as cards, modal panels, balance pills and table rows, and one builder per canvas puts them
 * together. Nothing here reacts to a press: the builders only place widgets, give them starting
 * texts and hide the panels that open later. build() makes four canvases in one go, while
 * buildOffer() adds the reward offer to an ArenaUi that the caller already has. The number given
 * to each canvas rises from 0 for the match to 40 for the offer.
 */
#include "content/ArenaUi.h"

#include <string>

#include "content/ArenaSprites.h"
#include "content/UiSprites.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::ui::Placement;
using engine::ui::TextAnchor;
using engine::ui::UiFactory;

namespace {

// The first four are translucent fills for cards, pills and the dim layer. The others colour
// buttons, accents and text.
const Color kCard{0.07f, 0.09f, 0.16f, 0.86f};
const Color kCardLight{0.15f, 0.19f, 0.30f, 0.92f};
const Color kDim{0.02f, 0.03f, 0.07f, 0.6f};
const Color kShade{0.06f, 0.08f, 0.14f, 0.58f};
const Color kOrange = Color::fromBytes(255, 167, 38);
const Color kGreen = Color::fromBytes(67, 176, 92);
const Color kBlue = Color::fromBytes(48, 136, 230);
const Color kRed = Color::fromBytes(229, 72, 77);
const Color kGrey = Color::fromBytes(96, 106, 128);
const Color kGold = Color::fromBytes(255, 213, 79);
const Color kMuted = Color::fromBytes(176, 190, 214);

// Shortens the factory call for the commonest case, white and centred text; callers name a colour
// or alignment only when they differ.
engine::ui::Text* label(Transform* parent, const std::string& name, const Placement& p,
                        const std::string& text, int size, Color color = Color::white,
                        TextAnchor align = TextAnchor::MiddleCenter) {
  return UiFactory::text(parent, name, p, text, size, color, align);
}

// A card with a strip of accent colour along its top edge.
GameObject* card(Transform* parent, const std::string& name, const Placement& p, Color accent) {
  GameObject* c = UiFactory::image(parent, name, p, kCard)->gameObject();
  // Anchored to both top corners with a width offset of 0, the strip follows whatever width the
  // card has and stays 6 units high.
  UiFactory::image(c->transform(), "Accent", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 6.0f}, {0, 0}},
                   accent);
  return c;
}

// A modal panel: a dim layer over the whole screen that swallows presses, with a card in the middle.
GameObject* modal(Transform* parent, const std::string& name, Vec2 size, Color accent, Transform*& cardOut) {
  // Two objects come back: the returned panel is what gets shown or hidden, and cardOut is where
  // the caller puts the content. Content placed on the panel itself would be laid out against the
  // whole screen instead of the card.
  GameObject* panel = UiFactory::image(parent, name, Placement::fill(), kDim)->gameObject();
  cardOut = card(panel->transform(), "Card", Placement::at({0.5f, 0.5f}, size), accent)->transform();
  return panel;
}

// A pill with an icon and a value: the coin and diamond balances.
engine::ui::Text* balance(Transform* parent, const std::string& name, const Placement& p,
                          const std::string& icon) {
  // Only the value's text is returned, since the pill and its icon do not change afterwards.
  GameObject* pill = UiFactory::image(parent, name, p, kShade)->gameObject();
  UiFactory::image(pill->transform(), "Icon", Placement::at({0.0f, 0.5f}, {40, 40}, {8, 0}), Color::white,
                   icon);
  // The text stretches with the pill, 60 units narrower and shifted right by 22. In a pill 180
  // wide it runs from 52 to 172, which leaves the left end to the icon.
  return label(pill->transform(), "Value", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-60, 0}, {22, 0}}, "0", 26,
               Color::white, TextAnchor::MiddleLeft);
}

ArenaUi::Row row(Transform* parent, int i, Vec2 size, float y, int font) {
  // i counts from 0 and sets the object's name, the place shown (i + 1) and the alternating shade.
  // y is measured from the parent's top edge, so rows further down take more negative values.
  GameObject* r =
      UiFactory::image(parent, "Row" + std::to_string(i), Placement::at({0.5f, 1.0f}, size, {0, y}),
                       i % 2 ? Color{1, 1, 1, 0.04f} : Color{1, 1, 1, 0.08f})
          ->gameObject();
  Transform* t = r->transform();
  ArenaUi::Row out;
  const float h = size.y;
  out.place =
      label(t, "Place", Placement::at({0.0f, 0.5f}, {40, h}, {6, 0}), std::to_string(i + 1), font, kGold);
  // A plain white disc, kept in the row so that its look can be changed for each entry.
  out.rankImage = UiFactory::image(t, "RankImage", Placement::at({0.0f, 0.5f}, {h - 8, h - 8}, {48, 0}),
                                   Color::white, UiSprites::disc);
  // The name's left edge follows the row height h: 48 for the disc's offset, h - 8 for its size
  // and a gap of 18 make h + 58. A live row of 284 by 38 gives a name that starts at 96 and is 96
  // wide; an end row of 600 by 44 gives 406.
  out.name = label(t, "Name", {{0, 0}, {1, 1}, {0.0f, 0.5f}, {-(h + 150), 0}, {h + 58, 0}}, "", font,
                   Color::white, TextAnchor::MiddleLeft);
  out.level = label(t, "Level", Placement::at({1.0f, 0.5f}, {90, h}, {-12, 0}), "", font, kGold,
                    TextAnchor::MiddleRight);
  return out;
}

// Buttons that draw their own content hide the factory's label.
void hideLabel(engine::ui::Button* b) {
  // Relies on the factory calling the label "Text". If no such child exists, nothing happens.
  if (Transform* l = b->transform()->find("Text")) l->gameObject()->setActive(false);
}

engine::ui::Button* button(Transform* parent, const std::string& name, const Placement& p,
                           const std::string& text, Color color) {
  return UiFactory::button(parent, name, p, text, color, Color::white);
}

// Fills the start menu's fields in ui. The leaderboard panel comes last, after the widgets its dim
// layer has to cover, and is left hidden.
void buildMainCanvas(ArenaUi& ui) {
  engine::ui::Canvas* canvas = UiFactory::canvas("MainCanvas", 10);
  ui.mainCanvas = canvas->gameObject();
  Transform* root = canvas->transform();

  // Title, top left.
  label(root, "Title", Placement::at({0.0f, 1.0f}, {520, 70}, {36, -22}), "贪吃蛇大作战", 54, Color::white,
        TextAnchor::MiddleLeft);
  label(root, "Subtitle", Placement::at({0.0f, 1.0f}, {520, 34}, {40, -92}), "吃掉光点，长成最大的蛇", 24,
        kMuted, TextAnchor::MiddleLeft);

  // Balances and the two small buttons, top right.
  ui.homeButton =
      button(root, "HomeButton", Placement::at({1.0f, 1.0f}, {104, 52}, {-24, -26}), "主页", kGrey);
  // The top right widgets are placed by hand from right to left: each offset is the previous one
  // less that widget's width and a gap. Here -140 is -24 - 104 - 12, and the coin pill's -454 is
  // -262 - 180 - 12. Widening one means moving those to its left.
  ui.settingsButton =
      button(root, "SettingButton", Placement::at({1.0f, 1.0f}, {104, 52}, {-140, -26}), "设置", kBlue);
  ui.mainDiamond = balance(root, "DiamondPill", Placement::at({1.0f, 1.0f}, {180, 52}, {-262, -26}),
                           ArenaSprites::diamond);
  ui.mainCoin =
      balance(root, "CoinPill", Placement::at({1.0f, 1.0f}, {200, 52}, {-454, -26}), ArenaSprites::coin);

  // The universal leaderboard, left.
  ui.leaderboardButton =
      button(root, "LeaderboardButton", Placement::at({0.0f, 0.5f}, {200, 64}, {36, 90}), "排行榜", kBlue);
  label(root, "LeaderboardHint", Placement::at({0.0f, 0.5f}, {240, 30}, {36, 42}), "排名奖励等你领取", 20,
        kMuted, TextAnchor::MiddleLeft);

  // The three upgrades, bottom centre.
  struct UpgradeLook {
    // The name only goes into the card's object name, for example "Upgrade_snakeSpeedLevel"; title
    // and hint are what the player reads.
    const char* name;
    const char* title;
    const char* hint;
    Color accent;
  };
  // The order matters: entry i fills ui.upgrades[i], so code that picks an upgrade by index
  // depends on this table.
  const UpgradeLook looks[3] = {
      {"snakeInitialLevel", "初始等级", "开局等级更高，身体更长", kOrange},
      {"snakeSpeedLevel", "移动速度", "移动速度更快", kBlue},
      {"snakeMagnetLevel", "磁铁范围", "磁铁吸得更远", Color::fromBytes(236, 64, 122)}};
  for (int i = 0; i < 3; ++i) {
    // Cards 270 wide with a gap of 20 start at 36, 326 and 616.
    const float x = 36.0f + 290.0f * static_cast<float>(i);
    Transform* c = card(root, std::string("Upgrade_") + looks[i].name,
                        Placement::at({0.0f, 0.0f}, {270, 176}, {x, 24}), looks[i].accent)
                       ->transform();
    label(c, "Title", Placement::at({0.0f, 1.0f}, {160, 40}, {16, -14}), looks[i].title, 28, Color::white,
          TextAnchor::MiddleLeft);
    ArenaUi::UpgradeCard& u = ui.upgrades[static_cast<std::size_t>(i)];
    // Like the price further down, this is a starting text, to be replaced with the saved level
    // through the stored pointer.
    u.levelText = label(c, "LevelText", Placement::at({1.0f, 1.0f}, {100, 40}, {-16, -14}), "Lv +1", 26,
                        looks[i].accent, TextAnchor::MiddleRight);
    label(c, "Hint", Placement::at({0.5f, 1.0f}, {240, 28}, {0, -60}), looks[i].hint, 19, kMuted);
    // The button is made without text because it shows a coin and a price instead. Both are its
    // children, so they move and hide with it.
    u.button = UiFactory::button(c, "UpgradeButton", Placement::at({0.5f, 0.0f}, {220, 58}, {0, 16}), "",
                                 looks[i].accent, Color::white);
    Transform* b = u.button->transform();
    hideLabel(u.button);
    UiFactory::image(b, "Coin", Placement::at({0.5f, 0.5f}, {34, 34}, {-50, 0}), Color::white,
                     ArenaSprites::coin);
    u.priceText = label(b, "Price", Placement::at({0.5f, 0.5f}, {110, 40}, {22, 0}), "0.8K", 28);
  }

  // Start, bottom right, beside the cards.
  ui.startButton =
      button(root, "StartButton", Placement::at({1.0f, 0.0f}, {360, 120}, {-36, 64}), "开始游戏", kGreen);
  label(root, "StartHint", Placement::at({1.0f, 0.0f}, {360, 30}, {-36, 26}), "80秒内成为最长的蛇！", 20,
        kMuted);
  // Enlarges the factory's own label. A missing child or component is passed over, and the button
  // then keeps the default size.
  if (Transform* l = ui.startButton->transform()->find("Text"))
    if (auto* t = l->gameObject()->getComponent<engine::ui::Text>()) t->setFontSize(40);
  ui.startButton->defaultButton = true;  // a game controller's confirm button starts the match

  // The universal leaderboard panel.
  Transform* c = nullptr;
  // modal() points c at the new card, and boardRow below captures c by reference, so this call has
  // to come before the first row.
  ui.leaderboardsPanel = modal(root, "LeaderboardsPanel", {640, 560}, kBlue, c);
  label(c, "Title", Placement::at({0.5f, 1.0f}, {500, 56}, {0, -18}), "全服排行榜", 38);
  // These balances are separate from ui.mainCoin and ui.mainDiamond. A change in either currency
  // has to be written to both places.
  ui.leaderboardCoin =
      balance(c, "CoinPill", Placement::at({0.0f, 1.0f}, {190, 46}, {24, -84}), ArenaSprites::coin);
  ui.leaderboardDiamond =
      balance(c, "DiamondPill", Placement::at({1.0f, 1.0f}, {170, 46}, {-24, -84}), ArenaSprites::diamond);
  // Column captions placed like the rows' labels below them.
  Transform* header =
      UiFactory::panel(c, "Header", Placement::at({0.5f, 1.0f}, {580, 30}, {0, -134}), Color{0, 0, 0, 0})
          ->transform();
  // The captions line up with the rows because the header has their width of 580 and repeats their
  // anchors, label widths and side offsets. Change a column in both places.
  label(header, "Rank", Placement::at({0.0f, 0.5f}, {130, 30}, {10, 0}), "排名", 20, kMuted);
  label(header, "Name", Placement::at({0.5f, 0.5f}, {240, 30}), "玩家", 20, kMuted);
  label(header, "Score", Placement::at({1.0f, 0.5f}, {150, 30}, {-10, 0}), "最高分", 20, kMuted);
  auto boardRow = [&](const std::string& name, float y, bool mine, engine::ui::Text*& rank,
                      engine::ui::Text*& who, engine::ui::Text*& score) {
    // Makes one row and passes its three labels back through the reference parameters. The
    // player's own row gets an orange tint and a fixed name, the others start empty. The callers
    // step y by 56, a row of 50 plus a gap of 6.
    Transform* r = UiFactory::image(c, name, Placement::at({0.5f, 1.0f}, {580, 50}, {0, y}),
                                    mine ? Color{1.0f, 0.65f, 0.15f, 0.28f} : Color{1, 1, 1, 0.07f})
                       ->transform();
    rank = label(r, "Rank", Placement::at({0.0f, 0.5f}, {130, 50}, {10, 0}), "", 28, kGold);
    who = label(r, "Name", Placement::at({0.5f, 0.5f}, {240, 50}), mine ? "玩家" : "", 26);
    score = label(r, "Score", Placement::at({1.0f, 0.5f}, {150, 50}, {-10, 0}), "", 28, Color::white);
  };
  // boardRow needs somewhere to put the name label, but the player's name is fixed, so this
  // pointer is not kept.
  engine::ui::Text* playerName = nullptr;
  boardRow("VirtualPlayer1", -166, false, ui.virtualPlayer1RankText, ui.virtualPlayer1NameText,
           ui.virtualPlayer1ScoreText);
  boardRow("VirtualPlayer2", -222, false, ui.virtualPlayer2RankText, ui.virtualPlayer2NameText,
           ui.virtualPlayer2ScoreText);
  boardRow("Player", -278, true, ui.playerRankText, playerName, ui.playerScoreText);
  Transform* reward =
      UiFactory::image(c, "Achievement", Placement::at({0.5f, 0.0f}, {580, 112}, {0, 86}), kCardLight)
          ->transform();
  label(reward, "Caption", Placement::at({0.0f, 1.0f}, {200, 30}, {16, -10}), "排名成就", 22, kMuted,
        TextAnchor::MiddleLeft);
  ui.rewardtargetLevelText = label(reward, "TargetText", Placement::at({0.0f, 0.0f}, {300, 70}, {16, 6}),
                                   "目标排名\n1200", 24, Color::white, TextAnchor::MiddleLeft);
  ui.rewardButton = UiFactory::button(
      reward, "RewardButton", Placement::at({1.0f, 0.5f}, {210, 70}, {-16, 0}), "", kOrange, Color::white);
  // The visible caption is ui.rewardButtonText, made below. Text set on the factory's label would
  // stay hidden.
  hideLabel(ui.rewardButton);
  UiFactory::image(ui.rewardButton->transform(), "Coin", Placement::at({0.0f, 0.5f}, {36, 36}, {14, 0}),
                   Color::white, ArenaSprites::coin);
  // Stretched over the button like the value in a balance pill: on 210 units it runs from 52 to
  // 202, clear of the coin, which starts at 14 and is 36 wide.
  ui.rewardButtonText = label(ui.rewardButton->transform(), "RewardText",
                              {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-60, 0}, {22, 0}}, "未解锁！", 26);
  ui.leaderboardCloseButton =
      button(c, "CloseButton", Placement::at({0.5f, 0.0f}, {180, 54}, {0, 18}), "关闭", kGrey);
  ui.leaderboardsPanel->setActive(false);
}

// Builds what is seen during a match. The full-screen steering panel is created first and the
// displays go on top of it. The loop at the end then turns off pointer input on every graphic but
// that panel, so dragging across the clock or the ranking still steers. The loop must stay last,
// since it only reaches widgets that already exist, and a button added to this canvas would need
// an exception there.
void buildGameCanvas(ArenaUi& ui) {
  engine::ui::Canvas* canvas = UiFactory::canvas("GameCanvas", 0);
  ui.gameCanvas = canvas->gameObject();
  Transform* root = canvas->transform();

  // Presses anywhere outside the widgets below land on the steering panel.
  ui.steeringPanel =
      UiFactory::image(root, "JoystickPanel", Placement::fill(), Color{0, 0, 0, 0})->gameObject();

  GameObject* clock =
      UiFactory::image(root, "Clock", Placement::at({0.5f, 1.0f}, {190, 60}, {0, -18}), kShade)->gameObject();
  // The starting text of 1:20 is the same 80 seconds that the start menu's hint promises. Both are
  // plain texts, so a different match length has to be entered in each.
  ui.countDownText = label(clock->transform(), "CountDownText", Placement::fill(), "01:20", 38);

  Transform* board =
      UiFactory::image(root, "LiveLeaderboard", Placement::at({1.0f, 1.0f}, {300, 170}, {-16, -16}), kShade)
          ->transform();
  // Groups the clock and the ranking so that they can be shown or hidden together; the steering
  // hint is not part of the group.
  ui.matchPanels = {clock, board->gameObject()};
  label(board, "Title", Placement::at({0.5f, 1.0f}, {280, 34}, {0, -6}), "实时排行", 22, kMuted);
  // Rows of 38 with a gap of 4 sit at -42, -84 and -126. The last ends at -164, just inside the
  // board's height of 170. Rows are appended, so ui.liveRows must be empty beforehand to hold
  // exactly these three.
  for (int i = 0; i < 3; ++i)
    ui.liveRows.push_back(row(board, i, {284, 38}, -42.0f - 42.0f * static_cast<float>(i), 22));

  label(root, "SteerHint", Placement::at({0.5f, 0.0f}, {600, 30}, {0, 20}), "按住屏幕任意位置拖动来转向", 20,
        Color{1, 1, 1, 0.55f});

  // Only the steering panel takes the pointer.
  for (auto* g : root->gameObject()->getComponentsInChildren<engine::ui::Graphic>(true))
    if (g->gameObject() != ui.steeringPanel) g->setRaycastTarget(false);
}

// Builds the result panel: title and new-best badge, the player's rank and level, the table, the
// coins earned and the two ways on. Texts such as "No.1" and "+0" only hold the place until the
// results are written.
void buildGameOverCanvas(ArenaUi& ui) {
  engine::ui::Canvas* canvas = UiFactory::canvas("GameOverCanvas", 20);
  ui.gameOverCanvas = canvas->gameObject();
  Transform* c = nullptr;
  ui.gameOverPanel = modal(canvas->transform(), "GameOverPanel", {660, 640}, kOrange, c);
  ui.resultTitle = label(c, "Title", Placement::at({0.5f, 1.0f}, {500, 56}, {0, -18}), "本局结束", 40);
  // The new-best badge in the card's top right corner; it beats on real time (the game is stopped).
  GameObject* best =
      UiFactory::image(c, "NewBest", Placement::at({1.0f, 1.0f}, {118, 40}, {-18, -26}), kRed)->gameObject();
  label(best->transform(), "Text", Placement::fill(), "新纪录！", 24, Color::white);
  // PingPong grows the badge for 0.45 seconds and shrinks it for the next 0.45, a beat of 0.9
  // seconds, and -1 repeats this without end.
  engine::Tween::scale(best->transform(), {1.12f, 1.12f, 1.0f}, 0.45f)
      .setEase(engine::Ease::InOutQuad)
      .setLoops(-1, engine::LoopType::PingPong)
      .setIgnoreTimeScale(true);
  // Hidden by default, so a match without a record needs no extra step; a new best is shown
  // through ui.newBestMark.
  best->setActive(false);
  ui.newBestMark = best;
  label(c, "RankingCaption", Placement::at({0.25f, 1.0f}, {220, 28}, {0, -82}), "我的排名", 22, kMuted);
  ui.ranking = label(c, "Ranking", Placement::at({0.25f, 1.0f}, {220, 56}, {0, -112}), "No.1", 44, kGold);
  label(c, "LevelCaption", Placement::at({0.75f, 1.0f}, {220, 28}, {0, -82}), "最终等级", 22, kMuted);
  ui.level = label(c, "Level", Placement::at({0.75f, 1.0f}, {220, 56}, {0, -112}), "1", 44, kGold);
  // Seven rows in steps of 46 run from -186 to -462, and the last ends at -506. On a card 640 high
  // that leaves 134 units, exactly the top of the coin line below (96 + 38), so another row would
  // need a taller card.
  for (int i = 0; i < 7; ++i)
    ui.endRows.push_back(row(c, i, {600, 44}, -186.0f - 46.0f * static_cast<float>(i), 24));
  // The coins the match paid, between the table and the buttons.
  Transform* paid =
      UiFactory::panel(c, "CoinsPaid", Placement::at({0.5f, 0.0f}, {400, 38}, {0, 96}), Color{0, 0, 0, 0})
          ->transform();
  // The caption is aligned right and the amount left, so both hug the coin between them however
  // many digits the amount has. Their inner edges lie at -20 and 22, around a coin that reaches 17
  // to each side.
  label(paid, "Caption", Placement::at({0.5f, 0.5f}, {150, 38}, {-95, 0}), "获得金币", 24, kMuted,
        TextAnchor::MiddleRight);
  UiFactory::image(paid, "Coin", Placement::at({0.5f, 0.5f}, {34, 34}, {0, 0}), Color::white,
                   ArenaSprites::coin);
  ui.coinsPaid = label(paid, "CoinsPaidText", Placement::at({0.5f, 0.5f}, {150, 38}, {97, 0}), "+0", 30,
                       kGold, TextAnchor::MiddleLeft);
  ui.restartButton =
      button(c, "RestartButton", Placement::at({0.5f, 0.0f}, {240, 64}, {-140, 22}), "再来一局", kGreen);
  ui.gameOverHomeButton =
      button(c, "HomeButton", Placement::at({0.5f, 0.0f}, {240, 64}, {140, 22}), "返回主页", kGrey);
  // A controller's confirm button starts another match here rather than going back to the menu.
  ui.restartButton->defaultButton = true;
  ui.gameOverPanel->setActive(false);
}

// Makes a row with a caption on the left and the switch on the right. The toggle gets the plain
// name and the row the name plus "Row". Its own text is empty because the caption is a separate
// label, and only the toggle is returned.
engine::ui::Toggle* settingToggle(Transform* c, const std::string& name, const std::string& text, float y) {
  Transform* r =
      UiFactory::image(c, name + "Row", Placement::at({0.5f, 1.0f}, {420, 64}, {0, y}), Color{1, 1, 1, 0.07f})
          ->transform();
  label(r, "Label", Placement::at({0.0f, 0.5f}, {200, 56}, {20, 0}), text, 28, Color::white,
        TextAnchor::MiddleLeft);
  return UiFactory::toggle(r, name, Placement::at({1.0f, 0.5f}, {48, 48}, {-20, 0}), "", kGrey, kGreen,
                           Color::white);
}

// Builds three independent modal panels on one canvas: settings, the free upgrade and the revival.
// They share the variable c, which each modal() call points at a new card, so a panel's content
// has to be added before the next call. Each is hidden once it is complete.
void buildPanels(ArenaUi& ui) {
  engine::ui::Canvas* canvas = UiFactory::canvas("PanelCanvas", 30);
  ui.panelCanvas = canvas->gameObject();
  Transform* root = canvas->transform();

  Transform* c = nullptr;
  ui.settingPanel = modal(root, "SettingPanel", {500, 400}, kBlue, c);
  label(c, "Title", Placement::at({0.5f, 1.0f}, {400, 56}, {0, -18}), "设置", 38);
  ui.musicToggle = settingToggle(c, "MusicToggle", "音效", -96);
  ui.vibrateToggle = settingToggle(c, "VibrateToggle", "振动", -170);
  // Two buttons 190 wide, centred 105 to either side of the middle, leave a gap of 20. The panels
  // below do the same with widths of 200 and offsets of 110.
  ui.settingHomeButton =
      button(c, "HomeButton", Placement::at({0.5f, 0.0f}, {190, 60}, {-105, 24}), "返回主页", kGrey);
  ui.settingCloseButton =
      button(c, "CloseButton", Placement::at({0.5f, 0.0f}, {190, 60}, {105, 24}), "完成", kGreen);
  ui.settingPanel->setActive(false);

  // Shown when coins run short: the text offers one free upgrade for watching a video.
  // ui.getRewardyes is the accepting button; the upgrade itself has to be granted by whoever
  // listens to it.
  ui.rewardPanel = modal(root, "UpgradeRewardPanel", {520, 340}, kOrange, c);
  label(c, "Title", Placement::at({0.5f, 1.0f}, {440, 56}, {0, -18}), "金币不足", 38);
  label(c, "Text", Placement::at({0.5f, 0.5f}, {440, 80}, {0, 20}), "观看一段视频，\n即可免费升级一次！", 26,
        kMuted);
  ui.getRewardyes =
      button(c, "YesButton", Placement::at({0.5f, 0.0f}, {200, 64}, {-110, 24}), "免费升级", kOrange);
  ui.rewardPanelCloseButton =
      button(c, "CloseButton", Placement::at({0.5f, 0.0f}, {200, 64}, {110, 24}), "取消", kGrey);
  ui.rewardPanel->setActive(false);

  ui.resurrectionPanel = modal(root, "ResurrectionPanel", {520, 460}, kRed, c);
  label(c, "Title", Placement::at({0.5f, 1.0f}, {440, 56}, {0, -18}), "你被吃掉了！", 38);
  label(c, "Text", Placement::at({0.5f, 1.0f}, {440, 34}, {0, -72}), "观看视频原地复活，并获得护盾", 22,
        kMuted);
  // The countdown ring is made of three discs on the same centre, from back to front: a pale
  // track, the red fill and a smaller dark face. The face hides the middle, so of the radius of 85
  // only the outer 20 units show as a ring. Keep this order, or the fill covers the face and the
  // number.
  UiFactory::image(c, "Track", Placement::at({0.5f, 0.5f}, {170, 170}, {0, 10}), Color{1, 1, 1, 0.12f},
                   UiSprites::disc);
  ui.fillImage = UiFactory::image(c, "FillImage", Placement::at({0.5f, 0.5f}, {170, 170}, {0, 10}), kRed,
                                  UiSprites::disc);
  // These settings turn the disc into a pie that opens from the top, with the amount running from
  // 0 (nothing) to 1 (full circle); 0.25 shows a quarter. It starts empty.
  ui.fillImage->setType(engine::ui::Image::Type::Filled);
  ui.fillImage->setFillMethod(engine::ui::Image::FillMethod::Radial360);
  ui.fillImage->setFillOrigin(engine::ui::Image::kRadialTop);
  ui.fillImage->setFillAmount(0.0f);
  UiFactory::image(c, "Face", Placement::at({0.5f, 0.5f}, {130, 130}, {0, 10}), kCard, UiSprites::disc);
  // Differs from ui.countDownText only by the case of one letter: this is the number in the
  // revival ring, the other is the match clock.
  ui.countdownText = label(c, "CountdownText", Placement::at({0.5f, 0.5f}, {130, 130}, {0, 10}), "5", 64);
  ui.resurrectionButton =
      button(c, "ResurrectionButton", Placement::at({0.5f, 0.0f}, {200, 64}, {-110, 24}), "复活", kGreen);
  ui.noResurrectionButton =
      button(c, "NoResurrectionButton", Placement::at({0.5f, 0.0f}, {200, 64}, {110, 24}), "放弃", kGrey);
  // The panel keeps its last fill and number while hidden, so both have to be set again before it
  // is shown for another death.
  ui.resurrectionPanel->setActive(false);
}

}  // namespace

// Starts from a new ArenaUi, which keeps the row lists at exactly three and seven entries. The
// offer's fields are not filled here; they need a call to buildOffer(). The result holds plain
// pointers to the widgets, so it is of use only as long as those exist.
ArenaUi ArenaUi::build() {
  // The pictures are registered first because the builders refer to them by name.
  UiSprites::ensure();
  ArenaSprites::ensure();
  ArenaUi ui;
  buildGameCanvas(ui);
  buildMainCanvas(ui);
  buildGameOverCanvas(ui);
  buildPanels(ui);
  return ui;
}

// Adds the reward offer to ui and leaves its other fields alone. The pictures are ensured again so
// that it also works without a prior build(); for the arena's own set a repeated call returns
// early.
void ArenaUi::buildOffer(ArenaUi& ui) {
  UiSprites::ensure();
  ArenaSprites::ensure();
  engine::ui::Canvas* canvas = UiFactory::canvas("RewardCanvas", 40);
  ui.rewardCanvas = canvas->gameObject();
  Transform* c = nullptr;
  ui.offerPanel = modal(canvas->transform(), "RewardPanel", {540, 480}, kGold, c);
  label(c, "Title", Placement::at({0.5f, 1.0f}, {440, 56}, {0, -18}), "限时奖励", 38, kGold);
  // Neither the picture nor the text below has content yet. Both depend on the reward and have to
  // be set before the panel is shown. The frame of 180 by 180 matches the size at which the reward
  // pictures are painted.
  ui.offerImage =
      UiFactory::image(c, "RewardImage", Placement::at({0.5f, 0.5f}, {180, 180}, {0, 44}), Color::white);
  ui.offerText = label(c, "RewardText", Placement::at({0.5f, 0.0f}, {460, 60}, {0, 104}), "", 26);
  ui.offerYesButton =
      button(c, "YesButton", Placement::at({0.5f, 0.0f}, {220, 64}, {-120, 24}), "看视频领取", kOrange);
  // The accept button breathes, on real time: the offer pauses the game clock.
  engine::Tween::scale(ui.offerYesButton->transform(), {1.08f, 1.08f, 1.0f}, 0.6f)
      .setEase(engine::Ease::InOutQuad)
      .setLoops(-1, engine::LoopType::PingPong)
      .setIgnoreTimeScale(true);
  ui.offerNoButton =
      button(c, "NoButton", Placement::at({0.5f, 0.0f}, {200, 64}, {120, 24}), "不用了", kGrey);
  // The canvas itself stays active; showing an offer means activating this panel.
  ui.offerPanel->setActive(false);
}

}  // namespace content
