// Grading type 1: the point-grading commands. The sub-operation and the option words
// of the point-rule settings choose the operation and its arguments; every picked
// point gets its rule through ApplyOperationTemplate. Also the deletion of one
// point's rule or of all rules, and step grading at the end.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "control/ToolController.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/PatternGrading.h"
#include "pattern/PatternPoints.h"
#include "pattern/PieceDrawing.h"
#include "pattern/PieceTable.h"
#include "tools/grading/GradingTool.h"
#include "tools/grading/GradingTexts.h"

namespace {

// Turns a point-grading command into calls of ApplyOperationTemplate, one for each picked point,
// or into the removal of rules. PointRuleCommand reads the settings, maps the sub-operation and
// its option word to an operation number and an argument list, and runs step grading last.
// SymmetricReference first finds each point's mirrored partner and passes it as an extra input.
// DeleteRule and DeleteAllRules erase what is drawn for the points as well as the rules. The same
// kind, 0 or 1 from the system attributes, goes to all of these.
constexpr int kInputs = 20;
constexpr int16_t kEraseMark = -1;

int16_t GradingKind() { return g_sysAttr.m_words[piece_drawing::kGradingKindWord] == 1 ? int16_t{1} : int16_t{0}; }

// The point's place in the current piece: a numbered point, else an attached point.
bool PointPlace(const CPatternData& data, int32_t number, FPoint* p) {
  const int32_t piece = data.GetPieceTable().GetCurrentPiece();
  int32_t element = 0;
  return data.GetPoints().GetPointCoords(piece, number, &p->x, &p->y) == 0 ||
         data.GetPoints().GetAttachedPoint(piece, number, &p->x, &p->y, &element) == 0;
}

FPoint MirrorAcross(const FPoint& p, const FPoint& a, const FPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // Coinciding axis points define no line, so the point is returned as it is. With a (0,0), b
  // (2,2) and p (1,3), t is 1, the foot (2,2) and the result (3,1).
  if (len2 <= 0) return p;
  const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
  const double fx = a.x + t * dx, fy = a.y + t * dy;
  return FPoint{static_cast<float>(2 * fx - p.x), static_cast<float>(2 * fy - p.y)};
}

}  // namespace

int16_t CGradingTool::PointRuleCommand(CToolController& c, int16_t sub, CGeoRef* refs) {
  CPatternModel* model = c.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr || refs == nullptr) return 0;
  m_layers.RemoveAll();
  const PointRuleSettings settings = ReadPointRuleSettings();
  const int16_t kind = GradingKind();
  const int16_t* w = settings.words;

  // Every point of input `from` graded by `op`; the argument list is the command's
  // inputs with the point at input 0, or (picked) the point and those inputs.
  auto grade = [&](int from, int op, std::initializer_list<int> picked, bool wholeInputs) {
    for (const CGeoRef& point : PickedPoints(refs[from])) {
      CGeoRef args[kInputs];
      if (wholeInputs) {
        std::copy(refs, refs + kInputs, args);
      } else {
        // Starts at 1 because input 0 is reserved for the point: with {5, 6} the arguments are the
        // point, refs[5] and refs[6].
        int k = 1;
        for (int input : picked) args[k++] = refs[input];
      }
      args[0] = point;
      ApplyOperationTemplate(c, static_cast<int16_t>(op), args, kind);
    }
  };
  auto byInputs = [&](int from, int op) { grade(from, op, {}, true); };

  switch (static_cast<uint16_t>(sub)) {
    case 1: byInputs(0, 1); break;
    case 2: byInputs(0, 2); break;
    case 3: byInputs(0, 3); break;
    case 4: {
      // Only the part before the comma decides, and it is compared as text: "0,5" gives operation
      // 5, while "0.0,5" gives operation 4. Without a comma the whole value is compared.
      const std::string x = settings.value.substr(0, settings.value.find(','));
      byInputs(0, x == "0" ? 5 : 4);
      break;
    }
    case 5: byInputs(0, 44); break;
    case 6: byInputs(0, 6); break;
    case 7: grade(3, w[9] + 30, {4}, false); break;
    case 8:
      if (w[5] == 1) grade(3, 18, {5}, false);
      else if (w[5] == 2) grade(3, 43, {8}, false);
      else if (w[5] == 3) grade(3, 8, {11}, false);
      break;
    case 9:
      if (w[1] == 1) grade(3, 9, {5, 6}, false);
      else if (w[1] == 2) grade(3, 10, {7, 8}, false);
      else if (w[1] == 3) grade(3, 11, {9, 10}, false);
      break;
    case 10: case 11: case 13: case 14: case 16: case 18: case 21:
      byInputs(0, sub);
      break;
    case 12: byInputs(0, 14); break;
    case 15: byInputs(0, 15); break;
    case 17: byInputs(0, 17); break;
    case 19:
      if (w[4] == 1) grade(3, 25, {5, 6, 7}, false);
      else if (w[4] == 2) grade(3, 19, {10, 11}, false);
      break;
    case 20:
      if (w[6] == 1) grade(3, 20, {5}, false);
      else if (w[6] == 2) grade(3, 21, {8}, false);
      break;
    case 22:
      if (w[7] == 1) grade(3, 22, {5, 6}, false);
      else if (w[7] == 2) grade(3, 23, {7, 8}, false);
      else if (w[7] == 3) grade(3, 26, {11, 12}, false);
      break;
    case 23:
      // Options 1 to 4 pick operations 27 to 30 with input 5, 8, 11 or 14; option 3 gives
      // operation 29 and input 5 + 3 * 2 = 11. Any other value grades no point, though step
      // grading still runs.
      if (w[8] >= 1 && w[8] <= 4) grade(3, 26 + w[8], {5 + 3 * (w[8] - 1)}, false);
      break;
    case 24: byInputs(1, 24); break;
    case 25: DeleteRule(c, *data, refs[0], kind); break;
    case 26:
      if (DeleteAllRules(c, *data, kind) != 0) return 0;  // answered No: no step grading
      break;
    case 27:
    case 28:
    case 29:
      if (SymmetricReference(c, *data, sub, refs, kind) != 0) return 1;
      break;
    default:
      break;
  }
  RunStepGrading(c);
  return 0;
}

// Returns 1 if a reference point has no place, before any point is graded, and the command then
// skips step grading. A picked point with no place, or with no point at its mirrored position, is
// passed over.
int16_t CGradingTool::SymmetricReference(CToolController& c, CPatternData& data, int16_t sub, CGeoRef* refs,
                                         int16_t kind) {
  const int32_t current = data.GetPieceTable().GetCurrentPiece();
  FPoint a, b;
  if (!PointPlace(data, PickedPointNumber(refs[1]), &a)) return 1;
  if (sub == 29) {
    if (!PointPlace(data, PickedPointNumber(refs[2]), &b)) return 1;
    // refs[1] is taken by the partner in the loop, so the two axis points move up to 2 and 3. Both
    // are saved first, as writing refs[2] would otherwise lose the second.
    const CGeoRef first = refs[1], second = refs[2];
    refs[2] = first;
    refs[3] = second;
  }
  const int16_t op = sub == 27 ? 32 : sub == 28 ? 33 : 44;
  for (const CGeoRef& point : PickedPoints(refs[0])) {
    FPoint p;
    if (!PointPlace(data, PickedPointNumber(point), &p)) continue;
    // Sub-operation 27 mirrors in x about a, 28 in y, and 29 across the line through a and b. For
    // 27 with a.x = 10, p.x = 4 becomes 16.
    FPoint m = sub == 27 ? FPoint{2 * a.x - p.x, p.y} : sub == 28 ? FPoint{p.x, 2 * a.y - p.y} : MirrorAcross(p, a, b);
    const int32_t partner = data.GetPoints().FindPointAt(current, m.x, m.y);
    FPoint q;
    if (partner < 0 || !PointPlace(data, partner, &q)) continue;
    char tag[80] = {};
    refs[1] = g_geometry.MakeTaggedPoint(1, &q, &q, 0, -1, partner, tag);
    CGeoRef args[kInputs];
    std::copy(refs, refs + kInputs, args);
    args[0] = point;
    ApplyOperationTemplate(c, op, args, kind);
  }
  return 0;
}

int16_t CGradingTool::DeleteRule(CToolController& c, CPatternData& data, CGeoRef points, int16_t kind) {
  CPatternGrading& grading = data.GetGrading();
  CElementPainter* painter = c.GetPainter();
  const int32_t current = data.GetPieceTable().GetCurrentPiece();
  for (const CGeoRef& one : PickedPoints(points)) {
    const int32_t point = PickedPointNumber(one);
    const int32_t gp = grading.FindGradePoint(point);
    if (gp < 1) continue;
    if (gp == grading.GetGradePointCount()) {
      // The grade points just before the last that keep no rule of this kind go with it.
      int j = 0;
      // Counts the run of grade points right below the last one that hold no rule of this kind.
      // With the last at 7, none at 6 and 5 and a rule at 4, j is 2 and points 7, 6 and 5 are
      // collected.
      for (int k = gp - 1; k >= 1 && grading.GetGradeRuleCount(k, kind) == 0; --k) ++j;
      std::vector<int32_t> collected;
      for (int k = gp; k >= gp - j; --k) {
        float x = 0, y = 0;
        grading.GetGradePointCoords(k, &x, &y);
        const int32_t at = data.GetPoints().FindPointAt(current, x, y);
        const int32_t key = at >= 0 ? at : grading.GetGradePointKey(k);
        if (std::find(collected.begin(), collected.end(), key) == collected.end()) collected.push_back(key);
      }
      // The keys are gathered before this call because the grade points may be gone after it; then
      // only labels whose key no longer finds a grade point are erased.
      grading.ClearGradeRules(gp, kind);
      for (int32_t key : collected)
        if (grading.FindGradePoint(key) < 1) data.DrawPointLabel(painter, key, kEraseMark);
    } else {
      grading.ClearGradeRules(gp, kind);
      data.DrawPointLabel(painter, point, kEraseMark);
    }
    AddLayerOfPoint(data, point);
  }
  return 0;
}

int16_t CGradingTool::DeleteAllRules(CToolController& c, CPatternData& data, int16_t kind) {
  // The question comes before any change, so a No leaves rules and drawing alone. The marks are
  // erased while the rules are still there, and only then are the rules removed.
  if (!Ask(GradingText(kTextDeleteAllRules))) return 1;
  data.DrawGradePoints(c.GetPainter(), kEraseMark);
  data.GetGrading().RemoveAllGradeRules(kind);
  if (m_host != nullptr) m_host->RedrawView();
  return 0;
}
