/*
 * Checks an address against a strict shape and then hands it to the browser page, an installed
 * opener or xdg-open. open() is the path through it all: isAllowed() first, then the platform's
 * route, then a log line. The opener and the list of opened addresses share one process-wide
 * state, which the web route leaves untouched.
 */
#include "engine/platform/ExternalLinks.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebPage.h"

extern char** environ;

namespace engine {
namespace {

// True means only that the program was started; its exit status is collected but not reported.
bool xdgOpen(const std::string& url) {
#ifdef __EMSCRIPTEN__
  // The browser has no programs to start; whatever the profile, the page opens the link.
  WebPage::windowOpen(url);
  return true;
#else
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The opener must not read the game's terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // argv takes pointers to writable characters, hence the local copies.
  std::string program = "xdg-open";
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so rc is what goes to strerror, not errno.
  if (rc != 0) {
    Log::error("cannot start xdg-open for " + url + ": " + std::strerror(rc));
    return false;
  }
  // Reap the child off the game thread: some openers stay until the browser closes. The thread only
  // waits; it touches nothing the game thread owns.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait, and only then is it repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
#endif
}

struct LinkState {
  ExternalLinks::Opener opener;
  std::vector<std::string> opened;
};

LinkState& state() {
  static LinkState s;
  return s;
}

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (lower(text[i]) != prefix[i]) return false;
  return true;
}

}  // namespace

bool ExternalLinks::isAllowed(std::string_view url) {
  for (char ch : url) {
    // Where char is signed, UTF-8 bytes would be negative and fail the test below as control
    // characters.
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f) return false;
  }
  std::string_view rest;
  if (startsWithIgnoringCase(url, "https://"))
    rest = url.substr(8);
  else if (startsWithIgnoringCase(url, "http://"))
    rest = url.substr(7);
  else
    return false;
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
  std::string_view host = authority;
  std::string_view port;
  // A bracketed IPv6 address has colons of its own, so the port is looked for only after the
  // bracket: "[::1]:8080" gives host "[::1]" and port "8080".
  if (!authority.empty() && authority.front() == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos) return false;
    host = authority.substr(0, close + 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return false;
      port = after.substr(1);
    }
    // "[]" has brackets but no address between them.
    if (host.size() <= 2) return false;
  } else if (auto colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty()) return false;
  for (char c : port)
    if (c < '0' || c > '9') return false;
  return true;
}

bool ExternalLinks::open(const std::string& url) {
  if (!isAllowed(url)) {
    Log::warning("external link refused (only http and https addresses with a host): \"" + url + "\"");
    return false;
  }
  if (Platform::isWeb()) {
    WebPage::windowOpen(url);
    return true;
  }
  LinkState& s = state();
  bool ok = s.opener ? s.opener(url) : xdgOpen(url);
  if (!ok) {
    Log::error("external link could not be opened: " + url);
    return false;
  }
  s.opened.push_back(url);
  Log::info("external link opened: " + url);
  return true;
}

void ExternalLinks::setOpener(Opener opener) {
  state().opener = std::move(opener);
}
// Refers to the live list, so later calls to open() or clearOpened() change what the caller sees.
const std::vector<std::string>& ExternalLinks::opened() {
  return state().opened;
}
void ExternalLinks::clearOpened() {
  state().opened.clear();
}

}  // namespace engine
