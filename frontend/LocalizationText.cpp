#include "frontend/LocalizationText.h"

#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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
  engine::ui::Text* label = label_.peek();
  if (!label) return;
  if (followWrites && label->text() != written_) {
    written_ = label->text();
    released_ = !LocalizationManager::GetInstance().hasKey(written_);
    if (released_) return;
    key = written_;
  }
  if (!released_) apply(*label);
}

void LocalizationText::apply(engine::ui::Text& label) {
  const LocalizationManager& m = LocalizationManager::GetInstance();
  if (appliedRevision_ == m.revision() && appliedKey_ == key && label.text() == written_) return;
  std::string value = m.labelText(key);
  if (label.text() != value) label.setText(value);
  written_ = std::move(value);
  appliedKey_ = key;
  appliedRevision_ = m.revision();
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

namespace {

// Whether a component is a label or an input field goes by its dynamic type alone, so the answer is
// worked out once per type: a city scene holds thousands of props' components of a few dozen types,
// and the type tests were the cost of the walk.
class UiKinds {
 public:
  struct Kind {
    bool text = false, field = false;
  };
  Kind of(engine::Component* c) {
    // A type met under a second type_info object (possible across shared libraries) only gets a
    // second entry.
    auto [it, fresh] = kinds_.try_emplace(&typeid(*c));
    if (fresh)
      it->second = {dynamic_cast<engine::ui::Text*>(c) != nullptr,
                    dynamic_cast<engine::ui::InputField*>(c) != nullptr};
    return it->second;
  }

 private:
  std::unordered_map<const std::type_info*, Kind> kinds_;
};

}  // namespace

int LocalizationText::attachAll() {
  LocalizationManager& m = LocalizationManager::GetInstance();
  if (!m.fileLoaded()) return 0;
  engine::Engine& e = engine::Engine::current();
  // One walk over every object, inactive ones too, in scene order.
  UiKinds kinds;
  std::vector<engine::ui::Text*> labels;
  std::unordered_set<const engine::ui::Text*> playerTexts;
  for (const auto& o : e.objects()) {
    if (o->isDestroyRequested()) continue;
    for (const auto& c : o->components()) {
      const UiKinds::Kind kind = kinds.of(c.get());
      if (kind.text) labels.push_back(dynamic_cast<engine::ui::Text*>(c.get()));
      if (!kind.field) continue;
      if (const auto* f = dynamic_cast<engine::ui::InputField*>(c.get()); f->textComponent())
        playerTexts.insert(f->textComponent());
    }
  }
  int keyed = 0;
  for (engine::ui::Text* label : labels) {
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
