/*
 * Loads the city with the stored language set to Chinese, clicks the language button of the
 * settings panel and checks the labels one frame later. The fixture supplies the engine and an
 * in-memory settings store, and resets the shared LocalizationManager on both sides of a test. The
 * untranslated helper compares the labels on screen with the manager's two dictionaries. The
 * stored language has to be written before the scene loads, so that the switch starts from a known
 * side.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "frontend/LocalizationManager.h"
#include "frontend/LocalizationText.h"
#include "frontend/SettingsMenu.h"
#include "services/AppListUI.h"
#include "tests/common/Fixtures.h"

namespace {

using frontend::LocalizationManager;

// LocalizationManager is reached through a static accessor and so outlasts a fixture; resetting it
// before and after keeps one test's language out of the next.
class CityLanguage : public ::testing::Test {
 protected:
  CityLanguage() {
    engine::Platform::setCurrent(engine::PlatformKind::Linux);
    LocalizationManager::reset();
    content::registerScenes(e);
  }
  ~CityLanguage() override { LocalizationManager::reset(); }

  // Visible labels whose text is a key with a different English text, still showing the Chinese.
  int untranslated() {
    // A label counts when its whole text equals a key of dic1 and the two dictionaries differ for
    // that key. Words that read the same in both languages are passed over, since their text
    // cannot show whether the switch reached them.
    const LocalizationManager& m = LocalizationManager::GetInstance();
    int n = 0;
    for (engine::ui::Text* t : e.findObjectsOfType<engine::ui::Text>()) {
      const auto it = m.dic1.find(t->text());
      // The at call throws if dic2 lacks a key that dic1 has, so a gap between the dictionaries
      // also fails the test.
      if (it != m.dic1.end() && m.dic2.at(it->first) != it->second) {
        ADD_FAILURE() << "still Chinese: " << t->gameObject()->name() << " \"" << t->text() << "\"";
        ++n;
      }
    }
    return n;
  }

  engine::Engine e;
  testcommon::QuietLog quiet_;
  testcommon::ScopedMemoryStore store_;
};

TEST_F(CityLanguage, TheSettingsPanelSwitchesEveryVisibleLabelOfTheMainMenuInOneFrame) {
  engine::SettingsStore::current().setString("lang", "zh");
  e.scenes().loadNow("city");
  for (int i = 0; i < 10; ++i) e.step(0.05f);
  ASSERT_TRUE(LocalizationManager::GetInstance().fileLoaded());
  int keyed = 0;
  for (frontend::LocalizationText* l : e.findObjectsOfType<frontend::LocalizationText>(true))
    keyed += !l->key.empty();
  EXPECT_GE(keyed, 40);  // hidden panels included
  ASSERT_NE(frontend::SettingsMenu::Instance, nullptr);
  ASSERT_NE(services::AppListUI::Instance, nullptr);

  frontend::SettingsMenu::Instance->OnClickLanguage();
  e.step(0.05f);
  EXPECT_EQ(untranslated(), 0);
  EXPECT_EQ(engine::SettingsStore::current().getString("lang"), "en");
  // The click must save the choice as well as set it; a value that was only set would still be
  // pending here.
  EXPECT_FALSE(engine::SettingsStore::current().hasUnsavedChanges());
  auto* play = engine::GameObject::find("PlayButton");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->transform()->find("Text")->gameObject()->getComponent<engine::ui::Text>()->text(), "Play");

  // A panel hidden during the switch opens in English.
  frontend::SettingsMenu::Instance->OpenMenu();
  // The search takes in active labels only, so this second call reaches those that OpenMenu has
  // just made visible.
  EXPECT_EQ(untranslated(), 0);
}

}  // namespace
