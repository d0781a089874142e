// Cut lines (grading type 2): entering, reshaping, moving, copying and deleting the
// lines a piece is spread along, and the cut amounts at places on them. The lines are
// the pattern's special elements; every change goes through its journal.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/Outline.h"
#include "control/ToolController.h"
#include "formula/CommandScript.h"
#include "pattern/ElementPainter.h"
#include "pattern/PatternData.h"
#include "tools/grading/GradingInputs.h"
#include "tools/grading/GradingTexts.h"
#include "tools/grading/GradingTool.h"

namespace {

// Runs one cut line command at a time: the dispatcher at the end builds a short-lived run object
// over the pattern, the controller and the host, and the sub-operation number picks its method.
// Apart from entering and deleting all, the methods find their lines by the number in the tag of
// an input component. Shapes come from the input's points, the script's stored curve or the
// controller's result reference, and travel as x,y pairs. Drawing goes by line number, so the old
// picture is erased before the stored shape changes and the new one drawn afterwards.
constexpr int kMaxLinePoints = 20;  // a cut line's record holds no more
// Serves also as the slack by which a place may lie beyond a segment's end and still count as on
// it.
constexpr float kFlatExtent = 0.01f;  // a segment this flat across the line's axis takes no amount
constexpr int16_t kErase = -4;
constexpr int16_t kOwnColour = 0;
constexpr int16_t kPolylinePrimitive = 8;

// The painter's colour number a line of each kind is entered in.
int32_t EntryColour(int16_t kind) { return kind == 0 ? 3 : kind == 1 ? 6 : 7; }

struct Line {
  std::vector<FPoint> points;
};

// Doubles as the test that a number names a usable line: a failed read, or a count outside 1 to
// 20, answers false and leaves `out` as it was.
bool ReadLine(const CPatternData& data, int32_t number, Line& out) {
  float raw[2 * kMaxLinePoints] = {};
  int16_t count = 0;
  if (data.GetSpecialElementEdit().GetSpecialElementPoints(number, &count, raw) != 0) return false;
  if (count < 1 || count > kMaxLinePoints) return false;
  out.points.resize(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) out.points[static_cast<size_t>(k)] = {raw[2 * k], raw[2 * k + 1]};
  return true;
}

// Gives x and y in turn, so three points make six floats; the calls that take this array are given
// the number of points, not of floats.
std::vector<float> Flat(const std::vector<FPoint>& points) {
  std::vector<float> out;
  for (const FPoint& p : points) {
    out.push_back(p.x);
    out.push_back(p.y);
  }
  return out;
}

// The points of every component of an input, the first point of each.
std::vector<FPoint> InputPoints(const CGeoRef& input) {
  // Components are counted from 1, and one without a first point is left out, so the result can be
  // shorter than the input.
  std::vector<FPoint> out;
  const uint16_t n = CGeometryEngine::GetComponentCount(input);
  for (uint16_t k = 1; k <= n; ++k) {
    FPoint p;
    if (FirstPointOf(InputComponent(input, k), &p)) out.push_back(p);
  }
  return out;
}

// All points of the reference, expanded (a line's two ends, a polyline's points).
std::vector<FPoint> AllPointsOf(const CGeoRef& ref) {
  std::vector<FPoint> out;
  const uint16_t n = CGeometryEngine::GetComponentCount(ref);
  for (uint16_t k = 1; k <= n; ++k) {
    const CGeoRef one = InputComponent(ref, k);
    CExpansion x;
    g_geometry.Expand(one, x);
    if (x.points == nullptr) continue;
    // Kinds other than those below give their first point only, as does a polyline or curve whose
    // expansion carries no counts.
    int count = 1;
    if (x.kind == kGeomLine) count = 2;
    else if ((x.kind == kGeomPolyline || x.kind == kGeomSmoothCurve) && x.counts != nullptr) count = x.CountWord();
    for (int i = 0; i < count && i < kMaxLinePoints; ++i) out.push_back({x.points[2 * i], x.points[2 * i + 1]});
  }
  return out;
}

float Distance(const FPoint& a, const FPoint& b) {
  float d = 0;
  CalcDistance(a, b, &d);
  return d;
}

// Kinds 0 and 1: the place carried across the line at the place's height (kind 0) or
// abscissa (kind 1); the nearest candidate wins.
bool CarryAcross(const std::vector<FPoint>& line, const FPoint& p, bool alongX, FPoint* out) {
  // "Across" is the coordinate the place keeps, "along" the one that is worked out. With `alongX`
  // false the height is kept: for the segment (0,0)-(10,20) and the place (8,5), t is 5/20 = 0.25,
  // the abscissa becomes 0.25 * 10 = 2.5, and the candidate is (2.5,5).
  auto across = [alongX](const FPoint& q) { return alongX ? q.x : q.y; };
  auto along = [alongX](const FPoint& q) { return alongX ? q.y : q.x; };
  bool found = false;
  float best = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const FPoint a = line[i], b = line[i + 1];
    const float ca = across(a), cb = across(b);
    // Such a segment has no single crossing at the kept coordinate, and the division for t below
    // would be by almost zero.
    if (std::fabs(ca - cb) < kFlatExtent) continue;
    const float lo = std::min(ca, cb), hi = std::max(ca, cb);
    const float c = across(p);
    if (c < lo - kFlatExtent || c > hi + kFlatExtent) continue;
    // A segment may run either way, so its ends are sorted by the kept coordinate before a place
    // just outside is snapped to one of them.
    const FPoint& low = ca < cb ? a : b;
    const FPoint& high = ca < cb ? b : a;
    FPoint candidate;
    // Within the slack the end itself is taken, not an extension of the segment: for heights 0 to
    // 20, a place at 20.005 lands on the end at height 20.
    if (c <= lo) {
      candidate = low;
    } else if (c >= hi) {
      candidate = high;
    } else {
      // Uses the ends in drawn order, not lo and hi; a falling segment has both differences
      // negative, and t still lies between 0 and 1.
      const float t = (c - ca) / (cb - ca);
      const float v = along(a) + t * (along(b) - along(a));
      candidate = alongX ? FPoint{c, v} : FPoint{v, c};
    }
    const float d = Distance(candidate, p);
    // Strictly nearer, so of two candidates equally far the earlier segment's stays.
    if (!found || d < best) {
      found = true;
      best = d;
      *out = candidate;
    }
  }
  // False when no segment reaches the place's coordinate; `out` is then untouched.
  return found;
}

// The kind is the one given when the line was entered: 0 keeps the height, 1 the abscissa, 2 takes
// the nearest point of the line. Another kind leaves the place where it is.
bool CarryOntoLine(const std::vector<FPoint>& line, int16_t kind, const FPoint& p, FPoint* out) {
  switch (kind) {
    case 0:
      return CarryAcross(line, p, false, out);
    case 1:
      return CarryAcross(line, p, true, out);
    case 2:
      return FindNearestOnPolyline(p.x, p.y, line.data(), static_cast<int>(line.size()), out) != 0;
    default:
      *out = p;
      return true;
  }
}

// Owns nothing: the controller, pattern and host must outlive it. Host and painter may be null;
// the pattern is then still changed, without the message or the drawing.
class CCutLineRun {
 public:
  CCutLineRun(CToolController& c, CPatternData& data, CGradingHost* host)
      : m_c(c), m_data(data), m_edit(data.GetSpecialElementEdit()), m_host(host) {}

  void Enter(int16_t kind, const CGeoRef& input) {
    const std::vector<FPoint> points = InputPoints(input);
    // A single point makes no line, and is dropped without a message.
    if (points.size() < 2) return;
    // The line's record has room for 20 points: a longer line is refused, not cut.
    if (points.size() > static_cast<size_t>(kMaxLinePoints)) {
      Tell(kTextCutLineTooLong);
      return;
    }
    const std::vector<float> flat = Flat(points);
    const int32_t number = m_edit.AddSpecialElement(kind, flat.data(), static_cast<int16_t>(points.size()));
    // A line that could not be stored is not drawn as if it were.
    if (number == 0) {
      Tell(kTextNoCutLineNumber);
      return;
    }
    CElementPainter* painter = m_c.GetPainter();
    if (painter == nullptr) return;
    // The entry colour is set for this one drawing; the painter's mode and colour are kept here
    // and put back afterwards, or later drawing would go on in the line's colour.
    const int16_t colourMode = painter->GetColourMode();
    const int32_t colour = painter->GetCurrentColour();
    painter->SetColourMode(-1);
    painter->SetCurrentColour(EntryColour(kind));
    const int16_t count = static_cast<int16_t>(points.size());
    painter->DrawPrimitiveByType(kPolylinePrimitive, flat.data(), &count);
    painter->SetColourMode(colourMode);
    painter->SetCurrentColour(colour);
  }

  // The input only names the line; the new shape is curve 0 stored by the running script.
  void Reshape(const CGeoRef& input) {
    if (CGeometryEngine::GetComponentCount(input) == 0) return;
    CCommandScript* script = m_c.GetCurrentScript();
    if (script == nullptr) return;
    int16_t kind = 0, count = 0;
    FPoint* stored = nullptr;
    if (script->CopyStoredCurve(0, &kind, &count, &stored) != 0 || stored == nullptr) return;
    const int n = count;
    // The stored curve is a copy this method must free, on this early return as well as after the
    // points are taken over below.
    if (n < 2 || n > kMaxLinePoints) {
      FreeMem(stored);
      return;
    }
    std::vector<FPoint> points(stored, stored + n);
    FreeMem(stored);
    const int32_t number = TagNumber(InputComponent(input, 1));
    // Read only to make sure the line exists before anything is erased; the old points are not
    // used.
    Line old;
    if (!ReadLine(m_data, number, old)) return;
    Erase(number);
    const std::vector<float> flat = Flat(points);
    m_edit.SetSpecialElementGeometry(number, static_cast<int16_t>(n), flat.data());
    Redraw(number);
  }

  // The two amounts are read once and given to every picked line, the first amount going to the
  // end nearer the pick. On a line from (0,0) to (10,0), a pick at (2,0) gives it to the first
  // point, a pick at (9,0) to the last.
  void EndAmounts(const CGeoRef& input) {
    std::vector<CutAmount> amounts;
    if (!ReadCutAmounts(2, amounts)) return;
    const uint16_t n = CGeometryEngine::GetComponentCount(input);
    for (uint16_t k = 1; k <= n; ++k) {
      const CGeoRef one = InputComponent(input, k);
      const int32_t number = TagNumber(one);
      Line line;
      FPoint pick;
      if (!ReadLine(m_data, number, line) || !PickPlace(one, &pick)) continue;
      const FPoint first = line.points.front(), last = line.points.back();
      // A pick midway gives the second amount to the first point.
      const bool firstNearer = Distance(first, pick) < Distance(last, pick);
      const CutAmount& atFirst = amounts[firstNearer ? 0 : 1];
      const CutAmount& atLast = amounts[firstNearer ? 1 : 0];
      // Cut points 1 and 2 stand for the line's first and last point. A line with a single cut
      // point has just that one set.
      const int cuts = m_edit.GetCutPointCount(number);
      if (cuts >= 1) {
        SetAmount(number, 1, atFirst);
        if (cuts >= 2) SetAmount(number, 2, atLast);
      } else {
        // Added first end, then last, to match the positions the branch above relies on.
        AddAmount(number, first, atFirst);
        AddAmount(number, last, atLast);
      }
      Redraw(number);
    }
  }

  // Sub-operations 6 (each line at its own pick) and 14 (every line at one place).
  void AmountAtPlace(const CGeoRef& lines, const FPoint* common) {
    std::vector<CutAmount> amounts;
    if (!ReadCutAmounts(1, amounts)) return;
    std::set<int32_t> done;
    const uint16_t n = CGeometryEngine::GetComponentCount(lines);
    for (uint16_t k = 1; k <= n; ++k) {
      const CGeoRef one = InputComponent(lines, k);
      const int32_t number = TagNumber(one);
      // The number is noted before the other checks, so a line picked twice is handled at its
      // first pick alone, even if that pick leads to nothing.
      if (!done.insert(number).second) continue;
      FPoint place;
      if (common != nullptr) place = *common;
      else if (!PickPlace(one, &place)) continue;
      Line line;
      if (!ReadLine(m_data, number, line)) continue;
      // The end amounts come first.
      if (m_edit.GetCutPointCount(number) == 0) continue;
      FPoint carried;
      if (!CarryOntoLine(line.points, m_edit.GetSpecialElementTag(number), place, &carried)) continue;
      // A cut point found for the carried place has its amount replaced, so entering an amount
      // there again does not add a second point.
      const int near = m_edit.FindNearestCutPoint(number, carried.x, carried.y);
      if (near > 0) SetAmount(number, near, amounts[0]);
      else AddAmount(number, carried, amounts[0]);
      Redraw(number);
    }
  }

  void ChangeNearest(const CGeoRef& input) {
    std::vector<CutAmount> amounts;
    if (!ReadCutAmounts(1, amounts)) return;
    // Works on exactly one line; with several picked nothing changes. The pick is used as it is,
    // without being carried onto the line.
    if (CGeometryEngine::GetComponentCount(input) != 1) return;
    const CGeoRef one = InputComponent(input, 1);
    const int32_t number = TagNumber(one);
    FPoint pick;
    if (!PickPlace(one, &pick) || m_edit.GetCutPointCount(number) < 1) return;
    const int near = m_edit.FindNearestCutPoint(number, pick.x, pick.y);
    if (near < 1) return;
    Erase(number);
    SetAmount(number, near, amounts[0]);
    Redraw(number);
  }

  void DeleteNearest(const CGeoRef& input) {
    if (CGeometryEngine::GetComponentCount(input) != 1) return;
    const CGeoRef one = InputComponent(input, 1);
    const int32_t number = TagNumber(one);
    FPoint pick;
    if (!PickPlace(one, &pick)) return;
    // Positions count from 1, so this test also covers an answer of 0 for no cut point found.
    const int near = m_edit.FindNearestCutPoint(number, pick.x, pick.y);
    // The end amounts stay.
    if (near <= 2) return;
    Erase(number);
    m_edit.RemoveCutPoint(number, near);
    Redraw(number);
  }

  // Takes the end amounts too; afterwards an amount at a place passes this line over until end
  // amounts are entered again.
  void DeleteAmounts(const CGeoRef& input) {
    if (CGeometryEngine::GetComponentCount(input) != 1) return;
    const int32_t number = TagNumber(InputComponent(input, 1));
    const int n = m_edit.GetCutPointCount(number);
    if (n <= 0) return;
    Erase(number);
    // From the last down, so that a removal cannot shift the positions still to be removed.
    for (int k = n; k >= 1; --k) m_edit.RemoveCutPoint(number, k);
    Redraw(number);
  }

  // Component k of the controller's result reference holds the new shape of the line named by
  // component k of the input. A line that cannot be read or has an unfit shape is passed over, and
  // the rest still go through.
  void MoveOrCopy(const CGeoRef& input, bool copy) {
    if (m_c.m_resultRef.kind == kRefEmpty) return;
    const uint16_t n = CGeometryEngine::GetComponentCount(input);
    for (uint16_t k = 1; k <= n; ++k) {
      const int32_t number = TagNumber(InputComponent(input, k));
      Line line;
      if (!ReadLine(m_data, number, line)) continue;
      const std::vector<FPoint> moved = AllPointsOf(InputComponent(m_c.m_resultRef, k));
      if (moved.size() < 2 || moved.size() > static_cast<size_t>(kMaxLinePoints)) continue;
      const std::vector<float> flat = Flat(moved);
      if (copy) {
        // The copy takes as many points as the line has.
        if (moved.size() != line.points.size()) continue;
        // This call is given no point count, which is why the sizes must agree first. An answer of
        // 0 means no copy was made, so there is nothing to draw.
        const int32_t made = m_edit.CopySpecialElementOnto(number, flat.data());
        if (made != 0) Redraw(made);
      } else {
        Erase(number);
        m_edit.SetSpecialElementGeometry(number, static_cast<int16_t>(moved.size()), flat.data());
        Redraw(number);
      }
    }
  }

  void DeleteLines(const CGeoRef& input) {
    const uint16_t n = CGeometryEngine::GetComponentCount(input);
    for (uint16_t k = 1; k <= n; ++k) {
      const int32_t number = TagNumber(InputComponent(input, k));
      // A line named twice in the input is already gone the second time and is skipped here.
      if (m_edit.FindSpecialElement(number) == nullptr) continue;
      Erase(number);
      m_edit.RemoveSpecialElement(number);
    }
  }

  void DeleteAll() {
    // Has to come before the removal, while the pattern still holds the lines to be drawn over.
    if (m_c.GetPainter() != nullptr) m_data.DrawSpecialElements(m_c.GetPainter(), kErase);
    m_edit.RemoveAllSpecialElements();
  }

 private:
  // Call it before a change: it passes only the number, so what gets erased is the shape stored at
  // that moment.
  void Erase(int32_t number) {
    if (m_c.GetPainter() != nullptr) m_data.DrawSpecialElement(m_c.GetPainter(), number, kErase);
  }
  void Redraw(int32_t number) {
    if (m_c.GetPainter() != nullptr) m_data.DrawSpecialElement(m_c.GetPainter(), number, kOwnColour);
  }
  // A 21st cut point is refused by the pattern data; the command goes on.
  void AddAmount(int32_t number, const FPoint& at, const CutAmount& a) {
    // The copy takes kTextRoom + 1 bytes whatever the text's length, so the amount's text field
    // must be at least that large.
    char name[CutAmount::kTextRoom + 1] = {};
    std::memcpy(name, a.text, sizeof name);
    m_edit.AddCutPoint(number, at.x, at.y, static_cast<int>(a.values.size()), a.values.data(), name);
  }
  void SetAmount(int32_t number, int position, const CutAmount& a) {
    char name[CutAmount::kTextRoom + 1] = {};
    std::memcpy(name, a.text, sizeof name);
    m_edit.SetCutPointValues(number, position, static_cast<int>(a.values.size()), a.values.data(), name);
  }
  void Tell(int32_t text) {
    m_c.Note(GradingText(text));
    if (m_host != nullptr) m_host->ShowMessage(GradingText(text).c_str());
  }

  CToolController& m_c;
  CPatternData& m_data;
  CSpecialElementEdit& m_edit;
  CGradingHost* m_host;
};

}  // namespace

// Returns 0 in every case, also when nothing was done; a refused new line is reported through the
// controller's note and the host's message, not the result.
int16_t CGradingTool::CutLineCommand(CToolController& c, int16_t sub, CGeoRef* refs) {
  CPatternData* data = GradingPattern(c);
  if (data == nullptr || refs == nullptr) return 0;
  CCutLineRun run(c, *data, m_host);
  switch (sub) {
    case 1:
    case 2:
    case 3:
      // Sub-operations 1, 2 and 3 enter lines of kind 0, 1 and 2.
      run.Enter(static_cast<int16_t>(sub - 1), refs[0]);
      break;
    case 4:
      run.Reshape(refs[0]);
      break;
    case 5:
      run.EndAmounts(refs[0]);
      break;
    case 6:
      run.AmountAtPlace(refs[0], nullptr);
      break;
    case 7:
      run.ChangeNearest(refs[0]);
      break;
    case 8:
      run.DeleteNearest(refs[0]);
      break;
    case 9:
      run.DeleteAmounts(refs[0]);
      break;
    case 10:
      // The lowest flag bit of the input decides between moving and copying here, while
      // sub-operation 11 copies regardless.
      run.MoveOrCopy(refs[0], (refs[0].flags & 1) != 0);
      break;
    case 11:
      run.MoveOrCopy(refs[0], true);
      break;
    case 12:
      run.DeleteLines(refs[0]);
      break;
    case 13:
      run.DeleteAll();
      break;
    case 14: {
      FPoint place;
      // The common place is the first point of the second input; without one no line is touched.
      if (FirstPointOf(InputComponent(refs[1], 1), &place)) run.AmountAtPlace(refs[0], &place);
      break;
    }
    default:
      break;
  }
  return 0;
}
