// Another program of the same user, for the tests of the link between programs:
//   first <property> <delayMs> <out>  holds the named mutex, shows a window (minimised,
//       another window in front) that gets the property after delayMs, and ends with 0
//       once its window was restored and brought forward (1 after ten seconds);
//   second <property> <timeoutMs>     finds the mutex taken, has the first copy's window
//       brought forward and ends: 0 done, 2 nobody answered, 3 no first copy;
//   listen <message> <out>            writes "wParam lParam" of the first broadcast of the
//       registered message that reaches its window, then ends with 0.
// Each writes "ready" to <out> once it can be reached.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/sys/SysError.h"
#include "platform/ui/Display.h"
#include "platform/ui/Instance.h"
#include "platform/ui/Message.h"
#include "platform/ui/Thread.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kMutexName = "VekoraLinkTest";
std::string g_out;
std::string g_property;
UINT g_message = 0;
HWND g_main = nullptr;

void Write(const std::string& text) { std::ofstream(g_out, std::ios::app) << text << "\n"; }

LRESULT PeerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (g_message != 0 && msg == g_message) {
    Write(std::to_string(static_cast<unsigned long long>(wp)) + " " + std::to_string(static_cast<long long>(lp)));
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

HWND MakeWindow(const char* title) {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{0, PeerProc, nullptr, 0xFFFFFF, "VkLinkPeer"};
    RegisterClass(&wc);
    registered = true;
  }
  HWND h = CreateWindowEx(0, "VkLinkPeer", title, WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr, 0, nullptr);
  ShowWindow(h, SW_SHOW);
  return h;
}

int Loop(DWORD limitMs, bool (*done)()) {
  const DWORD start = GetTickCount();
  SetTimer(nullptr, 1, 20, nullptr);
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) {
    if (done && done()) return 0;
    if (GetTickCount() - start > limitMs) return 1;
    DispatchMessage(&m);
  }
  return 0;
}

int First(int delayMs) {
  HANDLE mutex = CreateMutex(nullptr, true, kMutexName);
  if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return 4;
  g_main = MakeWindow("Vekora");
  ShowWindow(g_main, SW_MINIMIZE);
  MakeWindow("Other");  // in front
  if (!StartProcessLink()) return 5;
  Write("ready");
  const DWORD start = GetTickCount();
  bool tagged = false;
  SetTimer(nullptr, 1, 20, nullptr);
  MSG m;
  while (GetMessage(&m, nullptr, 0, 0)) {
    if (!tagged && GetTickCount() - start >= static_cast<DWORD>(delayMs)) {
      SetProp(g_main, g_property.c_str(), reinterpret_cast<HANDLE>(1));
      tagged = true;
    }
    if (tagged && !IsIconic(g_main) && GetForegroundWindow() == g_main) {
      Write("forward");
      return 0;
    }
    if (GetTickCount() - start > 10000) return 1;
    DispatchMessage(&m);
  }
  return 1;
}

int Second(DWORD timeoutMs) {
  HANDLE mutex = CreateMutex(nullptr, true, kMutexName);
  if (!mutex) return 4;
  if (GetLastError() != ERROR_ALREADY_EXISTS) return 3;
  return BringForwardOtherInstance(g_property.c_str(), timeoutMs, 50) ? 0 : 2;
}

int Listen(const char* name) {
  // Numbered apart from the sender: a few other names come first here.
  RegisterWindowMessage("peer-only-1");
  RegisterWindowMessage("peer-only-2");
  g_message = RegisterWindowMessage(name);
  MakeWindow("Listener");
  if (!StartProcessLink()) return 5;
  Write("ready");
  return Loop(10000, nullptr) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 9;
  InitDisplay(DisplayKind::kHeadless);
  const std::string role = argv[1];
  int code = 9;
  if (role == "first" && argc >= 5) {
    g_property = argv[2];
    g_out = argv[4];
    code = First(std::atoi(argv[3]));
  } else if (role == "second") {
    g_property = argv[2];
    code = Second(static_cast<DWORD>(std::atoi(argv[3])));
  } else if (role == "listen") {
    g_out = argv[3];
    code = Listen(argv[2]);
  }
  StopProcessLink();
  return code;
}
