// The painter's primitive routines: point marks, styled lines and dashes, arcs,
// polylines and curves, each drawing in the prepared style, clipping to the view and
// answering its classification (or only classifying while hit testing).
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/FPoint.h"
#include "base/GeomKernel.h"
#include "base/SmoothCurve.h"
#include "draw/DeviceMarks.h"
#include "draw/DevicePainter.h"
#include "draw/FlattenLineStyles.h"
#include "draw/PainterScopes.h"
#include "pattern/GeomBasic.h"
#include "base/SysAttr.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/gdi/GdiPlus.h"

namespace {
constexpr float kTwoPi = 6.2831855f;
// Arc steps in degrees, from coarse to fine: the first whose threshold 8 x 2^i lies
// above three times the radius in device units.
constexpr float kArcSteps[] = {90, 60, 45, 30, 22.5f, 18, 12, 10, 6, 4.5f, 3.6f, 2, 1.5f, 1};
constexpr int kArcStepCount = sizeof kArcSteps / sizeof kArcSteps[0];
constexpr int kMinArcChords = 40, kMaxArcChords = 5000;
// A dash pattern finer than this part of the segment is drawn solid: the pieces
// would not show, and their number would have no bound.
constexpr float kMaxDashPieces = 100000.0f;

// Saves the style words a routine changes for its duration.
class CStyleWords {
 public:
  CStyleWords(CDevicePainter& painter, int16_t style, int16_t width) : m_painter(painter) {
    m_style = painter.m_lineStyle;
    m_width = painter.m_penWidth;
    painter.m_lineStyle = style;
    painter.m_penWidth = width;
  }
  ~CStyleWords() {
    m_painter.m_lineStyle = m_style;
    m_painter.m_penWidth = m_width;
  }
  CStyleWords(const CStyleWords&) = delete;
  CStyleWords& operator=(const CStyleWords&) = delete;

 private:
  CDevicePainter& m_painter;
  int16_t m_style, m_width;
};

// Clears the reverse flag for a routine that has applied it, and puts it back.
class CReverseTaken {
 public:
  explicit CReverseTaken(CDevicePainter& painter) : m_painter(painter), m_saved(painter.m_reverse) {
    painter.m_reverse = 0;
  }
  ~CReverseTaken() { m_painter.m_reverse = m_saved; }
  CReverseTaken(const CReverseTaken&) = delete;
  CReverseTaken& operator=(const CReverseTaken&) = delete;
  bool WasSet() const { return m_saved != 0; }

 private:
  CDevicePainter& m_painter;
  uint8_t m_saved;
};

}  // namespace

// ---- point marks

int16_t CDevicePainter::DrawSymbolMark(const float* point, const void* /*counts*/) {
  const float x = point[0], y = point[1];
  const int16_t kind = m_markKindValue;
  if (kind >= 0 && kind <= 5) {
    CPrimitiveScope scope(*this);
    float seg[4] = {x, y, x, y};
    const int16_t result = ClipSegment(seg);
    if (m_hitTestMode <= 0 && result != kClassOutside && m_dc != nullptr) {
      float wx = x, wy = y;
      int32_t dx = 0, dy = 0;
      Convert(1, &wx, &wy, &dx, &dy);
      FlushChains();
      DrawDevicePointMark(m_dc->GetSafeHdc(), dx, dy, 1, kind, CurrentRgb(), m_ownColour);
    }
    if (scope.Outermost()) RecordPrimitive(kGeomPoint, point, nullptr);
    return result;
  }
  // Marks of lines and circles: each part records itself, so a cached mark replays
  // as it was drawn.
  CStyleWords words(*this, 0, 1);
  const float s = m_markSize;
  CPartTally tally(m_hitTestMode);
  auto circle = [&](float r) {
    const float arc[5] = {x, y, r, 0, 0};
    return tally.Add(DrawArc(arc));
  };
  auto line = [&](float x1, float y1, float x2, float y2) {
    const float seg[4] = {x1, y1, x2, y2};
    return tally.Add(DrawStyledLine(seg));
  };
  auto plus = [&](float h) { return line(x - h, y, x + h, y) || line(x, y - h, x, y + h); };
  auto cross = [&](float d) { return line(x - d, y - d, x + d, y + d) || line(x - d, y + d, x + d, y - d); };
  switch (kind) {
    case 11: plus(s / 2); break;
    case 12: cross(0.707f * s); break;
    case 13:
    case 99: circle(s / 2); break;
    case 14: circle(s / 2) || plus(s / 2); break;
    case 15: circle(s / 2) || cross(0.3536068f * s); break;
    case 20: circle(1.0f) || plus(2.0f); break;
    case 21: circle(1.0f) || line(x - 2, y, x + 2, y); break;
    case 22: circle(1.0f) || line(x, y - 2, x, y + 2); break;
    default: return kClassOutside;
  }
  return tally.Any() ? tally.Result() : kClassOutside;
}

// ---- lines

int16_t CDevicePainter::DrawStyledLine(const float* segment) {
  CPrimitiveScope scope(*this);
  float seg[4] = {segment[0], segment[1], segment[2], segment[3]};
  CReverseTaken reverse(*this);
  if (reverse.WasSet()) {
    std::swap(seg[0], seg[2]);
    std::swap(seg[1], seg[3]);
  }
  // Dashes and library styles record their own pieces. A code no renderer knows
  // draws solid, as the plot of the same shape does: a line that plots must not
  // vanish from the screen.
  int16_t result = DrawSystemDashes(seg);
  if (result < 0) result = DrawStyledPath(kGeomLine, seg, nullptr);
  if (result >= 0) return result;
  result = DrawSolidSegment(seg);
  if (scope.Outermost()) RecordPrimitive(kGeomLine, segment, nullptr);
  return result;
}

CLineStyleRenderer* CDevicePainter::CurrentStyleRenderer() const {
  const int16_t code = m_lineStyle;
  const bool rendered = code == 99 || code >= 101;
  return rendered && code == m_styleRendererCode ? m_styleRenderer : nullptr;
}

int16_t CDevicePainter::DrawStyledPath(int16_t kind, const float* values, const void* counts) {
  CLineStyleRenderer* renderer = CurrentStyleRenderer();
  return renderer != nullptr ? renderer->DrawAlongPath(*this, kind, values, counts) : int16_t(-1);
}

int16_t CDevicePainter::DrawSystemDashes(const float* segment) {
  const int16_t code = m_lineStyle;
  CFlattenLineStyles* styles = GetFlattenLineStyles();
  if (code < 1 || code > 3 || styles == nullptr) return -1;
  float lengths[2] = {};
  if (code == 1) {
    if (!styles->GetSystemDashLengths(lengths)) return -1;
    return DrawDashedSegment(1, segment, lengths);
  }
  if (!styles->GetSystemDashDotLengths(lengths)) return -1;
  if (code == 3) return DrawDashedSegment(2, segment, lengths);
  // Dotted: a dot of the pen's width, then the rest of the dash-dot dash as the gap.
  const float dot = 0.05f * static_cast<float>(m_penWidth);
  const float dotted[2] = {dot, lengths[0] - dot};
  return DrawDashedSegment(1, segment, dotted);
}

bool CDevicePainter::PiecesRecordThemselves() const {
  const int16_t code = m_lineStyle;
  if (code >= 1 && code <= 3) {
    float lengths[2];
    CFlattenLineStyles* styles = GetFlattenLineStyles();
    return styles != nullptr &&
           (code == 1 ? styles->GetSystemDashLengths(lengths) : styles->GetSystemDashDotLengths(lengths));
  }
  return CurrentStyleRenderer() != nullptr;
}

int16_t CDevicePainter::DrawSolidSegment(float seg[4]) {
  const int16_t result = ClipSegment(seg);
  if (m_hitTestMode > 0 || result == kClassOutside) return result;
  if (m_lineHook != 0) {
    DrawLineHook(seg, seg + 2);
    return result;
  }
  if (m_dc == nullptr) return result;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Convert(1, &seg[0], &seg[1], &x1, &y1);
  Convert(1, &seg[2], &seg[3], &x2, &y2);
  if (m_chainDepth > 0) {
    const ChordWay way = ChordRunKind();
    if (way != ChordWay::kNone) {
      CChordRuns runs(*this, way);
      runs.Add(x1, y1, x2, y2);
      runs.Finish();
      return result;
    }
  }
  DrawDeviceLine(*this, x1, y1, x2, y2, m_penWidth, m_lineStyle, CurrentRgb(), m_ownColour);
  return result;
}

// A thin solid pen drawn over the pixels (not combined with them) on a raster device
// covers with a polyline exactly the pixels its chords' lines cover one by one: each
// chord is walked alike and every pixel set once either way. Smoothed lines blend
// where they meet, so a smoothed run keeps each chord a line of its own, laid one
// over the other as before, only without taking the device for each (a chord of no
// length draws nothing either way). Dashes, wide pens (unless smoothed), inverting
// raster operations, reversed chords, hooks and other devices keep a line a chord.
CDevicePainter::ChordWay CDevicePainter::ChordRunKind() const {
  if (m_dc == nullptr || m_hitTestMode > 0 || m_lineHook != 0 || m_reverse != 0) return ChordWay::kNone;
  if (m_stylePrepared == 0 || m_gdiPen == nullptr || m_gdiPen->m_hObject == nullptr ||
      m_dc->GetCurrentPenHandle() != m_gdiPen->m_hObject)
    return ChordWay::kNone;
  if (PiecesRecordThemselves()) return ChordWay::kNone;
  const bool smoothed = g_sysAttr.m_words[kWordSmoothing] != 0 && m_graphics != nullptr && m_plusPen != nullptr;
  if (!smoothed && (m_penWidth > 1 || m_dc->GetROP2() != R2_COPYPEN)) return ChordWay::kNone;
  if (dynamic_cast<const CRasterDevice*>(m_dc->GetDevice()) == nullptr) return ChordWay::kNone;
  return smoothed ? ChordWay::kSmoothed : ChordWay::kPolyline;
}

int16_t CDevicePainter::DrawChords(const FPoint* p, int count) {
  CPartTally tally(m_hitTestMode);
  if (m_hitTestMode > 0 && !PiecesRecordThemselves()) {
    // Hit testing a solid line: each chord would only be clipped to the region (in
    // its drawn direction), so the chords are classified on the points as they are.
    ClassifyChords(&p[0].x, count, m_reverse != 0, [&](int16_t result) { return tally.Add(result); });
    return tally.Any() ? tally.Result() : kClassOutside;
  }
  const ChordWay way = ChordRunKind();
  if (way == ChordWay::kNone) {
    for (int i = 0; i + 1 < count; ++i) {
      const float seg[4] = {p[i].x, p[i].y, p[i + 1].x, p[i + 1].y};
      if (tally.Add(DrawStyledLine(seg))) break;
    }
    return tally.Any() ? tally.Result() : kClassOutside;
  }
  // A run ends where a chord does not start at the last one's end, and before its box
  // grows far beyond the pixels it walks (the device visits its whole box). A chord
  // that stays on one device point walks no pixel: the run passes over it.
  CChordRuns runs(*this, way);
  if (count >= 2 && AllPointsWithin(p, count)) {
    // Every chord lies inside, where clipping leaves it whole: each point is mapped
    // once, and the chords join end to end. The mapping keeps the order of the
    // coordinates: when the list's box maps to one device point, so does every point,
    // and its chords are the first one over again (a small arc or curve far out).
    float box[4] = {p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < count; ++i) {
      box[0] = std::min(box[0], p[i].x), box[1] = std::min(box[1], p[i].y);
      box[2] = std::max(box[2], p[i].x), box[3] = std::max(box[3], p[i].y);
    }
    int32_t corners[4];
    ToDevicePoints(box, 2, corners);
    if (corners[0] == corners[2] && corners[1] == corners[3]) {
      runs.Add(corners[0], corners[1], corners[0], corners[1]);
    } else {
      std::vector<int32_t>& device = m_chordDevicePoints;
      device.resize(static_cast<size_t>(count) * 2);
      ToDevicePoints(&p[0].x, count, device.data());
      for (int i = 0; i + 1 < count; ++i)
        runs.Add(device[2 * i], device[2 * i + 1], device[2 * i + 2], device[2 * i + 3]);
    }
    tally.Add(kClassInside);
  } else {
    for (int i = 0; i + 1 < count; ++i) {
      float seg[4] = {p[i].x, p[i].y, p[i + 1].x, p[i + 1].y};
      const int16_t result = ClipSegment(seg);
      tally.Add(result);
      if (result == kClassOutside) {
        runs.Break();
        continue;
      }
      int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      Convert(1, &seg[0], &seg[1], &x1, &y1);
      Convert(1, &seg[2], &seg[3], &x2, &y2);
      runs.Add(x1, y1, x2, y2);
    }
  }
  runs.Finish();
  return tally.Any() ? tally.Result() : kClassOutside;
}

bool CDevicePainter::AllPointsWithin(const FPoint* p, int count) const {
  const PointTest inside = InsideTest();
  if (!inside.ordered) return false;
  for (int i = 0; i < count; ++i) {
    // (v - v is 0 for a finite v and NaN otherwise: a point that is not finite is
    // one the clipping drops.)
    if (!((p[i].x - p[i].x) + (p[i].y - p[i].y) == 0) || !inside.Within(p[i].x, p[i].y)) return false;
  }
  return true;
}

CChordRuns::CChordRuns(CDevicePainter& painter, CDevicePainter::ChordWay way)
    : m_painter(painter), m_smoothed(way == CDevicePainter::ChordWay::kSmoothed) {
  CDC* dc = painter.m_dc;
  uint32_t plusColour = 0;
  float plusWidth = 0;
  if (m_smoothed) {
    Gdiplus::Color c;
    painter.m_plusPen->GetColor(&c);
    plusColour = c.GetValue();
    plusWidth = painter.m_plusPen->GetWidth();
  }
  if (painter.m_chainDepth == 0) {
    painter.m_chordRun.clear();
    painter.m_chordDC = dc;
    painter.m_chordSmoothed = m_smoothed;
    painter.m_chordPlusColour = plusColour;
    painter.m_chordPlusWidth = plusWidth;
    return;
  }
  // Gathered in another pen or for another device, what is gathered goes first.
  LOGPEN pen{};
  if (!dc->GetCurrentLogPen(&pen)) pen = LOGPEN{};
  const LOGPEN& was = painter.m_chordPen;
  if (painter.m_chordDC != dc || was.lopnStyle != pen.lopnStyle || was.lopnWidth.x != pen.lopnWidth.x ||
      was.lopnColor != pen.lopnColor || painter.m_chordSmoothed != m_smoothed ||
      painter.m_chordPlusColour != plusColour || painter.m_chordPlusWidth != plusWidth)
    painter.FlushChains();
  painter.m_chordPen = pen;
  painter.m_chordDC = dc;
  painter.m_chordSmoothed = m_smoothed;
  painter.m_chordPlusColour = plusColour;
  painter.m_chordPlusWidth = plusWidth;
}

void CChordRuns::Add(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  std::vector<POINT>& run = m_painter.m_chordRun;
  CRect& box = m_painter.m_chordBox;
  m_added = true;
  m_lastEnd = POINT{x2, y2};
  const bool joins = !run.empty() && run.back().x == x1 && run.back().y == y1;
  if (joins && x1 == x2 && y1 == y2) return;  // on the run's last point: nothing to walk
  if (joins && !m_smoothed) {
    CRect grown(std::min(box.left, x2), std::min(box.top, y2), std::max(box.right, x2), std::max(box.bottom, y2));
    const int64_t area = int64_t{grown.Width() + 1} * (grown.Height() + 1);
    if (area > 64 * int64_t{m_painter.m_chordWalked} + 4096) {
      Break();
    } else {
      box = grown;
    }
  }
  if (run.empty() || !(run.back().x == x1 && run.back().y == y1)) {
    Break();
    run.push_back(POINT{x1, y1});
    box = CRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  }
  // A chord of one point starting a run is kept as the run's start only.
  if (!(x1 == x2 && y1 == y2)) run.push_back(POINT{x2, y2});
  m_painter.m_chordWalked += std::max(std::abs(x2 - x1), std::abs(y2 - y1));
}

void CChordRuns::Break() {
  if (m_painter.m_chainDepth > 0) {
    m_painter.DrawChordRun();
    return;
  }
  std::vector<POINT>& run = m_painter.m_chordRun;
  if (run.empty()) return;
  const POINT end = run.back();
  m_painter.DrawChordRun();
  if (!m_smoothed) m_painter.m_dc->MoveTo(end);  // where the chords' last line would leave the position
}

void CChordRuns::Finish() {
  if (m_painter.m_chainDepth == 0) {
    Break();
    return;
  }
  if (m_added && !m_smoothed) m_painter.m_dc->MoveTo(m_lastEnd);
}

void CDevicePainter::DrawChordRun() {
  CDC* dc = m_chordDC;
  if (m_chordRun.size() >= 2 && dc != nullptr && m_chordSmoothed) {
    // Through a graphics of its own, as the shape's (a new one on the context,
    // smoothing): the shape's own may be gone or serving another.
    std::vector<Gdiplus::Point> points(m_chordRun.size());
    for (size_t i = 0; i < points.size(); ++i) points[i] = Gdiplus::Point{static_cast<int>(m_chordRun[i].x), static_cast<int>(m_chordRun[i].y)};
    const Gdiplus::Pen pen(Gdiplus::Color(m_chordPlusColour), m_chordPlusWidth);
    Gdiplus::Graphics graphics(dc->GetSafeHdc());
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    graphics.DrawLineEach(&pen, points.data(), static_cast<int>(points.size()));
  } else if (m_chordRun.size() >= 2 && dc != nullptr) {
    const int n = static_cast<int>(m_chordRun.size());
    LOGPEN now{};
    if (m_chainDepth == 0 || (dc->GetCurrentLogPen(&now) && now.lopnStyle == m_chordPen.lopnStyle &&
                              now.lopnWidth.x == m_chordPen.lopnWidth.x && now.lopnColor == m_chordPen.lopnColor)) {
      dc->Polyline(m_chordRun.data(), n);
    } else {
      // The shape whose pen it was has put its pen away: an equal one draws the run.
      CPen pen(static_cast<int>(m_chordPen.lopnStyle), m_chordPen.lopnWidth.x, m_chordPen.lopnColor);
      CPen* old = dc->SelectObject(&pen);
      dc->Polyline(m_chordRun.data(), n);
      if (old != nullptr) dc->SelectObject(old);
    }
  }
  m_chordRun.clear();
  m_chordWalked = 0;
}

void CDevicePainter::FlushChains() {
  if (!m_chordRun.empty()) DrawChordRun();
}

void CDevicePainter::EndChains() {
  if (m_chainDepth > 0 && --m_chainDepth == 0) {
    FlushChains();
    PutBackHeldPen();
  }
}

int16_t CDevicePainter::DrawDashedSegment(int16_t kind, const float* segment, const float pattern[2]) {
  CPrimitiveScope scope(*this);
  const int16_t savedMark = m_markKindValue, savedStyle = m_lineStyle;
  m_markKindValue = 1;
  m_lineStyle = 0;
  const FPoint start{segment[0], segment[1]}, end{segment[2], segment[3]};
  SegmentRecord rec;
  MakeSegment(start, end, &rec);
  const float length = rec.length;
  const float w = static_cast<float>(m_penWidth);
  const float dash = std::max(pattern[0], 0.0f);
  const float gap = kind == 1 ? std::max(pattern[1], 0.0f) : std::max(pattern[1] / 2 - 0.025f * w, 0.0f);
  const float dot = 0.05f * w;
  const float period = kind == 1 ? dash + gap : dash + 2 * gap + dot;
  CPartTally tally(m_hitTestMode);
  int16_t result = kClassOutside;
  if (length <= 0.001f) {
    result = kClassOutside;
  } else if (!(period > length / kMaxDashPieces)) {
    float seg[4] = {segment[0], segment[1], segment[2], segment[3]};
    result = DrawStyledLine(seg);
  } else {
    auto phaseLength = [&](int phase) {
      switch (phase) {
        case 1: return dash;
        case 3: return dot;
        default: return gap;
      }
    };
    if (m_dashPhase < 1 || m_dashPhase > 4 || (kind == 1 && m_dashPhase > 2)) m_dashPhase = 1;
    if (!(m_phaseRemainder > 0)) m_phaseRemainder = phaseLength(m_dashPhase);
    float rest = length;
    FPoint prev = start;
    while (rest > 0.001f) {
      float took = 0;
      bool ends = false;
      if (rest < m_phaseRemainder) {
        took = rest;
        m_dashCarry = rest;
        m_phaseRemainder -= rest;
      } else {
        took = m_phaseRemainder;
        m_dashCarry = 0;
        ends = true;
      }
      rest -= took;
      FPoint cur;
      PointAtDistanceFromNearerEnd(rec, start, length - rest, &cur);
      bool stop = false;
      if ((m_dashPhase == 1 || m_dashPhase == 3) && took > 0) {
        float piece[4] = {prev.x, prev.y, cur.x, cur.y};
        if (m_lineHook != 0) {
          DrawLineHook(piece, piece + 2);
        } else {
          stop = tally.Add(DrawStyledLine(piece));
          RecordPrimitive(kGeomLine, piece, nullptr);
        }
      }
      if (ends) {
        switch (m_dashPhase) {
          case 1: m_dashPhase = 2; break;
          case 2: m_dashPhase = kind == 1 ? 1 : 3; break;
          case 3: m_dashPhase = 4; break;
          default: m_dashPhase = 1; break;
        }
        m_phaseRemainder = phaseLength(m_dashPhase);
      }
      prev = cur;
      if (stop) break;
    }
    result = tally.Any() ? tally.Result() : kClassOutside;
  }
  m_markKindValue = savedMark;
  m_lineStyle = savedStyle;
  return result;
}

// ---- arcs, polylines, curves

int16_t CDevicePainter::DrawArc(const float* arc) {
  CPrimitiveScope scope(*this);
  const int16_t styled = DrawStyledPath(kGeomArc, arc, nullptr);
  if (styled >= 0) return styled;
  const float cx = arc[0], cy = arc[1], radius = arc[2];
  float sweep = (arc[4] - arc[3]) * kTwoPi / 360.0f;
  if (arc[4] <= arc[3]) sweep += kTwoPi;
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(radius) || !std::isfinite(sweep))
    return kClassOutside;
  const float e = std::min(radius / m_scale * 3.0f, 65536.0f);
  int i = 0;
  while (i < kArcStepCount && !(e < 8.0f * static_cast<float>(1 << i))) ++i;
  const float step = kArcSteps[std::min(i, kArcStepCount - 1)] * kTwoPi / 360.0f;
  // Held to the chord limits before it becomes an integer: a stored sweep of any
  // size must not overflow the count.
  const float chords = std::trunc(std::trunc(sweep / step + 0.5f) * 2.5f);
  const int n = chords < kMinArcChords ? kMinArcChords : chords > kMaxArcChords ? kMaxArcChords : static_cast<int>(chords);
  std::vector<FPoint> p(static_cast<size_t>(n) + 1);
  const float start = arc[3] * kTwoPi / 360.0f;
  float ox = radius * std::cos(start), oy = radius * std::sin(start);
  const float c = std::cos(sweep / static_cast<float>(n)), s = std::sin(sweep / static_cast<float>(n));
  for (int k = 0; k <= n; ++k) {
    p[static_cast<size_t>(k)] = {cx + ox, cy + oy};
    const float nx = ox * c - oy * s;
    oy = ox * s + oy * c;
    ox = nx;
  }
  int16_t result = 0;
  {
    CReverseTaken reverse(*this);
    if (reverse.WasSet()) std::reverse(p.begin(), p.end());
    result = DrawChords(p.data(), n + 1);
  }
  if (scope.Outermost() && !PiecesRecordThemselves()) RecordPrimitive(kGeomArc, arc, nullptr);
  return result;
}

int16_t CDevicePainter::DrawPolyline(const float* points, int16_t count) {
  if (count < 2) return kClassOutside;
  CPrimitiveScope scope(*this);
  // The custom dash pattern runs along each chord instead, as the plot does.
  if (m_lineStyle != 99) {
    const int16_t styled = DrawStyledPath(kGeomPolyline, points, &count);
    if (styled >= 0) return styled;
  }
  // The reverse flag stays: DrawStyledLine turns each chord, the chords keep their order.
  const int16_t result = DrawChords(reinterpret_cast<const FPoint*>(points), count);
  if (scope.Outermost() && !PiecesRecordThemselves()) RecordPrimitive(kGeomPolyline, points, &count);
  return result;
}

int16_t CDevicePainter::DrawCurve(const float* points, int16_t count) { return DrawCurve(points, count, nullptr); }

int16_t CDevicePainter::DrawCurve(const float* points, int16_t count, const CGeomCurve* kept) {
  // Two control points make the chord between them: left out, such a curve would
  // neither show nor be pickable.
  if (count < 2) return kClassOutside;
  CPrimitiveScope scope(*this);
  const int16_t styled = DrawStyledPath(kGeomSmoothCurve, points, &count);
  if (styled >= 0) return styled;
  std::vector<FPoint> smooth;
  const FPoint* chords = nullptr;
  int n = 0;
  if (kept != nullptr) {
    // The geometry's own smoothing of these control points, made again only when
    // they have changed.
    chords = kept->SmoothedPoints(&n);
    if (chords == nullptr || n < 2) return kClassOutside;
  } else {
    const FPoint* control = reinterpret_cast<const FPoint*>(points);
    smooth.resize(static_cast<size_t>(count) * 16 + 1);
    if (SmoothCurve(3, control, count, smooth.data(), &n) != 0 || n < 2) return kClassOutside;
    chords = smooth.data();
  }
  int16_t result = 0;
  {
    CReverseTaken reverse(*this);
    if (reverse.WasSet()) {
      if (smooth.empty()) smooth.assign(chords, chords + n);
      std::reverse(smooth.begin(), smooth.begin() + n);
      chords = smooth.data();
    }
    result = DrawChords(chords, n);
  }
  if (scope.Outermost() && !PiecesRecordThemselves()) RecordPrimitive(kGeomSmoothCurve, points, &count);
  return result;
}
