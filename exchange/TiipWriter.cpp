// The TIIP writer.
#include "exchange/TiipWriter.h"

#include <cmath>
#include <memory>

#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "draw/FlattenShape.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"

namespace {

constexpr int kClassCut = 1, kClassSew = 2, kClassGrain = 3, kClassInternal = 5, kClassOther = 8;
constexpr float kPieceTextHeight = 0.8f;
constexpr int kMaxSmoothLevel = 4;
constexpr float kDegToRad = 0.017453292f;

std::string Fixed(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

}  // namespace

std::vector<FPoint> TiipArcControlPoints(const float arc[5]) {
  const float cx = arc[0], cy = arc[1], r = arc[2], start = arc[3];
  float end = std::fabs(arc[4]) < 0.1f ? 360.0f : arc[4];
  // Through 0 degrees: the sweep goes on counter-clockwise, so its middle and its
  // steps stay on the arc.
  if (end < start) end += 360.0f * std::ceil((start - end) / 360.0f);
  std::vector<float> angles;
  if (end - start < 29.9f) {
    angles = {start, (start + end) / 2, end};
  } else {
    for (float a = start; a < end - 5; a += 15) angles.push_back(a);
    angles.push_back(end);
  }
  std::vector<FPoint> out;
  for (float a : angles) out.push_back({cx + r * std::cos(a * kDegToRad), cy + r * std::sin(a * kDegToRad)});
  return out;
}

CTiipWriter::CTiipWriter() : CExportWriter(0) {}

void CTiipWriter::Group(int code, const std::string& value) { m_out.Put("%3d\n%s\n", code, value.c_str()); }

void CTiipWriter::Coordinates(float x, float y) {
  Group(10, Fixed("%.4f", X(x)));
  Group(20, Fixed("%.4f", Y(y)));
}

std::string CTiipWriter::Numbered(int lineClass, bool notch) {
  return std::to_string(lineClass) + (notch ? ",1,1," : ",1,,") + std::to_string(m_pointNumber++);
}

bool CTiipWriter::Write(const char* path, CPatternData* pattern) {
  if (pattern == nullptr || path == nullptr) return false;
  Begin(path, pattern);
  CollectPieces(false);
  Group(0, "SECTION");
  Group(2, "HEADER");
  Group(9, "$ACADVER");
  Group(1, "AC1009");
  Group(0, "ENDSEC");
  Group(0, "SECTION");
  Group(2, "TABLES");
  Group(0, "TABLE");
  Group(2, "STYLE");
  Group(70, "1");
  Group(0, "STYLE");
  Group(2, "STANDARD");
  Group(70, "64");
  Group(40, "0");
  Group(41, "1");
  Group(50, "0");
  Group(71, "0");
  Group(42, "0");
  Group(3, "txt");
  Group(4, " ");
  Group(0, "ENDTAB");
  Group(0, "ENDSEC");
  m_pointNumber = 1;
  WriteBlocks();
  WriteEntities();
  Group(0, "EOF");
  if (!m_out.Save(path)) {
    ShowExportMessage(kTextCannotWrite);
    return false;
  }
  return true;
}

void CTiipWriter::WriteBlocks() {
  Group(0, "SECTION");
  Group(2, "BLOCKS");
  for (int i = 0; i < m_pieces.GetSize(); ++i) {
    CExportPiece& piece = *m_pieces.GetAt(i);
    PreparePiece(piece);
    WritePieceBlock(i + 1, piece);
  }
  Group(0, "ENDSEC");
}

void CTiipWriter::WritePieceBlock(int k, CExportPiece& piece) {
  const BlockHead head = ReadBlockHead(piece);
  const std::string name = std::to_string(k);
  Group(0, "BLOCK");
  Group(8, "1");
  Group(2, name);
  Group(70, "64");
  Group(10, "0.0000");
  Group(20, "0.0000");
  StartBlock(piece, name);
  WritePieceTexts(head);
  WritePieceGeometry(piece, head.grain0, head.grain1);
  Group(0, "ENDBLK");
}

void CTiipWriter::WritePieceTexts(const BlockHead& h) {
  const float angle = GrainAngle(h.grain0, h.grain1);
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
  for (const auto& row : rows) {
    const FPoint p = BesideGrain(h.grain0, h.grain1, row.d);
    Group(0, "TEXT");
    Group(8, "1");
    Coordinates(p.x, p.y);
    Group(40, Fixed("%.2f", m_scale * kPieceTextHeight));
    Group(50, Fixed("%.2f", angle));
    Group(1, row.text);
    Group(7, "STANDARD");
  }
}

bool CTiipWriter::WritePieceGeometry(CExportPiece& piece, const FPoint& grain0, const FPoint& grain1) {
  CExportVertexArray chain;
  if (piece.m_cutLineIds.GetSize() > 0) {
    if (!AssembleOutline(piece, piece.m_cutLineIds, chain)) return false;
    WriteChain(kClassCut, chain);
  }
  if (piece.m_sewLineIds.GetSize() > 0) {
    if (!AssembleOutline(piece, piece.m_sewLineIds, chain)) return false;
    WriteChain(kClassSew, chain);
  }
  WriteLine(kClassGrain, grain0.x, grain0.y, grain1.x, grain1.y);
  for (const CPieceElement* s : piece.m_lineShapes)
    if (piece.m_internalLineIds.Find(s->m_elementNumber) >= 0) WriteInternal(s);
  for (const CPieceElement* s : piece.m_shapes40)
    for (const std::unique_ptr<CShape>& item : SymbolItemShapes(s)) WriteInternal(item.get());
  for (int i = 0; i < piece.m_companionLines.GetSize(); ++i) {
    const CExportLine& line = *piece.m_companionLines.GetAt(i);
    const CExportVertexArray& v = line.m_vertices;
    if (line.m_kind == kExportLineSegment && v.size() >= 2) {
      WriteLine(kClassOther, v[0].x, v[0].y, v[1].x, v[1].y);
    } else if (line.m_kind == kExportLinePoints) {
      WriteMarkedPolyline(kClassOther, line);
    } else if (line.m_kind == kExportLinePolyline) {
      std::vector<FPoint> p;
      for (const ExportVertex& q : v) p.push_back({q.x, q.y});
      WriteSegments(kClassOther, p);
    }
  }
  for (const CPieceElement* s : piece.m_shapes41) {
    const uint8_t* rec = static_cast<const uint8_t*>(s->GetGeomDataPtr());
    if (rec == nullptr || s->GetType() != kGeomFill) continue;
    const int count = std::clamp<int>(RecI16(rec, FillRec::kItemCount), 0, int(FillRec::kMaxItems));
    for (int i = 0; i < count; ++i) {
      const size_t at = FillRec::kItems + FillRec::kItemSize * size_t(i);
      WriteLine(kClassOther, RecF32(rec, at), RecF32(rec, at + 4), RecF32(rec, at + 8), RecF32(rec, at + 12));
    }
  }
  WriteFlattened(piece.m_shapes43, false);
  WriteFlattened(piece.m_markPoints, true);
  for (const CPieceElement* s : piece.m_points)
    if (!WritePoint(kClassInternal, s)) return false;
  return true;
}

void CTiipWriter::WriteChain(int lineClass, const CExportVertexArray& vertices) {
  const std::string c = std::to_string(lineClass);
  Group(0, "POLYLINE");
  Group(999, c);
  Group(8, "1");
  Group(66, "1");
  Group(70, "0");
  for (const ExportVertex& v : vertices) {
    Group(0, "VERTEX");
    const bool notch = IsNotchCode(v.code);
    switch (v.code) {
      case kVertexTurn:
      case kVertexNotchTurn: Group(999, Numbered(lineClass, notch)); break;
      case kVertexCurve: Group(999, c + ",2"); break;
      case kVertexNotchCurve: Group(999, c + ",2,1"); break;
      default: continue;
    }
    Group(8, "1");
    Coordinates(v.x, v.y);
    if (notch) {
      Group(38, Fixed("%.4f", v.depth * m_scale));
      Group(50, Fixed("%.4f", v.angle));
    }
  }
  Group(0, "SEQEND");
  Group(8, "1");
}

void CTiipWriter::WriteLine(int lineClass, float x1, float y1, float x2, float y2) {
  Group(0, "LINE");
  Group(999, Numbered(lineClass, false));
  ++m_pointNumber;  // the end takes the next number, unshown
  Group(8, "1");
  Coordinates(x1, y1);
  Group(11, Fixed("%.4f", X(x2)));
  Group(21, Fixed("%.4f", Y(y2)));
}

bool CTiipWriter::WritePoint(int lineClass, const CShape* shape) {
  ShapeGeometry g;
  if (!g.Load(shape)) return false;
  Group(0, "POINT");
  Group(999, Numbered(lineClass, false));
  Group(8, "1");
  Coordinates(g.points.get()[0], g.points.get()[1]);
  return true;
}

void CTiipWriter::WriteSmoothed(int lineClass, const std::vector<FPoint>& control, bool arcHeader) {
  if (control.empty()) return;
  const int level = std::clamp<int>(m_density, 0, kMaxSmoothLevel);
  std::vector<FPoint> out(std::max<size_t>(1, (control.size() - 1) * (size_t(1) << level) + 1));
  // SmoothCurve reads the trim cell after the points: none here.
  std::vector<FPoint> in = control;
  in.push_back({0, 0});
  int got = 0;
  if (SmoothCurve(level, in.data(), int(control.size()), out.data(), &got) != 0 || got < 1) return;
  const std::string c = std::to_string(lineClass);
  Group(0, "POLYLINE");
  Group(999, c);
  if (arcHeader) Group(8, "1");
  Group(8, c);
  Group(66, "1");
  Group(70, "0");
  for (int i = 0; i < std::max(got, 2); ++i) {
    const FPoint& p = out[size_t(std::min(i, got - 1))];
    const bool end = i == 0 || i >= got - 1;
    Group(0, "VERTEX");
    Group(999, end ? Numbered(lineClass, false) : c + ",2");
    Group(8, "1");
    Coordinates(p.x, p.y);
  }
  Group(0, "SEQEND");
  Group(8, "8");
}

void CTiipWriter::WritePolyline(int lineClass, const CShape* shape) {
  ShapeGeometry g;
  if (!g.Load(shape) || g.type != kGeomPolyline) return;
  Group(0, "POLYLINE");
  Group(999, std::to_string(lineClass));
  Group(8, "1");
  Group(66, "1");
  Group(70, "0");
  for (int i = 0; i < g.Count(); ++i) {
    Group(0, "VERTEX");
    Group(999, Numbered(lineClass, false));
    Group(8, "1");
    Coordinates(g.points.get()[2 * i], g.points.get()[2 * i + 1]);
  }
  Group(0, "SEQEND");
  Group(8, "8");
}

void CTiipWriter::WriteMarkedPolyline(int lineClass, const CExportLine& line) {
  const std::string c = std::to_string(lineClass);
  const CExportVertexArray& v = line.m_vertices;
  Group(0, "POLYLINE");
  Group(8, c);
  Group(66, "1");
  Group(70, "0");
  for (const ExportVertex& p : v) {
    Group(0, "VERTEX");
    Group(8, c);
    Coordinates(p.x, p.y);
  }
  Group(0, "SEQEND");
  Group(8, c);
  for (size_t i = 0; i < v.size(); ++i) {
    Group(0, "POINT");
    Group(8, i == 0 || i + 1 == v.size() ? "2" : "3");
    Coordinates(v[i].x, v[i].y);
  }
}

void CTiipWriter::WriteSegments(int lineClass, const std::vector<FPoint>& points) {
  for (size_t i = 1; i < points.size(); ++i)
    WriteLine(lineClass, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void CTiipWriter::WriteInternal(const CShape* shape) {
  ShapeGeometry g;
  if (!g.Load(shape)) return;
  switch (g.type) {
    case kGeomLine: {
      float p[4] = {};
      if (shape->GetPoints(p) == 2) WriteLine(kClassInternal, p[0], p[1], p[2], p[3]);
      break;
    }
    case kGeomArc: WriteSmoothed(kClassInternal, TiipArcControlPoints(g.points.get()), true); break;
    case kGeomSmoothCurve: {
      const float* p = g.points.get();
      std::vector<FPoint> control;
      for (int i = 0; i < g.Count(); ++i) control.push_back({p[2 * i], p[2 * i + 1]});
      WriteSmoothed(kClassInternal, control, false);
      break;
    }
    case kGeomPolyline: WritePolyline(kClassInternal, shape); break;
    default: break;
  }
}

void CTiipWriter::WritePrimitives(const CShapeFlattener& flattener) {
  for (const COutputPrimitive& p : flattener.GetPrimitives()) {
    if (PrimitiveGeometryKind(p.kind) == kGeomLine)
      WriteLine(kClassOther, p.values[0], p.values[1], p.values[2], p.values[3]);
    else
      WriteSegments(kClassOther, PrimitivePoints(p));
  }
}

void CTiipWriter::WriteEntities() {
  Group(0, "SECTION");
  Group(2, "ENTITIES");
  const std::string lines[] = {
      "DESIGN: " + m_styleName,
      "DATE: " + TimeText("%Y/%m/%d %H:%M"),
      "AUTHOR: VANDRO TECHNOLOGY, CHINA",
      "VERSION: 3.0.1",
      "MASTER SIZE: " + PieceSizeName(m_pattern->GetPieceTable().GetCurrentPiece()),
      "UNITS: METRIC",
  };
  float y = 7.5f;
  for (const std::string& s : lines) {
    Group(0, "TEXT");
    Group(8, "1");
    Group(10, "0.0000");
    Group(20, Fixed("%.4f", y));
    Group(40, "5.00");
    Group(50, "0.00");
    Group(1, s);
    Group(7, "STANDARD");
    y += 7.5f;
  }
  for (const BlockInsert& ins : m_inserts) {
    Group(0, "INSERT");
    Group(8, "1");
    Group(2, ins.name);
    Group(10, Fixed("%.4f", ins.x * m_scale));
    Group(20, Fixed("%.4f", ins.y * m_scale));
  }
  Group(0, "ENDSEC");
}
