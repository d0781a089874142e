// Builds the sample patterns of the default program folder from body measurements: a
// bodice block, a straight skirt and a trouser, each graded over five sizes (EU
// women's 36 to 44), and a dress of the bodice and the skirt made ready for a marker.
// Every size is drafted from its own measurements, so the nest of sizes is a real
// grading, not a scaling.
//   MakeSamples <output folder>
// writes Bodice.pac, Skirt.pac, Trouser.pac and Dress.pac there.
//
// The blocks keep a family of sizes per garment piece on the base drawing, as they are
// drafted; the dress keeps one family of sizes with each garment piece on a layer of
// its own, as the piece commands leave a garment.
//
// A piece is drafted as its sewing line (lines and curves), darts, a grain line with
// the piece's label, and notches; its cutting line is the sewing line offset by the
// seam allowance of each edge (1 cm, hems 3 to 4 cm, folds none). Each piece is made
// a piece of its layer as the studio makes one: its outline lists name the sewing line
// and the cutting line, so that a marker takes it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "data/samples/SampleFile.h"
#include "formula/ParametricPattern.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"

namespace {

constexpr int kSizeCount = 5;
constexpr int kBaseSize = 3;  // the sample size: 40
const char* const kSizeNames[kSizeCount] = {"36", "38", "40", "42", "44"};

// Body measurements by size, in centimetres.
struct Measurements {
  float bust, waist, hip;
  float backWaistLength;  // nape to waist
  float neck, shoulder;   // neck girth, shoulder length
  float skirtLength;
  float bodyRise;         // waist to seat when sitting: the crotch depth
  float outseam;          // waist to floor at the side
  float knee, hem;        // trouser widths, whole leg
};
const Measurements kSizes[kSizeCount] = {
    {84, 66, 90, 40.5f, 35, 11.8f, 60, 26.0f, 102, 44, 38},
    {88, 70, 94, 41.0f, 36, 12.1f, 60, 26.5f, 103, 45, 39},
    {92, 74, 98, 41.5f, 37, 12.4f, 60, 27.0f, 104, 46, 40},
    {96, 78, 102, 42.0f, 38, 12.7f, 60, 27.5f, 105, 47, 41},
    {100, 82, 106, 42.5f, 39, 13.0f, 60, 28.0f, 106, 48, 42},
};

// Colours of the sizes, 36 to 44 (0xBBGGRR): the sample size black.
const int32_t kSizeColours[kSizeCount] = {0xC06000, 0x008000, 0x000000, 0x0060E0, 0x0000C0};

struct P {
  float x, y;
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, float k) { return {a.x * k, a.y * k}; }
float Length(P a) { return std::hypot(a.x, a.y); }
float Cross(P a, P b) { return a.x * b.y - a.y * b.x; }

// A cubic curve through its end points, sampled.
std::vector<P> Curve(P a, P b, P c, P d, int n = 16) {
  std::vector<P> out;
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / n, s = 1 - t;
    out.push_back(a * (s * s * s) + b * (3 * s * s * t) + c * (3 * s * t * t) + d * (t * t * t));
  }
  return out;
}

// One edge of the sewing line, from its first point to its last, with the seam
// allowance beyond it.
struct Edge {
  std::vector<P> points;
  float allowance;
};
// Notches on the cutting line: on an edge, at a fraction of its length; two close
// together mark the back.
struct NotchAt {
  size_t edge;
  float at;
  int count;
};

struct Draft {
  std::string name;
  std::string text;  // the label's cutting note
  std::vector<Edge> outline;  // closed: the last edge ends where the first begins
  std::vector<std::vector<P>> darts;
  P grainFrom, grainTo;
  std::vector<NotchAt> notches;

  void Line(P a, P b, float allowance = 1) { outline.push_back({{a, b}, allowance}); }
  void Curved(std::vector<P> points, float allowance = 1) { outline.push_back({std::move(points), allowance}); }
  // Mirrored in x (the other half of the body) and moved; folds keep their place.
  void Place(bool mirror, P by) {
    auto move = [&](P& p) { p = P{mirror ? -p.x : p.x, p.y} + by; };
    for (Edge& e : outline)
      for (P& p : e.points) move(p);
    for (auto& d : darts)
      for (P& p : d) move(p);
    move(grainFrom);
    move(grainTo);
  }
};

// ---- the drafts. x across the body from the centre line, y up; the waist at y 0.

// Back and front bodice block with the waist darts; the front is wider at the bust
// and its neck lower.
std::vector<Draft> Bodice(const Measurements& m) {
  const float ease = 1.5f;
  const float chest = m.backWaistLength - (m.bust / 10 + 11);  // the underarm line
  const float neckWidth = m.neck / 6 + 0.2f;
  const float drop = 4.0f;  // the shoulder's slope
  const float shoulderRun = std::sqrt(m.shoulder * m.shoulder - drop * drop);
  std::vector<Draft> out;
  for (int front = 0; front < 2; ++front) {
    Draft d;
    d.name = front ? "Front" : "Back";
    d.text = "Cut 1 on fold";
    const float width = m.bust / 4 + ease + (front ? 1.0f : -1.0f);
    const float waistWidth = m.waist / 4 + ease + (front ? 4.0f : 3.0f);  // darts take the rest
    const float top = m.backWaistLength + (front ? 0.5f : 0.0f);
    const float neckDepth = front ? neckWidth + 1 : 2.0f;
    const P centreWaist{0, 0}, side{waistWidth, 0.8f};
    const P underarm{width, chest};
    const P neckPoint{neckWidth, top + 2};
    const P centreNeck{0, top + 2 - neckDepth};
    const P shoulderPoint{neckWidth + shoulderRun, top + 2 - drop};
    const float armDepth = shoulderPoint.y - chest;
    // Waist, side seam, armhole, shoulder, neck, centre (on the fold: no allowance).
    d.Curved(Curve(centreWaist, {waistWidth / 3, 0}, {waistWidth * 2 / 3, 0.2f}, side));
    d.Curved(Curve(side, {side.x + (width - side.x) * 0.6f, chest * 0.4f}, {width, chest * 0.75f}, underarm));
    const float scoop = front ? 3.2f : 2.2f;
    d.Curved(Curve(underarm, {width - scoop, chest}, {shoulderPoint.x - (front ? 2.2f : 1.2f), chest + armDepth * 0.45f},
                   shoulderPoint));
    d.Line(shoulderPoint, neckPoint);
    d.Curved(Curve(neckPoint, {neckPoint.x, neckPoint.y - neckDepth * 0.6f}, {neckWidth * 0.5f, centreNeck.y},
                   centreNeck));
    d.Line(centreNeck, centreWaist, 0);
    // The waist dart under the bust point or the shoulder blade.
    const float dartX = front ? m.bust / 10 + 0.5f : waistWidth * 0.5f;
    const float dartWidth = front ? 4.0f : 3.0f;
    const float dartTop = front ? chest - 2.5f : chest + 2.0f;
    d.darts.push_back({{dartX - dartWidth / 2, 0.1f}, {dartX, dartTop}, {dartX + dartWidth / 2, 0.15f}});
    // Above the darts, where the label column beside it has room: towards the side
    // seam at the back, towards the centre at the front (mirrored).
    const float grainX = front ? waistWidth * 0.52f : waistWidth * 0.25f;
    d.grainFrom = {grainX, chest + 1.5f};
    d.grainTo = {grainX, top - 5};
    // The armhole notch: one at the front, two at the back.
    d.notches.push_back({2, 0.45f, front ? 1 : 2});
    d.notches.push_back({1, 0.5f, 1});  // the side seam's middle
    out.push_back(std::move(d));
  }
  return out;
}

// Straight skirt, front and back: waist to hip shaped, hip to hem straight.
std::vector<Draft> Skirt(const Measurements& m) {
  const float hipDepth = 20;
  std::vector<Draft> out;
  for (int front = 0; front < 2; ++front) {
    Draft d;
    d.name = front ? "Front" : "Back";
    d.text = front ? "Cut 1 on fold" : "Cut 2";
    const float hipWidth = m.hip / 4 + 1 + (front ? 0.5f : -0.5f);
    const float dartWidth = front ? 2.0f : 3.0f;
    const float waistWidth = m.waist / 4 + 0.5f + dartWidth + (front ? 0.5f : -0.5f);
    const float length = m.skirtLength;
    const P centreWaist{0, front ? 0.0f : -1.0f};  // the back waist dips at the centre
    const P sideWaist{waistWidth, 1.2f};
    const P sideHip{hipWidth, -hipDepth};
    const P sideHem{hipWidth, -length};
    const P centreHem{0, -length};
    d.Curved(Curve(centreWaist, {waistWidth / 3, centreWaist.y}, {waistWidth * 0.7f, 0.3f}, sideWaist));
    d.Curved(Curve(sideWaist, {waistWidth + (hipWidth - waistWidth) * 0.7f, -4}, {hipWidth, -hipDepth * 0.6f}, sideHip));
    d.Line(sideHip, sideHem);
    d.Line(sideHem, centreHem, 4);
    // Centre front on the fold; the centre back seam takes an allowance.
    d.Line(centreHem, centreWaist, front ? 0.0f : 1.5f);
    const float dartX = waistWidth * (front ? 0.4f : 0.5f);
    const float dartLength = front ? 9.0f : 14.0f;
    d.darts.push_back({{dartX - dartWidth / 2, 0.35f}, {dartX, -dartLength}, {dartX + dartWidth / 2, 0.45f}});
    d.grainFrom = {hipWidth * 0.55f, -hipDepth - 4};
    d.grainTo = {hipWidth * 0.55f, -length + 8};
    d.notches.push_back({1, 1.0f, front ? 1 : 2});  // the hip line on the side seam
    if (!front) d.notches.push_back({4, 0.65f, 1});  // the zip's end at the centre back
    out.push_back(std::move(d));
  }
  return out;
}

// Trouser, front and back leg: crotch extension, crease line as the grain, knee and
// hem about the crease.
std::vector<Draft> Trouser(const Measurements& m) {
  const float crotch = -m.bodyRise;
  const float hipLine = crotch * 2 / 3;
  const float kneeLine = crotch + (crotch - (-m.outseam)) * -0.5f + 5;
  const float hemLine = -m.outseam;
  std::vector<Draft> out;
  for (int front = 0; front < 2; ++front) {
    Draft d;
    d.name = front ? "Front" : "Back";
    d.text = "Cut 2";
    const float hipWidth = m.hip / 4 + (front ? -1.0f : 1.0f);
    const float extension = front ? m.hip / 20 : m.hip / 10;
    const float crease = (hipWidth - extension) / 2 + (front ? 0.0f : 1.0f);
    const float knee = m.knee / 4 + (front ? -1.0f : 1.0f);
    const float hem = m.hem / 4 + (front ? -1.0f : 1.0f);
    const float waistWidth = m.waist / 4 + (front ? 1.0f : 3.0f);  // the back keeps a dart
    const P centreWaist = front ? P{1, 0} : P{4, 3};
    const P sideWaist{centreWaist.x + waistWidth, front ? 0.5f : 1.0f};
    const P sideHip{hipWidth, hipLine};
    const P kneeOut{crease + knee, kneeLine}, kneeIn{crease - knee, kneeLine};
    const P hemOut{crease + hem, hemLine}, hemIn{crease - hem, hemLine};
    const P fork{-extension, crotch};
    const P centreHip{front ? 0.0f : 1.5f, hipLine};
    d.Curved(Curve(centreWaist, {centreWaist.x + waistWidth / 3, centreWaist.y}, {sideWaist.x - waistWidth / 3, sideWaist.y},
                   sideWaist));
    d.Curved(Curve(sideWaist, {sideWaist.x + (hipWidth - sideWaist.x) * 0.8f, sideWaist.y - 6}, {hipWidth, hipLine + 5},
                   sideHip));
    d.Curved(Curve(sideHip, {hipWidth + 0.4f, hipLine - 10}, {kneeOut.x + 0.5f, kneeLine + 12}, kneeOut));
    d.Line(kneeOut, hemOut);
    d.Line(hemOut, hemIn, 3);
    d.Line(hemIn, kneeIn);
    // The inseam reaches the fork going up, the crotch seam leaves it across: a
    // square tip, as the two legs meet.
    d.Curved(Curve(kneeIn, {kneeIn.x - 0.5f, kneeLine + 14}, {fork.x + 1.0f, crotch - 5}, fork));
    d.Curved(Curve(fork, {fork.x + extension * 0.55f, crotch + 0.4f}, {centreHip.x, crotch + 4}, centreHip));
    d.Line(centreHip, centreWaist);
    if (!front) {
      const float dartX = centreWaist.x + waistWidth * 0.5f;
      d.darts.push_back({{dartX - 1, 1.9f}, {dartX, -11}, {dartX + 1, 2.0f}});
    }
    d.grainFrom = {crease, hipLine - 6};
    d.grainTo = {crease, hemLine + 10};
    d.notches.push_back({3, 0.0f, 1});  // the knee, outside
    d.notches.push_back({6, 0.0f, 1});  // the knee, inside
    d.notches.push_back({7, 0.5f, front ? 1 : 2});  // the crotch seam
    out.push_back(std::move(d));
  }
  return out;
}

// ---- cutting line and notches

// The sewing line as one closed polygon: the vertices and each segment's allowance.
void Polygon(const Draft& d, std::vector<P>& points, std::vector<float>& allowances) {
  for (const Edge& e : d.outline) {
    for (size_t i = 0; i + 1 < e.points.size(); ++i) {
      points.push_back(e.points[i]);
      allowances.push_back(e.allowance);
    }
  }
}

float SignedArea(const std::vector<P>& v) {
  double a = 0;
  for (size_t i = 0; i < v.size(); ++i) a += Cross(v[i], v[(i + 1) % v.size()]);
  return static_cast<float>(a / 2);
}

// The outward unit normal of a segment of a polygon turning `turn` (+1 counter-
// clockwise).
P Outward(P a, P b, float turn) {
  const P d = b - a;
  const float l = Length(d);
  return l > 0 ? P{d.y / l * turn, -d.x / l * turn} : P{0, 0};
}

// The sewing line moved out by each segment's allowance, corners mitred (bevelled
// where a mitre would reach far out), closed.
std::vector<P> CuttingLine(const Draft& d) {
  std::vector<P> v;
  std::vector<float> w;
  Polygon(d, v, w);
  const size_t n = v.size();
  const float turn = SignedArea(v) > 0 ? 1.0f : -1.0f;
  std::vector<P> out;
  for (size_t j = 0; j < n; ++j) {
    const size_t i = (j + n - 1) % n;
    const P a = v[i], b = v[j], c = v[(j + 1) % n];
    const P n0 = Outward(a, b, turn), n1 = Outward(b, c, turn);
    const P p0 = a + n0 * w[i], q0 = b + n0 * w[i];  // the earlier segment moved out
    const P p1 = b + n1 * w[j];                      // the later one's start
    const P d0 = q0 - p0, d1 = (c + n1 * w[j]) - p1;
    const float den = Cross(d0, d1);
    if (std::fabs(den) < 1e-6f * Length(d0) * Length(d1)) {
      out.push_back(q0);
      if (Length(p1 - q0) > 0.01f) out.push_back(p1);
      continue;
    }
    const float t = Cross(p1 - p0, d1) / den;
    const P x = p0 + d0 * t;
    if (Length(x - b) > 3 * std::max(std::max(w[i], w[j]), 0.5f)) {
      out.push_back(q0);
      out.push_back(p1);
    } else {
      out.push_back(x);
    }
  }
  out.push_back(out.front());
  return out;
}

// Where a notch stands: the point of the cutting line beside the sewing line's point
// at `at` of the edge's length, and the direction into the piece.
void NotchPlace(const Draft& d, const NotchAt& notch, float offset, P* at, P* inward) {
  const Edge& e = d.outline[notch.edge];
  std::vector<P> v;
  std::vector<float> w;
  Polygon(d, v, w);
  const float turn = SignedArea(v) > 0 ? 1.0f : -1.0f;
  float total = 0;
  for (size_t i = 0; i + 1 < e.points.size(); ++i) total += Length(e.points[i + 1] - e.points[i]);
  float want = std::min(std::max(notch.at * total + offset, 0.0f), total), run = 0;
  for (size_t i = 0; i + 1 < e.points.size(); ++i) {
    const P a = e.points[i], b = e.points[i + 1];
    const float l = Length(b - a);
    if (run + l >= want || i + 2 == e.points.size()) {
      const float t = l > 0 ? std::min((want - run) / l, 1.0f) : 0;
      const P n = Outward(a, b, turn);
      *at = a + (b - a) * t + n * e.allowance;
      *inward = n * -1.0f;
      return;
    }
    run += l;
  }
}

// ---- into the pattern

std::vector<float> Floats(const std::vector<P>& points) {
  std::vector<float> out;
  for (const P& p : points) {
    out.push_back(p.x);
    out.push_back(p.y);
  }
  return out;
}

bool Put(CParametricPattern& data, int32_t piece, int32_t layer, int32_t number, int16_t type,
         const std::vector<float>& points, const void* second, int16_t penWidth) {
  CShape shape;
  if (shape.SetGeometry(type, points.data(), second) != 0) return false;
  shape.m_colour = -1;  // the size's colour
  shape.m_penWidth = penWidth;
  return data.AddElement(piece, layer, number, shape) != 0;
}

// The piece's attribute block; `quantity` names the fabric "Shell" and how many of the
// piece one set takes from it (below 0 a pair, left and right), 0 names no fabric.
std::vector<uint8_t> LabelBlock(const Draft& d, const char* sizeName, int16_t quantity) {
  std::vector<uint8_t> block(PieceRec::kSize, 0);
  uint8_t* p = block.data();
  RecSetI16(p, PieceRec::kSetMarker, 3);
  RecSetI16(p, PieceRec::kGrainType, 4);  // arrows at both ends
  RecSetF32(p, PieceRec::kLength2, 1.5f);  // text height
  std::memcpy(p + PieceRec::kPieceName, d.name.c_str(), std::min(d.name.size(), PieceRec::kMaxName));
  std::memcpy(p + PieceRec::kSizeName, sizeName, std::strlen(sizeName));
  std::memcpy(p + PieceRec::kText, d.text.c_str(), std::min(d.text.size(), PieceRec::kMaxText));
  if (quantity != 0) {
    static const char kFabric[] = "Shell";
    RecSetI16(p, PieceRec::kItemCount, 1);
    std::memcpy(p + PieceRec::kItemNames, kFabric, sizeof kFabric - 1);
    RecSetI16(p, PieceRec::kItemNumbers, quantity);
  }
  return block;
}

std::vector<uint8_t> NotchRecord(P inward) {
  std::vector<uint8_t> r(Mark37Rec::kSize, 0);
  RecSetI16(r.data(), 2, 3);  // a V notch at the cutting line
  RecSetF32(r.data(), 24, inward.x);
  RecSetF32(r.data(), 28, inward.y);
  RecSetF32(r.data(), 40, 0.6f);  // depth
  RecSetF32(r.data(), 48, 0.5f);  // mouth width
  return r;
}

using DraftFn = std::vector<Draft> (*)(const Measurements&);

// Where a draft's piece lies in the pattern: the back with its centre line on the
// left, the front beside it mirrored, its centre line on the right, as the halves of
// the body lie. `left` is the piece's left edge at the largest size, `drop` how far
// it is moved down; the width it takes there comes back.
struct Placement {
  bool mirror = false;
  P by{0, 0};
  float width = 0;
};
Placement PlaceAt(DraftFn draft, size_t index, float left, float drop) {
  Placement out;
  const Draft largest = draft(kSizes[kSizeCount - 1])[index];
  out.mirror = largest.name == "Front";
  float minX = 0, maxX = 0;
  for (const P& p : CuttingLine(largest)) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
  }
  out.by = P{out.mirror ? left + maxX : left - minX, drop};
  out.width = maxX - minX;
  return out;
}

// One size of a piece drawn on its layer: the sewing line's edges, the cutting line,
// the outline lists, the darts, the label and the notches, numbered from `first`;
// `*next` gets the number after the last.
bool PutSize(CParametricPattern& data, int32_t piece, int32_t layer, const Draft& d, const char* sizeName,
             int16_t quantity, int32_t first, int32_t* next) {
  int32_t number = first;
  for (const Edge& e : d.outline) {
    const int16_t count = static_cast<int16_t>(e.points.size());
    if (!Put(data, piece, layer, number++, count == 2 ? kGeomLine : kGeomPolyline, Floats(e.points), &count, 1))
      return false;
  }
  const std::vector<P> cut = CuttingLine(d);
  const int16_t cutCount = static_cast<int16_t>(cut.size());
  const int32_t cutNumber = number;
  if (!Put(data, piece, layer, number++, kGeomPolyline, Floats(cut), &cutCount, 2)) return false;
  // The piece's outline lists, as the piece commands write them when a piece is made:
  // list 1 its sewing line, the edges in running order (each taken forwards), list 2
  // its cutting line.
  CIntArray sewing, cutting;
  for (int32_t edge = first; edge < cutNumber; ++edge) sewing.Add(edge);
  cutting.Add(cutNumber);
  if (data.SetLayerPieceList(piece, layer, 1, sewing) != 0 || data.SetLayerPieceList(piece, layer, 2, cutting) != 0)
    return false;
  for (const auto& dart : d.darts) {
    const int16_t count = static_cast<int16_t>(dart.size());
    if (!Put(data, piece, layer, number++, kGeomPolyline, Floats(dart), &count, 1)) return false;
  }
  const std::vector<uint8_t> label = LabelBlock(d, sizeName, quantity);
  if (!Put(data, piece, layer, number++, kGeomPieceInfo, Floats({d.grainFrom, d.grainTo, d.grainTo}), label.data(), 1))
    return false;
  for (const NotchAt& n : d.notches) {
    for (int c = 0; c < n.count; ++c) {
      P at{}, inward{};
      NotchPlace(d, n, c * 1.0f - (n.count - 1) * 0.5f, &at, &inward);
      const std::vector<uint8_t> rec = NotchRecord(inward);
      if (!Put(data, piece, layer, number++, kGeomTwoArmMark, Floats({at}), rec.data(), 1)) return false;
    }
  }
  *next = number;
  return true;
}

// The size table: a row per size with the body measurements it was drafted from,
// each measure labelled with its name and code.
void PutSizeTable(CParametricPattern& data) {
  static const struct {
    const char* label;
    float Measurements::*value;
  } kMeasures[] = {
      {"Bust\nBU", &Measurements::bust},         {"Waist\nWA", &Measurements::waist},
      {"Hip\nHI", &Measurements::hip},           {"Back waist\nBW", &Measurements::backWaistLength},
      {"Neck\nNE", &Measurements::neck},         {"Shoulder\nSH", &Measurements::shoulder},
      {"Skirt\nSL", &Measurements::skirtLength}, {"Body rise\nBR", &Measurements::bodyRise},
      {"Outseam\nOS", &Measurements::outseam},   {"Knee\nKN", &Measurements::knee},
      {"Hem\nHE", &Measurements::hem},
  };
  CLabeledTable& sizes = data.GetSizeTable();
  for (const auto& m : kMeasures) sizes.AppendColumn(static_cast<int>(std::strlen(m.label)), m.label);
  for (int s = 0; s < kSizeCount; ++s) {
    sizes.AppendRow(static_cast<int>(std::strlen(kSizeNames[s])), kSizeNames[s]);
    for (int c = 0; c < static_cast<int>(std::size(kMeasures)); ++c) sizes.SetCell(s + 1, c + 1, kSizes[s].*kMeasures[c].value);
  }
}

// A family of sizes per garment piece, all on layer 1: element n of size 36 and
// element n of size 44 are one element, graded, and each piece's elements keep their
// numbers over the sizes.
bool BuildFamilies(CParametricPattern& data, DraftFn draft, float gap) {
  CPieceTable& table = data.GetPieceTable();
  table.SetSizeRange(kSizeCount, kBaseSize);
  const std::vector<Draft> names = draft(kSizes[kBaseSize - 1]);
  int32_t firstNumber = 1;
  float left = 0;
  for (size_t k = 0; k < names.size(); ++k) {
    const int32_t main = data.AddPiece(names[k].name.c_str());
    if (main == 0) return false;
    // Sizes stand in size order in the table, the main piece at the sample size.
    const int start = table.GetPieceIndex(main) - (kBaseSize - 1);
    const Placement at = PlaceAt(draft, k, left, 0);
    int32_t number = firstNumber;
    for (int s = 0; s < kSizeCount; ++s) {
      const int32_t piece = table.GetPieceIdAt(start + s);
      // Each size is named by its size, so that the size tabs, the measurement list
      // and the rule columns tell the sizes apart.
      const std::string sizeName = names[k].name + " " + kSizeNames[s];
      table.SetPieceName(piece, sizeName.c_str());
      table.SetPieceColor(piece, kSizeColours[s]);
      table.SetPieceChecked(piece, 1);
      data.AddPieceToLayer(piece, 1);
      Draft d = draft(kSizes[s])[k];
      d.Place(at.mirror, at.by);
      if (!PutSize(data, piece, 1, d, kSizeNames[s], 0, firstNumber, &number)) return false;
    }
    firstNumber = number;
    left += at.width + gap;
  }
  PutSizeTable(data);
  table.SetCurrentPiece(table.GetMainPieceId(1));
  data.SetMasterPiece(table.GetMainPieceId(1));
  table.SetPieceFilter(0);
  table.RebuildShownList();
  data.GetWorkingLayers().Add(1);
  return true;
}

// A garment piece of a whole garment: piece `index` of a draft, under its own name, in
// a column of the layout and dropped below the waist line by `drop`; `quantity` is what
// one set cuts of it.
struct GarmentPiece {
  DraftFn draft;
  size_t index;
  const char* name;
  int column;
  float drop;
  int16_t quantity;
};

// A whole garment as the piece commands leave it: one family, a piece of the table per
// size named by the size, and each garment piece on a layer of its own in every size
// (layers 2, 3, ...; layer 1, the base drawing, keeps nothing once every piece is
// taken out of it). A marker takes the family's sizes as its sizes and the layers as
// its pieces.
bool BuildGarment(CParametricPattern& data, const char* name, const std::vector<GarmentPiece>& pieces, float gap) {
  CPieceTable& table = data.GetPieceTable();
  table.SetSizeRange(kSizeCount, kBaseSize);
  std::strncpy(data.GetDesignInfo().m_styleName, name, kStyleNameSize - 1);
  const int32_t main = data.AddPiece(name);
  if (main == 0) return false;
  const int start = table.GetPieceIndex(main) - (kBaseSize - 1);
  for (int s = 0; s < kSizeCount; ++s) {
    const int32_t piece = table.GetPieceIdAt(start + s);
    table.SetPieceName(piece, kSizeNames[s]);
    table.SetPieceColor(piece, kSizeColours[s]);
    table.SetPieceChecked(piece, 1);
  }
  // The columns' widths at the largest size, so that the pieces of one column line up.
  int columns = 0;
  for (const GarmentPiece& g : pieces) columns = std::max(columns, g.column + 1);
  std::vector<float> widths(static_cast<size_t>(columns), 0), lefts(static_cast<size_t>(columns), 0);
  for (const GarmentPiece& g : pieces)
    widths[static_cast<size_t>(g.column)] =
        std::max(widths[static_cast<size_t>(g.column)], PlaceAt(g.draft, g.index, 0, 0).width);
  for (int c = 1; c < columns; ++c)
    lefts[static_cast<size_t>(c)] = lefts[static_cast<size_t>(c - 1)] + widths[static_cast<size_t>(c - 1)] + gap;
  int32_t firstNumber = 1;
  for (size_t k = 0; k < pieces.size(); ++k) {
    const GarmentPiece& g = pieces[k];
    const int32_t layer = static_cast<int32_t>(k) + 2;
    const float column = widths[static_cast<size_t>(g.column)];
    Placement at = PlaceAt(g.draft, g.index, lefts[static_cast<size_t>(g.column)], g.drop);
    at.by.x += at.mirror ? column - at.width : 0;  // a front keeps to its column's right
    int32_t number = firstNumber;
    for (int s = 0; s < kSizeCount; ++s) {
      const int32_t piece = table.GetPieceIdAt(start + s);
      data.AddPieceToLayer(piece, layer);
      Draft d = g.draft(kSizes[s])[g.index];
      d.name = g.name;
      d.Place(at.mirror, at.by);
      if (!PutSize(data, piece, layer, d, kSizeNames[s], g.quantity, firstNumber, &number)) return false;
    }
    firstNumber = number;
    data.GetWorkingLayers().Add(layer);
  }
  PutSizeTable(data);
  table.SetCurrentPiece(main);
  data.SetMasterPiece(main);
  table.SetPieceFilter(0);
  table.RebuildShownList();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeSamples <output folder>\n");
    return 2;
  }
  struct Sample {
    const char* file;
    DraftFn draft;
  };
  const Sample samples[] = {{"Bodice.pac", Bodice}, {"Skirt.pac", Skirt}, {"Trouser.pac", Trouser}};
  for (const Sample& s : samples) {
    CParametricPattern data;
    const std::string path = std::string(argv[1]) + "/" + s.file;
    if (!BuildFamilies(data, s.draft, 6)) {
      std::fprintf(stderr, "%s: the draft did not go into the pattern\n", s.file);
      return 1;
    }
    // Reading numbers the pieces by their places in the file, where the sample size
    // stands in the middle of each family.
    if (!WriteSampleFile(data, path)) {
      std::fprintf(stderr, "%s: not written\n", path.c_str());
      return 1;
    }
  }
  // The dress: the bodice over the skirt, joined at the waist, ready for a marker: the
  // pieces cut from "Shell", the backs of the skirt as a left and a right.
  const std::vector<GarmentPiece> dress = {
      {Bodice, 0, "Bodice back", 0, 0, 1},
      {Bodice, 1, "Bodice front", 1, 0, 1},
      {Skirt, 0, "Skirt back", 0, -10, -2},
      {Skirt, 1, "Skirt front", 1, -10, 1},
  };
  CParametricPattern data;
  const std::string path = std::string(argv[1]) + "/Dress.pac";
  if (!BuildGarment(data, "Dress", dress, 6)) {
    std::fprintf(stderr, "Dress.pac: the draft did not go into the pattern\n");
    return 1;
  }
  if (!WriteSampleFile(data, path)) {
    std::fprintf(stderr, "%s: not written\n", path.c_str());
    return 1;
  }
  return 0;
}
