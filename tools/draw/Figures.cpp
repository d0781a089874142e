// Figures of straight lines: polylines and rectangles through picked points, and
// the trapezoid and triangle whose sizes come from their dialogs' parameter files,
// placed at a picked point.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/TextTable.h"
#include "control/ControllerPorts.h"
#include "control/ToolController.h"
#include "control/ParamBranches.h"
#include "formula/Formula.h"
#include "formula/StepStack.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

namespace {

constexpr int32_t kTrapezoidFile = 10226;
constexpr size_t kTrapezoidRecord = 386;
constexpr int kTrapezoidText = 128;
constexpr int32_t kTriangleFile = 10229;
constexpr size_t kTriangleRecord = 794;
constexpr int kTriangleText = 256;
constexpr size_t kTriangleAngle = 768;
// Below this the triangle is not turned.
constexpr float kSmallestTurn = 0.01f;
// The apex is the crossing nearest this far above the placement point.
constexpr float kApexAbove = 10;
// A width, height or base below this makes no figure (its lines would lie on one line
// or a point).
constexpr float kShortest = 0.001f;

// Lines through the points in turn, each with its own end points (a figure turned
// in place must turn every point once).
CGeoRef LinesThrough(const FPoint* p, int n) {
  CGeoRef lines;
  for (int k = 0; k + 1 < n; ++k) {
    const CGeoRef line = g_geometry.MakeLineXY(&p[k].x, &p[k].y, &p[k + 1].x, &p[k + 1].y);
    lines = g_geometry.AppendElement(lines, line);
  }
  return lines;
}

const char* TextAt(const CParRecord& record, size_t offset) {
  return reinterpret_cast<const char*>(record.Bytes().data() + offset);
}

// A figure's length beyond this (a hundred metres) is no garment's.
constexpr float kLongest = 10000;
constexpr int32_t kTextBadTrapezoid = 20674;

// A length of the trapezoid's dialog: false when its text does not evaluate, or the
// length is not finite, beyond kLongest or (a width) negative; a negative height
// opens the trapezoid below its edge. A blank text is 0.
bool TrapezoidLength(CToolController& c, const char* text, bool width, float* out) {
  const std::string typed(text, strnlen(text, kTrapezoidText));
  *out = EvalDialogLength(c, typed.c_str(), kTrapezoidText);
  if (typed.find_first_not_of(" \t") == std::string::npos) return true;
  const CFormula* formula = c.GetFormula();
  const bool evaluated = formula == nullptr || formula->GetLastError() == FormulaError::kNone;
  return evaluated && std::isfinite(*out) && (*out >= 0 || !width) && std::fabs(*out) <= kLongest;
}

// The dialog's values that make no trapezoid, said in a message box with the first
// value refused; true when they do make one.
bool TrapezoidValuesTaken(CToolController& c, const CParRecord& record) {
  float value[3] = {};
  for (int k = 0; k < 3; ++k) {
    const char* text = TextAt(record, static_cast<size_t>(k) * kTrapezoidText);
    const bool flat = k == 2 && value[0] + value[1] < kShortest;
    if (TrapezoidLength(c, text, k < 2, &value[k]) && !flat && (k < 2 || std::fabs(value[2]) >= kShortest)) continue;
    char reason[256] = {};
    g_textTable.Query(1, kTextBadTrapezoid, reason);
    const std::string shown = std::string(reason) + ": \"" + std::string(text, strnlen(text, kTrapezoidText)) + "\"";
    if (c.GetFramePort() != nullptr) c.GetFramePort()->ShowMessage(shown.c_str());
    return false;
  }
  return true;
}

}  // namespace

int16_t CDrawTool::DrawPolyline(CToolController& c, CGeoRef chains, CGeoRef* result) {
  *result = CGeoRef{};
  bool made = false;
  for (int i = 1; i <= PieceInputCount(c, chains); ++i) {
    const CGeoRef chain = PieceInput(chains, i);
    CGeoRef lines;
    if (CGeometryEngine::GetComponentCount(chain) >= 2) lines = g_geometry.MakeLineFromPoints(0, chain, {});
    // A chain too short keeps its place, so the others stay in their pieces.
    made = made || lines.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &lines, 1);
  }
  return made ? 0 : 1;
}

int16_t CDrawTool::DrawRectangle(CToolController& c, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  bool made = false;
  for (int i = 1; i <= PieceInputCount(c, refs[0]); ++i) {
    const CGeoRef chain = PieceInput(refs[0], i);
    const int n = CGeometryEngine::GetComponentCount(chain);
    CGeoRef lines;
    FPoint a, b;
    if (n >= 2 && ExpandPoint(g_geometry.GetComponents(chain, static_cast<uint16_t>(n - 1), static_cast<uint16_t>(n - 1)), &a) &&
        ExpandPoint(g_geometry.GetComponents(chain, static_cast<uint16_t>(n), static_cast<uint16_t>(n)), &b)) {
      const float x0 = std::fmin(a.x, b.x), x1 = std::fmax(a.x, b.x);
      const float y0 = std::fmin(a.y, b.y), y1 = std::fmax(a.y, b.y);
      const CGeoRef corners[5] = {g_geometry.MakePoint(&x0, &y0), g_geometry.MakePoint(&x0, &y1),
                                  g_geometry.MakePoint(&x1, &y1), g_geometry.MakePoint(&x1, &y0),
                                  g_geometry.MakePoint(&x0, &y0)};
      lines = g_geometry.MakeLineFromPoints(0, g_geometry.MakeCompositeFromArray(corners, 5), {});
    }
    made = made || lines.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &lines, 1);
  }
  return made ? 0 : 1;
}

constexpr int32_t kTextNoJoiningCurve = 20682;
// A composite counts its members in 16 bits.
constexpr int kMaxPointsAChain = 1000;

int16_t CDrawTool::DrawPoints(CToolController& c, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  bool made = false;
  for (int i = 1; i <= PieceInputCount(c, refs[0]); ++i) {
    const CGeoRef chain = PieceInput(refs[0], i);
    const int n = CGeometryEngine::GetComponentCount(chain);
    // Fresh point cells: a pick's tag names the element it lay on, not a point.
    std::vector<CGeoRef> points;
    for (int k = 1; k <= n && k <= kMaxPointsAChain; ++k) {
      FPoint p;
      if (ExpandPoint(g_geometry.GetComponents(chain, static_cast<uint16_t>(k), static_cast<uint16_t>(k)), &p))
        points.push_back(g_geometry.MakePoint(&p.x, &p.y));
    }
    CGeoRef figure;
    if (!points.empty()) figure = g_geometry.MakeCompositeFromArray(points.data(), static_cast<int16_t>(points.size()));
    made = made || !points.empty();
    *result = g_geometry.JoinElements(*result, &figure, 1);
  }
  return made ? 0 : 1;
}

int16_t CDrawTool::KeepJoiningCurve(CToolController& c, CGeoRef* result) {
  *result = CGeoRef{};
  const CGeoRef joining = c.m_resultRef;
  if (joining.IsEmpty()) {
    char text[256] = {};
    g_textTable.Query(1, kTextNoJoiningCurve, text);
    if (c.GetFramePort() != nullptr) c.GetFramePort()->ShowMessage(text);
    return 1;
  }
  for (int i = 1; i <= PieceInputCount(c, joining); ++i) *result = g_geometry.JoinElements(*result, &joining, 1);
  return 0;
}

int16_t CDrawTool::DrawTrapezoid(CToolController& c, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  CParRecord record(kTrapezoidRecord);
  // Without the dialog's answer there are no sizes to draw.
  if (!record.Read(kTrapezoidFile)) return 1;
  // Values checked once, in the size the command runs in: a text that makes no
  // trapezoid there is said at once rather than giving nothing in silence.
  if (!c.IsReplayingClick() && !g_recordManager.IsReplaying() && !TrapezoidValuesTaken(c, record)) return 1;
  bool made = false;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    sizes.Enter(i);
    FPoint o;
    CGeoRef lines;
    if (ExpandPoint(g_geometry.GetComponents(PieceInput(refs[1], i), 1, 1), &o)) {
      const float t = EvalDialogLength(c, TextAt(record, 0), kTrapezoidText) / 2;
      const float b = EvalDialogLength(c, TextAt(record, 128), kTrapezoidText) / 2;
      const float h = EvalDialogLength(c, TextAt(record, 256), kTrapezoidText);
      const FPoint p[5] = {{o.x - b, o.y}, {o.x - t, o.y + h}, {o.x + t, o.y + h}, {o.x + b, o.y}, {o.x - b, o.y}};
      // A flat trapezoid is no figure: the piece keeps an empty component.
      if (std::fabs(h) >= kShortest && std::fabs(t) + std::fabs(b) >= kShortest) lines = LinesThrough(p, 5);
    }
    made = made || lines.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &lines, 1);
    sizes.Leave();
  }
  return made ? 0 : 1;
}

int16_t CDrawTool::DrawTriangle(CToolController& c, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  CParRecord record(kTriangleRecord);
  if (!record.Read(kTriangleFile)) return 1;
  const float angle = record.Float(kTriangleAngle);
  bool made = false;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    sizes.Enter(i);
    FPoint o;
    CGeoRef lines;
    if (ExpandPoint(g_geometry.GetComponents(PieceInput(refs[3], i), 1, 1), &o)) {
      const float half = EvalDialogLength(c, TextAt(record, 0), kTriangleText) / 2;
      const float r1 = EvalDialogLength(c, TextAt(record, 256), kTriangleText);
      const float r2 = EvalDialogLength(c, TextAt(record, 512), kTriangleText);
      const FPoint a{o.x - half, o.y}, b{o.x + half, o.y};
      const CGeoRef ca = g_geometry.MakePoint(&a.x, &a.y), cb = g_geometry.MakePoint(&b.x, &b.y);
      const CGeoRef around[2] = {g_geometry.MakeCircle(1, &ca, &r1), g_geometry.MakeCircle(1, &cb, &r2)};
      const float above = o.y + kApexAbove;
      const CGeoRef apex = around[0].kind == kGeomArc && around[1].kind == kGeomArc
                               ? g_geometry.Intersect(around[0], around[1], g_geometry.MakePoint(&o.x, &above))
                               : CGeoRef{};
      FPoint top;
      // An apex on the base line (sides adding up to the base) makes no triangle.
      if (half >= kShortest / 2 && ExpandPoint(apex, &top) && std::fabs(top.y - o.y) >= kShortest) {
        const FPoint p[4] = {a, b, top, a};
        lines = LinesThrough(p, 4);
        if (std::fabs(angle) > kSmallestTurn && half > 0) {
          const double r = angle / 180.0 * M_PI;
          const float tx = o.x + static_cast<float>(std::cos(r)) * half;
          const float ty = o.y + static_cast<float>(std::sin(r)) * half;
          g_geometry.RotateElementInPlace(o.x, o.y, b.x, b.y, tx, ty, &lines);
        }
      }
    }
    made = made || lines.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &lines, 1);
    sizes.Leave();
  }
  return made ? 0 : 1;
}
