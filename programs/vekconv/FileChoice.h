// The import program's file dialogs behind one small function each: Import's open
// dialog with its preview, Export's save dialog with the style information.
#pragma once
#include <functional>

#include "pattern/DesignInfo.h"
#include "platform/core/String.h"

class CWnd;

namespace vekconv {

// The export's file types, 1-based as the save dialog numbers them.
enum ExportType : int {
  kExportPac = 1,
  kExportGerber = 2,
  kExportAama = 3,
  kExportTiip = 4,
  kExportDxf = 5,
};

struct ExportChoice {
  CString path;
  int type = kExportPac;
  PatternDesignInfo info;  // the style information as the dialog leaves it
};

// Import: the file to read; false when cancelled.
bool OpenImportFileDialog(CWnd* parent, CString* path);
// Export: the target, its type and the style information, which the dialog shows
// from `info` and may edit; false when cancelled (`choice` is then untouched).
bool ChooseExportFile(const char* documentPath, const PatternDesignInfo& info, ExportChoice* choice);

// Who answers instead of the dialogs (null puts the dialogs back).
using ImportFileChooser = std::function<bool(CWnd* parent, CString* path)>;
using ExportFileChooser = std::function<bool(const char* documentPath, const PatternDesignInfo& info, ExportChoice* choice)>;
void SetImportFileChooser(ImportFileChooser chooser);
void SetExportFileChooser(ExportFileChooser chooser);

}  // namespace vekconv
