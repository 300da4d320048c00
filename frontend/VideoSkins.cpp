/*
 * Runs the textured-skin shop as a manager and its cards. The manager's awake builds the cards and
 * gives each its index and price; each card's start then adds itself to SkinsPanal, where card()
 * looks it up. The last index to start has the manager restore the stored choice. After that,
 * presses buy, unlock or select, and each card's update redraws its labels from its own flags and
 * the coin balance.
 */
#include "frontend/VideoSkins.h"

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "frontend/SaveKeys.h"
#include "frontend/SavedProgress.h"
#include "services/Constant.h"

namespace frontend {

using engine::GameObject;
using engine::Log;

VideoSkinsManager* VideoSkinsManager::instance = nullptr;

int VideoSkinsManager::priceFor(int index) {
  // With the default 16 cards, indices 0 to 8 cost 500 and 9 to 15 cost 1000.
  if (index <= 8) return 500;
  if (index <= 17) return 1000;
  if (index <= 26) return 2000;
  if (index <= 35) return 5000;
  return 10000;
}

std::string VideoSkinsManager::picture(int index) {
  // Widened before adding, so the largest int does not overflow.
  return "skins/" + std::to_string(static_cast<long long>(index) + 1);
}

void VideoSkinsManager::awake() {
  instance = this;
  SelectSkins = SavedProgress::selectSkinIndex() >= 0;
  engine::Transform* parent = transform()->childCount() > 0 ? transform()->child(0) : transform();
  if (!SkinsTemplate) {
    Log::warning("VideoSkinsManager: no card template; the shop shows no skins");
    return;
  }
  for (int i = 0; i < SkinsCount; ++i) {
    videoSkins* c = SkinsTemplate(parent, i);
    if (!c) continue;
    // The card's start reads both values for its picture, price and saved purchase, so they are
    // set as soon as it is built.
    c->Index = i;
    c->Price = priceFor(i);
  }
}

void VideoSkinsManager::onDestroy() {
  // A newer manager may already hold the slot, and an older one must not clear it.
  if (instance == this) instance = nullptr;
}

// Finds only cards whose start has run, and skips those destroyed since.
videoSkins* VideoSkinsManager::card(int index) const {
  for (const auto& h : SkinsPanal)
    if (GameObject* g = h.get())
      if (videoSkins* c = g->getComponent<videoSkins>(); c && c->Index == index) return c;
  return nullptr;
}

void VideoSkinsManager::Selected() {
  const int stored = SavedProgress::selectSkinIndex();
  if (stored < 0) return;
  SelectSkins = true;
  // Kept even when no card has this index; skinsSelect then simply finds no old card to unmark.
  SelectSkinsIndex = stored;
  if (videoSkins* c = card(stored))
    c->Selected = true;
  else
    SavedProgress::warnOnce("range:SelectSkinIndex",
                            "\"SelectSkinIndex\" " + std::to_string(stored) +
                                " is no textured skin of the shop; no card is marked");
}

void VideoSkinsManager::skinsSelect(int index) {
  if (SelectSkins) {
    // The old mark goes before the new one is set, so choosing the same card again leaves it
    // marked.
    if (videoSkins* old = card(SelectSkinsIndex)) old->Selected = false;
  } else {
    SelectSkins = true;
  }
  if (videoSkins* c = card(index)) c->Selected = true;
  SelectSkinsIndex = index;
  engine::SettingsStore::current().setInt(SaveKeys::kSelectSkinIndex, index);
  SavedProgress::flush();
}

void VideoSkinsManager::getVideoSkin() {
  for (int i = 0; i < SkinsCount; ++i)
    if (videoSkins* c = card(i); c && !c->Purchased) {
      c->videoUnlock();
      return;
    }
}

// ---- card ----

void videoSkins::start() {
  VideoSkinsManager* m = VideoSkinsManager::instance;
  if (m) m->SkinsPanal.emplace_back(gameObject());
  if (engine::ui::Image* icon = SkinsIcon.get()) icon->setSprite(VideoSkinsManager::picture(Index));
  if (!Purchased) {
    if (engine::ui::Text* t = PriceText.get()) t->setText(std::to_string(Price));
    // Cleared before the manager restores the choice below, otherwise the last card could lose its
    // mark.
    Selected = false;
  }
  transform()->setLocalScale(engine::Vec3(1.0f));
  Purchased = SavedProgress::skinOwned(Index) == 1;
  if (m && Index + 1 == m->SkinsCount) m->Selected();
}

void videoSkins::update() {
  // Runs before the early return, so a purchase also hides the video mark.
  if (GameObject* v = video.get()) v->setActive(SavedProgress::coins() < Price && !Purchased);
  if (!Purchased) return;
  if (GameObject* c = coinsimage.get()) c->setActive(false);
  const VideoSkinsManager* m = VideoSkinsManager::instance;
  if (engine::ui::Text* t = PriceText.get()) t->setText(Selected && m && m->SelectSkins ? "已选择" : "选择");
}

void videoSkins::videoUnlock() {
  services::Constant* bridge = services::Constant::instance;
  if (!bridge) {
    Log::warning("videoSkins: no host bridge (Constant) is live; no video to watch");
    return;
  }
  // The card may be destroyed while the video plays; the handle then reads empty and the callback
  // does nothing.
  engine::Handle<videoSkins> self(this);
  bridge->openVideo([self] {
    if (!self) return;
    Log::info("购买成功");
    self->Purchased = true;
    engine::SettingsStore::current().setInt(SaveKeys::skin(self->Index), 1);
  });
}

void videoSkins::buySkinsButton() {
  // Buying does not select: the press that pays ends below, and only a later press comes through
  // here.
  if (Purchased) {
    Selected = true;
    if (VideoSkinsManager* m = VideoSkinsManager::instance) m->skinsSelect(Index);
    return;
  }
  if (SavedProgress::coins() < Price) {
    videoUnlock();
    return;
  }
  SavedProgress::addCoins(-Price);
  Purchased = true;
  engine::SettingsStore::current().setInt(SaveKeys::skin(Index), 1);
}

}  // namespace frontend
