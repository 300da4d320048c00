#include "engine/store/SqliteSettingsStore.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <set>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Marks a file as ours in the SQLite header ("GBST"), so another program's database is told apart.
constexpr int kApplicationId = 0x47425354;
constexpr int kSchemaVersion = 1;
// Another process (the prefs command beside a running game) may hold the lock for a moment.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value NOT NULL"  // no affinity: each value keeps the storage class it was bound with
    ") WITHOUT ROWID";

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int prepareCode() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
};

bool isDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string columnBytes(sqlite3_stmt* stmt, int col) {
  const void* data = sqlite3_column_blob(stmt, col);
  int size = sqlite3_column_bytes(stmt, col);
  if (!data || size <= 0) return {};
  return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Reads the value of a row into `out`; returns why the row cannot be one of ours, or "" when it is.
std::string rowValue(sqlite3_stmt* stmt, SettingValue& out) {
  std::string type = columnBytes(stmt, 1);
  int storage = sqlite3_column_type(stmt, 2);
  if (type == "int") {
    if (storage != SQLITE_INTEGER) return "int value is not an integer";
    sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
      return "int value out of 32-bit range";
    out = static_cast<std::int32_t>(v);
    return {};
  }
  if (type == "float") {
    // Floats are stored as the REAL of their exact value; a NaN, which SQLite cannot hold as REAL,
    // as the integer of its bits.
    if (storage == SQLITE_FLOAT) {
      out = static_cast<float>(sqlite3_column_double(stmt, 2));
      return {};
    }
    if (storage != SQLITE_INTEGER) return "float value is not a number";
    sqlite3_int64 bits = sqlite3_column_int64(stmt, 2);
    if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return "float bits out of 32-bit range";
    out = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    return {};
  }
  if (type == "string") {
    if (storage != SQLITE_BLOB && storage != SQLITE_TEXT) return "string value is not text";
    out = columnBytes(stmt, 2);
    return {};
  }
  return "unknown type '" + type + "'";
}

int bindValue(sqlite3_stmt* stmt, const std::string& key, const SettingValue& value) {
  int rc = sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (rc != SQLITE_OK) return rc;
  rc =
      sqlite3_bind_text(stmt, 2, settingTypeName(static_cast<SettingType>(value.index())), -1, SQLITE_STATIC);
  if (rc != SQLITE_OK) return rc;
  if (const auto* i = std::get_if<std::int32_t>(&value)) return sqlite3_bind_int(stmt, 3, *i);
  if (const auto* f = std::get_if<float>(&value)) {
    if (std::isnan(*f)) return sqlite3_bind_int64(stmt, 3, std::bit_cast<std::uint32_t>(*f));
    return sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
  }
  const auto& s = std::get<std::string>(value);
  return sqlite3_bind_blob(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
}

std::string envOr(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

struct SqliteSettingsStore::Verdict {
  enum Kind { Ok, Unusable, Error };
  Kind kind = Ok;
  std::string text;

  static Verdict ok() { return {}; }
  // Damage reported by SQLite means the file is unusable; any other failure may pass (a lock, a
  // full disk), so the file is left alone.
  static Verdict fromCode(int rc, const std::string& text) { return {isDamage(rc) ? Unusable : Error, text}; }
};

std::string SqliteSettingsStore::readRow(sqlite3_stmt* stmt, SettingValue& out) {
  return rowValue(stmt, out);
}

int SqliteSettingsStore::bindRow(sqlite3_stmt* stmt, const std::string& key, const SettingValue& value) {
  return bindValue(stmt, key, value);
}

SqliteSettingsStore::SqliteSettingsStore(fs::path file, Access access)
    : path_(std::move(file)), readOnly_(access == Access::ReadOnly) {
  if (!path_.empty() && path_.is_relative()) path_ = fs::absolute(path_);
  open(nullptr);
}

SqliteSettingsStore::~SqliteSettingsStore() {
  if (saveOnClose_ && hasUnsavedChanges()) save();
  close();
}

fs::path SqliteSettingsStore::defaultDataDir() {
  std::string xdg = envOr("XDG_DATA_HOME");
  if (!xdg.empty()) {
    fs::path p(xdg);
    if (p.is_absolute()) return p / "gobble";
    // A relative value is invalid for this variable and would move with the working folder.
    Log::warning("XDG_DATA_HOME is not an absolute path, ignored: " + xdg);
  }
  std::string home = envOr("HOME");
  if (home.empty())
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  if (home.empty()) {
    Log::warning("no home folder; keeping settings in ./gobble-data");
    return fs::current_path() / "gobble-data";
  }
  return fs::path(home) / ".local" / "share" / "gobble";
}

fs::path SqliteSettingsStore::fileIn(const fs::path& dataDir) {
  return (dataDir.empty() ? defaultDataDir() : dataDir) / kFileName;
}

void SqliteSettingsStore::close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqliteSettingsStore::open(const Changes* merge) {
  close();
  problem_.clear();
  std::error_code ec;
  if (readOnly_) {
    if (!fs::exists(path_, ec)) return false;  // nothing stored yet: an empty store
    Verdict v = inspect(merge);
    if (v.kind == Verdict::Ok) return true;
    close();
    problem_ = v.text;
    Log::error("settings file " + path_.string() + " cannot be read: " + v.text + "; it is left as it is");
    return false;
  }
  fs::path folder = path_.parent_path();
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder)) {
    lastError_ = "cannot create the folder " + folder.string() + ": " +
                 (ec ? ec.message() : std::string("not a folder"));
    Log::error("settings not stored: " + lastError_);
    return false;
  }
  // After moving an unusable file aside, the second round opens a new file in its place.
  for (int round = 0; round < 2; ++round) {
    Verdict v = inspect(merge);
    if (v.kind == Verdict::Ok) {
      struct stat st {};
      if (::stat(path_.c_str(), &st) == 0) {
        dev_ = st.st_dev;
        ino_ = st.st_ino;
      }
      if (round > 0 && !salvaged_.empty()) keepSalvaged(merge);
      return true;
    }
    close();
    if (v.kind == Verdict::Error) {
      lastError_ = v.text;
      Log::error("settings file " + path_.string() + " cannot be opened: " + v.text);
      return false;
    }
    if (!moveAside(v.text)) return false;
    // Memory no longer matches any file: the new one gets every value.
    if (loaded_)
      writeAll_ = true;
    else
      salvaged_ = salvage(movedAside_);
  }
  return false;
}

SqliteSettingsStore::Verdict SqliteSettingsStore::inspect(const Changes* merge) {
  std::error_code ec;
  if (fs::exists(path_, ec) && !fs::is_regular_file(path_, ec))
    return {Verdict::Unusable, "not a regular file"};

  const int flags = readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) return Verdict::fromCode(rc, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Durable at each commit; the rollback journal keeps the previous state whole until then.
  rc = sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Verdict::fromCode(rc, sqlite3_errmsg(db_));

  // The first read of the header tells whether this is SQLite at all.
  int appId = 0, version = 0, objects = 0;
  bool hasTable = false;
  {
    Statement q(db_, "PRAGMA application_id");
    rc = q.prepareCode() == SQLITE_OK ? sqlite3_step(q.get()) : q.prepareCode();
    if (rc != SQLITE_ROW) return Verdict::fromCode(rc, sqlite3_errmsg(db_));
    appId = sqlite3_column_int(q.get(), 0);
  }
  {
    Statement q(db_, "PRAGMA user_version");
    rc = q.prepareCode() == SQLITE_OK ? sqlite3_step(q.get()) : q.prepareCode();
    if (rc != SQLITE_ROW) return Verdict::fromCode(rc, sqlite3_errmsg(db_));
    version = sqlite3_column_int(q.get(), 0);
  }
  {
    Statement q(db_, "SELECT type, name FROM sqlite_master");
    if (q.prepareCode() != SQLITE_OK) return Verdict::fromCode(q.prepareCode(), sqlite3_errmsg(db_));
    while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
      ++objects;
      if (columnBytes(q.get(), 0) == "table" && columnBytes(q.get(), 1) == "settings") hasTable = true;
    }
    if (rc != SQLITE_DONE) return Verdict::fromCode(rc, sqlite3_errmsg(db_));
  }

  if (objects == 0 && appId == 0 && version == 0) {
    if (readOnly_) return Verdict::ok();  // an empty file: nothing stored yet
    Verdict v = createSchema();
    if (v.kind == Verdict::Ok) loaded_ = true;  // an empty file holds nothing memory lacks
    return v;
  }
  if (appId != kApplicationId)
    return {Verdict::Unusable, "another program's database (application id " + std::to_string(appId) + ")"};
  if (version != kSchemaVersion)
    return {Verdict::Unusable, "unknown settings schema version " + std::to_string(version)};
  if (!hasTable) return {Verdict::Unusable, "no settings table"};
  {
    // The table must be exactly ours: key (the primary key), type, value.
    static const char* const kColumns[] = {"key", "type", "value"};
    Statement q(db_, "SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid");
    if (q.prepareCode() != SQLITE_OK) return Verdict::fromCode(q.prepareCode(), sqlite3_errmsg(db_));
    int n = 0;
    bool same = true;
    while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
      if (n >= 3 || columnBytes(q.get(), 0) != kColumns[n] ||
          (sqlite3_column_int(q.get(), 1) != 0) != (n == 0))
        same = false;
      ++n;
    }
    if (rc != SQLITE_DONE) return Verdict::fromCode(rc, sqlite3_errmsg(db_));
    if (!same || n != 3) return {Verdict::Unusable, "the settings table has another shape"};
  }
  {
    Statement q(db_, "PRAGMA quick_check");
    rc = q.prepareCode() == SQLITE_OK ? sqlite3_step(q.get()) : q.prepareCode();
    if (rc != SQLITE_ROW) return Verdict::fromCode(rc, sqlite3_errmsg(db_));
    std::string result = columnBytes(q.get(), 0);
    if (result != "ok") {
      // SQLite lists one problem a line; messages keep to one line.
      std::string shown;
      for (char c : result) shown += c == '\n' ? std::string("; ") : std::string(1, c);
      return {Verdict::Unusable, "damaged file: " + shown};
    }
  }
  if (!merge && loaded_) return Verdict::ok();
  return readRows(merge);
}

SqliteSettingsStore::Verdict SqliteSettingsStore::createSchema() {
  // One transaction, so a crash while creating leaves an empty file, which the next open completes.
  const std::string sql = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                          "; PRAGMA application_id = " + std::to_string(kApplicationId) +
                          "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return Verdict::ok();
  std::string text = message ? message : sqlite3_errstr(rc);
  sqlite3_free(message);
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return Verdict::fromCode(rc, "cannot create the settings table: " + text);
}

SqliteSettingsStore::Verdict SqliteSettingsStore::readRows(const Changes* merge) {
  Statement q(db_, "SELECT key, type, value FROM settings");
  if (q.prepareCode() != SQLITE_OK) return Verdict::fromCode(q.prepareCode(), sqlite3_errmsg(db_));
  // Collected first: a file that turns out damaged halfway contributes nothing.
  std::vector<std::pair<std::string, SettingValue>> rows;
  int rc;
  while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
    std::string key = columnBytes(q.get(), 0);
    SettingValue value;
    if (std::string why = rowValue(q.get(), value); !why.empty()) {
      // Left in the file untouched; only a later write of the same key replaces it.
      Log::warning("settings file " + path_.string() + ": row '" + key + "' skipped: " + why);
      continue;
    }
    rows.emplace_back(std::move(key), std::move(value));
  }
  if (rc != SQLITE_DONE) return Verdict::fromCode(rc, sqlite3_errmsg(db_));
  for (auto& [key, value] : rows) {
    if (merge && (merge->clearedAll || merge->dirty.count(key) || merge->values.count(key))) continue;
    loadSaved(std::move(key), std::move(value));
  }
  loaded_ = true;
  return Verdict::ok();
}

bool SqliteSettingsStore::moveAside(const std::string& reason) {
  close();
  const std::string base = path_.string() + ".corrupt-" + timestamp();
  fs::path target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  fs::rename(path_, target, ec);
  problem_ = reason;
  if (ec) {
    lastError_ = "it is unusable (" + reason + ") and cannot be moved aside: " + ec.message();
    Log::error("settings file " + path_.string() + " is unusable (" + reason +
               ") and cannot be moved aside: " + ec.message() + "; settings are kept in memory only");
    return false;
  }
  // A journal beside the file belongs to it, not to the new file that takes its place.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    fs::path side = path_.string() + suffix;
    if (!fs::exists(side, ec)) continue;
    fs::rename(side, target.string() + suffix, ec);
    if (ec) Log::warning("cannot move " + side.string() + " aside: " + ec.message());
  }
  movedAside_ = target;
  Log::error("settings file " + path_.string() + " is unusable (" + reason + "); kept it as " +
             target.string() + " and started a new settings file");
  return true;
}

std::vector<std::pair<std::string, SettingValue>> SqliteSettingsStore::salvage(const fs::path& file) const {
  std::vector<std::pair<std::string, SettingValue>> rows;
  if (file.empty()) return rows;
  // Immutable: SQLite takes no lock and writes no journal, so the kept file stays exactly as it is.
  sqlite3* db = nullptr;
  std::string uri = "file:";
  for (char c : file.string()) {
    // The characters a URI path cannot hold as they are.
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789abcdef";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  auto done = [&] {
    sqlite3_close_v2(db);
    return rows;
  };
  if (rc != SQLITE_OK) return done();
  {
    // Rows are only carried over from a file that is ours.
    Statement q(db, "PRAGMA application_id");
    if (q.prepareCode() != SQLITE_OK || sqlite3_step(q.get()) != SQLITE_ROW ||
        sqlite3_column_int(q.get(), 0) != kApplicationId)
      return done();
  }
  std::map<std::string, SettingValue, std::less<>> found;
  // A scan stops at the first damaged page; walking the key order from the other end as well reaches
  // the rows that lie beyond it.
  for (const char* sql : {"SELECT key, type, value FROM settings ORDER BY key",
                          "SELECT key, type, value FROM settings ORDER BY key DESC"}) {
    Statement q(db, sql);
    if (q.prepareCode() != SQLITE_OK) break;
    while (sqlite3_step(q.get()) == SQLITE_ROW) {
      if (sqlite3_column_type(q.get(), 0) == SQLITE_NULL) continue;
      SettingValue value;
      if (!rowValue(q.get(), value).empty()) continue;
      found.emplace(columnBytes(q.get(), 0), std::move(value));
    }
  }
  for (auto& [key, value] : found) rows.emplace_back(key, std::move(value));
  return done();
}

void SqliteSettingsStore::keepSalvaged(const Changes* merge) {
  Table table;
  for (auto& [key, value] : salvaged_) {
    // Keys memory changed since keep memory's value.
    if (merge && (merge->clearedAll || merge->dirty.count(key) || merge->values.count(key))) continue;
    table.emplace(key, value);
  }
  salvaged_.clear();
  const std::set<std::string, std::less<>> none;
  std::string error;
  if (int rc = writeChanges(Changes{table, none, false}, true, error); rc != SQLITE_OK) {
    Log::error("settings: the rows read back from " + movedAside_.string() +
               " could not be written to the new settings file: " + error + "; they are kept in memory");
    for (auto& [key, value] : table)
      std::visit(
          [&, k = key](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>)
              setInt(k, v);
            else if constexpr (std::is_same_v<T, float>)
              setFloat(k, v);
            else
              setString(k, v);
          },
          value);
    recovered_ = 0;
    return;
  }
  for (auto& [key, value] : table) loadSaved(key, value);
  recovered_ = static_cast<int>(table.size());
  Log::warning("settings: recovered " + std::to_string(recovered_) + " rows from " + movedAside_.string() +
               " into the new settings file");
}

bool SqliteSettingsStore::fileUnchanged() const {
  struct stat st {};
  return ::stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == dev_ && st.st_ino == ino_;
}

bool SqliteSettingsStore::commit(const Changes& changes) {
  lastError_.clear();
  if (readOnly_) {
    lastError_ = "it was opened read-only";
    Log::error("settings file " + path_.string() + " was opened read-only; nothing was saved");
    return false;
  }
  if (db_ && !fileUnchanged()) {
    // Writing on would go to a removed file or past a replaced one.
    Log::warning("settings file " + path_.string() + " was removed or replaced; writing every setting anew");
    close();
    writeAll_ = true;
  }
  if (!db_ && !open(loaded_ ? nullptr : &changes)) {
    Log::error("settings not saved; they are kept in memory and the next save tries again");
    return false;
  }
  if (!writeAll_ && !changes.clearedAll && changes.dirty.empty()) return true;

  for (int round = 0; round < 2; ++round) {
    std::string error;
    int rc = writeChanges(changes, writeAll_, error);
    if (rc == SQLITE_OK) {
      writeAll_ = false;
      loaded_ = true;
      return true;
    }
    lastError_ = error;
    Log::error("settings not saved to " + path_.string() + ": " + error +
               "; they are kept in memory and the next save tries again");
    if (!isDamage(rc) || round > 0) return false;
    // The file went bad under us: keep it aside and write everything to a new one.
    if (!moveAside(error) || !open(nullptr)) return false;
    writeAll_ = true;
  }
  return false;
}

int SqliteSettingsStore::writeChanges(const Changes& changes, bool everything, std::string& error) {
  auto fail = [&](int rc) {
    error = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? SQLITE_ERROR : rc;
  };
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  if (everything || changes.clearedAll) {
    rc = sqlite3_exec(db_, "DELETE FROM settings", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  {
    Statement put(db_, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)");
    Statement erase(db_, "DELETE FROM settings WHERE key = ?1");
    if (put.prepareCode() != SQLITE_OK) return fail(put.prepareCode());
    if (erase.prepareCode() != SQLITE_OK) return fail(erase.prepareCode());
    auto run = [](sqlite3_stmt* stmt) {
      int r = sqlite3_step(stmt);
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      return r == SQLITE_DONE ? SQLITE_OK : r;
    };
    auto putOne = [&](const std::string& key, const SettingValue& value) {
      int r = bindValue(put.get(), key, value);
      return r == SQLITE_OK ? run(put.get()) : r;
    };
    if (everything) {
      for (const auto& [key, value] : changes.values)
        if ((rc = putOne(key, value)) != SQLITE_OK) return fail(rc);
    } else {
      for (const auto& key : changes.dirty) {
        auto it = changes.values.find(key);
        if (it != changes.values.end()) {
          rc = putOne(key, it->second);
        } else {
          rc = sqlite3_bind_text(erase.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
          if (rc == SQLITE_OK) rc = run(erase.get());
        }
        if (rc != SQLITE_OK) return fail(rc);
      }
    }
  }
  rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  return SQLITE_OK;
}

}  // namespace engine
