// The digitizer program. The program folder is the folder the program sits in.
#include "programs/vektab/DigiApp.h"
#include "shell/ProgramMain.h"

int main(int argc, char** argv) {
  return RunProgramOnDisplay<CDigiApp>(
      argc, argv,
      "vektab: no X11 display to show the digitizer program on (DISPLAY is unset or does not answer).\n"
      "Start one and name it, for example:  Xvfb :5 -screen 0 1280x1024x24 &  DISPLAY=:5 make run PROGRAM=vektab\n");
}
