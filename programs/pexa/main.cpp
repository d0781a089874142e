// The marker program: the display (the desktop's X11 display; headless only when
// asked for with VK_DISPLAY=headless), then the application's start-up, message loop
// and exit. The program folder is the folder the program sits in.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ui/Display.h"
#include "programs/pexa/PexaApp.h"

int main(int argc, char** argv) {
  const char* wanted = std::getenv("VK_DISPLAY");
  const bool headless = wanted != nullptr && std::strcmp(wanted, "headless") == 0;
  CDisplay* display = InitDisplay();
  if (display == nullptr || (!headless && std::strcmp(display->Name(), "headless") == 0)) {
    std::fprintf(stderr,
                 "pexa: no X11 display to show the marker program on (DISPLAY is unset or does not answer).\n"
                 "Start one and name it, for example:  Xvfb :5 -screen 0 1280x1024x24 &  DISPLAY=:5 make run PROGRAM=pexa\n");
    ShutDownDisplay();
    return 2;
  }
  int code = 0;
  {
    CPexaApp app;
    code = AfxWinMain(&app, argc, argv);
  }
  ShutDownDisplay();
  return code;
}
