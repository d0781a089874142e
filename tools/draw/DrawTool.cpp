// The draw tool object, its size loop and the curve through picked points.
#include "tools/draw/DrawTool.h"

#include <cstring>
#include <string>

#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "control/DesignController.h"
#include "formula/Formula.h"
#include "pattern/ElementPainter.h"
#include "pattern/PatternData.h"
#include "tools/draw/DrawSizes.h"

CDrawTool g_drawTool;

CGeoRef PieceInput(const CGeoRef& input, int i) {
  if (input.kind == kRefJoined) return g_geometry.GetComponents(input, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
  return i == 1 ? input : CGeoRef{};
}

int PieceInputCount(const CGeoRef& input) {
  if (input.kind == kRefJoined) return input.count;
  return input.kind != kRefEmpty ? 1 : 0;
}

bool ExpandPoint(const CGeoRef& r, FPoint* p) {
  CExpansion x;
  g_geometry.Expand(r, x);
  if (x.kind != kGeomPoint || x.points == nullptr) return false;
  *p = x.First();
  return true;
}

FPoint PointOfRef(const CGeoRef& r) {
  FPoint p{};
  ExpandPoint(r, &p);
  return p;
}

// ---- the size loop

CDrawSizeLoop::CDrawSizeLoop(CDesignController& c, bool renumber) : m_controller(c) {
  m_remembered = g_drawState.GetCurrentSize();
  c.GetApplySizes(m_pieces);
  if (renumber) {
    if (CPatternData* data = c.GetPatternData()) data->ResetRenumberMap();
  }
}

CDrawSizeLoop::~CDrawSizeLoop() { Follow(m_remembered); }

int32_t CDrawSizeLoop::Enter(int i) {
  const int32_t piece = m_pieces.GetAt(i - 1);
  Follow(piece);
  return piece;
}

void CDrawSizeLoop::Leave() {
  if (CPatternData* data = m_controller.GetPatternData()) data->ResetRenumberMarks();
}

void CDrawSizeLoop::Follow(int32_t pieceId) {
  g_drawState.SetCurrentSize(static_cast<int16_t>(pieceId));
  if (CElementPainter* painter = m_controller.GetPainter()) painter->m_currentSize = pieceId;
  m_controller.BindEvaluatorSize(pieceId);
}

float EvalDialogLength(CDesignController& c, const char* text, int room) {
  CFormula* formula = c.GetFormula();
  if (formula == nullptr || text == nullptr) return 0;
  const int length = static_cast<int>(strnlen(text, static_cast<size_t>(room)));
  const std::string bounded(text, static_cast<size_t>(length));
  float value = formula->EvaluateText(&c, bounded.c_str(), length, 6);
  if (bounded.find_first_of("[*/") == std::string::npos) g_unitSetting.Convert(1, &value);
  return value;
}

// ---- entry 8: curve through picked points

int16_t CDrawTool::DrawCurve(CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  if (refs[0].kind != kRefJoined) return 1;
  bool made = false;
  for (int i = 1; i <= refs[0].count; ++i) {
    const CGeoRef chain = PieceInput(refs[0], i);
    const int n = CGeometryEngine::GetComponentCount(chain);
    CGeoRef figure;
    if (n == 2) {
      figure = g_geometry.MakeLine(g_geometry.GetComponents(chain, 1, 1), g_geometry.GetComponents(chain, 2, 2));
    } else if (n > 2) {
      figure = g_geometry.MakeCurveFromPoints(chain);
    }
    // A chain too short for a figure keeps its place, so later chains stay in their piece.
    made = made || figure.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &figure, 1);
  }
  return made ? 0 : 1;
}
