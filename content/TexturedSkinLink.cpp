/*
 * Answers the skin question afresh on every call from the shop manager's flag, the saved index and
 * the texture library, caching nothing.
 */
#include "content/TexturedSkinLink.h"

#include "engine/core/Engine.h"
#include "engine/render/TextureLibrary.h"
#include "frontend/SavedProgress.h"
#include "frontend/VideoSkins.h"

namespace content {

bool TexturedSkinLink::SelectSkins() const {
  const frontend::VideoSkinsManager* m = frontend::VideoSkinsManager::instance;
  // The shop flag comes first, so without a manager or a skin in use the saved index is never read
  // and nothing is logged.
  if (!m || !m->SelectSkins) return false;
  const int index = frontend::SavedProgress::selectSkinIndex();
  if (index < 0) return false;
  const std::string picture = frontend::VideoSkinsManager::picture(index);
  if (engine::Engine::current().system<engine::TextureLibrary>().contains(picture)) return true;
  frontend::SavedProgress::warnOnce("skin:SelectSkinIndex", "\"SelectSkinIndex\" " + std::to_string(index) +
                                                                " has no picture (" + picture +
                                                                "); the hole shows its colour");
  return false;
}

}  // namespace content
