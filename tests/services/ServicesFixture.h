#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/HostKit.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformServices.h"
#include "engine/store/MemorySettingsStore.h"
#include "services/ButtonMgr.h"
#include "services/Constant.h"
#include "services/RewardNode.h"
#include "tests/common/Fixtures.h"
#include "tests/common/TempDir.h"

namespace servicestest {

using namespace engine;
using services::Constant;

// The three cases every bridge operation distinguishes.
enum class Mode { Test, Elsewhere, Android };

inline const char* modeName(Mode m) {
  switch (m) {
    case Mode::Test:
      return "test";
    case Mode::Elsewhere:
      return "elsewhere";
    case Mode::Android:
      return "android";
  }
  return "?";
}

// Runs a function from the frame loop (lateUpdate), to look at a scene between its start and a load.
struct Probe : Component {
  std::function<void()> onLateUpdate;
  void lateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
};

// A fresh engine with an in-memory store, the shared host kit stand-in reset and pumped each frame as
// the app wires it, and an empty resource folder. The platform profile goes back to Linux afterwards.
class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() {
    DataFolders::setResourceDir(resources_.path());
    HostKit& host = HostKit::shared();
    host.reset();
    host.setConfig(HostKitConfig{});
    host.setDispatcher([](const std::string& object, const std::string& method, const std::string& arg) {
      return Engine::exists() && Engine::current().sendMessage(object, method, arg);
    });
    e.system<HostKitPump>();
    Platform::setCurrent(PlatformKind::Linux);
  }
  ~ServicesTest() override {
    Platform::setCurrent(PlatformKind::Linux);
    HostKit::shared().reset();
    HostKit::shared().setConfig(HostKitConfig{});
    Constant::setQuitHandler({});
    services::ButtonMgr::setLanguageHandler({});
    DataFolders::reset();
  }

  static HostKit& host() { return HostKit::shared(); }
  static SettingsStore& store() { return SettingsStore::current(); }

  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) e.step(dt);
  }

  // The platform and the bridge's isTest for a mode: test mode runs on the Android profile, so it
  // shows that test mode wins over the host.
  static void usePlatform(Mode m) {
    Platform::setCurrent(m == Mode::Elsewhere ? PlatformKind::Linux : PlatformKind::Android);
  }
  static Constant* makeBridge(Mode m, const std::string& name = "Constant") {
    usePlatform(m);
    GameObject* g = GameObject::create(name);
    Constant* c = g->addComponent<Constant>();
    c->isTest = m == Mode::Test;
    return c;
  }
  static services::RewardNode* makeReceiver() {
    return GameObject::create("RewardNode")->addComponent<services::RewardNode>();
  }

  static bool logged(const std::string& exact) {
    for (const LogEntry& entry : Log::entries())
      if (entry.text == exact) return true;
    return false;
  }
  static std::vector<std::string> hostMethods() {
    std::vector<std::string> out;
    for (const auto& c : host().calls()) out.push_back(c.method);
    return out;
  }

  TempDir resources_;
  testcommon::QuietLog quiet_;
  testcommon::ScopedMemoryStore store_;
  Engine e;
};

}  // namespace servicestest
