// A local promotion list host for trying the widget: serves "showlist-v1.json" and its icons on
// loopback until stopped. tools/promo-demo starts it and points the game at it.
//   promo_demo_server [PORT]     (0 or nothing: any free port; the address is printed on stdout)
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/services/PromoServer.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
  g_stop = 1;
}

struct DemoApp {
  const char* name;
  const char* id;
  unsigned colour;
};

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  const int port = argc > 1 ? std::atoi(argv[1]) : 0;
  promotest::PromoServer server("127.0.0.1", port);
  const DemoApp apps[] = {
      {"Sky Stacker", "com.gobble.skystacker", 0x3C8CE0},
      {"Gobble City", "com.gobble.city", 0x50C060},  // this app: the widget skips it
      {"Pocket Farm", "com.gobble.pocketfarm", 0xE0A030},
      {"Tiny Harbour", "com.gobble.tinyharbour", 0xD04C8C},
  };
  std::string list = "[";
  for (const DemoApp& app : apps) {
    const std::string icon = std::string("/icons/") + app.id + ".png";
    server.serve(icon, promotest::paintIcon(128, 128, app.colour), "image/png");
    if (list.size() > 1) list += ",";
    list += std::string("{\"name\":\"") + app.name + "\",\"iconUrl\":\"" + server.url(icon) +
            "\",\"androidID\":\"" + app.id + "\",\"iosID\":\"" + app.id +
            "\",\"androidStoreUrl\":\"https://apps.android-store.example/details?id=" + app.id +
            "\",\"iosStoreUrl\":\"https://apps.ios-store.example/app/" + app.id + "\"}";
  }
  list += "]";
  server.serve("/list/showlist-v1.json", list);
  std::printf("%s\n", server.url("/list/").c_str());
  std::fflush(stdout);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return 0;
}
