#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

#include "engine/store/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The settings store on an SQLite file. Opening loads every row into memory; save() writes what
// changed since the last save in one transaction (rollback journal, full sync), so a crash or kill at
// any moment leaves the last saved state. A file at the path that is not ours (not SQLite, another
// program's schema, a table of another shape, damaged pages) is renamed to
// "<name>.corrupt-YYYYMMDD-HHMMSS", reported, and replaced by a new file; the rows SQLite can still read
// from a damaged file of ours are copied into the new one at once (the log says how many), while the
// file kept aside stays byte for byte as it was. When the file cannot be
// written (disk full, read-only or missing folder, file removed), save() reports it, keeps everything
// in memory, and writes it all once a later save can.
class SqliteSettingsStore : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.db";

  // ReadOnly never changes anything on disk: no folder or file is created, nothing is moved aside and
  // save() fails; a missing file reads as an empty store, and an unusable one is reported in problem().
  enum class Access { ReadWrite, ReadOnly };

  // Opens the store at this file, creating its folder and the file when missing. Never throws: a file
  // that cannot be opened now is reported, and the next save tries again.
  explicit SqliteSettingsStore(std::filesystem::path file, Access access = Access::ReadWrite);
  // Saves pending writes, as the platform does when the application ends.
  ~SqliteSettingsStore() override;

  // `$XDG_DATA_HOME/gobble` (when absolute), else `~/.local/share/gobble`.
  static std::filesystem::path defaultDataDir();
  // The store file in this data folder, or in defaultDataDir() when the folder is empty.
  static std::filesystem::path fileIn(const std::filesystem::path& dataDir);

  // One row as the file holds it, on a statement whose columns (or parameters) are key, type, value.
  // readRow returns why the row cannot be one of ours, or "" with its value in `out`; bindRow returns
  // an SQLite result code.
  static std::string readRow(sqlite3_stmt* stmt, SettingValue& out);
  static int bindRow(sqlite3_stmt* stmt, const std::string& key, const SettingValue& value);

  const std::filesystem::path& path() const { return path_; }
  // True while the file is open (false after a failed open, until a save manages to open it).
  bool isOpen() const { return db_ != nullptr; }
  // Where the last unusable file found at the path was moved; empty when none was.
  const std::filesystem::path& movedAsidePath() const { return movedAside_; }
  // How many rows of the file moved aside were carried into the new one.
  int recoveredRows() const { return recovered_; }
  // Why the file at the path could not be used at the last open; empty when it could (or was absent).
  const std::string& problem() const { return problem_; }
  // Off: the destructor leaves unsaved changes unsaved (a command that reported its failed save).
  void setSaveOnClose(bool on) { saveOnClose_ = on; }
  // Why the last save failed; empty after a save that worked.
  const std::string& lastError() const { return lastError_; }

 protected:
  bool commit(const Changes& changes) override;

 private:
  struct Verdict;
  // Opens and checks the file (creating the schema in a new one), moving an unusable file aside and
  // starting a new one in its place. With `merge`, rows are read into memory, except keys that memory
  // changed since (those writes win).
  bool open(const Changes* merge);
  Verdict inspect(const Changes* merge);
  Verdict createSchema();
  Verdict readRows(const Changes* merge);
  bool moveAside(const std::string& reason);
  // Reads what SQLite can still read of a damaged file of ours, from both ends of the table.
  std::vector<std::pair<std::string, SettingValue>> salvage(const std::filesystem::path& file) const;
  // Writes the salvaged rows to the new file (keys that `merge` changed keep memory's value).
  void keepSalvaged(const Changes* merge);
  void close();
  bool fileUnchanged() const;
  // One transaction; returns the SQLite result code of the first failure, or SQLITE_OK.
  int writeChanges(const Changes& changes, bool everything, std::string& error);

  std::filesystem::path path_;
  std::filesystem::path movedAside_;
  std::string problem_;
  std::string lastError_;
  std::vector<std::pair<std::string, SettingValue>> salvaged_;
  int recovered_ = 0;
  bool readOnly_ = false;
  bool saveOnClose_ = true;
  sqlite3* db_ = nullptr;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  // Memory has been filled from, or fully written to, a file of ours.
  bool loaded_ = false;
  // The open file is not the one memory was last saved to: the next commit writes every value.
  bool writeAll_ = false;
};

}  // namespace engine
