// Group 2, first parameters 1 to 4: the edit, modify and curve-edit tools' operations,
// undo, redo and clearing the pattern, and the value references some operations
// take from their dialog's record. Piece commands (first 5) are in PieceGroup.cpp.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "base/TextTable.h"
#include "commands/CommandGroups.h"
#include "commands/GroupSizes.h"
#include "commands/ValueTexts.h"
#include "control/CommandTool.h"
#include "control/DesignController.h"
#include "control/ToolGeometry.h"
#include "control/ParamBranches.h"
#include "formula/PatternModel.h"
#include "pattern/JournalStep.h"
#include "pattern/PatternHandle.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "pattern/UndoDoor.h"
#include "tools/dimension/DimensionRows.h"
#include "tools/curve/CurveRows.h"
#include "tools/edit/EditRows.h"
#include "tools/modify/ModifyRows.h"

namespace {

constexpr int16_t kClearQuestion = 18041;
constexpr float kResampleStep = 0.05f;

// The value texts of every size joined into one reference: texts[k] for size k.
CGeoRef JoinedTexts(const std::vector<std::string>& texts) {
  CGeoRef joined;
  for (const std::string& t : texts) {
    const CGeoRef text = g_geometry.MakeText(t.c_str(), static_cast<int16_t>(t.size()));
    joined = g_geometry.JoinElements(joined, &text, 1);
  }
  return joined;
}

// The points every kResampleStep along a polyline.
std::vector<FPoint> Resample(const std::vector<FPoint>& line) {
  std::vector<FPoint> out;
  if (line.empty()) return out;
  out.push_back(line.front());
  float carried = 0;
  for (size_t i = 1; i < line.size(); ++i) {
    const FPoint a = line[i - 1], b = line[i];
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    float at = kResampleStep - carried;
    while (at <= length) {
      out.push_back({a.x + (b.x - a.x) * at / length, a.y + (b.y - a.y) * at / length});
      at += kResampleStep;
    }
    carried = length - (at - kResampleStep);
  }
  if (out.size() < 2 || std::hypot(out.back().x - line.back().x, out.back().y - line.back().y) > 1e-4f)
    out.push_back(line.back());
  return out;
}

// A curve's control points, and the trim cell stored after them.
std::vector<FPoint> CurveCells(const CShape& curve, bool withTrim) {
  int16_t type = 0;
  float* points = nullptr;
  void* count = nullptr;
  curve.CopyPoints(&type, &points, &count);
  const int n = count != nullptr ? *static_cast<const int16_t*>(count) : 0;
  std::vector<FPoint> out;
  for (int i = 0; points != nullptr && i < n + (withTrim ? 1 : 0); ++i) out.push_back({points[2 * i], points[2 * i + 1]});
  FreeMem(points);
  FreeMem(count);
  return out;
}
std::vector<FPoint> ControlPoints(const CShape& curve) { return CurveCells(curve, false); }
FPoint TrimCell(const CShape& curve) {
  const std::vector<FPoint> cells = CurveCells(curve, true);
  return cells.empty() ? FPoint{} : cells.back();
}

}  // namespace

namespace {

using R = CommandRows::Row;

// One editing or curve command: the row its record names, and what the group has.
struct EditCall {
  CDesignController& c;
  const CommandTools& tools;
  const CommandRows::CommandRow& named;
  int16_t second;
  CGeoRef* refs;
  // The mode of a row whose lowest second takes `atLow`, its next seconds counting on.
  int16_t Mode(int16_t atLow) const { return static_cast<int16_t>(atLow + (second - named.secondLow)); }
  // The edit tool's operation of the row.
  int16_t Edit() const {
    if (!CToolGroup::Present(c, tools.edit, "edit tool")) return GroupResult::kDone;
    const EditToolRow& row = *BindingOf(named.row, EditRows::kRows);
    return ToolOutcome(row.run(*tools.edit, c, Mode(row.mode), refs));
  }
  // The curve-edit tool's operation of a row (the tool is there: the curve rows check
  // it first).
  int32_t Curve(R row) const {
    const CurveToolRow& bound = *BindingOf(row, CurveRows::kRows);
    return bound.run(*tools.curve, c, Mode(bound.mode), refs);
  }
};

// Undo and redo go through the program's undo door, as the menu item and its
// tool-bar button go.
int16_t UndoOrRedo(EditCall& k) {
  if (CPatternData* data = k.c.GetPatternData()) TakeUndoStep(*data, k.named.row == R::kRedo);
  return GroupResult::kDone;
}

int16_t ClearPattern(EditCall& k) {
  CGroupWindowPort* windows = k.tools.windows;
  if (!CToolGroup::Present(k.c, windows, "pattern window")) return GroupResult::kDone;
  char question[512] = {};
  g_textTable.Query(1, kClearQuestion, question);
  if (!windows->AskYesNo(question)) return GroupResult::kDone;
  windows->ClearPattern();
  k.c.m_symmetryRef = 0;
  windows->RedrawView();
  return GroupResult::kDone;
}

// The match move is carried out by the dimension tool, which kept its state.
int16_t MatchMove(EditCall& k) {
  if (!CToolGroup::Present(k.c, k.tools.dimension, "dimension tool")) return GroupResult::kDone;
  const DimensionToolRow& move = *BindingOf(R::kMatchMove, DimensionRows::kMoveRows);
  return ToolOutcome(move.run(*k.tools.dimension, k.c, move.mode, k.refs));
}

int16_t EditTool(EditCall& k) { return k.Edit(); }

struct EditRow {
  R row;
  int16_t (*run)(EditCall&);
};
constexpr EditRow kEditingRows[] = {
    {R::kUndo, UndoOrRedo},          {R::kRedo, UndoOrRedo},           {R::kMoveElements, EditTool},
    {R::kRotateElements, EditTool},  {R::kFlipElements, EditTool},     {R::kStraightenElements, EditTool},
    {R::kDeleteElements, EditTool},  {R::kClearPattern, ClearPattern}, {R::kMatchMove, MatchMove},
    {R::kStraightenPiece, EditTool}, {R::kMoveByOffsets, EditTool},    {R::kAlignElements, EditTool},
};
static_assert(BindsEveryRow(2, 1, kEditingRows));

}  // namespace

int16_t CEditGroup::RunGroup(CDesignController& c, int16_t first, int16_t second, CGeoRef* refs) {
  const CommandRows::CommandRow* named = NamedRow(c, 2, first, second);
  if (named == nullptr) return GroupResult::kDone;
  if (const EditRow* row = BindingOf(named->row, kEditingRows)) {
    EditCall k{c, m_tools, *named, second, refs};
    return row->run(k);
  }
  if (named->first == CommandRows::RowOf(R::kMoveElementEnd).first) return Modification(c, *named, second, refs);
  if (named->first == CommandRows::RowOf(R::kModifyCurvePoints).first) return Curves(c, *named, second, refs);
  if (named->row == R::kCurveBoard) {
    if (!Present(c, m_tools.curve, "curve-edit tool")) return GroupResult::kDone;
    EditCall k{c, m_tools, *named, second, refs};
    return ToolOutcome(k.Curve(R::kCurveBoard));
  }
  return Pieces(c, *named, second, refs);
}

namespace {

// One modification: the record's row and the modify tool.
struct ModifyCall {
  CDesignController& c;
  CModifyTool& tool;
  const CommandRows::CommandRow& named;
  int16_t second;
  CGeoRef* refs;
};

// The modify tool's operation of the row, by the tool's row table.
int16_t ModifyTool(ModifyCall& k) {
  const ModifyToolRow& row = *BindingOf(k.named.row, ModifyRows::kRows);
  return ToolOutcome(row.run(k.tool, k.c, static_cast<int16_t>(row.mode + (k.second - k.named.secondLow)), k.refs));
}

// A length changed by the length dialog's record: its two texts per size.
int16_t ChangeLength(ModifyCall& mod) {
  CDesignController& c = mod.c;
  CGeoRef* refs = mod.refs;
  CParRecord record(328);
  if (!record.Read(10808)) return GroupResult::kFailed;
  const int16_t s = record.Word(0);
  // The record holds two selectors' texts: a third would be read past its end.
  if (s != 0 && s != 1) {
    c.Note("a length change with selector " + std::to_string(s) + " is refused");
    return GroupResult::kDone;
  }
  const char* bytes = reinterpret_cast<const char*>(record.Bytes().data());
  std::vector<std::string> firsts, seconds;
  {
    CSizeLoop sizes(c);
    for (int k = 0; k < sizes.Count(); ++k) {
      sizes.Enter(k);
      firsts.push_back(ValueText(c, bytes + 6 + 160 * s, 80));
      if (s == 0) seconds.push_back(ValueText(c, bytes + 86, 80));
    }
  }
  refs[0] = JoinedTexts(firsts);
  if (s == 0) refs[1] = JoinedTexts(seconds);
  return ToolOutcome(mod.tool.ChangeLength(c, s, record.Word(2), record.Word(4), refs));
}

// Elements scaled by the zoom and shrink record's method and factors.
int16_t Scale(ModifyCall& mod) {
  CGeoRef* refs = mod.refs;
  CParRecord record(108);
  if (!record.Read(10824)) return GroupResult::kFailed;
  const int16_t m = record.Word(0);
  int16_t code = 2;
  if (m >= 0 && m <= 3) {
    CIntArray list;
    mod.c.GetApplySizes(list);
    refs[1] = ValueCells(record.Float(2 + 4 * static_cast<size_t>(m)), list.GetSize());
    refs[2] = ValueCells(record.Float(22 + 4 * static_cast<size_t>(m)), list.GetSize());
    static constexpr int16_t kCodes[4] = {4, 5, 1, 3};
    code = kCodes[m];
  } else {
    refs[1] = refs[3];
    refs[2] = refs[4];
  }
  return ToolOutcome(mod.tool.ScaleElements(mod.c, code, refs));
}

// A length changed from the element's own texts.
int16_t LengthFromText(ModifyCall& mod) {
  CDesignController& c = mod.c;
  CGeoRef* refs = mod.refs;
  // The element's own texts, "first/second", from an earlier length change. A
  // picked text element gives its text instead (the size's own, else the one
  // picked), since the tag of a pick holds only the element's number, no amount.
  const CGeoRef element = g_geometry.GetComponents(g_geometry.GetComponents(refs[0], 1, 1), 1, 1);
  CPatternData* owner = nullptr;
  int32_t id = 0;
  g_geometry.GetTagPoint(element, &owner, &id);
  const auto textOf = [&](int32_t piece, std::string* out) {
    CShape shape;
    if (id == 0 || !ReadLiveShape(c, PackElementId(GetElementIdNumber(id), piece, 0), shape) ||
        shape.GetType() != kGeomText || shape.GetGeomDataPtr() == nullptr)
      return false;
    const auto* rec = static_cast<const uint8_t*>(shape.GetGeomDataPtr());
    out->assign(reinterpret_cast<const char*>(rec + TextRec::kText),
                RecTextLen(rec, TextRec::kText, TextRec::kMaxText));
    return true;
  };
  std::string picked;
  const bool pickedText =
      c.GetPatternData() != nullptr && textOf(c.GetPatternData()->GetPieceTable().GetCurrentPiece(), &picked);
  refs[2] = refs[1];
  std::vector<std::string> firsts, seconds;
  {
    CSizeLoop sizes(c);
    for (int k = 0; k < sizes.Count(); ++k) {
      const int32_t piece = sizes.Enter(k);
      std::string both;
      if (!pickedText) {
        char tag[256] = {};
        g_geometry.GetTagText(element, tag);
        both.assign(tag, strnlen(tag, sizeof tag));
      } else if (!textOf(piece, &both)) {
        both = picked;
      }
      const size_t cut = both.find('/');
      const std::string a = both.substr(0, cut), b = cut == std::string::npos ? "" : both.substr(cut + 1);
      firsts.push_back(ValueText(c, a.c_str(), a.size()));
      seconds.push_back(ValueText(c, b.c_str(), b.size()));
    }
  }
  refs[0] = JoinedTexts(firsts);
  refs[1] = JoinedTexts(seconds);
  return ToolOutcome(mod.tool.ChangeLength(c, 0, 0, 0, refs));
}

struct ModificationRow {
  R row;
  int16_t (*run)(ModifyCall&);
};
constexpr ModificationRow kModificationRows[] = {
    {R::kMoveElementEnd, ModifyTool},   {R::kStretchWindow, ModifyTool},     {R::kTrim, ModifyTool},
    {R::kTrimBetweenBoundaries, ModifyTool}, {R::kSplitElements, ModifyTool}, {R::kCutAtCrossings, ModifyTool},
    {R::kSharpCorner, ModifyTool},      {R::kChangeLength, ChangeLength},    {R::kFillet, ModifyTool},
    {R::kCurvedCorner, ModifyTool},     {R::kScale, Scale},                  {R::kScaleByPointPairs, ModifyTool},
    {R::kMergeSizeVariants, ModifyTool}, {R::kLengthFromText, LengthFromText},
};
static_assert(BindsEveryRow(2, 2, kModificationRows));

}  // namespace

int16_t CEditGroup::Modification(CDesignController& c, const CommandRows::CommandRow& named, int16_t second,
                                 CGeoRef* refs) {
  if (!Present(c, m_tools.modify, "modify tool")) return GroupResult::kDone;
  ModifyCall k{c, *m_tools.modify, named, second, refs};
  return BindingOf(named.row, kModificationRows)->run(k);
}

namespace {

// A sleeve-cap relation made, and drawn when the view shows the relations.
int16_t SleeveCapRelation(EditCall& k) {
  const int32_t made = k.Curve(R::kSleeveCapRelation);
  if (made == 0 && k.tools.windows != nullptr && k.tools.windows->ShowsSleeveRelation())
    k.Curve(R::kShowSleeveCapRelations);
  return ToolOutcome(made);
}

int16_t CurveTool(EditCall& k) { return ToolOutcome(k.Curve(k.named.row)); }

int16_t CarryCurveToSizes(EditCall& k);

int16_t CurvePoints(EditCall& k);
int16_t CurveLength(EditCall& k);

constexpr EditRow kCurveRows[] = {
    {R::kModifyCurvePoints, CurveTool},      {R::kSimilarCurves, CurveTool},
    {R::kReshapeCurveStart, CurveTool},      {R::kMergeCurves, CurveTool},
    {R::kSquareCurveToLine, CurveTool},      {R::kCurveLibrary, CurveTool},
    {R::kSleeveCapRelation, SleeveCapRelation}, {R::kShowSleeveCapRelations, CurveTool},
    {R::kReleaseSleeveCapRelations, CurveTool}, {R::kCornerMergeCurvesPreviewed, CurveTool},
    {R::kCarryCurveToSizes, CarryCurveToSizes}, {R::kAddCurvePoint, CurvePoints},
    {R::kDeleteCurvePoint, CurvePoints},       {R::kCurveToLength, CurveLength},
    {R::kSmoothCurve, CurvePoints},
};
static_assert(BindsEveryRow(2, 3, kCurveRows));

constexpr float kLengthTaken = 0.01f;
constexpr int32_t kTextNoCurvePicked = 21826, kTextCurveEndsStay = 21827, kTextCurvesDiffer = 21828,
                  kTextLengthNotTaken = 21829;

void Say(CDesignController& c, int32_t number) {
  char text[256] = {};
  g_textTable.Query(1, number, text);
  if (c.GetFramePort() != nullptr) c.GetFramePort()->ShowMessage(text);
}

// The number of the first element among the picks (the points a click leaves beside
// an element name no piece); 0 for none.
int32_t PickedNumber(const CGeoRef& picks) {
  CIntArray ids;
  ElementsOfPicks(picks, ids);
  for (int i = 0; i < ids.GetSize(); ++i)
    if (GetElementIdPiece(ids.GetAt(i)) != 0) return GetElementIdNumber(ids.GetAt(i));
  return 0;
}

// The curve `number` of a size; false when it is no smooth curve there.
bool CurveOf(CDesignController& c, int32_t number, int32_t piece, CShape& shape) {
  return ReadLiveShape(c, PackElementId(number, piece, 0), shape) && shape.GetType() == kGeomSmoothCurve;
}

// Where p lies against a curve's control polygon: the segment nearest to it, the
// fraction along that segment of its foot, and the foot.
struct PolygonPlace {
  size_t segment = 0;
  float t = 0;
  FPoint foot{};
};
PolygonPlace NearestOnPolygon(const std::vector<FPoint>& control, FPoint p) {
  // At least two control points: a segment runs from `segment` to the next.
  const PolylineFoot at = FootOnPolyline(control, p);
  const size_t segment = std::min(at.segment, control.size() - 2);
  const FPoint a = control[segment], b = control[segment + 1];
  const float span = std::hypot(b.x - a.x, b.y - a.y);
  const float t = span > 0 ? std::clamp(std::hypot(at.foot.x - a.x, at.foot.y - a.y) / span, 0.0f, 1.0f) : 0.0f;
  return {segment, t, at.foot};
}

// Add curve point (the click becomes a control point where the control polygon runs
// nearest to it) or delete curve point (the inner control point nearest the click
// goes) or smooth curve (every inner control point drawn a quarter of the way to the
// middle of its neighbours, (previous + 2 own + next) / 4, the ends kept): the same
// change in every size, each size's new point placed on its own polygon as the click
// lies on the shown size's. Sizes whose curve has other control points change none,
// and the command changes nothing.
int16_t CurvePoints(EditCall& k) {
  CDesignController& c = k.c;
  CPatternData* data = c.GetPatternData();
  const int32_t number = PickedNumber(k.refs[0]);
  const int32_t shown = data != nullptr ? data->GetPieceTable().GetCurrentPiece() : 0;
  CShape picked;
  CExpansion click;
  g_geometry.Expand(g_geometry.GetComponents(k.refs[1], 1, 1), click);
  const std::vector<FPoint> control = CurveOf(c, number, shown, picked) ? ControlPoints(picked) : std::vector<FPoint>{};
  const bool smoothing = k.named.row == R::kSmoothCurve;
  if (control.size() < 2 || (!smoothing && !click.HasArrays())) {
    Say(c, kTextNoCurvePicked);
    return GroupResult::kFailed;
  }
  if (smoothing && control.size() < 3) {
    Say(c, kTextCurveEndsStay);
    return GroupResult::kFailed;
  }
  const FPoint p = smoothing ? control.front() : click.First();
  const bool adding = k.named.row == R::kAddCurvePoint;
  const PolygonPlace place = NearestOnPolygon(control, p);
  const FPoint offset{p.x - place.foot.x, p.y - place.foot.y};
  size_t gone = 0;
  if (!adding && !smoothing) {
    float nearest = -1;
    for (size_t i = 0; i < control.size(); ++i) {
      const float d = std::hypot(control[i].x - p.x, control[i].y - p.y);
      if (nearest < 0 || d < nearest) {
        nearest = d;
        gone = i;
      }
    }
    if (gone == 0 || gone + 1 == control.size()) {
      Say(c, kTextCurveEndsStay);
      return GroupResult::kFailed;
    }
  }
  CJournalStep change(data, CJournalStep::Open::kJoin);
  {
    CSizeLoop sizes(c);
    for (int i = 0; i < sizes.Count(); ++i) {
      const int32_t piece = sizes.Enter(i);
      CShape curve;
      std::vector<FPoint> own = CurveOf(c, number, piece, curve) ? ControlPoints(curve) : std::vector<FPoint>{};
      if (own.size() != control.size()) {
        Say(c, kTextCurvesDiffer);
        return GroupResult::kFailed;  // the step takes back the sizes before
      }
      if (smoothing) {
        const std::vector<FPoint> was = own;
        for (size_t j = 1; j + 1 < own.size(); ++j)
          own[j] = {(was[j - 1].x + 2 * was[j].x + was[j + 1].x) / 4, (was[j - 1].y + 2 * was[j].y + was[j + 1].y) / 4};
      } else if (adding) {
        const FPoint a = own[place.segment], b = own[place.segment + 1];
        own.insert(own.begin() + static_cast<std::ptrdiff_t>(place.segment) + 1,
                   FPoint{a.x + (b.x - a.x) * place.t + offset.x, a.y + (b.y - a.y) * place.t + offset.y});
      } else {
        own.erase(own.begin() + static_cast<std::ptrdiff_t>(gone));
      }
      const int16_t count = static_cast<int16_t>(own.size());
      own.push_back(TrimCell(curve));
      if (curve.SetGeometry(kGeomSmoothCurve, reinterpret_cast<const float*>(own.data()), &count) != 0 ||
          data->ModifyElement(piece, PackElementId(number, piece, 0), curve) != 0) {
        Say(c, kTextCurvesDiffer);
        return GroupResult::kFailed;
      }
      sizes.Leave();
    }
  }
  change.Keep();
  if (k.tools.windows != nullptr) k.tools.windows->RedrawView();
  return GroupResult::kDone;
}

// Curve to length (second 25: the typed length) or adjust curve length (26: its
// length and the typed change), size by size with each size's own value of the
// text: the curve's bulge scaled until it has that length, its ends kept. A length
// shorter than the curve's chord, or a curve that cannot be fitted, changes no size.
int16_t CurveLength(EditCall& k) {
  CDesignController& c = k.c;
  CPatternData* data = c.GetPatternData();
  const int32_t number = PickedNumber(k.refs[0]);
  const bool change = k.Mode(0) == 1;
  const CGeoRef& typed = k.refs[change ? 2 : 1];
  CJournalStep step(data, CJournalStep::Open::kJoin);
  bool fitted = number != 0;
  {
    CSizeLoop sizes(c);
    CCommandTool fitter;
    for (int i = 0; i < sizes.Count() && fitted; ++i) {
      const int32_t piece = sizes.Enter(i);
      CShape curve;
      if (!CurveOf(c, number, piece, curve)) {
        fitted = false;
        break;
      }
      const CGeoRef element = g_geometry.MakeElementFromShape(curve);
      // A text typed live serves every size; the history gives one a size.
      const CGeoRef text = CGeometryEngine::GetComponentCount(typed) == sizes.Count() && sizes.Count() > 1
                               ? sizes.Component(typed, i)
                               : typed;
      const float value = g_geometry.EvalTextValue(&c, 6, text);
      const float length = change ? g_geometry.GetLength(element) + value : value;
      const int32_t id = PackElementId(number, piece, 0);
      const std::vector<FPoint> control = ControlPoints(curve);
      const FPoint at = control.empty() ? FPoint{} : control.front();
      fitter.ResmoothCurve(c, g_geometry.MakeTaggedPoint(1, &at, &at, 0, GetPatternHandle(data), id, nullptr), length);
      CShape after;
      fitted = CurveOf(c, number, piece, after) &&
               std::fabs(g_geometry.GetLength(g_geometry.MakeElementFromShape(after)) - length) < kLengthTaken;
      sizes.Leave();
    }
  }
  if (!fitted) {
    Say(c, number == 0 ? kTextNoCurvePicked : kTextLengthNotTaken);
    return GroupResult::kFailed;
  }
  step.Keep();
  if (k.tools.windows != nullptr) k.tools.windows->RedrawView();
  return GroupResult::kDone;
}

// The picked curve's shape carried to the other sizes.
int16_t CarryCurveToSizes(EditCall& k) {
  CDesignController& c = k.c;
  CGeoRef* refs = k.refs;
  CPatternData* data = c.GetPatternData();
  CPatternData* owner = nullptr;
  int32_t id = 0;
  g_geometry.GetTagPoint(g_geometry.GetComponents(refs[0], 1, 1), &owner, &id);
  const int32_t current = data != nullptr ? data->GetPieceTable().GetCurrentPiece() : 0;
  CShape picked;
  if (id == 0 || !ReadLiveShape(c, PackElementId(GetElementIdNumber(id), current, 0), picked) ||
      picked.GetType() != kGeomSmoothCurve)
    return GroupResult::kDone;
  const std::vector<FPoint> control = ControlPoints(picked);
  if (control.size() < 2) return GroupResult::kDone;
  // The smoothing reads the trim cell after the control points.
  const std::vector<FPoint> cells = CurveCells(picked, true);
  std::vector<FPoint> smooth((control.size() - 1) * 8 + 1);
  int count = 0;
  SmoothCurve(3, cells.data(), static_cast<int>(control.size()), smooth.data(), &count);
  smooth.resize(static_cast<size_t>(count));
  const std::vector<FPoint> shape = Resample(smooth);
  {
    CSizeLoop sizes(c);
    // A size that cannot take the course stops the carry; what the sizes before took
    // is taken back, so the sizes stay alike.
    CJournalStep carry(data, CJournalStep::Open::kJoin);
    bool carried = true;
    for (int i = 0; i < sizes.Count(); ++i) {
      const int32_t piece = sizes.Enter(i);
      if (piece == current) continue;
      CShape other;
      const int32_t otherId = PackElementId(GetElementIdNumber(id), piece, 0);
      if (!ReadLiveShape(c, otherId, other) || other.GetType() != kGeomSmoothCurve) {
        carried = false;  // its element is no curve
        break;
      }
      // The course goes from the picked curve's ends onto this size's own ends.
      const std::vector<FPoint> own = ControlPoints(other);
      if (own.size() < 2) {
        carried = false;
        break;
      }
      std::vector<FPoint> fitted = shape;
      if (CCurveEditTool::TransferCurveShape(control.front(), control.back(), own.front(), own.back(), fitted) != 0) {
        carried = false;
        break;
      }
      // The size's curve keeps its own trim cell after the fitted points.
      const int16_t fittedCount = static_cast<int16_t>(fitted.size());
      fitted.push_back(TrimCell(other));
      if (other.SetGeometry(kGeomSmoothCurve, reinterpret_cast<const float*>(fitted.data()), &fittedCount) == 0)
        data->ModifyElement(piece, otherId, other);
      sizes.Leave();
    }
    if (carried) carry.Keep();
  }
  if (k.tools.windows != nullptr) k.tools.windows->RedrawView();
  return GroupResult::kDone;
}

}  // namespace

int16_t CEditGroup::Curves(CDesignController& c, const CommandRows::CommandRow& named, int16_t second, CGeoRef* refs) {
  if (!Present(c, m_tools.curve, "curve-edit tool")) return GroupResult::kDone;
  EditCall k{c, m_tools, named, second, refs};
  return BindingOf(named.row, kCurveRows)->run(k);
}
