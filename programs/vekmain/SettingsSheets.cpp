#include "programs/vekmain/SettingsSheets.h"

#include "devices/DigitizerPages.h"
#include "devices/PlotterPages.h"
#include "dialogs/library/LineStyleLibDlg.h"
#include "dialogs/tool/MaterialDlg.h"
#include "dialogs/tool/PieceTableDlg.h"
#include "platform/sys/MessageBox.h"
#include "programs/vekmain/MainFrame.h"
#include "studio/VekDoc.h"
#include "studio/VekView.h"

namespace {

struct UnbuiltRow {
  uint32_t id;
  const char* name;
};
// What the command would open; each comes with its own subsystem.
constexpr UnbuiltRow kUnbuilt[] = {
    {12604, "The pattern options sheet"},
    {12981, "The prototype dialog"},
    {13080, "The pattern's material table"},
    {14401, "The grading options sheet"},
    {14813, "The part information dialog"},
    {14814, "The LIS rule dialog"},
    {14819, "Grading print and plot"},
    {16071, "The grading rule table"},
    {16082, "The system definition library"},
    {16093, "The Customize sheet"},
    {16094, "The system settings sheet"},
    {16103, "The command file dialog"},
};

}  // namespace

const char* UnbuiltDialogName(uint32_t id) {
  for (const UnbuiltRow& row : kUnbuilt)
    if (row.id == id) return row.name;
  return nullptr;
}

void ShowUnbuiltDialog(uint32_t id) {
  const char* name = UnbuiltDialogName(id);
  if (name == nullptr) return;
  CString text;
  text.Format("%s is not built yet.", name);
  AfxMessageBox(text, MB_OK);
}

void OpenSettingsSheet(CMainFrame& frame, uint32_t id) {
  switch (id) {
    case 16062: {
      CMaterialDlg dialog(&frame);
      dialog.m_mode = 0;
      dialog.DoModal();
      break;
    }
    case 16095: {
      CDigitizerSheet sheet("", &frame);
      CDigitizerPage modify;
      CAddDigitPage add;
      sheet.AddPage(&modify);
      sheet.AddPage(&add);
      sheet.DoModal();
      break;
    }
    case 16096: {
      CPlotterSheet sheet("", &frame);
      CAdjustPlotter adjust;
      CModifyPlotter modify;
      CAddPlotter add;
      sheet.AddPage(&adjust);
      sheet.AddPage(&modify);
      sheet.AddPage(&add);
      sheet.DoModal();
      break;
    }
    case 16101:
    case 16102: {
      CPieceTableDlg dialog(&frame);
      dialog.m_view = id == 16102 ? 1 : 0;
      dialog.m_selStart = 0;
      dialog.DoModal();
      break;
    }
    default:
      break;
  }
}

void OpenLineStyleLibrary(CMainFrame& frame) {
  CLineStyleLibDlg dialog(&frame);
  dialog.DoModal();
}

void RunDocumentCommand(CMainFrame& frame, CVekView& view, uint32_t id) {
  (void)frame;
  CVekDoc* doc = view.GetVekDoc();
  if (doc == nullptr) return;
  if (id == CVekDoc::kCommandSaveBySize) doc->SaveBySize();
  else if (id == CVekDoc::kCommandSaveByFabric) doc->SaveByFabric();
}
