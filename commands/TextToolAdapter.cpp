#include "commands/TextToolAdapter.h"

#include <cstring>

#include "base/RecordLayout.h"
#include "control/DesignController.h"
#include "draw/SymbolLibrary.h"
#include "pattern/PatternData.h"
#include "pattern/PatternGrading.h"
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

std::vector<SpecialTextEntry> CSymbolBranchPort::SpecialTexts(CDesignController& c) {
  std::vector<SpecialTextEntry> out;
  CPatternData* data = c.GetPatternData();
  if (data == nullptr) return out;
  const CIdBuffer& labels = data->GetGradingLabels();
  // A label: the point id, its direction code, its anchor and its two texts.
  for (int i = 0; i < labels.GetCount(); ++i) {
    const uint8_t* rec = labels.GetAt(i);
    SpecialTextEntry e;
    e.number = RecI32(rec, 0);
    e.type = RecI16(rec, 4);
    e.x = RecF32(rec, 6);
    e.y = RecF32(rec, 10);
    std::memcpy(e.texts, rec + 14, sizeof e.texts);
    e.texts[0][sizeof e.texts[0] - 1] = 0;
    e.texts[1][sizeof e.texts[1] - 1] = 0;
    out.push_back(e);
  }
  return out;
}

int32_t CSymbolBranchPort::FindGradePoint(CDesignController& c, int32_t point) {
  CPatternData* data = c.GetPatternData();
  return data != nullptr ? data->GetGrading().FindGradePoint(point) : -1;
}

CRecordBranchPort& SymbolBranchPort() {
  static CSymbolBranchPort port;
  return port;
}
