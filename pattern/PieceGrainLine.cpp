// CLayerPiece: the piece centre, the second outline rebuilt from the outline
// elements, and the automatic placement of grain lines; computed from the piece's
// elements in the pattern data with the plane geometry kernel.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/Memory.h"
#include "base/Outline.h"
#include "pattern/ElementPainter.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"

namespace {

constexpr int16_t kEraseColour = -4;
constexpr float kTestHalfLength = 100.0f;
constexpr float kDiagonal = 70.710678f;  // 100 / sqrt(2)
constexpr double kEndsMeet = 0.01;       // chained ends closer than this meet
constexpr float kArrowLength = 1.0f;
constexpr float kArrowTurn = -30.0f;

int32_t Unsigned(int32_t id) { return id < 0 ? -id : id; }

// The points the element's primitive gives an outline, taken backwards for a
// negative id; false when it has none.
bool OutlinePoints(const CPatternData& data, int32_t pieceId, int32_t id, std::vector<FPoint>& out) {
  CShape shape;
  if (data.GetElementShape(PackElementId(GetElementIdNumber(Unsigned(id)), pieceId, 0), shape) == 0) return false;
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || !points) return false;
  int16_t count = 0;
  if ((type == kGeomSmoothCurve || type == kGeomPolyline) && second) std::memcpy(&count, second.get(), sizeof count);
  CPointArray list;
  if (GetPrimitiveOutlinePoints(type, points.get(), count, &list) != 0) return false;
  const size_t first = out.size();
  for (int i = 0; i < list.GetSize(); ++i) out.push_back(list[i]);
  if (id < 0) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
  return true;
}

// Outline 1 of the layer piece as one polygon, consecutive repeats left out.
std::vector<FPoint> OutlinePolygon(const CPatternData& data, const CLayerPiece& piece) {
  CIntArray ids;
  piece.GetIdList(1, ids);
  std::vector<FPoint> all;
  for (int i = 0; i < ids.GetSize(); ++i) OutlinePoints(data, piece.m_pieceId, ids.GetAt(i), all);
  std::vector<FPoint> polygon;
  for (const FPoint& p : all)
    if (polygon.empty() || geom::Dist(polygon.back(), p) >= kEndsMeet) polygon.push_back(p);
  if (polygon.size() > 1 && geom::Dist(polygon.front(), polygon.back()) < kEndsMeet) polygon.pop_back();
  return polygon;
}

FPoint Along(const FPoint& from, const FPoint& to, double distance) {
  const double length = geom::Dist(from, to);
  if (length <= 0) return from;
  return geom::MakePoint(from.x + (to.x - from.x) * distance / length, from.y + (to.y - from.y) * distance / length);
}

// The test line of a grain direction through the centre c at offset d; false for a
// direction that places nothing (0, above 6, or 5 and 6 without a grain line).
bool TestLine(int16_t direction, const FPoint& c, float d, const float* grain, FPoint* a, FPoint* b) {
  switch (direction) {
    case 1: *a = {c.x - kTestHalfLength, c.y + d}; *b = {c.x + kTestHalfLength, c.y + d}; return true;
    case 2: *a = {c.x + d, c.y - kTestHalfLength}; *b = {c.x + d, c.y + kTestHalfLength}; return true;
    case 3: *a = {c.x - kDiagonal, c.y - kDiagonal}; *b = {c.x + kDiagonal, c.y + kDiagonal}; return true;
    case 4: *a = {c.x + kDiagonal, c.y - kDiagonal}; *b = {c.x - kDiagonal, c.y + kDiagonal}; return true;
    case 5:
    case 6: {
      const FPoint g0{grain[0], grain[1]}, g1{grain[2], grain[3]};
      const double length = geom::Dist(g0, g1);
      if (!(length > 0)) return false;
      const double ux = (g1.x - g0.x) / length, uy = (g1.y - g0.y) / length;
      // The offset copy lies on the left of the grain direction for a positive d.
      const double ox = std::fabs(d) >= 0.01f ? -uy * d : 0, oy = std::fabs(d) >= 0.01f ? ux * d : 0;
      *a = geom::MakePoint(c.x - ux * kTestHalfLength + ox, c.y - uy * kTestHalfLength + oy);
      *b = geom::MakePoint(c.x + ux * kTestHalfLength + ox, c.y + uy * kTestHalfLength + oy);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

void CLayerPiece::CalcCenter(const CPatternData& data) {
  const std::vector<FPoint> polygon = OutlinePolygon(data, *this);
  FPoint centre{};
  if (CalcPolygonCentroid(polygon.data(), static_cast<int>(polygon.size()), &centre) == 0) m_centre = centre;
}

void CLayerPiece::RebuildSecondOutline(CPatternData& data) {
  // The outline elements and the neighbours their link records name, each once.
  std::vector<int32_t> numbers;
  auto collect = [&](int32_t id) {
    const int32_t number = GetElementIdNumber(Unsigned(id));
    if (id == 0 || number == 0 || std::find(numbers.begin(), numbers.end(), number) != numbers.end()) return;
    CShape shape;
    if (data.GetElementShape(PackElementId(number, m_pieceId, 0), shape) != 0) numbers.push_back(number);
  };
  for (int i = 0; i < GetShapeCount(); ++i) {
    const CPieceElement* shape = GetShapeAt(i);
    if (shape == nullptr || shape->GetLinkKind() != kLinkOutline) continue;
    collect(shape->m_elementNumber);
    HeapBlock<void> link;
    if (shape->GetLink(link.out()) != kLinkOutline || !link) continue;
    const uint8_t* rec = static_cast<const uint8_t*>(link.get());
    for (size_t at : {size_t{4}, size_t{8}, size_t{12}, size_t{16}}) collect(RecI32(rec, at));
  }

  // Ends of each element, then a chain grown at both ends from the first one.
  struct Piece {
    int32_t number;
    FPoint first, last;
    bool used;
  };
  std::vector<Piece> pieces;
  for (int32_t number : numbers) {
    std::vector<FPoint> points;
    if (OutlinePoints(data, m_pieceId, number, points) && points.size() >= 2)
      pieces.push_back({number, points.front(), points.back(), false});
  }
  if (pieces.size() < 2) return;
  std::vector<int32_t> chain{pieces[0].number};
  pieces[0].used = true;
  FPoint head = pieces[0].first, tail = pieces[0].last;
  for (bool grew = true; grew;) {
    grew = false;
    for (Piece& p : pieces) {
      if (p.used) continue;
      if (geom::Dist(tail, p.first) < kEndsMeet || geom::Dist(tail, p.last) < kEndsMeet) {
        const bool reversed = geom::Dist(tail, p.first) >= kEndsMeet;
        chain.push_back(reversed ? -p.number : p.number);
        tail = reversed ? p.first : p.last;
      } else if (geom::Dist(head, p.last) < kEndsMeet || geom::Dist(head, p.first) < kEndsMeet) {
        const bool reversed = geom::Dist(head, p.last) >= kEndsMeet;
        chain.insert(chain.begin(), reversed ? -p.number : p.number);
        head = reversed ? p.last : p.first;
      } else {
        continue;
      }
      p.used = true;
      grew = true;
    }
  }
  if (chain.size() < 2) return;
  CIntArray list;
  for (int32_t id : chain) list.Add(id);
  data.SetLayerPieceList(m_pieceId, m_layerNumber, 2, list);
}

void CLayerPiece::UpdateGrainLine(CPatternData& data, CElementPainter* painter) {
  CalcCenter(data);
  const FPoint c = m_centre;
  const std::vector<FPoint> polygon = OutlinePolygon(data, *this);
  const bool shown = data.GetPieceTable().IsPieceShown(m_pieceId);

  std::vector<int32_t> infos;
  for (int i = 0; i < GetShapeCount(); ++i)
    if (const CPieceElement* shape = GetShapeAt(i); shape != nullptr && shape->GetType() == kGeomPieceInfo)
      infos.push_back(shape->m_elementNumber);
  for (int32_t number : infos) {
    CPieceElement* info = data.FindPieceElement(m_pieceId, number);
    const uint8_t* rec = info != nullptr ? static_cast<const uint8_t*>(info->GetGeomDataPtr()) : nullptr;
    if (rec == nullptr || rec[PieceRec::kPlacement] != 0) continue;
    float grain[6] = {};
    info->GetPoints(grain);
    FPoint a{}, b{};
    if (!TestLine(RecI16(rec, PieceRec::kDirection), c, RecF32(rec, PieceRec::kGrainOffset), grain, &a, &b)) continue;
    // The part of the test line inside the outline, the longest when it is cut in
    // several; the whole line without an outline to cut it.
    FPoint s0 = a, s1 = b;
    ClipSegmentToPolygon(a, b, polygon.data(), static_cast<int>(polygon.size()), &s0, &s1);

    const int16_t rule = RecI16(rec, PieceRec::kLengthRule);
    const float value = RecF32(rec, PieceRec::kLength);
    const double spanLength = geom::Dist(s0, s1);
    FPoint start = s0, end = s1;
    if (rule == 1 || rule == 2) {
      const double length = rule == 1 ? spanLength * value : value;
      const FPoint middle = geom::MakePoint((s0.x + s1.x) / 2.0, (s0.y + s1.y) / 2.0);
      start = Along(middle, s0, length / 2);
      end = Along(middle, s1, length / 2);
    } else if (rule != 0) {
      continue;  // no ends are defined for other rules
    }
    FPoint arrow{};
    RotatePoint(end, kArrowTurn, Along(end, start, kArrowLength), &arrow);

    if (shown && painter != nullptr) painter->DrawElements(info, kEraseColour, &data);
    CShape placed;
    placed.CopyFrom(*info);
    const float points[6] = {start.x, start.y, end.x, end.y, arrow.x, arrow.y};
    if (placed.SetGeometry(kGeomPieceInfo, points, rec) != 0) continue;
    data.ModifyElement(m_pieceId, PackElementId(number, m_pieceId, 0), placed);
    if (shown && painter != nullptr)
      if (CPieceElement* now = data.FindPieceElement(m_pieceId, number)) painter->DrawElements(now, 0, &data);
  }
}
