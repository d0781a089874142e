// The plain DXF writer.
#include "exchange/DxfWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>

#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "draw/FlattenShape.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"

namespace {

// Turns collected pieces into DXF records, in one pass that Write drives: collect, blocks,
// entities, finish. The texts and geometry of a piece are overrides supplied to the base class,
// which also holds the output, scale and density used here. Geometry goes out as lines, polylines
// and arcs, accompanied by point records whose layer tells the kind of vertex: turn, curve or
// notch. Coordinates stay in pattern units until At, X or Y converts them at the moment of
// writing, so helpers must be given unconverted points.
constexpr int kLayerCut = 1, kLayerTurn = 2, kLayerCurve = 3, kLayerNotch = 4;
constexpr int kLayerGrade = 5, kLayerGrain = 7, kLayerInternal = 8, kLayerCutMark = 11, kLayerSew = 14;
constexpr float kPieceTextHeight = 0.8f;
// Five label rows 1.1 text heights apart.
constexpr float kLabelBand = 5 * 1.1f * kPieceTextHeight;
constexpr size_t kMaxHostName = 15;
constexpr int kMaxSmoothLevel = 4;

// The zeroed buffer and the length of one less keep the name terminated even when it is cut. The
// result is never empty: a failed call or an empty name gives the fixed name.
std::string HostName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == 0) return "VANDRO";
  std::string s(name);
  if (s.size() > kMaxHostName) s.resize(kMaxHostName);
  return s;
}

}  // namespace

CDxfWriter::CDxfWriter() : CExportWriter(0) {}

bool CDxfWriter::Write(const char* path, CPatternData* pattern) {
  if (pattern == nullptr || path == nullptr) return false;
  Begin(path, pattern);
  CollectPieces(false);
  WriteBlocks();
  WriteEntities();
  return Finish(path);
}

void CDxfWriter::WriteBlocks() { WritePieceBlocks(); }

// The offsets step by 1.1 text heights, 0.88 at height 0.8, and run from -2.2 to 1.32 within a
// band of 4.4. A row added here needs a larger kLabelBand as well.
void CDxfWriter::WritePieceTexts(const CExportPiece& piece, const BlockHead& h) {
  const LabelPlace place = LabelPlaceOf(piece, h);
  const float angle = GrainAngle(place.grain0, place.grain1);
  const float t = kPieceTextHeight;
  auto text = [&](const std::string& s, float d) {
    m_dxf.Text(kLayerCut, At(LabelAt(place, d, kLabelBand)), t * m_scale, angle, s);
  };
  text("PIECE NAME: " + h.pieceName, 1.65f * t);
  text("ANNOTATION: " + h.annotation, -2.75f * t);
  text("CATEGORY: " + h.category, -1.65f * t);
  text("QUANTITY: " + std::to_string(h.quantity), -0.55f * t);
  text("SIZE: " + h.sizeName, 0.55f * t);
}

// A text, outline or point that fails ends the piece with false, and records already written stay
// in the output. Internal shapes that cannot be read are passed over instead.
bool CDxfWriter::WritePieceGeometry(CExportPiece& piece, const FPoint& grain0, const FPoint& grain1) {
  for (const CPieceElement* s : piece.m_texts)
    if (!WriteShapeText(kLayerInternal, s)) return false;
  // One array serves both outlines, so the cut chain has to be written before the sew chain is
  // assembled.
  CExportVertexArray& chain = m_chain;
  if (piece.m_cutLineIds.GetSize() > 0) {
    if (!AssembleOutline(piece, piece.m_cutLineIds, chain)) return false;
    WriteChain(kLayerCut, chain);
  }
  if (piece.m_sewLineIds.GetSize() > 0) {
    if (!AssembleOutline(piece, piece.m_sewLineIds, chain)) return false;
    WriteChain(kLayerSew, chain);
  }
  WriteGrainLine(grain0, grain1);

  // Internal lines as the shapes they are, then the drawn items of symbols.
  std::vector<std::unique_ptr<CShape>> temporary;
  // The list holds raw pointers, and shapes made for it are owned by `temporary`, which must
  // therefore live until this call returns.
  WriteInternalShapes(InternalShapes(piece, temporary));
  for (int i = 0; i < piece.m_companionLines.GetSize(); ++i)
    WriteExportLine(kLayerInternal, *piece.m_companionLines.GetAt(i));
  WriteFillLines(piece, kLayerInternal);
  // Drawing blocks are flattened; the symbols' items were written above.
  WriteFlattened(piece.m_shapes43, false);
  WriteFlattened(piece.m_markPoints, true);
  // A null entry takes the internal layer only to reach WritePoint, which returns false for it and
  // so fails the piece.
  for (const CPieceElement* s : piece.m_points)
    if (!WritePoint(s != nullptr && s->TestFlag(CExportPiece::kFlagCutMark) ? kLayerCutMark : kLayerInternal, s))
      return false;
  return true;
}

void CDxfWriter::WritePointAt(int layer, float x, float y) { m_dxf.Point(layer, At(x, y)); }

// An open or closed polyline through `count` points of `at`, its end on `endLayer`.
template <class PointAt>
void CDxfWriter::WritePolylineOf(int layer, bool closed, size_t count, PointAt at, int endLayer) {
  m_dxf.PolylineStart(layer, closed);
  for (size_t i = 0; i < count; ++i) m_dxf.Vertex(layer, At(at(i)));
  m_dxf.PolylineEnd(endLayer);
}

// The outline is written whole first, then its vertices again as points. A notch vertex gives two
// points at the same place: one on the notch layer with its data, one on the turn or curve layer.
void CDxfWriter::WriteChain(int layer, const CExportVertexArray& vertices) {
  WritePolylineOf(layer, true, vertices.size(), [&](size_t i) { return FPoint{vertices[i].x, vertices[i].y}; },
                  kLayerCut);
  for (const ExportVertex& v : vertices) {
    switch (v.code) {
      case kVertexTurn: WritePointAt(kLayerTurn, v.x, v.y); break;
      case kVertexCurve: WritePointAt(kLayerCurve, v.x, v.y); break;
      case kVertexNotchTurn:
      case kVertexNotchCurve:
        WritePointAt(kLayerNotch, v.x, v.y);
        // Groups belong to the record begun last, so these three must directly follow the notch
        // point. Depth is a length and takes the scale; the angle does not.
        m_out.Fixed(38, v.depth * m_scale, 2);
        m_out.Group(39, "0.00");
        m_out.Fixed(50, v.angle, 2);
        WritePointAt(v.code == kVertexNotchTurn ? kLayerTurn : kLayerCurve, v.x, v.y);
        break;
      default: break;
    }
  }
}

void CDxfWriter::WriteLine(int layer, float x1, float y1, float x2, float y2) {
  m_dxf.Line(layer, At(x1, y1), At(x2, y2));
  WritePointAt(kLayerTurn, x1, y1);
  WritePointAt(kLayerTurn, x2, y2);
}

void CDxfWriter::WriteGrainLine(const FPoint& a, const FPoint& b) {
  // The same line goes out on both layers, but its end points are marked once.
  for (int layer : {kLayerGrain, kLayerGrade}) m_dxf.Line(layer, At(a), At(b));
  WritePointAt(kLayerTurn, a.x, a.y);
  WritePointAt(kLayerTurn, b.x, b.y);
}

void CDxfWriter::WriteInternalShapes(const std::vector<const CShape*>& shapes) {
  for (const CShape* s : shapes) {
    const int layer = s->TestFlag(CExportPiece::kFlagCutMark) ? kLayerCutMark : kLayerInternal;
    switch (s->GetType()) {
      case kGeomLine: {
        float p[4] = {};
        // Fewer than two points means no usable line, and nothing is written for it.
        if (s->GetPoints(p) == 2) WriteLine(layer, p[0], p[1], p[2], p[3]);
        break;
      }
      case kGeomArc: WriteArc(layer, s); break;
      case kGeomSmoothCurve: WriteCurve(layer, s); break;
      case kGeomPolyline: WritePolyline(layer, s); break;
      default: break;
    }
  }
}

bool CDxfWriter::WriteCurve(int layer, const CShape* shape) {
  ShapeGeometry g;
  if (!g.Load(shape) || g.type != kGeomSmoothCurve) return false;
  const int n = g.Count();
  if (n < 1) return false;
  // The clamp also bounds the shift below, and with it the size of the buffer.
  const int level = std::clamp<int>(m_density, 0, kMaxSmoothLevel);
  // Each level doubles the spans between control points: 5 points at level 3 give 4 * 8 + 1 = 33.
  std::vector<FPoint> out(size_t(n - 1) * (1u << level) + 1);
  int got = 0;
  if (SmoothCurve(level, reinterpret_cast<const FPoint*>(g.points), n, out.data(), &got) != 0 || got < 1)
    return false;
  WritePolylineOf(layer, false, size_t(got), [&](size_t i) { return out[i]; }, kLayerInternal);
  // Only the two ends are turn points; all points smoothed in between count as curve points.
  for (int i = 0; i < got; ++i)
    WritePointAt(i == 0 || i == got - 1 ? kLayerTurn : kLayerCurve, out[size_t(i)].x, out[size_t(i)].y);
  return true;
}

void CDxfWriter::WriteMarkedPolyline(int layer, const CExportLine& line) {
  const CExportVertexArray& v = line.m_vertices;
  WritePolylineOf(layer, false, v.size(), [&](size_t i) { return FPoint{v[i].x, v[i].y}; }, layer);
  // An empty line has no front or back to mark, so only its empty polyline is written.
  if (v.empty()) return;
  WritePointAt(kLayerTurn, v.front().x, v.front().y);
  for (size_t i = 1; i + 1 < v.size(); ++i) WritePointAt(kLayerCurve, v[i].x, v[i].y);
  WritePointAt(kLayerTurn, v.back().x, v.back().y);
}

bool CDxfWriter::WritePolyline(int layer, const CShape* shape) {
  ShapeGeometry g;
  if (!g.Load(shape) || g.type != kGeomPolyline) return false;
  const int n = g.Count();
  const float* p = g.points;
  WritePolylineOf(layer, false, size_t(n), [&](size_t i) { return FPoint{p[2 * i], p[2 * i + 1]}; }, kLayerInternal);
  // Unlike a smoothed curve, a polyline has a true corner at each vertex, so all are turn points.
  for (int i = 0; i < n; ++i) WritePointAt(kLayerTurn, p[2 * i], p[2 * i + 1]);
  return true;
}

bool CDxfWriter::WriteArc(int layer, const CShape* shape) {
  ShapeGeometry g;
  if (!g.Load(shape) || g.type != kGeomArc) return false;
  // Centre x and y, radius, then start and end angle in degrees. Angles 30 and 390 differ by 360,
  // leave remainder 0 and give a circle; 0 and 0.5 give an arc.
  const float* a = g.points;
  // Only equal angles (mod 360) are a circle; an arc under a degree stays an arc.
  const bool circle = std::fmod(double(a[4]) - double(a[3]), 360.0) == 0;
  m_out.Group(0, circle ? "CIRCLE" : "ARC");
  m_out.Group(8, layer);
  m_out.Fixed(10, X(a[0]), 4);
  m_out.Fixed(20, Y(a[1]), 4);
  m_out.Fixed(40, a[2] * m_scale, 4);
  if (!circle) {
    m_out.Fixed(50, a[3], 2);
    m_out.Fixed(51, a[4], 2);
  }
  // The marked point is the centre, not an end of the arc.
  WritePointAt(kLayerTurn, a[0], a[1]);
  return true;
}

// The kind is not checked: any shape that loads is written as its first point.
bool CDxfWriter::WritePoint(int layer, const CShape* shape) {
  ShapeGeometry g;
  if (!g.Load(shape)) return false;
  WritePointAt(layer, g.points[0], g.points[1]);
  return true;
}

void CDxfWriter::WriteEntities() {
  // A name that was set is cut to the same 15 characters; if it is empty, the next line puts in
  // the fixed name.
  const std::string host = m_hostSet ? m_hostName.substr(0, kMaxHostName) : HostName();
  WriteNineLineEntities(host.empty() ? std::string("VANDRO") : host, "0.0001", false);
}
