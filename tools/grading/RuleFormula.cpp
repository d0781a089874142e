// Rule formulas: a point-grading operation's template expanded for one point into a
// formula text that names points by their grade points, combined with the point's
// existing move rule where the operation keeps one of its amounts, and stored for the
// chosen pieces; the points between two grade points get proportional rules.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "formula/GradingFormula.h"
#include "formula/PatternModel.h"
#include "pattern/GradeRuleTable.h"
#include "pattern/PatternData.h"
#include "pattern/PatternGrading.h"
#include "pattern/PatternPoints.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceTable.h"
#include "tools/grading/GradingTexts.h"
#include "tools/grading/GradingTool.h"
#include "tools/grading/RuleText.h"

namespace {

constexpr int16_t kRefused = CGradingTool::kNoRule;
// Index into g_sysAttr.m_words. The value 1 there means existing rules are not read, so new
// amounts stand alone, and 1 goes to SetGradeRules as its last argument.
constexpr int16_t kWordSeveralRules = 68;
// Matches the letters A to E that NameGradePoints can replace; raised alone, it would leave a
// letter F in the text.
constexpr size_t kMaxRulePoints = 5;
constexpr int16_t kRuleProportional = 17;
// Each reference put in may bring another; a chain longer than this is a cycle.
constexpr int kMaxSubstitutions = 64;

bool IsMark(char ch) { return ch != 0 && std::strchr("?&%#\\@$", ch) != nullptr; }

std::string Upper(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

bool SameText(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

struct Rule {
  int32_t piece = 0;
  int16_t type = 0;
  std::string text;
};

// The rules of grade point `gp` of the kind whose piece is one of `pieces`.
std::vector<Rule> RulesFor(const CPatternGrading& g, int32_t gp, int16_t kind, const CIntArray& pieces) {
  std::vector<Rule> out;
  const int n = g.GetGradeRuleCount(gp, kind);
  for (int r = 1; r <= n; ++r) {
    Rule rule;
    char text[kGradeRuleTextSize + 1] = {};
    int32_t stamp = 0;
    g.GetGradeRule(gp, kind, r, &rule.piece, &rule.type, text, &stamp);
    rule.text = text;
    if (pieces.Find(rule.piece) >= 0) out.push_back(rule);
  }
  return out;
}

// An empty list counts as alike, since the loop never reaches front(); callers test for empty on
// their own.
bool AllAlike(const std::vector<Rule>& rules) {
  for (const Rule& r : rules)
    if (r.type != rules.front().type || !SameText(r.text, rules.front().text)) return false;
  return true;
}

// A piece with two rules counts once, so the number of chosen pieces less this result is the
// number of pieces without a rule. Rules for pieces 3, 3 and 8 give 2.
int DistinctPieces(const std::vector<Rule>& rules) {
  std::vector<int32_t> seen;
  for (const Rule& r : rules)
    if (std::find(seen.begin(), seen.end(), r.piece) == seen.end()) seen.push_back(r.piece);
  return static_cast<int>(seen.size());
}

// The typed amount combined with the point's move rule `previous`: for operation 4
// the amount's x with the rule's y, for 5 the rule's x with the amount's y. False
// when the rule's argument cannot be read.
bool AddToMoveRule(int16_t op, const std::string& value, std::string previous, std::string* work) {
  // With the value "5,0" and a previous rule ending "(P7,2,6)", operation 4 appends "5,6" and
  // operation 5 with "0,5" appends "2,5". A value without a comma is taken whole, because substr
  // with npos runs to the end.
  if (op == 4) {
    if (ExtractMoveArgument(1, previous) != 0) return false;
    *work += value.substr(0, value.find(',')) + "," + previous;
    return true;
  }
  if (ExtractMoveArgument(0, previous) != 0) return false;
  const size_t comma = value.find(',');
  *work += previous + "," + (comma == std::string::npos ? value : value.substr(comma + 1));
  return true;
}

// The rule's point letters ("PA" to "PE") replaced by their grade points' numbers;
// false for a letter past the points.
bool NameGradePoints(const std::vector<int32_t>& grade, std::string* work) {
  // The result is built apart, so the digits put in are not scanned again. With grade points 12
  // and 7, "PA=f(PA,PB)" becomes "P12=f(P12,P7)".
  std::string named;
  const std::string& w = *work;
  for (size_t i = 0; i < w.size(); ++i) {
    named += w[i];
    if (w[i] != 'P' || i + 1 >= w.size() || w[i + 1] < 'A' || w[i + 1] > 'E') continue;
    const size_t index = static_cast<size_t>(w[i + 1] - 'A');
    if (index >= grade.size()) return false;
    named += std::to_string(grade[index]);
    ++i;
  }
  *work = named;
  return true;
}

}  // namespace

// Returns 0 for an operation without a template and also after a refused formula, so the result
// does not tell whether a rule was stored.
int16_t CGradingTool::ApplyOperationTemplate(CToolController& c, int16_t op, CGeoRef* args, int16_t kind) {
  const char* pattern = GetGradingRuleTemplate(op);
  if (pattern == nullptr) return 0;
  WriteRuleFormula(c, op, pattern, static_cast<int>(std::strlen(pattern)), args, kind);
  return 0;
}

// The template is first expanded with letters, because grade points are looked up or added only
// once the whole template has been accepted. A refusal during expansion therefore adds no grade
// point. No chosen pieces is not a refusal: the call returns 0 and writes nothing.
int16_t CGradingTool::WriteRuleFormula(CToolController& c, int16_t op, const char* pattern, int length,
                                       CGeoRef* args, int16_t kind) {
  CPatternModel* model = c.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr || pattern == nullptr || args == nullptr) return kRefused;
  CIntArray pieces;
  ChosenPieces(*data, kind, pieces);
  if (pieces.GetSize() == 0) return 0;
  CPatternGrading& g = data->GetGrading();
  CElementPainter* painter = c.GetPainter();
  const int16_t several = g_sysAttr.m_words[kWordSeveralRules] == 1 ? int16_t{1} : int16_t{0};

  // In the order of the point marks: the front is the point that gets the rule, the others are its
  // partners. The same point may occur twice.
  std::vector<int32_t> points;
  char letterOf[10] = {};
  std::string work;

  // A point mark's argument joins the point list; its letter, or 0 to refuse.
  auto addPoint = [&](int n) -> char {
    const int32_t number = PickedPointNumber(args[n - 1]);
    if (number == 0 || points.size() >= kMaxRulePoints) return 0;
    points.push_back(number);
    if (points.size() == 1) AddLayerOfPoint(*data, number);
    const char letter = static_cast<char>('A' + points.size() - 1);
    letterOf[n] = letter;
    return letter;
  };
  // The existing rule of the point to grade that a new amount combines with: none
  // (the new value alone), a move rule (type 2 or 30, its text in *text), or refused.
  enum class Prior { kNone, kMove, kRefuse };
  // Looks at the first point, whichever mark asks. If the list is empty or that point is no grade
  // point yet, the answer is kNone and the new amount stands alone.
  auto prior = [&](std::string* text) -> Prior {
    const int32_t r = points.empty() ? -1 : g.FindGradePoint(points.front());
    if (r < 1) return Prior::kNone;
    Rule existing;
    if (kind == 0) {
      char buffer[kGradeRuleTextSize + 1] = {};
      int32_t stamp = 0;
      g.GetGradeRule(r, 0, 1, &existing.piece, &existing.type, buffer, &stamp);
      existing.text = buffer;
    } else {
      const std::vector<Rule> rules = RulesFor(g, r, kind, pieces);
      const int without = pieces.GetSize() - DistinctPieces(rules);
      if (!AllAlike(rules) || (!rules.empty() && without > 1)) {
        Tell(GradePointMessage(r, kTextRulesDiffer));
        return Prior::kRefuse;
      }
      if (rules.empty()) return Prior::kNone;
      existing = rules.front();
    }
    // Types 0 and 1 are replaced without asking; types other than 2 and 30 are replaced only if
    // the user agrees.
    if (existing.type == 0 || existing.type == 1) return Prior::kNone;
    if (existing.type == 2 || existing.type == 30) {
      *text = existing.text;
      return Prior::kMove;
    }
    return Ask(GradePointMessage(r, kTextReplaceOtherRule)) ? Prior::kNone : Prior::kRefuse;
  };

  for (int i = 0; i < length; ++i) {
    const char ch = pattern[i];
    if (!IsMark(ch)) {
      work += ch;
      continue;
    }
    // A mark needs a digit 1 to 9 behind it; the length test comes first so that pattern[i + 1] is
    // not read past the end.
    if (i + 1 >= length || pattern[i + 1] < '1' || pattern[i + 1] > '9') return kRefused;
    const int n = pattern[++i] - '0';
    switch (ch) {
      // Names a point without adding it to the list: the letter comes from an earlier mark with
      // the same digit, and a digit without a letter falls back to A, the first point.
      case '\\':
        if (PickedPointNumber(args[n - 1]) == 0) return kRefused;
        work += 'P';
        work += letterOf[n] != 0 ? letterOf[n] : 'A';
        break;
      case '#': {
        const std::string value = ReadPointRuleSettings().value;
        std::string previous;
        const Prior p = (op == 4 || op == 5) && several == 0 ? prior(&previous) : Prior::kNone;
        if (p == Prior::kRefuse) return kRefused;
        if (p == Prior::kNone) {
          work += value;
        } else if (!AddToMoveRule(op, value, previous, &work)) {
          return kRefused;
        }
        break;
      }
      // Takes x from the new point and keeps the first point's y. With a previous move rule ending
      // "(P7,2,6)" and letter B this appends "X(PB),6", without one "X(PB),0".
      case '@': {
        const char letter = addPoint(n);
        if (letter == 0) return kRefused;
        work += std::string("X(P") + letter + "),";
        std::string previous;
        const Prior p = several == 0 ? prior(&previous) : Prior::kNone;
        if (p == Prior::kRefuse || (p == Prior::kMove && ExtractMoveArgument(1, previous) != 0)) return kRefused;
        work += p == Prior::kMove ? previous : "0";
        break;
      }
      case '$': {
        const char letter = addPoint(n);
        if (letter == 0) return kRefused;
        // A minus in the template before this mark belongs to the Y reference, not to the kept x,
        // so it is taken off and put back after the comma: "-$2" with kept x 2 and letter B gives
        // "2,-Y(PB)".
        const bool minus = !work.empty() && work.back() == '-';
        if (minus) work.pop_back();
        std::string previous;
        const Prior p = several == 0 ? prior(&previous) : Prior::kNone;
        if (p == Prior::kRefuse || (p == Prior::kMove && ExtractMoveArgument(0, previous) != 0)) return kRefused;
        work += (p == Prior::kMove ? previous : "0") + (minus ? ",-" : ",") + "Y(P" + letter + ")";
        break;
      }
      default: {  // ? & %
        const char letter = addPoint(n);
        if (letter == 0) return kRefused;
        work += 'P';
        work += letter;
        break;
      }
    }
    // Reached after marks only; plain characters skip it, and the length test after the numbering
    // covers them.
    if (work.size() > kRuleTextMax) return kRefused;
  }
  if (points.empty()) return kRefused;

  // Grade points, the partners first: each is drawn, and the points between a partner
  // and its neighbours follow it.
  std::vector<int32_t> grade(points.size(), 0);
  // Counting down leaves the point to grade for last. Its between points are not completed here
  // but after its rule is stored.
  for (size_t k = points.size(); k-- > 0;) {
    int32_t gp = g.FindGradePoint(points[k]);
    if (gp < 1) gp = g.AddGradePoint(points[k]);
    if (gp < 1) return kRefused;
    grade[k] = gp;
    // A partner equal to the graded point keeps its number in `grade`, so its letter still
    // resolves, but it is not drawn or completed ahead of the rule.
    if (k > 0 && points[k] == points[0]) continue;
    data->DrawPointLabel(painter, gp, 0);
    if (k > 0) CompleteBetweenPoints(c, gp, kind);
  }
  if (!NameGradePoints(grade, &work) || work.size() > kRuleTextMax) return kRefused;

  int16_t type = op;
  if (op == 4 || op == 5) {
    // A copy, since ExtractMoveArgument cuts it down to one amount. The kept amount decides the
    // type: for operation 4 a y such as "Y(P4)" gives 30, a plain "6" gives 2.
    std::string amount = work;
    if (ExtractMoveArgument(op == 4 ? 1 : 0, amount) != 0) return kRefused;
    type = Upper(amount).find(op == 4 ? "Y(" : "X(") != std::string::npos ? 30 : 2;
  } else if (op >= 31 && op <= 42) {
    type = 30;
  } else if (op >= 51 && op <= 62) {
    if (SubstituteReferenceValues(c, &type, kind, work, several, pieces) != 0) return kRefused;
  }
  g.SetGradeRules(grade[0], kind, pieces, type, work.c_str(), several);
  data->DrawPointLabel(painter, grade[0], 0);
  CompleteBetweenPoints(c, grade[0], kind);
  return 0;
}

// Each round takes out one reference and puts in the matching amount of that point's move rule,
// which may hold references of its own for later rounds. *op becomes 2 only when none is left; on
// refusal `work` may be half changed.
int16_t CGradingTool::SubstituteReferenceValues(CToolController& c, int16_t* op, int16_t kind, std::string& work,
                                                int16_t several, const CIntArray& pieces) {
  CPatternModel* model = c.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr) return kRefused;
  CPatternGrading& g = data->GetGrading();
  for (int round = 0; round < kMaxSubstitutions; ++round) {
    const std::string upper = Upper(work);
    bool x = true;
    size_t at = upper.find("X(");
    if (at == std::string::npos) {
      x = false;
      at = upper.find("Y(");
    }
    if (at == std::string::npos) {
      *op = 2;
      return 0;
    }
    // Position of the first digit after "X(P". For "X(P12)" found at 0, end stops at 5, the
    // closing bracket, and 6 characters are erased. The limit of nine digits below keeps the
    // number within int32_t, so stoi does not throw.
    size_t end = at + 3;
    while (end < work.size() && std::isdigit(static_cast<unsigned char>(work[end])) != 0) ++end;
    if (at + 2 >= work.size() || upper[at + 2] != 'P' || end == at + 3 || end >= work.size() || work[end] != ')' ||
        end - at - 3 > 9)
      return kRefused;
    const int32_t w = std::stoi(work.substr(at + 3, end - at - 3));
    work.erase(at, end - at + 1);

    std::string amount = "0";
    if (several == 0) {
      const std::vector<Rule> rules = RulesFor(g, w, kind, pieces);
      auto refuse = [&]() {
        Tell(GradePointMessage(w, kTextNoCommonReference));
        return kRefused;
      };
      // The reference needs one common amount: each chosen piece must have a rule at that point,
      // and the rules must agree.
      if (rules.empty() || !AllAlike(rules) || DistinctPieces(rules) < pieces.GetSize()) return refuse();
      const Rule& rule = rules.front();
      if (rule.type == 2 || rule.type == 30) {
        amount = rule.text;
        if (ExtractMoveArgument(x ? 0 : 1, amount) != 0) return kRefused;
      } else if (rule.type != 0 && rule.type != 1) {
        // The point being written keeps no empty rule list behind.
        const int32_t own = work.size() > 1 && work[0] == 'P' ? std::atoi(work.c_str() + 1) : 0;
        if (own > 0 && g.GetGradeRuleCount(own, kind) == 0) g.ClearGradeRules(own, kind);
        return refuse();
      }
    }
    // An amount of several terms after a minus is negated whole.
    if (at > 0 && work[at - 1] == '-' && amount.find_first_of("+-*/", 1) != std::string::npos)
      amount = "(" + amount + ")";
    // Inserting "-5" after a minus gives "--5", which NormaliseRuleText turns into "+5" between
    // operands. It handles first occurrences only, so it runs after each insertion.
    work.insert(at, amount);
    NormaliseRuleText(work);
    if (work.size() > kRuleTextMax) return kRefused;
  }
  // A reference is still there after the last round, as when P3 takes X(P5) and P5 takes X(P3).
  return kRefused;
}

// Points between this grade point and a graded neighbour become grade points too, and the call
// repeats for each new one. The recursion ends because points that already are grade points are
// skipped and keep their rules.
void CGradingTool::CompleteBetweenPoints(CToolController& c, int32_t gradePoint, int16_t kind) {
  CPatternModel* model = c.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr) return;
  CIntArray pieces;
  ChosenPieces(*data, kind, pieces);
  if (pieces.GetSize() == 0) return;
  CPatternGrading& g = data->GetGrading();
  const int32_t current = data->GetPieceTable().GetCurrentPiece();
  const int32_t p = g.GetGradePointKey(gradePoint);
  if (p == -1) return;
  CIntArray elements;
  data->GetPoints().GetPointElements(current, p, elements);
  for (int e = 0; e < elements.GetSize(); ++e) {
    const int32_t element = elements.GetAt(e);
    int32_t ends[2] = {0, 0};
    if (data->GetElementLinks(current, element, &ends[0], &ends[1]) != 2) continue;
    int32_t a = 0, b = 0;
    // a stands for ends[0] and b for ends[1] whichever end the given point is, so the formula
    // names the ends in the element's order.
    if (ends[0] == p) {
      a = gradePoint;
      b = g.FindGradePoint(ends[1]);
    } else if (ends[1] == p) {
      a = g.FindGradePoint(ends[0]);
      b = gradePoint;
    } else {
      continue;
    }
    if (a < 1 || b < 1) continue;
    CIntArray on;
    data->GetPoints().GetPointsOfObject(current, element, on);
    const CPieceElement* instance = data->FindPieceElement(current, PackElementId(element, current, 0));
    if (instance != nullptr && instance->GetType() == kGeomSmoothCurve) {
      int32_t* ids = nullptr;
      float* coords = nullptr;
      const int n = data->GetPoints().GetElementAttachedPoints(current, element, &ids, &coords);
      for (int k = 0; k < n; ++k)
        if (on.Find(ids[k]) < 0) on.Add(ids[k]);
      FreeMem(ids);
      FreeMem(coords);
    }
    std::vector<int32_t> made;
    for (int k = 0; k < on.GetSize(); ++k) {
      const int32_t t = on.GetAt(k);
      if (t == ends[0] || t == ends[1] || g.FindGradePoint(t) >= 1) continue;
      CIntArray around;
      data->GetPoints().GetPointElements(current, t, around);
      if (around.GetSize() == 2) {
        bool skip = false;
        for (int j = 0; j < 2; ++j) {
          const CPieceElement* other = data->FindPieceElement(current, PackElementId(around.GetAt(j), current, 0));
          if (other == nullptr || other->GetType() == kGeomPieceInfo) skip = true;
        }
        if (skip) continue;
      }
      const int32_t n = g.AddGradePoint(t);
      if (n < 1) continue;
      // New grade point 9 between 3 and 5 gives "P9=pmr(P9,P3,P5)".
      const std::string text = "P" + std::to_string(n) + "=pmr(P" + std::to_string(n) + ",P" + std::to_string(a) +
                               ",P" + std::to_string(b) + ")";
      g.SetGradeRules(n, kind, pieces, kRuleProportional, text.c_str(), 1);
      data->DrawPointLabel(c.GetPainter(), n, 0);
      made.push_back(n);
    }
    // Runs after the element is done, so the points made on it are tied to a and b before they
    // spread to other elements.
    for (int32_t n : made) CompleteBetweenPoints(c, n, kind);
  }
}
