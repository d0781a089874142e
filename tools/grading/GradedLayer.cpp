// Grading type 4: graded layers. The content of chosen layers of each base piece is
// copied into its target pieces and moved there with the grading the pattern holds:
// the cut lines crossing the layer, the point rules of its grade points, the rebuild
// of its elements from their moved points (marks measured again along their hosts)
// and, in grading kind 0, the element rules of its elements. The pieces graded are listed in
// "$$GrdedLayer" for the design controller's later regrading.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/BoundBox.h"
#include "base/ByteSpan.h"
#include "base/Folders.h"
#include "base/Memory.h"
#include "base/ParFile.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "formula/GradingFormula.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "tools/grading/GradingTexts.h"
#include "tools/grading/GradingTool.h"

namespace {

constexpr int16_t kWordCutLines = 65;
constexpr int16_t kWordPointRules = 66;
constexpr int16_t kWordFreshCopy = 67;
constexpr int16_t kWordKind = 69;
constexpr float kFixedPointMargin = 0.1f;
constexpr int16_t kGradingModeLayers = 2;
constexpr int16_t kGradingModePlain = 1;

bool WordOn(int16_t word) { return g_sysAttr.m_words[word] == 1; }

// While the passes run, the pattern data leaves the attached points of a replaced
// curve alone (it reads its first size value as the switch). The value the pattern
// holds comes back on every path out, so no stored value is lost and no stopped pass
// leaves the switch on.
class GradingRunScope {
 public:
  explicit GradingRunScope(CPatternData& data) : m_value(data.GetDesignInfo().m_sizeValues[0]), m_data(data) {
    m_data.GetDesignInfo().m_sizeValues[0] = 1.0f;
  }
  ~GradingRunScope() { m_data.GetDesignInfo().m_sizeValues[0] = m_value; }
  GradingRunScope(const GradingRunScope&) = delete;
  GradingRunScope& operator=(const GradingRunScope&) = delete;

 private:
  float m_value;
  CPatternData& m_data;
};

std::vector<int32_t> MainPieces(const CPatternData& data) {
  int32_t* ids = nullptr;
  const int n = data.GetPieceTable().GetMainPieceIds(&ids);
  std::vector<int32_t> out(ids, ids + std::max(n, 0));
  FreeMem(ids);
  return out;
}

// The size pieces of a main piece (the entries whose parent it is), in table order.
std::vector<int32_t> SizePieces(const CPatternData& data, int32_t base) {
  std::vector<int32_t> out;
  const CPieceTable& table = data.GetPieceTable();
  for (int position = 1; position <= table.GetPieceCount(); ++position) {
    const int32_t id = table.GetPieceIdAt(position);
    if (id > 0 && id != base && table.GetPieceParent(id) == base) out.push_back(id);
  }
  return out;
}

// The first point of an input's component; false when it has none.
bool FirstPointOf(const CGeoRef& component, FPoint* out) {
  CExpansion x;
  g_geometry.Expand(component, x);
  if (!x.HasArrays()) return false;
  *out = x.First();
  return true;
}

bool PassesFilter(const CIntArray& filter, int32_t piece) { return filter.GetSize() == 0 || filter.Find(piece) >= 0; }

void AddOnce(CIntArray& list, int32_t value) {
  if (list.Find(value) < 0) list.Add(value);
}

}  // namespace

CPatternFormula& CGradingTool::Evaluator() const { return m_formula != nullptr ? *m_formula : g_patternFormula; }

bool CGradingTool::FixedPointOfLayers(const CPatternData& data, const CIntArray& layers) {
  const int32_t current = data.GetPieceTable().GetCurrentPiece();
  bool found = false;
  for (int i = 0; i < layers.GetSize(); ++i) {
    CBoundBox box;
    if (data.GetLayerPieceBounds(current, layers.GetAt(i), box) != 0) continue;
    const float x = std::min(box.xmin, box.xmax) - kFixedPointMargin;
    const float y = std::min(box.ymin, box.ymax) - kFixedPointMargin;
    if (!found) m_fixedPoint = FPoint{x, y};
    m_fixedPoint.x = std::min(m_fixedPoint.x, x);
    m_fixedPoint.y = std::min(m_fixedPoint.y, y);
    found = true;
  }
  return found;
}

int16_t CGradingTool::GradeLayerCommand(CToolController& c, int16_t sub, CGeoRef* refs) {
  CPatternModel* model = c.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr) return 0;
  CPatternFormula& f = Evaluator();
  if (sub == 2) {
    f.SetGradingMode(kGradingModeLayers);
    GradeLayers(c, CIntArray{}, nullptr);
    f.SetGradingMode(kGradingModePlain);
    if (m_host != nullptr) m_host->PostRefresh();
    return 0;
  }
  if (sub != 3 || refs == nullptr) return 0;
  // The window's corners are the last two points of the first input.
  const uint16_t d = CGeometryEngine::GetComponentCount(refs[0]);
  if (d < 2) return 0;
  FPoint corner[2];
  for (int k = 0; k < 2; ++k) {
    const uint16_t at = static_cast<uint16_t>(d - 1 + k);
    if (!FirstPointOf(g_geometry.GetComponents(refs[0], at, at), &corner[k])) return 0;
  }
  FPoint fixedPoint;
  if (CGeometryEngine::GetComponentCount(refs[1]) < 1 || !FirstPointOf(g_geometry.GetComponents(refs[1], 1, 1), &fixedPoint))
    return 0;
  const float window[4] = {std::min(corner[0].x, corner[1].x), std::min(corner[0].y, corner[1].y),
                           std::max(corner[0].x, corner[1].x), std::max(corner[0].y, corner[1].y)};
  m_fixedPoint = fixedPoint;

  // The shown layers whose layer piece of the current piece meets the window; an
  // edge that only touches it counts.
  const int32_t current = data->GetPieceTable().GetCurrentPiece();
  CIntArray numbers, layers;
  data->GetPieceLayerNumbers(current, numbers);
  const CBoundBox windowBox(window[0], window[1], window[2], window[3]);
  for (int i = 0; i < numbers.GetSize(); ++i) {
    const int32_t layer = numbers.GetAt(i);
    CBoundBox box;
    if (data->GetLayerPieceBounds(current, layer, box) != 0) continue;
    if (data->GetWorkingLayers().Find(layer) < 0 || !box.Intersects(windowBox)) continue;
    AddOnce(layers, layer);
  }
  if (layers.GetSize() == 0) return 0;
  f.SetGradingMode(kGradingModeLayers);
  GradeLayers(c, layers, window);
  f.SetGradingMode(kGradingModePlain);
  if (m_host != nullptr) m_host->PostRefresh();
  return 0;
}

void CGradingTool::GradeTarget(CToolController& c, CPatternData& data, const CIntArray& layers, int32_t target) {
  CPatternFormula& f = Evaluator();
  const int32_t current = data.GetPieceTable().GetCurrentPiece();
  m_marks.RemoveAll();
  if (WordOn(kWordFreshCopy))
    for (int i = 0; i < layers.GetSize(); ++i) data.RemovePieceFromLayer(target, layers.GetAt(i));
  // A layer where the target still holds content of its own keeps it as the start.
  for (int i = 0; i < layers.GetSize(); ++i) data.CopyLayerToPiece(layers.GetAt(i), current, target);
  f.BindGrading(&c, target);
  if (WordOn(kWordCutLines)) {
    f.LoadValueTable(&c, target, 1);
    SpreadLayerByCutLines(c, layers, target);
  }
  if (WordOn(kWordPointRules)) {
    f.LoadValueTable(&c, target, 3);
    ApplyLayerPointRules(c, layers, target);
  }
  RebuildLayerElements(c, layers, target);
  f.LoadValueTable(&c, target, 2);
  UpdateLayerMarks(c, target);
  ApplyLayerElementRules(c, layers, target);
}

int16_t CGradingTool::GradeLayers(CToolController& c, const CIntArray& given, const float* window) {
  CPatternModel* model = c.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr) return 0;
  CPatternFormula& f = Evaluator();
  GradingRunScope run(*data);
  const CIntArray filter = data->GetExtraIds();
  const int16_t kind = g_sysAttr.m_words[kWordKind] == 1 ? int16_t{1} : int16_t{0};
  m_moves.Clear();
  f.GetChangedElements().RemoveAll();
  f.ClearMissingPoints();
  m_missingPoints.clear();
  std::vector<int32_t> graded;
  f.BuildNamedValueTable(&c);

  CPieceTable& table = data->GetPieceTable();
  const int32_t current = table.GetCurrentPiece();
  CIntArray layers = given;
  bool anyLayerPiece = true;
  if (layers.GetSize() == 0) {
    CIntArray numbers;
    data->GetPieceLayerNumbers(current, numbers);
    for (int i = 0; i < numbers.GetSize(); ++i)
      if (data->GetWorkingLayers().Find(numbers.GetAt(i)) >= 0) AddOnce(layers, numbers.GetAt(i));
    anyLayerPiece = FixedPointOfLayers(*data, layers);
  } else if (window == nullptr) {
    // Step grading hands its layers without a fixed point: the lower-corner rule.
    FixedPointOfLayers(*data, layers);
  }

  if (kind == 0) {
    f.SetGradingBasePiece(current);
    if (WordOn(kWordCutLines)) {
      if (window != nullptr) CollectCutZonesInWindow(c, layers, window);
      else CollectCutZones(c, layers);
    }
    if (anyLayerPiece || filter.GetSize() != 0)
      for (int32_t target : MainPieces(*data)) {
        if (target == current || !PassesFilter(filter, target)) continue;
        GradeTarget(c, *data, layers, target);
        graded.push_back(target);
      }
  } else {
    int sizes = 0, baseSize = 0;
    table.GetSizeRange(&sizes, &baseSize);
    if (sizes >= 1) {
      for (int32_t base : MainPieces(*data)) {
        f.SetGradingBasePiece(base);
        for (int32_t target : SizePieces(*data, base)) {
          if (!PassesFilter(filter, target)) continue;
          m_marks.RemoveAll();
          for (int i = 0; i < layers.GetSize(); ++i) data->RemovePieceFromLayer(target, layers.GetAt(i));
          for (int i = 0; i < layers.GetSize(); ++i) data->CopyLayerToPiece(layers.GetAt(i), base, target);
          // The passes read the base as the current piece.
          table.SetCurrentPiece(base);
          f.BindGrading(&c, target);
          f.LoadValueTable(&c, target, 3);
          ApplyLayerPointRules(c, layers, target);
          // The mark update runs before the rebuild here, over the marks of no
          // rebuild yet: kind 1 measures no mark again.
          UpdateLayerMarks(c, target);
          RebuildLayerElements(c, layers, target);
          table.SetCurrentPiece(current);
          graded.push_back(target);
        }
      }
    }
  }
  FreeCutZones();
  WriteGradedPieceList(graded);
  TellMissingPoints();
  return 0;
}

void CGradingTool::NoteMissingPoints(size_t before, const char* ruleText) {
  const auto& missing = Evaluator().GetMissingPoints();
  for (size_t k = before; k < missing.size(); ++k) {
    const std::pair<std::string, int32_t> note{ruleText, missing[k].point};
    if (std::find(m_missingPoints.begin(), m_missingPoints.end(), note) == m_missingPoints.end())
      m_missingPoints.push_back(note);
  }
}

void CGradingTool::TellMissingPoints() {
  // A rule naming a point the pattern lacks grades it as (0, 0), as rules always
  // have; the user learns which rule and point.
  // One message for the run, a line per rule and point.
  const std::string format = GradingText(kTextMissingPoint);
  std::string lines;
  for (const auto& [text, point] : m_missingPoints) {
    char line[512];
    std::snprintf(line, sizeof line, format.c_str(), text.c_str(), static_cast<int>(point));
    lines += (lines.empty() ? "" : "\n") + std::string(line);
  }
  if (!lines.empty()) Tell(lines);
  m_missingPoints.clear();
}

bool CGradingTool::WriteGradedPieceList(const std::vector<int32_t>& ids) {
  char path[kPathBufferSize];
  BuildFilePath("$$GrdedLayer", g_folders.Path(CDataFolders::kPar), ".par", path);
  CByteWriter bytes(4 + 4 * ids.size());
  bytes.WriteI32(static_cast<int32_t>(ids.size()));
  for (int32_t id : ids) bytes.WriteI32(id);
  return SaveBytes(path, bytes);
}
