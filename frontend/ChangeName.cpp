/*
 * Replaces whatever nickname was saved, unconditionally, when the component starts.
 */
#include "frontend/ChangeName.h"

#include "frontend/SavedProgress.h"

namespace frontend {

void ChangeName::start() {
  SavedProgress::setNick(kName);  // flushes
}

}  // namespace frontend
