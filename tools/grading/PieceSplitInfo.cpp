// The piece split information: the split layer found under the click, the picked
// lines on it cutting each piece's outline into parts, and the parts measured and
// listed in reading order with the outlines' areas and lengths.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>

#include "base/BoundBox.h"
#include "base/Containers.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceOutline.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "tools/grading/GradingInputs.h"
#include "tools/grading/SplitInfo.h"

namespace {

// Finds the split layer near the clicked point, then works through the table's pieces and stores
// for each one its outline, cut into parts by the picked lines, with the areas. A click resolved
// through the current piece covers all pieces, while the one-piece mode takes the first shown
// piece that is hit and keeps to it. The picks are reduced to element numbers first, and each
// piece looks those numbers up among its own elements. The totals and the largest part count grow
// piece by piece, so the flags are sized only at the end.
constexpr float kClickReach = 0.1f;
constexpr int kFirstSplitLayer = 2;  // layer 1 is never a split layer

bool IsSplitType(int16_t type) {
  return type == kGeomLine || type == kGeomArc || type == kGeomSmoothCurve || type == kGeomPolyline;
}

// The layer from 2 up, shown, on which the piece's layer piece meets the click box; 0.
int32_t LayerUnderClick(const CPatternData& data, int32_t piece, const CBoundBox& click) {
  for (int32_t layer = kFirstSplitLayer; layer <= data.GetLayerCount(); ++layer) {
    if (data.GetWorkingLayers().Find(layer) < 0) continue;
    CBoundBox box;
    if (data.GetLayerPieceBounds(piece, layer, box) == 0 && box.Intersects(click)) return layer;
  }
  return 0;
}

// The element is a line, arc, curve or polyline of the piece on the layer.
bool IsSplitElement(const CPatternData& data, int32_t piece, int32_t number, int32_t layer) {
  const int32_t id = PackElementId(number, piece, 0);
  const CPieceElement* e = data.FindPieceElement(piece, id);
  return e != nullptr && data.GetElementLayer(piece, id) == layer && IsSplitType(e->GetType());
}

PointList Ring(const CPointArray& points) {
  PointList out;
  for (int i = 0; i < points.GetSize(); ++i) out.push_back(points[i]);
  return out;
}

float ShapeLength(const CShape& shape) {
  // Adds up the straight distances between the outline points, so a curve counts as its polyline:
  // (0,0), (3,0), (3,4) gives 7. A shape without outline points counts as 0.
  CPointArray points;
  if (!ShapeOutlinePoints(shape, &points)) return 0;
  float sum = 0;
  for (int i = 0; i + 1 < points.GetSize(); ++i) {
    float d = 0;
    CalcDistance(points[i], points[i + 1], &d);
    sum += d;
  }
  return sum;
}

}  // namespace

int16_t CollectPieceSplitInfo(const CPatternData& data, const CGeoRef* inputs, SplitRecord& record,
                              int16_t onePiece) {
  if (inputs == nullptr) return 0;
  FPoint click;
  if (!FirstPointOf(InputComponent(inputs[0], 1), &click)) return 0;
  const CBoundBox clickBox(click.x - kClickReach, click.y - kClickReach, click.x + kClickReach,
                           click.y + kClickReach);
  const CPieceTable& table = data.GetPieceTable();
  int32_t layer = 0, only = 0;
  if (onePiece == 0) {
    layer = LayerUnderClick(data, table.GetCurrentPiece(), clickBox);
  } else {
    for (int k = 1; k <= table.GetPieceCount() && layer == 0; ++k) {
      const int32_t piece = table.GetPieceIdAt(k);
      if (!table.IsPieceShown(piece)) continue;
      layer = LayerUnderClick(data, piece, clickBox);
      if (layer != 0) only = piece;
    }
  }
  // Without a layer the record keeps what the caller passed in; it is filled only after this.
  if (layer == 0) return 0;

  // The picked elements that are split lines on the layer (of the one piece).
  std::vector<int32_t> picked;
  const uint16_t n = CGeometryEngine::GetComponentCount(inputs[1]);
  for (uint16_t k = 1; k <= n; ++k) {
    const int32_t id = TagId(InputComponent(inputs[1], k));
    const int32_t piece = GetElementIdPiece(id), number = GetElementIdNumber(id);
    if (id == 0 || (only != 0 && piece != only) || !IsSplitElement(data, piece, number, layer)) continue;
    // The same number may be picked in several pieces; it is kept once, so no line is handed twice
    // to the splitting of a piece.
    if (std::find(picked.begin(), picked.end(), number) == picked.end()) picked.push_back(number);
  }

  record.name = LayerPieceName(data, only != 0 ? only : table.GetCurrentPiece(), layer);
  record.maxPartCount = 0;
  std::fill(std::begin(record.totals), std::end(record.totals), 0.0f);
  record.pieces.clear();
  for (int k = 1; k <= table.GetPieceCount(); ++k) {
    const int32_t piece = table.GetPieceIdAt(k);
    if (only != 0 && piece != only) continue;
    const CLayerPiece* lp = data.FindLayerPiece(piece, layer);
    if (lp == nullptr) continue;
    auto group = std::make_shared<CShapeGroup>();
    if (lp->ToShapeGroup(*group) != 0) continue;
    CIntArray ids;
    // List 2 is read only when list 1 is empty, so the length total below counts the elements of
    // one list per piece.
    if (lp->GetIdList(1, ids) == 0 && lp->GetIdList(2, ids) == 0) continue;
    CPointArray list2, list1;
    float areas[2] = {};
    if (BuildPieceOutlines(*group, &list2, &list1, 0, 0, areas) != 0) continue;
    if (list1.GetSize() == 0 && list2.GetSize() == 0) continue;
    PieceSplitRecord r;
    PointList outline;
    // areas[0] belongs to list2 and areas[1] to list1. With list1 empty, list2 is the only outline
    // and its area goes in as the first; otherwise list1 is the one split and list2 only gives the
    // second area.
    if (list1.GetSize() == 0) {
      outline = Ring(list2);
      r.outline1Area = areas[0];
    } else {
      outline = Ring(list1);
      r.outline1Area = areas[1];
      r.outline2Area = areas[0];
    }
    std::vector<int32_t> lines;
    for (int32_t number : picked)
      if (IsSplitElement(data, piece, number, layer)) lines.push_back(number);
    SplitPieceOutline(data, layer, piece, outline, lines.data(), static_cast<int>(lines.size()), r.parts);

    for (int i = 0; i < ids.GetSize(); ++i) {
      // Entries are negative for elements that run against the outline, so the sign is dropped
      // before the id is packed.
      const CPieceElement* e = data.FindPieceElement(piece, PackElementId(std::abs(ids.GetAt(i)), piece, 0));
      if (e != nullptr) record.totals[5] += ShapeLength(*e);
    }
    record.totals[1] += r.outline2Area;
    record.totals[2] += r.outline1Area;

    CString name;
    table.GetPieceName(piece, name);
    r.pieceName = name.GetString();
    // The order is settled before measuring, because partAreas is matched to parts by position.
    OrderPartsForReading(r.parts);
    for (const PointList& part : r.parts) {
      const float area = RingArea(part);
      r.partAreas.emplace_back(area, 0.0f);
      r.partAreaSum += area;
    }
    r.group = group;
    record.maxPartCount = std::max(record.maxPartCount, static_cast<int32_t>(r.parts.size()));
    record.pieces.push_back(std::move(r));
  }
  // One flag for each part position up to the largest count: pieces with 2, 5 and 3 parts give
  // five flags, all 0.
  record.flags.assign(static_cast<size_t>(record.maxPartCount), 0);
  return 0;
}
