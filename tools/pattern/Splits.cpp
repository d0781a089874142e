// The splits: a piece cut along cut lines and opened, the part beyond each cut moved
// or turned away with the cut-side transform. Split (O) ("$$11251") opens one cut
// line in one of six ways; split (G) ("$$11227") opens cut lines laid evenly between
// two guide lines, or picked ones, one after another, each on what the cuts before it
// moved.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "control/ToolController.h"
#include "control/ParamBranches.h"
#include "control/ToolGeometry.h"
#include "formula/Formula.h"
#include "formula/PatternModel.h"
#include "pattern/JournalStep.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/pattern/NotchSupport.h"
#include "tools/pattern/PatternTool.h"

namespace {

// The "$$11251" record.
namespace OpenRec {
constexpr size_t kSize = 792;
constexpr size_t kMode = 0, kDistance = 66, kAngle = 130, kChord = 194, kStartDistance = 258, kEndDistance = 642;
}  // namespace OpenRec

// The "$$11227" record: per kind and sub-mode 1 to 5 (index (kind - 1) * 5 + sub-mode
// - 1) a count and two texts.
namespace GroupRec {
constexpr size_t kSize = 1308;
constexpr size_t kKind = 0, kSubMode = 2, kDirection = 4, kCounts = 6, kFirstTexts = 26, kSecondTexts = 666;
}  // namespace GroupRec

constexpr size_t kText = 64;
constexpr int16_t kStraightMove = 2;  // ComputeMoveTransform's move up; signed: down when negative
constexpr int16_t kMoveRight = 5;
constexpr int16_t kTurnByAngle = 7;
constexpr float kVertical = 0.001f;  // a vertical value this large makes the straight move vertical
constexpr float kSideDistance = 1.0f;  // the side point beside a laid cut line
constexpr float kPickedSideDistance = 999.0f;
constexpr float kNearStart = 0.01f;

CGeoRef PointRef(FPoint p) { return g_geometry.MakePoint(&p.x, &p.y); }
CGeoRef Part(CGeoRef r, uint16_t k) { return g_geometry.GetComponents(r, k, k); }

std::string TextAt(const CParRecord& r, size_t at) {
  const char* p = reinterpret_cast<const char*>(r.Bytes().data() + at);
  return std::string(p, strnlen(p, kText));
}

// A value text for the current size: a length typed in the display unit, in
// centimetres; an angle in degrees as typed, never through the length units.
float ValueOf(CToolController& c, const std::string& text, bool angle) {
  if (text.find_first_not_of(" \t") == std::string::npos) return 0;
  if (!angle) return EvalDialogLength(c, text.c_str(), static_cast<int>(text.size()));
  CFormula* formula = c.GetFormula();
  return formula != nullptr ? formula->EvaluateText(&c, text.c_str(), static_cast<int>(text.size()), 6) : 0;
}

// The stored course of an element (a tag names the pattern's element).
std::vector<FPoint> Course(CGeoRef e) { return ComponentVertices(g_geometry, e); }

// The side point at `distance` from s, at right angles to the cut line s -> u, on the
// side of `towards` (negative: the other side).
FPoint Beside(FPoint s, FPoint u, FPoint towards, float distance) {
  const float dx = u.x - s.x, dy = u.y - s.y;
  const float length = std::hypot(dx, dy);
  if (length <= 0) return s;
  FPoint n{-dy / length, dx / length};
  if (n.x * (towards.x - s.x) + n.y * (towards.y - s.y) < 0) n = {-n.x, -n.y};
  return {s.x + n.x * distance, s.y + n.y * distance};
}

FPoint Middle(CGeoRef e) { return PointOfRef(g_geometry.MidPoint(e)); }

// The point of a pick: a point, or the start of the first component.
FPoint PickedPoint(CGeoRef r) {
  FPoint p{};
  if (!ExpandPoint(r, &p)) StartPointOf(r, &p);
  return p;
}

// The angle (degrees 0 to 360) of the direction from a to b.
float DirectionTo(FPoint a, FPoint b) {
  float d = g_geometry.PointAngle(PointRef(a), PointRef(b));
  while (d < 0) d += 360.0f;
  while (d >= 360.0f) d -= 360.0f;
  return d;
}

std::string PlainNumber(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(v));
  return buffer;
}

// Every size of the loop split by `split`; when one fails the command's changes are
// taken back, so that the sizes and the history agree.
template <class SizeSplit>
int16_t SplitInSizes(CToolController& c, SizeSplit split) {
  CJournalStep command(c.GetPatternData(), CJournalStep::Open::kJoin);
  bool failed = false;
  {
    CDrawSizeLoop sizes(c, true);
    for (int i = 1; i <= sizes.Count() && !failed; ++i) {
      const int32_t piece = sizes.Enter(i);
      failed = split(i, piece) != 0;
      sizes.Leave();
    }
  }
  if (!failed) {
    command.Keep();
    return 0;
  }
  return 1;
}

}  // namespace

int16_t CPatternTool::SplitAlongCuts(CToolController& c, int16_t variant, int16_t type, const SplitInput& in,
                                     const std::string& first, const std::string& second) {
  CPatternModel* model = c.GetModel();
  const uint16_t cuts = CGeometryEngine::GetComponentCount(in.cuts);
  // Everything that refuses is checked before the piece's attributes go.
  if (model == nullptr || type < 1 || type > 10 || in.elements.IsEmpty() || cuts == 0) return 1;
  if (variant != 1 && variant != 3 && variant != 4) return 1;
  if (variant == 3 && (in.count < 1 || cuts < 2)) return 1;
  const bool several = (variant == 3 && in.count > 1) || (variant == 4 && cuts > 1);
  if ((variant == 1 || (variant == 4 && !several)) && in.side.IsEmpty()) return 1;

  const bool angle = type == kTurnByAngle;
  const float v1 = ValueOf(c, first, angle) * in.factors[0];
  const float v2 = ValueOf(c, second, angle) * in.factors[1];
  m_moveDistance = v1;
  m_moveDistance2 = v2;
  m_pairRef = in.pair;
  FPoint shift{};  // the straight move: (0, y) or (x, 0), signed
  if (type >= 2 && type <= 5) {
    // Vertical when the vertical value counts; the value's sign gives up or down (right
    // or left), with one cut line as with several, so a small move up goes up.
    if (std::fabs(v2) >= kVertical) {
      type = kStraightMove;
      m_moveDistance = v2;
      shift = {0, v2};
    } else {
      type = kMoveRight;
      m_moveDistance = v1;
      shift = {v1, 0};
    }
    if (std::fabs(m_moveDistance) < kVertical) return 1;
  }

  FPoint from{}, to{};
  if (variant == 1) {
    // The move is made before anything changes: a refused one changes nothing.
    CGeoRef s, u;
    const FPoint start = PickedPoint(Part(in.cuts, 1));
    if (GetChainEnds(in.cuts, PointRef(start), &s, &u) != 0) return 1;
    const FPoint side = PickedPoint(in.side);
    if (ComputeMoveTransform(type, in.cuts, s, PointRef(side), &from, &to) != 0) return 1;
    const float turn = m_turnAngle;
    DeletePieceInfo(c, in.elements);
    TransformCutSide(c, from, to, &turn, in.elements, in.cuts, side, g_geometry.PointOf(s), 2);
    return 0;
  }

  DeletePieceInfo(c, in.elements);
  CGeoRef elements = in.elements;
  std::vector<CGeoRef> lines;
  std::vector<bool> fromStart;  // variant 4: each line's reference end
  FPoint side{};
  if (variant == 3) {
    const CGeoRef guide1 = Part(in.cuts, 1), guide2 = Part(in.cuts, 2);
    const std::vector<FPoint> g1 = Course(guide1), g2 = Course(guide2);
    if (g1.size() < 2 || g2.size() < 2) return 1;
    const int n = in.count;
    if (n == 1) {
      if (type == kStraightMove || type == kMoveRight) {
        const FPoint m = Middle(guide1);
        side = {m.x + shift.x, m.y + shift.y};
      } else {
        side = {g1.back().x > g1.front().x ? 999.0f : -999.0f, g1.back().y > g1.front().y ? 999.0f : -999.0f};
      }
    }
    const float l1 = g_geometry.GetLength(guide1), l2 = g_geometry.GetLength(guide2);
    std::vector<CGeoRef> laid;
    for (int k = 1; k <= n; ++k) {
      const float share = static_cast<float>(k) / static_cast<float>(n + 1);
      const float t1 = l1 * share, t2 = l2 * share;
      laid.push_back(g_geometry.MakeLine(g_geometry.PointAtDistance(guide1, &t1, PointRef(g1.front())),
                                         g_geometry.PointAtDistance(guide2, &t2, PointRef(g2.front()))));
    }
    const CIntArray none;
    const CGeoRef made = g_geometry.AddComponentsToPattern(
        none, &c, g_geometry.MakeCompositeFromArray(laid.data(), static_cast<int16_t>(laid.size())), none);
    if (CGeometryEngine::GetComponentCount(made) != static_cast<uint16_t>(n)) return 1;
    for (uint16_t k = 1; k <= static_cast<uint16_t>(n); ++k) {
      lines.push_back(Part(made, k));
      elements = g_geometry.AppendElement(elements, lines.back());
    }
    fromStart.assign(lines.size(), true);
  } else {
    for (uint16_t k = 1; k <= cuts; ++k) {
      lines.push_back(Part(in.cuts, k));
      const std::vector<FPoint> v = Course(lines.back());
      FPoint picked{};
      StartPointOf(lines.back(), &picked);
      // The end the line was picked nearer to.
      fromStart.push_back(v.size() < 2 || std::hypot(picked.x - v.front().x, picked.y - v.front().y) <=
                                              std::hypot(picked.x - v.back().x, picked.y - v.back().y) + kNearStart);
    }
    if (!several) side = PickedPoint(in.side);
  }

  const size_t t = lines.size();
  const float distance = variant == 3 ? kSideDistance : kPickedSideDistance;
  for (size_t i = 0; i < t; ++i) {
    const CGeoRef line = g_geometry.MakeCompositeFromArray(&lines[i], 1);
    const std::vector<FPoint> v = Course(lines[i]);
    if (v.size() < 2) return 1;
    const FPoint reference = fromStart[i] ? v.front() : v.back();
    CGeoRef s, u;
    if (GetChainEnds(line, PointRef(reference), &s, &u) != 0) return 1;
    const FPoint sp = g_geometry.PointOf(s), up = g_geometry.PointOf(u);
    if (several) {
      // Each cut opens away from the lines before it.
      side = i + 1 < t ? Beside(sp, up, Middle(lines[i + 1]), distance)
                       : Beside(sp, up, Middle(lines[i - 1]), -distance);
    }
    if (ComputeMoveTransform(type, line, s, PointRef(side), &from, &to) != 0) return 1;
    const float turn = m_turnAngle;
    TransformCutSide(c, from, to, &turn, elements, line, side, sp, 2);
    elements = m_movedRefs;
  }
  return 0;
}

void CPatternTool::DeletePieceInfo(CToolController& c, CGeoRef elements) {
  for (uint16_t k = 1; k <= CGeometryEngine::GetComponentCount(elements); ++k) {
    const int32_t id = TaggedId(Part(elements, k));
    CShape shape;
    if (id != 0 && c.GetElement(id, shape) != 0 && shape.GetType() == kGeomPieceInfo)
      c.GetModel()->DeleteElementCascade(c.GetPainter(), id);
  }
}

int16_t CPatternTool::SplitOpen(CToolController& c, CGeoRef* refs) {
  if (refs == nullptr || c.GetModel() == nullptr) return 1;
  CParRecord record(OpenRec::kSize);
  record.Read(11251);
  const int16_t mode = record.Word(OpenRec::kMode);
  // Mode -> move type, and where its value texts are.
  struct ModeRow {
    int16_t type;
    size_t first, second;
  };
  static constexpr ModeRow kModes[] = {{1, 0, 0},
                                       {6, OpenRec::kDistance, 0},
                                       {7, OpenRec::kAngle, 0},
                                       {9, OpenRec::kChord, 0},
                                       {10, OpenRec::kStartDistance, OpenRec::kEndDistance},
                                       {8, 0, 0}};
  if (mode < 1 || mode > 6) return 1;
  const ModeRow& row = kModes[mode - 1];
  const std::string first = row.first != 0 ? TextAt(record, row.first) : std::string();
  const std::string second = row.second != 0 ? TextAt(record, row.second) : std::string();
  return SplitInSizes(c, [&](int i, int32_t piece) {
    SplitInput in;
    in.elements = PieceTags(c, refs[0], i, piece);
    in.cuts = PieceTags(c, refs[1], i, piece);
    in.side = Part(PieceInput(refs[2], i), 1);
    if (mode == 1) in.pair = PieceInput(refs[5], i);
    if (mode == 6) in.pair = PieceInput(refs[6], i);
    return SplitAlongCuts(c, 1, row.type, in, first, second);
  });
}

int16_t CPatternTool::SplitGroup(CToolController& c, CGeoRef* refs) {
  if (refs == nullptr || c.GetModel() == nullptr) return 1;
  CParRecord record(GroupRec::kSize);
  record.Read(11227);
  const int16_t kind = record.Word(GroupRec::kKind);
  const int16_t sub = record.Word(GroupRec::kSubMode);
  // Kind 1 has no entry for sub-mode 6: refused.
  if ((kind != 1 && kind != 2) || sub < 1 || sub > 6 || (kind == 1 && sub == 6)) return 1;
  static constexpr int16_t kTypes[] = {kStraightMove, 6, kTurnByAngle, 9, 10, kTurnByAngle};
  const int16_t type = kTypes[sub - 1];
  std::string first, second;
  int16_t count = 0;
  float factors[2] = {1, 1};
  if (sub <= 5) {
    const size_t index = static_cast<size_t>((kind - 1) * 5 + (sub - 1));
    count = record.Word(GroupRec::kCounts + 2 * index);
    first = TextAt(record, GroupRec::kFirstTexts + kText * index);
    second = TextAt(record, GroupRec::kSecondTexts + kText * index);
    if (sub == 1) {
      // One text: the vertical value for up and down, the horizontal for left and right.
      second = first;
      const int16_t direction = record.Word(GroupRec::kDirection);
      factors[0] = direction == 3 ? -1.0f : direction == 4 ? 1.0f : 0.0f;
      factors[1] = direction == 1 ? 1.0f : direction == 2 ? -1.0f : 0.0f;
    }
  }
  if (kind == 1 && count < 1) return 1;
  return SplitInSizes(c, [&](int i, int32_t piece) {
    SplitInput in;
    in.factors[0] = factors[0];
    in.factors[1] = factors[1];
    if (kind == 1) {
      in.elements = PieceTags(c, refs[2], i, piece);
      in.cuts = PieceTags(c, refs[3], i, piece);
      in.count = count;
      return SplitAlongCuts(c, 3, type, in, first, second);
    }
    const bool turn = sub == 6;
    in.elements = PieceTags(c, refs[turn ? 7 : 4], i, piece);
    in.cuts = PieceTags(c, refs[turn ? 8 : 5], i, piece);
    in.side = Part(PieceInput(refs[10], i), 1);
    std::string angle = first, none = second;
    if (turn) {
      // The turn: from the first point of step 10 to its second, seen from the first
      // cut line's start, signed by the side.
      const std::vector<FPoint> v = Course(Part(in.cuts, 1));
      const CGeoRef points = PieceInput(refs[9], i);
      if (v.empty() || CGeometryEngine::GetComponentCount(points) < 2 || in.side.IsEmpty()) return int16_t{1};
      const FPoint p = v.front();
      const float a = DirectionTo(p, PickedPoint(in.side));
      const float b1 = DirectionTo(p, PickedPoint(Part(points, 1)));
      const float b2 = DirectionTo(p, PickedPoint(Part(points, 2)));
      angle = PlainNumber(a - b1 > 0 ? b1 - b2 : b2 - b1);
      none = "0";
    }
    return SplitAlongCuts(c, 4, type, in, angle, none);
  });
}
