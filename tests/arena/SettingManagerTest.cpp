/*
 * Tests the settings panel, which copies the profile's flags into its two switches on opening and
 * writes the switches back on closing. A switch changed while the panel is hidden is therefore
 * overwritten at the next opening. The music source's mute follows the music flag, reversed.
 */
#include "MatchFlowFixture.h"
#include "arena/MusicManager.h"
#include "arena/SettingManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Toggle.h"

namespace matchflow {
namespace {

// The settings panel under the switchboard, with the music player it mutes.
class SettingsPanelTest : public MatchFlowTest {
 protected:
  void SetUp() override {
    build(false);
    GameObject* musicHolder = GameObject::create("MusicManager");
    source = musicHolder->addComponent<engine::AudioSource>();
    musicHolder->addComponent<arena::MusicManager>();
    settings = ui->settingPanel->addComponent<arena::SettingManager>();
    settings->musicToggle = GameObject::create("MusicToggle")->addComponent<engine::ui::Toggle>();
    settings->vibrateToggle = GameObject::create("VibrateToggle")->addComponent<engine::ui::Toggle>();
    // Comes last, so that start-up finds the panel with both switches assigned and the music
    // player in place.
    boot();
  }
  arena::SettingManager* settings = nullptr;
  engine::AudioSource* source = nullptr;
};

TEST_F(SettingsPanelTest, SwitchesMirrorTheProfileAndAreStoredOnClose) {
  // Built hidden, the panel wrote nothing.
  EXPECT_EQ(1, storedInt("music"));
  EXPECT_EQ(1, storedInt("vibrate"));

  ui->OpenOrCloseSettingPanel(true);
  EXPECT_TRUE(settings->musicToggle->isOn());
  EXPECT_TRUE(settings->vibrateToggle->isOn());
  EXPECT_FALSE(source->mute());

  settings->musicToggle->setIsOn(false);
  ui->OpenOrCloseSettingPanel(false);
  EXPECT_EQ(0, storedInt("music"));
  // Closing stores both switches, so the one nobody touched has to come back with its old value.
  EXPECT_EQ(1, storedInt("vibrate"));
  EXPECT_FALSE(profile->music);
  EXPECT_FALSE(settings->music);
  EXPECT_TRUE(source->mute());

  settings->musicToggle->setIsOn(true);  // changed behind the hidden panel: the profile wins
  ui->OpenOrCloseSettingPanel(true);
  EXPECT_FALSE(settings->musicToggle->isOn());
  EXPECT_TRUE(source->mute());
}

TEST_F(SettingsPanelTest, AStoredFlagOtherThanOneShowsOff) {
  profile->SetIntProfile("vibrate", 2);
  ui->OpenOrCloseSettingPanel(true);
  EXPECT_FALSE(settings->vibrateToggle->isOn());
  ui->OpenOrCloseSettingPanel(false);
  // Closing writes what the switch shows, not what was stored before, so the 2 that was shown as
  // off becomes 0.
  EXPECT_EQ(0, storedInt("vibrate"));
}

TEST_F(SettingsPanelTest, BackHomeWithoutALoaderLoadsMainDirectly) {
  settings->BackHome();
  // Only the log message is checked; no frame is run to see the scene itself.
  EXPECT_EQ(1u, logged("\"Main\" is loaded directly"));
}

}  // namespace
}  // namespace matchflow
