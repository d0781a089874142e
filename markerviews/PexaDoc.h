// CPexaDoc: the marker program's document. The marker itself lives in the program's
// marker file, not here; the document keeps only the history of the main view's
// zooms, pans and scrolls that the previous and next view commands step through.
#pragma once

#include "platform/ui/Doc.h"
#include "shell/DocCommand.h"
#include "shell/ViewDocument.h"

class CPexaDoc : public CDocument, public CViewDocument {
  DECLARE_DYNCREATE(CPexaDoc)

 public:
  // How many view changes the history keeps.
  static constexpr int32_t kViewHistoryDepth = 100;

  CPexaDoc() : m_viewHistory(kViewHistoryDepth) {}
  ~CPexaDoc() override = default;

  // The framework's File Open and Save through the document read and write nothing:
  // the workspace loads and saves the marker.
  void Serialize(CArchive& ar) override { (void)ar; }

  CPatternData* GetViewPattern() const override { return nullptr; }
  CDocCommandHistory& GetCommandHistory() override { return m_viewHistory; }

  CDocCommandHistory m_viewHistory;
};
