/*
 * Keeps the run's single options object, created on first call.
 */
#include "content/CityPlayOptions.h"

namespace content {

CityPlayOptions& CityPlayOptions::current() {
  static CityPlayOptions options;
  return options;
}

}  // namespace content
