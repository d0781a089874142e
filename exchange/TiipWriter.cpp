// The TIIP writer.
#include "exchange/TiipWriter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "draw/FlattenShape.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"

namespace {

// Turns a pattern into one TIIP text file in a fixed order: header and style table, then a block
// for each collected piece, then the design texts and the inserts. Each block gets its label rows
// first and its geometry after them, with cut and sew outlines ahead of the grain line and the
// internal shapes. Geometry goes out through helpers that build a 999 comment from the line class
// and, for numbered points, a counter. That counter is shared state: Write sets it to 1 once and
// the numbers run on through the blocks, so reordering the drawing calls renumbers the file.
constexpr int kClassCut = 1, kClassSew = 2, kClassGrain = 3, kClassInternal = 5, kClassOther = 8;
// Entities name layer 1 and carry their class in a comment; blocks are on layer 1 too.
constexpr int kEntityLayer = 1, kBlockLayer = 1;
// Kept below the 0.88 row step, so that one label row does not run into the next.
constexpr float kPieceTextHeight = 0.8f;
// Five label rows 0.88 cm apart.
constexpr float kLabelBand = 5 * 0.88f;
// Each level doubles the spans of a smoothed curve, so level 4 gives 16 spans between two
// neighbouring control points.
constexpr int kMaxSmoothLevel = 4;
constexpr float kDegToRad = 0.017453292f;
constexpr float kHeaderStep = 7.5f;

}  // namespace

// Works in three steps: settle the end angle, choose the angles, place them on the circle. A start
// of 350 and an end of 10 give 350, 360 and 370; a quarter from 0 to 90 gives 0, 15, 30, 45, 60,
// 75 and 90.
std::vector<FPoint> TiipArcControlPoints(const float arc[5]) {
  const float cx = arc[0], cy = arc[1], r = arc[2], start = arc[3];
  // A full circle may arrive with both angles 0; without this its sweep would be empty. From a
  // start of 0 it now yields 25 points, the last on top of the first.
  float end = std::fabs(arc[4]) < 0.1f ? 360.0f : arc[4];
  // Through 0 degrees: the sweep goes on counter-clockwise, so its middle and its
  // steps stay on the arc.
  if (end < start) end += 360.0f * std::ceil((start - end) / 360.0f);
  std::vector<float> angles;
  if (end - start < 29.9f) {
    angles = {start, (start + end) / 2, end};
  } else {
    // Stopping 5 degrees short keeps the last step from becoming tiny: it is more than 5 and at
    // most 20 degrees. A sweep from 0 to 94 ends with 75 and 94, one to 96 with 75, 90 and 96.
    for (float a = start; a < end - 5; a += 15) angles.push_back(a);
    angles.push_back(end);
  }
  std::vector<FPoint> out;
  for (float a : angles) out.push_back({cx + r * std::cos(a * kDegToRad), cy + r * std::sin(a * kDegToRad)});
  return out;
}

CTiipWriter::CTiipWriter() : CExportWriter(0) {}

// Builds class, point kind 1, a notch flag or an empty field, and the running number, then
// advances the counter. With the counter at 7, class 1 gives "1,1,,7", or "1,1,1,7" for a notch. A
// call uses up a number, so call it once per written point.
std::string CTiipWriter::Numbered(int lineClass, bool notch) {
  return std::to_string(lineClass) + (notch ? ",1,1," : ",1,,") + std::to_string(m_pointNumber++);
}

// Null arguments are turned away before Begin touches the writer. The result is that of Finish, so
// a true return depends on the file being saved and not on the single pieces.
bool CTiipWriter::Write(const char* path, CPatternData* pattern) {
  if (pattern == nullptr || path == nullptr) return false;
  Begin(path, pattern);
  CollectPieces(false);
  m_dxf.SectionStart("HEADER");
  m_out.Group(9, "$ACADVER");
  m_out.Group(1, "AC1009");
  m_dxf.SectionEnd();
  m_dxf.SectionStart("TABLES");
  m_out.Group(0, "TABLE");
  m_out.Group(2, "STYLE");
  m_out.Group(70, 1);
  m_out.Group(0, "STYLE");
  m_out.Group(2, "STANDARD");
  m_out.Group(70, 64);
  m_out.Group(40, 0);
  m_out.Group(41, 1);
  m_out.Group(50, 0);
  m_out.Group(71, 0);
  m_out.Group(42, 0);
  m_out.Group(3, "txt");
  m_out.Group(4, " ");
  m_out.Group(0, "ENDTAB");
  m_dxf.SectionEnd();
  // Reset here and not per block: numbers stay distinct across the file, and a second Write on the
  // same object starts at 1 again.
  m_pointNumber = 1;
  WriteBlocks();
  WriteEntities();
  return Finish(path);
}

void CTiipWriter::WriteBlocks() {
  m_dxf.SectionStart("BLOCKS");
  // Pieces are prepared, written and released one at a time, so their prepared data need not be
  // held together. Block names count from 1 in list order.
  for (int i = 0; i < m_pieces.GetSize(); ++i) {
    CExportPiece& piece = *m_pieces.GetAt(i);
    PreparePiece(piece);
    WritePieceBlock(i + 1, piece);
    ReleaseWrittenPiece(piece);
  }
  m_dxf.SectionEnd();
}

void CTiipWriter::WritePieceBlock(int k, CExportPiece& piece) {
  const BlockHead head = ReadBlockHead(piece);
  const std::string name = std::to_string(k);
  m_dxf.BlockStart(kBlockLayer, name);
  StartBlock(piece, name);
  WritePieceTexts(piece, head);
  // BlockEnd follows whatever the geometry call returns, so a piece that stops early still leaves
  // a closed block.
  WritePieceGeometry(piece, head.grain0, head.grain1);
  m_dxf.BlockEnd();
}

void CTiipWriter::WritePieceTexts(const CExportPiece& piece, const BlockHead& h) {
  // The five rows are 0.88 apart, from 1.32 down to -2.2, and turn with the grain line through the
  // shared angle.
  const LabelPlace place = LabelPlaceOf(piece, h);
  const float angle = GrainAngle(place.grain0, place.grain1);
  const struct {
    std::string text;
    float d;
  } rows[] = {
      {"PIECE: " + h.pieceName, 1.32f},
      {"SIZE: " + h.sizeName, 0.44f},
      {"FABRIC: " + h.category, -0.44f},
      {"QUANTITY: " + std::to_string(h.quantity), -1.32f},
      {"COMMENT: " + h.annotation, -2.2f},
  };
  for (const auto& row : rows)
    m_dxf.Text(kClassCut, At(LabelAt(place, row.d, kLabelBand)), m_scale * kPieceTextHeight, angle, row.text);
}

bool CTiipWriter::WritePieceGeometry(CExportPiece& piece, const FPoint& grain0, const FPoint& grain1) {
  // Cut and sew outlines share this one buffer, so the cut chain has to be written before the sew
  // outline is assembled over it.
  CExportVertexArray& chain = m_chain;
  // An empty id list means the piece has no such outline and is passed over; a list that cannot be
  // assembled ends the piece's geometry, leaving what was already written.
  if (piece.m_cutLineIds.GetSize() > 0) {
    if (!AssembleOutline(piece, piece.m_cutLineIds, chain)) return false;
    WriteChain(kClassCut, chain);
  }
  if (piece.m_sewLineIds.GetSize() > 0) {
    if (!AssembleOutline(piece, piece.m_sewLineIds, chain)) return false;
    WriteChain(kClassSew, chain);
  }
  WriteLine(kClassGrain, grain0.x, grain0.y, grain1.x, grain1.y);
  // Declared outside the loop because shapes placed in it must live until the last pointer from
  // InternalShapes has been written.
  std::vector<std::unique_ptr<CShape>> temporary;
  for (const CShape* s : InternalShapes(piece, temporary)) WriteInternal(s);
  for (int i = 0; i < piece.m_companionLines.GetSize(); ++i)
    WriteExportLine(kClassOther, *piece.m_companionLines.GetAt(i));
  WriteFillLines(piece, kClassOther);
  WriteFlattened(piece.m_shapes43, false);
  WriteFlattened(piece.m_markPoints, true);
  for (const CPieceElement* s : piece.m_points)
    if (!WritePoint(kClassInternal, s)) return false;
  return true;
}

// Turn points take a number, while curve points carry a fixed comment without one. For class 1 a
// curve point reads "1,2" and a notch on a curve "1,2,1".
void CTiipWriter::WriteChain(int lineClass, const CExportVertexArray& vertices) {
  const std::string c = std::to_string(lineClass), curve = c + ",2", notchCurve = c + ",2,1";
  m_dxf.PolylineStart(kEntityLayer, false, c);
  std::string comment;
  for (const ExportVertex& v : vertices) {
    const bool notch = IsNotchCode(v.code);
    switch (v.code) {
      case kVertexTurn:
      case kVertexNotchTurn: comment = Numbered(lineClass, notch); break;
      case kVertexCurve: comment = curve; break;
      case kVertexNotchCurve: comment = notchCurve; break;
      default: m_out.Group(0, "VERTEX"); continue;
    }
    m_dxf.Vertex(kEntityLayer, At(v.x, v.y), comment);
    if (notch) {
      // The depth is a length and follows the export scale; the angle does not.
      m_out.Fixed(38, v.depth * m_scale, 4);
      m_out.Fixed(50, v.angle, 4);
    }
  }
  m_dxf.PolylineEnd(kEntityLayer);
}

void CTiipWriter::WriteLine(int lineClass, float x1, float y1, float x2, float y2) {
  const std::string comment = Numbered(lineClass, false);
  // A line that starts as point 5 is written as "3,1,,5" for the grain class, and the next
  // numbered point is 7.
  ++m_pointNumber;  // the end takes the next number, unshown
  m_dxf.Line(kEntityLayer, At(x1, y1), At(x2, y2), comment);
}

bool CTiipWriter::WritePoint(int lineClass, const CShape* shape) {
  ShapeGeometry g;
  if (!g.Load(shape)) return false;
  m_dxf.Point(kEntityLayer, At(g.points[0], g.points[1]), Numbered(lineClass, false));
  return true;
}

// Smooths the control points first and writes afterwards. The two end vertices get running
// numbers, those between them the plain curve comment.
void CTiipWriter::WriteSmoothed(int lineClass, const std::vector<FPoint>& control, bool arcHeader) {
  if (control.empty()) return;
  const int level = std::clamp<int>(m_density, 0, kMaxSmoothLevel);
  // The room is kept from one curve to the next.
  std::vector<FPoint>& out = m_smoothed;
  // Room for the spans times 2 to the level, plus the closing point: 4 control points at level 2
  // need 3 * 4 + 1 = 13.
  out.resize(std::max<size_t>(1, (control.size() - 1) * (size_t(1) << level) + 1));
  // SmoothCurve reads the trim cell after the points: none here.
  std::vector<FPoint>& in = m_smoothIn;
  in.assign(control.begin(), control.end());
  in.push_back({0, 0});
  int got = 0;
  // Left before the polyline is opened, so a failed smoothing writes nothing and uses up no point
  // number.
  if (SmoothCurve(level, in.data(), int(control.size()), out.data(), &got) != 0 || got < 1) return;
  const std::string c = std::to_string(lineClass), inner = c + ",2";
  // An arc's polyline names the entity layer before its class layer.
  m_out.Group(0, "POLYLINE");
  m_out.Group(999, c);
  if (arcHeader) m_out.Group(8, kEntityLayer);
  m_out.Group(8, lineClass);
  m_out.Group(66, 1);
  m_out.Group(70, 0);
  // Writes at least two vertices: a result of one point is repeated by the clamped index, and both
  // copies count as ends.
  for (int i = 0; i < std::max(got, 2); ++i) {
    const FPoint& p = out[size_t(std::min(i, got - 1))];
    const bool end = i == 0 || i >= got - 1;
    m_dxf.Vertex(kEntityLayer, At(p), end ? Numbered(lineClass, false) : inner);
  }
  m_dxf.PolylineEnd(kClassOther);
}

void CTiipWriter::WritePolyline(int lineClass, const CShape* shape) {
  ShapeGeometry g;
  if (!g.Load(shape) || g.type != kGeomPolyline) return;
  m_dxf.PolylineStart(kEntityLayer, false, std::to_string(lineClass));
  // Vertices here are corners, so each one is numbered, unlike those inside a smoothed curve.
  for (int i = 0; i < g.Count(); ++i)
    m_dxf.Vertex(kEntityLayer, At(g.points[2 * i], g.points[2 * i + 1]), Numbered(lineClass, false));
  m_dxf.PolylineEnd(kClassOther);
}

void CTiipWriter::WriteMarkedPolyline(int lineClass, const CExportLine& line) {
  const CExportVertexArray& v = line.m_vertices;
  m_dxf.PolylineStart(lineClass, false);
  for (const ExportVertex& p : v) m_dxf.Vertex(lineClass, At(p.x, p.y));
  m_dxf.PolylineEnd(lineClass);
  // Point layers tell the ends from the rest: four vertices give layers 2, 3, 3, 2. No 999 comment
  // is passed here, and the running number stays where it is.
  for (size_t i = 0; i < v.size(); ++i) m_dxf.Point(i == 0 || i + 1 == v.size() ? 2 : 3, At(v[i].x, v[i].y));
}

// Chooses the writer by geometry type. A shape that does not load, or has a type without a case,
// is left out without stopping the piece.
void CTiipWriter::WriteInternal(const CShape* shape) {
  ShapeGeometry g;
  if (!g.Load(shape)) return;
  switch (g.type) {
    case kGeomLine: {
      float p[4] = {};
      if (shape->GetPoints(p) == 2) WriteLine(kClassInternal, p[0], p[1], p[2], p[3]);
      break;
    }
    case kGeomArc: WriteSmoothed(kClassInternal, TiipArcControlPoints(g.points), true); break;
    case kGeomSmoothCurve: {
      const float* p = g.points;
      std::vector<FPoint> control;
      for (int i = 0; i < g.Count(); ++i) control.push_back({p[2 * i], p[2 * i + 1]});
      WriteSmoothed(kClassInternal, control, false);
      break;
    }
    case kGeomPolyline: WritePolyline(kClassInternal, shape); break;
    default: break;
  }
}

void CTiipWriter::WriteEntities() {
  m_dxf.SectionStart("ENTITIES");
  const std::string lines[] = {
      "DESIGN: " + m_styleName,
      "DATE: " + TimeText("%Y/%m/%d %H:%M"),
      "AUTHOR: VANDRO TECHNOLOGY, CHINA",
      "VERSION: 3.0.1",
      "MASTER SIZE: " + PieceSizeName(m_pattern->GetPieceTable().GetCurrentPiece()),
      "UNITS: METRIC",
  };
  WriteHeaderTexts(lines, std::size(lines), kHeaderStep);
  WriteInserts(false);
  m_dxf.SectionEnd();
}
