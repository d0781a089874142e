// Curve families: curve files, fitting a family to two points, and the curve of a
// wanted depth or length.
#include "formula/CurveSet.h"

#include <algorithm>
#include <cmath>

#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/GeomKernel.h"
#include "base/ParFile.h"
#include "base/SmoothCurve.h"
#include "pattern/ElementPainter.h"

namespace {

// An axis shorter than this in either frame is not scaled, which keeps a near-zero extent out of
// the division in MapPointsToFrame.
constexpr float kSmallAxis = 0.01f;
constexpr float kLengthTolerance = 0.01f;
constexpr float kSamePoint = 0.00001f;
// The length search moves an end or the offset; it ends when the length is met, when
// it stops improving, or after this many rounds.
constexpr int kMaxLengthRounds = 200;

void CurvePath(const char* name, int type, char* path) {
  BuildFilePath(name, g_folders.Path(CDataFolders::kCurve), type == kCurveFileCrb ? ".crb" : ".crv", path);
}

float Distance(const FPoint& a, const FPoint& b) {
  float d = 0;
  CalcDistance(a, b, &d);
  return d;
}

// The level-3 smoothed length of a curve's m points (with the trim cell after them).
float SmoothedLength(const std::vector<FPoint>& curve, int16_t m) {
  // The cell after the m points must exist too, hence the + 1 in the size test.
  if (m < 1 || curve.size() < static_cast<size_t>(m) + 1) return 0;
  int n = m;
  float length = 0;
  CalcSmoothCurveLength(curve.data(), &n, &length);
  return length;
}

}  // namespace

// Scales each axis on its own, then shifts. With s (0,0), e (10,20), s2 (5,5), e2 (25,15) the
// factors are 2 and 0.5, so (4,8) becomes (13,9). Each output depends only on the input of the
// same index, so in and out may be the same array, as FitToPoints uses it.
void MapPointsToFrame(const FPoint& s, const FPoint& e, const FPoint& s2, const FPoint& e2, const FPoint* in,
                      FPoint* out, int count) {
  const float dx = e.x - s.x, dx2 = e2.x - s2.x;
  const float dy = e.y - s.y, dy2 = e2.y - s2.y;
  const float fx = std::fabs(dx) >= kSmallAxis && std::fabs(dx2) >= kSmallAxis ? dx2 / dx : 1.0f;
  const float fy = std::fabs(dy) >= kSmallAxis && std::fabs(dy2) >= kSmallAxis ? dy2 / dy : 1.0f;
  for (int i = 0; i < count; ++i) out[i] = {fx * (in[i].x - s.x) + s2.x, fy * (in[i].y - s.y) + s2.y};
}

// Handles count + 1 points, the trim cell included, so all three arrays need that room. A t
// outside 0 to 1 extrapolates.
void BlendCurves(const FPoint* first, const FPoint* second, FPoint* out, int count, float t) {
  if (count < 0) return;
  for (int i = 0; i <= count; ++i)
    out[i] = {first[i].x + (second[i].x - first[i].x) * t, first[i].y + (second[i].y - first[i].y) * t};
}

// a and b are read again for each point, so they must not lie inside out.
void TranslatePoints(const FPoint& a, const FPoint& b, const FPoint* in, FPoint* out, int count) {
  for (int i = 0; i < count; ++i) out[i] = {in[i].x + (b.x - a.x), in[i].y + (b.y - a.y)};
}

void CCurveSet::Clear() {
  m_stored = CCurveFamily{};
  m_fitted = CCurveFamily{};
}

// ---- curve files

int16_t CCurveSet::ReadCurveFile(const char* name, int type) {
  m_stored = CCurveFamily{};
  m_error = CReadError{};
  char path[kPathBufferSize] = {};
  CurvePath(name, type, path);
  std::vector<uint8_t> bytes;
  if (path[0] == 0 || !ReadWholeFile(path, bytes, false)) return -1;
  CByteReader reader(bytes);
  return ParseCurveFile(reader, type);
}

// Reads into a local family and moves it to m_stored only when everything was read; after a
// failure the stored family is empty and m_error holds the reason.
int16_t CCurveSet::ParseCurveFile(CByteReader& reader, int type) {
  m_stored = CCurveFamily{};
  CCurveFamily f;
  float header[6] = {};
  if (!reader.ReadI16(f.count, "curve count") || !reader.ReadI16(f.points, "points per curve") ||
      !reader.ReadF32s(header, 6, "start, end and reference points")) {
    m_error = reader.Error();
    return 1;
  }
  f.start = {header[0], header[1]};
  f.end = {header[2], header[3]};
  f.reference = {header[4], header[5]};
  if (f.count < 0) reader.OutOfRange("curve count", f.count, 0);
  if (f.points < 0) reader.OutOfRange("points per curve", f.points, 0);
  // Every curve must be there before room is made for them.
  if (reader.Ok() && type != kCurveFileCrb)
    reader.CheckCount(f.count, INT16_MAX, static_cast<uint64_t>(f.points) * 8, "curves");
  // The count is converted only while the reader is Ok, since a negative one would become a huge
  // size.
  f.curves.reserve(reader.Ok() ? static_cast<size_t>(f.count) : 0);
  for (int i = 0; reader.Ok() && i < f.count; ++i) {
    int16_t m = f.points;
    if (type == kCurveFileCrb) {
      if (!reader.ReadI16(m, "curve point count")) break;
      // One count holds for the whole family: a curve of another length would be
      // read past its end by every user of the family.
      if (i == 0 && m >= 0) f.points = m;
      // The first curve's count replaces the header's: header 10 and first curve 12 make 12 the
      // rule, and a later curve of 10 is refused. A negative first count is not taken over, so it
      // differs from f.points and fails here as well.
      if (m != f.points) {
        reader.OutOfRange("curve point count", m, f.points);
        break;
      }
      if (!reader.Need(static_cast<uint64_t>(m) * 8, "curve points")) break;
    }
    // One zeroed cell more than the points read: the trim cell that BlendCurves and SmoothedLength
    // count on. It also keeps curve[0] valid when m is 0.
    std::vector<FPoint> curve(static_cast<size_t>(m) + 1, FPoint{0, 0});
    if (!reader.ReadF32s(&curve[0].x, static_cast<size_t>(m) * 2, "curve points")) break;
    f.curves.push_back(std::move(curve));
  }
  if (!reader.Ok()) {
    m_error = reader.Error();
    return 1;
  }
  m_stored = std::move(f);
  return 0;
}

void CCurveSet::SerializeCurveFile(CByteWriter& w, int type) const {
  const CCurveFamily& f = m_stored;
  w.WriteI16(f.count);
  w.WriteI16(f.points);
  const float header[6] = {f.start.x, f.start.y, f.end.x, f.end.y, f.reference.x, f.reference.y};
  w.WriteF32s(header, 6);
  // Exactly the curves the header counts, each of m points, so the file reads back.
  const size_t m = f.points > 0 ? static_cast<size_t>(f.points) : 0;
  for (int i = 0; i < f.count; ++i) {
    if (type == kCurveFileCrb) w.WriteI16(static_cast<int16_t>(m));
    const std::vector<FPoint>* curve = static_cast<size_t>(i) < f.curves.size() ? &f.curves[static_cast<size_t>(i)] : nullptr;
    // The trim cell is not written. A short or absent curve is filled up with zeros: with m = 10
    // and no curve, 80 zero bytes follow.
    const size_t n = curve != nullptr ? std::min(curve->size(), m) : 0;
    if (n > 0) w.WriteF32s(&(*curve)[0].x, n * 2);
    w.WriteZeros((m - n) * 8);
  }
}

int16_t CCurveSet::WriteCurveFile(const char* name, int type) const {
  char path[kPathBufferSize] = {};
  CurvePath(name, type, path);
  if (path[0] == 0) return 1;
  CByteWriter w;
  SerializeCurveFile(w, type);
  return SaveBytes(path, w) ? 0 : 1;
}

// ---- bounds and drawing

void CCurveSet::GetBounds(float box[4], int mode) const {
  // Mode 2 measures only the start and end points, any other mode the points of all stored curves.
  // The box then gets a margin of 2 on each side.
  CBoundBox b;
  if (mode == 2) {
    const FPoint ends[2] = {m_stored.start, m_stored.end};
    UpdatePointBounds(2, ends, 2, &b);
  } else {
    UpdatePointBounds(0, nullptr, 0, &b);
    for (const std::vector<FPoint>& curve : m_stored.curves)
      UpdatePointBounds(1, curve.data(), m_stored.points, &b);
  }
  box[0] = b.xmin - 2.0f;
  box[1] = b.ymin - 2.0f;
  box[2] = b.xmax + 2.0f;
  box[3] = b.ymax + 2.0f;
}

int16_t CCurveSet::Draw(CElementPainter& painter) const {
  int16_t result = -1;
  const int middle = m_stored.count / 2;
  painter.SetColourMode(-1);
  for (int i = 0; i < static_cast<int>(m_stored.curves.size()); ++i) {
    if (i == middle) {
      painter.SetCurrentColour(3);
      painter.SetMarkKind(3);
      const float r[2] = {m_stored.reference.x, m_stored.reference.y};
      result = painter.DrawPrimitiveByType(1, r, nullptr);
    }
    painter.SetCurrentColour(5);
    const int16_t m = m_stored.points;
    result = painter.DrawPrimitiveByType(7, &m_stored.curves[static_cast<size_t>(i)][0].x, &m);
  }
  const float s[2] = {m_stored.start.x, m_stored.start.y};
  result = painter.DrawPrimitiveByType(1, s, nullptr);
  return result;
}

// ---- fitting

void CCurveSet::FitToPoints(const FPoint& start, const FPoint& end) {
  // Each fit starts from the stored family, never from the last fit, so the repeated fits of
  // FitToLength do not add up rounding.
  const CCurveFamily& s = m_stored;
  if (s.points == 0) return;
  CCurveFamily f;
  f.count = s.count;
  f.points = s.points;
  f.start = start;
  f.end = end;
  MapPointsToFrame(s.start, s.end, start, end, &s.reference, &f.reference, 1);

  // The line across the chord through the reference point's foot.
  SegmentRecord chord;
  MakeSegment(start, end, &chord);
  FPoint foot = f.reference;
  ProjectPointOnSegment(chord, f.reference, &foot);
  FPoint across[2];
  // Turning both chord ends by 90 degrees about the foot gives a line square to the chord and just
  // as long: for the chord (0,0) to (10,0) and foot (4,0) it lies on x = 4.
  RotatePoint(foot, 90.0f, start, &across[0]);
  RotatePoint(foot, 90.0f, end, &across[1]);

  // A curve that does not cross the line keeps the foot as its crossing.
  std::vector<FPoint> crossing(s.curves.size(), foot);
  f.curves.reserve(s.curves.size());
  for (size_t i = 0; i < s.curves.size(); ++i) {
    std::vector<FPoint> curve = s.curves[i];
    MapPointsToFrame(s.start, s.end, start, end, curve.data(), curve.data(), s.points);
    FPoint hit;
    if (IntersectCurves(7, curve.data(), s.points, 2, across, 2, f.reference, &hit) == 1) crossing[i] = hit;
    f.curves.push_back(std::move(curve));
  }
  const size_t middle = static_cast<size_t>(s.count / 2);
  // A curve's value is its crossing's distance from the middle curve's, negative for curves before
  // the middle. Five curves crossing 1 apart get -2, -1, 0, 1, 2.
  f.values.assign(s.curves.size(), 0.0f);
  for (size_t i = 0; i < s.curves.size() && middle < s.curves.size(); ++i) {
    const float d = Distance(crossing[i], crossing[middle]);
    f.values[i] = i < middle ? -d : d;
  }
  m_fitted = std::move(f);
}

void CCurveSet::InterpolateCurve(const FPoint& start, const FPoint& end, float wanted, int16_t* count,
                                 std::vector<FPoint>& out) {
  FitToPoints(start, end);
  const CCurveFamily& f = m_fitted;
  *count = f.points;
  const int n = static_cast<int>(f.curves.size());
  if (n == 0 || f.points == 0) {
    out.assign(1, FPoint{0, 0});
    *count = 0;
    return;
  }
  // A single curve has no neighbour to blend with, so the wanted value has no effect.
  if (n == 1) {
    out = f.curves[0];
    return;
  }
  // Starting at n - 2 keeps j + 1 a valid curve. With values -2, -1, 0, 1, 2, wanted 0.5 gives j =
  // 2 and t = 0.5; wanted 3 gives j = 3 and t = 2, beyond the last curve; wanted -3 finds nothing
  // and stays at j = 0 with t = -1.
  int j = 0;
  for (int k = n - 2; k >= 0; --k)
    if (wanted >= f.values[static_cast<size_t>(k)]) {
      j = k;
      break;
    }
  const float d = f.values[static_cast<size_t>(j) + 1] - f.values[static_cast<size_t>(j)];
  // Neighbours with nearly equal values would make the division blow up; the lower curve is taken
  // as it is.
  const float t = std::fabs(d) >= 0.001f ? (wanted - f.values[static_cast<size_t>(j)]) / d : 0.0f;
  out.assign(static_cast<size_t>(f.points) + 1, FPoint{0, 0});
  BlendCurves(f.curves[static_cast<size_t>(j)].data(), f.curves[static_cast<size_t>(j) + 1].data(), out.data(),
              f.points, t);
}

void CCurveSet::FitToLength(const FPoint& a, const FPoint& b, FPoint* c, FPoint* d, float* value,
                            float wantedLength, std::vector<FPoint>& out, int16_t* count) {
  // On entry *c and *d are guide points, on return the ends reached, hence the copies.
  const FPoint guideStart = *c, guideEnd = *d;
  // Mode 1 moves the start towards or along its guide, mode 2 the end, mode 0 keeps both and
  // changes *value. If both guides lie away from their ends, the start moves.
  const int mode = Distance(a, guideStart) > kSamePoint ? 1 : Distance(b, guideEnd) > kSamePoint ? 2 : 0;
  FPoint start = a, end = b;
  InterpolateCurve(start, end, *value, count, out);
  float length = SmoothedLength(out, *count);
  float chord = Distance(start, end);

  // The moving end and the line it moves on; the other end stays.
  SegmentRecord guide;
  if (mode == 1) MakeSegment(a, guideStart, &guide);
  if (mode == 2) MakeSegment(b, guideEnd, &guide);

  float previousError = 9999.0f;
  float lastLength = 0, lastChord = 0;
  // The search can end without meeting the length; the curve, its count and the ends then still
  // belong together, being those of the last fit.
  for (int round = 0; round < kMaxLengthRounds && std::fabs(wantedLength - length) > kLengthTolerance; ++round) {
    const float error = wantedLength - length;
    if (std::fabs(error - previousError) <= kLengthTolerance) break;
    previousError = error;
    if (mode == 0) {
      // The offset grows by the relative error: wanted 50 and length 45 add 0.1. A wanted length
      // of 0 cannot be divided by.
      if (wantedLength == 0) break;
      *value += error / wantedLength;
      InterpolateCurve(start, end, *value, count, out);
      length = SmoothedLength(out, *count);
      continue;
    }
    float want = 0;
    if (round == 0) {
      if (length <= 0) break;
      // The first guess scales the chord in proportion: chord 20, length 25, wanted 30 give 24.
      want = chord * wantedLength / length;
    } else if (std::fabs(length - lastLength) < 0.001f) {
      want = (chord + lastChord) / 2;
    } else {
      // Secant step through the last two rounds: chords 20 and 24 with lengths 25 and 31, wanted
      // 30, give 20 + 5 * 4 / 6 = 23.33. The branch above avoids dividing by nearly equal lengths.
      want = lastChord + (wantedLength - lastLength) * (chord - lastChord) / (length - lastLength);
    }
    FPoint& moving = mode == 1 ? start : end;
    const FPoint& fixed = mode == 1 ? end : start;
    ArcRecord circle;
    if (!(want > 0) || MakeCircleRecord(fixed, want, &circle) != 0) break;
    FPoint p1, p2;
    if (IntersectSegmentCircle(guide, circle, &p1, &p2) < 0) break;
    // Of the two crossings the nearer one is taken, so the end does not jump to the far side of
    // the circle.
    moving = Distance(p1, moving) <= Distance(p2, moving) ? p1 : p2;
    // Saved before the refit overwrites them; the next secant step needs both pairs.
    lastLength = length;
    lastChord = chord;
    InterpolateCurve(start, end, *value, count, out);
    length = SmoothedLength(out, *count);
    chord = Distance(start, end);
  }
  *c = start;
  *d = end;
}
