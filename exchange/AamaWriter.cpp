// The AAMA writer: blocks, piece texts, outlines with grade points, header texts,
// inserts and the rule file.
#include "exchange/AamaWriter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "base/FileStream.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "draw/FlattenShape.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"

namespace {

constexpr float kRuleTolerance = 0.005f;
constexpr int kLayerCut = 1, kLayerTurn = 2, kLayerCurve = 3, kLayerNotch = 4;
// Piece labels: five rows 1.1 text heights apart.
constexpr float kLabelRows = 5, kLabelPitch = 1.1f, kDefaultLabelHeight = 0.8f;
constexpr int kLayerGrade = 5, kLayerGrain = 7, kLayerInternal = 8, kLayerCutMark = 11, kLayerSew = 14;

}  // namespace

CAamaWriter::CAamaWriter() : CAamaWriter(Flavour{}) {}

CAamaWriter::CAamaWriter(const Flavour& flavour) : CExportWriter(flavour.preparation), m_flavour(flavour) {}

namespace {

// Grade points are kept in cells twice the tolerance wide, so a point within the
// tolerance of another lies in the same cell or a neighbour; far-out coordinates share
// the outermost cells, where the exact test still decides.
constexpr double kCellSize = 2.0 * double(kRuleTolerance);
constexpr double kMaxCell = 1.0e15;

int64_t CellOf(double v) { return int64_t(std::clamp(std::floor(v / kCellSize), -kMaxCell, kMaxCell)); }

// The cells, among the neighbours of v's own, that a value within the tolerance of v
// can lie in. The points' test takes the difference in doubles, whose rounding never
// carries a difference of the tolerance or more below it, and rounding is monotone:
// such a value lies between v - tolerance and v + tolerance as the doubles round
// them, and so in the cells of those two bounds or between. Mostly two cells.
void CellsNear(float v, int64_t* first, int64_t* last) {
  const int64_t own = CellOf(double(v));
  *first = std::max(own - 1, CellOf(double(v) - double(kRuleTolerance)));
  *last = std::min(own + 1, CellOf(double(v) + double(kRuleTolerance)));
}

uint64_t CellKey(int64_t cx, int64_t cy) { return uint64_t(cx) * 0x9E3779B97F4A7C15ull ^ uint64_t(cy); }

// The slot a cell's key starts its probe at, in a table of 2^bits slots.
size_t FirstSlot(uint64_t key, size_t mask) {
  key ^= key >> 31;
  key *= 0xBF58476D1CE4E5B9ull;
  return size_t(key ^ (key >> 29)) & mask;
}

constexpr size_t kFirstCellSlots = 1024;

}  // namespace

CAamaWriter::RuleCell& CAamaWriter::RuleCellSlot(uint64_t key) {
  const size_t mask = m_ruleCells.size() - 1;
  for (size_t at = FirstSlot(key, mask);; at = (at + 1) & mask) {
    RuleCell& cell = m_ruleCells[at];
    if (cell.last < 0 || cell.key == key) return cell;
  }
}

int16_t CAamaWriter::AddRulePoint(float x, float y) {
  // Not a number never coincides with anything: such a point is always new.
  const bool finite = std::isfinite(x) && std::isfinite(y);
  if (finite && m_ruleCellsUsed > 0) {
    int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    CellsNear(x, &x0, &x1);
    CellsNear(y, &y0, &y1);
    size_t best = m_rulePoints.size();
    for (int64_t i = x0; i <= x1; ++i)
      for (int64_t k = y0; k <= y1; ++k) {
        const RuleCell& cell = RuleCellSlot(CellKey(i, k));
        for (int32_t at = cell.last; at >= 0; at = m_ruleCellPrevious[size_t(at)]) {
          const RulePoint& r = m_rulePoints[size_t(at)];
          if (size_t(at) < best && PointsCoincide(r.x, r.y, x, y, kRuleTolerance)) best = size_t(at);
        }
      }
    if (best < m_rulePoints.size()) return m_rulePoints[best].number;
  }
  const int16_t number = int16_t(m_rulePoints.size() + 1);
  int32_t previous = -1;
  if (finite) {
    if (2 * (m_ruleCellsUsed + 1) > m_ruleCells.size()) {
      // Grown to twice its length, every cell in use moved to its slot there.
      std::vector<RuleCell> old = std::move(m_ruleCells);
      m_ruleCells.assign(std::max(kFirstCellSlots, 2 * old.size()), RuleCell{});
      for (const RuleCell& cell : old)
        if (cell.last >= 0) RuleCellSlot(cell.key) = cell;
    }
    RuleCell& cell = RuleCellSlot(CellKey(CellOf(x), CellOf(y)));
    if (cell.last < 0) ++m_ruleCellsUsed;
    previous = cell.last;
    cell.key = CellKey(CellOf(x), CellOf(y));
    cell.last = int32_t(m_rulePoints.size());
  }
  m_ruleCellPrevious.push_back(previous);
  m_rulePoints.push_back({number, x, y});
  return number;
}

int16_t CAamaWriter::FindNearestRuleNumber(float x, float y) const {
  int16_t best = -1;
  double bestDistance = 0;
  for (const int16_t n : m_boundaryNumbers) {
    if (n < 1 || size_t(n) > m_rulePoints.size()) continue;
    const RulePoint& r = m_rulePoints[size_t(n - 1)];
    const double d = std::hypot(double(r.x) - x, double(r.y) - y);
    if (best < 0 || d < bestDistance) {
      best = n;
      bestDistance = d;
    }
  }
  return best;
}

bool CAamaWriter::Write(const char* path, CPatternData* pattern) {
  if (pattern == nullptr || path == nullptr) return false;
  Begin(path, pattern);
  m_rulePoints.clear();
  m_ruleCells.clear();
  m_ruleCellsUsed = 0;
  m_ruleCellPrevious.clear();
  m_boundaryNumbers.clear();
  m_boundarySeen.clear();
  CollectPieces(!m_flavour.blocksBySize);
  WriteBlocks();
  WriteEntities();
  // Both files are written and flushed before either replaces its previous file,
  // so a failure at any step leaves both previous files as they were.
  CFileStream dxf, rul;
  if (!FinishInto(dxf, path)) return false;
  std::string rulePath = path;
  const size_t slash = rulePath.find_last_of("/\\");
  const size_t dot = rulePath.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) rulePath.resize(dot);
  rulePath += ".rul";
  if (!WriteRuleFile(rul, rulePath.c_str())) return false;
  CFileStream* const both[] = {&rul, &dxf};
  size_t failed = 0;
  if (CFileStream::CommitSaves(both, 2, &failed)) return true;
  ShowExportMessage(failed == 0 ? kTextCannotWriteRules : kTextCannotWrite);
  return false;
}

void CAamaWriter::WriteBlocks() {
  m_dxf.SectionStart("HEADER");
  m_dxf.SectionEnd();
  WritePieceBlocks();
}

void CAamaWriter::BeginPieceBlock(const CExportPiece& piece) { m_isBase = piece.m_isBase; }

void CAamaWriter::WritePieceTexts(const CExportPiece& piece, const BlockHead& h) {
  const LabelPlace place = LabelPlaceOf(piece, h);
  const float angle = GrainAngle(place.grain0, place.grain1);
  // A piece without piece information has no text height: its labels take the plain
  // file's, instead of all standing in one spot at no height.
  const float t = h.textHeight > 0 ? h.textHeight : kDefaultLabelHeight;
  auto text = [&](const std::string& s, float d) {
    m_dxf.Text(kLayerCut, At(LabelAt(place, d, kLabelRows * kLabelPitch * t)), t * m_scale, angle, s, {1, 4});
  };
  text("PIECE NAME: " + h.pieceName, 1.65f * t);
  if (Marked()) {
    text("ANNOTATION: " + h.annotation, -2.75f * t);
    text("CATEGORY: " + h.category, -1.65f * t);
    text("QUANTITY: " + std::to_string(h.quantity), -0.55f * t);
  }
  text("SIZE: " + h.sizeName, 0.55f * t);
}

bool CAamaWriter::WritePieceGeometry(CExportPiece& piece, const FPoint& grain0, const FPoint& grain1) {
  m_boundaryNumbers.clear();
  m_boundarySeen.clear();
  for (const CPieceElement* s : piece.m_texts)
    if (!WriteShapeText(kLayerInternal, s)) return false;
  CExportVertexArray& chain = m_chain;
  const bool lone = m_flavour.loneOutlineIsCut && piece.m_cutLineIds.GetSize() == 0;
  const CIntArray& cutIds = lone ? piece.m_sewLineIds : piece.m_cutLineIds;
  if (cutIds.GetSize() > 0) {
    if (!AssembleOutline(piece, cutIds, chain)) return false;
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
  if (!lone && piece.m_sewLineIds.GetSize() > 0) {
    if (!AssembleOutline(piece, piece.m_sewLineIds, chain)) return false;
    WriteChain(kLayerSew, chain);
  }
  return true;
}

void CAamaWriter::WriteNumber(int layer, float x, float y, int16_t number) {
  m_dxf.Text(layer, At(x, y), 8, 0, "# " + std::to_string(number), {1, 4});
}

void CAamaWriter::WriteLabelNM(int layer, float x, float y) { m_dxf.Text(layer, At(x, y), 8, 0, "NM", {1, 4}); }

void CAamaWriter::WriteMarkers(const ExportVertex& v, int16_t number) {
  auto notch = [&] {
    m_dxf.Point(kLayerNotch, At(v.x, v.y));
    m_out.Fixed(30, v.depth * m_scale, 2);
    m_out.Group(39, "0.00");
    m_out.Fixed(50, v.angle, 2);
  };
  switch (v.code) {
    case kVertexTurn:
      m_dxf.Point(kLayerTurn, At(v.x, v.y));
      WriteNumber(kLayerTurn, v.x, v.y, number);
      break;
    case kVertexCurve: m_dxf.Point(kLayerCurve, At(v.x, v.y)); break;
    case kVertexNotchTurn:
      notch();
      WriteNumber(kLayerNotch, v.x, v.y, number);
      m_dxf.Point(kLayerTurn, At(v.x, v.y));
      WriteNumber(kLayerTurn, v.x, v.y, number);
      break;
    case kVertexNotchCurve:
      notch();
      m_dxf.Point(kLayerCurve, At(v.x, v.y));
      break;
    default: break;
  }
}

void CAamaWriter::WritePolyline(int layer, bool closed, const CExportVertexArray& vertices) {
  m_dxf.PolylineStart(layer, closed);
  for (const ExportVertex& v : vertices) m_dxf.Vertex(layer, At(v.x, v.y));
  m_dxf.PolylineEnd(layer);
}

void CAamaWriter::WriteChain(int layer, const CExportVertexArray& vertices) {
  WritePolyline(layer, true, vertices);
  if (!Marked()) return;
  // A sew line of a piece without cut line has no numbers to borrow: it numbers its
  // own points.
  const bool ownNumbers = layer == kLayerCut || m_boundaryNumbers.empty() || m_flavour.marksInEveryBlock;
  for (const ExportVertex& v : vertices) {
    int16_t number = 0;
    if (v.code == kVertexTurn || v.code == kVertexNotchTurn) {
      if (ownNumbers) {
        number = AddRulePoint(v.x, v.y);
        if (layer == kLayerCut && m_boundarySeen.insert(number).second) m_boundaryNumbers.push_back(number);
      } else {
        number = FindNearestRuleNumber(v.x, v.y);
      }
    }
    WriteMarkers(v, number);
  }
}

void CAamaWriter::WriteMarkedPolyline(int layer, const CExportLine& line) {
  WritePolyline(layer, false, line.m_vertices);
  if (!Marked()) return;
  if ((layer == kLayerInternal || layer == kLayerCutMark) && !line.m_vertices.empty())
    WriteLabelNM(layer, line.m_vertices[0].x, line.m_vertices[0].y);
  for (const ExportVertex& v : line.m_vertices) {
    const bool numbered = v.code == kVertexTurn || v.code == kVertexNotchTurn;
    WriteMarkers(v, numbered ? AddRulePoint(v.x, v.y) : 0);
  }
}

void CAamaWriter::WriteLine(int layer, float x1, float y1, float x2, float y2) {
  m_dxf.Line(layer, At(x1, y1), At(x2, y2));
  if (!Marked()) return;
  if (layer == kLayerInternal || layer == kLayerCutMark) WriteLabelNM(layer, x1, y1);
  for (const FPoint& p : {FPoint{x1, y1}, FPoint{x2, y2}}) {
    m_dxf.Point(kLayerTurn, At(p));
    WriteNumber(kLayerTurn, p.x, p.y, AddRulePoint(p.x, p.y));
  }
}

void CAamaWriter::WriteGrainLine(const FPoint& a, const FPoint& b) {
  for (int layer : {kLayerGrain, kLayerGrade}) m_dxf.Line(layer, At(a), At(b));
  if (!m_isBase) return;
  for (const FPoint& p : {a, b}) m_dxf.Point(kLayerTurn, At(p));
}

bool CAamaWriter::WritePoint(int layer, const CShape* shape) {
  ShapeGeometry g;
  if (!g.Load(shape)) return false;
  const float x = g.points[0], y = g.points[1];
  m_dxf.Point(layer, At(x, y));
  if (Marked()) WritePointNumber(x, y, AddRulePoint(x, y));
  return true;
}

void CAamaWriter::WritePointNumber(float x, float y, int16_t number) { WriteNumber(kLayerTurn, x, y, number); }

void CAamaWriter::WriteEntities() { WriteNineLineEntities("VANDRO", "0.01", true); }

std::vector<int32_t> CAamaWriter::RuleSizes() const {
  std::vector<int32_t> ids;
  for (int i = 1; i <= m_pattern->GetPieceTable().GetShownPieceCount(); ++i) {
    const int32_t id = m_pattern->GetPieceTable().GetShownPieceId(i);
    if (m_pattern->GetPieceTable().IsPieceChecked(id)) ids.push_back(id);
  }
  return ids;
}

bool CAamaWriter::WriteRuleFile(CFileStream& file, const char* path) {
  std::string sizes;
  const std::vector<int32_t> ids = RuleSizes();
  for (const int32_t id : ids) sizes += " " + PieceSizeName(id);
  const int count = int(ids.size());
  CDxfOutput rul;
  rul.Line("ANSI/AAMA VERSION: 1.0.0");
  rul.Line(m_flavour.author);
  rul.Line("PRODUCT: VANDRO");
  rul.Line("VERSION: 3.0.1");
  rul.Line("CREATOIN DATE: " + TimeText("%d-%m-%Y"));
  rul.Line("CREATOIN TIME: " + TimeText("%H:%M"));
  rul.Line("UNITS: METRIC");
  rul.Line("GRADE RULE TABLE: " + m_styleName);
  rul.Line("NUMBER OF SIZES: " + std::to_string(count));
  rul.Line("SIZE LIST:" + sizes);
  rul.Line("SAMPLE SIZE: " + PieceSizeName(m_pattern->GetPieceTable().GetCurrentPiece()));
  rul.Line("");
  WriteRules(rul);
  rul.Line("END");
  if (!rul.Stage(file, path)) {
    ShowExportMessage(kTextCannotWriteRules);
    return false;
  }
  return true;
}
