#include "formula/NamedFormulaList.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CNamedFormulaList, CObject)
IMPLEMENT_DYNAMIC(CParametricPattern, CPatternData)

int CNamedFormulaList::Add(const char* name, const char* text) {
  if (name == nullptr || text == nullptr) return -1;
  if (strnlen(name, kTextSize) >= kTextSize || strnlen(text, kTextSize) >= kTextSize) return -1;
  m_items.emplace_back(name, text);
  return GetCount() - 1;
}

bool CNamedFormulaList::GetAt(int index, const char** name, const char** text) const {
  if (index < 0 || index >= GetCount()) return false;
  if (name != nullptr) *name = m_items[static_cast<size_t>(index)].first.c_str();
  if (text != nullptr) *text = m_items[static_cast<size_t>(index)].second.c_str();
  return true;
}

CNamedFormulaList* GetNamedFormulas(CPatternData* data) {
  if (data == nullptr || !data->IsKindOf(RUNTIME_CLASS(CParametricPattern))) return nullptr;
  return &static_cast<CParametricPattern*>(data)->GetNamedFormulaList();
}
