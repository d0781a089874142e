/*
 * Creates a style from the size table editor and opens it in a pattern design window. The editor's
 * model yields the size table, from which the piece table is built; both go into a fresh style
 * bound to the document and the frame's controller. The journal is off while the style is filled
 * and on again before the system values are added. The view is set up last, when the style has its
 * sizes.
 */
#include "programs/vekmain/NewStyle.h"

#include <cstring>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/SysAttr.h"
#include "control/DesignController.h"
#include "control/KeyInSteps.h"
#include "dialogs/size/SizeTableDlg.h"
#include "pattern/PieceTable.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/SizeTableCommand.h"
#include "programs/vekmain/VekApp.h"
#include "studio/StyleFile.h"
#include "studio/VekDoc.h"
#include "studio/VekView.h"

namespace {

constexpr int kSysStuffItems = 50;
constexpr int kSysStuffName = 21;  // 20 characters and a terminator
constexpr int32_t kUnnamedValue = 255;
constexpr int kNewStyleTitleText = 80050;

// The system's named values ("$$SysStuff"): 50 names, one 32-bit value each; 50
// unnamed items of 255 when the file is missing.
void AddSystemValues(CStyleFile& style) {
  char path[kPathBufferSize];
  BuildFilePath("$$SysStuff", g_folders.Path(CDataFolders::kPar), "", path);
  std::vector<char> names(kSysStuffItems * kSysStuffName, '\0');
  int16_t values[kSysStuffItems * 2] = {};
  const bool read = ReadWriteParFile(1, path, nullptr, 0, names.data(), kSysStuffName, kSysStuffItems, values,
                                     kSysStuffItems * 2) != 1;
  CNamedValueList& list = style.GetNamedValues();
  for (int i = 0; i < kSysStuffItems; ++i) {
    CNamedValue item;
    if (read) {
      char* name = &names[static_cast<size_t>(i) * kSysStuffName];
      // Ends the name inside its own 21-byte slot; a name that filled the slot would otherwise run
      // on into the next one.
      name[kSysStuffName - 1] = '\0';
      item.name = name;
      // Each value is stored as two 16-bit halves, low half first. The unsigned casts keep a
      // negative half from spreading its sign over the upper bits: halves 4464 and 1 give 4464 +
      // 65536 = 70000.
      const auto low = static_cast<uint16_t>(values[2 * i]);
      const auto high = static_cast<uint16_t>(values[2 * i + 1]);
      item.value = static_cast<int32_t>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
    } else {
      item.value = kUnnamedValue;
    }
    list.Add(item);
  }
}

}  // namespace

CStyleFile* RunNewStyle(CMainFrame& frame) {
  CVekApp* app = GetVekApp();
  if (app == nullptr || app->m_pPatternTemplate == nullptr) return nullptr;
  // The editor's own form: it offers the last table the user kept.
  CSizeTableDlg dialog(&frame);
  // Cancel leaves here before a document or style exists, so nothing has to be undone.
  if (dialog.DoModal() != IDOK) return nullptr;
  const CSizeTableModel& model = dialog.m_model;
  CLabeledTable sizes;
  dialog.m_model.GetSizeTable(sizes);

  const CString name = CVekApp::MakeNewStyleName();
  char path[kPathBufferSize];
  BuildFilePath(name, g_folders.Path(CDataFolders::kData), "", path);
  auto* doc = dynamic_cast<CVekDoc*>(app->m_pPatternTemplate->OpenDocumentFile(nullptr, TRUE));
  // Tested before CreateStyle, so a window that fails to open leaves no style behind in the
  // registry.
  if (doc == nullptr) return nullptr;
  app->m_pCurrentTemplate = app->m_pPatternTemplate;
  frame.ShowModuleMenu(app->m_pPatternTemplate);
  CString title;
  title.Format("%s-%s", static_cast<const char*>(ShellText(kNewStyleTitleText)), static_cast<const char*>(name));
  doc->SetTitle(title);

  CStyleFile* style = g_styleRegistry.CreateStyle();
  style->Clear();
  style->EnableJournal(false);
  doc->SetStyle(style);
  style->SetPath(path);
  g_styleRegistry.AddRef(style);
  frame.BindController(style);

  CPieceTable pieces;
  std::vector<int32_t> checked;
  BuildPieceTableFromSizes(model, sizes, model.data.colours, pieces, checked);
  const int32_t current = model.data.currentSizeId;
  pieces.SetCurrentPiece(current);
  pieces.SetPieceShown(current, 1);
  // Value-initialised tables for the five SetTables arguments a new style has no data for.
  const CLabeledTable empty[5];
  style->SetTables(pieces, sizes, empty[0], empty[1], empty[2], empty[3], empty[4]);
  style->GetPieceTable().SetPieceFilter(0);
  style->GetPieceTable().SetCurrentPiece(current);
  style->SetMasterPiece(current);
  style->SetExtraIds(static_cast<int>(checked.size()), checked.data());
  if (model.data.subSizeCount < 1) g_sysAttr.m_words[kWordGradingKind] = 0;
  AppendSizeTableStep(*style, true);
  style->EnableJournal(true);
  AddSystemValues(*style);

  CMDIChildWnd* child = frame.MDIGetActive();
  // From here on the style is complete, so a missing window or view skips only the display steps
  // and the style is still returned.
  if (child == nullptr) return style;
  frame.MDIMaximize(child);
  auto* view = dynamic_cast<CVekView*>(child->GetActiveView());
  if (view == nullptr) return style;
  // The bar was refreshed when the window opened, before the style had its sizes.
  if (g_sysAttr.m_words[kWordKeyInBarShown] == 1) frame.RefreshKeyInBar();
  frame.RecalcLayout();
  view->InitStyleView();
  view->FitToClient();
  return style;
}

void NewStyleCommand(CMainFrame& frame, uint32_t) { RunNewStyle(frame); }
