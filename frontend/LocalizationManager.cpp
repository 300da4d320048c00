/*
 * Loads the key table from a resource file into one map per language and answers lookups from the
 * map of the current language. The first GetInstance call reads the file, then settles the stored
 * language, then registers the handler through which other code changes it. Each load or language
 * change takes a new revision number, which lets labels skip lookups while nothing has moved.
 */
#include "frontend/LocalizationManager.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/DataFolders.h"
#include "engine/store/SettingsStore.h"
#include "frontend/SaveKeys.h"
#include "services/ButtonMgr.h"
#include "services/Constant.h"

namespace frontend {

using engine::Log;

namespace {

std::unique_ptr<LocalizationManager>& slot() {
  static std::unique_ptr<LocalizationManager> instance;
  return instance;
}

}  // namespace

LocalizationManager& LocalizationManager::GetInstance() {
  std::unique_ptr<LocalizationManager>& instance = slot();
  if (instance) return *instance;
  instance.reset(new LocalizationManager());
  LocalizationManager& m = *instance;
  m.readFile();

  engine::SettingsStore& store = engine::SettingsStore::current();
  if (!store.hasKey(SaveKeys::kLang)) {
    const bool overseas =
        services::Constant::instance && services::Constant::instance->getChannel() == "overseas";
    store.setString(SaveKeys::kLang, overseas ? kEnglish : kChinese);
  }
  m.setLang(store.getString(SaveKeys::kLang));
  // The host's language button and the advisory scene hand their choice to the manager.
  services::ButtonMgr::setLanguageHandler([](const std::string& lan) { GetInstance().setLang(lan); });
  return m;
}

// The handler goes too, since a call through it would run GetInstance and build a new manager.
void LocalizationManager::reset() {
  slot().reset();
  services::ButtonMgr::setLanguageHandler({});
}

void LocalizationManager::setLang(const std::string& lan) {
  language_ = lan;
  // Moves on even when the same language is set again.
  revision_ = nextRevision_++;
  engine::SettingsStore::current().setString(SaveKeys::kLang, lan);
}

std::optional<std::string> LocalizationManager::GetValue(const std::string& key) const {
  const auto& table = language_ == kChinese ? dic1 : dic2;
  const auto it = table.find(key);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

std::string LocalizationManager::labelText(const std::string& key) const {
  if (!fileLoaded_) return key;
  return GetValue(key).value_or(std::string());
}

std::vector<std::string> LocalizationManager::load(std::string_view text, const std::string& source) {
  revision_ = nextRevision_++;
  dic1.clear();
  dic2.clear();
  std::unordered_map<std::string, std::size_t> firstLine;
  std::vector<std::string> problems;
  auto report = [&](std::size_t line, const std::string& what) {
    problems.push_back(source + " line " + std::to_string(line) + ": " + what);
    Log::warning("localization: " + problems.back());
  };

  std::size_t lineNo = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const std::size_t end = text.find('\n', pos);
    const std::string_view line = text.substr(pos, end == std::string_view::npos ? text.npos : end - pos);
    ++lineNo;
    pos = end == std::string_view::npos ? text.size() + 1 : end + 1;

    if (line.empty()) {
      report(lineNo, "empty line (a file ends without a line feed and holds no empty line); skipped");
      continue;
    }
    std::string_view fields[3];
    std::size_t count = 0;
    std::size_t start = 0;
    // Cuts at most three fields: "k=a=b=c" gives k, a and b, while "k=a" stops with a count of 2.
    while (count < 3) {
      const std::size_t eq = line.find('=', start);
      if (eq == std::string_view::npos) {
        fields[count++] = line.substr(start);
        break;
      }
      fields[count++] = line.substr(start, eq - start);
      start = eq + 1;
    }
    if (count < 3) {
      report(lineNo, "fewer than three \"=\"-separated fields; skipped");
      continue;
    }
    std::string key(fields[0]);
    const auto seen = firstLine.find(key);
    if (seen != firstLine.end()) {
      report(lineNo,
             "the key \"" + key + "\" is already on line " + std::to_string(seen->second) + "; skipped");
      continue;
    }
    // The first line of a key wins, and its number is kept for the report on later ones.
    firstLine.emplace(key, lineNo);
    dic1.emplace(key, std::string(fields[1]));
    dic2.emplace(std::move(key), std::string(fields[2]));
  }
  return problems;
}

void LocalizationManager::readFile() {
  const auto path = engine::DataFolders::resourcePath(kResourceName);
  std::ifstream in;
  if (path) in.open(*path, std::ios::binary);
  // Taken before the open is checked, because a failed read also changes what labels show.
  revision_ = nextRevision_++;
  if (!in) {
    fileLoaded_ = false;
    Log::warning(std::string("localization: the language file ") + kResourceName +
                 " cannot be read; labels show their keys");
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  // An empty file still counts as loaded, so labels then turn blank instead of showing their keys.
  fileLoaded_ = true;
  load(text.str());
}

}  // namespace frontend
