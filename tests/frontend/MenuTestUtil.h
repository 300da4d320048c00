#pragma once

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "services/Constant.h"
#include "tests/common/TempDir.h"
#include "tests/frontend/FrontendTestUtil.h"

namespace frontendtest {

// A menu scene's basics: the host bridge in test mode (its state reports show in the log as
// "changeState<code>"), a canvas, a temporary data folder for the analytics file, and the platform
// profile put back afterwards.
class MenuTest : public FrontendTest {
 protected:
  MenuTest() : platform_(engine::Platform::current()) {
    engine::DataFolders::setPersistentDir(data_.path());
    bridge = engine::GameObject::create("Constant")->addComponent<services::Constant>();
    canvas = engine::ui::UiFactory::canvas("Canvas")->transform();
  }
  ~MenuTest() override {
    engine::Platform::setCurrent(platform_);
    engine::DataFolders::setPersistentDir({});
  }

  // Steps n frames of dt seconds.
  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) e.step(dt);
  }
  // How often a state code went to the host.
  static std::size_t hostStates(int code) { return loggedExactly("changeState" + std::to_string(code)); }
  std::string analytics() const { return readFile(data_.path() / "analytics.jsonl"); }

  static constexpr float kDt = 0.05f;
  services::Constant* bridge = nullptr;
  engine::Transform* canvas = nullptr;

 private:
  TempDir data_;
  engine::PlatformKind platform_;
};

}  // namespace frontendtest
