// Sleeve cap and armhole relations: the picked armhole and sleeve cap curves kept as
// a relation of the parametric pattern, the relations shown on the curves with their
// numbers, and every relation naming a picked curve released.
#include <cmath>
#include <cstdio>
#include <string>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomMath.h"
#include "base/RecordLayout.h"
#include "control/ToolController.h"
#include "control/ParamBranches.h"
#include "draw/FlattenParts.h"
#include "formula/ParametricPattern.h"
#include "pattern/ElementPainter.h"
#include "pattern/Shape.h"
#include "tools/curve/CurveEditTool.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

namespace {

constexpr int32_t kRelationDialog = 10823;
constexpr size_t kRelationRecord = 10;
constexpr int16_t kDrawHighlighted = 3;
constexpr int16_t kDrawLabel = 4;
constexpr float kLabelHeight = 2.0f;

// Input's picks for target piece 1 appended to one side: each element's number with
// its direction flag (1 when picked no nearer the start than the end). False when a
// pick does not fit the side.
bool CollectSide(CToolController& c, const CGeoRef& input, int32_t piece, CSleeveRelation::Side& side) {
  const CGeoRef picks = PickedElements(PieceInput(input, 1));
  const int n = CGeometryEngine::GetComponentCount(picks);
  for (int j = 1; j <= n; ++j) {
    int32_t id = 0;
    const CGeoRef e = PieceElement(c, picks, 1, j, piece, &id);
    if (id == 0 || e.IsEmpty()) continue;
    CGeoRef startRef, endRef;
    FPoint start, end;
    g_geometry.GetEndPoints(e, &startRef, &endRef, &start, &end);
    const FPoint at = PointOfRef(g_geometry.GetStartPoint(g_geometry.GetComponents(picks, static_cast<uint16_t>(j),
                                                                                   static_cast<uint16_t>(j))));
    const int16_t reversed = geom::Dist(end, at) <= geom::Dist(start, at) ? 1 : 0;
    if (!CSleeveRelation::Append(side, GetElementIdNumber(id), reversed)) return false;
  }
  return true;
}

void DrawLabel(CElementPainter& painter, CPatternData* data, const FPoint& at, int number) {
  char text[16] = {};
  std::snprintf(text, sizeof text, "(%d)", number);
  uint8_t rec[TextRec::kSize];
  flatten::FillTextRecord(rec, 2, 2, 0, 0, kLabelHeight, text);
  CShape label;
  const float anchor[2] = {at.x, at.y};
  if (label.SetGeometry(kGeomText, anchor, rec) != 0) return;
  painter.DrawShape(&label, kDrawLabel, data);
}

// Where a curve's label stands: off its middle on the side it bulges to (left of its
// chord when it is straight), far enough that the label's box keeps off the curve.
FPoint BesideTheCurve(const FPoint& middle, const FPoint& start, const FPoint& end) {
  FPoint away{middle.x - (start.x + end.x) / 2, middle.y - (start.y + end.y) / 2};
  float length = std::hypot(away.x, away.y);
  if (length < 0.01f) {
    away = {start.y - end.y, end.x - start.x};
    length = std::hypot(away.x, away.y);
  }
  if (length <= 0) return middle;
  // Half the box's diagonal ("(n)": three characters half a height wide, a height
  // high) and a margin.
  const float clear = std::hypot(0.75f * kLabelHeight, 0.5f * kLabelHeight) + 0.25f * kLabelHeight;
  return {middle.x + away.x / length * clear, middle.y + away.y / length * clear};
}

void ShowSide(CToolController& c, const CSleeveRelation::Side& side, int32_t piece, int number) {
  CElementPainter* painter = c.IsCurrentPieceShown() ? c.GetPainter() : nullptr;
  if (painter == nullptr) return;
  for (int i = 0; i < side.count; ++i) {
    CShape shape;
    if (c.GetElement(PackElementId(side.elements[i], piece, 0), shape) == 0 || shape.GetType() <= 0) continue;
    // The shape is the model's copy: drawing it leaves the pattern as it is.
    painter->DrawShape(&shape, kDrawHighlighted, c.GetPatternData());
    const CGeoRef e = g_geometry.MakeElementFromShape(shape);
    CGeoRef startRef, endRef;
    FPoint start, end;
    g_geometry.GetEndPoints(e, &startRef, &endRef, &start, &end);
    DrawLabel(*painter, c.GetPatternData(), BesideTheCurve(PointOfRef(g_geometry.MidPoint(e)), start, end), number);
  }
}

int32_t CurrentPiece(CToolController& c) {
  return c.GetPatternData() != nullptr ? c.GetPatternData()->GetPieceTable().GetCurrentPiece() : 0;
}

}  // namespace

int16_t CCurveEditTool::AddSleeveRelation(CToolController& c, CGeoRef* refs) {
  CParRecord record(kRelationRecord);
  if (!record.Read(kRelationDialog)) return 1;
  CParametricPattern* pattern = AsParametricPattern(c.GetPatternData());
  if (pattern == nullptr) {
    c.Note("this pattern keeps no sleeve relations: nothing done");
    return 1;
  }
  CDrawSizeLoop sizes(c, false);
  if (sizes.Count() < 1) return 0;
  const int32_t piece = sizes.Enter(1);
  CSleeveRelation relation;
  if (!CollectSide(c, refs[0], piece, relation.armhole) || !CollectSide(c, refs[1], piece, relation.cap)) {
    c.Note("a relation holds at most 10 armhole and 10 sleeve cap curves: nothing done");
    sizes.Leave();
    return 1;
  }
  relation.armholeGroup = record.Word(6);
  relation.armholeOption = record.Word(0);
  relation.capOption = record.Word(4);
  relation.capGroup = record.Word(2);
  pattern->AddSleeveRelation(relation);
  sizes.Leave();
  return 0;
}

int16_t CCurveEditTool::DrawSleeveRelations(CToolController& c) {
  const CSleeveRelationList* list = GetSleeveRelations(c.GetPatternData());
  if (list == nullptr) return 0;
  const int32_t piece = CurrentPiece(c);
  for (int k = 0; k < list->GetCount(); ++k) {
    ShowSide(c, list->GetAt(k)->armhole, piece, k + 1);
    ShowSide(c, list->GetAt(k)->cap, piece, k + 1);
  }
  return 0;
}

int16_t CCurveEditTool::RemoveSleeveRelations(CToolController& c, CGeoRef picked) {
  CParametricPattern* pattern = AsParametricPattern(c.GetPatternData());
  if (pattern == nullptr) return 0;
  CDrawSizeLoop sizes(c, false);
  for (int k = 1; k <= sizes.Count(); ++k) {
    sizes.Enter(k);
    const CGeoRef picks = PickedElements(PieceInput(picked, k));
    const int n = CGeometryEngine::GetComponentCount(picks);
    for (int j = 1; j <= n; ++j) {
      CPatternData* owner = nullptr;
      int32_t id = 0;
      const CGeoRef one = g_geometry.GetComponents(picks, static_cast<uint16_t>(j), static_cast<uint16_t>(j));
      if (g_geometry.GetTagPoint(one, &owner, &id) != 0 && id != 0) pattern->RemoveSleeveRelations(GetElementIdNumber(id));
    }
    sizes.Leave();
  }
  return 0;
}
