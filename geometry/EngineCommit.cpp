// Engine results written into the pattern (inserted, replaced, deleted through the
// editing model, which journals them), and the in-place edits that move, turn,
// stretch or scale an element by rewriting its cells.
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/ElementGeom.h"
#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/SysAttr.h"
#include "geometry/EngineModelPort.h"
#include "geometry/EngineCells.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"

using namespace EngineRun;

namespace {

constexpr float kShortestLine = 0.001f;  // shorter lines are not written into the pattern
constexpr int16_t kNotDrawn = INT16_MIN;  // no painter mode: the shape is not drawn
constexpr int16_t kEraseCode = -4;     // the painter's background colour
constexpr int16_t kContrastCode = -3;  // the painter's contrast colour
constexpr int16_t kPointMarkAtAxes = 20; // a point mark standing for the three axis marks
// The code handed to FindMirroredElement when the reference element is a line; a point reference
// uses its mark kind instead.
constexpr int16_t kJunctionLine = 2;
constexpr int16_t kAxisMarks[3] = {21, 22, 24};
constexpr size_t kMark37PointA = 8;      // the two points and vectors of a two-arm mark
constexpr size_t kMark37PointB = Mark37Rec::kP2;
constexpr size_t kMark37VectorA = Mark37Rec::kV1;
constexpr size_t kMark37VectorB = Mark37Rec::kV2;

// The painter's colour code for the caller's drawing mode; kNotDrawn below -2.
int16_t PainterMode(int16_t mode) {
  // Modes from 0 up pass through unchanged, so mode 3 stays 3, while -1 gives -4, -2 gives -3, and
  // -3 or lower means no drawing at all.
  if (mode >= 0) return mode;
  if (mode == -1) return kEraseCode;
  if (mode == -2) return kContrastCode;
  return kNotDrawn;
}

// A line's segment record turned into its two end points (shapes and the transforms
// keep lines that way); count word 2.
void LineToPoints(CExpansion& x) {
  // The block holds start, direction and length. The start already fills the first two floats, so
  // only the next two are rewritten. The record is read out first because that write destroys the
  // direction. Start (1, 2), direction (1, 0) and length 5 become the points (1, 2) and (6, 2).
  const SegmentRecord seg = SegmentAt(x.points);
  FPoint end;
  PointAtDistanceFromNearerEnd(seg, seg.Start(), seg.length, &end);
  x.points[2] = end.x;
  x.points[3] = end.y;
  if (x.counts != nullptr) *static_cast<int16_t*>(x.counts) = 2;
}

// The way back from LineToPoints: direction and length are worked out afresh from the two points.
// It writes five floats, so the block must have room for more than the four it reads. The points
// (0, 0) and (3, 4) give a record of length 5 starting at (0, 0).
void PointsToLine(float* points) {
  SegmentRecord seg;
  MakeSegment({points[0], points[1]}, {points[2], points[3]}, &seg);
  const float v[5] = {seg.sx, seg.sy, seg.ux, seg.uy, seg.length};
  std::memcpy(points, v, sizeof v);
}

// A shape made from an expansion: false when the component is to be skipped.
bool ShapeFromExpansion(CExpansion& x, CShape& shape) {
  if (x.kind == kRefEmpty || !x.HasArrays()) return false;
  if (x.kind == kGeomLine) {
    // The length has to be read while the block is still a segment record, before the conversion
    // below. A line of 0.0005 is skipped; one of exactly the limit is kept.
    if (std::fabs(SegmentAt(x.points).length) < kShortestLine) return false;
    // The points block has room for five floats; the end point takes the third and
    // fourth.
    LineToPoints(x);
  }
  // A return of 0 from SetGeometry counts as success. After this call a line's expansion holds end
  // points, but its first two floats are still the start point, which the callers read afterwards.
  return shape.SetGeometry(x.kind, x.points, x.counts) == 0;
}

// What an operation may touch in the editing model. `model` is either null or the same object as
// `context`, so a non-null `model` also proves that `context` can be used. The struct owns none of
// these pointers.
struct Painting {
  CEngineModelPort* context = nullptr;
  CEngineModelPort* model = nullptr;
  CElementPainter* painter = nullptr;
  bool shown = false;
};

// A null context gives all-null members and `shown` false, so callers test `model` instead of
// repeating the checks on the context.
Painting PaintingOf(CEngineModelPort* context) {
  Painting p;
  if (context == nullptr) return p;
  p.context = context;
  p.model = context->HasModel() ? context : nullptr;
  p.painter = context->GetPainter();
  p.shown = context->IsCurrentPieceShown();
  return p;
}

void Draw(const Painting& p, CShape& shape, int16_t painterMode) {
  if (painterMode != kNotDrawn && p.context != nullptr) p.context->DrawShapeInView(shape, painterMode);
}

// The current layer goes into the slot where the lookups below put an element number. The result
// is passed to InsertElement as the place for a new element.
int32_t CurrentPlace() { return PackElementId(g_drawState.GetCurrentLayer(), g_drawState.GetCurrentSize(), 0); }

}  // namespace

// ---- into the pattern

CGeoRef CGeometryEngine::AddToPattern(CEngineModelPort* context, CGeoRef r, int16_t mode) {
  // With commit mode 1, each usable component is inserted and the result is a composite of tagged
  // points naming the pattern elements. In other modes components are at most drawn and `r` itself
  // comes back, so a model is needed only when committing.
  const int n = GetComponentCount(r);
  if (n == 0) return {};
  const Painting paint = PaintingOf(context);
  const bool commit = m_commitMode == 1;
  CPatternData* data = paint.model != nullptr ? paint.model->GetPatternData() : nullptr;
  std::vector<CGeoRef> entries;
  for (int i = 1; i <= n; ++i) {
    const CGeoRef c = GetComponents(r, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    if (c.kind == kRefTagged) {
      entries.push_back(c);  // already in the pattern
      continue;
    }
    CExpansion x;
    Expand(c, x);
    CShape shape;
    // Skipped components leave no gap in the result. Three components whose middle one is a line
    // of length 0.0005 give two entries, so an entry's position need not match its component's
    // number.
    if (!ShapeFromExpansion(x, shape)) continue;
    int32_t id = 0;
    if (commit) {
      if (paint.model == nullptr) continue;
      // The style is set before the insertion so that the stored shape and the one drawn below
      // look the same.
      paint.model->ApplyCurrentLineStyle(shape);
      id = paint.model->InsertElement(0, 0, CurrentPlace(), shape);
      // Insertion comes before drawing, so an element the model did not take is neither shown nor
      // listed.
      if (id == 0) continue;
    }
    Draw(paint, shape, PainterMode(mode));
    if (commit) {
      // The entry carries the element's first point along with its id and pattern handle;
      // DeleteComponentRange later gets from such a tag to the element through GetTagPoint.
      const FPoint p = x.First();
      const int16_t view = context->GetPainterViewFlag();
      entries.push_back(MakeTaggedPoint(1, &p, &p, static_cast<uint16_t>(view), GetPatternHandle(data), id, nullptr));
    }
  }
  if (!commit) return r;
  if (entries.empty()) return {};
  const int32_t at = AppendCells(entries.data(), static_cast<int32_t>(entries.size()));
  if (at == 0) return {};
  return MakeRef(kRefComposite, GetPatternHandle(data), static_cast<uint16_t>(entries.size()), at);
}

// Inserts every usable component whatever the commit mode, and needs a model to do so. `masters`
// and `numbers` run parallel to the components: list index 0 belongs to component 1. The result is
// a composite of tagged points for the elements that were inserted, or empty if there were none.
CGeoRef CGeometryEngine::AddComponentsToPattern(const CIntArray& masters, CEngineModelPort* context,
                                                CGeoRef r, const CIntArray& numbers) {
  const int n = GetComponentCount(r);
  if (n == 0) return {};
  const Painting paint = PaintingOf(context);
  if (paint.model == nullptr) return {};
  CPatternData* data = paint.model->GetPatternData();
  // A list shorter than the component count reads as 0 past its end. With three components and one
  // master, components 2 and 3 have no master.
  const auto at = [](const CIntArray& list, int i) { return i < list.GetSize() ? list.GetAt(i) : 0; };
  std::vector<CGeoRef> entries;
  for (int i = 1; i <= n; ++i) {
    CGeoRef c = GetComponents(r, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    // Unlike in AddToPattern, a tagged component is not reused as an entry: its geometry is copied
    // and goes in as a further element.
    if (c.kind == kRefTagged) c = CloneElement(c);  // the named element's current geometry
    CExpansion x;
    Expand(c, x);
    CShape shape;
    if (!ShapeFromExpansion(x, shape)) continue;
    const int32_t master = at(masters, i - 1);
    const int32_t number = at(numbers, i - 1);
    // The element the new one replaces lends it its look.
    CShape model;
    int32_t found = 0;
    // The master wins over the number, and the two are looked up in different places. Master 12
    // with number 7 takes the look of element 12 at the current size; master 0 with number 7 takes
    // that of element 7 in the master piece. With both 0 nothing is looked up.
    if (master >= 1)
      found = paint.model->GetElement(PackElementId(master, g_drawState.GetCurrentSize(), 0), model);
    else if (number > 0 && data != nullptr)
      found = paint.model->GetElement(PackElementId(number, data->GetMasterPiece(), 0), model);
    // A lookup counts only if the shape it filled has a real kind; otherwise the new element gets
    // the current line style.
    if (found != 0 && model.GetType() != -1 && model.GetType() != kGeomEmpty) {
      // Only the look is taken over. The geometry set from the expansion must stay, which is why
      // the members are copied one by one and not the whole shape.
      shape.m_colour = model.m_colour;
      shape.m_markKind = model.m_markKind;
      shape.m_penWidth = model.m_penWidth;
      shape.m_markSize = model.m_markSize;
      shape.SetLineStyle(model.m_lineStyle, model.m_styleData.Get());
      shape.SetFlags(model.GetFlags());
    } else {
      paint.model->ApplyCurrentLineStyle(shape);
    }
    const int32_t id = paint.model->InsertElement(master, number, CurrentPlace(), shape);
    if (id <= 0) continue;
    Draw(paint, shape, 0);
    const FPoint p = x.First();
    const int16_t view = context->GetPainterViewFlag();
    entries.push_back(MakeTaggedPoint(1, &p, &p, static_cast<uint16_t>(view), GetPatternHandle(data), id, nullptr));
  }
  if (entries.empty()) return {};
  const int32_t cell = AppendCells(entries.data(), static_cast<int32_t>(entries.size()));
  if (cell == 0) return {};
  return MakeRef(kRefComposite, GetPatternHandle(data), static_cast<uint16_t>(entries.size()), cell);
}

// Deletes the pattern elements behind components `first` to `last`, counted from 1 and both
// included. A `last` of 0 means all components, whatever `first` says. The return value is 0 on
// every path, so it does not tell whether anything was deleted.
int16_t CGeometryEngine::DeleteComponentRange(CEngineModelPort* context, CGeoRef r, int16_t first, int16_t last) {
  const int count = GetComponentCount(r);
  if (last == 0) {
    last = static_cast<int16_t>(count);
    first = 1;
  }
  const Painting paint = PaintingOf(context);
  // A range that does not fit is refused, not shortened: with four components, 3 to 6 deletes
  // nothing. An empty reference with `last` 0 also ends here, since `last` stays 0 while `first`
  // is 1.
  if (first <= 0 || last < first || count < last || count == 0 || paint.model == nullptr) return 0;
  CEngineModelPort& model = *paint.model;
  // The loop points the model at the pattern data of each tag in turn, so the original binding is
  // kept here and put back after the loop.
  CPatternData* bound = model.GetPatternData();
  CElementPainter* painter = paint.shown ? paint.painter : nullptr;
  const int32_t size = g_drawState.GetCurrentSize();
  // Takes a plain element number and packs it with the current size. A result of 0 or less from
  // the search is passed over.
  const auto remove = [&](int32_t number) {
    if (number > 0) model.DeleteElementCascade(painter, PackElementId(number, size, 0));
  };
  // Places are emptied and not taken out, so the numbers of the components still to come do not
  // shift during the loop.
  for (int i = first; i <= last; ++i) {
    const CGeoRef c = GetComponents(r, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    if (c.kind == kRefTagged) {
      CPatternData* data = nullptr;
      int32_t element = 0;
      GetTagPoint(c, &data, &element);
      model.SetPatternData(data);
      // The partners related to the reference element are searched for while the element still
      // exists, because the search takes it as an argument; the element itself is deleted last.
      const int32_t reference = context->GetReferenceElement();
      CShape shape;
      if (reference != 0 && model.GetElement(PackElementId(reference, size, 0), shape) != 0) {
        if (shape.GetType() == kGeomLine) {
          remove(model.FindMirroredElement(kJunctionLine, reference, element));
        } else if (shape.GetType() == kGeomPoint) {
          // One mark of kind 20 stands for three, so each axis code is searched for separately.
          // Any other mark needs a single search with its own kind.
          if (shape.m_markKind == kPointMarkAtAxes) {
            for (int16_t code : kAxisMarks) remove(model.FindMirroredElement(code, reference, element));
          } else {
            remove(model.FindMirroredElement(shape.m_markKind, reference, element));
          }
        }
      }
      // The id from the tag is used as it is, whereas the numbers found above had to be packed
      // first.
      model.DeleteElementCascade(painter, element);
    }
    // A composite's place is emptied. A single reference has no place of its own:
    // emptying its first cell would cut a line or arc off its start point, so only a
    // tagged point's tag cell is cleared.
    if (r.kind == kRefComposite || r.kind == kRefJoined)
      SetComponent(r, static_cast<int16_t>(i), CGeoRef{});
    else if (c.kind == kRefTagged)
      SetComponent(c, 1, CGeoRef{});
  }
  model.SetPatternData(bound);
  return 0;
}

int16_t CGeometryEngine::ReplaceElementGeometry(CEngineModelPort* context, int32_t flags, int16_t redraw,
                                                const int32_t* id, int32_t /*unused*/, const float* points,
                                                const void* counts) {
  // Reads the element, changes the copy and hands it back to the model. `points` and `counts`
  // matter only when `flags` contains kUpdateGeometry. The result is 0 in every case, also when
  // the element is not found.
  const Painting paint = PaintingOf(context);
  if (paint.model == nullptr || id == nullptr) return 0;
  CShape shape;
  if (paint.model->GetElement(*id, shape) == 0) return 0;
  if ((flags & kUpdateGeometry) != 0) {
    // The old shape is painted over in the background colour before SetGeometry replaces it,
    // because afterwards its old position is no longer known here.
    context->DrawShapeInView(shape, kEraseCode);
    // The element keeps its type, so the arrays must be laid out for that type; a line is given as
    // two end points, not as a segment record.
    shape.SetGeometry(shape.GetType(), points, counts);
  }
  if (redraw != 0) context->DrawShapeInView(shape, 0);
  paint.model->UpdateElement(static_cast<int16_t>(flags), *id, shape);
  return 0;
}

// ---- in place

void CGeometryEngine::StoreElementInPlace(CGeoRef c, const void* counts, const float* points) {
  // Overwrites the cells the element already has and allocates none, so its reference stays valid
  // and anything else that refers to the same point cells sees the new positions. Variable-length
  // data is written only if its size equals the stored one.
  if (points == nullptr || c.poolIndex <= 0) return;
  const int32_t at = c.poolIndex;
  // Two steps: the cell at `position` holds a reference, and the point is written into the cell it
  // refers to. A plain point has no such step and is written at `at` directly.
  const auto toRef = [&](int position, const FPoint& p) { WritePointCell(ReadRefCell(at + position).poolIndex, p); };
  const auto pointAt = [&](int i) { return FPoint{points[2 * i], points[2 * i + 1]}; };
  switch (c.kind) {
    case kGeomPoint:
      WritePointCell(at, pointAt(0));
      return;
    case kGeomLine: {
      // Expects the segment record form, so a line converted to end points must go through
      // PointsToLine first.
      const SegmentRecord seg = SegmentAt(points);
      toRef(0, seg.Start());
      toRef(1, seg.End());
      return;
    }
    case kGeomArc: {
      const ArcCells cells = ArcCellsOf(ArcAt(points));
      toRef(0, cells.start);
      toRef(1, cells.end);
      toRef(2, cells.third);
      // The centre cell is optional. Where there is one it has to follow the three points, or it
      // would still describe the arc before the edit.
      if (c.aux > 0) {
        const ArcCentreCell centre = ArcCentreOf(ArcAt(points));
        WriteCells(c.aux, &centre, 1);
      }
      return;
    }
    case kGeomSmoothCurve:
    case kGeomPolyline: {
      // The cells hold as many points as the element has; a longer array is cut.
      const int given = counts != nullptr ? *static_cast<const int16_t*>(counts) : 0;
      const int n = given < c.count ? given : c.count;
      for (int i = 0; i < n; ++i) toRef(i, pointAt(i));
      // The trims follow the last point both in the array and in the cells, so they can be found
      // only when the counts agree. With 4 stored points they are floats 8 and 9 and go into cell
      // `at` + 4; if 6 points were given, those floats would be the fifth point.
      if (c.kind == kGeomSmoothCurve && given == c.count) {
        const float trims[4] = {points[2 * n], points[2 * n + 1], 0, 0};
        WriteCells(at + n, trims, 1);
      }
      return;
    }
    case kGeomText:
    case kGeomTwoArmMark:
    case kGeomSymbol:
    case kGeomFill: {
      toRef(0, pointAt(0));
      // Without a record only the position is updated.
      if (counts == nullptr) return;
      if (c.kind == kGeomText) {
        WriteCells(at + 1, counts, kTextCells);
      } else if (c.kind == kGeomTwoArmMark) {
        WriteCells(at + 1, counts, kMark37Cells);
      } else if (c.kind == kGeomSymbol) {
        // The body is written at the size the stored run has, never beyond it.
        unsigned char head[kSymbolHeadCells * 16];
        ReadCells(at + 1, head, kSymbolHeadCells);
        size_t from = 0, newFrom = 0;
        int32_t cells = 0, newCells = 0;
        SymbolBody(head, &from, &cells);
        SymbolBody(counts, &newFrom, &newCells);
        // Both the size and the offset of the body must agree with the stored head; otherwise head
        // and body stay as they were and only the position has changed.
        if (cells != newCells || from != newFrom) return;
        WriteCells(at + 1, counts, kSymbolHeadCells);
        // `from` is a byte offset in the caller's record, while in the cells the body comes
        // straight after the head.
        WriteCells(at + 1 + kSymbolHeadCells, static_cast<const unsigned char*>(counts) + from, cells);
      } else {
        std::vector<unsigned char> head(FillRec::kSize);
        ReadCells(at + 1, head.data(), kFillCells);
        const int32_t tail = FillTailBytes(head.data());
        if (tail != FillTailBytes(counts)) return;
        WriteCells(at + 1, counts, kFillCells);
        if (tail > 0) {
          // Cells are written whole, so the tail is first copied into a zero-filled buffer of full
          // 16-byte cells; writing from `counts` directly could read past its end. A tail of 20
          // bytes takes 2 cells with 12 zero bytes at the end, and one of 16 bytes also takes 2.
          std::vector<unsigned char> bytes(static_cast<size_t>(tail / 16 + 1) * 16, 0);
          std::memcpy(bytes.data(), static_cast<const unsigned char*>(counts) + FillRec::kSize, static_cast<size_t>(tail));
          WriteCells(at + 1 + kFillCells, bytes.data(), tail / 16 + 1);
        }
      }
      return;
    }
    case kGeomPicture: {
      for (int i = 0; i < 3; ++i) toRef(i, pointAt(i));
      if (counts == nullptr) return;
      // The size cell sits after the three point references and the picture bytes after that. As
      // the sizes must be equal, the size cell itself need not be rewritten.
      unsigned char sizeCell[16];
      ReadCells(at + 3, sizeCell, 1);
      const int32_t s = PictureBytes(sizeCell);
      if (s != PictureBytes(counts)) return;
      std::vector<unsigned char> bytes(static_cast<size_t>(s / 16 + 1) * 16, 0);
      std::memcpy(bytes.data(), static_cast<const unsigned char*>(counts) + PictureRec::kBytes, static_cast<size_t>(s));
      WriteCells(at + 4, bytes.data(), s / 16 + 1);
      return;
    }
    case kGeomDrawBlock: {
      for (int i = 0; i < 2; ++i) toRef(i, pointAt(i));
      if (counts == nullptr) return;
      // The stored block count decides how many cells may be overwritten, so it is compared before
      // the header and the blocks are replaced.
      unsigned char header[16];
      ReadCells(at + 2, header, 1);
      const int32_t m = BlockCount(header);
      if (m != BlockCount(counts)) return;
      WriteCells(at + 2, counts, 1);
      WriteCells(at + 3, static_cast<const unsigned char*>(counts) + 16, kBlockCells * m);
      return;
    }
    default:
      return;
  }
}

namespace {

// Selects the transform and with it the meaning of TransformInPlace's arguments: a move goes from
// `a` to `b`, a rotation uses `a`, `b` and `c`, a stretch has P in `a` and Q in `b`, and a scaling
// has its centre in `a` and uses `factor`. Arguments an operation does not use are null.
enum class InPlace { kMove, kRotate, kStretch, kScale };

}  // namespace

// Each component on its own: expanded, transformed, written back.
static void TransformInPlace(CGeometryEngine& engine, InPlace what, const FPoint* a, const FPoint* b,
                             const FPoint* c, const float* factor, CGeoRef* r) {
  if (r == nullptr) return;
  const int n = CGeometryEngine::GetComponentCount(*r);
  for (int i = 1; i <= n; ++i) {
    const CGeoRef comp = engine.GetComponents(*r, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    CExpansion x;
    engine.Expand(comp, x);
    if (!x.HasArrays()) continue;
    const int16_t kind = x.kind;
    // Kinds an operation does not handle are left untouched while the other components are still
    // processed: an arc in a composite is scaled but not stretched.
    if (what == InPlace::kStretch && kind != kGeomLine && kind != kGeomSmoothCurve) continue;
    if (what == InPlace::kScale && kind != kGeomLine && kind != kGeomArc && kind != kGeomSmoothCurve) continue;
    if (kind == kGeomLine) LineToPoints(x);
    if (kind == kGeomTwoArmMark && what != InPlace::kScale) {
      // The mark's two points and their arm ends move as one four-point polyline.
      unsigned char* rec = static_cast<unsigned char*>(x.counts);
      // Only elements 0, 1, 4 and 5 are filled and read; the rest are left unset.
      float q[8];
      std::memcpy(&q[0], rec + kMark37PointA, 8);
      std::memcpy(&q[4], rec + kMark37PointB, 8);
      float v[4];
      std::memcpy(&v[0], rec + kMark37VectorA, 8);
      std::memcpy(&v[2], rec + kMark37VectorB, 8);
      // The arms are stored as vectors relative to their points, so they are made absolute for the
      // transform. Point (10, 0) with vector (0, 5) gives the arm end (10, 5); moved by (3, 1) the
      // two are (13, 1) and (13, 6), and the difference is again (0, 5). A rotation turns the
      // vector in the same way.
      const float poly[8] = {q[0], q[1], q[0] + v[0], q[1] + v[1], q[4], q[5], q[4] + v[2], q[5] + v[3]};
      float moved[8];
      std::memcpy(moved, poly, sizeof moved);
      int16_t four[2] = {4, 0};
      int16_t status = 0;
      // Stretching has already passed this kind over and scaling does not enter this block, so the
      // other branch is always the rotation and `c` is set.
      if (what == InPlace::kMove)
        status = TransformElementGeometry(1, 1, &a->x, &b->x, nullptr, nullptr, kGeomPolyline, moved,
                                          four);
      else
        status = TransformElementGeometry(2, 3, &a->x, &b->x, &c->x, nullptr, kGeomPolyline, moved,
                                          four);
      // The transform worked on a copy, so on failure the mark keeps its old record and cells.
      if (status != 0) continue;
      const float newA[2] = {moved[0], moved[1]}, newB[2] = {moved[4], moved[5]};
      const float vecA[2] = {moved[2] - moved[0], moved[3] - moved[1]};
      const float vecB[2] = {moved[6] - moved[4], moved[7] - moved[5]};
      std::memcpy(rec + kMark37PointA, newA, 8);
      std::memcpy(rec + kMark37PointB, newB, 8);
      std::memcpy(rec + kMark37VectorA, vecA, 8);
      std::memcpy(rec + kMark37VectorB, vecB, 8);
      // The position is held twice, in the record and in the points array that StoreElementInPlace
      // writes through the first reference; both must get the same value.
      x.points[0] = newA[0];
      x.points[1] = newA[1];
      engine.StoreElementInPlace(comp, x.counts, x.points);
      continue;
    }
    switch (what) {
      case InPlace::kMove:
        TransformElementGeometry(1, 1, &a->x, &b->x, nullptr, nullptr, kind, x.points, x.counts);
        break;
      case InPlace::kRotate:
        TransformElementGeometry(2, 3, &a->x, &b->x, &c->x, nullptr, kind, x.points, x.counts);
        break;
      case InPlace::kScale:
        TransformElementGeometry(5, 1, &a->x, factor, nullptr, nullptr, kind, x.points, x.counts);
        break;
      case InPlace::kStretch: {
        // P picks the end that moves onto Q: the far end stays where it is.
        CGeoRef refs[2];
        FPoint s, t;
        engine.GetEndPoints(comp, &refs[0], &refs[1], &s, &t);
        float ds = 0, dt = 0;
        CalcDistance(*a, s, &ds);
        CalcDistance(*a, t, &dt);
        // Equal distances move the end `t`. With ends s (0, 0) and t (10, 0) and P (9, 1), the
        // distances are about 9.06 and 1.41, so t goes to Q and s is fixed.
        const FPoint& from = ds >= dt ? t : s;
        const FPoint& fixed = ds >= dt ? s : t;
        // Two point pairs are passed: the chosen end goes to Q, and the fixed end is paired with
        // itself so that it stays put.
        TransformElementGeometry(5, 2, &from.x, &fixed.x, &b->x, &fixed.x, kind, x.points, x.counts);
        break;
      }
    }
    // Undoes the conversion made before the transform, since StoreElementInPlace reads a line as a
    // segment record.
    if (kind == kGeomLine) PointsToLine(x.points);
    engine.StoreElementInPlace(comp, x.counts, x.points);
  }
}

void CGeometryEngine::MoveElementInPlace(float fromX, float fromY, float toX, float toY, CGeoRef* r) {
  const FPoint a{fromX, fromY}, b{toX, toY};
  TransformInPlace(*this, InPlace::kMove, &a, &b, nullptr, nullptr, r);
}

void CGeometryEngine::RotateElementInPlace(float ax, float ay, float bx, float by, float cx, float cy, CGeoRef* r) {
  const FPoint a{ax, ay}, b{bx, by}, c{cx, cy};
  TransformInPlace(*this, InPlace::kRotate, &a, &b, &c, nullptr, r);
}

// P need not lie on the element: it only decides, separately for each component, which end is the
// nearer one.
void CGeometryEngine::StretchElementInPlace(float px, float py, float qx, float qy, CGeoRef* r) {
  const FPoint p{px, py}, q{qx, qy};
  TransformInPlace(*this, InPlace::kStretch, &p, &q, nullptr, nullptr, r);
}

void CGeometryEngine::ScaleElementInPlace(float cx, float cy, CGeoRef* r, const float* factor) {
  if (factor == nullptr) return;
  const FPoint c{cx, cy};
  TransformInPlace(*this, InPlace::kScale, &c, nullptr, nullptr, factor, r);
}
