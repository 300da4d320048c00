/*
 * Shows a rotating promotion of other apps. At start it picks the platform and requests the list;
 * onList parses the reply and starts a routine that gives setValue one entry per turn. setValue
 * takes the icon from the cache or downloads it, and visibilityCheck shows the entry once link and
 * texture are both there. Replies arrive later, so callbacks hold a handle to this component and
 * look up the UI and downloader again.
 */
#include "services/AppList.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/ExternalLinks.h"
#include "engine/platform/Platform.h"
#include "services/AppListUI.h"
#include "services/BuildConfig.h"
#include "services/ConnectApi.h"

namespace services {

using engine::Log;
using engine::Platform;
using engine::PlatformKind;

AppList* AppList::Instance = nullptr;

// One text for the whole process, so it outlives this component and can serve a later one whose
// download fails.
std::string& AppList::appListJsonText() {
  static std::string text;
  return text;
}

std::vector<AppList::Entry> AppList::parseList(std::string_view text, const std::string& platform) {
  std::vector<Entry> out;
  // Parsing without exceptions: malformed text yields a discarded value, tested next.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_array()) {
    Log::warning("AppList: the list is not a JSON array; nothing is shown");
    return out;
  }
  // With platform "android" the members read are "androidID" and "androidStoreUrl".
  const std::string idMember = platform + "ID";
  const std::string storeMember = platform + "StoreUrl";
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const nlohmann::json& element = doc[i];
    const std::string where = "AppList: entry " + std::to_string(i);
    if (!element.is_object()) {
      Log::warning(where + " is not an object; skipped");
      continue;
    }
    Entry entry;
    bool typed = true;
    // A missing or null member leaves its field empty and keeps the entry. A wrong type drops the
    // entry, but the remaining members are still looked at, so each bad one is logged.
    auto member = [&](const std::string& name, std::string& field) {
      const auto it = element.find(name);
      if (it == element.end() || it->is_null()) return;
      if (!it->is_string()) {
        Log::warning(where + ": \"" + name + "\" is not a string; skipped");
        typed = false;
        return;
      }
      field = it->get<std::string>();
    };
    member("name", entry.name);
    member("iconUrl", entry.iconUrl);
    // Without a platform the entries carry no store page, and visibilityCheck never shows an entry
    // without one.
    if (!platform.empty()) {
      member(idMember, entry.id);
      member(storeMember, entry.storeUrl);
    }
    if (!typed) continue;
    if (!entry.storeUrl.empty() && !engine::ExternalLinks::isAllowed(entry.storeUrl)) {
      Log::warning(where + ": the store page is not an http(s) address; it is never opened");
      entry.storeUrl.clear();
    }
    // Only a warning: the entry stays, and setValue repeats the test to decide about caching.
    if (!ConnectApi::isSafeName(entry.id + ".png"))
      Log::warning(where + ": the platform ID cannot name a cache file; its icon is shown without caching");
    out.push_back(std::move(entry));
  }
  return out;
}

void AppList::awake() {
  Instance = this;
  const BuildConfig& config = BuildConfig::current();
  // Values already set on the component win over the build configuration.
  if (url.empty()) url = config.promotionListBase;
  if (ownId.empty()) ownId = config.applicationId;
}

void AppList::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void AppList::start() {
  const PlatformKind kind = Platform::current();
  // Must be settled before the request, since onList picks the members to parse by it.
  if (kind == PlatformKind::Android || kind == PlatformKind::EditorWindows)
    platform = "android";
  else if (kind == PlatformKind::IOS || kind == PlatformKind::EditorMac)
    platform = "ios";

  storeUrl.clear();
  if (AppListUI::Instance) AppListUI::Instance->clear();

  if (Platform::isMobile() || Platform::isEditor()) {
    if (ConnectApi* api = ConnectApi::Instance) {
      engine::Handle<AppList> self(this);
      api->req(
          url + kListFile, nullptr,
          [self](const ConnectResult& r) {
            if (AppList* list = self.get()) list->onList(r);
          },
          false, ConnectApi::kMaxListBytes);
    } else {
      Log::warning("AppList: no downloader (ConnectApi) is live; the list is not requested");
    }
  }
  Log::info("icon start");
}

void AppList::onList(const ConnectResult& result) {
  std::string& kept = appListJsonText();
  // A failed or empty reply falls back to the last text received; with none, the rotation does not
  // start.
  if (!result.ok() || result.response.text.empty()) {
    if (kept.empty()) return;
  } else {
    kept = result.response.text;
  }
  jsonArr = parseList(kept, platform);
  startRotation();
}

void AppList::startRotation() {
  // Stops the earlier routine first, so two rotations never change the entry in turn.
  stopChangeApp();
  rotation_ = startRoutine(changeApp());
}

void AppList::stopChangeApp() {
  stopRoutine(rotation_);
}

engine::Routine AppList::changeApp() {
  std::size_t i = 0;
  for (;;) {
    // Wraps here rather than after the increment, so a list that became shorter during the wait is
    // handled too. With three entries and this app's own in the middle, the turns set entry 0,
    // nothing, entry 2, then entry 0 again.
    if (i >= jsonArr.size()) i = 0;
    // This app's own entry is passed over without shortening the wait: the previous one stays 14 s.
    if (i < jsonArr.size() && jsonArr[i].id != ownId) setValue(static_cast<int>(i));
    ++i;
    co_await engine::waitSeconds(kSwitchSeconds);
  }
}

void AppList::setValue(int k) {
  index = k;
  if (k < 0 || static_cast<std::size_t>(k) >= jsonArr.size()) return;
  ConnectApi* api = ConnectApi::Instance;
  if (!api) return;
  const Entry& entry = jsonArr[static_cast<std::size_t>(k)];
  storeUrl = entry.storeUrl;
  const std::string iconName = entry.id + ".png";
  // Both reading and writing the cache depend on this; an ID that fails is downloaded on each of
  // its turns.
  const bool cacheable = ConnectApi::isSafeName(iconName);

  engine::Handle<AppList> self(this);
  if (cacheable && api->existsFile(iconName)) {
    api->readFile(entry.id, [self, iconName](const ConnectResult* r) {
      AppList* list = self.get();
      if (!list) return;
      if (!r || !r->texture) {
        // A damaged cache file would hide this icon for good: drop it, so a later turn downloads again.
        Log::warning("AppList: the cached icon " + iconName + " cannot be read; it is removed");
        if (ConnectApi* a = ConnectApi::Instance) std::filesystem::remove(a->dataPath + iconName);
        return;
      }
      if (AppListUI* ui = AppListUI::Instance) ui->setTexture(*r->texture);
      list->visibilityCheck();
    });
    return;
  }
  api->req(
      entry.iconUrl, nullptr,
      [self, iconName, cacheable](const ConnectResult& r) {
        AppList* list = self.get();
        if (!list) return;
        // A failed download changes nothing on screen; the next turn carries on with the following
        // entry.
        if (!r.ok()) return;
        if (!r.texture) {
          Log::warning("AppList: the icon at " + r.response.url + " is not a PNG within " +
                       std::to_string(ConnectApi::kMaxIconBytes) + " bytes and " +
                       std::to_string(ConnectApi::kMaxIconPixels) + " pixels; refused");
          return;
        }
        if (AppListUI* ui = AppListUI::Instance) ui->setTexture(*r.texture);
        // Written only after the bytes gave a texture, so a refused reply is not cached. The
        // received bytes are stored as they came.
        if (cacheable)
          if (ConnectApi* a = ConnectApi::Instance) a->writeFile(iconName, r.response.bytes);
        list->visibilityCheck();
      },
      true);
}

void AppList::visibilityCheck() {
  AppListUI* ui = AppListUI::Instance;
  if (!ui || storeUrl.empty() || !ui->hasTexture()) return;
  // Checked again because the list may have been replaced between setValue and the icon's arrival.
  if (index < 0 || static_cast<std::size_t>(index) >= jsonArr.size()) return;
  ui->showEntry(jsonArr[static_cast<std::size_t>(index)].name);
}

void AppList::onClick() {
  if (storeUrl.empty()) return;
  // Stays empty when the index no longer fits the list; the page is opened all the same.
  std::string name;
  if (index >= 0 && static_cast<std::size_t>(index) < jsonArr.size())
    name = jsonArr[static_cast<std::size_t>(index)].name;
  engine::Analytics::shared().screenView(platform + " " + name);
  engine::ExternalLinks::open(storeUrl);
}

}  // namespace services
