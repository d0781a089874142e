/*
 * Asks for the file to import or the target to export, through a dialog or through a chooser set
 * in its place. Both functions try the chooser first and return its answer unchanged. The export
 * table feeds both the dialog's filter and the type read back from it, so one row order serves
 * both directions.
 */
#include "programs/vekconv/FileChoice.h"

#include <cstring>

#include "platform/ui/CommonDialogs.h"
#include "programs/vekconv/MivoApp.h"
#include "programs/vekconv/PreviewOpenDlg.h"
#include "programs/vekconv/SaveFileDlg.h"
#include "shell/InfoDB.h"

namespace vekconv {

namespace {

// Built on first use, so a chooser can be set even during static initialisation. An empty function
// tests false, which leads to the dialog.
ImportFileChooser& ImportChooser() {
  static ImportFileChooser chooser;
  return chooser;
}

ExportFileChooser& ExportChooser() {
  static ExportFileChooser chooser;
  return chooser;
}

// The Import types, in their order; the dialog lists them, a typed name of any
// other kind is read all the same.
const char kImportFilter[] =
    "DXF Files(*.dxf;*.aam)\0*.dxf;*.aam\0PAC Files(*.pac)\0*.pac\0PA1 Files(*.pa1)\0*.pa1\0PA3 Files(*.pa3)\0*.pa3\0";

// The export types in the save dialog's order, which gives their numbers.
struct TypeRow {
  int type;
  const char* text;
  const char* patterns;
};
// Row order matters: the dialog returns a 1-based row number, and ChooseExportFile looks up the
// type by it.
constexpr TypeRow kExportRows[] = {
    {kExportPac, "PAC Files(*.pac)", "*.pac"},
    {kExportGerber, "Gerber Files(*.dxf)", "*.dxf"},
    {kExportAama, "AAMA Files(*.dxf)", "*.dxf"},
    {kExportTiip, "TIIP Files(*.dxf)", "*.dxf"},
    {kExportDxf, "DXF Files(*.dxf)", "*.dxf"},
};

}  // namespace

void SetImportFileChooser(ImportFileChooser chooser) { ImportChooser() = std::move(chooser); }
void SetExportFileChooser(ExportFileChooser chooser) { ExportChooser() = std::move(chooser); }

bool OpenImportFileDialog(CWnd* parent, CString* path) {
  if (ImportChooser()) return ImportChooser()(parent, path);
  CPreviewOpenDlg dialog(TRUE, "dxf", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, parent);
  dialog.m_ofn.lpstrFilter = kImportFilter;
  dialog.m_pSysFont = &g_systemFont;
  if (dialog.DoModal() != IDOK) return false;
  *path = dialog.GetPathName();
  return true;
}

bool ChooseExportFile(const char* documentPath, const PatternDesignInfo& info, ExportChoice* choice) {
  if (ExportChooser()) return ExportChooser()(documentPath, info, choice);
  // The filter is pairs of text and pattern, each ended by a null, with one more null closing the
  // list. c_str() supplies that last one. The dialog keeps only the pointer, so the string must
  // stay alive and unchanged until DoModal returns.
  std::string filter;
  for (const TypeRow& row : kExportRows) {
    filter.append(row.text).push_back('\0');
    filter.append(row.patterns).push_back('\0');
  }
  CSaveFileDlg dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, nullptr);
  dialog.m_ofn.lpstrFilter = filter.c_str();
  dialog.SetDefExt("pac");
  dialog.m_documentPath = documentPath != nullptr ? documentPath : "";
  dialog.m_pSysFont = &g_systemFont;
  StyleInfoRecord record;
  StyleInfoFromDesign(info, &record);
  dialog.SetStyleInfo(record);
  if (dialog.DoModal() != IDOK) return false;
  const size_t index = dialog.m_ofn.nFilterIndex;
  choice->path = dialog.GetPathName();
  // Index 3 reads row 2, kExportAama. An index of 0 or above 5 falls back to PAC.
  choice->type = index >= 1 && index <= std::size(kExportRows) ? kExportRows[index - 1].type : kExportPac;
  // Starts from the caller's information, so whatever DesignFromStyleInfo does not set keeps its
  // value.
  choice->info = info;
  DesignFromStyleInfo(*dialog.GetStyleInfo(), &choice->info);
  return true;
}

}  // namespace vekconv
