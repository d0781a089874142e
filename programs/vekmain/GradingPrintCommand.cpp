/*
 * Carries out one grading output request, from the selection dialog to the closed print job or the
 * plot. The mode picked in the dialog decides the path: mode 2 loads the device file and hands a
 * context of callbacks to the plot routine, while the other modes open a printer context, draw
 * through one of the two print routines and then end or abort the document. A cancelled dialog or
 * a failed start leaves the command early, with no document open.
 */
#include "programs/vekmain/GradingPrintCommand.h"

#include <algorithm>
#include <cstdlib>

#include "base/Folders.h"
#include "devices/DevManager.h"
#include "dialogs/plot/PlotFileNameDlg.h"
#include "draw/ViewTransform.h"
#include "layout/PrintSelectDlg.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Print.h"
#include "programs/vekmain/DisplaySwitches.h"
#include "programs/vekmain/GradingOutput.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/VekApp.h"
#include "shell/PlotOutputSettings.h"
#include "studio/StyleFile.h"
#include "studio/VekView.h"

namespace {

// The printer chooser's flags of the grading prints.
constexpr DWORD kPrintFlags = 0x14000C;

// The printer chosen, its document started; null (nothing started) otherwise.
CDC* StartPrint(CWnd& owner) {
  CPrintDialog chooser(FALSE, kPrintFlags, nullptr);
  (void)owner;
  if (chooser.DoModal() != IDOK) return nullptr;
  CDC* dc = CDC::FromHandle(chooser.GetPrinterDC());
  if (dc == nullptr) return nullptr;
  // The caller gets only null on failure and could not free the context, so it is deleted here
  // when the document does not start.
  if (dc->StartDoc("Samo") <= 0) {
    DeleteDC(chooser.GetPrinterDC());
    return nullptr;
  }
  return dc;
}

}  // namespace

void RunGradingPrintAndPlot(CMainFrame& frame, CVekView& view) {
  CStyleFile* style = view.GetStyle();
  if (style == nullptr) return;
  CPrintSelectGDlg selection(&frame);
  if (selection.DoModal() != IDOK) return;
  const int16_t moves = frame.m_showMoveAmounts;
  if (selection.m_mode == 2) {
    // The plotter kind is set before the device file is loaded, and the current plotter is asked
    // for only after both.
    g_devManager.SelectPlotterKind(0);
    if (!g_devManager.LoadDeviceFile()) return;
    GradingPlotContext context;
    // The callbacks hold references to locals of this function, which works because the plot runs
    // to its end before the return below.
    context.makePlotFileName = [&](const char* name) { return frame.MakePlotFileName(style, name); };
    context.askPlotName = [&] {
      CPlotFileNameDlg names(&frame);
      names.DoModal();  // closed without OK, the name text stays empty
      return names.GetText();
    };
    context.message = [](int text) { AfxMessageBox(ShellText(text), MB_OK | MB_ICONEXCLAMATION); };
    context.programFolder = g_folders.Path(CDataFolders::kProgram);
    context.gradePointLabels = g_gradePointLabels;
    context.showMoveAmounts = moves;
    PlotGrading(*style, g_devManager.GetCurrentPlotter(), selection.m_scale2, ReadGradingPlotOptions(PlotOutputSettingsPath().c_str()), context,
                nullptr);
    return;
  }
  CDC* dc = StartPrint(frame);
  if (dc == nullptr) return;
  bool ok = true;
  if (selection.m_mode == 0) {
    // The view's window: its client corners (1, height - 1) and (width - 1, 1).
    CRect client;
    view.GetClientRect(&client);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    view.GetPainter().ViewToWorld(1, client.Height() - 1, &x0, &y0);
    view.GetPainter().ViewToWorld(client.Width() - 1, 1, &x1, &y1);
    // Sorting the corners gives a window with x0 <= x1 and y0 <= y1 whichever way the view's axes
    // run. A client area of 800 by 600 is sampled at (1, 599) and (799, 1).
    const WorldRect window{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    ok = PrintGradingScreen(*dc, *style, window, moves);
  } else {
    ok = PrintGradingTiles(*dc, *style, selection.m_scale1, moves);
  }
  // An empty selection in the tiled print also counts as success, so its document is ended, not
  // aborted.
  if (ok)
    dc->EndDoc();
  else
    dc->AbortDoc();
  // The context from StartPrint belongs to this function and is released after either ending.
  DeleteDC(dc->GetSafeHdc());
}
