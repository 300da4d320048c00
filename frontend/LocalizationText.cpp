#include "frontend/LocalizationText.h"

#include <string>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "frontend/LocalizationManager.h"

namespace frontend {

void LocalizationText::start() {
  onEnable();
}

void LocalizationText::onEnable() {
  if (!label_) label_ = gameObject()->getComponent<engine::ui::Text>();
  // Added from code, the key is set just after the component wakes; its start applies it.
  if (key.empty()) return;
  update();
}

void LocalizationText::update() {
  engine::ui::Text* label = label_.get();
  if (!label) return;
  if (followWrites && label->text() != written_) {
    written_ = label->text();
    released_ = !LocalizationManager::GetInstance().hasKey(written_);
    if (released_) return;
    key = written_;
  }
  if (!released_) apply();
}

void LocalizationText::apply() {
  engine::ui::Text* label = label_.get();
  if (!label) return;
  std::string value = LocalizationManager::GetInstance().labelText(key);
  if (label->text() != value) label->setText(value);
  written_ = std::move(value);
}

namespace {

// Sweeps on the first two frames, then, while the language is not the one the keys are written in, a
// few times a second and at once when the language changes: panels fill their labels when they first
// open, long after the scene was built. A Chinese label already shows its own key, so in Chinese the
// sweep (a walk over the whole scene) is not repeated.
class LocalizationSweep : public engine::Component {
 public:
  void update() override {
    const std::string& lang = LocalizationManager::GetInstance().language();
    const bool switched = lang != lastLanguage_;
    lastLanguage_ = lang;
    if (frames_ < 2 || switched || (lang != LocalizationManager::kChinese && frames_ % 20 == 0))
      LocalizationText::attachAll();
    ++frames_;
  }

 private:
  unsigned frames_ = 0;
  std::string lastLanguage_;
};

}  // namespace

void LocalizationText::sweepAfterStart() {
  engine::GameObject::create("LocalizationSweep")->addComponent<LocalizationSweep>();
}

int LocalizationText::attachAll() {
  LocalizationManager& m = LocalizationManager::GetInstance();
  if (!m.fileLoaded()) return 0;
  engine::Engine& e = engine::Engine::current();
  std::unordered_set<const engine::ui::Text*> playerTexts;
  for (engine::ui::InputField* field : e.findObjectsOfType<engine::ui::InputField>(true))
    if (field->textComponent()) playerTexts.insert(field->textComponent());
  int keyed = 0;
  for (engine::ui::Text* label : e.findObjectsOfType<engine::ui::Text>(true)) {
    if (playerTexts.count(label) || !m.hasKey(label->text())) continue;
    engine::GameObject* g = label->gameObject();
    if (g->getComponent<LocalizationText>()) continue;
    LocalizationText* l = g->addComponent<LocalizationText>();
    l->key = label->text();
    l->followWrites = true;
    ++keyed;
  }
  return keyed;
}

}  // namespace frontend
