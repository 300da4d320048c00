#include "frontend/ChangeName.h"

#include "frontend/SavedProgress.h"

namespace frontend {

void ChangeName::start() {
  SavedProgress::setNick(name);  // flushes
}

}  // namespace frontend
