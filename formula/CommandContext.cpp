#include "formula/CommandContext.h"

#include "base/SysAttr.h"
#include "draw/ElementPainter.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"

CCommandContext::CCommandContext() = default;
CCommandContext::~CCommandContext() = default;

bool IsCurrentPieceShown(const CCommandContext* context) {
  const CPatternModel* model = context != nullptr ? context->GetModel() : nullptr;
  const CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  return data != nullptr && data->IsPieceShown(g_drawState.GetCurrentSize());
}

int16_t DrawShapeInView(CCommandContext* context, CShape& shape, int16_t colourCode) {
  CElementPainter* painter = context != nullptr ? context->GetPainter() : nullptr;
  if (painter == nullptr) return -1;
  painter->m_currentSize = g_drawState.GetCurrentSize();
  if (!IsCurrentPieceShown(context)) return -1;
  return painter->DrawElements(&shape, colourCode, nullptr);
}

int16_t GetPainterViewFlag(const CCommandContext* context) {
  const CElementPainter* painter = context != nullptr ? context->GetPainter() : nullptr;
  return painter != nullptr ? painter->m_viewFlag : 0;
}
