/*
 * Runs the promotion requests and keeps their icons as files in one cache folder. Public requests
 * pass the address check in req and then share send with the cache reads, which use file addresses
 * that req would refuse. send records each request so that it can be cancelled on destruction, and
 * decodes the picture before handing over the result. File helpers check the name before they
 * touch the disk. One instance holds the Instance slot, and the others remove themselves through
 * claim.
 */
#include "services/ConnectApi.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolders.h"
#include "engine/platform/ExternalLinks.h"

namespace services {

using engine::Log;

ConnectApi* ConnectApi::Instance = nullptr;

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace

// Returns false after asking for this object's destruction, and the caller must then stop setting
// up. Calling it again on the holder changes nothing, so awake and onEnable can both use it.
bool ConnectApi::claim() {
  if (Instance && Instance != this) {
    engine::Engine::current().destroy(gameObject());
    return false;
  }
  Instance = this;
  return true;
}

void ConnectApi::awake() {
  if (!claim()) return;
  engine::Engine::current().dontDestroyOnLoad(gameObject());
  // The closing slash matters because file names are appended directly to this string.
  dataPath = (engine::DataFolders::persistentDir() / "Data").string() + "/";
  std::error_code ec;
  std::filesystem::create_directories(dataPath, ec);
  if (ec) Log::warning("ConnectApi: the icon cache folder " + dataPath + " cannot be made: " + ec.message());
}

void ConnectApi::onEnable() {
  claim();
}

void ConnectApi::onDestroy() {
  // The completion callbacks capture this, so requests still under way are cancelled before the
  // object goes.
  for (engine::RequestId id : pending_) engine::HttpClient::shared().cancel(id);
  // A destroyed duplicate must leave the surviving instance in place.
  if (Instance == this) Instance = nullptr;
}

bool ConnectApi::isSafeName(std::string_view name) {
  // The leading-dot rule also stops an empty ID, which would become ".png". "app.one.png" passes,
  // "a/b.png" fails in the loop at the slash, and "a..b.png" fails at the last test.
  if (name.empty() || name.size() > kMaxNameBytes || name.front() == '.') return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return name.find("..") == std::string_view::npos;
}

std::optional<engine::Image> ConnectApi::decodeIcon(const std::vector<std::uint8_t>& bytes) {
  // The lower size bound must come before the comparison, which reads eight bytes from the vector.
  if (bytes.size() < sizeof kPngSignature || bytes.size() > kMaxIconBytes) return std::nullopt;
  if (!std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) return std::nullopt;
  return engine::Image::decode(bytes, kMaxIconPixels);
}

engine::RequestId ConnectApi::req(const std::string& url, const engine::HttpClient::FormFields* form,
                                  Call call, bool decodeIcon, std::size_t maxBytes) {
  // The list and its icons come from outside: only the web, never a local file or another scheme.
  if (!engine::ExternalLinks::isAllowed(url)) {
    Log::warning("ConnectApi: refused the address \"" + url + "\" (only http and https)");
    // Still answered from the frame loop, as a failed request, like any other.
    return send("", nullptr, std::move(call), false, maxBytes);
  }
  return send(url, form, std::move(call), decodeIcon, maxBytes);
}

engine::RequestId ConnectApi::send(const std::string& url, const engine::HttpClient::FormFields* form,
                                   Call call, bool decodeIcon, std::size_t maxBytes) {
  // Works on a copy, so the body cap of one request does not change the limits shared by the next.
  engine::HttpOptions o = options;
  o.maxBodyBytes = maxBytes;
  auto done = [this, call = std::move(call), decodeIcon](const engine::HttpResponse& r) {
    std::erase(pending_, r.id);
    ConnectResult result{r, std::nullopt};
    // A body that does not decode leaves the texture empty while ok() stays true, so callers
    // wanting a picture must test both.
    if (decodeIcon && r.ok) result.texture = ConnectApi::decodeIcon(r.bytes);
    if (call) call(result);
  };
  engine::HttpClient& http = engine::HttpClient::shared();
  const engine::RequestId id =
      form ? http.postForm(url, *form, std::move(done), o) : http.get(url, std::move(done), o);
  // The number is known only once the client returns it. This relies on done running later, from
  // the frame loop; otherwise its erase would come before this line.
  pending_.push_back(id);
  return id;
}

engine::RequestId ConnectApi::reqOnInstance(const std::string& url,
                                            const engine::HttpClient::FormFields* form, Call call) {
  // With no instance the callback is dropped without being called, and 0 is the only sign of it.
  if (!Instance) {
    Log::warning("ConnectApi: no downloader is live; " + url + " is not requested");
    return 0;
  }
  return Instance->req(url, form, std::move(call));
}

bool ConnectApi::existsFile(const std::string& name) const {
  if (!isSafeName(name)) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(dataPath + name, ec);
}

bool ConnectApi::writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
  if (!isSafeName(name)) {
    Log::warning("ConnectApi: \"" + name + "\" is not a safe cache file name; nothing is written");
    return false;
  }
  const std::string path = dataPath + name;
  // The partial file sits in the same folder, so the rename stays within one file system. The
  // inner block closes the stream before the rename.
  const std::string partial = path + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      Log::warning("ConnectApi: cannot write " + partial);
      return false;
    }
  }
  // Renamed into place, so an interrupted write never leaves a cut icon under the real name.
  std::error_code ec;
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    Log::warning("ConnectApi: cannot write " + path + ": " + ec.message());
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

std::vector<std::uint8_t> ConnectApi::readFile(const std::string& name) const {
  // An empty vector stands for a refused name, an absent file and an empty file alike.
  if (!existsFile(name)) return {};
  std::ifstream in(dataPath + name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void ConnectApi::readFile(const std::string& name, std::function<void(const ConnectResult*)> call) {
  // Takes the name without its extension, unlike the other helpers: "abc" here reads what
  // writeFile stored as "abc.png". A refused name is answered at once, before this method returns,
  // while other reads answer later.
  if (!isSafeName(name + ".png")) {
    if (call) call(nullptr);
    return;
  }
  send(
      "file://" + dataPath + name + ".png", nullptr,
      [call = std::move(call)](const ConnectResult& r) {
        // The pointer refers to a result that lives only during the call, so the receiver must
        // copy what it wants to keep.
        if (call) call(r.ok() ? &r : nullptr);
      },
      true, kMaxIconBytes);
}

std::string ConnectApi::ToTitleCase(const std::string& text) {
  std::string out = text;
  // Only a first byte from a to z changes: "abc" gives "Abc", while an empty text, a digit or a
  // multi-byte UTF-8 character stays as it is.
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

}  // namespace services
