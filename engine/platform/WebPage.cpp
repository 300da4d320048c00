/*
 * Keeps a list of the addresses the game asks to open and, in an Emscripten build, also passes
 * each one to the page.
 */
#include "engine/platform/WebPage.h"

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
// The hosting page's function, reached through web/library.js.
extern "C" void gobble_window_open(const char* url);
#endif

namespace engine {
namespace {

std::vector<std::string>& recorded() {
  static std::vector<std::string> calls;
  return calls;
}

}  // namespace

void WebPage::windowOpen(const std::string& url) {
  // Recorded in every build, so calls() works the same with or without a page.
  recorded().push_back(url);
  Log::info("windowOpen(\"" + url + "\")");
#ifdef __EMSCRIPTEN__
  gobble_window_open(url.c_str());
#endif
}

const std::vector<std::string>& WebPage::calls() {
  return recorded();
}
void WebPage::clear() {
  recorded().clear();
}

}  // namespace engine
