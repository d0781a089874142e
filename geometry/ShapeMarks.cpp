// Measurement marks of line, arc and curve shapes: dimensions, length and link-value
// texts, division arcs and the styled parallel copy, drawn through the element
// painter or collected into one composite.
#include <algorithm>
#include <cctype>
#include <string>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "pattern/ElementPainter.h"
#include "geometry/GeometryEngine.h"
#include "geometry/PlaneTests.h"
#include "pattern/Element.h"
#include "pattern/LayerPiece.h"
#include "pattern/LineDefinition.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"

namespace {

// The shape's mark flags.
constexpr uint32_t kMarkLength = 0x1;
constexpr uint32_t kMarkLengthText = 0x2;
constexpr uint32_t kMarkWidth = 0x4;
constexpr uint32_t kMarkHeight = 0x8;
constexpr uint32_t kMarkChord = 0x10;
constexpr uint32_t kMarkDivide[4] = {0x20, 0x40, 0x80, 0x100};
constexpr uint32_t kMarkLinkValues = 0x200;
constexpr uint32_t kMarkFirstEndA = 0x10000;
constexpr uint32_t kMarkDivideBackward = 0x40000;
constexpr uint32_t kMarkCopySide = 0x80000;
constexpr uint32_t kMarkStyledCopy = 0x200000;
constexpr uint32_t kMarkUnitName = 0x1000000;

// The system attribute word that gives the mark text size.
constexpr int16_t kWordMarkTextSize = 13;
// Measures shorter than this get no dimension (just short of 2, so that a length of
// 2 typed in survives rounding).
constexpr float kShortestMeasure = 1.999f;
// The text height search never goes below this; a measure too short for the room
// a text needs keeps the smallest height.
constexpr float kSmallestTextHeight = 0.01f;

enum class Part { kDrawn, kRecordedOnly };

double Dist(const FPoint& a, const FPoint& b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

// The distance from p to the segment a-b.
double DistancePointSegment(const FPoint& p, const FPoint& a, const FPoint& b) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

class CMarkBuilder {
 public:
  CMarkBuilder(CGeometryEngine& engine, CElementPainter* painter, int16_t mode, CShape& shape, CGeoRef* io,
               int16_t colourCode)
      : g(engine), m_painter(painter), m_draw(mode == 1), m_shape(shape), m_io(io), m_colour(colourCode) {
    m_flags = shape.GetFlags();
  }

  void Run();

 private:
  bool Asked(uint32_t flag, uint32_t filterBit) const {
    return (m_flags & flag) != 0 && g_elementFilter.TestBits(filterBit) != 0;
  }
  std::string Format(float value) const;
  void TextRecord(uint8_t rec[TextRec::kSize], const std::string& text, float angle, float height, int16_t hAlign,
                  int16_t vAlign) const;
  CGeoRef Text(const FPoint& at, const std::string& text, float angle, float height, int16_t hAlign,
               int16_t vAlign);
  // Draws (when the filter shows it) and records a part in draw mode; adds it to
  // the composite in collect mode.
  void Emit(CGeoRef part, uint32_t filterBit, int32_t code, Part how = Part::kDrawn);
  CGeoRef Line(const FPoint& a, const FPoint& b) {
    return g.MakeLineXY(&a.x, &a.y, &b.x, &b.y);
  }
  CGeoRef Point(const FPoint& p) { return g.MakePoint(&p.x, &p.y); }
  // The point halfway along e (the engine's middle of an arc is its centre, where a
  // value text would stand apart from what it measures).
  FPoint Middle(CGeoRef e) {
    const float half = g.GetLength(e) / 2;
    return g.PointOf(g.PointAtDistance(e, &half, CGeoRef{}));
  }
  FPoint At(CGeoRef e, float t, CGeoRef from) {
    return g.PointOf(g.PointAtDistance(e, &t, from));
  }
  // The line through the points at -1 and 1 from `from` toward `to`.
  CGeoRef ExtensionLine(const FPoint& from, const FPoint& to);
  void Dimension(int i);
  // The label box (left, bottom, right, top) of a text centred at `at`.
  static void LabelBox(const FPoint& at, float angle, float width, float height, float box[4]);
  // Dimension `mark`'s offset from what it measures, moved outward in steps while its
  // label would overprint the label of another element drawn by the same painter.
  float ClearOffset(CGeoRef measured, float offset, int mark, float width, float height);
  // Keeps the label's box with the painter for the elements drawn after.
  void TakeLabelRoom(int mark, const FPoint& at, float angle, float width, float height);
  FPoint m_labelHome[4];  // where each mark's label stands unmoved
  void LinkValues();
  void Divisions(int n);
  void LengthText();
  void StyledCopy();
  float CopyDistance();

  CGeometryEngine& g;
  CElementPainter* m_painter;
  bool m_draw;
  CShape& m_shape;
  CGeoRef* m_io;
  int16_t m_colour;
  uint32_t m_flags = 0;
  CGeoRef m_e;
  CGeoRef m_startRef, m_endRef;  // E's own end points
  FPoint m_a, m_b;               // the first and the second measured end
  float m_measure[4] = {};
  std::string m_callerText;      // collect mode: the text the caller gave
  CGeoRef m_collected;
  CShape m_scratch;
};

std::string CMarkBuilder::Format(float value) const {
  char text[kLengthTextSize] = {};
  if ((m_flags & kMarkUnitName) == 0) {
    g_unitSetting.FormatLengthAsIs(&value, text);
    return text;
  }
  g_unitSetting.FormatDisplayLength(&value, text);
  char unit[128] = {};
  g_textTable.Query(1, g_unitSetting.GetUnit() + 20, unit);
  return std::string(text) + unit;
}

void CMarkBuilder::TextRecord(uint8_t rec[TextRec::kSize], const std::string& text, float angle, float height,
                              int16_t hAlign, int16_t vAlign) const {
  std::memset(rec, 0, TextRec::kSize);
  RecSetI16(rec, TextRec::kHAlign, hAlign);
  RecSetI16(rec, TextRec::kVAlign, vAlign);
  RecSetF32(rec, TextRec::kAngle, angle);
  RecSetF32(rec, TextRec::kHeight, height);
  const size_t n = std::min(text.size(), TextRec::kMaxText);
  std::memcpy(rec + TextRec::kText, text.data(), n);
}

CGeoRef CMarkBuilder::Text(const FPoint& at, const std::string& text, float angle, float height, int16_t hAlign,
                           int16_t vAlign) {
  uint8_t rec[TextRec::kSize];
  TextRecord(rec, text, angle, height, hAlign, vAlign);
  const float anchor[2] = {at.x, at.y};
  return g.MakeElement(kGeomText, rec, anchor);
}

void CMarkBuilder::Emit(CGeoRef part, uint32_t filterBit, int32_t code, Part how) {
  if (part.IsEmpty()) return;
  if (!m_draw) {
    m_collected = g.MakeComposite(m_collected, &part, 1);
    return;
  }
  if (how == Part::kDrawn && g_elementFilter.TestBits(filterBit) != 0) {
    if (part.kind == kGeomText) {
      CExpansion x;
      g.Expand(part, x);
      if (x.HasArrays()) m_painter->DrawPrimitiveByType(kGeomText, x.points, x.counts);
    } else if (g.StoreIntoShape(part, m_scratch) == 0) {
      const int16_t mode = (m_colour == 0 || m_colour == -2 || m_colour == -5) ? int16_t{-6} : m_colour;
      m_painter->DrawShape(&m_scratch, mode, nullptr);
    }
  }
  m_painter->RecordMark(code, part);
}

CGeoRef CMarkBuilder::ExtensionLine(const FPoint& from, const FPoint& to) {
  const CGeoRef dir = Line(from, to);
  const CGeoRef origin = Point(from);
  return Line(At(dir, -1.0f, origin), At(dir, 1.0f, origin));
}

void CMarkBuilder::Dimension(int i) {
  static constexpr uint32_t kFlag[4] = {kMarkWidth, kMarkHeight, kMarkChord, kMarkLength};
  static constexpr uint32_t kFilter[4] = {kFilterLineMarks2, kFilterLineMarks3, kFilterLineMarks4,
                                          kFilterLineMarks1};
  const float measure = m_measure[i];
  if (!Asked(kFlag[i], kFilter[i]) || !(measure >= kShortestMeasure) || std::fabs(measure) <= 0.001f) return;
  const int32_t code = -200 - 100 * i;
  const uint32_t bit = kFilter[i];
  const bool firstEndA = (m_flags & kMarkFirstEndA) != 0;

  // The measured element, its offset and the second measured point.
  FPoint second = m_b;
  float offset = firstEndA ? 2.0f : -2.0f;
  CGeoRef measured;
  switch (i) {
    case 0: second = {m_b.x, m_a.y}; offset = -2.0f; measured = Line(m_a, second); break;
    case 1: second = {m_a.x, m_b.y}; offset = 2.0f; measured = Line(m_a, second); break;
    case 2: measured = Line(m_a, m_b); break;
    default: measured = m_e; break;
  }
  // The value text and its height: shrunk until the line keeps room beside it.
  const std::string text = m_callerText.empty() ? Format(measure) : m_callerText;
  const auto textLength = static_cast<float>(text.size());
  float height = 2.0f * g_sysAttr.GetValue(kWordMarkTextSize);
  const float room = std::max(0.4f * measure, 2.0f);
  while (measure - textLength * height < room && height > kSmallestTextHeight) height *= 0.9f;

  offset = ClearOffset(measured, offset, i, textLength * height, height);
  CGeoRef dimLine = g.OffsetElement(1, measured, &offset, CGeoRef{});
  if (dimLine.IsEmpty()) return;
  FPoint d1, d2;
  CGeoRef d1Ref, d2Ref;
  if (g.GetEndPoints(dimLine, &d1Ref, &d2Ref, &d1, &d2) != 0) return;

  std::vector<CGeoRef> drawn;       // extension lines drawn and recorded
  std::vector<CGeoRef> recordOnly;  // the length mark's inner extension lines
  if (i < 3) {
    drawn.push_back(ExtensionLine(d1, m_a));
    drawn.push_back(ExtensionLine(d2, second));
  } else {
    // Lines at right angles to E at A and at B, two long; the dimension line is cut
    // between its crossings with them.
    auto crossLine = [&](const FPoint& end) {
      const CGeoRef endRef = Point(end);
      const FPoint beyond = At(m_e, -1.0f, endRef);
      const float two = 2.0f, right = 90.0f;
      const CGeoRef tip = g.PointAtDistanceAndAngle(Line(end, beyond), endRef, &two, &right);
      return Line(end, g.PointOf(tip));
    };
    const CGeoRef atA = crossLine(m_a), atB = crossLine(m_b);
    drawn.push_back(atA);
    drawn.push_back(atB);
    const CGeoRef hitA = g.Intersect(dimLine, atA, Point(m_a));
    const CGeoRef hitB = g.Intersect(dimLine, atB, Point(m_b));
    if (hitA.kind == kGeomPoint && hitB.kind == kGeomPoint) {
      // Cut in E's own order: from B to A an arc's dimension went the long way round
      // and its text stood on the far side of the centre.
      const bool aFirst = (m_flags & kMarkFirstEndA) != 0;
      const CGeoRef& from = aFirst ? hitA : hitB;
      const CGeoRef& to = aFirst ? hitB : hitA;
      const CGeoRef cut = g.GetSubElement(dimLine, from, from, to, to);
      if (!cut.IsEmpty()) dimLine = cut;
    }
    if (g.GetEndPoints(dimLine, &d1Ref, &d2Ref, &d1, &d2) != 0) return;
    auto nearer = [&](const FPoint& p, bool first) {
      const double da = Dist(p, m_a), db = Dist(p, m_b);
      if (da == db) return first ? m_b : m_a;
      return da < db ? m_a : m_b;
    };
    recordOnly.push_back(ExtensionLine(d1, nearer(d1, true)));
    recordOnly.push_back(ExtensionLine(d2, nearer(d2, false)));
  }

  // Arrowheads at both ends.
  std::vector<CGeoRef> arrows;
  {
    const float half = 0.5f;
    const FPoint q1 = At(dimLine, half, d1Ref);
    const FPoint q2 = At(dimLine, half, d2Ref);
    const CGeoRef q1Ref = Point(q1), q2Ref = Point(q2);
    const CGeoRef in1 = Line(d1, q1), in2 = Line(q2, d2);
    for (float turn : {30.0f, -30.0f})
      arrows.push_back(Line(d1, g.PointOf(g.PointAtDistanceAndAngle(in1, q1Ref, &half, &turn))));
    for (float turn : {150.0f, -150.0f})
      arrows.push_back(Line(d2, g.PointOf(g.PointAtDistanceAndAngle(in2, q2Ref, &half, &turn))));
  }

  // The dimension line in two parts, leaving the text's room free.
  const float lineLength = i == 3 ? g.GetLength(dimLine) : measure;
  const float halfGap = (lineLength - textLength * height) / 2.0f;
  const FPoint end1 = At(dimLine, halfGap, d1Ref);
  const FPoint end2 = At(dimLine, halfGap, d2Ref);
  CGeoRef part1, part2;
  if (i < 3) {
    part1 = Line(d1, end1);
    part2 = Line(d2, end2);
  } else {
    const CGeoRef e1 = Point(end1), e2 = Point(end2);
    part1 = g.GetSubElement(dimLine, d1Ref, d1Ref, e1, e1);
    part2 = g.GetSubElement(dimLine, e2, e2, d2Ref, d2Ref);
  }

  float angle = 0;
  if (i == 1) {
    angle = 90;
  } else if (i == 2 || (i == 3 && m_shape.GetType() == kGeomLine)) {
    // Upright as well: a line drawn leftward (a hem from the side seam to the centre)
    // would stand its value on its head.
    angle = UprightTextAngle(g.PointAngle(Point(m_a), Point(m_b)));
  } else if (i == 3) {
    // Along the gap, upright: an arc running leftward would stand its text on its head.
    angle = UprightTextAngle(g.PointAngle(Point(end1), Point(end2)));
  }
  const FPoint at = Middle(dimLine);
  const CGeoRef value = Text(at, text, angle, height, 2, 2);
  if (m_draw) TakeLabelRoom(i, at, angle, textLength * height, height);

  for (const CGeoRef& r : drawn) Emit(r, bit, code);
  for (const CGeoRef& r : recordOnly) Emit(r, bit, code, Part::kRecordedOnly);
  for (const CGeoRef& r : arrows) Emit(r, bit, code);
  Emit(part1, bit, code);
  Emit(part2, bit, code);
  Emit(value, bit, code);
}

void CMarkBuilder::LabelBox(const FPoint& at, float angle, float width, float height, float box[4]) {
  const double r = angle * 3.14159265358979323846 / 180.0;
  const double c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
  const float halfX = static_cast<float>((width * c + height * s) / 2);
  const float halfY = static_cast<float>((width * s + height * c) / 2);
  box[0] = at.x - halfX;
  box[1] = at.y - halfY;
  box[2] = at.x + halfX;
  box[3] = at.y + halfY;
}

float CMarkBuilder::ClearOffset(CGeoRef measured, float offset, int mark, float width, float height) {
  m_labelHome[mark] = {};
  if (!m_draw || m_painter == nullptr) return offset;
  const auto& taken = m_painter->m_markLabels;
  const float step = (offset < 0 ? -1.0f : 1.0f) * 1.25f * height;
  // A few steps at most: far from what it measures a mark no longer reads as its.
  for (int tries = 0; tries <= 6; ++tries) {
    const float at = offset + tries * step;
    const CGeoRef line = g.OffsetElement(1, measured, &at, CGeoRef{});
    FPoint e1, e2;
    CGeoRef r1, r2;
    if (line.IsEmpty() || g.GetEndPoints(line, &r1, &r2, &e1, &e2) != 0) return offset;
    const FPoint middle = Middle(line);
    if (tries == 0) m_labelHome[mark] = middle;
    const float angle = mark == 0 ? 0.0f : mark == 1 ? 90.0f : UprightTextAngle(g.PointAngle(r1, r2));
    float box[4];
    LabelBox(middle, angle, width, height, box);
    const bool overprints = std::any_of(taken.begin(), taken.end(), [&](const CElementPainter::MarkLabel& l) {
      const FPoint& home = m_labelHome[mark];
      if (l.element == m_shape.m_id && l.mark == mark && std::fabs(l.homeX - home.x) < 1e-3f &&
          std::fabs(l.homeY - home.y) < 1e-3f)
        return false;  // its own, drawn again
      return box[0] < l.box[2] && l.box[0] < box[2] && box[1] < l.box[3] && l.box[1] < box[3];
    });
    if (!overprints) return at;
  }
  return offset;
}

void CMarkBuilder::TakeLabelRoom(int mark, const FPoint& at, float angle, float width, float height) {
  if (m_painter == nullptr) return;
  auto& taken = m_painter->m_markLabels;
  const FPoint home = m_labelHome[mark];
  // The same mark of the same element at the same place is the one drawn again.
  taken.erase(std::remove_if(taken.begin(), taken.end(),
                             [&](const CElementPainter::MarkLabel& l) {
                               return l.element == m_shape.m_id && l.mark == mark &&
                                      std::fabs(l.homeX - home.x) < 1e-3f && std::fabs(l.homeY - home.y) < 1e-3f;
                             }),
              taken.end());
  CElementPainter::MarkLabel label;
  label.element = m_shape.m_id;
  label.mark = static_cast<int16_t>(mark);
  label.homeX = home.x;
  label.homeY = home.y;
  LabelBox(at, angle, width, height, label.box);
  taken.push_back(label);
}

void CMarkBuilder::LinkValues() {
  if (!Asked(kMarkLinkValues, kFilterLineMarks6) || m_shape.GetLinkKind() != kLinkAttach) return;
  // The link record comes as a copy of our own (freed with the block); GetLink gives
  // the kind when there is one.
  HeapBlock<void> block;
  if (m_shape.GetLink(block.out()) != kLinkAttach || !block) return;
  const auto* rec = static_cast<const uint8_t*>(block.get());
  const int16_t side = RecI16(rec, LinkRec::kSide);
  const float s = RecF32(rec, LinkRec::kStartLength);
  const float e = RecF32(rec, LinkRec::kEndLength);
  const float word = g_sysAttr.GetValue(kWordMarkTextSize);
  const float length = m_measure[3];
  const bool onLine = m_shape.GetType() == kGeomLine;

  auto valueText = [&](float v) {
    std::string text = Format(v);
    if ((m_flags & kMarkUnitName) != 0) return text;
    float back = CUnitSetting::ParseFloat(text.c_str());
    char out[kLengthTextSize] = {};
    const bool digitsOnly =
        !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (onLine && digitsOnly && g_unitSetting.GetUnit() != kUnitCM) {
      back += 1.0f / static_cast<float>(g_unitSetting.GetResolution());
      g_unitSetting.FormatLengthAsIs(&back, out);
    } else {
      g_unitSetting.FormatDisplayLength(&back, out);
    }
    return std::string(out);
  };
  auto turned = [&](float angle) {
    if (side >= 1) {
      angle += 180.0f;
      if (angle > 360.0f) angle -= 360.0f;
    }
    return angle;
  };

  struct Value {
    float v;
    int16_t hAlign;
    int which;  // 0 single, 1 start, 2 end
  };
  std::vector<Value> values;
  if (std::fabs(s - e) >= 0.001f) {
    values = {{s, 1, 1}, {e, 3, 2}};
  } else if (!(s < 0.001f && e < 0.001f)) {
    values = {{s, 2, 0}};
  }
  const CGeoRef start = m_startRef;
  for (const Value& value : values) {
    const std::string text = valueText(value.v);
    const float h = std::min(word, value.v);
    if (onLine) {
      const float t = value.which == 0 ? length / 2 : value.which == 1 ? 0.5f : length - 0.5f;
      const CGeoRef at = g.PointAtDistance(m_e, &t, start);
      const float angle = turned(g.PointAngle(at, m_endRef));
      Emit(Text(g.PointOf(at), text, angle, h, value.hAlign, 3), kFilterLineMarks6, -600);
      continue;
    }
    // Along an arc or curve, one character at a time turned to the course.
    CExpansion x;
    g.Expand(m_e, x);
    if (!x.HasArrays()) return;
    FPoint* course = nullptr;
    int16_t courseCount = 0;
    g.GetPrimitivePoints(x.kind, x.points, x.CountWord(), &course, &courseCount);
    HeapBlock<FPoint> courseBlock(course);
    const auto n = static_cast<float>(text.size());
    for (size_t k = 0; k < text.size();) {
      const size_t width = static_cast<uint8_t>(text[k]) >= 0x80 && k + 1 < text.size() ? 2 : 1;
      const auto kk = static_cast<float>(k);
      float t = 0;
      if (side != 1) {
        t = value.which == 0   ? length / 2 - n * h / 4 + kk * h / 2
            : value.which == 1 ? kk * h / 2
                               : length - n * h / 2 + kk * h / 2;
      } else {
        t = value.which == 0   ? length / 2 - n * h / 4 - kk * h / 2
            : value.which == 1 ? (n - 1 - kk) * h / 2
                               : length - n * h / 2 + (n - 1 - kk) * h / 2;
      }
      const FPoint p = At(m_e, t, start);
      float angle = 0;
      if (courseCount >= 2) {
        // The direction of the course's segment nearest the point.
        int best = 0;
        double bestDistance = 1e30;
        for (int j = 0; j + 1 < courseCount; ++j) {
          const double d = DistancePointSegment(p, course[j], course[j + 1]);
          if (d < bestDistance) {
            bestDistance = d;
            best = j;
          }
        }
        angle = g.PointAngle(Point(course[best]), Point(course[best + 1]));
      }
      Emit(Text(p, text.substr(k, width), turned(angle), h, value.hAlign, 3), kFilterLineMarks6, -600);
      k += width;
    }
  }
}

void CMarkBuilder::Divisions(int n) {
  const float length = m_measure[3];
  const bool backward = ((m_flags & kMarkFirstEndA) != 0) != ((m_flags & kMarkDivideBackward) != 0);
  for (int k = 0; k < n; ++k) {
    float from = static_cast<float>(k) * length / static_cast<float>(n);
    float to = static_cast<float>(k + 1) * length / static_cast<float>(n);
    if (backward) {
      from = static_cast<float>(n - k) * length / static_cast<float>(n);
      to = static_cast<float>(n - k - 1) * length / static_cast<float>(n);
    }
    const FPoint p = At(m_e, from, m_startRef);
    const FPoint q = At(m_e, to, m_startRef);
    const double chord = Dist(p, q);
    if (chord <= 0) continue;
    // The arc rises a quarter of its chord to the chord's left.
    const FPoint mid{(p.x + q.x) / 2, (p.y + q.y) / 2};
    const auto ux = static_cast<float>((q.x - p.x) / chord), uy = static_cast<float>((q.y - p.y) / chord);
    const auto rise = static_cast<float>(chord / 4);
    const FPoint top{mid.x - uy * rise, mid.y + ux * rise};
    Emit(g.MakeArcThroughPoints(Point(p), Point(top), Point(q)), kFilterLineMarks5, -700);
  }
}

void CMarkBuilder::LengthText() {
  const float height = 2.0f * g_sysAttr.GetValue(kWordMarkTextSize);
  Emit(Text(Middle(m_e), Format(m_measure[3]), 0, height, 2, 2), kFilterLineMarks1, -500);
}

// The copy's distance, its sign from the side of the piece the element bounds.
float CMarkBuilder::CopyDistance() {
  float distance = m_shape.m_markSize;
  CPatternData* pattern = m_painter != nullptr ? m_painter->GetPatternData() : nullptr;
  const bool flagSide = (m_flags & kMarkCopySide) != 0;
  if (pattern == nullptr) return flagSide ? -distance : distance;
  CElement* element = pattern->FindElementById(m_shape.m_id);
  const int16_t size = g_drawState.GetCurrentSize();
  CPieceElement* instance = element != nullptr ? element->FindInstance(size) : nullptr;
  if (instance == nullptr) return distance;
  if (instance->m_layerNumber == 1) return flagSide ? -distance : distance;
  CLayerPiece* piece = pattern->FindLayerPiece(size, instance->m_layerNumber);
  if (piece == nullptr) return distance;
  for (int i = 0; i < piece->GetShapeCount(); ++i) {
    CPieceElement* info = piece->GetShapeAt(i);
    if (info == nullptr || info->GetType() != kGeomPieceInfo) continue;
    float pts[6] = {};
    if (info->GetPoints(pts) < 2) continue;
    const FPoint middle{(pts[0] + pts[2]) / 2, (pts[1] + pts[3]) / 2};
    if (g.SideOfElement(m_e, Point(middle)) == -1) distance = -distance;
  }
  return distance;
}

void CMarkBuilder::StyledCopy() {
  uint8_t style[CShape::kStyleDataSize] = {};
  int16_t code = 1;
  const std::string name(m_shape.m_name.c_str());
  const bool styleFile =
      name.size() >= 3 && std::tolower(static_cast<unsigned char>(name[name.size() - 3])) == 'l' &&
      std::tolower(static_cast<unsigned char>(name[name.size() - 2])) == 'd' &&
      std::tolower(static_cast<unsigned char>(name[name.size() - 1])) == 'f';
  if (name.empty()) {
    code = 1;
  } else if (styleFile) {
    code = ReadLineDefinition(name.c_str(), style) ? kLineStyleDashTable : int16_t{1};
  } else {
    const int index = m_painter != nullptr ? m_painter->FindUserLineType(name.c_str()) : -1;
    if (index >= 0) {
      code = static_cast<int16_t>(kLineStyleUserTypeFirst + index);
      std::memcpy(style + StyleData::kUserPath, name.data(), std::min(name.size(), StyleData::kUserPathRoom - 1));
    }
  }
  const float distance = CopyDistance();
  const CGeoRef copy = g.OffsetElement(1, m_e, &distance, CGeoRef{});
  if (copy.IsEmpty() || g.StoreIntoShape(copy, m_scratch) != 0) return;
  // A style file whose dash table does not hold together draws solid.
  if (m_scratch.SetLineStyle(code, style) != 0) m_scratch.SetLineStyle(1, nullptr);
  if (m_painter == nullptr) return;
  if (g_elementFilter.TestBits(kFilterLineMarks7) != 0) {
    m_painter->SetKeepPen(false);
    m_painter->DrawShape(&m_scratch, m_colour, nullptr);
  }
  m_painter->RecordCode(-800);
}

void CMarkBuilder::Run() {
  const int16_t type = m_shape.GetType();
  if (type != kGeomLine && type != kGeomArc && type != kGeomSmoothCurve) return;
  if (m_draw && m_painter == nullptr) return;
  if (!m_draw && m_io != nullptr) {
    // A text passed in replaces the dimension values.
    char text[256] = {};
    int16_t length = 0;
    if (m_io->kind == kGeomText && g.GetText(*m_io, text, &length) > 0) m_callerText.assign(text, length);
    *m_io = CGeoRef{};
  }
  int division = 0;
  for (int k = 0; k < 4 && division == 0; ++k)
    if ((m_flags & kMarkDivide[k]) != 0) division = k + 2;
  const bool dims = Asked(kMarkWidth, kFilterLineMarks2) || Asked(kMarkHeight, kFilterLineMarks3) ||
                    Asked(kMarkChord, kFilterLineMarks4) || Asked(kMarkLength, kFilterLineMarks1);
  const bool linkValues = Asked(kMarkLinkValues, kFilterLineMarks6) && m_shape.GetLinkKind() == kLinkAttach;
  const bool divide = division != 0 && g_elementFilter.TestBits(kFilterLineMarks5) != 0;
  const bool lengthText = Asked(kMarkLengthText, kFilterLineMarks1);
  const bool styled = Asked(kMarkStyledCopy, kFilterLineMarks7);
  if (!dims && !linkValues && !divide && !lengthText && !styled) return;

  m_e = g.MakeElementFromShape(m_shape);
  if (m_e.IsEmpty()) return;

  // The pen of the shape in the colour code, unless the caller's stands.
  const bool preparePen = m_draw && !m_painter->GetKeepPen();
  if (preparePen) m_painter->PreparePen(&m_shape, m_colour);
  const int16_t lineStyle = m_painter != nullptr ? m_painter->GetLineStyleCode() : 0;
  if (m_painter != nullptr) m_painter->SetLineStyleCode(0);

  FPoint p1, p2;
  if (g.GetEndPoints(m_e, &m_startRef, &m_endRef, &p1, &p2) == 0) {
    m_measure[0] = std::fabs(p2.x - p1.x);
    m_measure[1] = std::fabs(p2.y - p1.y);
    m_measure[2] = static_cast<float>(Dist(p1, p2));
    m_measure[3] = g.GetLength(m_e);
    const bool firstEndA = (m_flags & kMarkFirstEndA) != 0;
    m_a = firstEndA ? p1 : p2;
    m_b = firstEndA ? p2 : p1;

    for (int i = 0; i < 4; ++i) Dimension(i);
    if (linkValues) LinkValues();
    if (divide) Divisions(division);
    if (lengthText) LengthText();
    if (styled) StyledCopy();
  }

  if (m_painter != nullptr) m_painter->SetLineStyleCode(lineStyle);
  if (preparePen) m_painter->RestorePen();
  if (!m_draw && m_io != nullptr) *m_io = m_collected;
}

}  // namespace

bool CGeometryEngine::AsksForMarks(uint32_t flags) {
  const uint32_t marks = kMarkLength | kMarkLengthText | kMarkWidth | kMarkHeight | kMarkChord | kMarkDivide[0] |
                         kMarkDivide[1] | kMarkDivide[2] | kMarkDivide[3] | kMarkLinkValues | kMarkStyledCopy;
  return (flags & marks) != 0;
}

int16_t CGeometryEngine::DrawShapeMarks(CElementPainter* painter, int16_t mode, CShape* shape, CGeoRef* io,
                                        int16_t colourCode) {
  if (shape == nullptr) return 0;
  if (mode == 1) {
    // The parts live only while they are drawn.
    CPoolScope scope(*this);
    CMarkBuilder(*this, painter, mode, *shape, io, colourCode).Run();
  } else {
    CMarkBuilder(*this, painter, mode, *shape, io, colourCode).Run();
  }
  return 0;
}
