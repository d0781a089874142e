// The mark tool: symbols placed at points and along paths in every size, turned toward
// a direction point, and placed symbols given another symbol.
#include "tools/text/MarkTool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "draw/SymbolLibrary.h"
#include "geometry/EngineModelPort.h"
#include "pattern/ElementPainter.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/modify/ModifyTool.h"
#include "tools/text/TextTool.h"

CMarkTool g_markTool;

namespace {

using namespace SymbolParams;

constexpr float kLeastDistance = 0.001f;
// A direction point this near the path turns the symbol nowhere.
constexpr float kOnPath = 0.03f;
constexpr float kTurnArm = 2.0f;
// The style word a system symbol's shape carries after its line-style code.
constexpr int16_t kSystemSymbolStyle = 88;
// Half the step along the path over which its direction at a symbol is taken.
constexpr float kDirectionStep = 0.01f;

CGeoRef Pt(const FPoint& p) { return g_geometry.MakePoint(&p.x, &p.y); }

bool LoadSymbol(CSymbolItem& symbol, const char* name, int16_t library) {
  symbol.SetName(name);
  return symbol.LoadSymbolLibrary(library == 0 ? CSymbolItem::kKindSystem
                                  : library == 2 ? CSymbolItem::kKindByHeight
                                                 : CSymbolItem::kKindUser) == 0;
}

// The symbol at its size: a user symbol is drawn to it, a system symbol only records it.
void SizeSymbol(const CSymbolItem& loaded, float size, CSymbolItem& out) {
  out.CopyFrom(loaded);
  if (loaded.m_kind != CSymbolItem::kKindSystem) out.ScaleToSize(size);
}

// The path's direction at distance d from its start end, in degrees: the chord over a
// short step either side (the step kept inside the path).
float PathAngle(const CGeoRef& path, const CGeoRef& start, float d, float length) {
  float a = std::max(0.0f, d - kDirectionStep), b = std::min(length, d + kDirectionStep);
  FPoint p, q;
  if (!ExpandPoint(g_geometry.PointAtDistance(path, &a, start), &p) ||
      !ExpandPoint(g_geometry.PointAtDistance(path, &b, start), &q))
    return 0;
  return std::atan2(q.y - p.y, q.x - p.x) * 57.295776f;
}

// Where one symbol goes and how it is drawn.
struct Placed {
  FPoint at;
  float size = 0;
  FPoint direction;
};

}  // namespace

std::vector<uint8_t> SymbolElementRecord(const CSymbolItem& symbol, float size, const FPoint& direction) {
  using namespace SymbolRec;
  std::vector<uint8_t> out(SymbolRec::kSize, 0);
  uint8_t* rec = out.data();
  const bool system = symbol.m_kind == CSymbolItem::kKindSystem;
  RecSetI16(rec, kSetMarker, 1);
  RecSetF32(rec, kVector, direction.x);
  RecSetF32(rec, kVector + 4, direction.y);
  RecSetF32(rec, kSizeValue, size);
  rec[kStyle] = symbol.m_kind;
  rec[kOption15] = symbol.m_attributes[0];
  rec[kOption16] = symbol.m_attributes[1];
  rec[kOption17] = symbol.m_attributes[2];
  const int room = system ? static_cast<int>(kMaxMarks) : static_cast<int>(kMaxElements);
  const int count = std::clamp<int>(symbol.m_count, 0, room);
  RecSetI16(rec, SymbolRec::kCount, static_cast<int16_t>(count));
  for (int i = 0; i < count; ++i) {
    if (system)
      std::memcpy(rec + kMarks + kMarkSize * static_cast<size_t>(i), symbol.m_records[i], kMarkSize);
    else
      symbol.m_primitives[i].ToBytes(rec + kElements + COutputPrimitive::kSize * static_cast<size_t>(i));
  }
  return out;
}

std::vector<float> SymbolDistances(const uint8_t* record, float length) {
  std::vector<float> out;
  if (RecI16(record, kSpacing) == 0) {
    int n = 0;
    for (int i = 0; i < kMaxPositions; ++i)
      if (std::fabs(RecF32(record, kDistances + 4 * static_cast<size_t>(i))) > kLeastDistance) n = i + 1;
    float sum = 0;
    for (int i = 0; i < n; ++i) {
      sum += RecF32(record, kDistances + 4 * static_cast<size_t>(i));
      out.push_back(sum);
    }
    return out;
  }
  // More than the record's room of symbols is not placed: the count stops at 24.
  const int n = std::min<int>(RecI16(record, kCount), kMaxPositions);
  if (n == 1) out.push_back(length);
  for (int i = 0; n > 1 && i < n; ++i) out.push_back(i == n - 1 ? length : static_cast<float>(i) * length / static_cast<float>(n - 1));
  return out;
}

int16_t CMarkTool::PlaceSymbols(CGeoRef* result, CToolController& c, const uint8_t* record, CGeoRef place,
                                CGeoRef direction, CGeoRef range) {
  if (result != nullptr) *result = CGeoRef{};
  if (record == nullptr) return 1;
  const int16_t library = RecI16(record, kLibrary);
  const int16_t placement = RecI16(record, kPlacement);
  const std::string name(reinterpret_cast<const char*>(record + kName), RecTextLen(record, kName, kNameRoom - 2));
  CSymbolItem loaded;
  // A symbol that cannot be read would be placed as an empty mark nobody sees.
  if (name.empty() || !LoadSymbol(loaded, name.c_str(), library)) return 1;
  const bool system = loaded.m_kind == CSymbolItem::kKindSystem;
  const bool directional = loaded.m_attributes[2] != 0 && library != 2;
  const auto sizeAt = [&](int i) { return RecF32(record, kSizes + 4 * static_cast<size_t>(std::clamp(i, 0, kMaxPositions - 1))); };

  const int32_t layer = g_drawState.GetCurrentLayer();
  std::vector<int32_t> numbers;  // the j-th symbol's number in every size
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    const CGeoRef at = PieceInput(place, k);
    if (k == 1) g_drawState.SetCurrentLayer(LayerOfPoints(c, at));
    const std::vector<FPoint> points = PointsIn(at);
    FPoint toward;
    const bool hasToward = directional && ExpandPoint(g_geometry.GetComponents(PieceInput(direction, k), 1, 1), &toward);
    std::vector<Placed> placed;
    if (library == 2) {
      if (points.size() == 2) placed.push_back({points[0], sizeAt(0), {points[1].x - points[0].x, points[1].y - points[0].y}});
    } else if (placement == 0) {
      for (const FPoint& p : points) {
        FPoint v;
        if (hasToward) {
          v = {toward.x - p.x, toward.y - p.y};
          const float length = std::hypot(v.x, v.y);
          if (!system) v = length > 0 ? FPoint{v.x / length, v.y / length} : FPoint{};
        }
        placed.push_back({p, sizeAt(0), v});
      }
    } else if (placement == 1 || placement == 2) {
      CGeoRef path, start;
      if (placement == 1 && points.size() == 2) {
        path = g_geometry.MakeLineXY(&points[0].x, &points[0].y, &points[1].x, &points[1].y);
        start = Pt(points[0]);
      } else if (placement == 2) {
        const int32_t id = PickedId(g_geometry.GetComponents(PieceSlot(place, k, piece), 1, 1));
        const CGeoRef element = id != 0 ? g_geometry.CloneElement(StoredElement(c, id)) : CGeoRef{};
        const std::vector<FPoint> ends = PointsIn(PieceInput(range, k));
        if (!element.IsEmpty() && ends.size() == 2) {
          const CGeoRef q1 = Pt(ends[0]), q2 = Pt(ends[1]);
          path = g_geometry.GetSubElement(element, q1, q1, q2, q2);
          start = q1;
        }
      }
      if (!path.IsEmpty()) {
        const float length = g_geometry.GetLength(path);
        const std::vector<float> distances = SymbolDistances(record, length);
        const bool bySpacing = RecI16(record, kSpacing) == 0;
        for (size_t i = 0; i < distances.size(); ++i) {
          float d = distances[i];
          FPoint p;
          if (!ExpandPoint(g_geometry.PointAtDistance(path, &d, start), &p)) continue;
          FPoint v;
          if (hasToward) {
            const float angle = PathAngle(path, start, d, length) / 57.295776f;
            const FPoint u{std::cos(angle), std::sin(angle)};
            const float side = u.x * (toward.y - p.y) - u.y * (toward.x - p.x);
            if (std::fabs(side) > kOnPath) {
              // A quarter turn toward the direction point's side, two long.
              const float turn = angle + (side > 0 ? 1.5707964f : -1.5707964f);
              v = {kTurnArm * std::cos(turn), kTurnArm * std::sin(turn)};
            }
          }
          placed.push_back({p, sizeAt(bySpacing ? static_cast<int>(i) : 0), v});
        }
      }
    }
    for (size_t j = 0; j < placed.size(); ++j) {
      CSymbolItem sized;
      SizeSymbol(loaded, placed[j].size, sized);
      const std::vector<uint8_t> rec = SymbolElementRecord(sized, placed[j].size, placed[j].direction);
      const float point[2] = {placed[j].at.x, placed[j].at.y};
      CShape shape;
      if (shape.SetGeometry(kGeomSymbol, point, rec.data()) != 0) continue;
      c.ApplyCurrentLineStyle(shape);
      if (system) shape.m_markKind = kSystemSymbolStyle;
      // The j-th symbol of each size is one element; symbols beyond those of the sizes
      // before take fresh numbers, which the later sizes then share.
      const int32_t number = j < numbers.size() ? numbers[j] : 0;
      const int32_t id = c.InsertElement(0, number, PackElementId(g_drawState.GetCurrentLayer(), piece, 0), shape);
      if (id < 1) continue;
      if (j >= numbers.size()) numbers.push_back(GetElementIdNumber(id));
      if (c.GetPainter() != nullptr && c.IsCurrentPieceShown()) c.GetPainter()->DrawShape(&shape, 0, c.GetPatternData());
    }
    sizes.Leave();
  }
  g_drawState.SetCurrentLayer(layer);
  return 0;
}

int16_t CMarkTool::ReplaceSymbols(CToolController& c, int16_t library, CGeoRef picked, const char* name, float size) {
  CSymbolItem loaded;
  if (name == nullptr || name[0] == '\0' || !LoadSymbol(loaded, name, library == 0 ? 0 : 1)) return 1;
  CSymbolItem sized;
  SizeSymbol(loaded, size, sized);
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    const CGeoRef picks = PieceSlot(picked, k, piece);
    const uint16_t n = CGeometryEngine::GetComponentCount(picks);
    for (uint16_t i = 1; i <= n; ++i) {
      const int32_t id = PickedId(g_geometry.GetComponents(picks, i, i));
      CShape shape;
      // Only placed symbols take another symbol: any other element keeps its own.
      if (id == 0 || c.GetElement(id, shape) == 0 || shape.GetType() != kGeomSymbol) continue;
      float point[2] = {};
      shape.GetPoints(point);
      const auto* old = static_cast<const uint8_t*>(shape.GetGeomDataPtr());
      // The direction the symbol was turned to stays.
      const FPoint direction = old != nullptr ? FPoint{RecF32(old, SymbolRec::kVector), RecF32(old, SymbolRec::kVector + 4)}
                                              : FPoint{};
      const std::vector<uint8_t> rec = SymbolElementRecord(sized, size, direction);
      if (c.GetPainter() != nullptr && c.IsCurrentPieceShown()) c.GetPainter()->DrawShape(&shape, -4, c.GetPatternData());
      if (shape.SetGeometry(kGeomSymbol, point, rec.data()) != 0) continue;
      c.UpdateElement(kUpdateGeomData, id, shape);
    }
    sizes.Leave();
  }
  return 0;
}
