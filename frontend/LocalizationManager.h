#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace frontend {

// The interface texts in Chinese and English, and the language in use. Created on first use and kept
// for the whole run; the language file is read once.
//
// Language file "My/lang" in the resource folder, UTF-8: lines separated by a line feed only (a
// carriage return before it stays at the end of the English text); fields separated by "=": key,
// Chinese text, English text, anything after a third "=" ignored. Keys are taken as written. A line
// with fewer than three fields, an empty line or a key seen on an earlier line is reported with its
// line number and skipped; the other lines still load.
class LocalizationManager {
 public:
  static constexpr const char* kChinese = "zh";
  static constexpr const char* kEnglish = "en";
  static constexpr const char* kResourceName = "My/lang";

  // The manager, created on the first call: reads the language file, stores "lang" when missing ("en"
  // on the "overseas" channel, else "zh") and takes the stored language.
  static LocalizationManager& GetInstance();
  // Drops the manager, so the next GetInstance reads the file and the store again (tests).
  static void reset();

  // The language code in use; every code but "zh" reads the English table.
  const std::string& language() const { return language_; }
  // Takes the language and stores it under "lang" (the next save of the store writes it).
  void setLang(const std::string& lan);
  // The text of the key in the current language; none when the key is absent.
  std::optional<std::string> GetValue(const std::string& key) const;
  // What a label of this key shows: the text, the key itself while no language file could be read,
  // else nothing.
  std::string labelText(const std::string& key) const;
  bool hasKey(const std::string& key) const { return dic1.count(key) != 0; }
  // False when the language file was missing or unreadable.
  bool fileLoaded() const { return fileLoaded_; }
  // Moves on whenever what labelText gives may have changed (a language taken, a file loaded, a new
  // manager), so a label can keep its text while the number stays the same. Writes made straight
  // into the tables do not move it.
  std::uint64_t revision() const { return revision_; }

  // Replaces both tables with the lines of a language file's text; problems are logged under the
  // source name and returned, one per bad line ("My/lang line 3: ...").
  std::vector<std::string> load(std::string_view text, const std::string& source = kResourceName);

  std::unordered_map<std::string, std::string> dic1;  // key -> Chinese
  std::unordered_map<std::string, std::string> dic2;  // key -> English

 private:
  LocalizationManager() = default;
  void readFile();

  std::string language_ = kChinese;
  bool fileLoaded_ = false;
  // Counted across managers, so that one made after a reset never repeats an earlier number.
  static inline std::uint64_t nextRevision_ = 1;
  std::uint64_t revision_ = nextRevision_++;
};

}  // namespace frontend
