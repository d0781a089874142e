#include "commands/TextToolAdapter.h"

#include "base/RecordLayout.h"
#include "control/DesignController.h"
#include "draw/SymbolLibrary.h"
#include "tools/text/MarkTool.h"
#include "tools/text/TextTool.h"

CTextToolAdapter::CTextToolAdapter(CTextTool& text, CMarkTool& mark) : m_text(text), m_mark(mark) {}

int32_t CTextToolAdapter::Run(TextOperation op, CDesignController& c, const ToolCall& call) {
  CGeoRef* refs = call.refs;
  switch (op) {
    case TextOperation::kInputText: return m_text.InputText(c, refs);
    case TextOperation::kEditText: return m_text.EditTexts(call.mode, c, refs);
    case TextOperation::kPlaceTextTable: return m_text.LayoutTextTable(c, refs);
    case TextOperation::kPlaceSymbol:
      if (refs == nullptr) return 1;
      return m_mark.PlaceSymbols(call.result, c, call.record, refs[0], refs[1], refs[2]);
    case TextOperation::kReplaceSymbol: {
      // The symbol's size is the record's first size (a float).
      const float size = call.record != nullptr ? RecF32(call.record, SymbolParams::kSizes) : 0;
      return m_mark.ReplaceSymbols(c, call.mode, call.single, call.text, size);
    }
  }
  return 1;
}

CTextToolPort& TextToolPort() {
  static CTextToolAdapter port(g_textTool, g_markTool);
  return port;
}

int CSymbolBranchPort::SymbolFlag(const char* name, bool user) {
  if (name == nullptr || name[0] == '\0') return -1;
  CSymbolItem symbol;
  symbol.SetName(name);
  if (symbol.LoadSymbolLibrary(user ? CSymbolItem::kKindUser : CSymbolItem::kKindSystem) != 0) return -1;
  return symbol.m_attributes[2];
}

CRecordBranchPort& SymbolBranchPort() {
  static CSymbolBranchPort port;
  return port;
}
