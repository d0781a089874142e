// CDigiDoc: the one pattern the digitizer builds from tablet input. File New gives it
// the sizes of the size table ("$$14603.par") and the 50 materials of "$$SysStuff.par";
// File Open reads a pattern file; Save, Save As and the save question write it (bytes
// built in memory, renamed over the old file); the save question and the hand-over
// say in Main.ini [VekDigit] what the studio is to open. Undo and Redo step through
// the view commands (zoom, pan, scroll, wheel) of its history of 200.
#pragma once
#include <cstdint>

#include "formula/ParametricPattern.h"
#include "platform/ui/Doc.h"
#include "shell/DocCommand.h"
#include "shell/ViewDocument.h"

class CCmdUI;
class CDigiView;
class CFrameWnd;
class CSizeTabStrip;

namespace vektab {
class CChildFrame;
}

// The child frame's message: the sizes changed, wParam the current size's 0-based index.
inline constexpr UINT WM_SIZES_CHANGED = WM_USER + 400;
// Save As, Undo and Redo.
inline constexpr UINT kCommandSaveAs = 32814;
inline constexpr UINT kCommandUndo = 57643;
inline constexpr UINT kCommandRedo = 57644;

class CDigiDoc : public CDocument, public CViewDocument {
  DECLARE_DYNCREATE(CDigiDoc)

 public:
  static constexpr int32_t kHistoryDepth = 200;
  // The question before a changed document closes (the title in place of %s).
  static constexpr int kSaveQuestionText = 57147;
  static constexpr int kMaterialCount = 50;
  static constexpr int kMaterialNameBytes = 21;
  static constexpr int32_t kNoMaterialValue = 255;
  static constexpr int kTextReady = 56000;
  // What a write answers.
  enum SaveResult : int { kSaved = 0, kOpenFailed = 1, kWriteFailed = 2 };

  CDigiDoc();
  ~CDigiDoc() override;

  void Serialize(CArchive& ar) override;
  // The template's open only makes sure the file can be read; File Open reads it.
  BOOL OnOpenDocument(const char* path) override;
  BOOL SaveModified() override;
  void OnCloseDocument() override;

  CPatternData* GetViewPattern() const override { return const_cast<CParametricPattern*>(&m_pattern); }
  CDocCommandHistory& GetCommandHistory() override { return m_history; }
  CParametricPattern& GetPattern() { return m_pattern; }

  // ---- File New and File Open, on the new document's window
  // The sizes of the size table in `parFolder` as tabs, pieces and size-table rows,
  // the base size current and alone shown; then the materials of "$$SysStuff.par".
  // The base size's 0-based index.
  int BuildNewPattern(vektab::CChildFrame& frame, const char* parFolder);
  // The pattern read from `path`; false (nothing more said) when it cannot be.
  bool ReadPatternFile(const char* path);
  // The tabs made again from the pattern's shown list; the current piece's tab index.
  int FillTabsFromPattern(vektab::CChildFrame& frame);

  // ---- saving
  // The pattern written to `path` (a new file renamed over the old one); the two
  // failures show their message.
  int WritePatternTo(const char* path);
  // Whether the path names a pattern file: its extension is ".pac" in any case.
  static bool IsPatternPath(const char* path);
  // Main.ini [VekDigit] of the program folder: "Saved" 1 or 0, then "FilePath".
  static void WriteHandOverState(bool saved, const char* path);
  // The save dialog in the Data folder; false when cancelled.
  static bool AskSaveName(CString* path);

  void OnFileSave();
  void OnFileSaveAs();
  void OnEditUndo();
  void OnEditRedo();
  void OnUpdateEditUndo(CCmdUI* ui);
  void OnUpdateEditRedo(CCmdUI* ui);

  // Whether the last save question wrote [VekDigit] (the hand-over writes it when not).
  bool WroteHandOverState() const { return m_wroteHandOver; }

  // Set to 1 by tablet input, 0 by every save that succeeded.
  int16_t m_changed = 0;

 protected:
  CParametricPattern m_pattern;
  CDocCommandHistory m_history{kHistoryDepth};
  bool m_wroteHandOver = false;

  DECLARE_MESSAGE_MAP()
};
