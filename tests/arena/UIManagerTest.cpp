/*
 * Opens and closes the panels of a built match scene, by direct call and by message name, and
 * counts what the log reports. Both tests keep the same order: build(), then the enemy count, then
 * boot(), and only then the panels.
 */
#include <functional>

#include "MatchFlowFixture.h"

namespace matchflow {
namespace {

TEST_F(MatchFlowTest, PanelSwitchesShowHideAndReportOpenings) {
  build();
  // Set before boot() so that the scene starts with no enemies.
  gm->initialNumberOfEnemies = 0;
  boot();
  struct Case {
    std::function<void(bool)> op;
    GameObject* panel;
    const char* code;  // reported on opening, or empty
  };
  // The raw panel pointers are taken after boot(), and the scene keeps the panels alive while the
  // table is used.
  const Case cases[] = {
      {[this](bool on) { ui->OpenOrCloseLeaderboards(on); }, ui->leaderboardsPanel.get(), "changeState4"},
      {[this](bool on) { ui->OpenOrCloseSettingPanel(on); }, ui->settingPanel.get(), "changeState5"},
      {[this](bool on) { ui->OpenOrCloseRewardPanel(on); }, ui->rewardPanel.get(), "changeState6"},
      {[this](bool on) { ui->OpenOrCloseResurrectionPanel(on); }, ui->resurrectionPanel.get(),
       "changeState7"},
      {[this](bool on) { ui->OpenOrCloseGameOverPanel(on); }, ui->gameOverPanel.get(), ""}};
  for (const Case& c : cases) {
    // Cleared per case, so the counts cover one opening and one closing.
    engine::Log::clear();
    c.op(true);
    EXPECT_TRUE(c.panel->activeSelf()) << c.panel->name();
    c.op(false);
    EXPECT_FALSE(c.panel->activeSelf()) << c.panel->name();
    // Reported once, on opening only; the game-over panel reports nothing.
    EXPECT_EQ(*c.code ? 1u : 0u, logged("changeState")) << c.panel->name();
    if (*c.code) {
      // Together with the total of one, this shows that no other panel's code was logged.
      EXPECT_EQ(1u, logged(c.code)) << c.panel->name();
    }
  }
}

TEST_F(MatchFlowTest, ButtonsReachPanelSwitchesByName) {
  build();
  gm->initialNumberOfEnemies = 0;
  boot();
  // The argument travels as text, so "false" has to close the panel although it is a non-empty
  // string.
  EXPECT_TRUE(ui->gameObject()->sendMessage("OpenOrCloseSettingPanel", "true"));
  EXPECT_TRUE(ui->settingPanel->activeSelf());
  ui->gameObject()->sendMessage("OpenOrCloseSettingPanel", "false");
  EXPECT_FALSE(ui->settingPanel->activeSelf());
  GameObject* loose = panel("Loose");
  ui->OpenOrClosePanel(loose, true);
  EXPECT_TRUE(loose->activeSelf());
  // With the reference gone, opening must log the missing panel once and carry on.
  ui->gameOverPanel = nullptr;
  ui->OpenOrCloseGameOverPanel(true);
  EXPECT_EQ(1u, logged("the scene set no gameOverPanel"));
}

}  // namespace
}  // namespace matchflow
