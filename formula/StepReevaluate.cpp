// The re-evaluation of a history step over the sizes of a command: each record once
// per size, the results joined per argument; and the formula context of a point
// record, from the geometry that the step's earlier records produced.
#include <cstdlib>
#include <cstring>

#include "base/BoundBox.h"
#include "base/ElementGeom.h"
#include "base/ElementId.h"
#include "base/Memory.h"
#include "base/SysAttr.h"
#include "pattern/ElementPainter.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
#include "formula/ConstructionRecord.h"
#include "formula/Formula.h"
#include "formula/HistoryStep.h"
#include "formula/ParamPatternModel.h"
#include "geometry/GeometryEngine.h"
#include "pattern/Shape.h"

namespace {

// A frame narrower or lower than this is widened; below it in both directions a
// pair of points gives no frame.
constexpr float kFrameTolerance = 0.1f;
constexpr float kFrameWidening = 0.1f;

// The command value whose number, less one, names the argument a step-end record
// takes the layer from.
constexpr int kLayerArgumentWord = 6;

// The size becomes current for the drawing state, the painter and the evaluator.
void MakeSizeCurrent(CCommandContext* context, int32_t size) {
  g_drawState.SetCurrentSize(static_cast<int16_t>(size));
  if (CElementPainter* painter = context->GetPainter()) painter->m_currentSize = static_cast<int16_t>(size);
  if (CFormula* formula = context->GetFormula()) formula->BindSize(context, size);
}

// The bounding box of element `number` in the current size; false when it is missing.
bool ElementBox(const CPatternModel* model, int32_t number, CBoundBox* box) {
  if (model == nullptr || number < 1) return false;
  CShape shape;
  if (model->GetElement(PackElementId(number, g_drawState.GetCurrentSize(), 0), shape) == 0) return false;
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || !points) return false;
  box->SetEmpty();
  CalcElementBounds(type, points.get(), second.get(), box);
  return !box->IsEmpty();
}

}  // namespace

int16_t CHistoryStep::ReevaluateOverSizes(CCommandContext* context, CGeoRef* args, int16_t argCount) {
  if (context == nullptr) return 0;
  const int16_t savedSize = g_drawState.GetCurrentSize();
  const int32_t savedLayer = g_drawState.GetCurrentLayer();
  const CIntArray sizes = context->GetSizeList();
  CFormula* formula = context->GetFormula();
  m_lostReference = false;
  for (const auto& r : m_records) {
    const int16_t a = r->GetArgumentIndex();
    // Argument indexes come from the file: one outside the caller's array is
    // evaluated for nothing.
    CGeoRef* arg = a >= 0 && a < argCount ? &args[a] : nullptr;
    for (int k = 0; k < sizes.GetSize(); ++k) {
      MakeSizeCurrent(context, sizes.GetAt(k));
      if (k == 0 && arg != nullptr) *arg = CGeoRef();
      switch (r->GetTypeCode()) {
        case kRecordPoint:
        case kRecordTwoPoint: {
          float scratch[6] = {};
          // A two-point record's own context stays as it is.
          float* c = r->GetTypeCode() == kRecordPoint ? r->GetFormulaContext() : scratch;
          if (r->GetTypeCode() == kRecordTwoPoint) std::memcpy(scratch, r->GetFormulaContext(), sizeof scratch);
          ComputeRecordContext(context, a, args, argCount, c);
          if (formula != nullptr) formula->SetContext(c);
          const CGeoRef result = r->Evaluate(context);
          if (arg != nullptr) *arg = g_geometry.JoinElements(*arg, &result, 1);
          m_lostReference = m_lostReference || r->LostReference();
          break;
        }
        case kRecordToolParam: {
          const CGeoRef result = r->Evaluate(context);
          if (arg != nullptr) *arg = result;
          break;
        }
        case kRecordClick:
          if (CCommandScript* script = context->GetCurrentScript()) script->m_currentStep = a;
          if (auto* handler = dynamic_cast<CClickHandler*>(context)) handler->HandleClick(context, args, argCount);
          // An execute step that does not run here (off the base size, or a step that
          // works once) leaves its input as the live run gave it: the flags kept.
          if (arg != nullptr && arg->IsEmpty() && arg->GetFlags() == 0) arg->SetFlags(r->GetResultFlags());
          break;
        case kRecordStepEnd: {
          if (k != 0) break;
          CCommandScript* script = context->GetCurrentScript();
          auto* model = dynamic_cast<CParamPatternModel*>(context->GetModel());
          if (script == nullptr || model == nullptr) break;
          const int index = script->GetCommand().words[kLayerArgumentWord] - 1;
          if (index < 0 || index >= argCount) break;
          const CGeoRef first = g_geometry.GetComponents(args[index], 1, 1);
          script->m_stepOne = model->FindLayerForElement(context, first);
          break;
        }
        default: {
          const CGeoRef result = r->Evaluate(context);
          if (arg != nullptr) *arg = g_geometry.JoinElements(*arg, &result, 1);
          m_lostReference = m_lostReference || r->LostReference();
          break;
        }
      }
    }
    // The sizes' results joined keep the flags the input was given (Ctrl or Shift at
    // the pick), which the commands read on the input as a whole.
    const int16_t type = r->GetTypeCode();
    if (arg != nullptr && arg->kind == kRefJoined && arg->GetFlags() == 0 && type != kRecordToolParam &&
        type != kRecordClick && type != kRecordStepEnd)
      arg->SetFlags(r->GetResultFlags());
  }
  // A click's hand-over runs the controller, which may change the layer.
  MakeSizeCurrent(context, savedSize);
  g_drawState.SetCurrentLayer(savedLayer);
  return 0;
}

int16_t CHistoryStep::ComputeRecordContext(CCommandContext* context, int16_t argIndex, const CGeoRef* args,
                                           int16_t argCount, float* c) const {
  const CIntArray& sizes = context != nullptr ? context->GetSizeList() : CIntArray();
  const int k = sizes.Find(g_drawState.GetCurrentSize());
  const CPatternModel* model = context != nullptr ? context->GetModel() : nullptr;

  int start = -1;
  if (argIndex == -1) {
    start = static_cast<int>(m_records.size()) - 1;
  } else {
    for (size_t i = 0; i < m_records.size(); ++i)
      if (m_records[i]->GetArgumentIndex() == argIndex) {
        start = static_cast<int>(i) - 1;
        break;
      }
  }

  int16_t total = 0;
  CBoundBox box;
  int lastType = 0, lastCount = 0;
  for (int index = start; index >= 0; --index) {
    box.SetEmpty();
    const CConstructionRecord& r = *m_records[static_cast<size_t>(index)];
    const int type = r.GetTypeCode();
    if (type != kRecordPoint && type != kRecordElementPick && type != kRecordTwoPoint) continue;
    const int16_t ai = r.GetArgumentIndex();
    CGeoRef ref = ai >= 0 && ai < argCount ? args[ai] : CGeoRef();
    // A joined argument holds one result per size: the current size's.
    if (ref.GetKind() != kRefComposite)
      ref = k >= 0 ? g_geometry.GetComponents(ref, static_cast<uint16_t>(k + 1), static_cast<uint16_t>(k + 1))
                   : CGeoRef();
    int n = CGeometryEngine::GetComponentCount(ref);
    if (type == kRecordTwoPoint) n -= 2;  // its own two points are no geometry it refers to
    lastType = type;
    lastCount = n;
    for (int i = 1; i <= n; ++i) {
      const CGeoRef part = g_geometry.GetComponents(ref, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
      if (part.GetKind() == kRefTaggedNoElement) {
        CExpansion x;
        g_geometry.Expand(part, x);
        const FPoint p = x.First();
        if (x.HasArrays()) c[0] = p.x, c[1] = p.y;
        char tag[kTagTextRoom] = {};
        g_geometry.GetTagText(part, tag);
        tag[kTagTextRoom - 1] = '\0';
        CBoundBox add;
        if (!IsElementPointFunction(tag)) {
          if (!x.HasArrays()) continue;
          add = CBoundBox(p.x, p.y, p.x, p.y);
        } else if (!ElementBox(model, PointFunctionElement(tag), &add)) {
          continue;
        }
        box.Union(add);
        ++total;
      } else if (part.GetKind() == kRefTagged) {
        CPatternData* owner = nullptr;
        int32_t id = 0;
        const int32_t packed = g_geometry.GetTagPoint(part, &owner, &id);
        CBoundBox add;
        // A point on no element measures nothing (not the element fetched before).
        if (packed == 0 || !ElementBox(model, GetElementIdNumber(packed), &add)) continue;
        box.Union(add);
        c[0] = add.xmin, c[1] = add.ymin;
        ++total;
      }
    }
    if (!box.IsEmpty() && (box.GetWidth() > kFrameTolerance || box.GetHeight() > kFrameTolerance)) break;
  }

  if (box.IsEmpty()) return 0;
  const float w = box.GetWidth(), h = box.GetHeight();
  if ((lastCount == 2 && w < kFrameTolerance && h < kFrameTolerance) || (lastType == kRecordPoint && lastCount == 1))
    return 0;
  if (w < kFrameTolerance) {
    box.xmin -= kFrameWidening * h;
    box.xmax += kFrameWidening * h;
  }
  if (h < kFrameTolerance) {
    const float wide = box.GetWidth();
    box.ymin -= kFrameWidening * wide;
    box.ymax += kFrameWidening * wide;
  }
  c[2] = box.xmin, c[3] = box.ymin, c[4] = box.xmax, c[5] = box.ymax;
  return total;
}
