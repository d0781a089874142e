// The query side of the pattern editing model: pieces and sizes, the size table, the
// elements of a piece or at a point, and the picker that turns a mouse box into
// numbered points.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "base/ElementId.h"
#include "base/Memory.h"
#include "base/Outline.h"
#include "base/SmoothCurve.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "formula/CommandContext.h"
#include "formula/EnginePick.h"
#include "formula/Formula.h"
#include "formula/ModelQueries.h"
#include "formula/PatternModel.h"
#include "geometry/GeometryEngine.h"
#include "pattern/LabeledTable.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/PrimRecords.h"
#include "pattern/RefList.h"
#include "pattern/ShapeGroup.h"
#include "platform/core/String.h"

namespace {

constexpr int16_t kWordAllShownPieces = 68;  // pick in every shown piece when the current one is hidden
constexpr int16_t kLinkDerived = 39;          // elements derived from others are never picked
// The size counts the closing zero, so a label part keeps at most 127 bytes. A caller's buffer
// must have room for the full 128, since the whole of it is cleared before the copy.
constexpr int kLabelBuffer = 128;
constexpr int16_t kFilterShownLayers = 1;     // word 24: picks keep to the shown layers


float Distance(const FPoint& a, const FPoint& b) {
  return static_cast<float>(std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y));
}

// A size-table column label's part before (0) or after (1) its first line feed.
void CopyLabelPart(const CPatternData* data, int index, int part, char* buffer) {
  std::memset(buffer, 0, kLabelBuffer);
  if (data == nullptr || buffer == nullptr) return;
  CLabeledTable table;
  data->GetSizeTable(table);
  int rows = 0, columns = 0;
  table.GetSize(&rows, &columns);
  if (index < 0 || index >= columns) return;
  int size = 0;
  char* block = nullptr;
  // Column labels are numbered from 1 in the table while index counts from 0, so index 0 asks for
  // label 1. The block handed back belongs to this function, and each path from here on frees it.
  if (table.GetColumnLabel(index + 1, &size, &block) != 0 || block == nullptr) {
    FreeMem(block);
    return;
  }
  const char* text = block;
  const char* feed = std::strchr(text, '\n');
  // For the label "M\n38", part 0 gives "M" and part 1 gives "38". Without a line feed part 0 is
  // the whole label and part 1 starts at the terminator, so it comes out empty. Part 1 runs to the
  // end of the label, further line feeds included.
  const char* from = part == 0 ? text : (feed != nullptr ? feed + 1 : text + std::strlen(text));
  const size_t n = part == 0 && feed != nullptr ? static_cast<size_t>(feed - text) : std::strlen(from);
  // A long part is cut at 127 bytes, and the zeros already in the buffer end the string.
  std::memcpy(buffer, from, std::min<size_t>(n, kLabelBuffer - 1));
  FreeMem(block);
}

// The edges count as inside. The box must be ordered low to high on both axes, as PickPoints makes
// it; with swapped corners no point would pass.
bool InBox(const float box[4], const FPoint& p) { return p.x >= box[0] && p.x <= box[2] && p.y >= box[1] && p.y <= box[3]; }

// The point of the instance's course nearest `ref` and how far along its course it
// lies (the course's length in *total); false without a foot.
bool FootAlong(const std::vector<FPoint>& course, const FPoint& ref, FPoint* foot, float* along, float* total) {
  // One point has no segment to project on, so callers treat such a course as having no foot.
  if (course.size() < 2) return false;
  const int hit = FindNearestOnPolyline(ref.x, ref.y, course.data(), static_cast<int>(course.size()), foot);
  if (hit == 0) return false;
  // The sign of hit tells what was found: positive is a segment counted from 1 with the foot
  // inside it, negative is a vertex counted from 1. Both become an index from 0. On the course
  // (0,0), (10,0), (10,10), a foot at (10,4) has hit 2, so segment 1, and lies 10 + 4 = 14 along a
  // total of 20.
  const int segment = hit > 0 ? hit - 1 : -hit - 1;
  double sum = 0, at = 0;
  for (size_t i = 1; i < course.size(); ++i) {
    // The position is taken before this segment's length is added, so sum is still the length up
    // to its start. A vertex hit adds nothing, because the foot is that start.
    if (static_cast<int>(i - 1) == segment) at = sum + (hit > 0 ? Distance(course[i - 1], *foot) : 0);
    sum += Distance(course[i - 1], course[i]);
  }
  // The last vertex starts no segment, so the loop never meets it. In the example above hit -3
  // gives index 2, and its position is the full length 20.
  if (hit < 0 && segment == static_cast<int>(course.size()) - 1) at = sum;
  *along = static_cast<float>(at);
  *total = static_cast<float>(sum);
  return true;
}

struct Candidate {
  const CPieceElement* shape = nullptr;  // the current size's instance
};

}  // namespace

// ---- pieces and sizes

int CPatternModel::GetShownPieceCount() const { return m_data != nullptr ? m_data->GetPieceTable().GetShownPieceCount() : 0; }

int32_t CPatternModel::GetShownPieceId(int position) const {
  return m_data != nullptr ? m_data->GetPieceTable().GetShownPieceId(position) : 0;
}

int CPatternModel::GetShownPieceName(int position, CString& text) const {
  text.Empty();
  return m_data != nullptr ? m_data->GetPieceTable().GetShownPieceName(position, text) : 0;
}

int CPatternModel::GetPieceLayerCount(int32_t pieceId) const {
  return m_data != nullptr ? m_data->CountPieceLayers(pieceId) : 0;
}

// Walks the shown pieces in table order and takes the current piece if it is both checked and
// shown, otherwise the last one that is. With 3, 5 and 7 qualifying, a current piece 5 gives 5,
// while a current piece outside the list gives 7. When none qualifies, 0 is stored as the master
// and returned.
int32_t CPatternModel::SelectMasterPiece() {
  if (m_data == nullptr) return 0;
  const int32_t current = m_data->GetPieceTable().GetCurrentPiece();
  int32_t master = 0;
  for (int position = 1; position <= m_data->GetPieceTable().GetShownPieceCount(); ++position) {
    const int32_t piece = m_data->GetPieceTable().GetShownPieceId(position);
    if (!m_data->GetPieceTable().IsPieceChecked(piece) || !m_data->GetPieceTable().IsPieceShown(piece)) continue;
    master = piece;
    if (piece == current) break;
  }
  m_data->SetMasterPiece(master);
  return master;
}

// Of the layers whose bounding box holds the point, the one with the smallest box wins, so a small
// layer lying inside a large one can still be reached. Layer 1 is the answer when no box holds the
// point.
int32_t CPatternModel::FindLayerAtPoint(int32_t pieceId, const FPoint& point) const {
  if (m_data == nullptr) return 1;
  CRefList records;
  m_data->GetPieceLayerRecords(pieceId, records);
  double best = 999999;
  int32_t layer = 1;
  for (int i = 0; i < records.GetSize(); ++i) {
    auto* piece = static_cast<CLayerPiece*>(records.GetAt(i));
    if (piece == nullptr) continue;
    // The box is rebuilt first, so the test below does not depend on when it was last computed.
    piece->RecalcBoundingBox();
    const CBoundBox& box = piece->GetBox();
    if (box.IsEmpty() || !box.ContainsPoint(point, 0.001f)) continue;
    const double area = static_cast<double>(box.GetWidth()) * box.GetHeight();
    // A later box must be smaller by more than 0.1 square centimetres to take over, so among boxes
    // of nearly equal area the earlier record stays.
    if (area < best - 0.1) {
      best = area;
      layer = piece->m_layerNumber;
    }
  }
  return layer;
}

// Evaluates the text once for each checked piece in the shown list and collects those where the
// resulting point falls on the given one. Drawing state and formula are both switched to each
// piece on the way, so they have to be put back before returning; an early return from the loop
// would leave both on the wrong size.
int32_t CPatternModel::FindSizeOfPointFormula(CFormula* formula, CCommandContext* context, const char* text,
                                              const FPoint& point) const {
  if (m_data == nullptr || formula == nullptr || text == nullptr) return 0;
  const int16_t savedSize = g_drawState.GetCurrentSize();
  std::vector<int32_t> hits;
  for (int position = 1; position <= m_data->GetPieceTable().GetShownPieceCount(); ++position) {
    const int32_t piece = m_data->GetPieceTable().GetShownPieceId(position);
    if (!m_data->GetPieceTable().IsPieceChecked(piece)) continue;
    g_drawState.SetCurrentSize(static_cast<int16_t>(piece));
    formula->BindSize(context, piece);
    formula->EvaluateText(context, text, static_cast<int>(std::strlen(text)), 6);
    // A size in which the text cannot be evaluated is no match, and it does not stop the search in
    // the others.
    if (formula->GetLastError() != FormulaError::kNone) continue;
    const FPoint p = formula->GetResultPoint();
    // The tolerance holds for each axis separately, so a match lies within a square of 0.005 cm
    // either way and not within a circle.
    if (std::fabs(p.x - point.x) <= 0.005f && std::fabs(p.y - point.y) <= 0.005f) hits.push_back(piece);
  }
  g_drawState.SetCurrentSize(savedSize);
  formula->BindSize(context, savedSize);
  if (hits.empty()) return 0;
  // Several sizes can place the point at the same spot. With hits 3, 4 and 5, a master piece 4
  // gives 4; a master piece that is not among them gives the last hit, 5.
  if (hits.size() > 1 && std::find(hits.begin(), hits.end(), m_data->GetMasterPiece()) != hits.end())
    return m_data->GetMasterPiece();
  return hits.back();
}

// The count is that of the table's columns, so the indexes GetSizeColumnLabel accepts run from 0
// to the count minus 1.
int CPatternModel::GetSizeCount() const {
  if (m_data == nullptr) return 0;
  CLabeledTable table;
  m_data->GetSizeTable(table);
  int rows = 0, columns = 0;
  table.GetSize(&rows, &columns);
  return columns;
}

void CPatternModel::GetSizeColumnLabel(int index, char* buffer) const { CopyLabelPart(m_data, index, 0, buffer); }

void CPatternModel::GetSizeColumnSubLabel(int index, char* buffer) const { CopyLabelPart(m_data, index, 1, buffer); }

float CPatternModel::GetSizeTableValue(int column, int row) const {
  if (m_data == nullptr) return 0;
  CLabeledTable table;
  m_data->GetSizeTable(table);
  // Only the column is moved from counting at 0 to counting at 1; the row is passed on as given.
  return table.GetCell(row, column + 1);
}

int CPatternModel::GetSizeTableRow(int32_t pieceId) const {
  if (m_data == nullptr) return 0;
  const CPieceTable& pieces = m_data->GetPieceTable();
  const int position = pieces.GetPieceIndex(pieceId);
  // Position 0 means the table does not know the piece, and it is returned as row 0.
  if (position == 0) return 0;
  CLabeledTable table;
  m_data->GetSizeTable(table);
  int rows = 0;
  table.GetSize(&rows, nullptr);
  // With at least one row for each piece, the piece's position is its row.
  if (rows >= pieces.GetPieceCount()) return position;
  // Several garment pieces share the rows of their sizes: the second piece's sizes
  // would otherwise read past the table.
  const int parent = pieces.GetPieceParent(pieceId);
  // A piece with a parent is looked up in the parent's family, one without in its own. The place
  // in that family is the row: with 5 rows and 10 pieces, a piece at position 8 that is the third
  // member of its family gets row 3. A piece not found in the family falls back to its position.
  const int main = parent >= 1 ? parent : pieceId;
  for (int k = 1; k <= pieces.GetPieceFamilyCount(main); ++k)
    if (pieces.GetPieceFamilyMember(main, k) == pieceId) return k;
  return position;
}

// ---- elements and points

int CPatternModel::GetPieceElements(int32_t pieceId, CShapeRefList& list) const {
  list.Empty();
  return m_data != nullptr ? m_data->GetPieceElements(pieceId, list) : 0;
}

int CPatternModel::GetPieceElementsOnLayer(int32_t pieceId, int32_t layer, CShapeRefList& list) const {
  list.Empty();
  if (m_data == nullptr) return 0;
  CShapeRefList all;
  m_data->GetPieceElements(pieceId, all);
  for (int i = 0; i < all.GetSize(); ++i) {
    auto* instance = dynamic_cast<CPieceElement*>(all.GetAt(i));
    // Entries that are not piece elements are dropped by the cast, and an instance listed twice is
    // added once.
    if (instance != nullptr && instance->m_layerNumber == layer) list.AddUnique(instance);
  }
  return list.GetSize();
}

int CPatternModel::CollectElementsThroughPoint(int32_t pieceId, int32_t number, CIntArray& out) const {
  out.RemoveAll();
  FPoint p;
  // GetPointCoords reports success as 0. For an unresolved number the list has already been
  // emptied, so the caller does not see an earlier result.
  if (GetPointCoords(pieceId, number, &p) != 0) return 0;
  return CollectElementsAtPoint(pieceId, 0, p, out, 0);
}

int32_t CPatternModel::FindPointAt(int32_t pieceId, const FPoint& point) const {
  return m_data != nullptr ? m_data->GetPoints().FindPointAt(pieceId, point.x, point.y) : -1;
}

int CPatternModel::GetPointCoords(int32_t pieceId, int32_t number, FPoint* point) const {
  if (m_data == nullptr || point == nullptr) return 1;
  return m_data->GetPoints().GetPointCoords(pieceId, number, &point->x, &point->y);
}

void CPatternModel::DrawShapeGroup(CElementPainter* painter, const CShapeGroup& group, int16_t mode) {
  if (painter == nullptr) return;
  for (int i = 0; i < group.GetShapeCount(); ++i)
    if (CShape* shape = group.GetShape(i)) painter->DrawElements(shape, mode, nullptr);
}

// ---- picking

int16_t CPatternModel::PickPoints(int16_t windowMode, CElementPainter* elementPainter, const float rawBox[4],
                                  CGeoRef* result, int16_t* count) const {
  auto* painter = dynamic_cast<CDevicePainter*>(elementPainter);
  if (m_data == nullptr || painter == nullptr || rawBox == nullptr || result == nullptr) return 1;
  // The mouse may be dragged in either direction, so the corners are sorted first. A raw box 5, 8,
  // 2, 3 becomes 2, 3, 5, 8 with its centre at (3.5, 5.5), and distances in nearest mode are
  // measured from that centre.
  const float box[4] = {std::min(rawBox[0], rawBox[2]), std::min(rawBox[1], rawBox[3]), std::max(rawBox[0], rawBox[2]),
                        std::max(rawBox[1], rawBox[3])};
  const FPoint ref{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
  const int32_t current = g_drawState.GetCurrentSize();

  // The candidates, each the current size's instance.
  // One piece's instances are distinct; mapped from several pieces they repeat, so
  // only then is a repeat looked up (in a hash set, the list may be long).
  std::vector<const CPieceElement*> candidates;
  std::vector<int32_t> pieces;
  // In the mapped case the current size is hidden, so elements are gathered from the checked and
  // shown pieces and each is replaced by the current size's instance with the same element number.
  // Points are thus still looked up in the current size.
  const bool mapped = g_sysAttr.m_words[kWordAllShownPieces] != 0 && !m_data->GetPieceTable().IsPieceShown(current);
  if (!mapped) {
    pieces.push_back(current);
  } else {
    for (int position = 1; position <= m_data->GetPieceTable().GetShownPieceCount(); ++position) {
      const int32_t piece = m_data->GetPieceTable().GetShownPieceId(position);
      if (m_data->GetPieceTable().IsPieceChecked(piece) && m_data->GetPieceTable().IsPieceShown(piece)) pieces.push_back(piece);
    }
  }
  // Only an instance whose drawing meets the box takes part, so the pattern's pick
  // index may leave out those whose bounds lie outside it (the walk's order kept).
  // Mapped, the instance tested is the current size's: only the walk finds those.
  std::vector<CPieceElement*> instances;
  if (mapped || !m_data->GetPiecesElementsNear(pieces, box, GetMarkFlags(), instances))
    m_data->GetPiecesElements(pieces, instances);
  std::unordered_set<const CPieceElement*> mappedTaken;
  for (const CPieceElement* instance : instances) {
    if (mapped) {
      const CPieceElement* own = m_data->FindPieceElement(current, PackElementId(instance->m_elementNumber, current, 0));
      // An element number that is absent in the current size, or stands for another type there,
      // has no counterpart to pick.
      if (own == nullptr || own->GetType() != instance->GetType()) continue;
      instance = own;
    }
    if (!mapped || mappedTaken.insert(instance).second) candidates.push_back(instance);
  }

  painter->SetClipBox(box);
  // The mode is kept so that it can be put back after the loop. The loop leaves a candidate with
  // continue and not with return, and must stay so, or the painter would remain in clip mode 3.
  const int16_t savedMode = painter->GetClipMode();
  painter->EnableClipBox(3);
  std::vector<int32_t> points;
  std::vector<const CPieceElement*> highlighted;
  const CPieceElement* best = nullptr;
  int32_t bestPoint = 0;
  float bestDistance = 999999;
  for (const CPieceElement* c : candidates) {
    const int16_t type = c->GetType();
    if (c->GetLinkKind() == kLinkDerived || IsOnHiddenLayer(*m_data, *c)) continue;
    if (type == kGeomPieceInfo || type == kGeomFill || type == kGeomPicture || type == kGeomMarkChain) continue;
    // The draw call serves as the hit test here: its return value classes the element against the
    // clip box, and an element wholly outside or with nothing drawn is passed over.
    const int16_t inside = painter->DrawElements(const_cast<CPieceElement*>(c), 0, nullptr);
    if (inside == kClassNothing || inside == kClassOutside) continue;
    int32_t link1 = 0, link2 = 0;
    c->GetLinks(&link1, &link2);
    if (windowMode != 0) {
      // An element caught by the box gives only those of its end points that lie in the box
      // themselves. Link 0 means no point, and a point shared by two lines is entered once.
      for (int32_t link : {link1, link2}) {
        FPoint p;
        if (link != 0 && m_data->GetPoints().GetPointCoords(current, link, &p.x, &p.y) == 0 && InBox(box, p) &&
            std::find(points.begin(), points.end(), link) == points.end())
          points.push_back(link);
      }
      highlighted.push_back(c);
      int32_t* ids = nullptr;
      float* coords = nullptr;
      const int n = m_data->GetPoints().GetElementAttachedPoints(current, c->m_elementNumber, &ids, &coords);
      for (int k = 0; k < n; ++k)
        if (InBox(box, FPoint{coords[2 * k], coords[2 * k + 1]}) &&
            std::find(points.begin(), points.end(), ids[k]) == points.end())
          points.push_back(ids[k]);
      FreeMem(ids);
      FreeMem(coords);
      continue;
    }
    // Nearest mode: how far the element runs from the box's centre, and the point
    // it stands for.
    int16_t ptype = 0;
    HeapBlock<float> geometry;
    HeapBlock<void> second;
    if (c->CopyPoints(&ptype, geometry.out(), second.out()) != 0 || !geometry) continue;
    const float* g = geometry.get();
    float distance = 0;
    int32_t stands = 0;
    // At equal distances the second end is chosen, because the first must be strictly nearer.
    auto byEnd = [&](const FPoint& start, const FPoint& end, const FPoint& at) {
      return Distance(at, start) < Distance(at, end) ? link1 : link2;
    };
    switch (type) {
      case kGeomPoint:
      case kGeomTwoArmMark:
      case kGeomSymbol:
        distance = Distance(ref, FPoint{g[0], g[1]});
        stands = link1;
        break;
      case kGeomLine: {
        const FPoint ends[2] = {{g[0], g[1]}, {g[2], g[3]}};
        FPoint foot;
        // A line takes part in nearest mode only with both ends numbered, as either may have to
        // stand for it.
        if (FindNearestOnPolyline(ref.x, ref.y, ends, 2, &foot) == 0 || link1 == 0 || link2 == 0) continue;
        distance = Distance(ref, foot);
        stands = byEnd(ends[0], ends[1], foot);
        break;
      }
      case kGeomArc: {
        const FPoint centre{g[0], g[1]};
        // The stored angles are in degrees and the library functions need radians.
        const double a0 = g[3] * M_PI / 180, a1 = g[4] * M_PI / 180;
        const FPoint start{static_cast<float>(g[0] + g[2] * std::cos(a0)), static_cast<float>(g[1] + g[2] * std::sin(a0))};
        const FPoint end{static_cast<float>(g[0] + g[2] * std::cos(a1)), static_cast<float>(g[1] + g[2] * std::sin(a1))};
        // This is the distance to the full circle: with radius 10 and the box centre 12 from the
        // arc's centre it is 2. The swept part needs no check here, since the clip test has
        // already shown that the drawn arc meets the box.
        distance = std::fabs(Distance(ref, centre) - g[2]);
        stands = link1 != 0 && link2 != 0 ? byEnd(start, end, ref) : (link1 != 0 ? link1 : link2);
        break;
      }
      case kGeomSmoothCurve:
      case kGeomPolyline: {
        int16_t n = 0;
        // The point count stands at the front of the second block. Without that block n stays 0
        // and the element is skipped.
        if (second) std::memcpy(&n, second.get(), sizeof n);
        if (n < 2 || link1 == 0 || link2 == 0) continue;
        std::vector<FPoint> course(reinterpret_cast<const FPoint*>(g), reinterpret_cast<const FPoint*>(g) + n);
        if (type == kGeomSmoothCurve) {
          std::vector<FPoint> controls(reinterpret_cast<const FPoint*>(g), reinterpret_cast<const FPoint*>(g) + n + 1);
          // Room for 8 steps between neighbouring points plus the final one: 4 points give 3 * 8 +
          // 1 = 25. The course is then cut to the m points the call reports, so lengths are not
          // measured over unused zeros.
          course.assign(static_cast<size_t>(n - 1) * 8 + 1, FPoint{});
          int m = 0;
          if (SmoothCurve(3, controls.data(), n, course.data(), &m) != 0) continue;
          course.resize(static_cast<size_t>(m));
        }
        FPoint foot;
        float along = 0, total = 0;
        if (!FootAlong(course, ref, &foot, &along, &total)) continue;
        distance = Distance(ref, foot);
        // The nearer end is judged along the course and not straight across, which matters where a
        // curve bends back and its ends lie close together.
        stands = along < total / 2 ? link1 : link2;
        if (type == kGeomSmoothCurve) {
          // Points attached along the curve compete with its ends: the one whose own
          // place along the curve is nearest the foot's stands for the pick.
          HeapBlock<int32_t> ids;
          HeapBlock<float> coords;
          const int n = m_data->GetPoints().GetElementAttachedPoints(current, c->m_elementNumber, ids.out(), coords.out());
          if (n > 0 && ids && coords) {
            // The gap starts at the full length and only a smaller one replaces it. With length
            // 20, the foot at 9 and an attached point at 12, the gaps are 9, 11 and 3, so the
            // attached point stands for the pick.
            float bestGap = total;
            auto consider = [&](float position, int32_t id) {
              const float gap = std::fabs(position - along);
              if (gap < bestGap) {
                bestGap = gap;
                stands = id;
              }
            };
            stands = link1;
            consider(0, link1);
            consider(total, link2);
            for (int k = 0; k < n; ++k) {
              FPoint own;
              float position = 0, length = 0;
              if (FootAlong(course, FPoint{coords.get()[2 * k], coords.get()[2 * k + 1]}, &own, &position, &length))
                consider(position, ids.get()[k]);
            }
          }
        }
        break;
      }
      default:
        continue;
    }
    // A pick without a point number is of no use to the caller. At equal distance the earlier
    // candidate stays.
    if (stands == 0 || distance >= bestDistance) continue;
    bestDistance = distance;
    best = c;
    bestPoint = stands;
  }
  painter->EnableClipBox(savedMode);

  // Nearest mode hands over its single winner in the lists window mode fills, so the steps below
  // serve both.
  if (windowMode == 0 && best != nullptr) {
    points.assign(1, bestPoint);
    highlighted.assign(1, best);
  }
  std::vector<CGeoRef> tagged;
  for (int32_t number : points) {
    FPoint p;
    // Points attached along an element have no entry in the point table.
    int32_t element = 0;
    if (m_data->GetPoints().GetPointCoords(current, number, &p.x, &p.y) != 0 &&
        m_data->GetPoints().GetAttachedPoint(current, number, &p.x, &p.y, &element) != 0)
      continue;
    tagged.push_back(g_geometry.MakeTaggedPoint(1, &p, &p, 0, kPointTagHandle, number, nullptr));
    m_data->DrawPointLabel(painter, number, 5);
  }
  // The new points are joined to what the result already holds, and with no points the result
  // stays as it was. The cap keeps the size within the 16-bit parameter.
  if (!tagged.empty())
    *result = g_geometry.MakeComposite(*result, tagged.data(), static_cast<int16_t>(std::min<size_t>(tagged.size(), INT16_MAX)));
  // The count covers the whole result, including components it held before this pick.
  if (count != nullptr) *count = static_cast<int16_t>(CGeometryEngine::GetComponentCount(*result));
  for (const CPieceElement* c : highlighted) painter->DrawElements(const_cast<CPieceElement*>(c), 5, m_data);
  return 0;
}

// ---- the pickers' helpers outside the model class

bool IsOnHiddenLayer(const CPatternData& data, const CPieceElement& instance) {
  // A negative find means the layer is not among the working layers. With the filter off the first
  // test fails, so no instance counts as hidden.
  return g_sysAttr.m_words[kWordModule] == kFilterShownLayers && data.GetWorkingLayers().Find(instance.m_layerNumber) < 0;
}

int CollectVisibleElementsAtPoint(const CPatternModel& model, int32_t pieceId, const FPoint& point, CIntArray& out) {
  model.CollectElementsAtPoint(pieceId, 0, point, out, 0);
  const CPatternData* data = model.GetPatternData();
  if (data == nullptr || g_sysAttr.m_words[kWordModule] != kFilterShownLayers) return out.GetSize();
  // Going from the back, a removal shifts only entries that have already been tested; going
  // forward, the entry after a removed one would be skipped.
  for (int i = out.GetSize() - 1; i >= 0; --i) {
    const CPieceElement* instance = data->FindPieceElement(pieceId, PackElementId(out.GetAt(i), pieceId, 0));
    if (instance == nullptr || IsOnHiddenLayer(*data, *instance)) out.RemoveAt(i, 1);
  }
  return out.GetSize();
}

int16_t PickSpecialElementPoints(const CPatternModel& model, int16_t windowMode, CElementPainter* elementPainter,
                                 const float rawBox[4], CGeoRef* result, int16_t* count) {
  CPatternData* data = model.GetPatternData();
  auto* painter = dynamic_cast<CDevicePainter*>(elementPainter);
  if (data == nullptr || painter == nullptr || rawBox == nullptr || result == nullptr) return 1;
  struct Hit {
    int32_t number = 0;
    FPoint point;
    std::vector<float> chain;
  };
  std::vector<Hit> listed;
  // In any other size nothing is gathered, so the result is left alone, but the count is still
  // written and 0 returned.
  if (g_drawState.GetCurrentSize() == data->GetPieceTable().GetCurrentPiece()) {
    const float box[4] = {std::min(rawBox[0], rawBox[2]), std::min(rawBox[1], rawBox[3]),
                          std::max(rawBox[0], rawBox[2]), std::max(rawBox[1], rawBox[3])};
    const FPoint ref{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
    painter->SetClipBox(box);
    const int16_t savedMode = painter->GetClipMode();
    painter->EnableClipBox(3);
    Hit kept;
    float best = 999999;
    for (int i = 0; i < data->GetSpecialElementEdit().GetSpecialElementCount(); ++i) {
      Hit hit;
      hit.number = data->GetSpecialElementEdit().GetSpecialElementNumber(i);
      int16_t n = 0;
      // The chain is given its largest possible size before the call fills it, then cut to the n
      // points in use. Later code takes the point count from this length.
      hit.chain.assign(2 * CutRec::kMaxPoints, 0.0f);
      if (data->GetSpecialElementEdit().GetSpecialElementPoints(hit.number, &n, hit.chain.data()) != 0 || n < 1) continue;
      hit.chain.resize(2 * static_cast<size_t>(n));
      const int16_t inside = painter->DrawPrimitiveByType(kGeomPolyline, hit.chain.data(), &n);
      if (inside == kClassNothing || inside == kClassOutside) continue;
      const auto* chain = reinterpret_cast<const FPoint*>(hit.chain.data());
      FPoint foot;
      // A chain of one point has no foot. Window mode can still list it by that point, while
      // nearest mode passes it over.
      const bool hasFoot = n >= 2 && FindNearestOnPolyline(ref.x, ref.y, chain, n, &foot) != 0;
      if (windowMode != 0) {
        hit.point = hasFoot ? foot : (Distance(ref, chain[0]) <= Distance(ref, chain[n - 1]) ? chain[0] : chain[n - 1]);
        listed.push_back(std::move(hit));
      } else if (hasFoot && Distance(ref, foot) < best) {
        best = Distance(ref, foot);
        hit.point = foot;
        // The hit is moved away here, so its foot has to be stored before this line.
        kept = std::move(hit);
      }
    }
    painter->EnableClipBox(savedMode);
    if (windowMode != 0) {
      for (const Hit& hit : listed) data->DrawSpecialElement(painter, hit.number, 5);
    } else if (kept.number != 0) {
      // The kept chain is drawn in palette colour 5 as the highlight.
      const int16_t mode = painter->GetColourMode();
      const int32_t colour = painter->GetCurrentColour();
      painter->SetColourMode(-1);
      painter->SetCurrentColour(5);
      const int16_t n = static_cast<int16_t>(kept.chain.size() / 2);
      painter->DrawPrimitiveByType(kGeomPolyline, kept.chain.data(), &n);
      painter->SetColourMode(mode);
      painter->SetCurrentColour(colour);
      // The move comes after the drawing because it empties the chain. From here the single pick
      // goes through the same list as the window picks.
      listed.push_back(std::move(kept));
    }
  }
  std::vector<CGeoRef> tagged;
  for (const Hit& hit : listed) tagged.push_back(g_geometry.MakeTaggedPoint(1, &hit.point, &hit.point, 0, 1, hit.number, nullptr));
  if (!tagged.empty())
    *result = g_geometry.MakeComposite(*result, tagged.data(), static_cast<int16_t>(std::min<size_t>(tagged.size(), INT16_MAX)));
  if (count != nullptr) *count = static_cast<int16_t>(CGeometryEngine::GetComponentCount(*result));
  return 0;
}
