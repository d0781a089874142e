/*
 * Passes edit geometry to and from the construction step in progress, answers questions about the
 * attached pattern's formulas and current piece, and turns the tag texts of picked geometry into
 * element numbers and a layer. The edit accessors share one helper that walks from the record
 * manager to the running step. The formula methods go through GetParametricPattern, so a plain
 * container gives their fallback results. The layer search reads tags with the two free tag
 * functions and then looks elements up through the base level's FindElement.
 */
#include "formula/ParamPatternModel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "formula/HistoryStep.h"
#include "formula/ParametricPattern.h"
#include "formula/StepStack.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PieceElement.h"

IMPLEMENT_DYNAMIC(CParamPatternModel, CPatternModel)

CParamPatternModel::CParamPatternModel() : m_recordManager(&g_recordManager) {}

namespace {
// The manager, its step stack and the current step may each be null, and all three cases come back
// as null. The step is fetched again on each call and not kept, so the accessors follow whatever
// step the stack reports at that moment.
CHistoryStep* RunningStep(const CRecordManager* manager) {
  CStepStack* stack = manager != nullptr ? manager->GetStepStack() : nullptr;
  return stack != nullptr ? stack->GetCurrentStep() : nullptr;
}
}  // namespace

void CParamPatternModel::GetEditBasePoint(float* x, float* y) const {
  *x = *y = 0.0f;
  if (const CHistoryStep* step = RunningStep(m_recordManager)) step->GetEditBasePoint(x, y);
}
void CParamPatternModel::GetEditOffset(float* x, float* y) const {
  *x = *y = 0.0f;
  if (const CHistoryStep* step = RunningStep(m_recordManager)) step->GetEditOffset(x, y);
}
void CParamPatternModel::GetEditQuad1(float* v) const {
  // Zeroed before the step is asked, so that without a running step the caller reads zeros and not
  // stale values. The array must have room for four floats.
  std::fill_n(v, 4, 0.0f);
  if (const CHistoryStep* step = RunningStep(m_recordManager)) step->GetEditQuad1(v);
}
void CParamPatternModel::GetEditQuad2(float* v) const {
  std::fill_n(v, 4, 0.0f);
  if (const CHistoryStep* step = RunningStep(m_recordManager)) step->GetEditQuad2(v);
}
void CParamPatternModel::GetEditQuad3(float* v) const {
  std::fill_n(v, 4, 0.0f);
  if (const CHistoryStep* step = RunningStep(m_recordManager)) step->GetEditQuad3(v);
}
void CParamPatternModel::SetEditBasePoint(float x, float y) {
  if (CHistoryStep* step = RunningStep(m_recordManager)) step->SetEditBasePoint(x, y);
}
void CParamPatternModel::SetEditOffset(float x, float y) {
  if (CHistoryStep* step = RunningStep(m_recordManager)) step->SetEditOffset(x, y);
}
void CParamPatternModel::SetEditQuad1(const float* v) {
  if (CHistoryStep* step = RunningStep(m_recordManager)) step->SetEditQuad1(v);
}
void CParamPatternModel::SetEditQuad2(const float* v) {
  if (CHistoryStep* step = RunningStep(m_recordManager)) step->SetEditQuad2(v);
}
void CParamPatternModel::SetEditQuad3(const float* v) {
  if (CHistoryStep* step = RunningStep(m_recordManager)) step->SetEditQuad3(v);
}

bool IsElementPointFunction(const char* tag) {
  // The bracket is part of the comparison: "END(E12" matches, "ENDX" does not.
  for (const char* name : {"END(", "MID(", "INT(", "PRJ(", "RAT("})
    if (std::strncmp(tag, name, 4) == 0) return true;
  return false;
}

int32_t PointFunctionElement(const char* tag) {
  // In "END(E12,0.5)" the bracket is at index 3 and the E at index 4, so the digits start at index
  // 5 and atol stops at the comma, giving 12. The length test keeps the pointer inside the text:
  // five characters or fewer give 0.
  return std::strlen(tag) > 5 ? static_cast<int32_t>(std::atol(tag + 5)) : 0;
}

CParametricPattern* CParamPatternModel::GetParametricPattern() const {
  CPatternData* data = GetPatternData();
  // The class test has to come before the static_cast, which checks nothing itself.
  if (data == nullptr || !data->IsKindOf(RUNTIME_CLASS(CParametricPattern))) return nullptr;
  return static_cast<CParametricPattern*>(data);
}

int32_t CParamPatternModel::GetCurrentPiece() const {
  // Asks the container directly, so a plain one answers too; 0 means that no data is attached.
  return GetPatternData() != nullptr ? GetPatternData()->GetPieceTable().GetCurrentPiece() : 0;
}

int16_t CParamPatternModel::GetNamedFormula(int index, const char** name, const char** text) const {
  const CParametricPattern* pattern = GetParametricPattern();
  return pattern != nullptr && pattern->GetNamedFormulaList().GetAt(index, name, text) ? 0 : 1;
}

int CParamPatternModel::GetNamedFormulaCount() const {
  const CParametricPattern* pattern = GetParametricPattern();
  return pattern != nullptr ? pattern->GetNamedFormulaList().GetCount() : 0;
}

bool CParamPatternModel::RemoveNamedFormula(const char* name) {
  CParametricPattern* pattern = GetParametricPattern();
  return pattern != nullptr && pattern->RemoveNamedFormula(name);
}

int16_t CParamPatternModel::ParseElementTag(CCommandContext* /*context*/, CGeoRef reference,
                                            int32_t numbers[2]) const {
  if (reference.GetKind() == kRefEmpty) return 0;
  char tag[kTagTextRoom] = {};
  g_geometry.GetTagText(g_geometry.GetComponents(reference, 1, 1), tag);
  tag[kTagTextRoom - 1] = '\0';
  if (tag[0] == '\0') return 0;
  if (std::strncmp(tag, "ELE", 3) == 0) {
    numbers[0] = static_cast<int32_t>(std::atol(tag + 3));
    return 1;
  }
  // Returns before numbers is written, so after a count of 0 the array still holds what the caller
  // put there.
  if (std::strncmp(tag, "FRM", 3) == 0 || std::strncmp(tag, "FIX", 3) == 0) return 0;
  numbers[0] = PointFunctionElement(tag);
  if (std::strncmp(tag, "INT", 3) != 0) return 1;
  // For "INT(E12,E15,...)" comma + 2 steps over the comma and the E and reads 15; the test of
  // comma[1] keeps that pointer within the text. When nothing follows, the second number is 0
  // while the count is still 2.
  const char* comma = std::strchr(tag, ',');
  // After the comma the letter E, then the second element's number.
  numbers[1] = comma != nullptr && comma[1] != '\0' ? static_cast<int32_t>(std::atol(comma + 2)) : 0;
  return 2;
}

int32_t CParamPatternModel::FindLayerForElement(CCommandContext* /*context*/, CGeoRef reference) const {
  const int32_t size = g_drawState.GetCurrentSize();
  int32_t result = 1;
  const int n = CGeometryEngine::GetComponentCount(reference);
  for (int i = 1; i <= n; ++i) {
    const CGeoRef c = g_geometry.GetComponents(reference, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    int32_t layer = 0;  // what this component names; 0 nothing
    if (c.GetKind() == kRefTaggedNoElement) {
      char tag[kTagTextRoom] = {};
      g_geometry.GetTagText(c, tag);
      tag[kTagTextRoom - 1] = '\0';
      if (IsElementPointFunction(tag)) {
        const int32_t number = PointFunctionElement(tag);
        // The tag gives a bare element number, so it is packed with the current size to reach that
        // size's instance. An element without one leaves the layer at 0.
        if (number >= 1)
          if (const CPieceElement* e = FindElement(PackElementId(number, size, 0))) layer = e->m_layerNumber;
      } else {
        CExpansion x;
        g_geometry.Expand(c, x);
        // This tag names no element, so the position decides: only a point whose coordinates were
        // expanded can be looked up.
        if (x.kind == kGeomPoint && x.HasArrays()) layer = FindLayerAtPoint(size, x.First());
      }
    } else if (c.GetKind() == kRefTagged) {
      CPatternData* owner = nullptr;
      int32_t id = 0;
      const int32_t packed = g_geometry.GetTagPoint(c, &owner, &id);
      if (packed > 0)
        if (const CPieceElement* e = FindElement(packed)) layer = e->m_layerNumber;
    }
    // A component that names nothing leaves the choice as it is: it does not carry
    // the layer of the component before it into the comparison.
    if (layer <= 1) continue;
    if (result == 1)
      result = layer;
    else if (layer != result)
      result = 1;
  }
  return result;
}
