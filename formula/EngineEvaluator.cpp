// The context's evaluator as the engine reaches it.
#include "formula/CommandContext.h"
#include "formula/Formula.h"

// Forwards each request to the formula held by the context, looked up afresh on every call; with
// no context or no formula, the getters return zero or a default point and the setters do nothing.
float EvaluateContextText(CCommandContext* context, const char* text, int length, int mode) {
  CFormula* formula = context != nullptr ? context->GetFormula() : nullptr;
  // Callers can't tell this 0 from a text that evaluates to 0.
  if (formula == nullptr || text == nullptr) return 0;
  return formula->EvaluateText(context, text, length, mode);
}

FPoint EvaluatorPoint(const CCommandContext* context) {
  const CFormula* formula = context != nullptr ? context->GetFormula() : nullptr;
  return formula != nullptr ? formula->GetResultPoint() : FPoint{};
}

// The array parameter is really a pointer, so the compiler doesn't enforce six floats.
void SetEvaluatorFrame(CCommandContext* context, const float frame[6]) {
  if (CFormula* formula = context != nullptr ? context->GetFormula() : nullptr) formula->SetContext(frame);
}

void BindEvaluatorSize(CCommandContext* context, int32_t pieceId) {
  if (CFormula* formula = context != nullptr ? context->GetFormula() : nullptr) formula->BindSize(context, pieceId);
}
