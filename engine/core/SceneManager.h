#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

// A background load. Progress rises to 0.9 once the scene is ready to switch; while
// allowSceneActivation is false it holds there. Activation replaces the scene at the end of a frame,
// after which isDone is true and progress 1.
class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return scene_; }

 private:
  friend class SceneManager;
  std::string scene_;
  int index_ = -1;
  float progress_ = 0.0f;
  bool done_ = false;
  std::uint64_t startedFrame_ = 0;
};

// The build list: scenes by name and index, each assembled by a function. Loading destroys every
// object that does not survive scene loads, then runs the scene's function inside a build scope.
class SceneManager {
 public:
  using Builder = std::function<void()>;

  explicit SceneManager(Engine& engine) : engine_(engine) {}

  int addScene(const std::string& name, Builder builder);
  int sceneCount() const { return static_cast<int>(scenes_.size()); }
  int indexOf(const std::string& name) const;
  std::string nameOf(int index) const;

  // Loads at the end of the current frame (or at once when no frame is running: loadNow).
  // An unknown scene is logged and nothing changes; the result says whether it was found.
  bool loadScene(const std::string& name);
  bool loadScene(int index);
  void loadNow(const std::string& name);
  std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncLoad> loadSceneAsync(int index);

  const std::string& activeSceneName() const { return activeName_; }
  int activeSceneIndex() const { return activeIndex_; }
  // Counts completed loads; lets components notice a scene change.
  std::uint64_t loadCount() const { return loadCount_; }
  // Scene-loaded listeners, called after a scene's builder ran.
  void onSceneLoaded(std::function<void(const std::string&)> fn) { loaded_.push_back(std::move(fn)); }

 private:
  friend class Engine;
  struct Entry {
    std::string name;
    Builder builder;
  };
  void frameEnd();  // applies a requested load, advances background loads
  void activate(int index);

  Engine& engine_;
  std::vector<Entry> scenes_;
  int requested_ = -1;
  std::vector<std::shared_ptr<AsyncLoad>> async_;
  std::string activeName_;
  int activeIndex_ = -1;
  std::uint64_t loadCount_ = 0;
  std::vector<std::function<void(const std::string&)>> loaded_;
};

}  // namespace engine
