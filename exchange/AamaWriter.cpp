// The AAMA writer: blocks, piece texts, outlines with grade points, header texts,
// inserts and the rule file.
#include "exchange/AamaWriter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "draw/FlattenShape.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"

namespace {

constexpr float kRuleTolerance = 0.005f;
constexpr int kLayerCut = 1, kLayerTurn = 2, kLayerCurve = 3, kLayerNotch = 4;
constexpr int kLayerGrade = 5, kLayerGrain = 7, kLayerInternal = 8, kLayerCutMark = 11, kLayerSew = 14;

}  // namespace

CAamaWriter::CAamaWriter() : CExportWriter(1) {}

int16_t CAamaWriter::AddRulePoint(float x, float y) {
  for (const RulePoint& r : m_rulePoints)
    if (PointsCoincide(r.x, r.y, x, y, kRuleTolerance)) return r.number;
  const int16_t number = int16_t(m_rulePoints.size() + 1);
  m_rulePoints.push_back({number, x, y});
  return number;
}

int16_t CAamaWriter::FindNearestRuleNumber(float x, float y) const {
  int16_t best = -1;
  double bestDistance = 0;
  for (int i = 0; i < m_boundaryNumbers.GetSize(); ++i) {
    const int32_t n = m_boundaryNumbers.GetAt(i);
    if (n < 1 || size_t(n) > m_rulePoints.size()) continue;
    const RulePoint& r = m_rulePoints[size_t(n - 1)];
    const double d = std::hypot(double(r.x) - x, double(r.y) - y);
    if (best < 0 || d < bestDistance) {
      best = int16_t(n);
      bestDistance = d;
    }
  }
  return best;
}

bool CAamaWriter::Write(const char* path, CPatternData* pattern) {
  if (pattern == nullptr || path == nullptr) return false;
  Begin(path, pattern);
  m_rulePoints.clear();
  m_boundaryNumbers.RemoveAll();
  CollectPieces(true);
  WriteBlocks();
  WriteEntities();
  m_out.Put("  0\nEOF\n");
  if (!m_out.Save(path)) {
    ShowExportMessage(kTextCannotWrite);
    return false;
  }
  std::string rulePath = path;
  const size_t slash = rulePath.find_last_of("/\\");
  const size_t dot = rulePath.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) rulePath.resize(dot);
  rulePath += ".rul";
  return WriteRuleFile(rulePath.c_str());
}

void CAamaWriter::WriteBlocks() {
  m_out.Put("  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n");
  WritePieceBlocks();
}

void CAamaWriter::BeginPieceBlock(const CExportPiece& piece) { m_isBase = piece.m_isBase; }

void CAamaWriter::WritePieceTexts(const BlockHead& h) {
  const float angle = GrainAngle(h.grain0, h.grain1);
  auto text = [&](const std::string& s, float d) {
    const FPoint p = BesideGrain(h.grain0, h.grain1, d);
    m_out.Put("  0\nTEXT\n  8\n1\n");
    m_out.Put(" 10\n%.4f\n", X(p.x));
    m_out.Put(" 20\n%.4f\n", Y(p.y));
    m_out.Put(" 40\n%.1f\n", h.textHeight * m_scale);
    m_out.Put(" 50\n%.4f\n", angle);
    m_out.Put("  1\n%s\n", s.c_str());
    m_out.Put("  7\nSTANDARD\n");
  };
  const float t = h.textHeight;
  text("PIECE NAME: " + h.pieceName, 1.65f * t);
  if (m_isBase) {
    text("ANNOTATION: " + h.annotation, -2.75f * t);
    text("CATEGORY: " + h.category, -1.65f * t);
    text("QUANTITY: " + std::to_string(h.quantity), -0.55f * t);
  }
  text("SIZE: " + h.sizeName, 0.55f * t);
}

bool CAamaWriter::WritePieceGeometry(CExportPiece& piece, const FPoint& grain0, const FPoint& grain1) {
  m_boundaryNumbers.RemoveAll();
  for (const CPieceElement* s : piece.m_texts)
    if (!WriteText(kLayerInternal, s)) return false;
  CExportVertexArray chain;
  if (piece.m_cutLineIds.GetSize() > 0) {
    if (!AssembleOutline(piece, piece.m_cutLineIds, chain)) return false;
    WriteChain(kLayerCut, chain);
  }
  WriteGrainLine(grain0, grain1);
  for (const CPieceElement* s : piece.m_points)
    if (!WritePoint(s != nullptr && s->TestFlag(CExportPiece::kFlagCutMark) ? kLayerCutMark : kLayerInternal, s))
      return false;
  piece.m_internalLineIds.SortAscending();
  for (int i = 0; i < piece.m_internalLineIds.GetSize(); ++i) {
    const CExportLine* line = piece.m_elementLines.FindByElement(piece.m_internalLineIds.GetAt(i));
    if (line != nullptr) WriteExportLine(line->m_cutMark == 1 ? kLayerCutMark : kLayerInternal, *line);
  }
  for (int i = 0; i < piece.m_companionLines.GetSize(); ++i)
    WriteExportLine(kLayerInternal, *piece.m_companionLines.GetAt(i));
  WriteFlattened(piece.m_markPoints, true);
  if (piece.m_sewLineIds.GetSize() > 0) {
    if (!AssembleOutline(piece, piece.m_sewLineIds, chain)) return false;
    WriteChain(kLayerSew, chain);
  }
  return true;
}

void CAamaWriter::WriteExportLine(int layer, const CExportLine& line) {
  switch (line.m_kind) {
    case kExportLineSegment:
      if (line.m_vertices.size() >= 2)
        WriteLine(layer, line.m_vertices[0].x, line.m_vertices[0].y, line.m_vertices[1].x, line.m_vertices[1].y);
      break;
    case kExportLinePoints: WriteMarkedPolyline(layer, line); break;
    case kExportLinePolyline: WriteSegments(layer, line); break;
    default: break;
  }
}

void CAamaWriter::WritePrimitives(const CShapeFlattener& flattener) {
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

void CAamaWriter::WriteNumber(int layer, float x, float y, int16_t number) {
  m_out.Put("  0\nTEXT\n  8\n%d\n", layer);
  m_out.Put(" 10\n%.4f\n", X(x));
  m_out.Put(" 20\n%.4f\n", Y(y));
  m_out.Put(" 40\n8.0\n 50\n0.0000\n");
  m_out.Put("  1\n# %d\n", number);
  m_out.Put("  7\nSTANDARD\n");
}

void CAamaWriter::WriteLabelNM(int layer, float x, float y) {
  m_out.Put("  0\nTEXT\n");
  m_out.Put("  8\n%d\n", layer);
  m_out.Put(" 10\n%.4f\n", X(x));
  m_out.Put(" 20\n%.4f\n", Y(y));
  m_out.Put(" 40\n8.0\n 50\n0.0000\n");
  m_out.Put("  1\nNM\n");
  m_out.Put("  7\nSTANDARD\n");
}

void CAamaWriter::WriteMarkers(const ExportVertex& v, int16_t number) {
  auto point = [&](int layer) {
    m_out.Put("  0\nPOINT\n  8\n%d\n", layer);
    m_out.Put(" 10\n%.4f\n", X(v.x));
    m_out.Put(" 20\n%.4f\n", Y(v.y));
  };
  auto notch = [&] {
    point(kLayerNotch);
    m_out.Put(" 30\n%.2f\n", v.depth * m_scale);
    m_out.Put(" 39\n0.00\n");
    m_out.Put(" 50\n%.2f\n", v.angle);
  };
  switch (v.code) {
    case kVertexTurn:
      point(kLayerTurn);
      WriteNumber(kLayerTurn, v.x, v.y, number);
      break;
    case kVertexCurve: point(kLayerCurve); break;
    case kVertexNotchTurn:
      notch();
      WriteNumber(kLayerNotch, v.x, v.y, number);
      point(kLayerTurn);
      WriteNumber(kLayerTurn, v.x, v.y, number);
      break;
    case kVertexNotchCurve:
      notch();
      point(kLayerCurve);
      break;
    default: break;
  }
}

void CAamaWriter::WriteChain(int layer, const CExportVertexArray& vertices) {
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
  m_out.Put("  8\n%d\n", layer);
  if (!m_isBase) return;
  // A sew line of a piece without cut line has no numbers to borrow: it numbers its
  // own points.
  const bool ownNumbers = layer == kLayerCut || m_boundaryNumbers.GetSize() == 0;
  for (const ExportVertex& v : vertices) {
    int16_t number = 0;
    if (v.code == kVertexTurn || v.code == kVertexNotchTurn) {
      if (ownNumbers) {
        number = AddRulePoint(v.x, v.y);
        if (layer == kLayerCut) m_boundaryNumbers.AddUnique(number);
      } else {
        number = FindNearestRuleNumber(v.x, v.y);
      }
    }
    WriteMarkers(v, number);
  }
}

void CAamaWriter::WriteMarkedPolyline(int layer, const CExportLine& line) {
  m_out.Put("  0\nPOLYLINE\n");
  m_out.Put("  8\n%d\n", layer);
  m_out.Put(" 66\n1\n 70\n0\n");
  for (const ExportVertex& v : line.m_vertices) {
    m_out.Put("  0\nVERTEX\n");
    m_out.Put("  8\n%d\n", layer);
    m_out.Put(" 10\n%.4f\n", X(v.x));
    m_out.Put(" 20\n%.4f\n", Y(v.y));
  }
  m_out.Put("  0\nSEQEND\n");
  m_out.Put("  8\n%d\n", layer);
  if (!m_isBase) return;
  if ((layer == kLayerInternal || layer == kLayerCutMark) && !line.m_vertices.empty())
    WriteLabelNM(layer, line.m_vertices[0].x, line.m_vertices[0].y);
  for (const ExportVertex& v : line.m_vertices) {
    const bool numbered = v.code == kVertexTurn || v.code == kVertexNotchTurn;
    WriteMarkers(v, numbered ? AddRulePoint(v.x, v.y) : 0);
  }
}

void CAamaWriter::WriteLine(int layer, float x1, float y1, float x2, float y2) {
  m_out.Put("  0\nLINE\n");
  m_out.Put("  8\n%d\n", layer);
  m_out.Put(" 10\n%.4f\n", X(x1));
  m_out.Put(" 20\n%.4f\n", Y(y1));
  m_out.Put(" 11\n%.4f\n", X(x2));
  m_out.Put(" 21\n%.4f\n", Y(y2));
  if (!m_isBase) return;
  if (layer == kLayerInternal || layer == kLayerCutMark) WriteLabelNM(layer, x1, y1);
  for (const FPoint& p : {FPoint{x1, y1}, FPoint{x2, y2}}) {
    m_out.Put("  0\nPOINT\n");
    m_out.Put("  8\n2\n");
    m_out.Put(" 10\n%.4f\n", X(p.x));
    m_out.Put(" 20\n%.4f\n", Y(p.y));
    WriteNumber(kLayerTurn, p.x, p.y, AddRulePoint(p.x, p.y));
  }
}

void CAamaWriter::WriteSegments(int layer, const CExportLine& line) {
  for (size_t i = 1; i < line.m_vertices.size(); ++i) {
    const ExportVertex &a = line.m_vertices[i - 1], &b = line.m_vertices[i];
    WriteLine(layer, a.x, a.y, b.x, b.y);
  }
}

void CAamaWriter::WriteGrainLine(const FPoint& a, const FPoint& b) {
  for (int layer : {kLayerGrain, kLayerGrade}) {
    m_out.Put("  0\nLINE\n");
    m_out.Put("  8\n%d\n", layer);
    m_out.Put(" 10\n%.4f\n 20\n%.4f\n", X(a.x), Y(a.y));
    m_out.Put(" 11\n%.4f\n 21\n%.4f\n", X(b.x), Y(b.y));
  }
  if (!m_isBase) return;
  for (const FPoint& p : {a, b}) {
    m_out.Put("  0\nPOINT\n");
    m_out.Put("  8\n2\n");
    m_out.Put(" 10\n%.4f\n 20\n%.4f\n", X(p.x), Y(p.y));
  }
}

bool CAamaWriter::WriteText(int layer, const CShape* shape) {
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

bool CAamaWriter::WritePoint(int layer, const CShape* shape) {
  ShapeGeometry g;
  if (!g.Load(shape)) return false;
  const float x = g.points.get()[0], y = g.points.get()[1];
  m_out.Put("  0\nPOINT\n  8\n%d\n", layer);
  m_out.Put(" 10\n%.4f\n", X(x));
  m_out.Put(" 20\n%.4f\n", Y(y));
  if (m_isBase) WriteNumber(kLayerTurn, x, y, AddRulePoint(x, y));
  return true;
}

void CAamaWriter::WriteEntities() {
  m_out.Put("  0\nSECTION\n  2\nENTITIES\n");
  WriteHeaderTexts();
  WriteInserts();
  m_out.Put("  0\nENDSEC\n");
}

void CAamaWriter::WriteHeaderTexts() {
  const std::string lines[] = {
      "STYLE NAME: " + m_styleName,
      "CREATION DATE: " + TimeText("%Y-%m-%d"),
      "CREATION TIME: " + TimeText("%H:%M"),
      "AUTHOR: VANDRO TECHNOLOGY, CHINA",
      "PRODUCT: VANDRO",
      "VERSION: 3.0.1",
      "SAMPLE SIZE: " + PieceSizeName(m_pattern->GetPieceTable().GetCurrentPiece()),
      "UNITS: METRIC",
      "TOLERANCE: 0.01",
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

void CAamaWriter::WriteInserts() {
  std::vector<BlockInsert> sorted = m_inserts;
  std::stable_sort(sorted.begin(), sorted.end(), [](const BlockInsert& a, const BlockInsert& b) { return a.layer < b.layer; });
  for (const BlockInsert& ins : sorted) {
    m_out.Put("  0\nINSERT\n  8\n1\n  2\n%s\n", ins.name.c_str());
    m_out.Put(" 10\n%.4f\n 20\n%.4f\n", ins.x * m_scale, ins.y * m_scale);
  }
}

bool CAamaWriter::WriteRuleFile(const char* path) {
  std::string sizes;
  int count = 0;
  for (int i = 1; i <= m_pattern->GetPieceTable().GetShownPieceCount(); ++i) {
    const int32_t id = m_pattern->GetPieceTable().GetShownPieceId(i);
    if (!m_pattern->GetPieceTable().IsPieceChecked(id)) continue;
    sizes += " " + PieceSizeName(id);
    ++count;
  }
  CDxfOutput rul;
  rul.Put("ANSI/AAMA VERSION: 1.0.0\n");
  rul.Put("AUTHOR: VANDRO TECHNOLOGY, CHINA\n");
  rul.Put("PRODUCT: %s\n", "VANDRO");
  rul.Put("VERSION: 3.0.1\n");
  rul.Put("CREATOIN DATE: %s\n", TimeText("%d-%m-%Y").c_str());
  rul.Put("CREATOIN TIME: %s\n", TimeText("%H:%M").c_str());
  rul.Put("UNITS: METRIC\n");
  rul.Put("GRADE RULE TABLE: %s\n", m_styleName.c_str());
  rul.Put("NUMBER OF SIZES: %d\n", count);
  rul.Put("SIZE LIST:%s\n", sizes.c_str());
  rul.Put("SAMPLE SIZE: %s\n", PieceSizeName(m_pattern->GetPieceTable().GetCurrentPiece()).c_str());
  rul.Put("\n");
  rul.Put("END\n");
  if (!rul.Save(path)) {
    ShowExportMessage(kTextCannotWriteRules);
    return false;
  }
  return true;
}
