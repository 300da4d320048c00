#pragma once

#include <optional>
#include <string>

#include "engine/net/HttpClient.h"

// What both HTTP clients (libcurl on the desktop, fetch in the browser) decide alike: reading and
// logging addresses, form bodies, and which requests are refused before anything is sent.
namespace engine::http_detail {

bool isAlpha(char c);
bool isDigit(char c);
char lower(char c);
// The scheme of an absolute address, lower-cased; empty when the text does not start with one.
std::string schemeOf(const std::string& url);
// The address as it may appear in the log: no user name or password, no query (tokens live there).
std::string loggable(const std::string& url);
std::string formEscape(const std::string& text);

struct Refusal {
  HttpFailure failure;
  std::string error;
};
// Why a request of `method` to `url` (whose scheme is `scheme`) is refused, if it is.
std::optional<Refusal> refusal(const std::string& url, const std::string& scheme, const std::string& method);

}  // namespace engine::http_detail
