/*
 * Reads the build's addresses once and serves them from a single process-wide slot. The first call
 * of current picks a file, parses it over the built-in values and stores the result; later calls
 * return the stored object. Each member is checked on its own, so one bad value does not spoil the
 * others. setCurrent replaces or empties the same slot, which ends the life of any reference
 * current returned before.
 */
#include "services/BuildConfig.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/ExternalLinks.h"

namespace services {

using engine::Log;

namespace {

std::unique_ptr<BuildConfig>& slot() {
  static std::unique_ptr<BuildConfig> config;
  return config;
}

// Overwrites the field only after all checks have passed. An absent member returns without a log
// line, unlike one of the wrong type or a refused link.
void take(const nlohmann::json& doc, const char* member, std::string& field, bool link,
          const std::string& source) {
  const auto it = doc.find(member);
  if (it == doc.end()) return;
  if (!it->is_string()) {
    Log::warning("config: " + source + ": \"" + member + "\" is not a string; the built-in value is kept");
    return;
  }
  std::string value = it->get<std::string>();
  if (link && !engine::ExternalLinks::isAllowed(value)) {
    Log::warning("config: " + source + ": \"" + member +
                 "\" is not an http(s) address with a host; the built-in value is kept");
    return;
  }
  field = std::move(value);
}

}  // namespace

BuildConfig BuildConfig::parse(std::string_view json, const std::string& source) {
  BuildConfig c;
  // With exceptions turned off, broken JSON comes back as a discarded value, which the next check
  // catches together with arrays and plain values.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::warning("config: " + source + " is not a JSON object; the built-in values are used");
    return c;
  }
  take(doc, "applicationId", c.applicationId, false, source);
  take(doc, "androidStorePage", c.androidStorePage, true, source);
  take(doc, "iosStorePage", c.iosStorePage, true, source);
  take(doc, "androidDeveloperPage", c.androidDeveloperPage, true, source);
  take(doc, "iosDeveloperPage", c.iosDeveloperPage, true, source);
  take(doc, "privacyPolicy", c.privacyPolicy, true, source);
  take(doc, "terms", c.terms, true, source);
  take(doc, "promotionListBase", c.promotionListBase, true, source);
  // A base ending in "list" becomes "list/". The empty test comes first because back() must not be
  // called on an empty string.
  if (!c.promotionListBase.empty() && c.promotionListBase.back() != '/') c.promotionListBase += '/';
  return c;
}

const BuildConfig& BuildConfig::current() {
  std::unique_ptr<BuildConfig>& config = slot();
  if (config) return *config;
  std::string source;
  std::ifstream in;
  // An empty variable counts as unset. A set one wins outright: the resource folder is not tried
  // even if the named file cannot be opened.
  if (const char* env = std::getenv("GOBBLE_BUILD_CONFIG"); env && *env) {
    source = env;
    in.open(source, std::ios::binary);
  } else if (auto path = engine::DataFolders::resourcePath(kFileName)) {
    source = path->string();
    in.open(*path, std::ios::binary);
  }
  if (!in) {
    Log::warning("config: " + (source.empty() ? std::string(kFileName) : source) +
                 " cannot be read; the built-in addresses are used");
    // The built-in values are stored too, so a failed open is logged once and not retried until
    // setCurrent(nullptr).
    config = std::make_unique<BuildConfig>();
    return *config;
  }
  std::stringstream text;
  text << in.rdbuf();
  config = std::make_unique<BuildConfig>(parse(text.str(), source));
  return *config;
}

void BuildConfig::setCurrent(const BuildConfig* config) {
  // The caller keeps its own object, since a copy is stored. The copy is made before the old value
  // is released, so passing the address of current() works.
  slot() = config ? std::make_unique<BuildConfig>(*config) : nullptr;
}

}  // namespace services
