/*
 * Supplies the choices and temporary painter states that drawing code needs around its primitives.
 * Display settings and the grading kind are read from the shared system attribute words at each
 * call, so a change there shows at the next query. The two scope classes save state when built and
 * restore it when destroyed, so they must end before the painter or device context they refer to.
 */
#include "pattern/PieceDrawing.h"

#include <algorithm>
#include <cstring>

#include "base/RecordLayout.h"
#include "base/SegmentFrame.h"
#include "base/SysAttr.h"
#include "pattern/ElementPainter.h"
#include "pattern/PatternData.h"
#include "platform/gdi/DC.h"

namespace piece_drawing {

namespace {
constexpr int16_t kDisplayBlock[4] = {46, 546, 586, 626};  // first display word of each module
}  // namespace

int CurrentModule() {
  const int module = g_sysAttr.m_words[kWordModule];
  return module >= 0 && module <= 3 ? module : 0;
}

// In module 1, kLabelKind reads word 546 + 2 = 548. CurrentModule turns a module outside 0 to 3
// into 0, which keeps the block index in range.
int16_t DisplayWord(Display which) {
  return g_sysAttr.m_words[kDisplayBlock[CurrentModule()] + static_cast<int16_t>(which)];
}

bool PassesElementFilter(int type, int linkKind) {
  switch (type) {
    case kGeomLine:
    case kGeomArc:
    case kGeomSmoothCurve:
    case kGeomText:
    case kGeomPieceInfo:
    case kGeomTwoArmMark:
    case kGeomSymbol:
    case kGeomFill:
    case kGeomPicture:
    case kGeomDrawBlock:
      return g_elementFilter.TestBits(static_cast<uint32_t>(GetElementFilterBit(type, linkKind))) != 0;
    case kGeomMarkChain:
      // GetElementFilterBit gives chains the plain-line bit; the painter's shape filter
      // and this one test the chains' own.
      return g_elementFilter.TestBits(kFilterMarkChain) != 0;
    default:
      return true;  // points, polylines and whatever else has no bit of its own
  }
}

// The fallback takes the first match in table order, counted from 1, and a parent id below 1 means
// no parent. With grading word 0 there is no fallback.
int32_t FindReferencePiece(const CPatternData& data) {
  const int32_t current = data.GetPieceTable().GetCurrentPiece();
  if (data.GetPieceTable().IsPieceShown(current)) return current;
  if (g_sysAttr.m_words[kGradingKindWord] == 0) return 0;
  for (int i = 1; i <= data.GetPieceTable().GetPieceCount(); ++i) {
    const int32_t id = data.GetPieceTable().GetPieceIdAt(i);
    if (data.GetPieceTable().GetPieceParent(id) < 1 && data.GetPieceTable().IsPieceShown(id)) return id;
  }
  return 0;
}

// Taking the difference of two converted points cancels the view's origin and leaves only the
// scale.
float WorldLengthOfPixels(const CElementPainter& painter, int pixels) {
  float x0 = 0, x1 = 0, y = 0;
  painter.ViewToWorld(0, 0, &x0, &y);
  painter.ViewToWorld(pixels, 0, &x1, &y);
  return x1 - x0;
}

// The initialisers read the old style before the body changes it. Mark size is saved but not set
// here, so a caller may change it freely within the scope.
CPlainStyleScope::CPlainStyleScope(CElementPainter& painter)
    : m_painter(painter),
      m_markKind(painter.GetMarkKind()),
      m_markSize(painter.GetMarkSize()),
      m_lineStyle(painter.GetLineStyleCode()),
      m_penWidth(painter.GetPenWidth()),
      m_colourMode(painter.GetColourMode()) {
  painter.SetLineStyleCode(0);
  painter.SetMarkKind(1);
  painter.SetPenWidth(1);
  painter.SetColourMode(-1);
}

CPlainStyleScope::~CPlainStyleScope() {
  m_painter.SetMarkKind(m_markKind);
  m_painter.SetMarkSize(m_markSize);
  m_painter.SetLineStyleCode(m_lineStyle);
  m_painter.SetPenWidth(m_penWidth);
  m_painter.SetColourMode(m_colourMode);
}

CLabelColourScope::CLabelColourScope(CElementPainter& painter, bool whiteBack) : m_dc(painter.GetDeviceContext()) {
  if (m_dc == nullptr) return;
  // The setters return the previous colours, which the destructor puts back.
  m_back = m_dc->SetBkColor(whiteBack ? RGB(255, 255, 255) : RGB(0, 0, 0));
  m_text = m_dc->SetTextColor(whiteBack ? RGB(0, 0, 0) : RGB(255, 255, 255));
}

CLabelColourScope::~CLabelColourScope() {
  if (m_dc == nullptr) return;
  m_dc->SetBkColor(m_back);
  m_dc->SetTextColor(m_text);
}

int16_t DrawLabelText(CElementPainter& painter, float x, float y, float height, int16_t hAlign, int16_t vAlign,
                      const char* text, size_t length) {
  uint8_t rec[TextRec::kSize] = {};
  RecSetI16(rec, TextRec::kSetMarker, 1);
  RecSetI16(rec, TextRec::kHAlign, hAlign);
  RecSetI16(rec, TextRec::kVAlign, vAlign);
  RecSetF32(rec, TextRec::kHeight, height);
  // The length is passed in, so text needs no terminator; bytes after the copied part stay zero
  // from the initialisation.
  std::memcpy(rec + TextRec::kText, text, std::min(length, TextRec::kMaxText));
  const float at[2] = {x, y};
  return painter.DrawPrimitiveByType(kGeomText, at, rec);
}

}  // namespace piece_drawing
