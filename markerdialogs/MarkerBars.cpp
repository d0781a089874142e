#include "markerdialogs/MarkerBars.h"

#include <cmath>
#include <cstdio>

#include "base/UnitSetting.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"

BEGIN_MESSAGE_MAP(CPieceInfoBar, CMarkerDialogBar)
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {

// Texts of the selected-piece bar.
constexpr int kPieceNameText = 820;
constexpr int kLayerAngleText = 850;
constexpr int kSideTexts[2] = {40342, 40343};
constexpr int kTurnText = 40344;
constexpr int kNoFlipText = 40345, kFlipLeftRightText = 40346, kFlipTopBottomText = 40347;
constexpr int kRegionText = 542;
constexpr int kRegionSideTexts[4] = {811, 812, 509, 510};

CString Length(float cm) {
  char text[kLengthTextSize] = {};
  g_unitSetting.FormatDisplayLength(&cm, text);
  return text;
}

CString Printed(const char* format, const char* value) {
  char text[kLengthTextSize + 16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

CString Decimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

void CPieceInfoBar::Clear() {
  for (int id : kControls) SetDlgItemText(id, "");
  SetWindowText(MarkerText(kCaptionText));
}

void CPieceInfoBar::OnShowWindow(BOOL show, UINT status) {
  CMarkerDialogBar::OnShowWindow(show, status);
  Clear();
}

void CPieceInfoBar::ShowPiece(const CPlacedPiece* piece) {
  if (m_hWnd == nullptr) return;
  for (int id : kControls) SetDlgItemText(id, "");
  if (piece == nullptr) return;
  const CStylePiece* stylePiece = piece->GetStylePiece();
  const CMarkerFile* file = GetMarkerFile();
  const CMarkerStyle* style = file ? file->FindStyle(piece->GetStyleNumber()) : nullptr;

  SetDlgItemText(2080, MarkerText(kPieceNameText));
  if (stylePiece) SetDlgItemText(2093, stylePiece->GetName());
  if (style) {
    CString size;
    if (style->GetSizeName(piece->GetSizeNumber(), size) == 0) SetDlgItemText(2081, size);
  }
  const bool reversed =
      style && style->GetSetFlag(piece->GetLayerNumber(), piece->GetSizeNumber(), piece->GetSetNumber()) == 1;
  char set[32];
  std::snprintf(set, sizeof set, reversed ? "%d(R)" : "%d", static_cast<int>(piece->GetSetNumber()));
  SetDlgItemText(2082, set);
  if (piece->GetSide() == 1 || piece->GetSide() == 2) SetDlgItemText(2083, MarkerText(kSideTexts[piece->GetSide() - 1]));

  // Both mirrors together are a half turn without a mirror.
  const CPieceTransform& t = piece->GetTransform();
  float angle = t.GetAngle();
  int32_t flip = t.GetFlip();
  const int32_t both = CPieceTransform::kFlipLeftRight | CPieceTransform::kFlipTopBottom;
  if ((flip & both) == both) {
    flip &= ~both;
    angle += 180.0f;
  }
  angle = std::fmod(angle, 360.0f);
  if (angle < 0) angle += 360.0f;
  if (angle >= 360.0f) angle = 0;
  SetDlgItemText(2085, MarkerText(kTurnText));
  SetDlgItemText(2095, Decimal(angle));
  SetDlgItemText(2084, MarkerText(kLayerAngleText));
  if (stylePiece) SetDlgItemText(2094, Decimal(stylePiece->GetLayerAngle(piece->GetLayerNumber())));
  int flipText = kNoFlipText;
  if ((flip & both) == CPieceTransform::kFlipLeftRight) flipText = kFlipLeftRightText;
  if ((flip & both) == CPieceTransform::kFlipTopBottom) flipText = kFlipTopBottomText;
  SetDlgItemText(2086, MarkerText(flipText));

  float width = 0, height = 0, area = 0;
  piece->GetExtent(&width, &height, &area);
  SetDlgItemText(2087, Printed("L-%s", Length(width)));
  SetDlgItemText(2088, Printed("W-%s", Length(height)));
  // An area is in the square of the unit: converted once here, once by the format.
  g_unitSetting.Convert(2, &area);
  SetDlgItemText(2089, Printed("A-%s", Length(area)));
  SetDlgItemText(2090, Printed("R-%s", Length(piece->GetBoundingBox().xmax)));

  float region[4] = {};
  piece->GetRegionBox(region);
  const int regionControls[4] = {2091, 2092, 1007, 1008};
  const CString spread = MarkerText(kRegionText);
  for (int i = 0; i < 4; ++i) {
    const CString line = spread + MarkerText(kRegionSideTexts[i]) + ":" + Length(region[i]);
    SetDlgItemText(regionControls[i], line);
  }
}
