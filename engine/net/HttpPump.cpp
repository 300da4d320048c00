/*
 * Each frame start polls the shared client, creating it on first use.
 */
#include "engine/net/HttpPump.h"

#include "engine/net/HttpClient.h"

namespace engine {

void HttpPump::onFrameStart() {
  HttpClient::shared().poll();
}

}  // namespace engine
