/*
 * Carries out the hub commands that reach beyond one document, each picked by its command id.
 * Module switches turn the id into a document template for the frame, while program starts look
 * the id up in kPrograms and run the file from the program folder. A language change runs from the
 * registered chooser through ApplyLanguage, which replaces the text table on disk, reloads it and
 * rebuilds the menus. SetLanguageChooser has to be called before SwitchLanguage can do more than
 * show a message.
 */
#include "programs/vekmain/ModuleSwitches.h"

#include <string>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/TextTable.h"
#include "dialogs/settings/LanguageDlg.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Process.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/VekApp.h"

namespace {

struct ProgramRow {
  uint32_t id;
  const char* file;     // in the program folder
  const char* failure;  // the fixed message
};
// The suite's programs as the build lays them out beside the studio.
constexpr ProgramRow kPrograms[] = {
    {16089, "pexa", "Failed to create pexa process"},
    {16091, "vektab", "Failed to create tobu process"},
    {16092, "vekconv", "Failed to create mivo process"},
};

// A linear search that gives null for an id without a row; the three callers test for that before
// they touch the row.
const ProgramRow* FindProgram(uint32_t id) {
  for (const ProgramRow& row : kPrograms)
    if (row.id == id) return &row;
  return nullptr;
}

// The studio's program folder: the application's, else the folder tree's first path.
std::string ProgramFolder() {
  if (CVekApp* app = GetVekApp(); app != nullptr && !app->m_programFolder.IsEmpty())
    return static_cast<const char*>(app->m_programFolder);
  return g_folders.Path(0);
}

std::string InProgramFolder(const char* name, const char* ext) {
  char path[kPathBufferSize];
  BuildFilePath(name, ProgramFolder().c_str(), ext, path);
  return path;
}

std::string LanguageIndexPath() { return static_cast<const char*>(LanguageIndexFile()); }

LanguageChooser g_languageChooser = nullptr;

}  // namespace

void SwitchModuleById(CMainFrame& frame, uint32_t id) {
  CVekApp* app = GetVekApp();
  if (app == nullptr) return;
  CDocTemplate* module = nullptr;
  switch (id) {
    case 16086: module = app->m_pPatternTemplate; break;
    case 16087: module = app->m_pGradingTemplate; break;
    case 16088: module = app->m_pPlotTemplate; break;
    case 16090: module = app->m_pFilesTemplate; break;
    // Null is a real request here, for the main screen. That is why an unknown id returns in the
    // default case instead of reaching SwitchModule with the null that module starts with.
    case 16098: module = nullptr; break;
    default: return;
  }
  frame.SwitchModule(module);
}

const char* SuiteProgramName(uint32_t id) {
  const ProgramRow* row = FindProgram(id);
  return row != nullptr ? row->file : nullptr;
}

const char* SuiteProgramFailure(uint32_t id) {
  const ProgramRow* row = FindProgram(id);
  return row != nullptr ? row->failure : nullptr;
}

void StartSuiteProgram(CMainFrame& frame, uint32_t id) {
  const ProgramRow* row = FindProgram(id);
  if (row == nullptr) return;
  const std::string path = InProgramFolder(row->file, "");
  frame.BeginWaitCursor();
  if (SpawnProgram({path}) != 0) AfxMessageBox(row->failure, MB_OK);
  frame.EndWaitCursor();
}

void OpenHelp(uint32_t id) {
  const char* studio = "the studio";
  switch (id) {
    case 12951: OpenProgramHelp(HelpTarget::kHelpFile, ProgramFolder(), studio); break;
    case 12952: OpenProgramHelp(HelpTarget::kHelpProgram, ProgramFolder(), studio); break;
    case 12953: OpenProgramHelp(HelpTarget::kForumPage, ProgramFolder(), studio); break;
    default: break;
  }
}

void SetLanguageChooser(LanguageChooser chooser) { g_languageChooser = chooser; }

int16_t ReadLanguageIndex() {
  int16_t index = 0;
  // Any result but 0 counts as a failed read and gives 0, whatever the call left in index.
  if (ReadWriteParFile(1, LanguageIndexPath().c_str(), nullptr, 0, nullptr, 0, 0, &index, 1) != 0) return 0;
  return index;
}

void SwitchLanguage(CMainFrame& frame) {
  if (g_languageChooser == nullptr) {
    AfxMessageBox("Language: the language dialog is not built yet.", MB_OK);
    return;
  }
  // Has to be read before the chooser runs, because the dialog stores the new choice itself. With
  // 2 stored and 3 chosen, a failed copy can then put 2 back.
  const int16_t previous = ReadLanguageIndex();
  // -1 lies outside the language range, so a chooser that returns true without setting the index
  // makes ApplyLanguage copy nothing.
  int16_t index = -1;
  if (!g_languageChooser(&index)) return;
  ApplyLanguage(frame, index, previous);
}

bool ApplyLanguage(CMainFrame& frame, int16_t index, int16_t previous) {
  if (index < 0 || index >= kLanguageCount) {
    // Nothing to copy: the texts are read again all the same.
    g_textTable.Reload();
    frame.BuildMenus(nullptr, 0);
    return false;
  }
  // The studio's text table keeps its name's case on disk ("vekstr.edt").
  const std::string source = InProgramFolder("Vekstr", kLanguageFileExtensions[index]);
  const std::string target = InProgramFolder("Vekstr", ".edt");
  const CString from = ResolvePathNoCase(source.c_str());
  const CString to = ResolvePathNoCase(target.c_str());
  // The false lets the copy overwrite the table already there; with true an existing target would
  // make it fail.
  if (!CopyFile(from, to, false)) {
    // The texts in use stay; so does the index the dialog shows next time.
    int16_t kept = previous;
    ReadWriteParFile(2, LanguageIndexPath().c_str(), nullptr, 0, nullptr, 0, 0, &kept, 1);
    CString message;
    message.Format("The language file %s cannot be copied; the language stays as it was.",
                   static_cast<const char*>(from));
    AfxMessageBox(message, MB_OK);
    return false;
  }
  // Must come before BuildMenus, which takes its labels from the text table and would otherwise
  // show the old language.
  g_textTable.Reload();
  // The menus show the new texts at once.
  frame.BuildMenus(nullptr, 0);
  return true;
}
