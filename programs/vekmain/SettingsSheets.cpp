/*
 * Builds the settings, option and library dialogs as local objects, gives them their data, runs
 * them modally and applies what has to follow. OpenSettingsSheet picks its dialog by command id,
 * while the two option functions assemble pages and pass them to RunOptionSheet, whose result
 * decides whether views are redrawn. EditStyleMaterials copies a style's list into a dialog and
 * back again on OK. Functions that depend on a style, document or layout view return quietly when
 * there is none.
 */
#include "programs/vekmain/SettingsSheets.h"

#include <memory>
#include <vector>

#include "base/CommandTable.h"
#include "devices/DigitizerPages.h"
#include "devices/PlotterPages.h"
#include "dialogs/library/LineStyleLibDlg.h"
#include "dialogs/project/DatabaseDialogs.h"
#include "dialogs/project/SystemRestore.h"
#include "dialogs/settings/LanguageDlg.h"
#include "dialogs/settings/OptionPages.h"
#include "dialogs/settings/OptionSheet.h"
#include "dialogs/system/CommandKeyDlg.h"
#include "dialogs/system/SymbolDefDlg.h"
#include "dialogs/system/SystemBackupDlg.h"
#include "dialogs/tool/MaterialDlg.h"
#include "dialogs/tool/PieceTableDlg.h"
#include "layout/BrowView.h"
#include "layout/VintView.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/App.h"
#include "platform/ui/DialogTemplate.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/MenuTables.h"
#include "shell/AttrSheet.h"
#include "shell/SystemFont.h"
#include "studio/StyleFile.h"
#include "studio/VekDoc.h"
#include "studio/VekView.h"


namespace {

struct UnbuiltRow {
  uint32_t id;
  const char* name;
};
// What the command would open; each comes with its own subsystem.
constexpr UnbuiltRow kUnbuilt[] = {
    {14819, "Grading print and plot"},
};

}  // namespace

// Null means that the id is not in kUnbuilt, and ShowUnbuiltDialog relies on this to stay silent.
// For 14819 the message reads "Grading print and plot is not built yet."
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

// The command items of a module's menu, in menu order: (command id, text number).
std::vector<std::pair<int32_t, int32_t>> MenuCommands(MenuTable which) {
  std::vector<std::pair<int32_t, int32_t>> out;
  const SMenuEntry* table = GetMenuTable(which);
  // Entries of other kinds are skipped, so a position in the result need not be the position in
  // the menu table.
  for (int i = 0, n = MenuTableSize(table); i < n; ++i)
    if (table[i].place == kMenuCommand) out.emplace_back(table[i].item, table[i].text);
  return out;
}

// The backup dialog, then the backup into the folder it names.
void RunSystemBackup(CWnd& frame) {
  CBackupDlg options(&frame);
  if (options.DoModal() != IDOK) return;
  CSystemBackupDlg backup(&frame);
  // The first dialog only collects the folder and the three choices; they must be handed over
  // before the second one runs.
  backup.m_target = options.m_chosenFolder;
  backup.m_settings = options.m_userData;
  backup.m_libraries = options.m_systemParams;
  backup.m_devices = options.m_deviceSettings;
  backup.DoModal();
}

void OpenSettingsSheet(CMainFrame& frame, uint32_t id) {
  switch (id) {
    case 16103: {
      CCommandKeyDlg dialog(&frame);
      dialog.m_table = &g_commandTable;
      dialog.m_menus[0] = MenuCommands(MenuTable::kPattern);
      dialog.m_menus[1] = MenuCommands(MenuTable::kGrading);
      dialog.DoModal();
      break;
    }
    case 16062: {
      // In the files-and-projects module the command is the system backup.
      if (frame.ModuleOf(frame.MDIGetActive()) == StudioModule::kFiles) {
        RunSystemBackup(frame);
        break;
      }
      CMaterialDlg dialog(&frame);
      dialog.m_mode = 0;
      dialog.DoModal();
      break;
    }
    case 16063:
      // The backup's files copied back; the studio is then to be started again.
      RunSystemRestore(&frame);
      break;
    case 16094: {
      // The caption's string is not in the studio's table: the sheet sets its title.
      CAttrSheet sheet("");
      // The sheet is given the address of this local page, so the page has to live until DoModal
      // has returned. The digitizer and plotter sheets below depend on the same rule.
      CFontPage page;
      page.m_sysFontTarget = &g_systemFont;
      sheet.AddPage(&page);
      sheet.DoModal();
      // The views show the new unit and background at once.
      if (frame.m_hWnd != nullptr) frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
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
      // The two commands share one dialog: 16102 selects view 1, and 16101 selects view 0.
      dialog.m_view = id == 16102 ? 1 : 0;
      dialog.m_selStart = 0;
      dialog.DoModal();
      break;
    }
    default:
      break;
  }
}

namespace {

// Owns one page and holds the number of the text used as its title.
struct OptionPageRow {
  std::unique_ptr<CPropertyPage> page;
  int title;
};

// Runs the sheet over its pages; IDOK or IDCANCEL. The pages leave the sheet before
// they go.
INT_PTR RunOptionSheet(CWnd* parent, int title, std::vector<OptionPageRow>& pages) {
  // The sheet gets plain page pointers while the caller's vector keeps ownership, so the pages are
  // destroyed only after this function has returned.
  auto sheet = std::make_unique<COptionSheet>("", parent);
  sheet->SetTitle(AfxLoadText(title).GetString());
  for (OptionPageRow& row : pages) sheet->AddPageWithTitle(row.page.get(), AfxLoadText(row.title).GetString());
  const INT_PTR result = sheet->DoModal();
  while (sheet->GetPageCount() > 0) sheet->RemovePage(0);
  return result;
}

// One page class serves the pattern, grading and layout sheets. The mode is set here, before the
// page joins a sheet.
std::unique_ptr<COptionShow> DisplayPage(int16_t mode) {
  auto page = std::make_unique<COptionShow>();
  page->m_mode = mode;
  return page;
}

}  // namespace

void OpenOptionSheet(CMainFrame& frame, CVekView& view, uint32_t id) {
  std::vector<OptionPageRow> pages;
  if (id == 12604) {
    pages.push_back({DisplayPage(COptionShow::kModePattern), 18502});
    pages.push_back({std::make_unique<COptionPart>(), 18503});
    pages.push_back({std::make_unique<COptionGeneral>(), 18512});
  } else if (id == 14401) {
    pages.push_back({DisplayPage(COptionShow::kModeGrading), 18502});
    pages.push_back({std::make_unique<COptionGrading>(), 38055});
  } else {
    // An id other than the two above opens no sheet and leaves the view alone.
    return;
  }
  // The window handle is tested after the sheet has closed, because only an existing window can be
  // repainted.
  if (RunOptionSheet(&frame, 18501, pages) == IDOK && view.m_hWnd != nullptr) view.InvalidateRect(nullptr, TRUE);
}

void OpenLayoutDisplayOptions(CMainFrame& frame) {
  CMDIChildWnd* child = frame.MDIGetActive();
  // The cast gives null when the active child shows another kind of view, so the command does
  // nothing outside the layout window.
  auto* view = child != nullptr ? dynamic_cast<CVintView*>(child->GetActiveView()) : nullptr;
  if (view == nullptr) return;
  std::vector<OptionPageRow> pages;
  pages.push_back({DisplayPage(COptionShow::kModeLayout), 18502});
  // The sheet's parent is the layout view here, not the frame as in OpenOptionSheet.
  if (RunOptionSheet(view, 50042, pages) != IDOK) return;
  if (view->m_hWnd != nullptr) view->InvalidateRect(nullptr, TRUE);
  if (CBrowView* browse = view->GetBrowView(); browse != nullptr && browse->m_hWnd != nullptr)
    browse->InvalidateRect(nullptr, TRUE);
}

bool ChooseLanguage(int16_t* index) {
  CLanguageDlg dialog(AfxGetMainWnd());
  // Cancel returns before the index is written, so the caller's value stays as it was.
  if (dialog.DoModal() != IDOK) return false;
  *index = dialog.m_index;
  return true;
}

void OpenSymbolDefinition(CMainFrame& frame) {
  CSymbolDefDlg dialog(&frame);
  dialog.DoModal();
}

void OpenLineStyleLibrary(CMainFrame& frame) {
  CLineStyleLibDlg dialog(&frame);
  dialog.DoModal();
}

void RunDocumentCommand(CMainFrame& frame, CVekView& view, uint32_t id) {
  (void)frame;
  CVekDoc* doc = view.GetVekDoc();
  if (doc == nullptr) return;
  // Any other id falls through without effect.
  if (id == CVekDoc::kCommandSaveBySize) doc->SaveBySize();
  else if (id == CVekDoc::kCommandSaveByFabric) doc->SaveByFabric();
}

void EditStyleMaterials(CMainFrame& frame, CVekView& view) {
  CStyleFile* style = view.GetStyle();
  if (style == nullptr) return;
  // Held by reference, so the writes after OK go directly into the style's list. Until then only
  // the dialog's own arrays change.
  CNamedValueList& list = style->GetNamedValues();
  CMaterialDlg dialog(&frame);
  dialog.m_mode = 2;
  for (int g = 0; g < CMaterialDlg::kGroups; ++g)
    for (int i = 0; i < CMaterialDlg::kRows; ++i) {
      // The list is flat and the grid is grouped: group 0 takes entries 0 to kRows - 1, and group
      // 1 starts at entry kRows. The loop after OK must use the same formula, or names and colours
      // would land in other entries.
      const int k = g * CMaterialDlg::kRows + i;
      list.GetName(k, dialog.m_names[g][i]);
      // The grid holds unsigned colours. A list value of -1 becomes 0xFFFFFFFF here, and the cast
      // back to int32_t after OK restores it.
      dialog.m_colours[g][i] = static_cast<uint32_t>(list.GetValue(k));
    }
  if (dialog.DoModal() != IDOK) return;
  // A short list is padded up to this length first, so that SetName and SetValue meet existing
  // entries. Entries past it in a longer list are not touched.
  constexpr int kEntries = CMaterialDlg::kGroups * CMaterialDlg::kRows;
  while (list.GetCount() < kEntries) list.Add(CNamedValue{CString(""), CNamedValueList::kNoValue});
  for (int g = 0; g < CMaterialDlg::kGroups; ++g)
    for (int i = 0; i < CMaterialDlg::kRows; ++i) {
      const int k = g * CMaterialDlg::kRows + i;
      list.SetName(k, dialog.m_names[g][i]);
      list.SetValue(k, static_cast<int32_t>(dialog.m_colours[g][i]));
    }
  // Not in the journal, but part of the file: the next save must write it.
  if (CDocument* doc = view.GetDocument()) doc->SetModifiedFlag(TRUE);
}
