// CViewDocument: what the view base needs of its document, beside the plain document:
// the pattern it shows and the history its view commands run through. A program's
// document class derives from it next to CDocument.
#pragma once

#include "shell/DocCommand.h"

class CPatternData;

class CViewDocument {
 public:
  virtual ~CViewDocument() = default;
  // The pattern the document's views draw and fit; null while there is none.
  virtual CPatternData* GetViewPattern() const = 0;
  // The undo and redo list of the view commands.
  virtual CDocCommandHistory& GetCommandHistory() = 0;
};
