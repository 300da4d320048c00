#pragma once

namespace frontend {

// The shop's pictures, drawn from code into the running engine's texture library: one per upgrade
// ("shopIcon/Speed", ...), the level bars for six and three levels (empty and full), a coin and the
// rewarded-video badge. Painted on the first call of a run's engine; later calls find them there.
class ShopIcons {
 public:
  static constexpr const char* kLevel6Background = "shopIcon/level6";
  static constexpr const char* kLevel6Fill = "shopIcon/level6_full";
  static constexpr const char* kCoin = "shopIcon/coin";
  static constexpr const char* kVideo = "shopIcon/video";
  // A green round tick (the selected mark) and a plain white disc.
  static constexpr const char* kCheck = "shopIcon/check";
  static constexpr const char* kDisc = "shopIcon/disc";
  static void registerAll();
};

}  // namespace frontend
