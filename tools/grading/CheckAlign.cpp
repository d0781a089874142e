// Grading type 5, the checks of the graded nest: the alignment of every other size of
// the working size list on the base piece, by a point, a point and a direction, a
// reference point or direction on another layer ("$$14301"), or by the centres of a
// layer's boxes; points added on curves and deleted; the layers a window touches
// hidden. The picks of the alignment sit at the inputs of the script steps that
// "$$14301" leads to: 2 self point, 3 and 4 reference point, 5 and 6 self direction,
// 7 to 10 reference direction.
#include <algorithm>
#include <cmath>
#include <string>
#include <cstring>

#include "base/BoundBox.h"
#include "base/Folders.h"
#include "base/GeomKernel.h"
#include "base/ParFile.h"
#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "formula/Formula.h"
#include "formula/GradingFormula.h"
#include "formula/ParamPatternModel.h"
#include "formula/PatternModel.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "pattern/PatternData.h"
#include "pattern/PatternGrading.h"
#include "pattern/PatternPoints.h"
#include "pattern/PieceElement.h"
#include "pattern/ShapeGroup.h"
#include "pattern/PieceTable.h"
#include "tools/grading/GradingTool.h"
#include "tools/grading/LayerCurvePoints.h"

namespace {

constexpr int16_t kMoveFromTo = 1;
constexpr int16_t kMoveBy = 2;
constexpr int16_t kRotateAbout = 3;
constexpr int16_t kUnknownAlignment = 17;
constexpr int kTagRoom = 256;
constexpr float kDeleteReach = 5.0f;     // how far from the pick a point on a curve is deleted

// The alignment mode of "$$14301": direction 0 point, 1 direction; reference 0 self,
// 1 another layer. false when the file cannot be read.
bool ReadAlignmentMode(int32_t* direction, int32_t* reference) {
  char path[kPathBufferSize];
  BuildFilePath("$$14301", g_folders.Path(CDataFolders::kPar), ".par", path);
  int32_t first = 0;
  uint8_t record[10] = {};
  if (ReadWriteParFile(1, path, &first, 1, record, sizeof record, 1, nullptr, 0) == 1) return false;
  std::memcpy(direction, record + 2, sizeof *direction);
  std::memcpy(reference, record + 6, sizeof *reference);
  return true;
}

float AngleOf(const FPoint& from, const FPoint& to) {
  float a = 0;
  CalcSegmentAngleDeg(from, to, &a);
  return a;
}

FPoint Minus(const FPoint& a, const FPoint& b) { return FPoint{a.x - b.x, a.y - b.y}; }

// The working size and the evaluator's size values as they were, given back on
// every path out.
class WorkingSizeScope {
 public:
  WorkingSizeScope(CToolController& c, CPatternFormula& f) : m_c(c), m_f(f), m_size(g_drawState.GetCurrentSize()) {}
  ~WorkingSizeScope() {
    g_drawState.SetCurrentSize(m_size);
    m_f.LoadSizeValues(m_c.GetModel(), m_size);
  }
  WorkingSizeScope(const WorkingSizeScope&) = delete;
  WorkingSizeScope& operator=(const WorkingSizeScope&) = delete;

 private:
  CToolController& m_c;
  CPatternFormula& m_f;
  int16_t m_size;
};

// The per-size loop: every size of the working size list in turn (its position from
// 1) made the working size with its size values loaded, the base passed over when
// asked; `work` answers false to stop. The working size comes back afterwards.
template <class Work>
void ForEachWorkingSize(CToolController& c, CPatternData& data, CPatternFormula& f, bool skipBase, Work work) {
  const int32_t base = data.GetPieceTable().GetCurrentPiece();
  WorkingSizeScope keep(c, f);
  CIntArray sizes;
  c.GetApplySizes(sizes);
  data.ResetRenumberMap();
  for (int i = 1; i <= sizes.GetSize(); ++i) {
    const int32_t size = sizes.GetAt(i - 1);
    g_drawState.SetCurrentSize(static_cast<int16_t>(size));
    f.LoadSizeValues(c.GetModel(), size);
    if (skipBase && size == base) continue;
    if (!work(i, size)) break;
    data.ResetRenumberMarks();
  }
}

}  // namespace

namespace {

// The box spanned by the first points of the input's last two components.
bool WindowOfInput(const CGeoRef& input, CBoundBox* window) {
  const uint16_t d = CGeometryEngine::GetComponentCount(input);
  if (d < 2) return false;
  FPoint corner[2];
  for (int k = 0; k < 2; ++k) {
    CExpansion x;
    const uint16_t at = static_cast<uint16_t>(d - 1 + k);
    g_geometry.Expand(g_geometry.GetComponents(input, at, at), x);
    if (!x.HasArrays()) return false;
    corner[k] = x.First();
  }
  *window = CBoundBox(std::min(corner[0].x, corner[1].x), std::min(corner[0].y, corner[1].y),
                      std::max(corner[0].x, corner[1].x), std::max(corner[0].y, corner[1].y));
  return true;
}

// The layers of the piece whose layer piece's box meets the window, each once.
CIntArray LayersInWindow(const CPatternData& data, int32_t piece, const CBoundBox& window) {
  CIntArray numbers, out;
  data.GetPieceLayerNumbers(piece, numbers);
  for (int i = 0; i < numbers.GetSize(); ++i) {
    CBoundBox box;
    if (data.GetLayerPieceBounds(piece, numbers.GetAt(i), box) != 0 || !box.Intersects(window)) continue;
    if (out.Find(numbers.GetAt(i)) < 0) out.Add(numbers.GetAt(i));
  }
  return out;
}

}  // namespace

int16_t CGradingTool::CheckAndAlignCommand(CToolController& c, int16_t sub, CGeoRef* refs) {
  CPatternModel* model = c.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr || refs == nullptr) return 0;
  switch (sub) {
    case 1:
      return AlignSizes(c, *data, refs);
    case 2:
      AlignSizeCentres(c, *data, refs[0]);
      return 0;
    case 3:
      GradePointInformation(c, *data);
      return 0;
    case 5:
      AddPointOnCurve(c, *data, refs[0]);
      return 0;
    case 6:
      DeletePointOnCurve(c, *data, refs[0]);
      return 0;
    case 7:
      HideWindowLayers(*data, refs[0]);
      return 0;
    case 8:
      MakeMoveAmountLabels(c, *data, refs[0]);
      return 0;
    case 9:
      DeleteMoveAmountLabels(*data, refs[0]);
      return 0;
    case 10:
      ChangeMoveAmountLabel(*data);
      return 0;
    case 11:
    case 12:
    case 13: {
      CBoundBox window;
      if (WindowOfInput(refs[0], &window))
        LinkWindowOutlines(*data, sub, LayersInWindow(*data, data->GetPieceTable().GetCurrentPiece(), window));
      return 0;
    }
    default:
      return 0;
  }
}

void CGradingTool::HideWindowLayers(CPatternData& data, const CGeoRef& input) {
  CBoundBox window;
  if (!WindowOfInput(input, &window)) return;
  const CIntArray touched = LayersInWindow(data, data.GetPieceTable().GetCurrentPiece(), window);
  int removed = 0;
  for (int i = 0; i < touched.GetSize(); ++i) removed += data.GetWorkingLayers().RemoveValue(touched.GetAt(i));
  if (removed == 0 || m_host == nullptr) return;
  m_host->RedrawLayerList();
  m_host->RedrawView();
}

void CGradingTool::AlignSizeCentres(CToolController& c, CPatternData& data, const CGeoRef& picks) {
  const int32_t base = data.GetPieceTable().GetCurrentPiece();
  const uint16_t picked = CGeometryEngine::GetComponentCount(picks);
  ForEachWorkingSize(c, data, Evaluator(), true, [&](int i, int32_t size) {
    CPatternData* owner = nullptr;
    int32_t id = 0;
    // The size's pick may hold several elements (a click where two meet): the first
    // names the layer.
    const CGeoRef inSize = g_geometry.GetComponents(picks, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    if (i > picked || g_geometry.GetTagPoint(g_geometry.GetComponents(inSize, 1, 1), &owner, &id) == 0) return true;
    const int32_t layer = data.GetElementLayer(GetElementIdPiece(id), id);
    CBoundBox baseBox, sizeBox;
    FPoint to, from;
    // A size without a layer piece on the layer, or an empty box, is passed over.
    if (layer < 1 || data.GetLayerPieceBounds(base, layer, baseBox) != 0 ||
        data.GetLayerPieceBounds(size, layer, sizeBox) != 0 || baseBox.GetCenter(&to) != 0 ||
        sizeBox.GetCenter(&from) != 0)
      return true;
    CIntArray layers;
    layers.Add(layer);
    data.TransformLayers(c.GetPainter(), kMoveFromTo, from, to, size, layers);
    return true;
  });
  if (m_host != nullptr) m_host->RedrawView();
}

bool CGradingTool::AlignedPoint(CToolController& c, const CGeoRef& input, int i, int32_t size, int32_t base,
                                FPoint* inSize, FPoint* inBase, int32_t* layer) {
  const CGeoRef one = g_geometry.GetComponents(input, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
  CExpansion x;
  g_geometry.Expand(g_geometry.GetComponents(one, 1, 1), x);
  if (!x.HasArrays()) return false;
  *inSize = x.First();
  // The same point in the base: its tag evaluated with the base's size values.
  char tag[kTagRoom] = {};
  g_geometry.GetTagText(g_geometry.GetComponents(one, 1, 1), tag);
  tag[kTagRoom - 1] = 0;
  CPatternFormula& f = Evaluator();
  g_drawState.SetCurrentSize(static_cast<int16_t>(base));
  f.LoadSizeValues(c.GetModel(), base);
  bool evaluated = false;
  if (tag[0] != 0) {
    f.EvaluateText(&c, tag, static_cast<int>(std::strlen(tag)), 6);
    evaluated = f.GetLastError() == FormulaError::kNone;
    *inBase = f.GetResultPoint();
  }
  g_drawState.SetCurrentSize(static_cast<int16_t>(size));
  f.LoadSizeValues(c.GetModel(), size);
  if (!evaluated) return false;
  if (layer != nullptr) {
    const auto* param = dynamic_cast<const CParamPatternModel*>(c.GetModel());
    int32_t numbers[2] = {};
    if (param == nullptr || param->ParseElementTag(&c, one, numbers) <= 0) return false;
    *layer = c.GetModel()->GetPatternData()->GetElementLayer(size, numbers[0]);
    if (*layer < 1) return false;
  }
  return true;
}

int16_t CGradingTool::AlignSizes(CToolController& c, CPatternData& data, CGeoRef* refs) {
  int32_t direction = 0, reference = 0;
  if (!ReadAlignmentMode(&direction, &reference)) return kUnknownAlignment;
  if ((direction != 0 && direction != 1) || (reference != 0 && reference != 1)) return kUnknownAlignment;
  const int32_t base = data.GetPieceTable().GetCurrentPiece();
  // The reference modes align the base too (on its own reference).
  ForEachWorkingSize(c, data, Evaluator(), reference == 0, [&](int i, int32_t size) {
    CIntArray layers;
    int32_t moved = 0, other = 0;
    FPoint p, b, p2, b2, q, cq, q2, c2;
    if (reference == 0 && direction == 0) {
      if (!AlignedPoint(c, refs[2], i, size, base, &p, &b, &moved)) return false;
      layers.Add(moved);
      data.TransformLayers(c.GetPainter(), kMoveFromTo, p, b, size, layers);
    } else if (reference == 0) {
      if (!AlignedPoint(c, refs[5], i, size, base, &p, &b, &moved) ||
          !AlignedPoint(c, refs[6], i, size, base, &p2, &b2, nullptr))
        return false;
      layers.Add(moved);
      const FPoint turn{AngleOf(b, b2) - AngleOf(p, p2), 0};
      data.TransformLayers(c.GetPainter(), kRotateAbout, turn, p, size, layers);
      data.TransformLayers(c.GetPainter(), kMoveFromTo, p, b, size, layers);
    } else if (direction == 0) {
      if (!AlignedPoint(c, refs[3], i, size, base, &p, &b, &moved) ||
          !AlignedPoint(c, refs[4], i, size, base, &q, &cq, &other) || other == moved)
        return false;
      layers.Add(moved);
      // P takes the place that keeps its offset from the reference as in the base.
      const FPoint v = Minus(Minus(q, cq), Minus(p, b));
      data.TransformLayers(c.GetPainter(), kMoveBy, v, v, size, layers);
    } else {
      if (!AlignedPoint(c, refs[7], i, size, base, &p, &b, &moved) ||
          !AlignedPoint(c, refs[8], i, size, base, &p2, &b2, nullptr) ||
          !AlignedPoint(c, refs[9], i, size, base, &q, &cq, &other) ||
          !AlignedPoint(c, refs[10], i, size, base, &q2, &c2, nullptr) || other == moved)
        return false;
      layers.Add(moved);
      const float aP = AngleOf(p, p2), aB = AngleOf(b, b2), aQ = AngleOf(q, q2), aC = AngleOf(cq, c2);
      const FPoint turn{size == base ? aQ - aP : (aQ - aC) - (aP - aB), 0};
      data.TransformLayers(c.GetPainter(), kRotateAbout, turn, p, size, layers);
      const FPoint v = Minus(Minus(q, cq), Minus(p, b));
      data.TransformLayers(c.GetPainter(), kMoveBy, v, v, size, layers);
    }
    return true;
  });
  if (m_host != nullptr) m_host->RedrawView();
  return 0;
}

void CGradingTool::AddPointOnCurve(CToolController& c, CPatternData& data, const CGeoRef& pick) {
  const auto* param = dynamic_cast<const CParamPatternModel*>(c.GetModel());
  if (param == nullptr || CGeometryEngine::GetComponentCount(pick) < 1) return;
  const CGeoRef first = g_geometry.GetComponents(pick, 1, 1);
  int32_t numbers[2] = {};
  const int16_t parsed = param->ParseElementTag(&c, first, numbers);
  if (parsed != 1 && parsed != 2) return;
  // At an intersection the second element is the one taken.
  const int32_t element = GetElementIdNumber(parsed == 2 ? numbers[1] : numbers[0]);
  const int32_t base = data.GetPieceTable().GetCurrentPiece();
  const CPieceElement* curve = data.FindPieceElement(base, element);
  if (curve == nullptr || curve->GetType() != kGeomSmoothCurve) return;
  CExpansion x;
  g_geometry.Expand(first, x);
  if (!x.HasArrays()) return;
  const FPoint p = x.First();
  if (!curve->HitTest(p, 0) || data.GetPoints().FindPointAt(base, p.x, p.y) > 0) return;
  data.GetPoints().AddAttachedPoint(p.x, p.y, element);
  if (m_host != nullptr) m_host->RedrawView();
}

void CGradingTool::DeletePointOnCurve(CToolController& /*c*/, CPatternData& data, const CGeoRef& pick) {
  if (CGeometryEngine::GetComponentCount(pick) < 1) return;
  CExpansion x;
  g_geometry.Expand(g_geometry.GetComponents(pick, 1, 1), x);
  if (!x.HasArrays()) return;
  const FPoint p = x.First();
  const CBoundBox window(p.x - kDeleteReach, p.y - kDeleteReach, p.x + kDeleteReach, p.y + kDeleteReach);
  const int32_t base = data.GetPieceTable().GetCurrentPiece();
  CIntArray layers;
  data.GetPieceLayerNumbers(base, layers);
  float best = kDeleteReach;
  int32_t nearest = 0;
  for (int l = 0; l < layers.GetSize(); ++l) {
    CBoundBox box;
    if (data.GetLayerPieceBounds(base, layers.GetAt(l), box) != 0 || !box.Intersects(window)) continue;
    for (const CurvePoint& point : LayerCurvePoints(data, base, layers.GetAt(l))) {
      const float d = std::hypot(point.position.x - p.x, point.position.y - p.y);
      if (d < best) best = d, nearest = point.id;
    }
  }
  // A point with grading stays.
  if (nearest == 0 || data.GetGrading().FindGradePoint(nearest) > 0) return;
  data.GetPoints().RemoveAttachedPoint(nearest);
  if (m_host != nullptr) m_host->RedrawView();
}
