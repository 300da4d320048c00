#pragma once

#include <string>
#include <string_view>

namespace services {

// The build's outside addresses and identity, kept in one file: "build-config.json" in the resource
// folder, or the file named by $GOBBLE_BUILD_CONFIG (a local promotion server, a test build). A
// missing file, a member of the wrong type or a link that is not http(s) keeps the built-in value of
// that member, with a log line; unknown members are ignored.
struct BuildConfig {
  static constexpr const char* kFileName = "build-config.json";

  // The running app's own identifier, compared with the promotion list's platform IDs.
  std::string applicationId = "com.gobble.city";
  std::string androidStorePage = "https://apps.android-store.example/details?id=com.gobble.city";
  std::string iosStorePage = "https://apps.ios-store.example/app/gobble-city/id1000000001";
  std::string androidDeveloperPage = "https://apps.android-store.example/developer?id=Gobble+Games";
  std::string iosDeveloperPage = "https://apps.ios-store.example/developer/gobble-games/id1000000000";
  std::string privacyPolicy = "https://gobble.example/privacy.html";
  std::string terms = "https://gobble.example/terms.html";
  // Base address of the promotion list, ending in "/".
  std::string promotionListBase = "https://promo.gobble.example/list/";

  // Parses a configuration document over the built-in values; `source` names it in log lines.
  static BuildConfig parse(std::string_view json, const std::string& source);
  // The configuration of this run, read on first use.
  static const BuildConfig& current();
  // Replaces (or with nullptr drops, so the file is read again) the configuration of this run.
  static void setCurrent(const BuildConfig* config);
};

}  // namespace services
