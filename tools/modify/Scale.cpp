// Entries 12 and 13: picked elements scaled about the centre of their common box by
// factors, added lengths or percentages, or mapped by the similarity that takes two
// points onto two others. Marks standing on a scaled element keep their relative
// place along it.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/TextTable.h"
#include "control/ToolController.h"
#include "formula/ParamPatternModel.h"
#include "geometry/ShapeTransform.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/modify/ModifyTool.h"

namespace {

constexpr int16_t kScaleOperation = 5;
// The code decides how TransformShapeGeometry reads its four points: for the similarity a and b
// are two points taken onto t1 and t2, for the per-axis form they are the lower and upper corners
// of a box.
constexpr int16_t kSimilarity = 2;
constexpr int16_t kPerAxis = 3;
constexpr int32_t kTextScaleRefused = 21420;

}  // namespace

// The cells lie one after another in the pool and k counts from 1, so k = 3 reads the cell two
// past the first. The 0 given for a missing value means no change in modes 3, 4 and 5, but in mode
// 1 it is a factor of 0 and is refused.
float PieceValue(const CGeoRef& values, int k) {
  if (values.kind != kRefJoined || k < 1 || k > values.count) return 0;
  GeoCell cell;
  g_geometry.ReadCells(values.GetPoolIndex() + k - 1, &cell, 1);
  float f = 0;
  std::memcpy(&f, cell.bytes, sizeof f);
  return f;
}

namespace {

// PickedBox and TransformPicked both ask this, so the box is measured over the same kinds of
// element that are then moved. Fills, outline links and marks whose points cannot be read are left
// out.
bool Scalable(const CShape& shape) {
  const int16_t type = shape.GetType();
  if (type <= 0 || type == kGeomFill) return false;
  HeapBlock<void> link;
  if (shape.GetLink(link.out()) == kLinkOutline) return false;
  if (type == kGeomTwoArmMark) {
    // A mark that follows its element moves with it, not by the box.
    int16_t t = 0;
    HeapBlock<float> points;
    HeapBlock<void> counts;
    if (shape.CopyPoints(&t, points.out(), counts.out()) != 0 || !counts) return false;
    const auto* words = static_cast<const int16_t*>(counts.get());
    if (words[3] < 4) return false;
  }
  return true;
}

// The extent of a shape's geometry, for the common box.
void AddExtent(const CShape& shape, CBoundBox* box) {
  const CGeoRef g = g_geometry.MakeElementFromShape(shape);
  if (!g.IsEmpty()) box->Union(g_geometry.GetBounds(g));
}

}  // namespace

// Just reports: the caller has to stop the command itself. The note is written even when there is
// no frame port to show the message.
void RefuseScaling(CToolController& c, const char* why) {
  char text[256] = {};
  g_textTable.Query(1, kTextScaleRefused, text);
  if (c.GetFramePort() != nullptr) c.GetFramePort()->ShowMessage(text);
  c.Note(std::string("scaling refused: ") + why);
}

// Ids that are missing or not scalable add nothing, so the box can come back empty; ScaleElements
// then passes over the piece.
CBoundBox PickedBox(CToolController& c, const std::vector<int32_t>& ids) {
  CBoundBox box;
  for (int32_t id : ids) {
    CShape shape;
    if (c.GetElement(id, shape) != 0 && Scalable(shape)) AddExtent(shape, &box);
  }
  return box;
}

void BoxTargets(const CBoundBox& box, float sx, float sy, float dx, float dy, float a[2], float b[2], float t1[2],
                float t2[2]) {
  // Half of the growth goes to each side, which keeps the centre in place. A box from x = 10 to 30
  // with sx = 1.5 becomes 5 to 35; with sx = 1 and dx = 4 it becomes 8 to 32.
  const float w = box.xmax - box.xmin, h = box.ymax - box.ymin;
  a[0] = box.xmin, a[1] = box.ymin, b[0] = box.xmax, b[1] = box.ymax;
  t1[0] = box.xmin - w * (sx - 1) / 2 - dx / 2, t1[1] = box.ymin - h * (sy - 1) / 2 - dy / 2;
  t2[0] = box.xmax + w * (sx - 1) / 2 + dx / 2, t2[1] = box.ymax + h * (sy - 1) / 2 + dy / 2;
  // A flat box keeps its extent on that axis (the transform takes factor 1 there).
  if (w < 0.001f) t1[0] = box.xmin, t2[0] = box.xmax;
  if (h < 0.001f) t1[1] = box.ymin, t2[1] = box.ymax;
}

void TransformPicked(CToolController& c, const std::vector<int32_t>& ids, int16_t sub, const float a[2],
                     const float b[2], const float t1[2], const float t2[2], int32_t piece) {
  for (int32_t id : ids) {
    CShape shape;
    if (c.GetElement(id, shape) == 0 || !Scalable(shape)) continue;
    const int16_t type = shape.GetType();
    const bool measured = type == kGeomLine || type == kGeomArc || type == kGeomSmoothCurve;
    float before = 0;
    CIntArray marks;
    if (measured) {
      // The old length must be taken now, since the transform below overwrites the shape. The
      // marks are collected for paths alone, and with another kind of model the list stays empty
      // and no mark is adjusted.
      before = g_geometry.GetLength(g_geometry.MakeElementFromShape(shape));
      if (auto* model = dynamic_cast<CParamPatternModel*>(c.GetModel()))
        model->CollectRelatedElements(kRelatedMarks, id, marks);
    }
    if (TransformShapeGeometry(kScaleOperation, sub, a, b, t1, t2, &shape) != 0) continue;
    c.UpdateElement(kUpdateGeometry, id, shape);
    // An element without length has no ratio, and the test also keeps the division below from
    // dividing by 0.
    if (!measured || before <= 0) continue;
    // A line scaled from 20 to 30 gives 1.5, so a mark at distance 8 along it moves to 12 and
    // stays at two fifths of the length.
    const float ratio = g_geometry.GetLength(g_geometry.MakeElementFromShape(shape)) / before;
    for (int i = 0; i < marks.GetSize(); ++i) {
      // The model lists the marks by number, so each is packed with the piece to name the mark of
      // this size.
      const int32_t markId = PackElementId(marks.GetAt(i), piece, 0);
      CShape mark;
      int16_t markType = 0;
      HeapBlock<void> block;
      if (c.GetElement(markId, mark) == 0 || mark.GetType() <= 0 || mark.GetGeomData(&markType, block.out()) != 0 ||
          !block || markType != kGeomTwoArmMark)
        continue;
      auto* rec = static_cast<uint8_t*>(block.get());
      const float d = RecF32(rec, Mark37Rec::kDistance);
      // A negative distance is left as it is; the record is written back in either case.
      if (d >= 0) RecSetF32(rec, Mark37Rec::kDistance, d * ratio);
      if (mark.SetGeomData(markType, rec) == 0) c.UpdateElement(kUpdateGeomData, markId, mark);
    }
  }
}

int16_t CModifyTool::ScaleElements(CToolController& c, int16_t mode, CGeoRef* refs, const uint8_t* groups) {
  if (mode == 8 || mode == 14 || mode == 15 || mode == 18) return ShrinkElements(c, mode, refs, groups);
  if (mode != 1 && mode != 2 && mode != 3 && mode != 4 && mode != 5 && mode != 9) return 1;
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    const CGeoRef picks = PieceSlot(refs[0], k, piece);
    const int n = CGeometryEngine::GetComponentCount(picks);
    if (n == 0) return 1;
    std::vector<int32_t> ids;
    for (int i = 1; i <= n; ++i) {
      const int32_t id = PickedId(g_geometry.GetComponents(picks, static_cast<uint16_t>(i), static_cast<uint16_t>(i)));
      if (id != 0) ids.push_back(id);
    }
    float a[2] = {}, b[2] = {}, t1[2] = {}, t2[2] = {};
    // Mode 9 is the one mode that changes this. Mode 2 also takes two point pairs, but turns them
    // into factors and goes on through the common box like the value modes.
    int16_t sub = kPerAxis;
    if (mode == 9 || mode == 2) {
      const CGeoRef p = PieceSlot(refs[1], k, piece), q = PieceSlot(refs[2], k, piece);
      if (CGeometryEngine::GetComponentCount(p) != 2 || CGeometryEngine::GetComponentCount(q) != 2) return 1;
      const FPoint p1 = PointOfRef(g_geometry.GetComponents(p, 1, 1)), p2 = PointOfRef(g_geometry.GetComponents(p, 2, 2));
      const FPoint q1 = PointOfRef(g_geometry.GetComponents(q, 1, 1)), q2 = PointOfRef(g_geometry.GetComponents(q, 2, 2));
      if (mode == 9) {
        sub = kSimilarity;
        a[0] = p1.x, a[1] = p1.y, b[0] = p2.x, b[1] = p2.y, t1[0] = q1.x, t1[1] = q1.y, t2[0] = q2.x, t2[1] = q2.y;
      } else {
        // The factors that take the present span onto the wanted one, per axis.
        const float sx = std::fabs(p2.x - p1.x) > 0.001f ? (q2.x - q1.x) / (p2.x - p1.x) : 1.0f;
        // A span of 20 taken onto 30 gives 1.5. An axis on which the first two points practically
        // coincide keeps factor 1, and point pairs running in opposite directions give a negative
        // factor, which is refused further down.
        const float sy = std::fabs(p2.y - p1.y) > 0.001f ? (q2.y - q1.y) / (p2.y - p1.y) : 1.0f;
        t1[0] = sx, t1[1] = sy;
      }
    } else {
      t1[0] = PieceValue(refs[1], k);
      t1[1] = PieceValue(refs[2], k);
    }
    if (sub == kPerAxis) {
      const CBoundBox box = PickedBox(c, ids);
      if (box.IsEmpty()) {
        sizes.Leave();
        continue;
      }
      float sx = 1, sy = 1, dx = 0, dy = 0;
      // Up to here t1 merely carries the two values of the mode, horizontal and vertical. They are
      // copied out because BoxTargets later fills t1 with a box corner.
      const float px = t1[0], py = t1[1];
      switch (mode) {
        case 1:
        case 2: sx = px, sy = py; break;
        case 3: dx = px, dy = py; break;
        // A value of 10 gives 1.1 and -10 gives 0.9; -100 gives 0 and is caught by the test after
        // the switch.
        case 4: sx = 1 + px * 0.01f, sy = 1 + py * 0.01f; break;
        case 5:
          // A compensated shrinkage of 100 % or more has no size to come from.
          if (px >= 100 || py >= 100) {
            RefuseScaling(c, "a shrinkage of 100 % or more");
            return 1;
          }
          // A shrinkage of 20 gives 1.25, which loses 20 % and is back at 1. The test above keeps
          // both divisors positive.
          sx = 100 / (100 - px), sy = 100 / (100 - py);
          break;
        default: break;
      }
      if (sx <= 0 || sy <= 0) {
        // A factor of 0 collapses the elements; below it mirrors them.
        RefuseScaling(c, "a factor of 0 or below");
        return 1;
      }
      BoxTargets(box, sx, sy, dx, dy, a, b, t1, t2);
    }
    // The four points now hold either the box and its target or the two point pairs, as sub says.
    // The piece is passed along for naming the marks.
    TransformPicked(c, ids, sub, a, b, t1, t2, piece);
    sizes.Leave();
  }
  return 0;
}
