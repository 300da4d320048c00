// The settings store's values. The first byte picks a case:
//   even: `prefs set KEY TYPE VALUE` parsing (TYPE from the second byte, VALUE the rest); a value
//         that parses is written as a row and must read back the same, bit for bit;
//   odd:  a row as a damaged or foreign file may hold it (type text, storage class and payload from
//         the bytes); reading it back either refuses it with a reason or gives a value of its type.
#include <sqlite3.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>

#include "app/PrefsCommand.h"
#include "engine/store/SqliteSettingsStore.h"

namespace {

sqlite3* g_db = nullptr;
sqlite3_stmt* g_put = nullptr;
sqlite3_stmt* g_get = nullptr;
sqlite3_stmt* g_raw = nullptr;

void check(bool ok) {
  if (!ok) std::abort();
}

bool same(const engine::SettingValue& a, const engine::SettingValue& b) {
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a))
    return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
  return a == b;
}

void readBack(engine::SettingValue& out, std::string& why) {
  check(sqlite3_step(g_get) == SQLITE_ROW);
  why = engine::SqliteSettingsStore::readRow(g_get, out);
  sqlite3_reset(g_get);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  check(sqlite3_open(":memory:", &g_db) == SQLITE_OK);
  // The store's own table: the value column has no affinity, so each value keeps its storage class.
  check(
      sqlite3_exec(g_db,
                   "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)"
                   " WITHOUT ROWID",
                   nullptr, nullptr, nullptr) == SQLITE_OK);
  check(sqlite3_prepare_v2(g_db, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", -1,
                           &g_put, nullptr) == SQLITE_OK);
  check(sqlite3_prepare_v2(g_db, "SELECT key, type, value FROM settings WHERE key = 'k'", -1, &g_get,
                           nullptr) == SQLITE_OK);
  g_raw = g_put;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const char* rest = reinterpret_cast<const char*>(data + 2);
  const std::size_t restSize = size - 2;
  static const char* const kTypes[] = {"int", "float", "string", "bool"};
  if (data[0] % 2 == 0) {
    std::string error;
    auto value = parseSettingValue(kTypes[data[1] % 4], std::string_view(rest, restSize), error);
    if (!value) {
      check(!error.empty());
      return 0;
    }
    // Bound without a copy, so the key outlives the statement's step.
    static const std::string kKey = "k";
    check(engine::SqliteSettingsStore::bindRow(g_put, kKey, *value) == SQLITE_OK);
    check(sqlite3_step(g_put) == SQLITE_DONE);
    sqlite3_reset(g_put);
    sqlite3_clear_bindings(g_put);
    engine::SettingValue back;
    std::string why;
    readBack(back, why);
    check(why.empty() && same(*value, back));
    return 0;
  }
  // A raw row: the type text is one of ours or the payload's first bytes; the storage class is
  // picked by the second byte.
  const std::size_t typeLen =
      data[1] / 16 < 4 ? std::strlen(kTypes[data[1] / 16]) : std::min<std::size_t>(restSize, data[1] % 8);
  const char* type = data[1] / 16 < 4 ? kTypes[data[1] / 16] : rest;
  sqlite3_bind_text(g_raw, 1, "k", 1, SQLITE_STATIC);
  sqlite3_bind_text(g_raw, 2, type, static_cast<int>(typeLen), SQLITE_TRANSIENT);
  std::int64_t i = 0;
  double d = 0;
  std::memcpy(&i, rest, std::min(restSize, sizeof i));
  std::memcpy(&d, rest, std::min(restSize, sizeof d));
  switch (data[1] % 4) {
    case 0:
      sqlite3_bind_int64(g_raw, 3, i);
      break;
    case 1:
      sqlite3_bind_double(g_raw, 3, d);  // SQLite stores a NaN as NULL, which the NOT NULL refuses
      break;
    case 2:
      sqlite3_bind_text(g_raw, 3, rest, static_cast<int>(restSize), SQLITE_STATIC);
      break;
    default:
      sqlite3_bind_blob(g_raw, 3, rest, static_cast<int>(restSize), SQLITE_STATIC);
      break;
  }
  const int rc = sqlite3_step(g_raw);
  sqlite3_reset(g_raw);
  sqlite3_clear_bindings(g_raw);
  if (rc != SQLITE_DONE) return 0;
  engine::SettingValue back;
  std::string why;
  readBack(back, why);
  if (why.empty()) {
    const std::string t(type, typeLen);
    check((t == "int" && back.index() == 0) || (t == "float" && back.index() == 1) ||
          (t == "string" && back.index() == 2));
  }
  return 0;
}
