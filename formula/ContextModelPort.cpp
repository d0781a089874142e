// The command context as the engine's model port: each call goes to the bound model,
// the painter or the evaluator, and answers as the port says when one is missing.
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"

// Passes the model calls on to m_model and returns the model's own answer. The pointer is tested
// on each of these calls, so the context can be used with no model bound: lookups then give null
// or 0, and setters do nothing. The drawing and evaluator calls at the end make no such test; they
// hand the context itself to free functions.
CPatternData* CCommandContext::GetPatternData() const {
  return m_model != nullptr ? m_model->GetPatternData() : nullptr;
}

void CCommandContext::SetPatternData(CPatternData* data) {
  if (m_model != nullptr) m_model->SetPatternData(data);
}

// Without a model the shape stays as the caller passed it, so the 0 is the only sign that nothing
// was read.
int32_t CCommandContext::GetElement(int32_t id, CShape& shape) const {
  return m_model != nullptr ? m_model->GetElement(id, shape) : 0;
}

int32_t CCommandContext::InsertElement(int32_t oldNumber, int32_t number, int32_t layerPieceId,
                                       const CShape& shape) {
  return m_model != nullptr ? m_model->InsertElement(oldNumber, number, layerPieceId, shape) : 0;
}

int32_t CCommandContext::UpdateElement(int16_t flags, int32_t id, CShape& shape) {
  return m_model != nullptr ? m_model->UpdateElement(flags, id, shape) : 0;
}

int32_t CCommandContext::DeleteElementCascade(CElementPainter* painter, int32_t id) {
  return m_model != nullptr ? m_model->DeleteElementCascade(painter, id) : 0;
}

void CCommandContext::ApplyCurrentLineStyle(CShape& shape) const {
  if (m_model != nullptr) m_model->ApplyCurrentLineStyle(shape);
}

int CCommandContext::CollectElementsAtPoint(int32_t pieceId, int32_t excludedId, const FPoint& point,
                                            CIntArray& out, float tolerance) const {
  // The list is emptied to agree with the returned 0; otherwise a caller reusing one array would
  // still see the hits of its previous query.
  if (m_model == nullptr) {
    out.RemoveAll();
    return 0;
  }
  return m_model->CollectElementsAtPoint(pieceId, excludedId, point, out, tolerance);
}

CLayerPiece* CCommandContext::FindLayerPiece(int32_t pieceId, int32_t layer) const {
  return m_model != nullptr ? m_model->FindLayerPiece(pieceId, layer) : nullptr;
}

int CCommandContext::GetShownPieceCount() const { return m_model != nullptr ? m_model->GetShownPieceCount() : 0; }

int32_t CCommandContext::GetShownPieceId(int position) const {
  return m_model != nullptr ? m_model->GetShownPieceId(position) : 0;
}

int CCommandContext::GetPieceElements(int32_t pieceId, CShapeRefList& list) const {
  return m_model != nullptr ? m_model->GetPieceElements(pieceId, list) : 0;
}

// The context hands itself over too, between the axis and the element number.
int32_t CCommandContext::FindMirroredElement(int16_t type, int32_t axis, int32_t id) {
  return m_model != nullptr ? m_model->FindMirroredElement(type, axis, this, id) : 0;
}

int32_t CCommandContext::UpdateMirroredElement(int16_t type, int32_t axis, int32_t target, int32_t source) {
  return m_model != nullptr ? m_model->UpdateMirroredElement(type, axis, this, target, source) : 0;
}

// The leading :: is needed wherever the free function shares the member's name: without it the
// lookup would stop at the member, which takes no context argument.
int16_t CCommandContext::DrawShapeInView(CShape& shape, int16_t colourCode) {
  return ::DrawShapeInView(this, shape, colourCode);
}

int16_t CCommandContext::GetPainterViewFlag() const { return ::GetPainterViewFlag(this); }

float CCommandContext::EvaluateText(const char* text, int length, int mode) {
  return EvaluateContextText(this, text, length, mode);
}

FPoint CCommandContext::EvaluatorPoint() const { return ::EvaluatorPoint(this); }

void CCommandContext::SetEvaluatorFrame(const float frame[6]) { ::SetEvaluatorFrame(this, frame); }

void CCommandContext::BindEvaluatorSize(int32_t pieceId) { ::BindEvaluatorSize(this, pieceId); }
