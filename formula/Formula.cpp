#include "formula/Formula.h"

#include <cstring>

#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "pattern/LabeledTable.h"
#include "pattern/PatternData.h"

IMPLEMENT_DYNAMIC(CFormula, CObject)

void CFormula::LoadSizeValues(CPatternModel* model, int32_t pieceId) {
  const CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr) return;
  m_mode = 1;
  const int row = data->GetPieceTable().GetPieceIndex(pieceId);
  CLabeledTable sizes;
  data->GetSizeTable(sizes);
  int rows = 0, columns = 0;
  sizes.GetSize(&rows, &columns);
  // Counts are 16-bit: a wider table gives its first 32767 columns.
  const int count = columns > INT16_MAX ? INT16_MAX : columns;
  m_counts[0] = static_cast<int16_t>(count);
  if (count <= 0) return;
  m_values[0].reset(static_cast<float*>(AllocMem(static_cast<size_t>(count) * sizeof(float))));
  if (!m_values[0]) {
    m_counts[0] = 0;
    return;
  }
  for (int i = 0; i < count; ++i)
    m_values[0].get()[i] = row >= 1 && row <= rows ? sizes.GetCell(row, i + 1) : 0.0f;
}

int16_t CFormula::SetContext(const int32_t context[6]) {
  std::memcpy(m_context + kCallerContextSize, context, 6 * sizeof(int32_t));
  return 0;
}

const float* CFormula::GetValueArray(int k, int16_t* count) const {
  if (k < 0 || k >= kValueArrays || !m_values[k]) {
    *count = 0;
    return nullptr;
  }
  *count = m_counts[k];
  return m_values[k].get();
}

void CFormula::BindSize(CCommandContext* context, int32_t pieceId) {
  LoadSizeValues(context != nullptr ? context->GetModel() : nullptr, pieceId);
}

void CFormula::SetValueArray(int k, const float* values, int16_t count) {
  if (k < 1 || k >= kValueArrays) return;
  const size_t floats = static_cast<size_t>(count > 0 ? count : 0) * (k == 3 ? 2 : 1);
  m_values[k].reset();
  m_counts[k] = 0;
  if (floats == 0 || values == nullptr) return;
  m_values[k].reset(static_cast<float*>(AllocMem(floats * sizeof(float))));
  if (!m_values[k]) return;
  std::memcpy(m_values[k].get(), values, floats * sizeof(float));
  m_counts[k] = count;
}
