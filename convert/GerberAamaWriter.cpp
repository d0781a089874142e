// The Gerber-flavoured AAMA writer: its header texts, point texts and delta rules.
#include "convert/GerberAamaWriter.h"

#include <cstdio>
#include <iterator>
#include <set>
#include <string>

#include "pattern/PatternData.h"
#include "pattern/PatternPoints.h"

namespace {

constexpr float kHeaderStep = 5.5f;
constexpr int kLayerTurn = 2;

CAamaWriter::Flavour GerberFlavour() {
  CAamaWriter::Flavour f;
  f.preparation = 0;
  f.blocksBySize = true;
  f.marksInEveryBlock = true;
  // The import reads a file's boundary back as a piece's only outline; written on the
  // sew layer it would come back as no cut line at all.
  f.loneOutlineIsCut = true;
  f.author = "AUTHOR: VANDRO TECHNOLOGY, GERBER";
  return f;
}

}  // namespace

CGerberAamaWriter::CGerberAamaWriter() : CAamaWriter(GerberFlavour()) {}

void CGerberAamaWriter::WriteEntities() {
  m_dxf.SectionStart("ENTITIES");
  const std::string lines[] = {
      "STYLE NAME: " + m_styleName,
      "CREATION DATE: " + TimeText("%Y-%m-%d"),
      "CREATION TIME: " + TimeText("%H:%M"),
      m_flavour.author,
      "PRODUCT: VANDRO",
      "VERSION: 3.0.1",
      "SAMPLE SIZE: " + PieceSizeName(m_pattern->GetPieceTable().GetCurrentPiece()),
      "GRADE RULE TABLE: " + m_styleName,
      "UNITS: METRIC",
      "TOLERANCE: 0.01",
  };
  WriteHeaderTexts(lines, std::size(lines), kHeaderStep);
  WriteInserts(false);
  m_dxf.SectionEnd();
}

void CGerberAamaWriter::WritePointNumber(float x, float y, int16_t number) {
  // One text, two values: the point's number and its rule table's.
  m_out.Name(0, "TEXT");
  m_out.Group(8, int64_t(kLayerTurn));
  m_out.Coordinate(10, X(x));
  m_out.Coordinate(20, Y(y));
  m_out.Fixed(40, 8.0, 1);
  m_out.Fixed(50, 0.0, 4);
  m_out.Group(1, "# " + std::to_string(number));
  m_out.Group(1, "# " + std::to_string(kRuleTable));
  m_out.Name(7, "STANDARD");
}

void CGerberAamaWriter::WriteRules(CDxfOutput& rul) {
  const int32_t sample = m_pattern->GetPieceTable().GetCurrentPiece();
  const std::vector<int32_t> sizes = RuleSizes();
  const CPatternPoints& points = m_pattern->GetPoints();
  std::set<int32_t> ruled;  // sample points already given their rule
  int rule = 0;
  char pair[64];
  for (const RulePoint& r : GetRulePoints()) {
    const int32_t at = points.FindPointAt(sample, r.x, r.y);
    // A position without a sample point has nothing to be the same as: its own rule.
    if (at >= 0 && !ruled.insert(at).second) continue;
    rul.Line("RULE: DELTA " + std::to_string(++rule));
    std::string line;
    for (const int32_t size : sizes) {
      float dx = 0, dy = 0;
      int32_t mapped = 0;
      float x = 0, y = 0;
      if (at >= 0 && size != sample && points.MapPointToPiece(sample, at, size, &mapped, &x, &y) == 0) {
        dx = (x - r.x) * m_scale;
        dy = (y - r.y) * m_scale;
      }
      std::snprintf(pair, sizeof pair, "    %9.4f,%9.4f", double(dx), double(dy));
      line += pair;
    }
    rul.Line(line);
  }
}
