#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Opens outside links (store pages, privacy and terms pages). Only http and https addresses with a host
// are accepted, so content or downloaded lists cannot make the game open local files or scripts.
class ExternalLinks {
 public:
  // Hands a system opener the address and returns true when it reported success.
  using Opener = std::function<bool(const std::string& url)>;

  // Web profile: the address goes to WebPage::windowOpen. Every other profile: the opener (by default
  // xdg-open started directly with the address as its one argument, never through a shell; it does
  // not wait for the browser). Refused or failed addresses are logged and false is returned.
  static bool open(const std::string& url);
  // The acceptance rule on its own: scheme http or https in any case, "//", a non-empty host, an
  // optional numeric port, and no blank or control character anywhere.
  static bool isAllowed(std::string_view url);

  // Replaces the system opener (tests, headless runs); an empty function restores the default.
  static void setOpener(Opener opener);
  // Addresses handed to the system opener that it reported opened, oldest first.
  static const std::vector<std::string>& opened();
  static void clearOpened();
};

}  // namespace engine
