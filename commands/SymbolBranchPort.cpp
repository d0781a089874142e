#include "commands/SymbolBranchPort.h"

#include <cstring>

#include "base/RecordLayout.h"
#include "control/DesignController.h"
#include "draw/SymbolLibrary.h"
#include "pattern/PatternData.h"
#include "pattern/PatternGrading.h"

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
