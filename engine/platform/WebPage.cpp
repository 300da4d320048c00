#include "engine/platform/WebPage.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

std::vector<std::string>& recorded() {
  static std::vector<std::string> calls;
  return calls;
}

}  // namespace

void WebPage::windowOpen(const std::string& url) {
  recorded().push_back(url);
  Log::info("windowOpen(\"" + url + "\")");
}

const std::vector<std::string>& WebPage::calls() {
  return recorded();
}
void WebPage::clear() {
  recorded().clear();
}

}  // namespace engine
