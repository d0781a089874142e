// Element rules (grading type 3): two amount texts fixed to one element of the current
// piece with the side the pattern maker clicked on, the end the rule starts from and up
// to two reference elements. The graded layer reads them for every size.
#include <algorithm>
#include <cstring>
#include <string>

#include "base/Containers.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/ParFile.h"
#include "control/ToolController.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/PatternGrading.h"
#include "pattern/PieceOutline.h"
#include "pattern/Shape.h"
#include "tools/grading/GradingInputs.h"
#include "tools/grading/GradingTool.h"

namespace {

constexpr int kRecordBytes = 80;
constexpr int kRecords = 2;
constexpr int kWords = 12;
constexpr int kModeWord = 10;
constexpr int16_t kErase = -4;
constexpr int16_t kOwnColour = 0;

}  // namespace

// Reads the two amount texts and the mode from the parameter file. On failure it returns false and
// leaves out unchanged.
bool CGradingTool::ReadElementRuleSettings(ElementRuleSettings* out) {
  char records[kRecords * kRecordBytes] = {};
  int16_t words[kWords] = {};
  if (ReadWriteParFile(1, GradingParPath("$$ElementRule").c_str(), nullptr, 0, records, kRecordBytes, kRecords,
                       words, kWords) == 1)
    return false;
  // A full record carries no terminator of its own.
  const std::string text(records, strnlen(records, kRecordBytes));
  // Only the first comma separates: "1,2,3" gives a = "1" and b = "2,3". Without a comma the whole
  // text is a and b is empty.
  const size_t comma = text.find(',');
  out->a = comma == std::string::npos ? text : text.substr(0, comma);
  out->b = comma == std::string::npos ? "" : text.substr(comma + 1);
  out->mode = words[kModeWord];
  return true;
}

// Sub 5 removes the rules of the elements picked in refs[0], sub 6 removes them all, and other
// values set a rule from refs[3] to refs[6]. The result is 0 on every path, so a refused input
// cannot be told from success by the caller.
int16_t CGradingTool::ElementRuleCommand(CToolController& c, int16_t sub, CGeoRef* refs) {
  CPatternData* data = GradingPattern(c);
  if (data == nullptr || refs == nullptr) return 0;
  CElementPainter* painter = c.GetPainter();
  CPatternGrading& grading = data->GetGrading();
  if (sub == 5) {
    const uint16_t n = CGeometryEngine::GetComponentCount(refs[0]);
    for (uint16_t k = 1; k <= n; ++k) {
      const int32_t number = TagNumber(InputComponent(refs[0], k));
      if (number == 0 || data->GetElementRules().Find(number) == nullptr) continue;
      // The arrow call gets only the element number, so it must run while the rule is still there
      // to be looked up; the rule is removed after it.
      if (painter != nullptr) data->DrawElementRuleArrow(painter, number, kErase);
      grading.RemoveElementRule(number);
    }
    return 0;
  }
  if (sub == 6) {
    if (painter != nullptr) data->DrawElementRuleArrows(painter, kErase);
    grading.RemoveAllElementRules();
    return 0;
  }

  ElementRuleSettings settings;
  if (!ReadElementRuleSettings(&settings)) return 0;
  const CGeoRef picked = InputComponent(refs[3], 1);
  const int32_t number = TagNumber(picked);
  CPatternModel* model = c.GetModel();
  const int32_t piece = data->GetPieceTable().GetCurrentPiece();
  CShape shape;
  // The number is packed with the current piece, so the element is looked up in that piece only.
  if (number == 0 || model->GetElement(PackElementId(number, piece, 0), shape) == 0) return 0;
  const int16_t type = shape.GetType();
  if (type != kGeomLine && type != kGeomArc && type != kGeomSmoothCurve && type != kGeomPolyline) return 0;
  CPointArray polyline;
  if (!ShapeOutlinePoints(shape, &polyline) || polyline.GetSize() < 2) return 0;
  FPoint sidePoint;
  if (!FirstPointOf(InputComponent(refs[4], 1), &sidePoint)) return 0;
  // Anything but 1 from the side test is stored as side 2, including a result for a point on the
  // line itself.
  const int16_t side = PointSideOfPolyline(polyline.GetData(), polyline.GetSize(), sidePoint) == 1 ? 1 : 2;
  // A reference that was not picked stays 0.
  int32_t references[2] = {};
  for (int k = 0; k < 2; ++k) {
    const CGeoRef ref = InputComponent(refs[5 + k], 1);
    if (ref.kind != kRefEmpty) references[k] = TagNumber(ref);
  }
  // Mode 1 keeps end at 0. Mode 2 takes the outline end nearer to the pick: distances of 12 and 30
  // give 1, distances of 30 and 12 give 2. Other modes are refused before a rule is stored.
  int16_t end = 0;
  if (settings.mode == 2) {
    FPoint pick;
    if (!PickPlace(picked, &pick)) return 0;
    float d1 = 0, d2 = 0;
    CalcDistance(polyline[0], pick, &d1);
    CalcDistance(polyline[polyline.GetSize() - 1], pick, &d2);
    // A pick midway counts for the last point.
    end = d1 < d2 ? 1 : 2;
  } else if (settings.mode != 1) {
    return 0;
  }
  // Each text has a slot of 80 bytes, the second starting at byte 80. At most 79 bytes are copied
  // into a zeroed buffer, so a terminator remains; a longer text is cut.
  uint8_t texts[kElementRuleDataSize] = {};
  std::memcpy(texts, settings.a.data(), std::min<size_t>(settings.a.size(), kRecordBytes - 1));
  std::memcpy(texts + kRecordBytes, settings.b.data(), std::min<size_t>(settings.b.size(), kRecordBytes - 1));
  // The rule is stored before its arrow is drawn, since the drawing call receives nothing but the
  // number.
  grading.SetElementRule(number, texts, settings.mode, side, end, references[0], references[1]);
  if (painter != nullptr) data->DrawElementRuleArrow(painter, number, kOwnColour);
  return 0;
}
