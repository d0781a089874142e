/*
 * Holds one program-wide function pointer for asking a plot file name; setting it again replaces
 * the previous asker.
 */
#include "layout/LayoutPorts.h"

namespace {
PlotFileNameAsker g_plotFileNameAsker = nullptr;
}  // namespace

void SetPlotFileNameAsker(PlotFileNameAsker asker) { g_plotFileNameAsker = asker; }

bool AskPlotFileName(CWnd* parent, CString* name) {
  *name = "";
  return g_plotFileNameAsker != nullptr && g_plotFileNameAsker(parent, name);
}
