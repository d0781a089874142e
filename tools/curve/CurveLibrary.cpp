// The curve library: the picked curves registered as a library entry (".crv") or a
// board curve (".crb") in the Curve folder, and a library entry placed between two
// points. Names typed by the user become file names, so only plain names are taken.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/SmoothCurve.h"
#include "control/ToolController.h"
#include "pattern/PatternData.h"
#include "control/ParamBranches.h"
#include "formula/CurveSet.h"
#include "geometry/CurveTransfer.h"
#include "tools/curve/CurveEditTool.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

namespace {

constexpr int kNameRoom = 256;
constexpr size_t kPlaceRecord = 258;   // the chosen entry's text, then the exit word
constexpr size_t kPlaceExit = 256;
constexpr int16_t kClosedWithOk = 7;
constexpr int32_t kPlaceDialog = 10604;
constexpr int32_t kLengthDialog = 10605;

int32_t GetPiece(CToolController& c) {
  return c.GetPatternData() != nullptr ? c.GetPatternData()->GetPieceTable().GetCurrentPiece() : 0;
}

// The text of the input's first component; empty when it holds none.
std::string TextOf(const CGeoRef& input) {
  char buffer[kNameRoom + 1] = {};
  int16_t length = 0;
  if (input.IsEmpty() || g_geometry.GetText(g_geometry.GetComponents(input, 1, 1), buffer, &length) <= 0) return {};
  buffer[kNameRoom] = 0;
  return std::string(buffer, strnlen(buffer, kNameRoom));
}

// A picked curve's control points with its trim baked in; empty when it is no smooth
// curve after that.
std::vector<FPoint> CurvePoints(const CGeoRef& element) {
  CExpansion x;
  g_geometry.Expand(BakeCurveTrim(element), x);
  const int n = x.CountWord();
  if (x.kind != kGeomSmoothCurve || !x.HasArrays() || n < 2) return {};
  const auto* p = reinterpret_cast<const FPoint*>(x.points);
  return std::vector<FPoint>(p, p + n);
}

// The curve through m points spaced evenly along it, so that every curve of a family
// has the count the file stores for all of them.
std::vector<FPoint> RefitToCount(const std::vector<FPoint>& points, int m) {
  if (static_cast<int>(points.size()) == m) return points;
  std::vector<FPoint> cells = points;
  cells.push_back({0, 0});
  std::vector<FPoint> out =
      DivisionPoints(g_geometry.MakeCurve(&cells[0].x, static_cast<int16_t>(points.size())), m);
  return static_cast<int>(out.size()) == m ? out : std::vector<FPoint>{};
}

// Each curve followed by its (zero) trim cell, as the family keeps them.
std::vector<FPoint> WithTrimCell(std::vector<FPoint> points) {
  points.push_back({0, 0});
  return points;
}

int16_t RegisterFamily(CToolController& c, CGeoRef* refs) {
  const std::string name = TextOf(refs[3]);
  const CGeoRef curves = PickedElements(refs[0]);
  const int n = CGeometryEngine::GetComponentCount(curves);
  if (!IsPlainEntryName(name) || CGeometryEngine::GetComponentCount(refs[1]) != 2 || refs[2].IsEmpty() || n == 0)
    return 0;
  CCurveFamily family;
  if (!ExpandPoint(g_geometry.GetComponents(refs[1], 1, 1), &family.start) ||
      !ExpandPoint(g_geometry.GetComponents(refs[1], 2, 2), &family.end) ||
      !ExpandPoint(g_geometry.GetComponents(refs[2], 1, 1), &family.reference))
    return 0;
  const int32_t piece = GetPiece(c);
  std::vector<std::vector<FPoint>> picked;
  for (int j = 1; j <= n; ++j) {
    std::vector<FPoint> points = CurvePoints(PieceElement(c, curves, 1, j, piece));
    // A pick that is no smooth curve would leave a hole the header still counts.
    if (points.empty()) return 0;
    picked.push_back(std::move(points));
  }
  const int m = static_cast<int>(picked[static_cast<size_t>(n / 2)].size());
  for (std::vector<FPoint>& points : picked) {
    points = RefitToCount(points, m);
    if (points.empty()) return 0;
    family.curves.push_back(WithTrimCell(std::move(points)));
  }
  family.count = static_cast<int16_t>(n);
  family.points = static_cast<int16_t>(m);
  CCurveSet set;
  set.SetStored(std::move(family));
  set.WriteCurveFile(name.c_str(), kCurveFileCrv);
  return 0;
}

int16_t RegisterBoardCurve(CToolController& c, CGeoRef* refs) {
  const std::string name = TextOf(refs[1]);
  if (refs[0].IsEmpty() || !IsPlainEntryName(name)) return 0;
  const int32_t piece = GetPiece(c);
  std::vector<FPoint> points = CurvePoints(PieceElement(c, PickedElements(refs[0]), 1, 1, piece));
  if (points.empty()) return 0;
  const int m = static_cast<int>(points.size());
  std::vector<FPoint> course(static_cast<size_t>((m - 1) * 8 + 1));
  int count = 0;
  const std::vector<FPoint> cells = WithTrimCell(points);
  SmoothCurve(3, cells.data(), m, course.data(), &count);
  if (count < 2) return 0;
  CCurveFamily family;
  family.count = 1;
  family.points = static_cast<int16_t>(m);
  family.start = course.front();
  family.end = course[static_cast<size_t>(count - 1)];
  family.curves.push_back(cells);
  CCurveSet set;
  set.SetStored(std::move(family));
  float box[4] = {};
  set.GetBounds(box, 1);
  CCurveFamily withCentre = set.Stored();
  withCentre.reference = {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
  set.SetStored(std::move(withCentre));
  set.WriteCurveFile(name.c_str(), kCurveFileCrb);
  return 0;
}

// The library entry a placing dialog chose ("$$10604" or "$$10605"); false when the
// dialog was not closed with OK or the entry cannot be read from the Curve folder.
bool ChosenEntry(int32_t dialog, CCurveSet& set) {
  CParRecord record(kPlaceRecord);
  if (!record.Read(dialog) || record.Word(kPlaceExit) != kClosedWithOk) return false;
  const char* text = reinterpret_cast<const char*>(record.Bytes().data());
  std::string name(text, strnlen(text, kPlaceExit));
  // The entry's own name: whatever folder the dialog's text names, the Curve folder.
  const size_t cut = name.find_last_of("\\/");
  if (cut != std::string::npos) name = name.substr(cut + 1);
  return IsPlainEntryName(name) && set.ReadCurveFile(name.c_str(), kCurveFileCrv) == 0;
}

void Insert(CToolController& c, const std::vector<FPoint>& points, int16_t count) {
  if (count < 2 || points.size() < static_cast<size_t>(count)) return;
  const int16_t saved = g_geometry.GetCommitMode();
  g_geometry.SetCommitMode(1);
  g_geometry.AddToPattern(&c, g_geometry.MakeCurve(&points[0].x, count), 0);
  g_geometry.SetCommitMode(saved);
}

int16_t PlaceFamilyCurve(CToolController& c, int16_t type, CGeoRef* refs) {
  CCurveSet set;
  if (!ChosenEntry(type == 13 ? kPlaceDialog : kLengthDialog, set)) return 0;
  CDrawSizeLoop sizes(c, true);
  for (int k = 1; k <= sizes.Count(); ++k) {
    sizes.Enter(k);
    const CGeoRef ends = PieceInput(refs[1], k);
    FPoint a, b;
    if (!ExpandPoint(g_geometry.GetComponents(ends, 1, 1), &a) || !ExpandPoint(g_geometry.GetComponents(ends, 2, 2), &b))
      break;
    std::vector<FPoint> points;
    int16_t count = 0;
    if (type == 13) {
      const float v = g_geometry.EvalTextValue(&c, 6, PieceInput(refs[2], k));
      set.InterpolateCurve(a, b, v, &count, points);
    } else {
      float length = g_geometry.EvalTextValue(&c, 6, PieceInput(refs[2], k));
      float value = g_geometry.EvalTextValue(&c, 6, PieceInput(refs[3], k));
      FPoint g6;
      if (!ExpandPoint(g_geometry.GetComponents(PieceInput(refs[5], k), 1, 1), &g6)) break;
      // The start slides along the guide element (2 along it from its start), or the
      // end towards the guide point.
      FPoint g7 = a;
      const CGeoRef guide = PieceElement(c, PickedElements(PieceInput(refs[6], k)), 1, 1, GetPiece(c));
      const float two = 2.0f;
      if (!guide.IsEmpty()) ExpandPoint(g_geometry.PointAtDistance(guide, &two, g_geometry.GetStartPoint(guide)), &g7);
      set.FitToLength(a, b, &g7, &g6, &value, length, points, &count);
    }
    Insert(c, points, count);
    sizes.Leave();
  }
  return 0;
}

}  // namespace

int16_t CCurveEditTool::CurveLibrary(CToolController& c, int16_t type, CGeoRef* refs) {
  switch (type) {
    case 10: return RegisterFamily(c, refs);
    case 11: return RegisterBoardCurve(c, refs);
    case 13:
    case 14: return PlaceFamilyCurve(c, type, refs);
    default: return 0;
  }
}
