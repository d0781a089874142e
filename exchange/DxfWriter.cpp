// The plain DXF writer.
#include "exchange/DxfWriter.h"

#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>

#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "draw/FlattenShape.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"

namespace {

constexpr int kLayerCut = 1, kLayerTurn = 2, kLayerCurve = 3, kLayerNotch = 4;
constexpr int kLayerGrade = 5, kLayerGrain = 7, kLayerInternal = 8, kLayerCutMark = 11, kLayerSew = 14;
constexpr float kPieceTextHeight = 0.8f;
constexpr size_t kMaxHostName = 15;
constexpr int kMaxSmoothLevel = 4;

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
  m_out.Put("  0\nEOF\n");
  if (!m_out.Save(path)) {
    ShowExportMessage(kTextCannotWrite);
    return false;
  }
  return true;
}

void CDxfWriter::WriteBlocks() { WritePieceBlocks(); }

void CDxfWriter::WritePieceTexts(const BlockHead& h) {
  const float angle = GrainAngle(h.grain0, h.grain1);
  auto text = [&](const std::string& s, float d) {
    const FPoint p = BesideGrain(h.grain0, h.grain1, d);
    m_out.Put("  0\nTEXT\n  8\n1\n");
    m_out.Put(" 10\n%.4f\n", X(p.x));
    m_out.Put(" 20\n%.4f\n", Y(p.y));
    m_out.Put(" 40\n%.2f\n", kPieceTextHeight * m_scale);
    m_out.Put(" 50\n%.2f\n", angle);
    m_out.Put("  1\n%s\n", s.c_str());
    m_out.Put("  7\nSTANDARD\n");
  };
  const float t = kPieceTextHeight;
  text("PIECE NAME: " + h.pieceName, 1.65f * t);
  text("ANNOTATION: " + h.annotation, -2.75f * t);
  text("CATEGORY: " + h.category, -1.65f * t);
  text("QUANTITY: " + std::to_string(h.quantity), -0.55f * t);
  text("SIZE: " + h.sizeName, 0.55f * t);
}

bool CDxfWriter::WritePieceGeometry(CExportPiece& piece, const FPoint& grain0, const FPoint& grain1) {
  for (const CPieceElement* s : piece.m_texts)
    if (!WriteText(kLayerInternal, s)) return false;
  CExportVertexArray chain;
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
  std::vector<const CShape*> internal;
  for (const CPieceElement* s : piece.m_lineShapes)
    if (piece.m_internalLineIds.Find(s->m_elementNumber) >= 0) internal.push_back(s);
  std::vector<std::unique_ptr<CShape>> temporary;
  for (const CPieceElement* s : piece.m_shapes40)
    for (std::unique_ptr<CShape>& item : SymbolItemShapes(s)) {
      internal.push_back(item.get());
      temporary.push_back(std::move(item));
    }
  WriteInternalShapes(internal);

  for (int i = 0; i < piece.m_companionLines.GetSize(); ++i) {
    const CExportLine& line = *piece.m_companionLines.GetAt(i);
    switch (line.m_kind) {
      case kExportLineSegment:
        if (line.m_vertices.size() >= 2)
          WriteLine(kLayerInternal, line.m_vertices[0].x, line.m_vertices[0].y, line.m_vertices[1].x,
                    line.m_vertices[1].y);
        break;
      case kExportLinePoints: WriteMarkedPolyline(kLayerInternal, line); break;
      case kExportLinePolyline: WriteSegments(kLayerInternal, line); break;
      default: break;
    }
  }
  for (const CPieceElement* s : piece.m_shapes41) {
    const uint8_t* rec = static_cast<const uint8_t*>(s->GetGeomDataPtr());
    if (rec == nullptr || s->GetType() != kGeomFill) continue;
    const int count = std::clamp<int>(RecI16(rec, FillRec::kItemCount), 0, int(FillRec::kMaxItems));
    for (int i = 0; i < count; ++i) {
      const size_t at = FillRec::kItems + FillRec::kItemSize * size_t(i);
      WriteLine(kLayerInternal, RecF32(rec, at), RecF32(rec, at + 4), RecF32(rec, at + 8), RecF32(rec, at + 12));
    }
  }
  // Drawing blocks are flattened; the symbols' items were written above.
  WriteFlattened(piece.m_shapes43, false);
  WriteFlattened(piece.m_markPoints, true);
  for (const CPieceElement* s : piece.m_points)
    if (!WritePoint(s != nullptr && s->TestFlag(CExportPiece::kFlagCutMark) ? kLayerCutMark : kLayerInternal, s))
      return false;
  return true;
}

void CDxfWriter::WritePrimitives(const CShapeFlattener& flattener) {
  for (const COutputPrimitive& p : flattener.GetPrimitives()) {
    if (PrimitiveGeometryKind(p.kind) == kGeomLine) {
      WriteLine(kLayerInternal, p.values[0], p.values[1], p.values[2], p.values[3]);
      continue;
    }
    CExportLine scratch;
    for (const FPoint& q : PrimitivePoints(p)) scratch.m_vertices.push_back({kVertexTurn, q.x, q.y, 0, 0});
    WriteSegments(kLayerInternal, scratch);
  }
}

void CDxfWriter::WritePointAt(int layer, float x, float y) {
  m_out.Put("  0\nPOINT\n  8\n%d\n", layer);
  m_out.Put(" 10\n%.4f\n", X(x));
  m_out.Put(" 20\n%.4f\n", Y(y));
}

void CDxfWriter::WriteChain(int layer, const CExportVertexArray& vertices) {
  m_out.Put("  0\nPOLYLINE\n");
  m_out.Put("  8\n%d\n", layer);
  m_out.Put(" 66\n1\n 70\n1\n");
  for (const ExportVertex& v : vertices) {
    m_out.Put("  0\nVERTEX\n");
    m_out.Put("  8\n%d\n", layer);
    m_out.Put(" 10\n%.4f\n", X(v.x));
    m_out.Put(" 20\n%.4f\n", Y(v.y));
  }
  m_out.Put("  0\nSEQEND\n");
  m_out.Put("  8\n1\n");
  for (const ExportVertex& v : vertices) {
    switch (v.code) {
      case kVertexTurn: WritePointAt(kLayerTurn, v.x, v.y); break;
      case kVertexCurve: WritePointAt(kLayerCurve, v.x, v.y); break;
      case kVertexNotchTurn:
      case kVertexNotchCurve:
        WritePointAt(kLayerNotch, v.x, v.y);
        m_out.Put(" 38\n%.2f\n", v.depth * m_scale);
        m_out.Put(" 39\n0.00\n");
        m_out.Put(" 50\n%.2f\n", v.angle);
        WritePointAt(v.code == kVertexNotchTurn ? kLayerTurn : kLayerCurve, v.x, v.y);
        break;
      default: break;
    }
  }
}

void CDxfWriter::WriteLine(int layer, float x1, float y1, float x2, float y2) {
  m_out.Put("  0\nLINE\n");
  m_out.Put("  8\n%d\n", layer);
  m_out.Put(" 10\n%.4f\n 20\n%.4f\n", X(x1), Y(y1));
  m_out.Put(" 11\n%.4f\n 21\n%.4f\n", X(x2), Y(y2));
  WritePointAt(kLayerTurn, x1, y1);
  WritePointAt(kLayerTurn, x2, y2);
}

void CDxfWriter::WriteGrainLine(const FPoint& a, const FPoint& b) {
  for (int layer : {kLayerGrain, kLayerGrade}) {
    m_out.Put("  0\nLINE\n");
    m_out.Put("  8\n%d\n", layer);
    m_out.Put(" 10\n%.4f\n 20\n%.4f\n", X(a.x), Y(a.y));
    m_out.Put(" 11\n%.4f\n 21\n%.4f\n", X(b.x), Y(b.y));
  }
  WritePointAt(kLayerTurn, a.x, a.y);
  WritePointAt(kLayerTurn, b.x, b.y);
}

void CDxfWriter::WriteInternalShapes(const std::vector<const CShape*>& shapes) {
  for (const CShape* s : shapes) {
    const int layer = s->TestFlag(CExportPiece::kFlagCutMark) ? kLayerCutMark : kLayerInternal;
    switch (s->GetType()) {
      case kGeomLine: {
        float p[4] = {};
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
  const int level = std::clamp<int>(m_density, 0, kMaxSmoothLevel);
  std::vector<FPoint> out(size_t(n - 1) * (1u << level) + 1);
  int got = 0;
  if (SmoothCurve(level, reinterpret_cast<const FPoint*>(g.points.get()), n, out.data(), &got) != 0 || got < 1)
    return false;
  m_out.Put("  0\nPOLYLINE\n");
  m_out.Put("  8\n%d\n", layer);
  m_out.Put(" 66\n1\n 70\n0\n");
  for (int i = 0; i < got; ++i) {
    m_out.Put("  0\nVERTEX\n");
    m_out.Put("  8\n%d\n", layer);
    m_out.Put(" 10\n%.4f\n", X(out[size_t(i)].x));
    m_out.Put(" 20\n%.4f\n", Y(out[size_t(i)].y));
  }
  m_out.Put("  0\nSEQEND\n");
  m_out.Put("  8\n8\n");
  for (int i = 0; i < got; ++i)
    WritePointAt(i == 0 || i == got - 1 ? kLayerTurn : kLayerCurve, out[size_t(i)].x, out[size_t(i)].y);
  return true;
}

void CDxfWriter::WriteMarkedPolyline(int layer, const CExportLine& line) {
  const CExportVertexArray& v = line.m_vertices;
  m_out.Put("  0\nPOLYLINE\n");
  m_out.Put("  8\n%d\n", layer);
  m_out.Put(" 66\n1\n 70\n0\n");
  for (const ExportVertex& p : v) {
    m_out.Put("  0\nVERTEX\n");
    m_out.Put("  8\n%d\n", layer);
    m_out.Put(" 10\n%.4f\n", X(p.x));
    m_out.Put(" 20\n%.4f\n", Y(p.y));
  }
  m_out.Put("  0\nSEQEND\n");
  m_out.Put("  8\n%d\n", layer);
  if (v.empty()) return;
  WritePointAt(kLayerTurn, v.front().x, v.front().y);
  for (size_t i = 1; i + 1 < v.size(); ++i) WritePointAt(kLayerCurve, v[i].x, v[i].y);
  WritePointAt(kLayerTurn, v.back().x, v.back().y);
}

bool CDxfWriter::WritePolyline(int layer, const CShape* shape) {
  ShapeGeometry g;
  if (!g.Load(shape) || g.type != kGeomPolyline) return false;
  const int n = g.Count();
  const float* p = g.points.get();
  m_out.Put("  0\nPOLYLINE\n");
  m_out.Put("  8\n%d\n", layer);
  m_out.Put(" 66\n1\n 70\n0\n");
  for (int i = 0; i < n; ++i) {
    m_out.Put("  0\nVERTEX\n");
    m_out.Put("  8\n%d\n", layer);
    m_out.Put(" 10\n%.4f\n", X(p[2 * i]));
    m_out.Put(" 20\n%.4f\n", Y(p[2 * i + 1]));
  }
  m_out.Put("  0\nSEQEND\n");
  m_out.Put("  8\n8\n");
  for (int i = 0; i < n; ++i) WritePointAt(kLayerTurn, p[2 * i], p[2 * i + 1]);
  return true;
}

void CDxfWriter::WriteSegments(int layer, const CExportLine& line) {
  for (size_t i = 1; i < line.m_vertices.size(); ++i) {
    const ExportVertex &a = line.m_vertices[i - 1], &b = line.m_vertices[i];
    WriteLine(layer, a.x, a.y, b.x, b.y);
  }
}

bool CDxfWriter::WriteArc(int layer, const CShape* shape) {
  ShapeGeometry g;
  if (!g.Load(shape) || g.type != kGeomArc) return false;
  const float* a = g.points.get();
  // Only equal angles (mod 360) are a circle; an arc under a degree stays an arc.
  const bool circle = std::fmod(double(a[4]) - double(a[3]), 360.0) == 0;
  if (!circle) {
    m_out.Put("  0\nARC\n");
    m_out.Put("  8\n%d\n", layer);
    m_out.Put(" 10\n%.4f\n", X(a[0]));
    m_out.Put(" 20\n%.4f\n", Y(a[1]));
    m_out.Put(" 40\n%.4f\n", a[2] * m_scale);
    m_out.Put(" 50\n%.2f\n", a[3]);
    m_out.Put(" 51\n%.2f\n", a[4]);
  } else {
    m_out.Put("  0\nCIRCLE\n");
    m_out.Put("  8\n%d\n", layer);
    m_out.Put(" 10\n%.4f\n", X(a[0]));
    m_out.Put(" 20\n%.4f\n", Y(a[1]));
    m_out.Put(" 40\n%.4f\n", a[2] * m_scale);
  }
  WritePointAt(kLayerTurn, a[0], a[1]);
  return true;
}

bool CDxfWriter::WriteText(int layer, const CShape* shape) {
  FPoint at;
  float height = 0, angle = 0;
  std::string text;
  if (!ReadText(shape, &at, &height, &angle, &text)) return false;
  m_out.Put("  0\nTEXT\n  8\n%d\n", layer);
  m_out.Put(" 10\n%.4f\n", X(at.x));
  m_out.Put(" 20\n%.4f\n", Y(at.y));
  m_out.Put(" 40\n%.2f\n", height * m_scale);
  m_out.Put(" 50\n%.2f\n", angle);
  m_out.Put("  1\n%s\n", text.c_str());
  m_out.Put("  7\nSTANDARD\n");
  return true;
}

bool CDxfWriter::WritePoint(int layer, const CShape* shape) {
  ShapeGeometry g;
  if (!g.Load(shape)) return false;
  WritePointAt(layer, g.points.get()[0], g.points.get()[1]);
  return true;
}

void CDxfWriter::WriteEntities() {
  m_out.Put("  0\nSECTION\n  2\nENTITIES\n");
  WriteHeaderTexts();
  WriteInserts();
  m_out.Put("  0\nENDSEC\n");
}

void CDxfWriter::WriteHeaderTexts() {
  const std::string host = m_hostSet ? m_hostName.substr(0, kMaxHostName) : HostName();
  const std::string lines[] = {
      "STYLE NAME: " + m_styleName,
      "CREATION DATE: " + TimeText("%Y-%m-%d"),
      "CREATION TIME: " + TimeText("%H:%M"),
      "AUTHOR: VANDRO TECHNOLOGY, CHINA",
      "PRODUCT: " + (host.empty() ? std::string("VANDRO") : host),
      "VERSION: 3.0.1",
      "SAMPLE SIZE: " + PieceSizeName(m_pattern->GetPieceTable().GetCurrentPiece()),
      "UNITS: METRIC",
      "TOLERANCE: 0.0001",
  };
  float y = 5.5f;
  for (const std::string& s : lines) {
    m_out.Put("  0\nTEXT\n  8\n1\n");
    m_out.Put(" 10\n%.4f\n", 0.0);
    m_out.Put(" 20\n%.4f\n", double(y));
    m_out.Put(" 40\n5.00\n");
    m_out.Put(" 50\n0.00\n");
    m_out.Put("  1\n%s\n", s.c_str());
    m_out.Put("  7\nSTANDARD\n");
    y += 5.5f;
  }
}

void CDxfWriter::WriteInserts() {
  for (const BlockInsert& ins : m_inserts) {
    m_out.Put("  0\nINSERT\n  8\n1\n  2\n%s\n", ins.name.c_str());
    m_out.Put(" 10\n%.4f\n 20\n%.4f\n", ins.x * m_scale, ins.y * m_scale);
  }
}
