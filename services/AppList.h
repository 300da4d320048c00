#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace services {

struct ConnectResult;

// The cross-promotion list: downloads "showlist-v1.json" from the build's list address, shows one app
// at a time in the widget (AppListUI), switching every 7 s and skipping this app itself, and caches the
// icons in the downloader's folder. A click records a screen view and opens the shown app's store page.
// Everything fails quietly: without network or list the widget stays empty.
//
// The list is outside input: an element that is not an object or whose members are not strings is
// skipped, a store page other than http(s) counts as none, and icons pass ConnectApi's caps.
//
// Scene-bound single instance.
class AppList : public engine::Component {
 public:
  static AppList* Instance;
  static constexpr const char* kListFile = "showlist-v1.json";
  static constexpr float kSwitchSeconds = 7.0f;

  // One app of the list, with the members of this platform.
  struct Entry {
    std::string name;
    std::string iconUrl;
    std::string id;        // platform ID: the app's identifier, also its icon's cache name
    std::string storeUrl;  // empty when missing or not http(s)
  };

  std::string url;  // the list's base address, ending in "/" (the build configuration's by default)
  std::string storeUrl;
  std::vector<Entry> jsonArr;
  std::string platform;  // "android", "ios" or empty
  int index = 0;
  // This app's own identifier (the build configuration's by default).
  std::string ownId;

  // The list text received last in this run (kept across scene loads).
  static std::string& appListJsonText();

  // Parses a list document for a platform word; problems are logged and the element skipped.
  static std::vector<Entry> parseList(std::string_view text, const std::string& platform);

  void onClick();
  void stopChangeApp();
  // Shows entry k: its store page now, its icon when it arrives (from the cache or the list host).
  void setValue(int k);

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void onList(const ConnectResult& result);
  void startRotation();
  engine::Routine changeApp();
  void visibilityCheck();
  engine::RoutineHandle rotation_;
};

}  // namespace services
