// Dash and dash-dot styles: reading their files, turning a path into the points it is
// stepped along, stepping the phases, and the screen and plot forms of each piece.
#include "draw/DashStyles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "base/ArcChords.h"
#include "base/ElementKinds.h"
#include "base/FileBytes.h"
#include "base/GeomKernel.h"
#include "base/SmoothCurve.h"
#include "draw/DevicePainter.h"
#include "draw/OutputPrimitive.h"
#include "draw/PainterScopes.h"

namespace {

constexpr double kNothingLeft = 0.001;      // a segment rest this short is done
constexpr float kArcSizePerCmOnPlot = 30;   // arcs are cut for the plotter's resolution
constexpr float kArcSizeOnScreen = 3;       // times the radius in device pixels
constexpr float kMostArcSize = 65536;
// Phases one path is stepped through at most (a dash style has two a period, a
// dash-dot style two more for each of its dots): a pattern finer than this could not
// be seen, and the number of its pieces would have no bound.
constexpr double kMostPhases = 200000;
// Lines of a style file that are read at most.
constexpr size_t kStyleLineRoom = 255;

double Distance(const FPoint& a, const FPoint& b) {
  float d = 0;
  CalcDistance(a, b, &d);
  return d;
}

int16_t CountWord(const void* counts) {
  int16_t n = 0;
  if (counts != nullptr) std::memcpy(&n, counts, sizeof n);
  return n;
}

// Segments drawn whole: a style that cannot be stepped still shows its path.
void EmitWhole(const std::vector<FPoint>& points, const DashPieceFn& emit) {
  for (size_t i = 1; i < points.size(); ++i)
    if (Distance(points[i - 1], points[i]) > kNothingLeft) emit(points[i - 1], points[i], false);
}

}  // namespace

float DashPhases::Length(int phase) const {
  if (phase == 0) return dash;
  if (phase == 1) return gap;
  if (IsDot(phase)) return dot;
  return phase == Count() - 1 ? gap : dot;  // a gap of a dot's length between dots
}

bool DashPhases::Usable() const {
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  if (!positive(dash) || !positive(gap)) return false;
  return dots == 0 || (dots > 0 && positive(dot));
}

float DashPhases::Period() const {
  return dots == 0 ? dash + gap : dash + 2 * gap + float(2 * dots - 1) * dot;
}

std::vector<FPoint> DashPathPoints(int16_t kind, const float* values, const void* counts, float arcSize) {
  std::vector<FPoint> points;
  if (values == nullptr) return points;
  switch (kind) {
    case kGeomLine:
      points = {{values[0], values[1]}, {values[2], values[3]}};
      break;
    case kGeomArc:
      if (std::isfinite(values[2]) && std::isfinite(values[3]) && std::isfinite(values[4]))
        points = ArcChordPoints(ArcRecord{values[0], values[1], values[2], values[3], values[4]},
                                std::min(arcSize, kMostArcSize));
      break;
    case kGeomSmoothCurve: {
      const int16_t n = CountWord(counts);
      if (n < 2) break;
      points.resize(size_t(n - 1) * 8 + 1);
      int m = 0;
      if (SmoothCurve(3, reinterpret_cast<const FPoint*>(values), n, points.data(), &m) != 0 || m < 2) m = 0;
      points.resize(size_t(m));
      break;
    }
    case kGeomPolyline: {
      const int16_t n = CountWord(counts);
      if (n >= 2) points.assign(reinterpret_cast<const FPoint*>(values), reinterpret_cast<const FPoint*>(values) + n);
      break;
    }
    default: break;
  }
  return points;
}

namespace {

// The phases as a device whose smallest visible length is `smallest` shows them (0:
// as they are).
DashPhases ShownPhases(const DashPhases& phases, float smallest) {
  if (!(smallest > 0) || !std::isfinite(smallest) || !phases.Usable()) return phases;
  DashPhases shown = phases;
  // Dots and the gaps between them shorter than the device shows run together: the
  // dot run is one piece, a dot phase of their whole length.
  if (phases.dots > 0 && phases.dot < smallest) {
    shown.dot = float(double(phases.dot) * (2.0 * phases.dots - 1));
    shown.dots = 1;
  }
  return shown;
}

// Whether no gap of the phases can be seen: the path then shows as one solid run.
bool NoGapShows(const DashPhases& phases, float smallest) {
  if (!(smallest > 0)) return false;
  if (phases.gap >= smallest) return false;
  return phases.dots < 2 || phases.dot < smallest;
}

}  // namespace

void StepDashPhases(const DashPhases& given, const std::vector<FPoint>& points, const DashPieceFn& emit,
                    float smallest) {
  if (points.size() < 2) return;
  double total = 0;
  for (size_t i = 1; i < points.size(); ++i) total += Distance(points[i - 1], points[i]);
  // Pieces finer than the device shows join into solid runs: every gap left is one
  // the device shows, so a path's pieces are bounded by its length in device units.
  const DashPhases phases = ShownPhases(given, smallest);
  if (!phases.Usable() || NoGapShows(phases, smallest) || total / phases.Period() * phases.Count() > kMostPhases) {
    EmitWhole(points, emit);
    return;
  }
  // A dash style whose dash never ends on the path draws it as one dash.
  if (phases.dots == 0 && double(phases.dash) + phases.gap > total) {
    EmitWhole(points, emit);
    return;
  }
  int phase = 0;
  double left = phases.Length(0);
  for (size_t i = 1; i < points.size(); ++i) {
    FPoint x = points[i - 1];
    const FPoint end = points[i];
    double s = Distance(x, end);
    while (s > kNothingLeft) {
      SegmentRecord rec;
      MakeSegment(x, end, &rec);
      const double step = std::min(s, left);
      FPoint q = end;
      if (step < s) PointAtDistanceFromNearerEnd(rec, x, float(step), &q);
      const bool skipRest = phases.Drawn(phase) && emit(x, q, phases.IsDot(phase));
      s -= step;
      if (left <= step) {
        // The phase is used up: the next starts whole, the dots counted on with it.
        phase = (phase + 1) % phases.Count();
        left = phases.Length(phase);
      } else {
        left -= step;
      }
      x = q;
      if (skipRest) break;
    }
  }
}

// ---- the style items

bool ParseDashStyleLines(const uint8_t* data, size_t size, float* out, int count, int16_t* dotCount) {
  CTextLines lines(data, size);
  const int wanted = count + (dotCount != nullptr ? 1 : 0);
  for (int i = 0; i < wanted; ++i) {
    std::string_view line;
    if (!lines.Next(line)) return false;
    // One number a line, converted as far as it reads: "1.5 cm" gives 1.5.
    char text[kStyleLineRoom + 1];
    const size_t n = std::min(line.size(), kStyleLineRoom);
    std::memcpy(text, line.data(), n);
    text[n] = 0;
    if (i < count) {
      out[i] = float(std::atof(text));
    } else {
      const long v = std::strtol(text, nullptr, 10);
      *dotCount = int16_t(std::clamp<long>(v, INT16_MIN, INT16_MAX));
    }
  }
  return true;
}

bool CDashLineStyle::ReadLengths(float* out, int count, int16_t* dotCount) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(m_name, bytes, false)) return false;
  return ParseDashStyleLines(bytes.data(), bytes.size(), out, count, dotCount);
}

int16_t CDashLineStyle::Load() {
  float lengths[2] = {};
  const bool read = ReadLengths(lengths, 2, nullptr);
  m_dash = lengths[0];
  m_gap = lengths[1];
  if (read && GetPhases().Usable()) {
    SetLoadState(LibraryLoadState::kLoaded);
    return 0;
  }
  // A style that cannot be stepped is refused whole: its paths draw solid.
  m_dash = m_gap = 0;
  SetLoadState(LibraryLoadState::kFailed);
  return 1;
}

int16_t CDashDotLineStyle::Load() {
  float lengths[3] = {};
  int16_t count = 0;
  const bool read = ReadLengths(lengths, 3, &count);
  m_dash = lengths[0];
  m_gap = lengths[1];
  m_dot = lengths[2];
  m_dotCount = count;
  if (read && GetPhases().Usable()) {
    SetLoadState(LibraryLoadState::kLoaded);
    return 0;
  }
  m_dash = m_gap = m_dot = 0;
  m_dotCount = 0;
  SetLoadState(LibraryLoadState::kFailed);
  return 1;
}

DashPhases CDashLineStyle::GetPhases() const {
  DashPhases p;
  p.dash = m_dash;
  p.gap = m_gap;
  return p;
}

DashPhases CDashDotLineStyle::GetPhases() const {
  DashPhases p;
  p.dash = m_dash;
  p.gap = m_gap;
  p.dot = m_dot;
  p.dots = m_dotCount;
  // A count below 1 leaves a dash-dot style without dots: it is refused, not taken
  // for a dash style.
  if (m_dotCount < 1) p.dash = 0;
  return p;
}

bool CDashLineStyle::GetLengths(float out[2]) const {
  if (!GetPhases().Usable()) return false;
  out[0] = m_dash;
  out[1] = m_gap;
  return true;
}

int16_t CDashLineStyle::DrawAlongPath(CDevicePainter& painter, int16_t kind, const float* values, const void* counts) {
  const DashPhases phases = GetPhases();
  if (!phases.Usable()) return -1;
  CPrimitiveScope scope(painter);  // the pieces are recorded here, not by themselves
  const float radius = kind == kGeomArc && values != nullptr ? values[2] : 0;
  std::vector<FPoint> points = DashPathPoints(kind, values, counts, radius / painter.GetViewScale() * kArcSizeOnScreen);
  if (painter.m_reverse != 0) std::reverse(points.begin(), points.end());

  const int16_t savedStyle = painter.m_lineStyle, savedMark = painter.m_markKindValue;
  const uint8_t savedReverse = painter.m_reverse;
  painter.m_lineStyle = 0;
  painter.m_markKindValue = 1;
  painter.m_reverse = 0;  // the points run in the drawn direction already
  const int16_t mode = painter.GetHitTestMode();
  bool partly = false, inside = false;
  // One device unit is the shortest piece the device shows.
  const float deviceUnit = painter.GetViewScale();
  StepDashPhases(phases, points, [&](const FPoint& a, const FPoint& b, bool isDot) {
    const float piece[4] = {a.x, a.y, b.x, b.y};
    const int16_t r = painter.DrawStyledLine(piece);
    partly = partly || r == kClassPartly;
    inside = inside || r == kClassInside;
    const bool settles = (mode == 1 && r > 0) || (mode == 2 && r < 2);
    if (settles) return !isDot;  // a dash that settles the test ends its segment
    painter.RecordPrimitive(kGeomLine, piece, nullptr);
    return false;
  }, deviceUnit);
  painter.m_lineStyle = savedStyle;
  painter.m_markKindValue = savedMark;
  painter.m_reverse = savedReverse;
  if (partly) return kClassPartly;
  return inside ? kClassInside : kClassOutside;
}

int32_t CDashLineStyle::PlotAlongPath(bool reversed, int16_t kind, const float* values, const void* counts,
                                      CPrimitiveArray& out) {
  const float radius = kind == kGeomArc && values != nullptr ? values[2] : 0;
  std::vector<FPoint> points = DashPathPoints(kind, values, counts, radius * kArcSizePerCmOnPlot);
  if (reversed) std::reverse(points.begin(), points.end());
  StepDashPhases(GetPhases(), points, [&](const FPoint& a, const FPoint& b, bool) {
    const float piece[4] = {a.x, a.y, b.x, b.y};
    AppendOutputPrimitive(out, kGeomLine, piece, nullptr);
    return out.Failed();
  });
  return out.GetCount();
}

void CDashLineStyle::Flatten(bool reversed, int16_t kind, const float* values, const void* counts,
                             const CPatternData* /*pattern*/, CPrimitiveArray& out) {
  PlotAlongPath(reversed, kind, values, counts, out);
}

// ---- the lists

void CDashStyleList::Load() {
  const int first = GetSize();
  ScanFolder(kScanDash);
  for (int i = first; i < GetSize(); ++i) {
    auto item = std::make_unique<CDashLineStyle>();
    item->SetName(GetPathAt(i));
    item->Load();
    AddItem(std::move(item));
  }
}

void CDashDotStyleList::Load() {
  const int first = GetSize();
  ScanFolder(kScanDashDot);
  for (int i = first; i < GetSize(); ++i) {
    auto item = std::make_unique<CDashDotLineStyle>();
    item->SetName(GetPathAt(i));
    item->Load();
    AddItem(std::move(item));
  }
}
