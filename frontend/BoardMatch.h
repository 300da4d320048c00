#pragma once

namespace frontend {

// What the results board needs of the match controller that opens it. The match controller
// (city::GameMenu) implements it; the board finds it through BoardMenu::match or, when that is not
// set, as the scene's component implementing this interface. The front end thus reads the match
// without depending on the city library.
class BoardMatch {
 public:
  // The overlays of the match screen that the board hides while it is shown.
  enum class Overlay { IndicatorLayer, ScorePanel, PercentPanel };

  virtual ~BoardMatch() = default;

  virtual int boardGameType() const = 0;      // gameType, 0..3
  virtual bool boardIsStartGame() const = 0;  // isStartGame
  virtual float boardRewardVideoScore() const = 0;
  virtual void setBoardRewardVideoScore(float value) = 0;
  virtual void setBoardOverlay(Overlay which, bool shown) = 0;
  // Leaves the match (the scene reloads); the board's continue control calls it.
  virtual void OnClick() = 0;
};

}  // namespace frontend
