/*
 * Checks the content files a match needs and, when some are bad, says so in words and in the
 * window. checkContent finds the resource folder, then reads and parses each file, collecting the
 * problems instead of stopping at the first. contentErrorText joins them into one message, which
 * showContentError puts into a small scene of its own. The parsed results are dropped; only the
 * reasons for failure are kept.
 */
#include "app/ContentCheck.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "city/BotNameList.h"
#include "content/CityMapLayout.h"
#include "content/CityMaps.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DataFolders.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Reads a content file; on failure says what is wrong with it.
bool readContent(const fs::path& path, std::string& text, std::string& why) {
  // The error_code overloads report trouble through ec instead of throwing; a path that cannot be
  // examined then counts as missing.
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    why = "is missing";
    return false;
  }
  if (!fs::is_regular_file(path, ec)) {
    why = "is not a file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  if (in) bytes << in.rdbuf();
  // An empty file passes: inserting nothing sets the fail bit of bytes, not of in, so text becomes
  // empty and the caller's parser has to judge it.
  if (!in || in.bad()) {
    why = "cannot be read";
    return false;
  }
  text = bytes.str();
  return true;
}

// Returns an empty string for a good map, otherwise a phrase made to follow the file name, such as
// "is not valid JSON".
std::string checkMap(const fs::path& path) {
  std::string text, why;
  if (!readContent(path, text, why)) return why;
  // The false turns parse exceptions off, so broken JSON comes back as a discarded value.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return "is not valid JSON";
  std::string error;
  if (!content::CityMapLayout::parse(doc, error)) return "is not a usable map: " + error;
  return {};
}

std::string checkBotNames(const fs::path& path) {
  std::string text, why;
  if (!readContent(path, text, why)) return why;
  const city::BotNameList list = city::BotNameList::parse(text);
  if (!list.isArray) return "is not a JSON array of names";
  // Tested after isArray, so a file of the wrong shape is not reported as a list without names.
  if (list.names.empty()) return "holds no entry with name.first and name.last";
  return {};
}

}  // namespace

std::vector<std::string> checkContent() {
  std::vector<std::string> files;
  for (int i = 0; i < content::CityMaps::kCount; ++i) files.push_back(content::CityMapLayout::fileName(i));
  files.emplace_back("users.json");

  const fs::path dir = engine::DataFolders::resourceDir();
  std::vector<std::string> problems;
  // Without a folder every file would fail alike, so one problem names them all, joined with
  // commas, and no file is tried.
  if (dir.empty()) {
    std::string needed;
    for (const std::string& f : files) needed += (needed.empty() ? "" : ", ") + f;
    problems.push_back("the game's content folder was not found (it needs " + needed + "); looked in " +
                       engine::DataFolders::resourceSearchText());
    return problems;
  }
  for (const std::string& f : files) {
    auto path = engine::DataFolders::joinInside(dir, f);
    if (!path) continue;
    std::string why = f == "users.json" ? checkBotNames(*path) : checkMap(*path);
    if (!why.empty()) problems.push_back(f + " " + why + " (looked for " + path->string() + ")");
  }
  return problems;
}

std::string contentErrorText(const std::vector<std::string>& problems) {
  std::string text = "The game cannot start: its content is missing or damaged.\n";
  for (const std::string& p : problems) text += "  " + p + "\n";
  text += "Reinstall the game, or set GOBBLE_DATA to a folder holding its content (maps/ and users.json).\n";
  return text;
}

void showContentError(engine::Engine& engine, const std::string& text) {
  using engine::Color;
  using engine::ui::Placement;
  using engine::ui::UiFactory;
  const std::string name = "content-error";
  // The scene is registered once. Its builder holds its own copy of the text, because it runs when
  // the scene is loaded and not at this point.
  if (engine.scenes().indexOf(name) < 0)
    engine.scenes().addScene(name, [text] {
      engine::GameObject* cam = engine::GameObject::create("Main Camera");
      cam->setTag("MainCamera");
      const Color paper = Color::fromBytes(246, 244, 238);
      cam->addComponent<engine::Camera>()->setBackgroundColor(paper);
      engine::Transform* root = UiFactory::canvas("ErrorCanvas")->transform();
      engine::Transform* p = UiFactory::panel(root, "error", Placement::fill(), paper)->transform();
      UiFactory::text(p, "Title", Placement::at({0.5f, 0.5f}, {1200, 60}, {0, 230}), "gobble cannot start",
                      40, Color::fromBytes(190, 40, 40));
      auto* body = UiFactory::text(p, "Message", Placement::at({0.5f, 0.5f}, {1240, 420}, {0, -20}), text, 20,
                                   Color::fromBytes(52, 58, 70), engine::ui::TextAnchor::UpperLeft);
      // Problem lines hold paths and can be wider than the 1240 unit box; wrapping breaks them to
      // its width.
      body->setHorizontalOverflow(engine::ui::HorizontalWrapMode::Wrap);
      UiFactory::text(p, "Hint", Placement::at({0.5f, 0.5f}, {1200, 40}, {0, -300}),
                      "Close the window to quit.", 22, Color::fromBytes(110, 116, 128));
    });
  engine.scenes().loadNow(name);
}

}  // namespace app
