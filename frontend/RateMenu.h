#pragma once

#include "engine/platform/Platform.h"
#include "frontend/FadePanel.h"

namespace frontend {

// The rating prompt (a fade panel, screen view "rate"). At every city-scene load it opens when the
// build is a phone or the authoring environment, the player has neither rated nor declined ("rate"
// missing), "rateLater" < "gameDoneCount" = n, and n is a positive multiple of rateSesionInterval;
// otherwise it hides.
//
// Scene-bound single instance: `Instance` is the newest live prompt.
class RateMenu : public FadePanel {
 public:
  static RateMenu* Instance;

  int rateSesionInterval = 4;  // matches between prompts

  // The opening rule on the current store, for a platform profile.
  static bool shouldOpen(engine::PlatformKind platform, int interval);

  // "rate" := "done", this app's store page (iOS store on iOS, Android store on Android), close.
  void OnClickRate();
  // "rateLater" := "gameDoneCount" + interval - 1, close.
  void OnClickLater();
  // "rate" := "never", close.
  void OnClickNever();

  RateMenu();
  void start() override;
  void onDestroy() override;
};

}  // namespace frontend
