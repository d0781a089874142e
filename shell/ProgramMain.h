// What every program's main() does: the display (the desktop's X11 display; headless
// only when asked for with VK_DISPLAY=headless), then the application's start-up,
// message loop and exit. Without a display the program says so (`noDisplay`, with how
// to start one) and ends with 2.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "platform/ui/Display.h"
#include "platform/ui/App.h"

// The program folder of a start-up: `given` (a test's own) or else the folder of the
// running program, made the shared folders' program folder and copied to `folder`
// (kPathBufferSize bytes); false when it cannot be taken.
inline bool TakeProgramFolder(const char* given, char* folder) {
  if (given == nullptr || *given == 0) GetProgramFolder(folder);
  else std::snprintf(folder, kPathBufferSize, "%s", given);
  return g_folders.SetProgramFolder(folder);
}

template <typename App>
int RunProgramOnDisplay(int argc, char** argv, const char* noDisplay) {
  const char* wanted = std::getenv("VK_DISPLAY");
  const bool headless = wanted != nullptr && std::strcmp(wanted, "headless") == 0;
  CDisplay* display = InitDisplay();
  if (display == nullptr || (!headless && std::strcmp(display->Name(), "headless") == 0)) {
    std::fputs(noDisplay, stderr);
    ShutDownDisplay();
    return 2;
  }
  int code = 0;
  {
    App app;
    code = AfxWinMain(&app, argc, argv);
  }
  ShutDownDisplay();
  return code;
}
