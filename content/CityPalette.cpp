/*
 * Holds the hole colours as hex strings and parses them into engine colours on first use, in the
 * same order.
 */
#include "content/CityPalette.h"

namespace content {

const std::vector<std::string>& CityPalette::keys() {
  static const std::vector<std::string> k{"FF2D2DFF", "FB1F9AFF", "D540FFFF", "2A18FFFF",
                                          "2291FFFF", "35FF57FF", "F4FF36FF", "FF8231FF",
                                          "34FDB2FF", "D0695AFF", "40EFFFFF"};
  return k;
}

const std::vector<engine::Color>& CityPalette::colors() {
  static const std::vector<engine::Color> c = [] {
    std::vector<engine::Color> out;
    // A key that fails to parse becomes white, so the indexes still match.
    for (const std::string& k : keys())
      out.push_back(engine::Color::fromHex(k).value_or(engine::Color::white));
    return out;
  }();
  return c;
}

}  // namespace content
