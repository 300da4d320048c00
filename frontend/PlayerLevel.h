#pragma once

#include <cstdint>
#include <string>

namespace frontend {

// The player level of the city mode, kept in three keys: "levelCurrent" (int), "levelCurrentSumScore"
// (the level points gathered towards the next level) and "levelNextScore" (the points that level needs).
class PlayerLevel {
 public:
  // Level points needed to leave `level`: float(L * 500) * 2.1 + float(L * 1800) in 32-bit floats,
  // 2850 * L for the levels a player reaches (2850, 5700, 8550, ...). The products are formed in 64
  // bits so a level stored from outside cannot overflow them.
  static float requirementFor(std::int32_t level);

  // The level check: when the level points reach "levelNextScore", they lose that amount (clamped to
  // 0 .. largest float), the level rises by one and the next requirement is stored. At most one level
  // per call; a surplus waits for the next call. A missing "levelNextScore" reads as 0, so the first
  // check on a fresh profile always raises level 0 to 1. Not flushed. The match controller's
  // class-wide checkPlayerLevel forwards here.
  static void checkPlayerLevel();

  // Level points += points ("levelCurrentSumScore", clamped to the finite range). Not flushed.
  static void addLevelPoints(float points);

  // What the level bar shows, computed from the three keys (run the level check first).
  struct Bar {
    std::string currentLevelText;  // the level, decimal
    std::string nextLevelText;     // the level + 1
    std::string pointLevelText;    // round(points) "/" round(next), halves to even: "1425/2850"
    std::string percentLevelText;  // "%" then ratio x 100 with one decimal: "%50.0"
    float ratio = 0.0f;            // points / next; 0 when that is not a finite number
  };
  static Bar bar();
};

}  // namespace frontend
