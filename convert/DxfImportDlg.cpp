// The DXF import dialog and its preview; see DxfImportDlg.h.
#include "convert/DxfImportDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/SysAttr.h"
#include "convert/DxfOptionDialogs.h"
#include "draw/DevicePainter.h"
#include "pattern/PatternData.h"
#include "platform/gdi/DC.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DlgDefs.h"

namespace {

constexpr float kDefaultSplitAngle = 30.0f;
constexpr float kSmallestRatio = 0.005f;
constexpr float kMarginShare = 0.05f;
constexpr float kRulerShare = 0.125f;
constexpr float kDrillRadius = 1.0f;
constexpr int kLabelOffset = 3;
const int16_t kTwoPoints = 2;

const int kTypeRadios[] = {CDxfImportDlg::kTypeAuto, CDxfImportDlg::kTypeDxf, CDxfImportDlg::kTypeAama,
                           CDxfImportDlg::kTypeTiip};
const int kUnitRadios[] = {CDxfImportDlg::kUnitAuto, CDxfImportDlg::kUnitMm, CDxfImportDlg::kUnitCm,
                           CDxfImportDlg::kUnitInch, CDxfImportDlg::kUnitCun};

bool IsChecked(const CWnd* dialog, int id) { return dialog->IsDlgButtonChecked(id) == BST_CHECKED; }

void Enable(CWnd* dialog, int id, bool on) {
  if (CWnd* control = dialog->GetDlgItem(id)) control->EnableWindow(on ? TRUE : FALSE);
}

void ShowNumber(CWnd* dialog, int id, float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(value));
  dialog->SetDlgItemText(id, text);
}

// An edit's decimal value; `empty` when it holds nothing.
float EditValue(const CWnd* dialog, int id, float empty) {
  CString text;
  dialog->GetDlgItemText(id, text);
  text.Trim();
  return text.IsEmpty() ? empty : float(std::atof(text.GetString()));
}

int16_t CountValue(const CWnd* dialog, int id) {
  const float v = EditValue(dialog, id, 0);
  return v > 0 ? int16_t(std::min(v, 32767.0f)) : int16_t(0);
}

// White on a black background, black on any other.
COLORREF ContrastRgb() { return g_elementFilter.GetBackColor() == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0); }

}  // namespace

// ---------------------------------------------------------------------------
// The preview.

BEGIN_MESSAGE_MAP(CDxfPreviewWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CDxfPreviewWnd::SetShowByPiece(int16_t flag) {
  m_showByPiece = flag;
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

BOOL CDxfPreviewWnd::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  const uint32_t back = g_elementFilter.GetBackColor();
  dc->FillSolidRect(&client, RGB(back & 0xFF, (back >> 8) & 0xFF, (back >> 16) & 0xFF));
  return TRUE;
}

void CDxfPreviewWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  Draw(&dc, client);
}

float CDxfPreviewWnd::RulerStep(float width) {
  const double v = double(width) * kRulerShare;
  if (!(v > 0) || !std::isfinite(v)) return 0;
  const double exponent = std::floor(std::log10(v));
  const double unit = std::pow(10.0, exponent);
  return float(std::floor(v / unit + 0.5) * unit);
}

void CDxfPreviewWnd::Draw(CDC* dc, const CRect& client) {
  if (m_reader == nullptr) return;
  const CDxfBlockPiece* only = nullptr;
  CBoundBox box;
  if (m_showByPiece == 1) {
    if (m_currentPiece < 0 || m_currentPiece >= m_reader->GetPieceCount()) return;
    only = m_reader->GetPiece(m_currentPiece);
    box = only->m_box;
  } else {
    box = m_reader->m_fileBox;
  }
  // An empty box has no view to fit.
  if (box.IsEmpty()) return;
  CPatternData colours;  // the painter's palette only
  CDevicePainter painter;
  painter.SetPattern(&colours, nullptr);
  painter.AttachDC(dc);
  // The pieces in the colour that stands out from the view's background.
  painter.SetColourMode(1);
  painter.SetCurrentColour(int32_t(ContrastRgb()));
  const DeviceRect device{client.left, client.top, client.right, client.bottom};
  WorldRect world{box.xmin * m_scale, box.ymin * m_scale, box.xmax * m_scale, box.ymax * m_scale};
  painter.SetMapping(0, &device, &world);
  const float margin = kMarginShare * (painter.GetWorldWindow().x1 - painter.GetWorldWindow().x0);
  world = {world.x0 - margin, world.y0 - margin, world.x1 + margin, world.y1 + margin};
  painter.SetMapping(0, &device, &world);
  if (only != nullptr) {
    DrawPiece(painter, *only);
  } else {
    for (int i = 0; i < m_reader->GetPieceCount(); ++i) DrawPiece(painter, *m_reader->GetPiece(i));
  }
  DrawRuler(painter, dc, margin);
  painter.AttachDC(nullptr);
}

void CDxfPreviewWnd::DrawPiece(CDevicePainter& painter, const CDxfBlockPiece& piece) const {
  const float k = m_scale;
  auto line = [&](const DxfLineRecord& l) {
    const float p[4] = {l.x1 * k, l.y1 * k, l.x2 * k, l.y2 * k};
    painter.DrawPrimitive(kGeomLine, p, &kTwoPoints);
  };
  for (const DxfLineRecord& l : piece.m_lines) line(l);
  for (const DxfLineRecord& l : piece.m_notchLines) line(l);
  for (const DxfArcRecord& a : piece.m_arcs) {
    const float arc[5] = {a.cx * k, a.cy * k, a.radius * k, a.startAngle, a.endAngle};
    painter.DrawPrimitive(kGeomArc, arc, nullptr);
  }
  const bool tiip = m_reader->m_importType == kDxfImportTiip;
  const int16_t drillLayer = m_reader->m_layers.layers[tiip ? kLayerTiipDrillHoles : kLayerDrillHoles];
  for (const DxfPointRecord& p : piece.m_points) {
    if (p.layer != drillLayer) continue;
    // Drill holes keep their radius whatever the file's unit.
    const float circle[5] = {p.x * k, p.y * k, kDrillRadius, 0, 360};
    painter.DrawPrimitive(kGeomArc, circle, nullptr);
  }
  std::vector<float> points;
  for (const auto& polyline : piece.m_polylines) {
    const auto& v = polyline->vertices;
    if (v.size() < 2) continue;
    points.clear();
    for (const DxfVertex& vertex : v) {
      points.push_back(vertex.x * k);
      points.push_back(vertex.y * k);
    }
    if (v.size() == 2) {
      painter.DrawPrimitive(kGeomLine, points.data(), &kTwoPoints);
    } else {
      const int16_t count = int16_t(std::min<size_t>(v.size(), 32767));
      painter.DrawPrimitive(kGeomPolyline, points.data(), &count);
    }
  }
}

void CDxfPreviewWnd::DrawRuler(CDevicePainter& painter, CDC* dc, float margin) const {
  const WorldRect& w = painter.GetWorldWindow();
  const float x0 = w.x0, y0 = w.y0, width = w.x1 - w.x0, height = w.y1 - w.y0;
  const float step = RulerStep(width);
  if (!(step > 0)) return;
  const int nx = int(width / step), ny = int(height / step);
  const float d = 0.8f * margin, t = 0.2f * margin;
  auto line = [&](float ax, float ay, float bx, float by) {
    const float p[4] = {ax, ay, bx, by};
    painter.DrawPrimitive(kGeomLine, p, &kTwoPoints);
  };
  line(x0 + d, y0 + d, x0 + d + std::min(step * (float(nx) + 0.5f), width - step / 2), y0 + d);
  line(x0 + d, y0 + d, x0 + d, y0 + d + std::min(step * (float(ny) + 0.5f), height - step / 2));
  for (int i = 1; i < ny; ++i) line(x0 + d, y0 + d + float(i) * step, x0 + t, y0 + d + float(i) * step);
  const COLORREF previous = dc->SetTextColor(ContrastRgb());
  for (int i = 1; i < nx; ++i) {
    const float x = x0 + d + float(i) * step;
    line(x, y0 + d, x, y0 + t);
    if (i == nx - 1) continue;
    char label[32];
    std::snprintf(label, sizeof label, "%g", double(float(i) * step));
    float wx = x, wy = y0 + d;
    int32_t px = 0, py = 0;
    painter.Convert(1, &wx, &wy, &px, &py);
    dc->TextOut(px + kLabelOffset, py + kLabelOffset, label, int(std::strlen(label)));
  }
  dc->SetTextColor(previous);
}

// ---------------------------------------------------------------------------
// The dialog.

IMPLEMENT_DYNAMIC(CDxfImportDlg, CDialog)

BEGIN_MESSAGE_MAP(CDxfImportDlg, CDialog)
  ON_BN_CLICKED(CDxfImportDlg::kBrowse, OnBrowse)
  ON_COMMAND_RANGE(CDxfImportDlg::kTypeAuto, CDxfImportDlg::kTypeAuto, OnTypeRadio)
  ON_COMMAND_RANGE(CDxfImportDlg::kTypeDxf, CDxfImportDlg::kTypeTiip, OnTypeRadio)
  ON_COMMAND_RANGE(CDxfImportDlg::kUnitAuto, CDxfImportDlg::kUnitCun, OnUnitRadio)
  ON_BN_CLICKED(CDxfImportDlg::kByPolyline, OnByPolyline)
  ON_BN_CLICKED(CDxfImportDlg::kByCurve, OnByCurve)
  ON_BN_CLICKED(CDxfImportDlg::kConvertByPiece, OnConvertByPiece)
  ON_BN_CLICKED(CDxfImportDlg::kConvertBySize, OnConvertBySize)
  ON_BN_CLICKED(CDxfImportDlg::kShowByPiece, OnShowByPiece)
  ON_BN_CLICKED(CDxfImportDlg::kPrevious, OnPrevious)
  ON_BN_CLICKED(CDxfImportDlg::kNext, OnNext)
  ON_BN_CLICKED(CDxfImportDlg::kOptions, OnOptions)
  ON_BN_CLICKED(CDxfImportDlg::kDetails, OnDetails)
  ON_BN_CLICKED(CDxfImportDlg::kRefresh, OnRefresh)
END_MESSAGE_MAP()

CDxfImportDlg::CDxfImportDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CDxfImportDlg::LoadSettings() {
  const DxfImportSettings s = ReadDxfImportSettings(&m_settingsError);
  m_importType = s.importType;
  m_unit = s.unit;
  m_outlineMode = s.outlineMode;
  m_splitAngle = s.splitAngle;
  m_sizeRatio = s.sizeRatio;
  m_showByPiece = s.showByPiece;
  m_convertByPiece = s.convertByPiece;
  m_piecesPerFile = s.piecesPerFile;
  m_convertBySize = s.convertBySize;
  m_sizesPerFile = s.sizesPerFile;
}

void CDxfImportDlg::SaveSettings() const {
  DxfImportSettings s;
  s.importType = m_importType;
  s.unit = m_unit;
  s.outlineMode = m_outlineMode;
  s.splitAngle = m_splitAngle;
  s.sizeRatio = m_sizeRatio;
  s.showByPiece = m_showByPiece;
  s.convertByPiece = m_convertByPiece;
  s.piecesPerFile = m_piecesPerFile;
  s.convertBySize = m_convertBySize;
  s.sizesPerFile = m_sizesPerFile;
  WriteDxfImportSettings(s);  // a file that cannot be written is silently not saved
}

void CDxfImportDlg::CheckType(int16_t type) {
  const int16_t at = type >= kDxfImportDxf && type <= kDxfImportTiip ? int16_t(type + 1) : int16_t(0);
  for (int i = 0; i < 4; ++i) CheckDlgButton(kTypeRadios[i], i == at ? BST_CHECKED : BST_UNCHECKED);
}

void CDxfImportDlg::CheckUnit(int16_t unit) {
  const int16_t at = unit >= kDxfUnitMm && unit <= kDxfUnitCun ? int16_t(unit + 1) : int16_t(0);
  for (int i = 0; i < 5; ++i) CheckDlgButton(kUnitRadios[i], i == at ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CDxfImportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetImportDialogFont(this, m_font);
  m_preview.SubclassDlgItem(kPreview, this);
  LoadSettings();
  SetDlgItemText(kFileName, m_fileName);
  CheckType(m_importType);
  CheckUnit(m_unit);
  CheckDlgButton(kByCurve, m_outlineMode == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kByPolyline, m_outlineMode == 1 ? BST_UNCHECKED : BST_CHECKED);
  Enable(this, kSplitAngle, m_outlineMode == 1);
  ShowNumber(this, kSplitAngle, m_splitAngle);
  ShowNumber(this, kSizeRatio, m_sizeRatio);
  CheckDlgButton(kShowByPiece, m_showByPiece == 1 ? BST_CHECKED : BST_UNCHECKED);
  m_preview.m_showByPiece = m_showByPiece;
  EnablePaging();
  struct Split { int check, edit; int16_t flag, count; };
  for (const Split s : {Split{kConvertByPiece, kPiecesPerFile, m_convertByPiece, m_piecesPerFile},
                        Split{kConvertBySize, kSizesPerFile, m_convertBySize, m_sizesPerFile}}) {
    char text[16] = {};
    if (s.count >= 1) std::snprintf(text, sizeof text, "%d", s.count);
    SetDlgItemText(s.edit, text);
    CheckDlgButton(s.check, s.flag == 1 ? BST_CHECKED : BST_UNCHECKED);
    Enable(this, s.edit, s.flag == 1);
  }
  CenterWindow();
  return TRUE;
}

void CDxfImportDlg::EnablePaging() {
  const int last = m_reader.GetPieceCount() - 1;
  const bool on = m_showByPiece == 1;
  Enable(this, kPrevious, on && m_preview.m_currentPiece > 0);
  Enable(this, kNext, on && m_preview.m_currentPiece < last);
}

void CDxfImportDlg::InvalidatePreview() {
  CWnd* preview = GetDlgItem(kPreview);
  if (preview == nullptr) return;
  CRect place;
  preview->GetWindowRect(&place);
  ScreenToClient(&place);
  InvalidateRect(&place, TRUE);
  preview->Invalidate(TRUE);
}

void CDxfImportDlg::OnBrowse() {
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "*.dxf|*.dxf||", this);
  if (dlg.DoModal() != IDOK) return;
  m_fileName = dlg.GetPathName();
  SetDlgItemText(kFileName, m_fileName);
}

void CDxfImportDlg::OnTypeRadio(UINT id) {
  for (int i = 0; i < 4; ++i)
    if (UINT(kTypeRadios[i]) == id) m_importType = int16_t(i - 1);
}

void CDxfImportDlg::OnUnitRadio(UINT id) {
  for (int i = 0; i < 5; ++i)
    if (UINT(kUnitRadios[i]) == id) m_unit = int16_t(i - 1);
}

void CDxfImportDlg::OnByPolyline() {
  m_outlineMode = 0;
  Enable(this, kSplitAngle, false);
}

void CDxfImportDlg::OnByCurve() {
  m_outlineMode = 1;
  Enable(this, kSplitAngle, true);
}

void CDxfImportDlg::ToggleSplit(int check, int edit, int otherCheck, int otherEdit) {
  int16_t& flag = check == kConvertByPiece ? m_convertByPiece : m_convertBySize;
  int16_t& other = check == kConvertByPiece ? m_convertBySize : m_convertByPiece;
  const bool on = IsChecked(this, check);
  flag = on ? 1 : 0;
  Enable(this, edit, on);
  if (!on) return;
  CheckDlgButton(otherCheck, BST_UNCHECKED);
  Enable(this, otherEdit, false);
  other = 0;
}

void CDxfImportDlg::OnConvertByPiece() { ToggleSplit(kConvertByPiece, kPiecesPerFile, kConvertBySize, kSizesPerFile); }
void CDxfImportDlg::OnConvertBySize() { ToggleSplit(kConvertBySize, kSizesPerFile, kConvertByPiece, kPiecesPerFile); }

void CDxfImportDlg::OnShowByPiece() {
  m_showByPiece = IsChecked(this, kShowByPiece) ? 1 : 0;
  if (m_showByPiece == 1) m_preview.m_currentPiece = 0;
  m_preview.SetShowByPiece(m_showByPiece);
  EnablePaging();
  InvalidatePreview();
}

void CDxfImportDlg::OnPrevious() {
  --m_preview.m_currentPiece;
  if (m_preview.m_currentPiece <= 0) Enable(this, kPrevious, false);
  if (m_preview.m_currentPiece < m_reader.GetPieceCount() - 1) Enable(this, kNext, true);
  InvalidatePreview();
}

void CDxfImportDlg::OnNext() {
  ++m_preview.m_currentPiece;
  if (m_preview.m_currentPiece > 0) Enable(this, kPrevious, true);
  if (m_preview.m_currentPiece >= m_reader.GetPieceCount() - 1) Enable(this, kNext, false);
  InvalidatePreview();
}

void CDxfImportDlg::OnOptions() {
  CDxfFileOptionDlg dlg(this);
  dlg.DoModal();
}

void CDxfImportDlg::OnDetails() {
  CDxfLayerSetDlg dlg(this);
  if (dlg.DoModal() == IDOK) m_reader.m_layers = dlg.m_layers;
}

void CDxfImportDlg::ReadControls() {
  int16_t type = kDxfImportTiip;
  for (int i = 0; i < 3; ++i)
    if (IsChecked(this, kTypeRadios[i])) {
      type = int16_t(i - 1);
      break;
    }
  m_importType = type;
  int16_t unit = kDxfUnitCun;
  for (int i = 0; i < 4; ++i)
    if (IsChecked(this, kUnitRadios[i])) {
      unit = int16_t(i - 1);
      break;
    }
  m_unit = unit;
  m_outlineMode = IsChecked(this, kByPolyline) ? 0 : 1;
  m_splitAngle = EditValue(this, kSplitAngle, kDefaultSplitAngle);
  m_sizeRatio = EditValue(this, kSizeRatio, 1.0f);
  if (!(m_sizeRatio >= kSmallestRatio)) m_sizeRatio = 1.0f;
  m_showByPiece = IsChecked(this, kShowByPiece) ? 1 : 0;
  m_convertByPiece = IsChecked(this, kConvertByPiece) ? 1 : 0;
  m_piecesPerFile = CountValue(this, kPiecesPerFile);
  m_convertBySize = IsChecked(this, kConvertBySize) ? 1 : 0;
  m_sizesPerFile = CountValue(this, kSizesPerFile);
}

int16_t CDxfImportDlg::ReadFile() {
  m_reader.m_sizeRatio = m_sizeRatio;
  m_reader.m_importType = m_importType;
  m_reader.m_unit = m_unit;
  // The layer dialog saved what it took: the file holds the reader's numbers.
  m_reader.LoadOptions();
  const int16_t read = m_reader.Read(m_fileName.GetString());
  if (read != 0 || m_reader.CutShortAt() == 0) return read;
  // A file that ends before its end is not shown nor taken: the message names the
  // line, and the preview holds nothing half read.
  AfxMessageBox(m_reader.CutShortText(), MB_ICONSTOP);
  m_reader.ClearPieces();
  InvalidatePreview();
  return 2;
}

void CDxfImportDlg::OnRefresh() {
  m_reader.ClearPieces();
  ReadControls();
  // A file that is missing or cannot be read: the reader said so, nothing new to show.
  if (ReadFile() != 0) return;
  const bool autoType = m_importType == kDxfImportAuto;
  if (autoType) {
    m_importType = m_reader.m_importType;
    CheckType(m_importType);
  }
  float factor = DxfUnitFactor(m_unit);
  if (m_unit == kDxfUnitAuto) {
    if (m_reader.m_unit == kDxfUnitAuto) m_reader.m_unit = kDxfUnitMm;
    m_unit = m_reader.m_unit;
    CheckUnit(m_unit);
    factor = DxfUnitFactor(m_unit);
  }
  m_reader.m_splitAngle = m_splitAngle;
  m_reader.m_curveMode = m_outlineMode;
  m_reader.m_sizeRatio = m_sizeRatio;
  m_reader.FinishPieces();
  m_preview.m_scale = m_sizeRatio > 0 ? m_sizeRatio * factor : factor;
  m_preview.m_reader = &m_reader;
  m_preview.SetShowByPiece(m_showByPiece);
  InvalidatePreview();
}

void CDxfImportDlg::OnOK() {
  m_reader.ClearPieces();
  ReadControls();
  m_reader.m_convertByPiece = m_convertByPiece;
  m_reader.m_piecesPerFile = m_piecesPerFile;
  m_reader.m_convertBySize = m_convertBySize;
  m_reader.m_sizesPerFile = m_sizesPerFile;
  if (ReadFile() != 0) return;
  m_reader.m_curveMode = m_outlineMode;
  m_reader.m_splitAngle = m_splitAngle;
  m_reader.m_sizeRatio = m_sizeRatio;
  m_reader.FinishPieces();
  SaveSettings();
  CDialog::OnOK();
}
