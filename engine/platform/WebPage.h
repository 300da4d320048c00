#pragma once

#include <string>
#include <vector>

namespace engine {

// Stand-in for the page that hosts a web build. The page's one function the game calls is "windowOpen"
// with a single string (an address, or the empty string for links whose target the page picks). A
// desktop build running the web profile has no page: calls are recorded and logged.
class WebPage {
 public:
  static void windowOpen(const std::string& url);
  // Every argument windowOpen received since the last clear, oldest first.
  static const std::vector<std::string>& calls();
  static void clear();
};

}  // namespace engine
