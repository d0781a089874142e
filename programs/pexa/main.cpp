// The marker program. The program folder is the folder the program sits in.
#include "platform/sys/HeapOptions.h"
#include "programs/pexa/PexaApp.h"
#include "shell/ProgramMain.h"

int main(int argc, char** argv) {
  // Markers of thousands of pieces are replaced and closed at a fraction of their load.
  MergeSmallFreesAtOnce();
  return RunProgramOnDisplay<CPexaApp>(
      argc, argv,
      "pexa: no X11 display to show the marker program on (DISPLAY is unset or does not answer).\n"
      "Start one and name it, for example:  Xvfb :5 -screen 0 1280x1024x24 &  DISPLAY=:5 make run PROGRAM=pexa\n");
}
