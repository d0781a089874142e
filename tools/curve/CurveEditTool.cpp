// The curve edit tool object, the row of editable points its commands share, and the
// merge commands.
#include "tools/curve/CurveEditTool.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "base/ElementGeom.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "control/StudioPatternModel.h"
#include "control/ToolGeometry.h"
#include "formula/ParamPatternModel.h"
#include "formula/CommandScript.h"
#include "formula/ConstructionRecords.h"
#include "formula/HistoryStep.h"
#include "formula/RecordSupport.h"
#include "formula/StepStack.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/piece/SeamElements.h"
#include "tools/piece/SeamLinks.h"

CCurveEditTool g_curveEditTool;

namespace {

constexpr int16_t kEraseColour = -1;
constexpr int16_t kOwnColour = 0;
constexpr float kCutMargin = 0.05f;  // beyond the 0.02 within which the smoothing merges points

float Dist(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The point at distance t along e from its stored start.
FPoint AlongFromStart(const CGeoRef& e, float t) {
  return PointOfRef(g_geometry.PointAtDistance(e, &t, g_geometry.GetStartPoint(e)));
}

}  // namespace

RowSlots MergeRowSlots(int16_t mode) {
  switch (mode / 10) {
    case 0:
    case 1: return {6, 4, 5};
    case 2: return {10, 8, 9};
    default: return {11, 9, 10};
  }
}

// ---- the row of editable points

std::vector<FPoint> RowPoints(const CGeoRef& row) {
  std::vector<FPoint> out;
  const int n = CGeometryEngine::GetComponentCount(row);
  for (int i = 1; i <= n; ++i) {
    FPoint p;
    if (ExpandPoint(g_geometry.GetComponents(row, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), &p))
      out.push_back(p);
  }
  return out;
}

std::vector<FPoint> DivisionPoints(const CGeoRef& e, int n) {
  // The engine hands the division back as the line or curve through its points.
  CGeoRef through;
  g_geometry.DivideIntoPoints(e, static_cast<int16_t>(n), &through);
  CExpansion x;
  g_geometry.Expand(through, x);
  if (!x.HasArrays()) return {};
  if (x.kind == kGeomLine) {
    const float* f = x.points;
    const SegmentRecord s{f[0], f[1], f[2], f[3], f[4]};
    return {s.Start(), s.End()};
  }
  const auto* p = reinterpret_cast<const FPoint*>(x.points);
  return std::vector<FPoint>(p, p + (x.kind == kGeomSmoothCurve ? x.CountWord() : 0));
}

CGeoRef RowRef(const std::vector<FPoint>& points) {
  std::vector<CGeoRef> refs;
  refs.reserve(points.size());
  for (const FPoint& p : points) refs.push_back(g_geometry.MakePoint(&p.x, &p.y));
  return refs.empty() ? CGeoRef{} : g_geometry.MakeCompositeFromArray(refs.data(), static_cast<int16_t>(refs.size()));
}

void OfferRow(CToolController& c, int slot, const std::vector<FPoint>& points) { OfferRowOf(c, slot, RowRef(points)); }

void OfferRowOf(CToolController& c, int slot, const CGeoRef& row) {
  CCommandScript* script = c.GetCurrentScript();
  if (script == nullptr || slot < 1 || slot > CCommandScript::kPickedRoom) return;
  CElementPainter* painter = c.IsCurrentPieceShown() ? c.GetPainter() : nullptr;
  // The records are drawn inverting: drawing the old offer again takes it off.
  if (painter != nullptr && script->GetShapeCount() > 0) script->DrawShapes(painter, 0);
  script->FreeShapes();
  script->m_pickedFirst[slot - 1] = row;
  const std::vector<FPoint> points = RowPoints(row);
  if (points.size() < 2 || script->SetShape(kGeomPolyline, static_cast<int16_t>(points.size()), points.data()) != 0)
    return;
  if (painter != nullptr) script->DrawShapes(painter, 1);
}

bool MoveRowPoint(CToolController& c, const RowSlots& slots) {
  CCommandScript* script = c.GetCurrentScript();
  if (script == nullptr || slots.row < 1 || slots.row > CCommandScript::kPickedRoom) return false;
  FPoint from, to;
  if (!ExpandPoint(g_geometry.GetComponents(script->m_pickedFirst[slots.pick - 1], 1, 1), &from) ||
      !ExpandPoint(g_geometry.GetComponents(script->m_pickedFirst[slots.target - 1], 1, 1), &to))
    return false;
  // The row's own references are kept, so that a point placed by a snap (on an end,
  // a middle, a crossing) keeps the tag that names what it was placed on.
  const CGeoRef offered = script->m_pickedFirst[slots.row - 1];
  std::vector<CGeoRef> row;
  std::vector<FPoint> at;
  for (int i = 1; i <= CGeometryEngine::GetComponentCount(offered); ++i) {
    const CGeoRef r = g_geometry.GetComponents(offered, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    FPoint p;
    if (!ExpandPoint(r, &p)) continue;
    row.push_back(r);
    at.push_back(p);
  }
  if (row.empty()) return false;
  size_t nearest = 0;
  for (size_t i = 1; i < at.size(); ++i)
    if (Dist(at[i], from) < Dist(at[nearest], from)) nearest = i;
  row[nearest] = g_geometry.GetComponents(script->m_pickedFirst[slots.target - 1], 1, 1);
  OfferRowOf(c, slots.row, g_geometry.MakeCompositeFromArray(row.data(), static_cast<int16_t>(row.size())));
  return true;
}

void EraseRow(CToolController& c) {
  CCommandScript* script = c.GetCurrentScript();
  if (script == nullptr || script->GetShapeCount() == 0) return;
  if (c.IsCurrentPieceShown() && c.GetPainter() != nullptr) script->DrawShapes(c.GetPainter(), 0);
  script->FreeShapes();
}

bool WriteGeometry(CToolController& c, int32_t id, const CGeoRef& g) {
  CShape shape;
  if (id <= 0 || g.IsEmpty() || c.GetElement(id, shape) == 0) return false;
  const int16_t type = shape.GetType();
  // An element without a shape is no place to put geometry.
  if (type == -1 || type == kGeomEmpty) return false;
  CShape changed;
  c.GetElement(id, changed);
  if (g_geometry.StoreIntoShape(g, changed) != 0) return false;
  const bool shown = c.IsCurrentPieceShown();
  if (shown) c.DrawShapeInView(shape, kEraseColour);
  if (shown) c.DrawShapeInView(changed, kOwnColour);
  c.UpdateElement(kUpdateGeometry, id, changed);
  return true;
}

namespace {

// The link's two ends exchanged, as the element now runs the other way: widths,
// neighbours, corner types and their values change ends, the allowance keeps its
// side of the piece (so the side word turns), and both ends are to be built again.
void MirrorEdgeLink(CSeamEdgeLink& link) {
  for (int end = 0; end < 2; ++end) link.buildState[end] = kSeamBuildAll;
  std::swap(link.width[0], link.width[1]);
  std::swap(link.neighbour[0], link.neighbour[1]);
  std::swap(link.cornerType[0], link.cornerType[1]);
  std::swap(link.param1[0], link.param1[1]);
  std::swap(link.second[0], link.second[1]);
  link.offsetSide = static_cast<int16_t>(-link.offsetSide);
}

}  // namespace

bool WriteShare(CToolController& c, int32_t id, const CGeoRef& g) {
  FPoint oldStart, oldEnd;
  const bool hadEnds = c.GetModel() != nullptr && ElementEnds(*c.GetModel(), id, &oldStart, &oldEnd);
  if (!WriteGeometry(c, id, g)) return false;
  CGeoRef r1, r2;
  FPoint start, end;
  g_geometry.GetEndPoints(g, &r1, &r2, &start, &end);
  const bool reversed =
      hadEnds && Dist(start, oldEnd) + Dist(end, oldStart) < Dist(start, oldStart) + Dist(end, oldEnd);
  CShape shape;
  CSeamEdgeLink link;
  if (!reversed || c.GetElement(id, shape) == 0 || !ReadEdgeLinkOf(shape, link)) return true;
  MirrorEdgeLink(link);
  WriteEdgeLink(*c.GetModel(), id, shape, link);
  // What depends on the edge (its notches, symbols, fills) is written again, so the
  // model and the view follow the turned link.
  auto* param = dynamic_cast<CParamPatternModel*>(c.GetModel());
  if (param == nullptr) return true;
  CIntArray related;
  param->CollectRelatedElements(kRelatedAll, id, related);
  const bool shown = c.IsCurrentPieceShown();
  for (int i = 0; i < related.GetSize(); ++i) {
    const int32_t other = PackElementId(related.GetAt(i), GetElementIdPiece(id), 0);
    CShape r;
    if (other == id || c.GetElement(other, r) == 0 || r.GetType() < 0) continue;
    if (shown) c.DrawShapeInView(r, kEraseColour);
    c.UpdateElement(kUpdateGeomData, other, r);
    if (shown) c.DrawShapeInView(r, kOwnColour);
  }
  return true;
}

void FitPoints(const FPoint& a, const FPoint& b, const FPoint& c, const FPoint& d, std::vector<FPoint>& points) {
  if (points.empty()) return;
  const int16_t count = static_cast<int16_t>(points.size());
  TransformElementGeometry(5, 2, &a.x, &b.x, &c.x, &d.x, kGeomPolyline, &points[0].x,
                           const_cast<int16_t*>(&count));
}

bool IsPlainEntryName(const std::string& name) {
  if (name.empty() || name.size() > 240 || name == "." || name == "..") return false;
  for (char ch : name)
    if (ch == '/' || ch == '\\' || ch == ':' || ch == '\0') return false;
  return true;
}

// ---- merging

namespace {

struct Chain {
  std::vector<int32_t> ids;       // the picked elements in this piece
  std::vector<CGeoRef> parts;     // their geometry, as stored
  std::vector<FPoint> offsets;    // what each part was moved by to join the chain
  CGeoRef joined;                 // the moved copies, end to end
};

// The picks of input 1 as this piece has them; with `move` each later part moved so
// that its start meets the previous part's end. Empty when a pick is missing here.
Chain BuildChain(CToolController& c, const CGeoRef& picks, int k, int32_t piece, bool move) {
  Chain chain;
  const CGeoRef elements = PickedElements(PieceInput(picks, k));
  const int n = CGeometryEngine::GetComponentCount(elements);
  FPoint summed{0, 0};
  std::vector<CGeoRef> copies;
  for (int j = 1; j <= n; ++j) {
    int32_t id = 0;
    const CGeoRef e = PieceElement(c, elements, 1, j, piece, &id);
    if (id == 0 || e.IsEmpty()) return {};
    if (move && j > 1) {
      const CGeoRef& previous = chain.parts.back();
      const FPoint end = AlongFromStart(previous, g_geometry.GetLength(previous));
      const FPoint start = AlongFromStart(e, 0);
      summed = {summed.x + end.x - start.x, summed.y + end.y - start.y};
    }
    CGeoRef copy = g_geometry.CloneElement(e);
    if (summed.x != 0 || summed.y != 0) g_geometry.MoveElementInPlace(0, 0, summed.x, summed.y, &copy);
    chain.ids.push_back(id);
    chain.parts.push_back(e);
    chain.offsets.push_back(summed);
    copies.push_back(copy);
  }
  if (copies.empty()) return {};
  chain.joined = g_geometry.MakeCompositeFromArray(copies.data(), static_cast<int16_t>(copies.size()));
  return chain;
}

// The distance along a polyline to the foot nearest p.
float AlongPolyline(const std::vector<FPoint>& course, const FPoint& p) {
  float best = INFINITY, at = 0, walked = 0;
  for (size_t i = 0; i + 1 < course.size(); ++i) {
    const FPoint a = course[i], b = course[i + 1];
    const float dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy, l = std::sqrt(l2);
    const float t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0f, 1.0f) : 0;
    const float d = Dist(p, {a.x + t * dx, a.y + t * dy});
    if (d < best) best = d, at = walked + t * l;
    walked += l;
  }
  return at;
}

// How far along the chain each pick ends (the last: the chain's length), measured
// on the curve through the row of `n` points the chain offers, the row as it is
// before editing. The merged curve is made through a row the same way, so both
// lengths come from courses of one fineness; a pick's own course is coarser, and its
// length taken there would put the cut off the junction by the difference.
std::vector<float> JunctionDistances(const Chain& chain, size_t n) {
  std::vector<float> own;
  float summed = 0;
  for (const CGeoRef& part : chain.parts) own.push_back(summed += g_geometry.GetLength(part));
  const std::vector<FPoint> offered = DivisionPoints(chain.joined, static_cast<int>(n));
  if (offered.size() < 2 || chain.parts.size() < 2) return own;
  const std::vector<FPoint> course = ComponentVertices(g_geometry, g_geometry.MakeCurveFromPoints(RowRef(offered)));
  std::vector<float> along;
  for (size_t j = 0; j + 1 < chain.parts.size(); ++j) {
    const CGeoRef& part = chain.parts[j];
    const FPoint end = AlongFromStart(part, g_geometry.GetLength(part));
    along.push_back(AlongPolyline(course, {end.x + chain.offsets[j].x, end.y + chain.offsets[j].y}));
  }
  float length = 0;
  for (size_t i = 0; i + 1 < course.size(); ++i) length += Dist(course[i], course[i + 1]);
  along.push_back(length);
  // A junction out of order (a chain that folds back on itself) leaves the picks'
  // own lengths to place the cuts.
  for (size_t j = 0; j < along.size(); ++j)
    if (!(along[j] > (j == 0 ? 0 : along[j - 1]))) return own;
  return along;
}

// Where another element of the piece passes through the junction of picks j and
// j + 1 (as pick j lies), cut j goes where the new curve, moved back into pick j's
// place, crosses the first such element; a crossing that is no point, or one that
// would not lie between the cuts beside it, leaves the proportional cut.
void CutAtCrossings(CToolController& c, int32_t piece, const Chain& chain, const CGeoRef& curve,
                    std::vector<float>& cuts) {
  const std::vector<FPoint> course = ComponentVertices(g_geometry, curve);
  for (size_t j = 0; j + 1 < chain.ids.size(); ++j) {
    const CGeoRef& part = chain.parts[j];
    const FPoint junction = AlongFromStart(part, g_geometry.GetLength(part));
    CIntArray at;
    c.CollectElementsAtPoint(piece, 0, junction, at, 0);
    int32_t other = 0;
    for (int i = 0; i < at.GetSize() && other == 0; ++i) {
      const int32_t n = at.GetAt(i);
      if (std::none_of(chain.ids.begin(), chain.ids.end(), [n](int32_t id) { return GetElementIdNumber(id) == n; }))
        other = n;
    }
    CShape shape;
    if (other == 0 || c.GetElement(PackElementId(other, piece, 0), shape) == 0 || shape.GetType() < 0) continue;
    const FPoint o = chain.offsets[j];
    CGeoRef back = g_geometry.CloneElement(curve);
    if (o.x != 0 || o.y != 0) g_geometry.MoveElementInPlace(o.x, o.y, 0, 0, &back);
    FPoint x;
    if (!ExpandPoint(g_geometry.Intersect(back, g_geometry.MakeElementFromShape(shape),
                                          g_geometry.MakePoint(&junction.x, &junction.y)),
                     &x))
      continue;
    const float d = AlongPolyline(course, {x.x + o.x, x.y + o.y});
    if (d > (j == 0 ? 0 : cuts[j - 1]) && d < cuts[j + 1]) cuts[j] = d;
  }
}

// The shapes standing on the picks (notches, marks), as distances from the joined
// chain's start: each pick walked from its stored start, the picks before it adding
// their lengths.
struct AttachedPlaces {
  std::vector<std::vector<float>> along;  // per pick, its shapes' chain distances
};

AttachedPlaces MeasureAttached(CToolController& c, const Chain& chain) {
  AttachedPlaces places;
  auto* model = dynamic_cast<CStudioPatternModel*>(c.GetModel());
  if (model == nullptr) return places;
  float before = 0;
  for (size_t j = 0; j < chain.ids.size(); ++j) {
    CIntArray one;
    one.Add(GetElementIdNumber(chain.ids[j]));
    std::vector<float> positions;
    model->MeasureAttachedPositions(one, AlongFromStart(chain.parts[j], 0), positions);
    for (float& d : positions) d += before;
    places.along.push_back(std::move(positions));
    before += g_geometry.GetLength(chain.parts[j]);
  }
  return places;
}

// The shapes set again at the same chain distances along the written picks: each
// less the new lengths of the picks before its host.
void RestoreAttached(CToolController& c, const Chain& chain, const AttachedPlaces& places) {
  auto* model = dynamic_cast<CStudioPatternModel*>(c.GetModel());
  if (model == nullptr || places.along.size() != chain.ids.size()) return;
  float before = 0;
  for (size_t j = 0; j < chain.ids.size(); ++j) {
    CShape shape;
    if (c.GetElement(chain.ids[j], shape) == 0 || shape.GetType() < 0) continue;
    const CGeoRef written = g_geometry.MakeElementFromShape(shape);
    std::vector<float> positions = places.along[j];
    for (float& d : positions) d -= before;
    CIntArray one;
    one.Add(GetElementIdNumber(chain.ids[j]));
    if (!positions.empty()) model->RestoreAttachedPositions(&c, one, AlongFromStart(written, 0), positions);
    before += g_geometry.GetLength(written);
  }
}

}  // namespace

void OfferRowAlong(CToolController& c, int slot, const CGeoRef& chain, const CGeoRef& count) {
  const int n = static_cast<int>(g_geometry.EvalTextValue(&c, 7, count));
  // Two points or fewer give no row to edit.
  if (chain.IsEmpty() || n <= 2) return;
  OfferRow(c, slot, DivisionPoints(chain, n));
}

namespace {

// Whether a point's tag places it by a formula on other elements, so that it follows
// them in every size.
bool IsAnchorText(const char* text) {
  static const char* const kPlacing[] = {"END", "MID", "INT", "PRJ", "RAT"};
  return std::any_of(std::begin(kPlacing), std::end(kPlacing),
                     [text](const char* f) { return std::strncmp(text, f, 3) == 0; });
}

}  // namespace

std::vector<FPoint> FitRowToAnchors(CToolController& c, const CGeoRef& row, const CGeoRef& chain) {
  std::vector<FPoint> points;
  std::vector<std::pair<size_t, FPoint>> anchors;
  const int n = CGeometryEngine::GetComponentCount(row);
  for (int i = 1; i <= n; ++i) {
    const CGeoRef r = g_geometry.GetComponents(row, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    FPoint p;
    if (!ExpandPoint(r, &p)) continue;
    points.push_back(p);
    char text[256] = {};  // GetTagText writes up to 255 bytes and a terminator
    if (i == 1 || i == n) continue;
    g_geometry.GetTagText(r, text);
    if (!IsAnchorText(text)) continue;
    // Evaluated for the size now current; a text naming an element this size lacks
    // anchors nothing.
    bool lost = false;
    const FPoint there = record::EvaluatePoint(&c, text, &lost);
    if (!lost) anchors.push_back({points.size() - 1, there});
  }
  const std::vector<FPoint> ends = DivisionPoints(chain, 2);
  if (points.size() < 2 || ends.size() != 2) return points;
  anchors.insert(anchors.begin(), {0, ends[0]});
  anchors.push_back({points.size() - 1, ends[1]});
  std::vector<FPoint> fitted = points;
  for (size_t a = 0; a + 1 < anchors.size(); ++a) {
    const auto [i, to0] = anchors[a];
    const auto [j, to1] = anchors[a + 1];
    std::vector<FPoint> stretch(points.begin() + static_cast<long>(i), points.begin() + static_cast<long>(j) + 1);
    if (Dist(points[i], points[j]) > 1e-6f) {
      FitPoints(points[i], points[j], to0, to1, stretch);
    } else {
      // A stretch that closes on itself can only be carried along.
      for (FPoint& p : stretch) p = {p.x + to0.x - points[i].x, p.y + to0.y - points[i].y};
    }
    std::copy(stretch.begin(), stretch.end(), fitted.begin() + static_cast<long>(i));
    fitted[i] = to0;
    fitted[j] = to1;
  }
  return fitted;
}

// ---- the row in the command's history

namespace {

// A row point this near a point the record held before takes that point's text again.
constexpr float kSameRowPoint = 0.001f;

// The last point record of the current history step kept for the row slot; null
// when there is none.
CPointRecord* FindRowRecord(int slot) {
  CHistoryStep* step = g_stepStack.GetCurrentStep();
  if (step == nullptr) return nullptr;
  for (int16_t i = static_cast<int16_t>(step->GetRecordCount() - 1); i >= 0; --i) {
    auto* record = dynamic_cast<CPointRecord*>(step->GetRecord(i));
    if (record != nullptr && record->GetTypeCode() == kRecordPoint && record->GetArgumentIndex() == slot - 1)
      return record;
  }
  return nullptr;
}

std::string FixText(const FPoint& p) {
  char text[64];
  std::snprintf(text, sizeof text, "FIX(%.4f,%.4f)", p.x, p.y);
  return text;
}

}  // namespace

bool InFirstSize(CToolController& c) { return c.GetSizeList().Find(g_drawState.GetCurrentSize()) <= 0; }

void RecordRow(CToolController& c, int slot) {
  CCommandScript* script = c.GetCurrentScript();
  if (script == nullptr || slot < 1 || slot > CCommandScript::kPickedRoom) return;
  const CGeoRef row = script->m_pickedFirst[slot - 1];
  const int n = CGeometryEngine::GetComponentCount(row);
  // No row (two points or fewer were asked for): nothing is recorded.
  if (n < 2) return;
  CPointRecord* record = FindRowRecord(slot);
  std::vector<std::pair<FPoint, std::string>> earlier;
  for (int i = 0; record != nullptr && i < record->GetCount(); ++i) {
    const CRecordText& text = record->GetText(i);
    if (!text.has_value()) continue;
    bool lost = false;
    const FPoint p = record::EvaluatePoint(&c, text->c_str(), &lost);
    if (!lost) earlier.push_back({p, *text});
  }
  std::vector<CRecordText> texts;
  for (int i = 1; i <= n; ++i) {
    const CGeoRef r = g_geometry.GetComponents(row, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    FPoint p;
    if (!ExpandPoint(r, &p)) continue;
    // A point put on other elements by a snap keeps the text that places it there.
    char tag[256] = {};  // GetTagText writes up to 255 bytes and a terminator
    g_geometry.GetTagText(r, tag);
    if (i > 1 && i < n && IsAnchorText(tag)) {
      texts.emplace_back(tag);
      continue;
    }
    const auto same = std::find_if(earlier.begin(), earlier.end(),
                                   [&](const auto& e) { return Dist(e.first, p) <= kSameRowPoint; });
    texts.emplace_back(same != earlier.end() ? same->second : FixText(p));
  }
  if (texts.size() < 2) return;
  if (record == nullptr) {
    CHistoryStep* step = g_stepStack.GetCurrentStep();
    if (step == nullptr) return;
    auto made = std::make_unique<CPointRecord>();
    made->SetArgumentIndex(static_cast<int16_t>(slot - 1));
    record = made.get();
    step->AddRecord(std::move(made));
  }
  record->SetTexts(texts);
}

void CCurveEditTool::TakeRecordedRow(CToolController& c, int slot, CGeoRef* refs) {
  if (refs == nullptr || slot < 1 || slot > CCommandScript::kPickedRoom) return;
  // The row as the first size (the master piece) gives it: the final step fits that
  // row to every other size's chain, as it fits the row the user edited.
  if (InFirstSize(c)) {
    CPointRecord* record = FindRowRecord(slot);
    m_recordedRow = record != nullptr ? record->Evaluate(&c) : CGeoRef{};
  }
  if (!m_recordedRow.IsEmpty()) refs[slot - 1] = g_geometry.JoinElements(refs[slot - 1], &m_recordedRow, 1);
}

CGeoRef RowCurvePart(const CGeoRef& curve, const std::vector<FPoint>& row, float d0, float d1) {
  const CGeoRef start = g_geometry.GetStartPoint(curve);
  std::vector<FPoint> points{AlongFromStart(curve, d0)};
  for (const FPoint& p : row) {
    const float d = g_geometry.DistanceAlongElement(curve, start, g_geometry.MakePoint(&p.x, &p.y));
    // A control point next to a cut would be merged into it by the smoothing.
    if (d > d0 + kCutMargin && d < d1 - kCutMargin) points.push_back(p);
  }
  points.push_back(AlongFromStart(curve, d1));
  if (points.size() == 2) return g_geometry.MakeLineXY(&points[0].x, &points[0].y, &points[1].x, &points[1].y);
  return g_geometry.MakeCurveFromPoints(RowRef(points));
}

void CCurveEditTool::StoreJoinTable(const std::vector<JoinRecord>& records) {
  constexpr int16_t kAppend = 3;
  int32_t first = 0;
  std::vector<JoinRecord> cells = records;
  if (!cells.empty())
    g_geometry.PoolAccess(kAppend, &first, 1, cells.data(), static_cast<uint16_t>(2 * cells.size()));
  m_joinTable = first;
}

bool CCurveEditTool::ReadJoinRecord(int index, JoinRecord* out) const {
  constexpr int16_t kRead = 1;
  if (m_joinTable <= 0 || index < 0) return false;
  int32_t at = m_joinTable;
  return g_geometry.PoolAccess(kRead, &at, static_cast<int16_t>(1 + 2 * index), out, 2) == 2 * 16;
}

int16_t CCurveEditTool::MergeCurves(CToolController& c, CGeoRef* refs, int16_t mode) {
  const int command = mode / 10, step = mode % 10;
  if (command > 1) return JoinAtCorner(c, refs, mode);
  const RowSlots slots = MergeRowSlots(mode);
  if (step == 2) {
    if (c.IsReplayingClick()) {
      TakeRecordedRow(c, slots.row, refs);
    } else if (MoveRowPoint(c, slots)) {
      RecordRow(c, slots.row);
    }
    return 0;
  }
  const bool move = command == 1;
  if (step == 1) {
    // A replayed offer leaves the row to its record; only the first size's join is kept.
    const bool replayed = c.IsReplayingClick();
    if (replayed && !InFirstSize(c)) return 0;
    const int32_t piece = c.GetPatternData() != nullptr ? c.GetPatternData()->GetPieceTable().GetCurrentPiece() : 0;
    const Chain chain = BuildChain(c, refs[0], 1, piece, move);
    if (move) {
      // Each part's start and what it was moved by.
      std::vector<JoinRecord> table(chain.parts.size());
      for (size_t j = 0; j < chain.parts.size(); ++j) {
        table[j].start = AlongFromStart(chain.parts[j], 0);
        table[j].offset = chain.offsets[j];
      }
      StoreJoinTable(table);
    }
    if (replayed) return 0;
    OfferRowAlong(c, slots.row, chain.joined, PieceInput(refs[1], 1));
    RecordRow(c, slots.row);
    return 0;
  }
  if (step != 3) return 0;

  EraseRow(c);
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    const int32_t piece = sizes.Enter(k);
    const CGeoRef edited = PieceInput(refs[slots.row - 1], k);
    std::vector<FPoint> row = RowPoints(edited);
    const Chain chain = BuildChain(c, refs[0], k, piece, move);
    if (row.size() < 2 || chain.ids.empty()) {
      sizes.Leave();
      continue;
    }
    if (move && k > 1) row = FitRowToAnchors(c, edited, chain.joined);
    const CGeoRef curve = g_geometry.MakeCurveFromPoints(RowRef(row));
    if (chain.ids.size() == 1) {
      WriteGeometry(c, chain.ids[0], curve);
    } else if (!move) {
      // Several picks become one element in the first pick's look, its marks moved over.
      ReplaceElement(c, 1, chain.ids[0], curve);
      CElementPainter* painter = c.IsCurrentPieceShown() ? c.GetPainter() : nullptr;
      for (size_t j = 1; j < chain.ids.size(); ++j) c.DeleteElementCascade(painter, chain.ids[j]);
    } else {
      // Each pick takes its share of the new curve, in proportion to its length,
      // moved back to where it lies.
      const std::vector<float> ends = JunctionDistances(chain, row.size());
      const float total = ends.back();
      const float lc = g_geometry.GetLength(curve);
      if (!(total > 0)) {
        sizes.Leave();
        continue;
      }
      std::vector<float> cuts;
      for (size_t j = 0; j < chain.ids.size(); ++j) cuts.push_back(j + 1 == chain.ids.size() ? lc : ends[j] * lc / total);
      CutAtCrossings(c, piece, chain, curve, cuts);
      const AttachedPlaces attached = MeasureAttached(c, chain);
      for (size_t j = 0; j < chain.ids.size(); ++j) {
        const float d0 = j == 0 ? 0 : cuts[j - 1];
        const float d1 = cuts[j];
        CGeoRef share = RowCurvePart(curve, row, d0, d1);
        if (share.IsEmpty()) continue;
        const FPoint o = chain.offsets[j];
        if (o.x != 0 || o.y != 0) g_geometry.MoveElementInPlace(o.x, o.y, 0, 0, &share);
        WriteShare(c, chain.ids[j], share);
      }
      RestoreAttached(c, chain, attached);
    }
    sizes.Leave();
  }
  return 0;
}
