#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <sys/types.h>

#include "engine/store/SettingsStore.h"

struct sqlite3;

namespace engine {

// The settings store on an SQLite file. Opening loads every row into memory; save() writes what
// changed since the last save in one transaction (rollback journal, full sync), so a crash or kill at
// any moment leaves the last saved state. A file at the path that is not ours (not SQLite, another
// program's schema, a table of another shape, damaged pages) is renamed to
// "<name>.corrupt-YYYYMMDD-HHMMSS", reported, and replaced by a new file. When the file cannot be
// written (disk full, read-only or missing folder, file removed), save() reports it, keeps everything
// in memory, and writes it all once a later save can.
class SqliteSettingsStore : public SettingsStore {
 public:
  static constexpr const char* kFileName = "settings.db";

  // Opens the store at this file, creating its folder and the file when missing. Never throws: a file
  // that cannot be opened now is reported, and the next save tries again.
  explicit SqliteSettingsStore(std::filesystem::path file);
  // Saves pending writes, as the platform does when the application ends.
  ~SqliteSettingsStore() override;

  // `$XDG_DATA_HOME/gobble` (when absolute), else `~/.local/share/gobble`.
  static std::filesystem::path defaultDataDir();
  // The store file in this data folder, or in defaultDataDir() when the folder is empty.
  static std::filesystem::path fileIn(const std::filesystem::path& dataDir);

  const std::filesystem::path& path() const { return path_; }
  // True while the file is open (false after a failed open, until a save manages to open it).
  bool isOpen() const { return db_ != nullptr; }
  // Where the last unusable file found at the path was moved; empty when none was.
  const std::filesystem::path& movedAsidePath() const { return movedAside_; }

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
  void close();
  bool fileUnchanged() const;
  // One transaction; returns the SQLite result code of the first failure, or SQLITE_OK.
  int writeChanges(const Changes& changes, bool everything, std::string& error);

  std::filesystem::path path_;
  std::filesystem::path movedAside_;
  sqlite3* db_ = nullptr;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  // Memory has been filled from, or fully written to, a file of ours.
  bool loaded_ = false;
  // The open file is not the one memory was last saved to: the next commit writes every value.
  bool writeAll_ = false;
};

}  // namespace engine
