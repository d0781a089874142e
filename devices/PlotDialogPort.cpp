/*
 * Keeps one process-wide dialog runner and forwards requests to it; the answer is reset even
 * without a runner, so `answer` must not be null.
 */
#include "devices/PlotDialogPort.h"

namespace {
PlotDialogRunner g_plotDialogRunner = nullptr;
}  // namespace

void SetPlotDialogRunner(PlotDialogRunner runner) { g_plotDialogRunner = runner; }

bool HasPlotDialog() { return g_plotDialogRunner != nullptr; }

bool RunPlotDialog(CWnd* parent, float plotLength, PlotDialogAnswer* answer) {
  *answer = PlotDialogAnswer();
  return g_plotDialogRunner != nullptr && g_plotDialogRunner(parent, plotLength, answer);
}
