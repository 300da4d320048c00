/*
 * Screens addresses, strips them for the log and encodes form bodies, and turns get() and
 * postForm() into calls to start(), which each build supplies. The browser's start() passes the
 * result of schemeOf() to refusal(), which compares it case-sensitively and so needs it
 * lower-cased already. Apart from the shared client, nothing here keeps state between calls.
 */
#include "engine/net/HttpRules.h"

namespace engine::http_detail {

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAlpha(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// "HTTPS:x" gives "https"; "a/b:c" gives nothing, since the slash comes before any colon.
// "localhost:80" gives "localhost", which refusal() then turns down as unsupported.
std::string schemeOf(const std::string& url) {
  if (url.empty() || !isAlpha(url[0])) return {};
  for (std::size_t i = 1; i < url.size(); ++i) {
    const char c = url[i];
    if (c == ':') {
      std::string scheme = url.substr(0, i);
      for (char& s : scheme) s = lower(s);
      return scheme;
    }
    if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return {};
}

std::string loggable(const std::string& url) {
  std::string out = url;
  // Cutting the query first keeps an '@' or "://" inside it from being taken for part of the
  // authority.
  const std::size_t cut = out.find_first_of("?#");
  if (cut != std::string::npos) out.erase(cut);
  const std::size_t start = out.find("://");
  if (start != std::string::npos) {
    const std::size_t authority = start + 3;
    const std::size_t end = out.find('/', authority);
    // The last '@' before the path ends the credentials, so a password containing '@' goes whole:
    // "u:p@q@h/a" leaves "h/a".
    const std::size_t at = out.rfind('@', end == std::string::npos ? out.size() : end);
    if (at != std::string::npos && at >= authority) out.erase(authority, at + 1 - authority);
  }
  return out;
}

std::string formEscape(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Unsigned, so a byte of 0x80 or more cannot give a negative table index; 0xC3 becomes %C3.
    const auto c = static_cast<unsigned char>(ch);
    if (isAlpha(ch) || isDigit(ch) || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
  return out;
}

std::optional<Refusal> refusal(const std::string& url, const std::string& scheme, const std::string& method) {
  if (url.empty() || url.find('\0') != std::string::npos)
    return Refusal{HttpFailure::InvalidUrl, "invalid address"};
  if (scheme.empty()) return Refusal{HttpFailure::InvalidUrl, "invalid address: no scheme"};
  if (scheme != "http" && scheme != "https" && scheme != "file")
    return Refusal{HttpFailure::Scheme, "unsupported scheme \"" + scheme + "\" (only http, https and file)"};
  if (method == "POST" && scheme == "file")
    return Refusal{HttpFailure::Scheme, "a form can only be posted over http or https"};
  return std::nullopt;
}

}  // namespace engine::http_detail

namespace engine {

// Transport-free members, the same in both builds.
HttpClient& HttpClient::shared() {
  static HttpClient client;
  return client;
}

RequestId HttpClient::get(const std::string& url, Callback callback, const HttpOptions& options) {
  return start(url, "GET", {}, std::move(callback), options);
}

RequestId HttpClient::postForm(const std::string& url, const FormFields& fields, Callback callback,
                               const HttpOptions& options) {
  std::string body;
  for (const auto& [name, value] : fields) {
    // Every pair adds at least '=', so an empty body means the first pair: (a, "1 2"), (b, "")
    // gives a=1%202&b=.
    if (!body.empty()) body += '&';
    body += http_detail::formEscape(name);
    body += '=';
    body += http_detail::formEscape(value);
  }
  return start(url, "POST", std::move(body), std::move(callback), options);
}

}  // namespace engine
