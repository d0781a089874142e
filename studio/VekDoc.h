// CVekDoc: the document base of the studio's module windows. It shows one style of
// the style registry (not owned: the registry counts the documents that show it),
// owns the history of view commands, saves the style in its several ways and asks
// on close.
#pragma once
#include <cstdint>

#include "platform/ui/Doc.h"
#include "shell/DocCommand.h"
#include "shell/ViewDocument.h"

class CStyleFile;
struct PatternDesignInfo;

class CVekDoc : public CDocument, public CViewDocument {
  DECLARE_DYNCREATE(CVekDoc)

 public:
  // Commands of the save handlers, as the module documents map them.
  static constexpr UINT kCommandSave = 57603;
  static constexpr UINT kCommandSaveAs = 57604;
  static constexpr UINT kCommandSaveToFolder = 16053;
  static constexpr UINT kCommandSaveBySize = 13081;
  static constexpr UINT kCommandSaveByFabric = 13082;

  CVekDoc();
  ~CVekDoc() override;

  // Documents are never stored through archives.
  void Serialize(CArchive& ar) override;
  BOOL OnNewDocument() override;
  // Whatever reaches the plain document's saving writes the style, never an archive.
  BOOL OnSaveDocument(const char* path) override;
  // The close question. Unlike a plain document, a save that fails keeps the
  // document open, so edits without an auto-save copy are not lost.
  BOOL SaveModified() override;

  // No counting here: whoever opens a document adds the registry reference.
  void SetStyle(CStyleFile* style) { m_pStyle = style; }
  CStyleFile* GetStyle() const { return m_pStyle; }
  CDocCommandHistory& GetCommandHistory() override { return m_commandHistory; }
  CPatternData* GetViewPattern() const override;

  // ---- message handlers (module documents map the commands to them)
  void OnFileSave() { SaveStyle(); }
  void OnFileSaveAs() { SaveStyleAs(); }
  void OnStyleSaveAs() { SaveToStyleFolder(); }

  // Each: 1 saved, 0 nothing saved (no style, unchanged, cancelled or failed).
  // File Save: a ".pac" path (the document's own file) is saved over at once; a new
  // style or a foreign file goes through the style folder dialog.
  int SaveStyle();
  // File Save As: the pattern file, or an AAMA, TIIP or DXF export by file type.
  int SaveStyleAs();
  // Through the style folder dialog, changed or not.
  int SaveToStyleFolder();
  // Each checked entry of the piece table to "<base>_<i>.pac"; the count written.
  int SaveBySize();
  // Command 13082: nothing to do.
  void SaveByFabric() {}

  // Every open document of that style retitled "<module text>-<path>".
  static void UpdateStyleTitles(CStyleFile* style, const char* path);
  // The application names its grading and plot layout templates, whose documents
  // take their own module text in the titles (either may be null).
  static void SetModuleTemplates(const CDocTemplate* grading, const CDocTemplate* layout);

  // Text numbers of the shell's questions and titles.
  static constexpr int kTextCloseBefore = 701;
  static constexpr int kTextCloseAfter = 702;
  static constexpr int kTextOverwrite = 40902;
  static constexpr int kTextPatternTitle = 80050;
  static constexpr int kTextGradingTitle = 80051;
  static constexpr int kTextLayoutTitle = 80052;

 protected:
  // The style folder's target: folder, "/", the folder's last component, ".pac".
  static CString StyleFolderTarget(const char* folder);
  // The overwrite question when `path` exists: false unless answered Yes.
  static bool ConfirmOverwrite(const char* path);
  // Writes the style; the failure message on failure.
  bool WriteStyle(const char* path);
  // Path name (with the recent-file list) and every title of the style.
  void TakeSavedPath(const char* path);
  // Through the style folder dialog with that default name; *target the path.
  // 1 saved, 0 cancelled or declined, -1 failed.
  int SaveThroughStyleFolder(const char* defaultName, CString* target);
  // Copies the dialog's style information into the style's pattern.
  void TakeStyleInformation(const PatternDesignInfo& info);

  CDocCommandHistory m_commandHistory{CDocCommandHistory::kDocumentDepth};
  CStyleFile* m_pStyle = nullptr;

  DECLARE_MESSAGE_MAP()
};
