// Piece building from digitized points: elements as lines or curves with their
// notches, the piece attributes from the grain line, the outline ring, and the
// finishing of a piece (turned to its grain, mirrored about its fold line, moved clear
// of the others); the net-part grading points.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/ElementGeom.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "digitizer/DigiDoc.h"
#include "digitizer/DigiFrame.h"
#include "digitizer/DigiGlobals.h"
#include "digitizer/TextLibFiles.h"
#include "digitizer/DigiView.h"
#include "draw/SymbolLibrary.h"
#include "pattern/PatternData.h"
#include "pattern/PatternGrading.h"
#include "pattern/PatternPoints.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "tools/text/MarkTool.h"

namespace {

// Turns the buffered tablet points into numbered pattern elements and a finished layer into a
// placed piece. BuildPieceAttributes opens the layer. BuildElement then turns m_points and
// m_notches into elements through AddShape, which gives out m_nextElement and gathers the outline
// numbers in m_outline. CloseOutlineRing must store that outline before FinishPiece runs, because
// MirrorPiece reads the stored list and not m_outline. For net parts, KeyNetBasePoint and
// KeyNetSizePoint collect one offset per shown size, and WriteNetFormulas turns them into a
// grading rule. m_currentPieceId and m_currentLayer say where each step works.
constexpr double kDegPerRad = 180.0 / 3.1415927;
// Byte size of the record addNotch fills; the last field it sets ends at byte 72 and the rest
// stays zero.
constexpr size_t kNotchRecord = 80;
// Byte size of the piece information record. BuildPieceAttributes sets fields up to byte 490 and
// leaves the others zero.
constexpr size_t kPieceRecord = 1194;

// Cuts the text to room - 1 bytes, so 40 characters in a 32-byte field keep 31. It writes no
// terminator and clears no old text: the field must already be zero, which is why TakePieceName
// wipes each one first.
void PutText(uint8_t* rec, size_t at, const std::string& text, size_t room) {
  const size_t n = std::min(text.size(), room - 1);
  std::memcpy(rec + at, text.data(), n);
}

// With y pointing up, positive degrees turn counter-clockwise: (1, 0) about the origin by 90 gives
// (0, 1). The sums run in double and only the result is narrowed to float.
FPoint Turned(FPoint p, FPoint centre, double degrees) {
  const double a = degrees / kDegPerRad;
  const double dx = p.x - centre.x, dy = p.y - centre.y;
  return {static_cast<float>(centre.x + dx * std::cos(a) - dy * std::sin(a)),
          static_cast<float>(centre.y + dx * std::sin(a) + dy * std::cos(a))};
}

// Compares each axis by itself, so the tolerance is a square: a difference of (0.004, 0.004) is
// near although the distance is about 0.0057.
bool Near(FPoint a, FPoint b, float tolerance = 0.005f) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// The point of a segment nearest to p, and its distance from the segment's start.
FPoint Project(FPoint a, FPoint b, FPoint p, float* along) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float l2 = dx * dx + dy * dy;
  // A segment of zero length takes t = 0 and so gives its start point and no division by zero.
  float t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
  // Points beyond an end land on that end. For a segment (0, 0) to (10, 0) and p = (12, 3), t =
  // 1.2 becomes 1, the result is (10, 0) and *along is 10.
  t = std::clamp(t, 0.0f, 1.0f);
  if (along != nullptr) *along = t * std::sqrt(l2);
  return {a.x + t * dx, a.y + t * dy};
}

// A zero vector comes back as zero, so a notch aimed at its own position gets direction (0, 0) and
// not a NaN.
FPoint Unit(FPoint v) {
  const float l = std::hypot(v.x, v.y);
  return l > 0 ? FPoint{v.x / l, v.y / l} : FPoint{0, 0};
}

// A layer element noted by value, so the note stays usable while elements are added to the
// pattern. `number` is the element's number taken out of the packed `id`.
struct SLayerShape {
  int32_t number;
  int32_t id;
  int16_t type;
};

// Takes a snapshot of the layer. MirrorPiece depends on this: it adds copies while walking the
// list, and a live list could hand it those copies to mirror again.
std::vector<SLayerShape> LayerShapes(const CPatternData& pattern, int32_t pieceId, int32_t layer) {
  std::vector<SLayerShape> out;
  CIntArray ids;
  pattern.GetLayerPieceShapeIds(pieceId, layer, ids);
  for (int i = 0; i < ids.GetSize(); ++i)
    if (const CPieceElement* e = pattern.FindPieceElement(pieceId, ids.GetAt(i)))
      out.push_back({GetElementIdNumber(ids.GetAt(i)), ids.GetAt(i), e->GetType()});
  return out;
}

// Gives the defining points of a shape, for a curve its control points and not the smoothed
// course. A shape whose points cannot be copied gives an empty list, so callers test the size
// before they index.
std::vector<FPoint> PointsOf(const CShape& shape) {
  std::vector<FPoint> out;
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || points.get() == nullptr) return out;
  // The number of points follows from the type. A curve keeps its count in the first 16 bits of
  // the second block, and that count leaves out the trim cell stored after the points.
  int count = 1;
  if (type == kGeomLine) count = 2;
  else if (type == kGeomSmoothCurve) count = second.get() != nullptr ? *static_cast<const int16_t*>(second.get()) : 0;
  else if (type == kGeomPieceInfo) count = 3;
  for (int i = 0; i < count; ++i) out.push_back({points.get()[2 * i], points.get()[2 * i + 1]});
  return out;
}

}  // namespace

// ---- shapes

int CDigiFrame::AddShape(int16_t type, const float* points, const void* second) {
  CShape shape;
  if (shape.SetGeometry(type, points, second) != 0) return 1;
  return AddShape(shape);
}

// Files the shape under m_nextElement and moves that number on only after success. Callers may
// therefore work out the new element's id beforehand, as addNotch does for the notch's own id
// field. Returns 1 without a pattern or an active view, or when the pattern refuses the element.
int CDigiFrame::AddShape(CShape& shape) {
  if (CDigiDoc* doc = GetDigiDoc()) doc->m_changed = 1;
  shape.m_colour = -1;
  shape.m_lineStyle = 0;
  shape.m_markKind = 0;
  CPatternData* pattern = Pattern();
  if (pattern == nullptr || !HasActiveView()) return 1;
  const int32_t id = pattern->AddElement(m_currentPieceId, m_currentLayer, m_nextElement, shape);
  if (id == 0) return 1;
  // m_lastShape follows every added element, m_lastLine only lines and curves. Notches added after
  // their line therefore leave m_lastLine on the host.
  m_lastShape = id;
  const int16_t type = shape.GetType();
  if (type == kGeomLine || type == kGeomSmoothCurve) {
    m_lastLine = id;
    if ((m_inputMode == kModeOnPart || m_inputMode == kModeNetPart) && m_outlineFlag == 1) {
      // Must come before m_nextElement is raised, since the ring holds this element's own number.
      m_outline.push_back(m_nextElement);
      // A size of 1 just after the push means this is the first outline element. MirrorPiece
      // likewise takes the first entry of the ring as the fold line.
      if (m_symmetric != 0 && m_outline.size() == 1 && type == kGeomLine) {
        // The fold line: the grain lies along it.
        const std::vector<FPoint> ends = PointsOf(shape);
        if (ends.size() == 2) {
          m_grainMid = {(ends[0].x + ends[1].x) / 2, (ends[0].y + ends[1].y) / 2};
          double a = std::atan2(ends[1].y - ends[0].y, ends[1].x - ends[0].x) * kDegPerRad;
          // Folds the angle into 0 to 180, so both digitizing directions of a line give the same
          // grain. A line straight down has -90 and becomes 90; adjust direction 0 then turns the
          // piece by -90, adjust direction 1 by 0.
          if (a < 0) a += 180;
          if (a > 180) a -= 180;
          m_grainAngle = static_cast<float>(m_element.adjustDirection == 0 ? -a : 90 - a);
        }
      }
    }
  }
  ++m_nextElement;
  if (CDigiView* view = GetDigiView(); view != nullptr && view->GetSafeHwnd() != nullptr) view->Invalidate();
  return 0;
}

// Makes one line or curve from m_points, then a mark for each usable entry of m_notches. Kind 3 is
// a notch; kind 31 is a direction point that aims the notch before it, or the element's first
// point when no notch came before. Returns 1 with fewer than two points or as soon as an element
// cannot be added; what was added until then stays.
int CDigiFrame::BuildElement() {
  const size_t d = m_points.size();
  if (d < 2) return 1;
  // Straight: two points, or every interior point is a notch and nothing else.
  size_t onInterior = 0;
  bool notchesOnInterior = true;
  for (const SNotchMark& m : m_notches) {
    if (m.kind != 3) continue;
    bool hit = false;
    for (size_t i = 1; i + 1 < d && !hit; ++i) hit = Near(m.at, m_points[i]);
    if (hit) ++onInterior;
    else notchesOnInterior = false;
  }
  // With four points and notches on both inner ones, d = 4 equals 2 + 2 and the element is a line
  // between its ends. An inner point without a notch makes it a curve.
  const bool straight = d == 2 || (notchesOnInterior && d == onInterior + 2);
  const FPoint first = m_points.front(), last = m_points.back();
  if (straight) {
    const float ends[4] = {first.x, first.y, last.x, last.y};
    const int16_t two = 2;
    if (AddShape(kGeomLine, ends, &two) != 0) return 1;
  } else {
    std::vector<float> xy;
    for (const FPoint& p : m_points) {
      xy.push_back(p.x);
      xy.push_back(p.y);
    }
    xy.push_back(0);  // the trim cell
    xy.push_back(0);
    const int16_t n = static_cast<int16_t>(d);
    if (AddShape(kGeomSmoothCurve, xy.data(), &n) != 0) return 1;
  }
  // The line or curve just added; each notch record names it as its host.
  const int32_t host = m_lastLine;
  // Fills a notch record and adds it as a mark. Style 5 goes with a unit direction towards a
  // digitized point, style 1 with a direction across the element scaled by the first notch's
  // length. `along` is the place on the host, measured from its start.
  auto addNotch = [&](FPoint at, FPoint direction, int16_t style, float along) {
    uint8_t rec[kNotchRecord] = {};
    RecSetI16(rec, 0, 1);
    RecSetI16(rec, 2, m_element.notch1Kind);
    RecSetI16(rec, 4, m_element.notch2Kind);
    RecSetI16(rec, 6, style);
    RecSetF32(rec, 8, at.x);
    RecSetF32(rec, 12, at.y);
    RecSetF32(rec, 24, direction.x);
    RecSetF32(rec, 28, direction.y);
    RecSetF32(rec, 40, m_element.notch1Length);
    RecSetF32(rec, 44, m_element.notch2Length);
    RecSetF32(rec, 48, m_element.notch1Width);
    RecSetF32(rec, 52, m_element.notch2Width);
    RecSetI32(rec, 56, host);
    // The notch's own id, known before it exists: AddShape will use this same m_nextElement. Any
    // element added between this line and the AddShape call would make the field wrong.
    RecSetI32(rec, 60, PackElementId(m_nextElement, GetElementIdPiece(host), 0));
    RecSetI16(rec, 64, -1);
    RecSetI16(rec, 66, 1);
    RecSetF32(rec, 68, along);
    const float point[2] = {at.x, at.y};
    return AddShape(kGeomTwoArmMark, point, rec);
  };
  // The smoothed curve, for the notches' places along it.
  std::vector<FPoint> smooth;
  if (!straight) {
    std::vector<FPoint> control = m_points;
    control.push_back({0, 0});  // the trim cell: the whole curve
    smooth.resize(d * 8 + 8);
    int n = 0;
    // When smoothing fails or gives fewer than two points, the digitized polyline takes its place,
    // so the search for `along` still has segments to walk.
    if (SmoothCurve(3, control.data(), static_cast<int>(d), smooth.data(), &n) == 0 && n >= 2) smooth.resize(static_cast<size_t>(n));
    else smooth = m_points;
  }
  bool seenNotch = false;
  for (size_t k = 0; k < m_notches.size(); ++k) {
    const SNotchMark& m = m_notches[k];
    if (m.kind == 31) {
      // Only a direction point ahead of the first notch acts by itself, as a notch at the
      // element's start. Later ones were already used by the look-ahead of the notch before them.
      if (!seenNotch) {
        if (addNotch(first, Unit({m.at.x - first.x, m.at.y - first.y}), 5, 0) != 0) return 1;
      }
      continue;
    }
    seenNotch = true;
    // The direction point must follow its notch directly in m_notches; with another notch between
    // them it would aim that one.
    const bool directed = k + 1 < m_notches.size() && m_notches[k + 1].kind == 31;
    if (straight) {
      float along = 0;
      // Digitized notches rarely lie exactly on the line, so the mark is moved to the nearest
      // point of it.
      const FPoint at = Project(first, last, m.at, &along);
      if (directed) {
        const FPoint to = m_notches[k + 1].at;
        if (addNotch(at, Unit({to.x - at.x, to.y - at.y}), 5, along) != 0) return 1;
      } else {
        // (-u.y, u.x) is the left-hand normal: for a line running right, u = (1, 0), the notch
        // points along (0, 1).
        const FPoint u = Unit({last.x - first.x, last.y - first.y});
        if (addNotch(at, {-u.y * m_element.notch1Length, u.x * m_element.notch1Length}, 1, along) != 0) return 1;
      }
      continue;
    }
    if (d < 3) return 1;
    size_t at = 0;
    // Index 0 can stand for "not found" because the search covers inner points only. A notch that
    // matches none of them is passed over.
    for (size_t i = 1; i + 1 < d && at == 0; ++i)
      if (Near(m.at, m_points[i])) at = i;
    if (at == 0) continue;
    const FPoint p = m_points[at];
    if (directed) {
      const FPoint to = m_notches[k + 1].at;
      if (addNotch(p, Unit({to.x - p.x, to.y - p.y}), 5, 0) != 0) return 1;
      continue;
    }
    // Across the outline there: the normal of the chord through the neighbours,
    // on the side of the incoming segment's normal.
    const FPoint in = Unit({p.x - m_points[at - 1].x, p.y - m_points[at - 1].y});
    const FPoint chord = Unit({m_points[at + 1].x - m_points[at - 1].x, m_points[at + 1].y - m_points[at - 1].y});
    FPoint normal{-chord.y, chord.x};
    // The test value equals the chord's direction times the incoming one, so the normal is flipped
    // only where the chord runs back against the incoming segment. With neighbours (0, 0) and (-3,
    // 1) around p = (4, 0) it is negative and the normal is turned round, which keeps notches on
    // one side at sharp corners.
    if (normal.x * -in.y + normal.y * in.x < 0) normal = {-normal.x, -normal.y};
    // Its place along the smoothed curve.
    float along = 0, best = -1, walked = 0;
    // Tries each smoothed segment and keeps the nearest: `walked` is the length of the segments
    // already passed and `part` the place within this one. The strict comparison keeps the earlier
    // place when two are equally near, as where the curve touches itself.
    for (size_t i = 0; i + 1 < smooth.size(); ++i) {
      float part = 0;
      const FPoint q = Project(smooth[i], smooth[i + 1], p, &part);
      const float dist = std::hypot(q.x - p.x, q.y - p.y);
      if (best < 0 || dist < best) {
        best = dist;
        along = walked + part;
      }
      walked += std::hypot(smooth[i + 1].x - smooth[i].x, smooth[i + 1].y - smooth[i].y);
    }
    if (addNotch(p, {normal.x * m_element.notch1Length, normal.y * m_element.notch1Length}, 1, along) != 0) return 1;
  }
  return 0;
}

// ---- piece attributes

void CDigiFrame::GrainLinePoints(FPoint first, FPoint second, FPoint out[3], float* length) const {
  // The grain line is the segment as digitized. Its ends run the way the grain angle
  // is measured (0 to 180 degrees), so that once the piece is turned to its grain the
  // line points right (or up) and the labels drawn along it read upright.
  if (std::atan2(static_cast<double>(second.y - first.y), static_cast<double>(second.x - first.x)) < 0)
    std::swap(first, second);
  out[0] = first;
  out[1] = second;
  *length = std::hypot(second.x - first.x, second.y - first.y);
  const FPoint u = Unit({out[0].x - out[1].x, out[0].y - out[1].y});
  // The third point lies one unit back from the end, turned by 30 degrees. For a line (0, 0) to
  // (10, 0) it starts at (9, 0) and ends near (9.13, 0.5). A line of zero length puts it on the
  // end itself.
  out[2] = Turned({out[1].x + u.x, out[1].y + u.y}, out[1], -30);
}

// Starts a new layer for the piece and puts its piece information element there. The grain angle
// and middle set here are what RotateByGrain and FinishPiece use later, unless a fold line
// replaces them in AddShape.
int CDigiFrame::BuildPieceAttributes() {
  CPatternData* pattern = Pattern();
  if (pattern == nullptr || !HasActiveView()) return 1;
  CString sizeName;
  pattern->GetPieceTable().GetPieceNameAt(m_currentSize, sizeName);
  if (m_attrOption == 1) m_attrPending = 1;
  // The new layer has to be current before AddShape runs, because AddShape files the element under
  // m_currentLayer.
  m_currentLayer = pattern->GetLayerCount() + 1;
  pattern->SetLayerCount(m_currentLayer, 1);
  SPieceNames names;
  // A names file that cannot be loaded does not stop the piece: the fabric and remark stay empty
  // and the count stays 1.
  const bool haveNames = LoadPieceNames(DigitParFolder(), names) == 0;

  std::vector<uint8_t> rec(kPieceRecord, 0);
  m_grainMid = {(m_grain1.x + m_grain2.x) / 2, (m_grain1.y + m_grain2.y) / 2};
  double a = std::atan2(static_cast<double>(m_grain2.y - m_grain1.y), static_cast<double>(m_grain2.x - m_grain1.x)) * kDegPerRad;
  if (a < 0) a += 180;
  if (a > 180) a -= 180;
  // The turn that brings the grain to the wanted direction. A grain at 30 degrees is turned by -30
  // to lie horizontal or by 60 to stand vertical.
  m_grainAngle = static_cast<float>(m_element.adjustDirection == 0 ? -a : m_element.adjustDirection == 1 ? 90 - a : a);
  FPoint line[3];
  float length = 0;
  GrainLinePoints(m_grain1, m_grain2, line, &length);
  RecSetI16(rec.data(), 0, 3);
  // The x values go to bytes 2, 10 and 18 and the y values to 6, 14 and 22, right up to the grain
  // kind at 26. MirrorPiece rewrites the same bytes when it lays the grain along the fold line.
  for (int i = 0; i < 3; ++i) {
    RecSetF32(rec.data(), 2 + 8 * static_cast<size_t>(i), line[i].x);
    RecSetF32(rec.data(), 6 + 8 * static_cast<size_t>(i), line[i].y);
  }
  RecSetI16(rec.data(), 26, m_element.grainKind);
  RecSetI16(rec.data(), 28, 2);
  RecSetF32(rec.data(), 30, length);
  RecSetI16(rec.data(), 34, m_element.adjustDirection == 0 ? 1 : m_element.adjustDirection == 1 ? 2 : 0);
  PutText(rec.data(), 68, sizeName.GetString(), 32);
  RecSetI16(rec.data(), 100, 1);
  int16_t count = 1;
  if (haveNames && !names.fabric.empty()) {
    PutText(rec.data(), 102, names.fabric, 32);
    // The sign carries the split setting: a count of 2 is stored as -2 when the names are split.
    count = static_cast<int16_t>(names.split == 1 ? -names.count : names.count);
  }
  RecSetI16(rec.data(), 422, count);
  if (haveNames) PutText(rec.data(), 442, names.remark, 37);
  RecSetF32(rec.data(), 486, 1.0f);
  const float points[6] = {line[0].x, line[0].y, line[1].x, line[1].y, line[2].x, line[2].y};
  if (AddShape(kGeomPieceInfo, points, rec.data()) != 0) return 1;
  EmptyPieceState();
  return 0;
}

// Names the piece information element added last. It works only while that element is still
// m_lastShape, so another shape added in between makes the call do nothing. A bad row or an
// unreadable names file beeps and leaves m_attrPending set, so the name can be picked again.
void CDigiFrame::TakePieceName(int row) {
  CPatternData* pattern = Pattern();
  if (pattern == nullptr) return;
  CPieceElement* shape = pattern->FindPieceElement(m_currentPieceId, m_lastShape);
  if (shape == nullptr || shape->GetType() != kGeomPieceInfo) return;
  SPieceNames names;
  if (row < 0 || row >= kPieceNameCount || LoadPieceNames(DigitParFolder(), names) != 0) {
    DigitErrorBeep();
    SayPrompt(56058);
    return;
  }
  int16_t type = 0;
  HeapBlock<void> data;
  if (shape->GetGeomData(&type, data.out()) != 0 || data.get() == nullptr) return;
  auto* rec = static_cast<uint8_t*>(data.get());
  // PutText does not clear what follows its text, so without this a short name would keep the tail
  // of a longer one.
  std::memset(rec + 36, 0, 32);
  const PieceRecord& named = names.records[static_cast<size_t>(row)];
  PutText(rec, 36, PieceRecordName(named), 32);
  RecSetF32(rec, 486, PieceRecordTextSize(named));
  std::memset(rec + 102, 0, 32);
  PutText(rec, 102, names.fabric, 32);
  std::memset(rec + 442, 0, 37);
  PutText(rec, 442, names.remark, 37);
  // `rec` is the block GetGeomData handed out; the edits are stored in the element by this call.
  pattern->SetElementGeomData(m_currentPieceId, m_lastShape, rec, kGeomPieceInfo);
  if (CDigiView* view = GetDigiView(); view != nullptr && view->GetSafeHwnd() != nullptr) view->Invalidate();
  DigitAcceptBeep();
  m_attrPending = 0;
  SayPrompt(56021);
}

// ---- outline ring

namespace {

// The outline link of an element in the ring: itself, its predecessor and its
// successor (packed ids), and the first field's sign of the half it belongs to.
void LinkRing(CPatternData& pattern, int32_t pieceId, const std::vector<int32_t>& outline, int secondHalfFrom) {
  // Neighbours wrap round the ring: in {4, 5, 6} element 4 has predecessor 6 and successor 5.
  // Adding n before subtracting 1 keeps the unsigned index from running below zero. Entries may be
  // negative after mirroring, hence the absolute values.
  const size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    const int32_t self = std::abs(outline[i]);
    const int32_t id = PackElementId(self, pieceId, 0);
    if (pattern.FindPieceElement(pieceId, id) == nullptr) continue;
    uint8_t link[LinkRec::kSize38] = {};
    // With secondHalfFrom = 2 the first two entries get -1 and the later ones 1; a negative value
    // puts the whole ring on side -1.
    RecSetI16(link, LinkRec::kSide, static_cast<int16_t>(secondHalfFrom >= 0 && static_cast<int>(i) >= secondHalfFrom ? 1 : -1));
    RecSetI32(link, LinkRec::kId1, PackElementId(self, pieceId, 0));
    RecSetI32(link, LinkRec::kStartId, PackElementId(std::abs(outline[(i + n - 1) % n]), pieceId, 0));
    RecSetI32(link, LinkRec::kEndId, PackElementId(std::abs(outline[(i + 1) % n]), pieceId, 0));
    // An element that already has its link, as after CloseOutlineRing, gets it overwritten when
    // the add is refused. This is how MirrorPiece relinks the same elements in the longer ring.
    if (pattern.AddElementLink(pieceId, id, kLinkAttach, link) != 0) pattern.SetElementLink(pieceId, id, kLinkAttach, link);
  }
}

CIntArray ToArray(const std::vector<int32_t>& v) {
  CIntArray out;
  for (int32_t x : v) out.Add(x);
  return out;
}

}  // namespace

// Stores the outline as list 1 of the layer and links its elements, unmirrored. MirrorPiece stops
// at once when that list is empty.
void CDigiFrame::CloseOutlineRing() {
  CPatternData* pattern = Pattern();
  if (pattern == nullptr) return;
  pattern->SetLayerPieceList(m_currentPieceId, m_currentLayer, 1, ToArray(m_outline));
  LinkRing(*pattern, m_currentPieceId, m_outline, -1);
}

// ---- finishing a piece

FPoint CDigiFrame::RotateByGrain(FPoint p) const { return Turned(p, m_grainMid, m_grainAngle); }

// The order matters. Mirroring reads the fold line's ends after the turn, and moving clear needs
// the bounds with the mirrored half included. It does nothing unless the current layer lies beyond
// m_runLayerStart.
void CDigiFrame::FinishPiece() {
  CPatternData* pattern = Pattern();
  if (pattern == nullptr || m_runLayerStart >= m_currentLayer) return;
  CIntArray layers;
  layers.Add(m_currentLayer);
  pattern->TransformLayers(nullptr, 3, FPoint{m_grainAngle, 0}, m_grainMid, m_currentPieceId, layers);
  MirrorPiece();
  MoveClear();
  if (CDigiView* view = GetDigiView(); view != nullptr && view->GetSafeHwnd() != nullptr) view->Invalidate();
}

// Completes a symmetric piece with mirrored copies and a joined ring, then gives the outline a
// second one made of copies. The second part also runs for pieces that are not symmetric or whose
// first outline element is not a line.
void CDigiFrame::MirrorPiece() {
  CPatternData* pattern = Pattern();
  if (pattern == nullptr) return;
  CIntArray list;
  pattern->GetLayerPieceIdList(m_currentPieceId, m_currentLayer, 1, list);
  if (list.GetSize() == 0) return;
  std::vector<int32_t> outline;
  for (int i = 0; i < list.GetSize(); ++i) outline.push_back(list.GetAt(i));
  const int32_t foldNumber = std::abs(outline.front());
  const int32_t foldId = PackElementId(foldNumber, m_currentPieceId, 0);
  const CPieceElement* fold = pattern->FindPieceElement(m_currentPieceId, foldId);
  std::vector<FPoint> foldEnds = fold != nullptr && fold->GetType() == kGeomLine ? PointsOf(*fold) : std::vector<FPoint>{};
  const bool mirrored = m_symmetric != 0 && foldEnds.size() == 2;
  // Takes the larger of this frame's counter and the pattern's highest number plus one, so a copy
  // cannot take a number in use. With a counter of 12 and a highest number of 14 it gives 15.
  auto nextFree = [&]() { return std::max(m_nextElement, pattern->GetMaxElementNumber() + 1); };

  if (mirrored) {
    const FPoint a = foldEnds[0], b = foldEnds[1];
    std::vector<std::pair<int32_t, int32_t>> copies;  // source number, copy number
    std::vector<int32_t> notchCopies;
    for (const SLayerShape& s : LayerShapes(*pattern, m_currentPieceId, m_currentLayer)) {
      const CPieceElement* e = pattern->FindPieceElement(m_currentPieceId, s.id);
      if (e == nullptr) continue;
      if (s.type == kGeomPieceInfo) {
        // The grain line along the fold line.
        int16_t type = 0;
        HeapBlock<void> data;
        if (e->GetGeomData(&type, data.out()) != 0 || data.get() == nullptr) continue;
        auto* rec = static_cast<uint8_t*>(data.get());
        FPoint line[3];
        float length = 0;
        // The piece information is not copied, since a piece has one grain line; it is moved onto
        // the fold line, the middle of the completed piece.
        GrainLinePoints(a, b, line, &length);
        for (int i = 0; i < 3; ++i) {
          RecSetF32(rec, 2 + 8 * static_cast<size_t>(i), line[i].x);
          RecSetF32(rec, 6 + 8 * static_cast<size_t>(i), line[i].y);
        }
        RecSetF32(rec, 30, length);
        CShape shape;
        const float points[6] = {line[0].x, line[0].y, line[1].x, line[1].y, line[2].x, line[2].y};
        if (shape.SetGeometry(kGeomPieceInfo, points, rec) == 0) pattern->ReplaceElementShape(m_currentPieceId, s.id, shape);
        continue;
      }
      // The fold line lies on the mirror axis and ends up inside the piece. It stays as an element
      // but gets no copy and loses its ring link.
      if (s.number == foldNumber) {
        pattern->SetElementLink(m_currentPieceId, s.id, 0, nullptr);
        continue;
      }
      CShape copy;
      if (copy.CopyFrom(*e) != 0) continue;
      copy.ClearLink();
      copy.Mirror(3, a, b);
      const int32_t number = nextFree();
      if (pattern->AddElement(m_currentPieceId, m_currentLayer, number, copy) == 0) continue;
      m_nextElement = number + 1;
      copies.push_back({s.number, number});
      if (s.type == kGeomTwoArmMark) notchCopies.push_back(number);
    }
    // Notches among the copies name the copies of their hosts.
    for (int32_t number : notchCopies) {
      const int32_t id = PackElementId(number, m_currentPieceId, 0);
      CPieceElement* e = pattern->FindPieceElement(m_currentPieceId, id);
      int16_t type = 0;
      HeapBlock<void> data;
      if (e == nullptr || e->GetGeomData(&type, data.out()) != 0 || data.get() == nullptr) continue;
      auto* rec = static_cast<uint8_t*>(data.get());
      const int32_t host = GetElementIdNumber(RecI32(rec, 56));
      for (const auto& [from, to] : copies)
        if (from == host) RecSetI32(rec, 56, PackElementId(to, m_currentPieceId, 0));
      RecSetI32(rec, 60, id);
      pattern->SetElementGeomData(m_currentPieceId, id, rec, kGeomTwoArmMark);
    }
    // Drops the fold line, which is the first entry. `half` is then the index at which the
    // mirrored entries start.
    std::vector<int32_t> ring(outline.begin() + 1, outline.end());
    const int half = static_cast<int>(ring.size());
    for (auto it = outline.rbegin(); it != outline.rend(); ++it) {
      if (std::abs(*it) == foldNumber) continue;
      for (const auto& [from, to] : copies)
        if (from == std::abs(*it)) ring.push_back(-to);
    }
    outline = ring;
    pattern->SetLayerPieceList(m_currentPieceId, m_currentLayer, 1, ToArray(outline));
    LinkRing(*pattern, m_currentPieceId, outline, half);
    // Needs the copies in place, as it looks for the layer's points at their mirrored positions.
    MirrorFormulas(a, b);
  }

  // The second outline, from copies of the outline's elements.
  std::vector<int32_t> second;
  // Walks the ring in order, so list 2 matches list 1 entry by entry as long as none is skipped.
  // Ring {2, 3, -5, -4} with 6 as the next free number gives {6, 7, -8, -9}.
  for (int32_t entry : outline) {
    const int32_t number = std::abs(entry);
    const int32_t id = PackElementId(number, m_currentPieceId, 0);
    const CPieceElement* e = pattern->FindPieceElement(m_currentPieceId, id);
    HeapBlock<void> link;
    if (e == nullptr || e->GetLink(link.out()) != kLinkAttach || link.get() == nullptr) continue;
    CShape copy;
    if (copy.CopyFrom(*e) != 0) continue;
    copy.ClearLink();
    const int32_t copyNumber = nextFree();
    const int32_t copyId = pattern->AddElement(m_currentPieceId, m_currentLayer, copyNumber, copy);
    if (copyId == 0) continue;
    m_nextElement = copyNumber + 1;
    const int32_t sign = mirrored && entry < 0 ? -1 : 1;
    auto* rec = static_cast<uint8_t*>(link.get());
    // The outline element keeps its copy's signed plain number, while the copy's own link below
    // keeps the packed id of its source. The two fields are not in the same form.
    RecSetI32(rec, LinkRec::kLastId, sign * copyNumber);
    pattern->SetElementLink(m_currentPieceId, id, kLinkAttach, rec);
    uint8_t back[LinkRec::kSize39] = {};
    RecSetI32(back, 0, id);
    pattern->AddElementLink(m_currentPieceId, copyId, kLinkOutline, back);
    second.push_back(sign * copyNumber);
  }
  pattern->SetLayerPieceList(m_currentPieceId, m_currentLayer, 2, ToArray(second));
  // The notches' second position and direction stay as they are: the pattern draws
  // those fields as the mark's second arm, and a copy of the first there would draw a
  // stray stroke across the piece once it is turned.
}

// Gives a point without grading a rule that mirrors its graded partner across the line a-b, so
// both halves grow alike. Both fold ends must be pattern points; they become grade points here if
// they were not. Points without a graded partner are left alone.
void CDigiFrame::MirrorFormulas(FPoint a, FPoint b) {
  CPatternData* pattern = Pattern();
  if (pattern == nullptr) return;
  CPatternGrading& grading = pattern->GetGrading();
  CPatternPoints& points = pattern->GetPoints();
  const int32_t piece = m_currentPieceId;
  auto graded = [&](int32_t point) {
    int32_t position = grading.FindGradePoint(point);
    // Grade positions count from 1, so a value below 1 means the point has none yet.
    if (position < 1) position = grading.AddGradePoint(point);
    return position;
  };
  const int32_t pa = points.FindPointAt(piece, a.x, a.y), pb = points.FindPointAt(piece, b.x, b.y);
  if (pa < 0 || pb < 0) return;
  const int32_t ga = graded(pa), gb = graded(pb);
  if (ga < 1 || gb < 1) return;
  CIntArray pieces;
  const CPieceTable& table = pattern->GetPieceTable();
  for (int i = 1; i <= table.GetPieceCount(); ++i) pieces.Add(table.GetPieceIdAt(i));
  CIntArray layerPoints;
  points.GetPointEntries(piece, m_currentLayer, layerPoints);
  for (int i = 0; i < layerPoints.GetSize(); ++i) {
    const int32_t point = layerPoints.GetAt(i);
    // Points that are already graded keep their rules. This spares the digitized half and the fold
    // ends, and a second run adds no rule twice.
    if (grading.FindGradePoint(point) >= 1) continue;
    float x = 0, y = 0;
    if (points.GetPointCoords(piece, point, &x, &y) != 0) continue;
    const FPoint mirror = MirrorPointAcross({x, y}, a, b);
    const int32_t source = points.FindPointAt(piece, mirror.x, mirror.y);
    // A point on the fold line is its own mirror image and would get a rule that refers to itself.
    if (source < 0 || source == point) continue;
    const int32_t gs = grading.FindGradePoint(source);
    if (gs < 1) continue;
    const int32_t gp = grading.AddGradePoint(point);
    if (gp < 1) continue;
    char rule[128];
    // For point 9 with partner 5 and fold ends 1 and 2 the rule reads "P9=SPS(P9,P5,P1,P2)".
    std::snprintf(rule, sizeof rule, "P%d=SPS(P%d,P%d,P%d,P%d)", gp, gp, gs, ga, gb);
    grading.SetGradeRules(gp, 0, pieces, 44, rule, 0);
  }
}

// Moves the current layer away from the shown pieces in the layers below it. Boxes are shifted
// first and the pattern is changed once at the end, by the summed move.
void CDigiFrame::MoveClear() {
  CPatternData* pattern = Pattern();
  if (pattern == nullptr) return;
  CBoundBox moving;
  if (pattern->GetLayerPieceBounds(m_currentPieceId, m_currentLayer, moving) != 0) return;
  std::vector<CBoundBox> others;
  const CPieceTable& pieces = pattern->GetPieceTable();
  for (int s = 1; s <= pieces.GetShownPieceCount(); ++s) {
    const int32_t piece = pieces.GetShownPieceId(s);
    for (int32_t layer = 1; layer < m_currentLayer; ++layer) {
      CBoundBox b;
      // A box whose xmin exceeds its xmax is left out.
      if (pattern->GetLayerPieceBounds(piece, layer, b) == 0 && b.xmin <= b.xmax) others.push_back(b);
    }
  }
  const float gap = 2;
  float dx = 0, dy = 0;
  // Each move goes right or down, past one box: the passes end.
  for (size_t pass = 0; pass <= others.size() * others.size() + 1; ++pass) {
    bool moved = false;
    for (const CBoundBox& b : others) {
      // The comparisons are strict, so a box exactly one gap away counts as clear and the move
      // just made does not trigger again.
      const bool nearX = moving.xmin < b.xmax + gap && moving.xmax > b.xmin - gap;
      const bool nearY = moving.ymin < b.ymax + gap && moving.ymax > b.ymin - gap;
      if (!nearX || !nearY) continue;
      // Takes the shorter way out. Against a box from 0 to 10 on both axes, a piece with x 5 to 8
      // and y 4 to 9 needs 7 to the right or 11 down, so it goes right and starts at x = 12. A tie
      // goes down.
      const float right = b.xmax - moving.xmin + gap;
      const float down = moving.ymax - b.ymin + gap;
      if (right < down) {
        moving.xmin += right;
        moving.xmax += right;
        dx += right;
      } else {
        moving.ymin -= down;
        moving.ymax -= down;
        dy += down;
      }
      moved = true;
      // Starts again from the first box, because the move may have pushed the piece onto one
      // already checked.
      break;
    }
    if (!moved) break;
  }
  if (std::fabs(dx) <= 0.001f && std::fabs(dy) <= 0.001f) return;
  CIntArray layers;
  layers.Add(m_currentLayer);
  // dy counts the way down as positive, while y grows upwards, hence the minus.
  pattern->TransformLayers(nullptr, 2, FPoint{dx, -dy}, FPoint{0, 0}, m_currentPieceId, layers);
}

// ---- symbols

int CDigiFrame::PlaceSymbolFile(const char* path, int userList, float size, FPoint p) {
  CSymbolItem symbol;
  symbol.SetName(path);
  // A symbol that cannot be loaded returns 1 before an element is made, so the numbering and the
  // pattern stay as they were.
  if (symbol.LoadSymbolLibrary(userList == 0 ? CSymbolItem::kKindSystem : CSymbolItem::kKindUser) != 0) return 1;
  std::vector<uint8_t> record = SymbolElementRecord(symbol, size, FPoint{1, 0});
  const float at[2] = {p.x, p.y};
  return AddShape(kGeomSymbol, at, record.data());
}

// ---- net parts

int CDigiFrame::CurrentShownPosition() const {
  // The position counts from 1 among the shown pieces; 0 means the current piece is not shown or
  // there is no pattern.
  const CPatternData* pattern = Pattern();
  if (pattern == nullptr) return 0;
  const CPieceTable& pieces = pattern->GetPieceTable();
  for (int i = 1; i <= pieces.GetShownPieceCount(); ++i)
    if (pieces.GetShownPieceId(i) == m_currentPieceId) return i;
  return 0;
}

// Finds the nearest end or control point of the layer's lines and curves, with no limit on the
// distance. Returns false and leaves *out untouched when the layer has none.
bool CDigiFrame::SnapToLayerVertex(FPoint p, FPoint* out) const {
  const CPatternData* pattern = Pattern();
  if (pattern == nullptr) return false;
  bool found = false;
  float best = 0;
  for (const SLayerShape& s : LayerShapes(*pattern, m_currentPieceId, m_currentLayer)) {
    const CPieceElement* e = pattern->FindPieceElement(m_currentPieceId, s.id);
    if (e == nullptr || (s.type != kGeomLine && s.type != kGeomSmoothCurve)) continue;
    for (const FPoint& q : PointsOf(*e)) {
      const float d = std::hypot(q.x - p.x, q.y - p.y);
      if (!found || d < best) {
        found = true;
        best = d;
        *out = q;
      }
    }
  }
  return found;
}

// Starts a net point: the keyed point is snapped to a vertex, and a record with one offset per
// shown size is opened for KeyNetSizePoint to fill.
int CDigiFrame::KeyNetBasePoint(FPoint p) {
  if (m_inputMode != kModeNetPart) {
    DigitErrorBeep();
    return 1;
  }
  if (m_firstTaken != 0) {
    DigitErrorBeep();
    SayPrompt(56036);
    return 1;
  }
  p = {p.x + m_offset.x, p.y + m_offset.y};
  SayPoint(56037, p);
  // The offsets of the previous net point are written only now, when the next one begins. If that
  // fails, m_netChosen stays set and the new point is not taken.
  if (m_netChosen != 0 && !m_netRecords.empty()) {
    if (WriteNetFormulas(m_netRecords.back().point, m_netRecords.back().offsets) != 0) return 1;
    m_netChosen = 0;
  }
  CPatternData* pattern = Pattern();
  if (pattern == nullptr) return 0;
  const int shown = pattern->GetPieceTable().GetShownPieceCount();
  std::vector<SNetOffset> offsets(static_cast<size_t>(std::max(shown, 0)), SNetOffset{0, 0, 0});
  FPoint snapped;
  // Without a vertex to snap to no record is opened, and as m_netChosen is 0 the size key then
  // answers with a beep.
  if (!SnapToLayerVertex(p, &snapped)) return 0;
  m_netPoint = static_cast<int16_t>(pattern->GetPoints().FindPointAt(m_currentPieceId, snapped.x, snapped.y));
  const int position = CurrentShownPosition();
  // The digitized size is the reference, so its own offset is zero; KeyNetSizePoint skips it.
  if (position >= 1 && position <= shown) offsets[static_cast<size_t>(position - 1)] = {position, 0, 0};
  // Base and size points are turned by the same grain angle, so their differences lie along the
  // axes of the finished piece.
  m_netBase = RotateByGrain(snapped);
  m_sizeCursor = 0;
  m_netRecords.push_back({m_netPoint, offsets});
  m_netChosen = 1;
  if (CDigiView* view = GetDigiView(); view != nullptr && view->GetSafeHwnd() != nullptr) view->Invalidate();
  return 0;
}

int CDigiFrame::KeyNetSizePoint(FPoint p) {
  if (m_inputMode != kModeNetPart) {
    DigitErrorBeep();
    return 1;
  }
  CPatternData* pattern = Pattern();
  if (pattern == nullptr || m_netRecords.empty() || m_netChosen == 0) {
    DigitErrorBeep();
    return 1;
  }
  std::vector<SNetOffset>& offsets = m_netRecords.back().offsets;
  // The cursor counts from 0 and the shown position from 1. With three sizes and the second one
  // current, the two keyed points fill entries 0 and 2, and a further one is refused.
  if (CurrentShownPosition() == m_sizeCursor + 1) ++m_sizeCursor;
  if (m_sizeCursor >= 0 && m_sizeCursor < static_cast<int>(offsets.size())) {
    p = {p.x + m_offset.x, p.y + m_offset.y};
    SayPoint(56040, p);
    const FPoint q = RotateByGrain(p);
    offsets[static_cast<size_t>(m_sizeCursor)] = {m_sizeCursor + 1, q.x - m_netBase.x, q.y - m_netBase.y};
    ++m_sizeCursor;
    return 0;
  }
  DigitErrorBeep();
  SayPrompt(56039);
  return 1;
}

// Stores the offsets as two value columns, x and y with one value per shown size, and gives the
// net point a rule that moves it by them. Returns 1 without a pattern, for a negative point, or
// when the grading refuses the point or the rule.
int CDigiFrame::WriteNetFormulas(int32_t netPoint, const std::vector<SNetOffset>& offsets) {
  CPatternData* pattern = Pattern();
  if (pattern == nullptr) return 1;
  CPatternGrading& grading = pattern->GetGrading();
  std::vector<float> xs, ys;
  for (const SNetOffset& o : offsets) {
    xs.push_back(o.dx);
    ys.push_back(o.dy);
  }
  const int n = static_cast<int>(offsets.size());
  const int xColumn = n > 0 ? grading.AddPieceValueColumn(n, xs.data()) : -1;
  const int yColumn = n > 0 ? grading.AddPieceValueColumn(n, ys.data()) : -1;
  char arguments[64];
  // A column that could not be made, or an empty offset list, is written as "D0".
  auto column = [](int c) { return c > 0 ? std::to_string(c) : std::string("0"); };
  std::snprintf(arguments, sizeof arguments, "D%s,D%s", column(xColumn).c_str(), column(yColumn).c_str());
  if (netPoint < 0) return 1;
  int32_t position = grading.FindGradePoint(netPoint);
  if (position < 1) position = grading.AddGradePoint(netPoint);
  if (position < 1) return 1;
  char rule[128];
  // Position 7 with columns 3 and 4 gives "P7=mov(P7,D3,D4)".
  std::snprintf(rule, sizeof rule, "P%ld=mov(P%ld,%s)", static_cast<long>(position), static_cast<long>(position), arguments);
  CIntArray pieces;
  const CPieceTable& table = pattern->GetPieceTable();
  for (int i = 1; i <= table.GetPieceCount(); ++i) pieces.Add(table.GetPieceIdAt(i));
  return grading.SetGradeRules(position, 0, pieces, 2, rule, 0) == 0 ? 0 : 1;
}
