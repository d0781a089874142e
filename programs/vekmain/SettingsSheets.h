// The settings sheets and dialogs the hub opens: built, given what they need, run
// modally and, for a few, what they answer acted on. A dialog that is not built yet
// says so instead.
#pragma once
#include <cstdint>

class CMainFrame;
class CVekView;
class CWnd;

// Stage one: 16062 material dialog (the system's materials; in the files-and-projects
// module the system backup), 16063 the system restore, 16095 digitizer sheet, 16096 plotter sheet, 16101 and
// 16102 the piece view table in its two modes, 16103 the command keys.
void OpenSettingsSheet(CMainFrame& frame, uint32_t id);
// The backup dialog, then the backup into the folder it names.
void RunSystemBackup(CWnd& parent);
// Stage two: 12604 the pattern design options, 14401 the grading options; OK redraws
// the view.
void OpenOptionSheet(CMainFrame& frame, CVekView& view, uint32_t id);
// 32823 of the plot layout window: its display options; OK redraws the sheet view and
// the browse strip beside it.
void OpenLayoutDisplayOptions(CMainFrame& frame);
// 16099: the language dialog; false for Cancel, else the chosen index (-1 for none),
// which the dialog has stored.
bool ChooseLanguage(int16_t* index);
// Stage two: 16082 the symbol definition, which saves its symbols itself.
void OpenSymbolDefinition(CMainFrame& frame);
// Stage two: 13080 the style's materials in the material dialog (mode 2), its grid of
// 50 names and colours filled from the style's list and, on OK, written back (the
// list made 50 long first) and the document marked changed; the list is no part of
// the journal, so the change is not undone. Cancel changes nothing.
void EditStyleMaterials(CMainFrame& frame, CVekView& view);
// Stage two: 16083 the line-style library, whose result is not read.
void OpenLineStyleLibrary(CMainFrame& frame);
// Stage two: 13081 the style saved size by size, 13082 by fabric (nothing).
void RunDocumentCommand(CMainFrame& frame, CVekView& view, uint32_t id);
// The dialog or sheet a command opens when it is not built yet: its name, or null
// when the command's is built.
const char* UnbuiltDialogName(uint32_t id);
void ShowUnbuiltDialog(uint32_t id);
