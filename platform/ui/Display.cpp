#include "platform/ui/Display.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/ui/HeadlessDisplay.h"
#include "platform/ui/Message.h"
#include "platform/ui/WinState.h"

using namespace vkui;

#ifdef VK_UI_X11
std::unique_ptr<CDisplay> MakeX11Display();
#endif

namespace {
std::unique_ptr<CDisplay>& Held() {
  static auto* d = new std::unique_ptr<CDisplay>;
  return *d;
}
}  // namespace

CDisplay* GetDisplay() {
  std::lock_guard<std::mutex> lk(S().m);
  return S().display;
}

CDisplay* InitDisplay(DisplayKind kind) {
  if (kind == DisplayKind::kAuto) {
    const char* env = std::getenv("VK_DISPLAY");
    const char* x = std::getenv("DISPLAY");
    bool headless = env && std::strcmp(env, "headless") == 0;
    kind = (!headless && x && *x) ? DisplayKind::kX11 : DisplayKind::kHeadless;
  }
  std::unique_ptr<CDisplay> d;
#ifdef VK_UI_X11
  if (kind == DisplayKind::kX11) d = MakeX11Display();
#endif
  if (!d) d = std::make_unique<CHeadlessDisplay>();
  std::lock_guard<std::mutex> lk(S().m);
  Held() = std::move(d);
  S().display = Held().get();
  S().displayThread = GetCurrentThreadId();
  return S().display;
}

void ShutDownDisplay() {
  std::unique_ptr<CDisplay> old;
  {
    std::lock_guard<std::mutex> lk(S().m);
    old = std::move(Held());
    Held() = std::make_unique<CHeadlessDisplay>();
    S().display = Held().get();
  }
}
