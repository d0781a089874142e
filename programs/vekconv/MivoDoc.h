// The import program's documents. vekconv::CVekDoc holds the pattern a reader
// filled (by value) and the history of view commands that Previous view and Next
// view step through; its file is the imported source, which no framework save
// writes. CMivoDoc, the template's document, adds the export.
#pragma once

#include "formula/ParametricPattern.h"
#include "platform/ui/Doc.h"
#include "shell/DocCommand.h"
#include "shell/ViewDocument.h"

class CCmdUI;

namespace vekconv {

inline constexpr UINT kCommandExport = 32773;
inline constexpr UINT kCommandPreviousView = 32777;
inline constexpr UINT kCommandNextView = 32778;

class CVekDoc : public CDocument, public CViewDocument {
  DECLARE_DYNCREATE(CVekDoc)

 public:
  CVekDoc();
  ~CVekDoc() override;

  // Nothing is read or written through archives.
  void Serialize(CArchive& ar) override;
  // The file is only checked to open for reading: the import commands read it.
  BOOL OnOpenDocument(const char* path) override;
  // The source file is never written by a save (Ctrl+S): only the export and the
  // hand-over write the pattern, each to a file of its own.
  BOOL OnSaveDocument(const char* path) override;

  CPatternData* GetViewPattern() const override { return const_cast<CParametricPattern*>(&m_pattern); }
  CDocCommandHistory& GetCommandHistory() override { return m_history; }
  CParametricPattern& GetPattern() { return m_pattern; }

 protected:
  CDocCommandHistory m_history{CDocCommandHistory::kDocumentDepth};
  CParametricPattern m_pattern;
};

}  // namespace vekconv

class CMivoDoc : public vekconv::CVekDoc {
  DECLARE_DYNCREATE(CMivoDoc)

 public:
  static constexpr int kTextSaveFailed = 0;  // the message is the program's own words

  void OnPreviousView();
  void OnNextView();
  void OnUpdatePreviousView(CCmdUI* ui);
  void OnUpdateNextView(CCmdUI* ui);
  // Export: the save dialog's file type picks the writer; the style information the
  // dialog edited goes into the pattern first, and a written file names the
  // document. 1 written, 0 cancelled, -1 failed.
  int OnFileExport();
  void OnExportCommand() { OnFileExport(); }

  DECLARE_MESSAGE_MAP()
};
