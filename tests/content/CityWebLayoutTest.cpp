#include <gtest/gtest.h>

#include <memory>

#include "content/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "frontend/ShopMenu.h"

namespace {

// The city's main menu as each platform lays it out: the web and desktop layouts show the web menu
// in place of the shop and settings (button and shop panel gone), the phone layout the other way.
class CityWebLayout : public ::testing::TestWithParam<engine::PlatformKind> {
 protected:
  CityWebLayout() {
    engine::Log::setConsole(false);
    previous_ = engine::SettingsStore::setCurrent(std::make_unique<engine::MemorySettingsStore>());
    engine::Platform::setCurrent(GetParam());
    content::registerScenes(e);
  }
  ~CityWebLayout() override {
    engine::Platform::setCurrent(engine::PlatformKind::Linux);
    engine::SettingsStore::setCurrent(std::move(previous_));
  }
  engine::Engine e;
  std::unique_ptr<engine::SettingsStore> previous_;
};

TEST_P(CityWebLayout, TheWebMenuReplacesTheShopAndSettingsButtons) {
  e.scenes().loadNow("city");
  for (int i = 0; i < 5; ++i) e.step(0.05f);
  const bool web = GetParam() != engine::PlatformKind::Android;
  EXPECT_EQ(engine::GameObject::find("WebGLMenu") != nullptr, web);
  EXPECT_EQ(engine::GameObject::find("ShopButton") == nullptr, web);
  EXPECT_EQ(engine::GameObject::find("SettingsButton") == nullptr, web);
  EXPECT_EQ(e.findObjectsOfType<frontend::ShopMenu>(true).empty(), web);  // hidden panels included
}

// The start-up advisory waits its 3 s for the bridge's configured phone channel; a web build has no
// host kit and so no channel, and goes straight on.
TEST_P(CityWebLayout, TheAdvisoryWaitsOnlyWhereThereIsAChannel) {
  e.scenes().loadNow("health");
  for (int i = 0; i < 10; ++i) e.step(0.05f);
  const bool web = GetParam() == engine::PlatformKind::Web;
  EXPECT_EQ(e.scenes().activeSceneName() != "health", web) << e.scenes().activeSceneName();
  for (int i = 0; i < 60; ++i) e.step(0.05f);
  EXPECT_NE(e.scenes().activeSceneName(), "health");
}

INSTANTIATE_TEST_SUITE_P(Platforms, CityWebLayout,
                         ::testing::Values(engine::PlatformKind::Web, engine::PlatformKind::Windows,
                                           engine::PlatformKind::Android));

}  // namespace
