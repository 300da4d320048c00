#pragma once

#include <string_view>
#include <vector>

namespace engine {

class GLRenderer;

// How much the renderer draws: the lines of the 3D picture, the shadow map and the texture size.
struct QualityStep {
  std::string_view name;
  float resolution = 1.0f;  // share of the window's lines the 3D passes draw
  int maxLines = 0;         // and at most this many (0: no cap)
  int shadowMapSize = 0;    // 0: no shadows
  int textureDivisor = 1;   // textures at 1 / divisor of their size each way
  bool verticalSync = true;

  // The lines of the 3D picture in a window this many lines tall (the whole window when not reduced).
  int linesFor(int windowHeight) const;
  void applyTo(GLRenderer& renderer) const;
};

// The player's choice: the low-end profile, today's full look, or steps picked from the frame time.
enum class GraphicsMode { Low, High, Auto };

// The steps "auto" moves between, finest first: the full look, then fewer lines, then smaller and
// finally no shadows. Textures keep their size, so moving never uploads them again.
const std::vector<QualityStep>& autoQualitySteps();
// The full look ("high"), the first of the auto steps.
const QualityStep& highQuality();
// The low-end profile ("low"): 360 lines scaled to the window, no shadows, quarter-size textures,
// no vertical sync. (No profile asks for anti-aliasing, and the scene has one per-pixel light.)
const QualityStep& lowQuality();

// Picks the step of "auto" from the frames' durations. Frames are judged in windows of about half
// a second by their median, so one slow frame (a load, a hitch) moves nothing. A window over the
// budget drops one step; rising needs windows well under it (riseBelow) for a while, and that while
// doubles each time a rise had to be taken back soon after, so a frame time near the edge does not
// make the picture flap between two steps.
class AutoQuality {
 public:
  struct Rules {
    double budget = 0.033;          // seconds: a frame longer than this is too slow
    double riseBelow = 0.020;       // seconds: frames this short leave room for a finer step
    double window = 0.5;            // seconds of frames judged together
    int minFrames = 3;              // and at least this many of them
    double riseAfter = 2.0;         // seconds of room before a rise
    double maxRiseAfter = 32.0;     // the longest the wait before a rise grows to
    double failedRiseWithin = 8.0;  // a drop this soon after a rise takes that rise back
  };

  explicit AutoQuality(int stepCount);
  AutoQuality(int stepCount, Rules rules);

  // One frame of this many seconds; true when the step changed with it.
  bool frame(double seconds);
  int step() const { return step_; }
  int stepCount() const { return static_cast<int>(riseWait_.size()); }

 private:
  void judge();

  Rules rules_;
  int step_ = 0;
  std::vector<double> window_;
  double windowTime_ = 0.0;
  double room_ = 0.0;         // seconds of continuous room at this step
  double sinceChange_ = 0.0;  // seconds at this step
  bool cameByRise_ = false;
  std::vector<double> riseWait_;  // by step: the room needed to rise from it
};

}  // namespace engine
