/*
 * Turns the requests of the grading steps into calls on the view's painter, the shared geometry
 * object, the current pattern, the input bar and the shell port. Positions arrive in world units
 * and are converted to device pixels before they reach the feedback, the cursor or the bar.
 * Feedback drawing changes shared drawing settings for the length of one call and puts them back
 * afterwards. A missing painter, pattern, bar or port turns a request into a no-op or a plain
 * fallback result.
 */
#include "programs/vekmain/GradingStepPorts.h"

#include <algorithm>
#include <cmath>

#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "studio/StudioController.h"
#include "draw/DevicePainter.h"
#include "formula/CommandScript.h"
#include "pattern/PatternData.h"
#include "pattern/PatternPoints.h"
#include "pattern/PieceTable.h"
#include "pattern/SpecialElementEdit.h"
#include "studio/KeyInBar.h"

namespace {

constexpr int16_t kWordSmoothing = 752;  // anti-aliased lines; off while feedback inverts
constexpr int kMaxChain = 20;            // the points a special element holds

CPatternData* Pattern(CDesignController& c) { return c.GetPatternData(); }

// World point to view pixels, written as an x, y pair. Without a painter it returns false and
// leaves out untouched, so callers must test the result before using the pair.
bool Device(CDesignController& c, FPoint p, int32_t out[2]) {
  CElementPainter* painter = c.GetPainter();
  if (painter == nullptr) return false;
  int x = 0, y = 0;
  painter->WorldToView(p.x, p.y, &x, &y);
  out[0] = x;
  out[1] = y;
  return true;
}

// The pair is in client pixels while SetCursorPos expects screen pixels, hence the conversion
// through the painter's window. A painter that is not a device painter, or has no window, leaves
// the pointer where it is.
void MoveCursor(CDesignController& c, const int32_t device[2]) {
  auto* painter = dynamic_cast<CDevicePainter*>(c.GetPainter());
  if (painter == nullptr || painter->m_window == nullptr) return;
  POINT p{device[0], device[1]};
  ::ClientToScreen(painter->m_window->GetSafeHwnd(), &p);
  ::SetCursorPos(p.x, p.y);
}

// The element drawn in the view as feedback (draw mode -1 erases, -2 draws), nothing
// stored and the smoothing off, so that drawing it twice inverting takes it away.
void DrawUnstored(CDesignController& c, const CGeoRef& element, int16_t mode, bool inverting) {
  CElementPainter* painter = c.GetPainter();
  if (painter == nullptr || element.IsEmpty()) return;
  CDC* dc = painter->GetDeviceContext();
  // R2_NOT flips the pixels under the line whatever its colour, so an identical second pass
  // restores them. The old raster mode is kept for the end of the function.
  const int rop = inverting && dc != nullptr ? dc->SetROP2(R2_NOT) : 0;
  const int16_t smoothing = g_sysAttr.m_words[kWordSmoothing];
  const int16_t commit = g_geometry.GetCommitMode();
  g_sysAttr.m_words[kWordSmoothing] = 0;
  // Commit mode 0 must be set before AddToPattern, as this is what keeps the feedback element from
  // being stored.
  g_geometry.SetCommitMode(0);
  {
    // The inner block ends the pool scope right after the drawing, before the commit mode and
    // smoothing are restored.
    CPoolScope pool(g_geometry);
    g_geometry.AddToPattern(&c, element, mode);
  }
  g_geometry.SetCommitMode(commit);
  g_sysAttr.m_words[kWordSmoothing] = smoothing;
  if (inverting && dc != nullptr) dc->SetROP2(rop);
}

}  // namespace

// Measures the world distance between view pixels 0 and the given count, so the view's scroll
// offset cancels out. If they map to x = 12.0 and x = 12.5, the result is 0.5. Without a painter
// the pixel count itself is returned.
float CStudioGradingPorts::WorldLength(CDesignController& c, int pixels) {
  CElementPainter* painter = c.GetPainter();
  if (painter == nullptr) return static_cast<float>(pixels);
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  painter->ViewToWorld(0, 0, &x0, &y0);
  painter->ViewToWorld(pixels, 0, &x1, &y1);
  return std::fabs(x1 - x0);
}

// Finds the point number behind the component and reads its position on the current piece, so the
// same component gives another position when another piece is current. With no point number or no
// pattern, p is left unchanged.
bool CStudioGradingPorts::GradePoint(const CGeoRef& component, FPoint* p) {
  CPatternData* owner = nullptr;
  int32_t id = 0;
  const int32_t number = g_geometry.GetTagPoint(component, &owner, &id);
  CPatternData* data = g_designController.GetPatternData();
  if (number <= 0 || data == nullptr) return false;
  const CPatternPoints& points = data->GetPoints();
  const int32_t piece = data->GetPieceTable().GetCurrentPiece();
  int32_t element = 0;
  // Attached points have their own lookup, which also reports the element they lie on; that
  // element is not needed here. Both lookups return 0 for success.
  if (points.IsAttachedPoint(number)) return points.GetAttachedPoint(piece, number, &p->x, &p->y, &element) == 0;
  return points.GetPointCoords(piece, number, &p->x, &p->y) == 0;
}

void CStudioGradingPorts::StartRubberLine(CDesignController& c, FPoint a, FPoint b) {
  int32_t device[4] = {};
  // Both ends are converted before the feedback is touched, so a failed conversion leaves the
  // running feedback as it was. The array holds a in entries 0 and 1, and b in 2 and 3.
  if (!Device(c, a, device) || !Device(c, b, device + 2)) return;
  // The marker (the feedback element) turns about the grade point with the pointer.
  c.SetFeedbackFromElement(kFeedbackElementRotate, device, CGeoRef{});
  MoveCursor(c, device + 2);
}

// Calling this a second time with the same element and an unchanged view removes the drawing
// again.
void CStudioGradingPorts::DrawInverted(CDesignController& c, const CGeoRef& element) {
  DrawUnstored(c, element, -2, true);
}

void CStudioGradingPorts::SetDirection(float radians) {
  if (m_bar != nullptr) m_bar->SetExtraValue(radians);
}

void CStudioGradingPorts::SetRepaintBox(CDesignController& c, FPoint low, FPoint high, int growPixels) {
  int32_t a[2] = {}, b[2] = {};
  if (m_bar == nullptr || !Device(c, low, a) || !Device(c, high, b)) return;
  // The low world corner need not be the top left one in pixels, so the corners are sorted first.
  // Low (100, 400) and high (300, 200), grown by 5, give the rectangle (95, 195) to (305, 405).
  CRect box(std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[0], b[0]), std::max(a[1], b[1]));
  box.InflateRect(growPixels, growPixels);
  m_bar->SetRepaintRect(box);
}

bool CStudioGradingPorts::SpecialPoints(int32_t number, std::vector<FPoint>& points) {
  CPatternData* data = g_designController.GetPatternData();
  if (data == nullptr) return false;
  int16_t count = 0;
  // The chain holds x and y alternately: three points fill entries 0 to 5. The caller's vector is
  // cleared only after the count has passed the test, so a failure keeps its old contents.
  float chain[2 * kMaxChain] = {};
  if (data->GetSpecialElementEdit().GetSpecialElementPoints(number, &count, chain) != 0 || count < 1 ||
      count > kMaxChain)
    return false;
  points.clear();
  for (int i = 0; i < count; ++i) points.push_back({chain[2 * i], chain[2 * i + 1]});
  return true;
}

void CStudioGradingPorts::DrawSpecialElement(CDesignController& c, int32_t number, int16_t mode) {
  if (CPatternData* data = Pattern(c); data != nullptr && c.GetPainter() != nullptr)
    data->DrawSpecialElement(c.GetPainter(), number, mode);
}

bool CStudioGradingPorts::CurrentPieceShown(CDesignController& c) { return c.IsCurrentPieceShown(); }

void CStudioGradingPorts::DrawStoredCurves(CDesignController& c, int16_t mode) {
  CCommandScript* s = c.GetCurrentScript();
  // The script takes just 1 or 0 here, so the feedback modes -1 and -2 both become 0.
  if (s != nullptr && c.GetPainter() != nullptr) s->DrawStoredCurves(c.GetPainter(), mode > 0 ? 1 : 0);
}

// Builds a polyline through the special element's points. An unknown element or a single point
// gives an empty reference, which the feedback drawing above ignores.
CGeoRef CStudioGradingPorts::SpecialPolyline(const CGeoRef& component) {
  CPatternData* owner = nullptr;
  int32_t id = 0;
  const int32_t number = g_geometry.GetTagPoint(component, &owner, &id);
  std::vector<FPoint> points;
  if (!SpecialPoints(number, points) || points.size() < 2) return {};
  const int16_t counts[2] = {static_cast<int16_t>(points.size()), 0};
  // The vector is passed as one run of floats starting at the first x, which relies on FPoint
  // being exactly two floats, x then y.
  return g_geometry.MakeElement(kGeomPolyline, counts, &points[0].x);
}

// Like the rubber line, but with one anchor point and a feedback kind chosen by the caller; the
// pointer is put on the anchor.
void CStudioGradingPorts::StartRubberBand(CDesignController& c, FPoint world, int16_t kind) {
  int32_t device[2] = {};
  if (!Device(c, world, device)) return;
  c.SetFeedbackFromElement(kind, device, CGeoRef{});
  MoveCursor(c, device);
}

// Erases by draw mode, not by inversion, so it pairs with DrawFeedback and not with DrawInverted.
void CStudioGradingPorts::EraseFeedback(CDesignController& c, const CGeoRef& element) {
  DrawUnstored(c, element, -1, false);
}

void CStudioGradingPorts::DrawFeedback(CDesignController& c, const CGeoRef& element) {
  DrawUnstored(c, element, -2, false);
}

// The mirror axis runs through a and b. The element passed in is itself changed, so a caller that
// still needs the unmirrored shape must copy it first.
void CStudioGradingPorts::MirrorInPlace(const CGeoRef& element, FPoint a, FPoint b) {
  const CGeoRef axis = g_geometry.MakeLineXY(&a.x, &a.y, &b.x, &b.y);
  g_geometry.MirrorInPlace(element, axis);
}

// This and the calls below pass straight on to the port. Without one they do nothing, and
// ChosenVariant answers 0.
void CStudioGradingPorts::SetRunningCommand(int32_t command) {
  if (m_port != nullptr) m_port->SetRunningCommand(command);
}
void CStudioGradingPorts::ShowBar(bool delayed) {
  if (m_port != nullptr) m_port->ShowBar(delayed);
}
void CStudioGradingPorts::BeginRuleInput(int16_t step) {
  if (m_port != nullptr) m_port->BeginRuleInput(step);
}
void CStudioGradingPorts::Measure(int16_t mode, const CGeoRef& first, const CGeoRef& second) {
  if (m_port != nullptr) m_port->Measure(mode, first, second);
}
void CStudioGradingPorts::Refresh() {
  if (m_port != nullptr) m_port->Refresh();
}
int16_t CStudioGradingPorts::ChosenVariant(uint16_t command) {
  return m_port != nullptr ? m_port->ChosenVariant(command) : 0;
}
void CStudioGradingPorts::CheckMenuItem(int32_t command) {
  if (m_port != nullptr) m_port->CheckMenuItem(command);
}
