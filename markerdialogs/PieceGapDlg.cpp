/*
 * Shows a placed piece turned back to its own orientation, takes four side lengths, and on OK
 * builds a new pair of outlines for the caller. OnInitDialog gives the preview pane turned copies
 * of the piece's outlines, and OnOK reads the second one back from the pane, which is thus both
 * picture and store. ToOwnOrientation and ToPlacement must stay exact inverses, or the results
 * would land turned or mirrored against the piece. The piece itself is not changed here; the
 * results wait in m_outline1 and m_outline2.
 */
#include "markerdialogs/PieceGapDlg.h"

#include <cmath>
#include <vector>

#include "base/ElementGeom.h"
#include "base/UnitSetting.h"
#include "draw/DevicePainter.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "markerdialogs/DialogFont.h"
#include "markerdialogs/ViewCapture.h"
#include "markerfiles/OutlineOffset.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerTools.h"
#include "platform/gdi/DC.h"

namespace {

constexpr int kPolyline = 8;

// Turns the points in place about the pivot by angle degrees. The array is handed over as bare
// floats, so FPoint must stay a plain x, y pair.
void Rotate(CPointArray& points, const FPoint& pivot, float angle) {
  int16_t count = static_cast<int16_t>(points.GetSize());
  const float a[2] = {pivot.x, pivot.y};
  TransformElementGeometry(2, 1, a, &angle, nullptr, nullptr, kPolyline, reinterpret_cast<float*>(points.GetData()),
                           &count);
}

// Variant 1 mirrors across the horizontal line through the pivot, 2 across the vertical.
void Mirror(CPointArray& points, const FPoint& pivot, int variant) {
  int16_t count = static_cast<int16_t>(points.GetSize());
  const float a[2] = {pivot.x, pivot.y};
  TransformElementGeometry(4, variant, a, nullptr, nullptr, nullptr, kPolyline,
                           reinterpret_cast<float*>(points.GetData()), &count);
}

FPoint Pivot(const CPlacedPiece& piece) {
  FPoint c{0, 0};
  piece.GetGrainLineCenter(&c);
  return c;
}

}  // namespace

// Takes the placement off from the outside in: the turn, the two flip bits, the side, then the
// half turn of a reversed set. With flip 2 and side 2 both mirrors are across the same line and
// cancel out.
void CPieceGapDlg::ToOwnOrientation(const CPlacedPiece& piece, bool reversed, CPointArray& points) {
  const CPieceTransform& t = piece.GetTransform();
  const FPoint c = Pivot(piece);
  // Both directions skip angles within 0.01 of zero; a limit changed in one alone would leave a
  // small turn behind.
  if (std::fabs(t.GetAngle()) > 0.01f) Rotate(points, c, -t.GetAngle());
  if (t.GetFlip() & 1) Mirror(points, c, 2);
  if (t.GetFlip() & 2) Mirror(points, c, 1);
  if (piece.GetSide() == 2) Mirror(points, c, 1);
  if (reversed) Rotate(points, c, -180.0f);
}

// The order matters because turns and mirrors do not commute. For angle 30 and flip 1 the outline
// is mirrored, then turned by 30; turned first, it would end up at -30, 60 degrees off.
void CPieceGapDlg::ToPlacement(const CPlacedPiece& piece, bool reversed, CPointArray& points) {
  const CPieceTransform& t = piece.GetTransform();
  const FPoint c = Pivot(piece);
  if (reversed) Rotate(points, c, 180.0f);
  if (piece.GetSide() == 2) Mirror(points, c, 1);
  if (t.GetFlip() & 2) Mirror(points, c, 1);
  if (t.GetFlip() & 1) Mirror(points, c, 2);
  if (std::fabs(t.GetAngle()) > 0.01f) Rotate(points, c, t.GetAngle());
}

// Needs m_pPiece set, which both callers test first. A style that is not found counts as not
// reversed.
bool CPieceGapDlg::IsReversedSet() const {
  // Every reversed set is turned half round when laid, not only set 2.
  const CMarkerFile& file = m_pFile ? *m_pFile : g_markerFile;
  const CMarkerStyle* style = file.FindStyle(m_pPiece->GetStyleNumber());
  return style &&
         style->GetSetFlag(m_pPiece->GetLayerNumber(), m_pPiece->GetSizeNumber(), m_pPiece->GetSetNumber()) == 1;
}

BOOL CPieceGapDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CreateDialogFont(m_font, 12)) {
    SetFont(&m_font);
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) child->SetFont(&m_font);
  }
  ReleaseViewCapture();
  m_preview.SubclassDlgItem(kPreview, this);
  if (m_pPiece) {
    CPointArray first(m_pPiece->Outline()), second(m_pPiece->Outline2());
    const bool reversed = IsReversedSet();
    ToOwnOrientation(*m_pPiece, reversed, first);
    ToOwnOrientation(*m_pPiece, reversed, second);
    m_preview.SetOutlines(first, second);
  }
  char text[kLengthTextSize];
  for (int i = 0; i < 4; ++i) {
    SetDlgItemText(kLabels[i], MarkerText(kLabelTexts[i]));
    // The formatter takes a pointer, so it gets a copy and m_fSides keeps its centimetres.
    float value = m_fSides[i];
    g_unitSetting.FormatDisplayLength(&value, text);
    SetDlgItemText(kEdits[i], text);
  }
  SetDlgItemText(IDOK, MarkerText(901));
  SetDlgItemText(IDCANCEL, MarkerText(902));
  CenterWindow();
  return TRUE;
}

void CPieceGapDlg::OnOK() {
  for (int i = 0; i < 4; ++i) {
    CString text;
    GetDlgItemText(kEdits[i], text);
    m_fSides[i] = g_unitSetting.ParseLength(text.GetString());
  }
  if (!m_pPiece) {
    EndDialog(IDOK);
    return;
  }
  // Outline 1 (with the gaps) rebuilt from outline 2 (the piece's own) in the piece's
  // own orientation, where the four sides are its box's sides.
  CPointArray second = m_preview.Second();
  CPointArray first = second;
  if (markerfiles::ShrinkOutline(first, m_fSides) != 0) first = second;  // a failed offset keeps it
  const bool reversed = IsReversedSet();
  ToPlacement(*m_pPiece, reversed, first);
  ToPlacement(*m_pPiece, reversed, second);
  m_outline1 = first;
  m_outline2 = second;
  EndDialog(IDOK);
}

// ---- the preview

BEGIN_MESSAGE_MAP(CPiecePreviewPane, CEdit)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CPiecePreviewPane::SetOutlines(const CPointArray& first, const CPointArray& second) {
  m_first = first;
  m_second = second;
  m_box.SetEmpty();
  for (int i = 0; i < m_first.GetSize(); ++i) {
    const FPoint& p = m_first.GetData()[i];
    // Each point joins as a box of no size: (0, 0) and (40, 20) give 0 to 40 by 0 to 20, which
    // PaintInto widens to -10 to 50 by -10 to 30.
    m_box.Union(CBoundBox(p.x, p.y, p.x, p.y));
  }
  if (GetSafeHwnd()) Invalidate();
}

void CPiecePreviewPane::PaintInto(CDC* dc, const CRect& client) {
  if (m_box.IsEmpty()) return;
  CDevicePainter painter;
  const DeviceRect device{client.left, client.top, client.right, client.bottom};
  const WorldRect world{m_box.xmin - 10, m_box.ymin - 10, m_box.xmax + 10, m_box.ymax + 10};
  painter.SetMapping(0, &device, &world);
  // Outline 1 (with the gaps) in black, then outline 2 (the piece's own) in blue.
  const struct {
    const CPointArray* outline;
    COLORREF colour;
  } lines[2] = {{&m_first, RGB(0, 0, 0)}, {&m_second, RGB(0, 0, 192)}};
  for (const auto& line : lines) {
    if (line.outline->GetSize() < 2) continue;
    std::vector<POINT> points;
    for (int i = 0; i < line.outline->GetSize(); ++i) {
      const CPoint p = WorldToDevice(&painter, line.outline->GetData()[i]);
      points.push_back({p.x, p.y});
    }
    CPen pen(PS_SOLID, 1, line.colour);
    CPen* old = dc->SelectObject(&pen);
    // Polyline does not join the last point to the first, so an outline looks closed only if its
    // points close it.
    dc->Polyline(points.data(), static_cast<int>(points.size()));
    // The old pen goes back before pen is destroyed at the end of the pass, since a pen must not
    // be deleted while selected.
    dc->SelectObject(old);
  }
}

void CPiecePreviewPane::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // OnEraseBkgnd paints nothing, so the background has to be filled here.
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
  PaintInto(&dc, client);
}
