/*
 * Implements typed access to one in-memory table and the bookkeeping that tells a backend what to
 * store. Setters and deletions change the table and mark what changed; save() passes both to the
 * virtual commit() and resets the marks only if it succeeds. The process-wide store sits in a
 * single static slot, filled on first use when nothing was installed.
 */
#include "engine/store/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/store/MemorySettingsStore.h"

namespace engine {
namespace {

std::unique_ptr<SettingsStore>& currentSlot() {
  // The log is set up first so it outlives the store, whose destruction at exit may still report.
  (void)Log::entries();
  static std::unique_ptr<SettingsStore> store;
  return store;
}

}  // namespace

const char* settingTypeName(SettingType type) {
  switch (type) {
    case SettingType::Int:
      return "int";
    case SettingType::Float:
      return "float";
    case SettingType::String:
      return "string";
  }
  return "?";
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : def;
}

float SettingsStore::getFloat(std::string_view key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : def;
}

std::string SettingsStore::getString(std::string_view key, std::string_view def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(def);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(def);
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
  write(key, value);
}
void SettingsStore::setFloat(std::string_view key, float value) {
  write(key, value);
}
void SettingsStore::setString(std::string_view key, std::string_view value) {
  write(key, std::string(value));
}

void SettingsStore::write(std::string_view key, SettingValue value) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
  // Marked even when the new value equals the old one; repeated writes of a key between saves
  // leave one mark.
  dirty_.emplace(key);
}

bool SettingsStore::hasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

bool SettingsStore::deleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  values_.erase(it);
  // A key added and deleted between two saves is marked too, so a backend may be told to delete a
  // row it never had.
  dirty_.emplace(key);
  return true;
}

void SettingsStore::deleteAll() {
  values_.clear();
  // The flag stands in for the old marks: set a, deleteAll, set b leaves only b dirty, with the
  // flag on.
  dirty_.clear();
  clearedAll_ = true;
}

bool SettingsStore::save() {
  // Changes refers to the live table and dirty set, so they may be reset only after commit()
  // returns.
  if (!commit(Changes{values_, dirty_, clearedAll_})) return false;
  dirty_.clear();
  clearedAll_ = false;
  return true;
}

std::vector<SettingEntry> SettingsStore::keys() const {
  std::vector<SettingEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_)
    out.push_back({key, static_cast<SettingType>(value.index()), value});
  return out;
}

std::optional<SettingEntry> SettingsStore::entry(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return SettingEntry{it->first, static_cast<SettingType>(it->second.index()), it->second};
}

void SettingsStore::loadSaved(std::string key, SettingValue value) {
  // Overwrites without a dirty mark, so a backend that loads while writes are pending must skip
  // those keys itself.
  values_.insert_or_assign(std::move(key), std::move(value));
}

SettingsStore& SettingsStore::current() {
  auto& slot = currentSlot();
  if (!slot) {
    Log::info("no settings store installed; using one in memory");
    slot = std::make_unique<MemorySettingsStore>();
  }
  return *slot;
}

std::unique_ptr<SettingsStore> SettingsStore::setCurrent(std::unique_ptr<SettingsStore> store) {
  auto& slot = currentSlot();
  // The parameter now owns the previous store, or null if there was none. Installing null makes
  // the next current() create an in-memory store.
  std::swap(slot, store);
  return store;
}

}  // namespace engine
