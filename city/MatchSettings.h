#pragma once

#include <string>

namespace city {

// What the match set-up reads from the main menu: the mode selector's index (gameType), the match
// length at the length selector's index, and the nickname field's text. The main menu of the city
// scene answers by default (GameMenu falls back to it); a scene or a test may hand GameMenu another
// source through GameMenu::matchSettings.
class MatchSettings {
 public:
  virtual ~MatchSettings() = default;
  virtual int gameType() const = 0;
  virtual float gameTime() const = 0;
  virtual std::string nickname() const = 0;
};

}  // namespace city
