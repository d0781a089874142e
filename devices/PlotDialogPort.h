// What the plotter set-up's test plot asks of the program above it: the plot dialog,
// which chooses the printer and whether the plot goes to a file. The program sets it
// at start-up; without it the test plot is not offered.
#pragma once
#include <string>

class CWnd;

struct PlotDialogAnswer {
  std::string printer;  // the printer queue chosen
  bool toFile = false;  // the plot goes to a file in the current plotter's spool folder
};

// Shows the dialog with the plot's length; false for anything but OK.
using PlotDialogRunner = bool (*)(CWnd* parent, float plotLength, PlotDialogAnswer* answer);
void SetPlotDialogRunner(PlotDialogRunner runner);
bool HasPlotDialog();
// The runner's answer; false without a runner or without OK.
bool RunPlotDialog(CWnd* parent, float plotLength, PlotDialogAnswer* answer);
