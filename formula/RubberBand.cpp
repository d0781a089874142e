// The rubber band: the feedback figures a command script draws while a step waits
// for a point. Every figure is drawn inverting (R2_NOT, transparent background), so
// that drawing it a second time removes it and the view needs no repaint between two
// mouse moves.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "base/StatusText.h"
#include "base/SysAttr.h"
#include "base/ElementGeom.h"
#include "base/UnitSetting.h"
#include "draw/DevicePainter.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
#include "formula/ElementGeometry.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/Window.h"

namespace {

constexpr int16_t kWordLengthLabel = 751;  // nonzero: lengths are shown beside the band
constexpr int16_t kWordSmoothing = 752;    // anti-aliased lines; off while the band draws
constexpr int16_t kPaletteRed = 3;
constexpr int16_t kPaletteMagenta = 7;
constexpr float kLabelHeight = 12.0f;      // device pixels

// Gives null both for a null painter and for one that does not draw on a device; the callers take
// either as nothing to draw on.
CDevicePainter* DeviceOf(CElementPainter* painter) { return dynamic_cast<CDevicePainter*>(painter); }

// The mask drops the top byte, so only the 24 colour bits decide.
bool WhiteBackground() { return (g_elementFilter.GetBackColor() & 0xFFFFFF) == 0xFFFFFF; }

float Distance(const FPoint& a, const FPoint& b) {
  return static_cast<float>(std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y));
}

// Convert takes its arguments by pointer, with 2 for device to world and 1 for world to device, so
// both helpers hand it local copies.
FPoint ToWorld(const CDevicePainter& painter, int32_t x, int32_t y) {
  FPoint p;
  int32_t dx = x, dy = y;
  painter.Convert(2, &p.x, &p.y, &dx, &dy);
  return p;
}

POINT ToDevice(const CDevicePainter& painter, const FPoint& p) {
  float x = p.x, y = p.y;
  int32_t dx = 0, dy = 0;
  painter.Convert(1, &x, &y, &dx, &dy);
  return POINT{dx, dy};
}

// The painter state one feedback drawing changes, put back when it ends: background
// mode and raster operation of the device, the smoothing word, and the painter's own
// colour, line hooks and dash phase, which drawing an element also sets.
class CFeedbackScope {
 public:
  // The initialisers read the old values before the body changes them, so their place ahead of the
  // body matters. Without a device context just the smoothing word and the painter's fields are
  // switched and put back.
  CFeedbackScope(CDevicePainter& painter, int rop)
      : m_painter(painter), m_dc(painter.GetDC()), m_smoothing(g_sysAttr.m_words[kWordSmoothing]),
        m_ownColour(painter.m_ownColour), m_lineHook(painter.m_lineHook), m_dashPhase(painter.m_dashPhase) {
    if (m_dc != nullptr) {
      m_bkMode = m_dc->SetBkMode(TRANSPARENT);
      m_rop = m_dc->SetROP2(rop);
    }
    g_sysAttr.m_words[kWordSmoothing] = 0;
    painter.m_ownColour = 1;
    painter.m_lineHook = 0;
    painter.m_dashPhase = 1;
  }
  // Scopes may nest: DrawLengthLabel opens one inside DrawFeedback's. They end in reverse order,
  // so the inner one puts back the outer one's settings and the figure goes on inverting.
  ~CFeedbackScope() {
    if (m_dc != nullptr) {
      m_dc->SetBkMode(m_bkMode);
      m_dc->SetROP2(m_rop);
    }
    g_sysAttr.m_words[kWordSmoothing] = m_smoothing;
    m_painter.m_ownColour = m_ownColour;
    m_painter.m_lineHook = m_lineHook;
    m_painter.m_dashPhase = m_dashPhase;
  }
  CFeedbackScope(const CFeedbackScope&) = delete;
  CFeedbackScope& operator=(const CFeedbackScope&) = delete;

 private:
  CDevicePainter& m_painter;
  CDC* m_dc;
  int m_bkMode = OPAQUE;
  int m_rop = R2_COPYPEN;
  int16_t m_smoothing;
  uint8_t m_ownColour, m_lineHook, m_dashPhase;
};

// A stock pen (and the hollow brush, so that figures stay outlines) while it lives.
class CStockPen {
 public:
  CStockPen(CDC* dc, int pen) : m_dc(dc) {
    if (m_dc == nullptr) return;
    // SelectStockObject returns the object it replaces; the destructor selects that one again.
    m_pen = m_dc->SelectStockObject(pen);
    m_brush = m_dc->SelectStockObject(HOLLOW_BRUSH);
  }
  ~CStockPen() {
    if (m_dc == nullptr) return;
    if (m_pen != nullptr) m_dc->SelectObject(m_pen);
    if (m_brush != nullptr) m_dc->SelectObject(m_brush);
  }
  CStockPen(const CStockPen&) = delete;
  CStockPen& operator=(const CStockPen&) = delete;

 private:
  CDC* m_dc;
  CGdiObject* m_pen = nullptr;
  CGdiObject* m_brush = nullptr;
};

void DevicePolyline(CDC* dc, const std::vector<POINT>& points) {
  if (dc == nullptr || points.size() < 2) return;
  // Under R2_NOT the screen pixel alone decides the result, so the pen's colour does not matter
  // there, just its width and solid line.
  CStockPen pen(dc, BLACK_PEN);
  dc->Polyline(points.data(), static_cast<int>(points.size()));
}

// The course a record draws: a curve's level-3 smoothing, other kinds as they are.
std::vector<FPoint> CourseOf(const FeedbackShape& s) {
  if (s.kind == kGeomSmoothCurve && s.presentCount >= 2) {
    // Level 3 gives 8 pieces for each span between neighbouring points, plus the starting point: 4
    // points have 3 spans and need 3 * 8 + 1 = 25 places.
    std::vector<FPoint> out(static_cast<size_t>(s.presentCount - 1) * 8 + 1);
    int n = 0;
    if (SmoothCurve(3, s.present, s.presentCount, out.data(), &n) == 0) {
      out.resize(static_cast<size_t>(n));
      return out;
    }
    // A curve that cannot be smoothed gives an empty course, which the drawing code skips because
    // it has fewer than two points.
    return {};
  }
  return std::vector<FPoint>(s.present, s.present + std::max<int16_t>(s.presentCount, 0));
}

// The chain of the input points and `end`: straight with one input point, else a
// curve through them all.
std::vector<FPoint> ChainCourse(const FPoint* inputs, int count, const FPoint& end) {
  std::vector<FPoint> controls(inputs, inputs + count);
  controls.push_back(end);
  if (controls.size() <= 2) return controls;
  controls.push_back(FPoint{});  // the trim cell: the whole curve
  // The size counts the trim cell too, hence minus 2 for the spans. Two inputs and `end` make 4
  // cells, 2 spans and 17 places; the call below passes 3, the count without the trim cell.
  std::vector<FPoint> out((controls.size() - 2) * 8 + 1);
  int n = 0;
  if (SmoothCurve(3, controls.data(), static_cast<int>(controls.size() - 1), out.data(), &n) != 0) return {};
  out.resize(static_cast<size_t>(n));
  return out;
}

// Sums the straight pieces as drawn, so a curve's length is that of its smoothed polyline. Fewer
// than two points give 0, which DrawLengthLabel does not show.
float CourseLength(const std::vector<FPoint>& course) {
  double sum = 0;
  for (size_t i = 1; i < course.size(); ++i) sum += Distance(course[i - 1], course[i]);
  return static_cast<float>(sum);
}

void ShowLength(float length) { g_statusText.Compose(3, 3, 0, &length, nullptr, nullptr); }

void MoveCursorTo(CDevicePainter& painter, int32_t x, int32_t y) {
  if (painter.m_window == nullptr) return;
  POINT p{x, y};
  ::ClientToScreen(painter.m_window->GetSafeHwnd(), &p);
  ::SetCursorPos(p.x, p.y);
}

}  // namespace

// ---- starting and ending

void CCommandScript::SetFeedbackMode(CElementPainter* painter, int16_t mode, const int32_t* points) {
  // `points` holds the anchor as x, y in device pixels; the rotate mode reads a second pair, the
  // point being turned, so its callers must pass four values. The distance of the two in world
  // units is the radius the whole drag keeps.
  CDevicePainter* device = DeviceOf(painter);
  if (mode > 0 && points != nullptr) {
    m_feedbackActive = 1;
    m_anchor[0] = points[0];
    m_anchor[1] = points[1];
    if (mode == kFeedbackElementRotate) {
      m_last[0] = points[2];
      m_last[1] = points[3];
      if (device != nullptr) {
        m_worldAnchor = ToWorld(*device, points[0], points[1]);
        m_worldSecond = ToWorld(*device, points[2], points[3]);
      }
      m_radius = Distance(m_worldAnchor, m_worldSecond);
    } else {
      m_last[0] = points[0];
      m_last[1] = points[1];
      if (device != nullptr) m_worldAnchor = ToWorld(*device, points[0], points[1]);
    }
  }
  // Kept because the mode is overwritten next, while the -1 case must know which figure was active
  // to decide about its label.
  const int16_t previous = m_feedbackMode;
  m_feedbackMode = mode;
  switch (mode) {
    // Mode 0 frees the shapes; -1 further down keeps them and clears m_feedbackActive instead.
    case 0:
      m_flagWord = 0;
      m_element = CGeoRef{};
      FreeShapes();
      break;
    case kFeedbackLine:
    case kFeedbackVertexMove:
    case kFeedbackCurveDrag:
    case kFeedbackCurveStretch:
    case kFeedbackHorizontal:
    case kFeedbackVertical:
      // With a length of 0 the first erasing pass finds no label to remove, matching a view on
      // which none has been drawn yet.
      m_length = 0;
      break;
    case kFeedbackPointChain:
      m_inputCount = 0;
      m_length = 0;
      break;
    case kFeedbackElementMove:
    case kFeedbackElementRotate:
    case kFeedbackEndStretch:
      // The element is dropped here, so it has to be set after this call; until then
      // DrawElementFigure returns without drawing.
      m_flagWord = 0;
      m_element = CGeoRef{};
      break;
    // Here `points` is not an anchor, since the block above needs a mode above 0, but the place of
    // the last label. It must be the point that label was drawn at, or the second drawing leaves
    // both on the view.
    case -1:
      m_feedbackActive = 0;
      m_feedbackMode = 0;
      m_flagWord = 0;
      // The last label is still on the view; drawing it again removes it. Modes 4
      // and 6 erased theirs with the figure.
      if (previous != kFeedbackVertexMove && previous != kFeedbackCurveStretch && m_length != 0 &&
          device != nullptr && points != nullptr)
        DrawLengthLabel(painter, m_length, ToWorld(*device, points[0], points[1]));
      m_element = CGeoRef{};
      break;
    default:
      break;
  }
}

// ---- one mouse move

void CCommandScript::DrawFeedback(CCommandContext* context, int16_t mode, int32_t x, int32_t y) {
  // A positive mode inverts the old figure away at its stored position, takes the new mouse
  // position and draws again; a negative one stops after the first part, so -mode removes what
  // mode drew. The old figure has to be drawn before any stored position, shape or length changes,
  // else it no longer covers itself and traces stay on the view.
  CDevicePainter* painter = context != nullptr ? DeviceOf(context->GetPainter()) : nullptr;
  if (painter == nullptr || painter->GetDC() == nullptr) return;
  const int16_t figure = static_cast<int16_t>(std::abs(mode));
  const bool eraseOnly = mode < 0;
  if (figure < 1 || figure > 13) return;
  // No movement means the figure on the view is already right. This also ends the mouse move that
  // follows when the line figures set the cursor to the place just stored in m_last.
  if (!eraseOnly && x == m_last[0] && y == m_last[1]) return;
  CFeedbackScope scope(*painter, R2_NOT);
  CDC* dc = painter->GetDC();
  const FPoint n = ToWorld(*painter, x, y);

  switch (figure) {
    case kFeedbackRectangle: {
      CStockPen pen(dc, BLACK_PEN);
      dc->Rectangle(m_anchor[0], m_anchor[1], m_last[0], m_last[1]);
      if (eraseOnly) break;
      dc->Rectangle(m_anchor[0], m_anchor[1], x, y);
      m_last[0] = x;
      m_last[1] = y;
      break;
    }
    // Works on the device points DrawShapes stored; the world points in `present` are not touched.
    case kFeedbackVertexDrag: {
      auto draw = [&]() {
        for (int r = 0; r < m_shapeCount; ++r) {
          const FeedbackShape& s = m_shapes[r];
          std::vector<POINT> pts;
          for (int i = 0; i < s.deviceCount; ++i) pts.push_back(POINT{s.device[i][0], s.device[i][1]});
          DevicePolyline(dc, pts);
        }
      };
      draw();
      if (eraseOnly) break;
      for (int r = 0; r < m_shapeCount; ++r) {
        FeedbackShape& s = m_shapes[r];
        // A shape without a selected vertex stays as it is, but the second draw() must still
        // include it, because the first one removed it with the others.
        if (s.selectedVertex < 1 || s.selectedVertex > s.deviceCount) continue;
        // Moves by the mouse's step, not to the mouse, so the distance at the grab is kept: a
        // vertex at 103 grabbed at 100 goes to 113 when the mouse reaches 110.
        s.device[s.selectedVertex - 1][0] += x - m_last[0];
        s.device[s.selectedVertex - 1][1] += y - m_last[1];
      }
      draw();
      m_last[0] = x;
      m_last[1] = y;
      break;
    }
    case kFeedbackLine:
    case kFeedbackHorizontal:
    case kFeedbackVertical: {
      // Removes the old line and label, which are found through m_last and m_length; both may
      // change only after this.
      DrawLineFigure(*painter);
      if (eraseOnly) break;
      int32_t lx = x, ly = y;
      if (figure == kFeedbackLine) {
        if (m_picked.flags & kPickHorizontalOnly) ly = m_anchor[1];
        else if (m_picked.flags & kPickVerticalOnly) lx = m_anchor[0];
      } else if (figure == kFeedbackHorizontal) {
        // m_last[1] starts as the anchor's y and is stored back unchanged, so the line stays
        // level: from anchor (50,80), a mouse at (120,95) gives the end (120,80), and the cursor
        // is put there too.
        ly = m_last[1];
      } else {
        lx = m_last[0];
      }
      m_last[0] = lx;
      m_last[1] = ly;
      MoveCursorTo(*painter, lx, ly);
      // Measured in world units from the pixel positions, so the length shown belongs to the line
      // as drawn.
      m_length = Distance(ToWorld(*painter, m_anchor[0], m_anchor[1]), ToWorld(*painter, lx, ly));
      ShowLength(m_length);
      DrawLineFigure(*painter);
      break;
    }
    case kFeedbackVertexMove:
    case kFeedbackCurveStretch: {
      // Must come before the vertex moves: it removes the shape, its marks and the label from the
      // points as they still are.
      DrawEditFigure(*painter);
      if (eraseOnly || m_shapeCount < 1) break;
      FeedbackShape& s = m_shapes[0];
      const int v = s.selectedVertex;
      if (v >= 1 && v <= s.presentCount) {
        if (figure == kFeedbackVertexMove) s.present[v - 1] = n;
        else StretchCurve(s, n);
      }
      // DrawShapes inverts under the scope's raster operation, while the marks and the initial
      // shapes select R2_COPYPEN themselves and simply paint over what is there.
      DrawShapes(painter, 1);
      DrawShapeMarks(painter, 1);
      DrawInitialShapes(painter, 1);
      m_previousLength = m_length;
      m_length = GetShapeLength(0);
      ShowLength(m_length);
      // The label stands at the last point of the first shape, the same place DrawEditFigure uses
      // to remove it. The two have to agree on both the point and m_length.
      if (s.presentCount > 0) DrawLengthLabel(painter, m_length, s.present[s.presentCount - 1]);
      break;
    }
    case kFeedbackCurveDrag: {
      if (m_shapeCount < 1) break;
      FeedbackShape& s = m_shapes[0];
      auto draw = [&]() {
        std::vector<POINT> pts;
        for (const FPoint& p : CourseOf(s)) pts.push_back(ToDevice(*painter, p));
        DevicePolyline(dc, pts);
      };
      draw();
      if (eraseOnly || s.presentCount < 1) break;
      float box[4] = {s.present[0].x, s.present[0].y, s.present[0].x, s.present[0].y};
      for (int i = 1; i < s.presentCount; ++i) {
        box[0] = std::min(box[0], s.present[i].x);
        box[1] = std::min(box[1], s.present[i].y);
        box[2] = std::max(box[2], s.present[i].x);
        box[3] = std::max(box[3], s.present[i].y);
      }
      // The shape follows the mouse with the centre of its points' bounding box: a box from x 10
      // to 30 has its centre at 20, so a mouse at 50 shifts all points by 30, to 40 to 60.
      const float dx = n.x - (box[0] + box[2]) / 2, dy = n.y - (box[1] + box[3]) / 2;
      for (int i = 0; i < s.presentCount; ++i) {
        s.present[i].x += dx;
        s.present[i].y += dy;
      }
      draw();
      m_last[0] = x;
      m_last[1] = y;
      break;
    }
    case kFeedbackCircle: {
      CStockPen pen(dc, BLACK_PEN);
      auto circle = [&](int32_t px, int32_t py) {
        // The radius is cut to whole pixels the same way for both drawings, so the circle around
        // the same m_last covers itself exactly.
        const int r = static_cast<int>(std::hypot(static_cast<double>(px) - m_anchor[0], static_cast<double>(py) - m_anchor[1]));
        dc->Ellipse(m_anchor[0] - r, m_anchor[1] - r, m_anchor[0] + r, m_anchor[1] + r);
      };
      circle(m_last[0], m_last[1]);
      if (eraseOnly) break;
      circle(x, y);
      m_last[0] = x;
      m_last[1] = y;
      break;
    }
    case kFeedbackElementMove:
    case kFeedbackElementRotate:
    case kFeedbackEndStretch:
      // Gets the signed mode, as the sign again tells it whether to stop after removing the
      // figure.
      DrawElementFigure(context, mode, x, y);
      break;
    case kFeedbackPointChain: {
      if (m_inputCount < 1) break;
      // Converting m_last again gives the world point the old figure ended at, and so the same
      // course and the same length. The label is removed with that recomputed length rather than
      // with m_length.
      const FPoint last = ToWorld(*painter, m_last[0], m_last[1]);
      const float before = DrawChainFigure(*painter, last);
      DrawLengthLabel(painter, before, last);
      if (eraseOnly) break;
      m_length = DrawChainFigure(*painter, n);
      ShowLength(m_length);
      DrawLengthLabel(painter, m_length, n);
      m_last[0] = x;
      m_last[1] = y;
      break;
    }
    default:
      break;
  }
}

// Draws from m_anchor, m_last and m_length alone, so two calls with these unchanged cancel out.
// DrawFeedback calls it once before it updates them and once after.
void CCommandScript::DrawLineFigure(CDevicePainter& painter) {
  CStockPen pen(painter.GetDC(), BLACK_PEN);
  painter.GetDC()->MoveTo(m_anchor[0], m_anchor[1]);
  painter.GetDC()->LineTo(m_last[0], m_last[1]);
  DrawLengthLabel(&painter, m_length, ToWorld(painter, m_last[0], m_last[1]));
}

// Returns the length in world units of the course it has just drawn, so the label always belongs
// to the figure on the view.
float CCommandScript::DrawChainFigure(CDevicePainter& painter, const FPoint& end) {
  const std::vector<FPoint> course = ChainCourse(m_inputPoints.get(), m_inputCount, end);
  std::vector<POINT> pts;
  for (const FPoint& p : course) pts.push_back(ToDevice(painter, p));
  DevicePolyline(painter.GetDC(), pts);
  return CourseLength(course);
}

void CCommandScript::DrawEditFigure(CDevicePainter& painter) {
  DrawShapes(&painter, 1);
  DrawShapeMarks(&painter, 0);
  if (m_shapeCount > 0 && m_shapes[0].presentCount > 0)
    DrawLengthLabel(&painter, m_length, m_shapes[0].present[m_shapes[0].presentCount - 1]);
}

// The points from the first up to the selected one are scaled so that it lands on
// `to` with the first fixed, those after it likewise with the last fixed.
void CCommandScript::StretchCurve(FeedbackShape& s, const FPoint& to) {
  // The selected vertex counts from 1, the array from 0. The first point has nothing before it to
  // scale, so it alone moves and the rest of the curve stays.
  const int v = s.selectedVertex - 1;
  if (v == 0) {
    s.present[0] = to;
    return;
  }
  // Copies, because the transformation rewrites the points in place while these are still needed
  // as its reference points.
  const FPoint from = s.present[v];
  const FPoint first = s.present[0];
  // Both parts include the selected vertex. With 6 points and the third selected, v is 2: the head
  // is points 0 to 2, a count of 3, and the tail points 2 to 5, a count of 6 - 2 = 4.
  int16_t head = static_cast<int16_t>(v + 1);
  TransformElementGeometry(5, 2, &first.x, &from.x, &first.x, &to.x, kGeomPolyline, &s.present[0].x, &head);
  // With the last point or the one before it selected there is nothing between the vertex and the
  // fixed end, so no tail is scaled.
  if (v < s.presentCount - 2) {
    const FPoint last = s.present[s.presentCount - 1];
    s.present[v] = from;  // the tail is scaled from where the vertex was
    int16_t tail = static_cast<int16_t>(s.presentCount - v);
    TransformElementGeometry(5, 2, &last.x, &from.x, &last.x, &to.x, kGeomPolyline, &s.present[v].x, &tail);
    // Both ends of the tail are written exactly, so rounding in the scaling cannot shift the
    // vertex off the mouse or let the fixed end creep over many moves.
    s.present[v] = to;
    s.present[s.presentCount - 1] = last;
  }
}

void CCommandScript::DrawElementFigure(CCommandContext* context, int16_t mode, int32_t x, int32_t y) {
  CDevicePainter* painter = DeviceOf(context->GetPainter());
  const int16_t figure = static_cast<int16_t>(std::abs(mode));
  const bool eraseOnly = mode < 0;
  // Nothing has been chosen to drag yet; returning here also leaves colour and commit mode alone.
  if (m_element.IsEmpty()) return;
  const int16_t savedColour = g_drawState.GetColor();
  const int16_t savedCommit = g_geometry.GetCommitMode();
  if (figure != kFeedbackElementRotate) g_drawState.SetColor(g_elementFilter.GetBackColor() != 0 ? 1 : 2);
  g_geometry.SetCommitMode(0);
  const int16_t drawMode = figure == kFeedbackElementRotate ? -2 : 0;
  auto draw = [&]() {
    CPoolScope pool(g_geometry);
    g_geometry.AddToPattern(context, m_element, drawMode);
  };
  // Draws the element as the last move left it, which removes it. It is then changed in place and
  // drawn again, so m_element always holds the state that is on the view.
  draw();
  if (!eraseOnly) {
    const FPoint last = ToWorld(*painter, m_last[0], m_last[1]);
    const FPoint to = ToWorld(*painter, x, y);
    if (figure == kFeedbackElementMove) {
      // Moves by the step since the last position, and the steps add up in m_element. m_last must
      // therefore advance with each one, or the next move would repeat part of the way.
      g_geometry.MoveElementInPlace(last.x, last.y, to.x, to.y, &m_element);
      m_last[0] = x;
      m_last[1] = y;
    } else if (figure == kFeedbackEndStretch) {
      g_geometry.StretchElementInPlace(m_worldAnchor.x, m_worldAnchor.y, to.x, to.y, &m_element);
      // For a stretch the world anchor is the dragged end, not a fixed point: it becomes the start
      // of the next step.
      m_worldAnchor = to;
      m_last[0] = x;
      m_last[1] = y;
    } else {
      // The new second point: towards the mouse on the circle the drag started on.
      const float d = Distance(m_worldAnchor, to);
      // A mouse exactly on the centre gives no direction and would divide by zero; the element is
      // then drawn again unturned.
      if (d > 0) {
        // Scales the mouse's offset to the fixed radius: with centre (0,0), radius 10 and the
        // mouse at (30,40), d is 50 and the point is (6,8).
        const FPoint on{m_worldAnchor.x + (to.x - m_worldAnchor.x) * m_radius / d,
                        m_worldAnchor.y + (to.y - m_worldAnchor.y) * m_radius / d};
        g_geometry.RotateElementInPlace(m_worldAnchor.x, m_worldAnchor.y, m_worldSecond.x, m_worldSecond.y, on.x, on.y,
                                        &m_element);
        // The next rotation starts from this point, as the element has already been turned to it.
        // Measuring from the first point again would add the earlier turns a second time.
        m_worldSecond = on;
        const POINT p = ToDevice(*painter, on);
        m_last[0] = p.x;
        m_last[1] = p.y;
      }
    }
    draw();
  }
  g_geometry.SetCommitMode(savedCommit);
  g_drawState.SetColor(savedColour);
}

// ---- shape records

void CCommandScript::DrawShapes(CElementPainter* elementPainter, int16_t mode) {
  CDevicePainter* painter = DeviceOf(elementPainter);
  if (painter == nullptr || painter->GetDC() == nullptr) return;
  const bool white = WhiteBackground();
  // Mode 1 takes the pen that contrasts with the background, other modes the pen that matches it.
  // The raster operation is left as the caller set it, and under R2_NOT the two look alike.
  const int pen = mode == 1 ? (white ? BLACK_PEN : WHITE_PEN) : (white ? WHITE_PEN : BLACK_PEN);
  CStockPen selected(painter->GetDC(), pen);
  for (int r = 0; r < m_shapeCount; ++r) {
    FeedbackShape& s = m_shapes[r];
    const std::vector<FPoint> course = CourseOf(s);
    // Cut to the room in `device`. The same cut course is drawn and stored, so the vertex drag
    // later removes exactly what was drawn here.
    const size_t count = std::min<size_t>(course.size(), FeedbackShape::kRoom);
    std::vector<POINT> pts(count);
    for (size_t i = 0; i < count; ++i) {
      pts[i] = ToDevice(*painter, course[i]);
      s.device[i][0] = pts[i].x;
      s.device[i][1] = pts[i].y;
    }
    s.deviceCount = static_cast<int16_t>(count);
    if (count >= 2) painter->GetDC()->Polyline(pts.data(), static_cast<int>(count));
  }
}

void CCommandScript::DrawStoredCurves(CElementPainter* elementPainter, int16_t highlighted) {
  CDevicePainter* painter = DeviceOf(elementPainter);
  if (painter == nullptr || painter->GetDC() == nullptr) return;
  CDC* dc = painter->GetDC();
  // Painted, not inverted, so drawing twice does not remove the curves. The stored device points
  // stay untouched, unlike in DrawShapes.
  const int rop = dc->SetROP2(R2_COPYPEN);
  const COLORREF colour = highlighted != 0 ? GetPaletteColor(kPaletteRed, nullptr, 0)
                          : WhiteBackground()  ? RGB(0, 0, 0)
                                               : RGB(255, 255, 255);
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, colour);
  CPen* old = dc->SelectObject(&pen);
  for (int r = 0; r < m_shapeCount; ++r) {
    std::vector<POINT> pts;
    for (const FPoint& p : CourseOf(m_shapes[r])) pts.push_back(ToDevice(*painter, p));
    if (pts.size() >= 2) dc->Polyline(pts.data(), static_cast<int>(pts.size()));
  }
  // The old pen goes back before `pen` is destroyed at the end of the function, since GDI does not
  // delete an object that is still selected.
  dc->SelectObject(old);
  dc->SetROP2(rop);
}

void CCommandScript::DrawShapeMarks(CElementPainter* elementPainter, int16_t mode) {
  CDevicePainter* painter = DeviceOf(elementPainter);
  if (painter == nullptr || painter->GetDC() == nullptr) return;
  CDC* dc = painter->GetDC();
  // DrawFeedback calls this with R2_NOT set. Marks must be painted, as mode 0 removes them by
  // covering them in the background colour rather than by inverting.
  const int rop = dc->SetROP2(R2_COPYPEN);
  const int16_t savedKind = painter->m_markKindValue, savedMode = painter->m_colourMode;
  const int32_t savedColour = painter->m_currentColour;
  const uint8_t savedOwn = painter->m_ownColour;
  // Mode 1 marks in red; mode 0 in the background colour, which removes them.
  painter->m_ownColour = mode == 1 ? 1 : 0;
  if (mode == 1) {
    painter->m_colourMode = -1;
    painter->m_currentColour = kPaletteRed;
  }
  for (int r = 0; r < m_shapeCount; ++r) {
    const FeedbackShape& s = m_shapes[r];
    if (s.kind == kGeomArc) continue;  // an arc's points are its record, not vertices
    for (int i = 0; i < s.presentCount; ++i) {
      // The first and last points get another kind of mark than the points between; a single point
      // counts as an end.
      painter->m_markKindValue = (i == 0 || i == s.presentCount - 1) ? 4 : 0;
      painter->DrawSymbolMark(&s.present[i].x, nullptr);
    }
  }
  painter->m_markKindValue = savedKind;
  painter->m_colourMode = savedMode;
  painter->m_currentColour = savedColour;
  painter->m_ownColour = savedOwn;
  dc->SetROP2(rop);
}

void CCommandScript::DrawInitialShapes(CElementPainter* elementPainter, int16_t mode) {
  CDevicePainter* painter = DeviceOf(elementPainter);
  if (painter == nullptr || painter->GetDC() == nullptr) return;
  CDC* dc = painter->GetDC();
  const int rop = dc->SetROP2(R2_COPYPEN);
  const COLORREF magenta = GetPaletteColor(kPaletteMagenta, nullptr, 0);
  // This pen is created in mode 1 only, otherwise a stock pen is selected. Which of the two
  // pointers below is set tells the end of the function what to put back.
  CPen own;
  CPen* oldPen = nullptr;
  CGdiObject* stock = nullptr;
  if (mode == 1) {
    own.CreatePen(PS_SOLID, 1, magenta);
    oldPen = dc->SelectObject(&own);
  } else {
    stock = dc->SelectStockObject(WhiteBackground() ? WHITE_PEN : BLACK_PEN);
  }
  const int16_t savedKind = painter->m_markKindValue, savedMode = painter->m_colourMode;
  const int32_t savedColour = painter->m_currentColour;
  const uint8_t savedOwn = painter->m_ownColour;
  painter->m_ownColour = mode == 1 ? 1 : 0;
  painter->m_colourMode = -1;
  painter->m_currentColour = kPaletteMagenta;
  for (int r = 0; r < m_shapeCount; ++r) {
    // A temporary shape whose `present` holds the initial points, so that CourseOf smooths them by
    // the same rule as the edited curve.
    FeedbackShape initial = {};
    const FeedbackShape& s = m_shapes[r];
    initial.kind = s.kind;
    initial.presentCount = s.initialCount;
    std::memcpy(initial.present, s.initial, sizeof initial.present);
    const std::vector<FPoint> course = CourseOf(initial);
    std::vector<POINT> pts;
    for (const FPoint& p : course) pts.push_back(ToDevice(*painter, p));
    if (pts.size() >= 2) dc->Polyline(pts.data(), static_cast<int>(pts.size()));
    if (s.kind == kGeomArc) continue;
    for (int i = 0; i < s.initialCount; ++i) {
      painter->m_markKindValue = (i == 0 || i == s.initialCount - 1) ? 4 : 0;
      painter->DrawSymbolMark(&s.initial[i].x, nullptr);
    }
  }
  painter->m_markKindValue = savedKind;
  painter->m_colourMode = savedMode;
  painter->m_currentColour = savedColour;
  painter->m_ownColour = savedOwn;
  // Has to happen before `own` goes out of scope while still selected.
  if (oldPen != nullptr) dc->SelectObject(oldPen);
  if (stock != nullptr) dc->SelectObject(stock);
  dc->SetROP2(rop);
}

void CCommandScript::DrawPickedChain(CCommandContext* context) {
  if (m_feedbackMode == 0 || context == nullptr) return;
  CDevicePainter* painter = DeviceOf(context->GetPainter());
  const ScriptStep* step = GetCurrentStep();
  if (painter == nullptr || CGeometryEngine::GetComponentCount(m_picked) < 2) return;
  // A nonzero parameter 2 of the current step turns this chain off; without a current step it is
  // drawn.
  if (step != nullptr && step->Param(2) != 0) return;
  // Passes the raster operation already set, so the lines are not inverted on their own account;
  // the scope is here for the background mode, the smoothing and the painter's fields.
  CFeedbackScope scope(*painter, painter->GetDC() != nullptr ? painter->GetDC()->GetROP2() : R2_COPYPEN);
  CPoolScope pool(g_geometry);
  const CGeoRef lines = LinesThroughPoints(m_picked, CGeometryEngine::GetComponentCount(m_picked));
  if (lines.IsEmpty()) return;
  const int16_t savedCommit = g_geometry.GetCommitMode();
  g_geometry.SetCommitMode(0);
  g_geometry.AddToPattern(context, lines, -2);
  g_geometry.SetCommitMode(savedCommit);
}

void CCommandScript::Redraw(CCommandContext* context) {
  if (context == nullptr) return;
  // Besides drawing, this refreshes the stored device points, which the vertex drag needs to match
  // the view as it is now.
  DrawShapes(context->GetPainter(), 1);
  DrawPickedChain(context);
}

// m_curveShown is the number of input points in the curve now on the view, 0 for none. The old
// curve is removed from those points, so they must not change between two calls; new ones may be
// appended.
void CCommandScript::DrawInputCurve(CElementPainter* elementPainter, int16_t draw) {
  CDevicePainter* painter = DeviceOf(elementPainter);
  if (painter == nullptr || painter->GetDC() == nullptr) return;
  auto curve = [&](int count) {
    if (count < 2) return;
    std::vector<POINT> pts;
    // The last of the `count` points is passed as the end and the others as inputs, so the curve
    // runs through exactly `count` points.
    for (const FPoint& p : ChainCourse(m_inputPoints.get(), count - 1, m_inputPoints[count - 1]))
      pts.push_back(ToDevice(*painter, p));
    CFeedbackScope scope(*painter, R2_NOT);
    CStockPen pen(painter->GetDC(), BLACK_PEN);
    DevicePolyline(painter->GetDC(), pts);
  };
  // With 3 points shown and a fourth added, this inverts the 3-point curve away and the call below
  // draws the one through 4. When nothing is shown, the count of 0 returns at once.
  curve(m_curveShown);
  m_curveShown = 0;
  if (draw == 0 || m_inputCount < 2) return;
  curve(m_inputCount);
  m_curveShown = m_inputCount;
}

void CCommandScript::RedrawInputCurveAfterPaint(CElementPainter* painter) {
  const bool shown = m_curveShown != 0;
  // The repaint has already wiped the curve. Were the count kept, DrawInputCurve would first draw
  // it as if removing it and then remove it with the second drawing.
  m_curveShown = 0;
  if (shown) DrawInputCurve(painter, 1);
}

void CCommandScript::DrawLengthLabel(CElementPainter* elementPainter, float value, const FPoint& point) {
  CDevicePainter* painter = DeviceOf(elementPainter);
  // A length of 0 (a band not yet pulled from its anchor) has no label, so that every
  // label drawn is one a later drawing of the same value removes.
  if (g_sysAttr.m_words[kWordLengthLabel] == 0 || value == 0 || painter == nullptr || painter->GetDC() == nullptr)
    return;
  uint8_t record[TextRec::kSize] = {};
  // Turns the pixel height into the painter's units, so the label keeps its size on the screen at
  // any scale.
  const float height = kLabelHeight * painter->GetScale();
  std::memcpy(record + TextRec::kHeight, &height, sizeof height);
  char text[64] = {};
  g_unitSetting.FormatLengthAsIs(&value, text);
  std::strncpy(reinterpret_cast<char*>(record + TextRec::kText), text, TextRec::kMaxText);
  // Needed although DrawFeedback has a scope of its own, because SetFeedbackMode also calls this,
  // to remove the last label, with none open.
  CFeedbackScope scope(*painter, R2_NOT);
  const int16_t savedMode = painter->m_colourMode;
  const int32_t savedColour = painter->m_currentColour;
  painter->m_colourMode = 1;
  painter->m_currentColour = g_elementFilter.GetBackColor() == 0 ? 0xFFFFFF : 0x000000;
  // The shift of 3 is in the units of `point`, not in pixels. It is the same for both drawings of
  // a label, so they fall on the same place.
  const float at[2] = {point.x + 3, point.y};
  painter->DrawTextWithWindowsFont(at, record);
  painter->m_colourMode = savedMode;
  painter->m_currentColour = savedColour;
}
