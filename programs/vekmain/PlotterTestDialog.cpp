/*
 * Hands the plot output dialog to the plotter set-up through a registered function pointer.
 */
#include "programs/vekmain/PlotterTestDialog.h"

#include <cstring>

#include "devices/PlotDialogPort.h"
#include "shell/PlotOutputDlg.h"

namespace {

bool RunTestPlotDialog(CWnd* parent, float plotLength, PlotDialogAnswer* answer) {
  PlotOutputSettings settings;
  if (!RunPlotOutputDialog(parent, plotLength, &settings)) return false;
  // The length is bounded by the array, so a name without a terminator is not read past its end.
  answer->printer.assign(settings.plotterName, strnlen(settings.plotterName, sizeof settings.plotterName));
  answer->toFile = settings.toFile != 0;
  return true;
}

}  // namespace

void RegisterPlotterTestDialog() { SetPlotDialogRunner(&RunTestPlotDialog); }
