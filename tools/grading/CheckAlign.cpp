// Grading type 5, the checks of the graded nest: so far the alignment of every other
// size of the working size list on the base piece by the centres of a layer's boxes.
#include <string>

#include "base/BoundBox.h"
#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "control/DesignController.h"
#include "formula/Formula.h"
#include "formula/GradingFormula.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "tools/grading/GradingTool.h"

namespace {

constexpr int16_t kMoveFromTo = 1;

// The working size and the evaluator's size values as they were, given back on
// every path out.
class WorkingSizeScope {
 public:
  WorkingSizeScope(CDesignController& c, CPatternFormula& f) : m_c(c), m_f(f), m_size(g_drawState.GetCurrentSize()) {}
  ~WorkingSizeScope() {
    g_drawState.SetCurrentSize(m_size);
    m_f.LoadSizeValues(m_c.GetModel(), m_size);
  }
  WorkingSizeScope(const WorkingSizeScope&) = delete;
  WorkingSizeScope& operator=(const WorkingSizeScope&) = delete;

 private:
  CDesignController& m_c;
  CPatternFormula& m_f;
  int16_t m_size;
};

}  // namespace

int16_t CGradingTool::CheckAndAlignCommand(CDesignController& c, int16_t sub, CGeoRef* refs) {
  CPatternModel* model = c.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr || refs == nullptr) return 0;
  switch (sub) {
    case 2:
      AlignSizeCentres(c, *data, refs[0]);
      return 0;
    case 0:
    case 4:
      return 0;
    default:
      if (sub >= 1 && sub <= 13)
        c.Note("check sub-operation " + std::to_string(sub) + " is not available: nothing done");
      return 0;
  }
}

void CGradingTool::AlignSizeCentres(CDesignController& c, CPatternData& data, const CGeoRef& picks) {
  CPatternFormula& f = Evaluator();
  const int32_t base = data.GetPieceTable().GetCurrentPiece();
  WorkingSizeScope keep(c, f);
  CIntArray sizes;
  c.GetApplySizes(sizes);
  data.ResetRenumberMap();
  const uint16_t picked = CGeometryEngine::GetComponentCount(picks);
  for (int i = 1; i <= sizes.GetSize(); ++i) {
    const int32_t size = sizes.GetAt(i - 1);
    g_drawState.SetCurrentSize(static_cast<int16_t>(size));
    f.LoadSizeValues(c.GetModel(), size);
    if (size == base || i > picked) continue;
    CPatternData* owner = nullptr;
    int32_t id = 0;
    if (g_geometry.GetTagPoint(g_geometry.GetComponents(picks, static_cast<uint16_t>(i), static_cast<uint16_t>(i)),
                               &owner, &id) == 0)
      continue;
    const int32_t layer = data.GetElementLayer(GetElementIdPiece(id), id);
    CBoundBox baseBox, sizeBox;
    FPoint to, from;
    // A size without a layer piece on the layer, or an empty box, is passed over.
    if (layer < 1 || data.GetLayerPieceBounds(base, layer, baseBox) != 0 ||
        data.GetLayerPieceBounds(size, layer, sizeBox) != 0 || baseBox.GetCenter(&to) != 0 ||
        sizeBox.GetCenter(&from) != 0)
      continue;
    CIntArray layers;
    layers.Add(layer);
    data.TransformLayers(c.GetPainter(), kMoveFromTo, from, to, size, layers);
    data.ResetRenumberMarks();
  }
  if (m_host != nullptr) m_host->RedrawView();
}
