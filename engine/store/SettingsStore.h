#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class SettingType { Int, Float, String };

// "int", "float" or "string": the names the command line and the file use.
const char* settingTypeName(SettingType type);

// The alternatives are in SettingType's order, so a value's index() is its type.
using SettingValue = std::variant<std::int32_t, float, std::string>;

struct SettingEntry {
  std::string key;
  SettingType type;
  SettingValue value;
};

// The game's persisted key/value settings: 32-bit ints, 32-bit floats and strings under string keys.
// Every read and write works on the in-memory table, so writes are visible at once; save() hands what
// changed since the last successful save to the backend, which makes it durable in one step. A failed
// save keeps the changes pending, so the next save writes them. Single-threaded, like the game loop.
class SettingsStore {
 public:
  SettingsStore() = default;
  virtual ~SettingsStore() = default;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // A missing key, or one written with another type, reads as the default.
  std::int32_t getInt(std::string_view key, std::int32_t def = 0) const;
  float getFloat(std::string_view key, float def = 0.0f) const;
  std::string getString(std::string_view key, std::string_view def = {}) const;

  // A write replaces the key's value and type.
  void setInt(std::string_view key, std::int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  bool hasKey(std::string_view key) const;
  // True when the key existed.
  bool deleteKey(std::string_view key);
  void deleteAll();

  // Makes every write so far durable. False (and logged by the backend) when that failed; nothing in
  // memory is lost and a later save tries again.
  bool save();
  // True when some write has not been saved yet.
  bool hasUnsavedChanges() const { return clearedAll_ || !dirty_.empty(); }
  // The keys written or deleted since the last successful save, ordered by key.
  std::vector<std::string> unsavedKeys() const { return {dirty_.begin(), dirty_.end()}; }

  // Every entry, ordered by key (byte order).
  std::vector<SettingEntry> keys() const;
  // The entry of one key, whatever its type.
  std::optional<SettingEntry> entry(std::string_view key) const;
  std::size_t size() const { return values_.size(); }

  // The process-wide store the game reads. The app installs the file-backed one at start-up; until then
  // (and in tests that install nothing) an in-memory store stands in. Replacing the store destroys the
  // previous one unless the caller keeps the returned pointer, so game code must not hold references
  // to it across a replacement.
  static SettingsStore& current();
  static std::unique_ptr<SettingsStore> setCurrent(std::unique_ptr<SettingsStore> store);

 protected:
  using Table = std::map<std::string, SettingValue, std::less<>>;

  // What save() hands to a backend: the whole table, the keys written or deleted since the last
  // successful commit (a key absent from `values` was deleted), and whether everything was erased
  // in between (then rows not in `values` must all go).
  struct Changes {
    const Table& values;
    const std::set<std::string, std::less<>>& dirty;
    bool clearedAll;
  };
  // Writes the changes durably and atomically; false when nothing was written.
  virtual bool commit(const Changes& changes) = 0;

  // For a backend filling the table from its file; these values count as saved.
  void loadSaved(std::string key, SettingValue value);

 private:
  void write(std::string_view key, SettingValue value);

  Table values_;
  std::set<std::string, std::less<>> dirty_;
  bool clearedAll_ = false;
};

}  // namespace engine
