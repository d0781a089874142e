#include "pattern/PatternData.h"

#include <cmath>
#include <cstring>

#include "pattern/JournalRecord.h"

IMPLEMENT_DYNAMIC(CPatternData, CObject)

namespace {

// Below this the first size value does not count as a running grading.
constexpr float kGradingRunThreshold = 0.0001f;

}  // namespace

CPatternData::CPatternData() : m_gradingLabels(kGradingLabelSize) {
  std::memset(m_styleName, 0, sizeof m_styleName);
  std::memset(m_author, 0, sizeof m_author);
  m_season = -1;
  std::memset(m_sort, 0, sizeof m_sort);
  std::memset(m_note, 0, sizeof m_note);
  std::memset(m_filePath, 0, sizeof m_filePath);
  std::memset(m_sizeNames, 0, sizeof m_sizeNames);
  for (float& value : m_sizeValues) value = 0.0f;
}

CPatternData::~CPatternData() { Clear(); }

void CPatternData::ClearContents() {
  ClearJournal();
  m_maxElementNumber = 0;
  m_maxLayerNumber = 0;
  m_pointTable.Clear();
  m_gradeRules.Clear();
  m_namedRules.Clear();
  m_elementRules.Clear();
  m_extraIds.RemoveAll();
  m_changeHistory.Clear();
  m_renumberMap.Clear();
  m_changeFlag = 0;
  m_notedElements.RemoveAll();
  m_toolList.RemoveAll();
  m_autoAttach = 1;
}

void CPatternData::Clear() {
  m_savedPieceIds.clear();
  ClearContents();
  m_pieceTable.Clear();
  m_sizeTable.Clear();
  m_namedValues.Clear();
}

int16_t CPatternData::EnableJournal(bool on) {
  m_recording = on ? 1 : 0;
  if (!on) ClearJournal();
  return 0;
}

bool CPatternData::IsGradingRun() const { return std::fabs(m_sizeValues[0]) >= kGradingRunThreshold; }

// ---- element and layer numbers

void CPatternData::SetMaxElementNumber(int32_t number, int flag) {
  if (flag != 0 || number > m_maxElementNumber) m_maxElementNumber = number;
}

void CPatternData::SetLayerCount(int32_t number, int flag) {
  if (flag != 0 || number > m_maxLayerNumber) m_maxLayerNumber = number;
}

// ---- points

int CPatternData::GetPointCoords(int32_t pieceId, int32_t number, float* x, float* y) const {
  return m_pointTable.GetPointCoords(pieceId, number, x, y);
}

int32_t CPatternData::FindPointAt(int32_t pieceId, float x, float y) const {
  return m_pointTable.FindPoint(pieceId, x, y, 0);
}

int32_t CPatternData::GetPointKind(int32_t pieceId, int32_t number) const {
  return m_pointTable.GetPointLayer(pieceId, number);
}

// ---- size table

int CPatternData::GetPieceSizeRow(int32_t pieceId, char* names, float* values) const {
  CString name;
  if (m_pieceTable.GetPieceName(pieceId, name) != 0) return 0;
  return m_sizeTable.GetRowByLabel(name, names, values);
}

int CPatternData::SetPieceSizeRow(int32_t pieceId, const char* names, const float* values) {
  CString name;
  if (m_pieceTable.GetPieceName(pieceId, name) != 0) return 1;
  return m_sizeTable.SetRowByLabel(name, names, values);
}
