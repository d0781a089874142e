/*
 * Prints and previews the chosen fabric beds across a grid of printer pages. The dialogs fill one
 * MultiFabricChoice, ChosenBeds turns it into an ordered list, and DrawMultiFabricPage draws one
 * page of the virtual sheet from that list. PrintMultiFabric and the preview pane both go through
 * that function, differing in the device rectangle they pass, so a layout change shows in both.
 * The check boxes are shared by the dialog's pages, so their state has to be saved before the page
 * changes or the choice is read. Printer contexts are created per use and deleted by the function
 * that asked for them.
 */
#include "markerdialogs/MultiFabricPrint.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/SysAttr.h"
#include "devices/MarkerDrawing.h"
#include "devices/WholeMarker.h"
#include "draw/DevicePainter.h"
#include "marker/LayerBeds.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerdialogs/DialogSetup.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "pattern/ShapeGroup.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Window.h"

namespace {

// Measured in the sheet's units, which are the printer's device units, so its size on paper
// depends on the printer's resolution.
constexpr int kEdge = 10;  // units kept on the sheet's outer edges and between bands
constexpr const char* kDocumentName = "Pexa";
// Page ranges and selections are disabled because the job prints the whole sheet. PD_RETURNDC is
// missing on purpose here: it is added just before the chooser is run.
constexpr DWORD kChooserFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION;

// Decides which beds the bed dialog offers; either a used length or a utilization above zero is
// enough. `bed` counts from 1.
bool HasContent(const CMarkerLayer& layer, int bed) {
  return layer.Beds().GetBedLength(bed) > 0 || layer.Beds().GetBedUtilization(bed) > 0;
}

// Draws `bed` of `layer` fitted at one scale into `band` (sheet units), through the
// part of the sheet `sheetPart` that the device rectangle `device` shows.
void DrawBedBand(CDevicePainter& painter, CDC& dc, const CMarkerFile& file, CMarkerLayer& layer, int bed,
                 const DeviceRect& band, const DeviceRect& sheetPart, const DeviceRect& device) {
  // Both sizes are divisors below, so they are held at 1 or more; an empty bed then gives a finite
  // scale.
  const float width = std::max(layer.GetWidth(), 1.0f);
  const float length = std::max(layer.Beds().GetBedLength(bed), 1.0f);
  const double bandW = band.right - band.left, bandH = band.bottom - band.top;
  if (bandW <= 0 || bandH <= 0) return;
  // The smaller ratio makes the bed fit both ways. A band 1980 x 485 with length 990 and width 97
  // gives min(2, 5) = 2; with band.left at 10, a page part starting at 1000 then begins at x =
  // (1000 - 10) / 2 = 495 of the bed. The y axis is turned over, since sheet units grow downward.
  const double scale = std::min(bandW / length, bandH / width);
  // Sheet (sx, sy) = (band.left + x s, band.top + (width - y) s).
  const WorldRect window{static_cast<float>((sheetPart.left - band.left) / scale),
                         static_cast<float>(width - (sheetPart.bottom - band.top) / scale),
                         static_cast<float>((sheetPart.right - band.left) / scale),
                         static_cast<float>(width - (sheetPart.top - band.top) / scale)};
  // The window is in fabric units here, so this drops a bed that ends before this page's columns
  // or starts after them.
  if (window.x1 < 0 || window.x0 > length || window.y1 < 0 || window.y0 > width) return;  // not on this page
  painter.RestoreMapping(device, window);
  // The clip set below is undone by RestoreDC at the end. Without that pair the next band would be
  // intersected with this one's clip and come out empty.
  const int saved = dc.SaveDC();
  // Only the band's part of this page.
  const double top = std::max<double>(sheetPart.top, band.top), bottom = std::min<double>(sheetPart.bottom, band.bottom);
  // Device units per sheet unit, down the page; the divisor is held at 1 or more for a part
  // without height.
  const double toDevice = (device.bottom - device.top) / static_cast<double>(std::max(1, sheetPart.bottom - sheetPart.top));
  // Clips top and bottom to the band and leaves the full page width. The extra unit makes up for
  // truncation and for the clip rectangle's excluded bottom edge.
  dc.IntersectClipRect(device.left, device.top + static_cast<int>((top - sheetPart.top) * toDevice),
                       device.right, device.top + static_cast<int>((bottom - sheetPart.top) * toDevice) + 1);
  CShapeGroup outline;
  // The skew offset counts for fabric shape 1 and is passed as 0 for the others.
  BuildFabricOutlineGroup(layer.Beds().GetBedLength(bed), layer.GetWidth(), layer.GetFabricShape() == 1,
                          layer.GetFabricShape() == 1 ? layer.Beds().GetSkewOffset() : 0.0f, outline);
  DrawShapeList(painter, outline, 1);
  CPlacedPieceList pieces;
  CLayerQueries(layer).SelectPieces(CPlacedPiece::kCritBed, bed, pieces, 1);
  PieceDrawParams params = MarkerPieceDrawParams(&painter);
  params.scheme = 1;             // dark on the paper
  params.fillWithPieceColor = 0;  // outlines: no colour fills on paper
  DrawPlacedPieces(params, &file, pieces);
  dc.RestoreDC(saved);
}

}  // namespace

// A fabric's marked beds count only while the fabric itself is checked. Slot 0 holding layer 3,
// checked, with beds[0][1] == 1 gives the pair (3, 2): both numbers count from 1. The flags 0 and
// -1 are passed over alike.
std::vector<std::pair<int, int>> MultiFabricChoice::ChosenBeds() const {
  std::vector<std::pair<int, int>> out;
  for (int i = 0; i < kLayers; ++i) {
    if (layerNumber[i] < 1 || checked[i] != 1) continue;
    for (int b = 0; b < kBeds; ++b)
      if (beds[i][b] == 1) out.emplace_back(layerNumber[i], b + 1);
  }
  return out;
}

// All bands have the same height, whatever the beds' sizes. For n = 2, one row and vert = 1000, l
// = (1000 - 20 - 10) / 2 = 485, so the bands run 10 to 495 and 505 to 990. A remainder of the
// division stays as extra space at the bottom. With many beds on a small sheet l can reach 0 or
// less; DrawBedBand then draws nothing.
DeviceRect MultiFabricBand(int k, int n, int rows, int columns, int horz, int vert) {
  if (n <= 0) return {};
  const int l = (rows * vert - kEdge * n - kEdge) / n;
  const int top = kEdge * (k + 1) + k * l;
  return {kEdge, top, columns * horz - kEdge, top + l};
}

// `m` is the page's width / height. The zero grid returned for unusable input is what the pane
// tests before drawing; `!(m > 0)` catches NaN as well.
PreviewGrid FitPreviewGrid(double m, int width, int height, int rows, int columns) {
  PreviewGrid g;
  if (rows <= 0 || columns <= 0 || width <= 0 || height <= 0 || !(m > 0)) return g;
  double v = 0, w = 0;  // page width and height
  // Fits one direction first and falls back to the other when the grid sticks out. For m = 1.25,
  // an 800 x 600 pane and 2 x 2 pages, v = 400 and w = 320 need a height of 640, so w becomes 300
  // and v 375, leaving 25 on the left and right.
  if (m > 1) {
    v = static_cast<double>(width) / columns;
    w = v / m;
    if (rows * w > height) {
      w = static_cast<double>(height) / rows;
      v = m * w;
    }
  } else {
    w = static_cast<double>(height) / rows;
    v = m * w;
    if (columns * v > width) {
      v = static_cast<double>(width) / columns;
      w = v / m;
    }
  }
  g.pageWidth = v, g.pageHeight = w;
  g.left = (width - columns * v) / 2;
  g.top = (height - rows * w) / 2;
  return g;
}

// Works out which part of the virtual sheet this page shows, then offers it to every chosen bed. A
// bed that spans several pages is drawn again on each, cut by the page's window.
void DrawMultiFabricPage(CDevicePainter& painter, CDC& dc, const CMarkerFile& file, const MultiFabricChoice& choice,
                         int page, int horz, int vert, const DeviceRect& pageArea) {
  const std::vector<std::pair<int, int>> beds = choice.ChosenBeds();
  const int n = static_cast<int>(beds.size());
  if (n == 0 || choice.rows <= 0 || choice.columns <= 0 || horz <= 0 || vert <= 0) return;
  // Pages run row by row: with 3 columns, page 5 is row 1, column 2.
  const int row = page / choice.columns, column = page % choice.columns;
  // The page's printable part of the sheet, 10 units kept on the sheet's outer edges.
  const int inLeft = column == 0 ? kEdge : 0, inTop = row == 0 ? kEdge : 0;
  const int inRight = column == choice.columns - 1 ? kEdge : 0, inBottom = row == choice.rows - 1 ? kEdge : 0;
  // The edge is taken off only where the page lies on the sheet's border, so neighbouring pages
  // join without a gap. With 3 columns, 2 rows and pages of 1000 x 800, page 5 shows 2000 to 2990
  // by 800 to 1590.
  const DeviceRect part{column * horz + inLeft, row * vert + inTop, (column + 1) * horz - inRight,
                        (row + 1) * vert - inBottom};
  // These factors are 1 for a print, where the page area equals the printer page, and scale the
  // page to the pane in the preview.
  const double sx = (pageArea.right - pageArea.left) / static_cast<double>(horz);
  const double sy = (pageArea.bottom - pageArea.top) / static_cast<double>(vert);
  // The device rectangle shrinks by the same edges as `part`; the two must describe the same area
  // or the drawing would be shifted and stretched.
  const DeviceRect device{pageArea.left + static_cast<int>(inLeft * sx), pageArea.top + static_cast<int>(inTop * sy),
                          pageArea.right - static_cast<int>(inRight * sx),
                          pageArea.bottom - static_cast<int>(inBottom * sy)};
  for (int k = 0; k < n; ++k) {
    CMarkerLayer* layer = file.GetLayer(beds[static_cast<size_t>(k)].first - 1);
    // A layer that is gone keeps its band empty, because `k` and `n` still count it; the other
    // beds stay where they are on every page.
    if (layer == nullptr) continue;
    const DeviceRect band = MultiFabricBand(k, n, choice.rows, choice.columns, horz, vert);
    if (band.bottom <= part.top || band.top >= part.bottom) continue;
    DrawBedBand(painter, dc, file, *layer, beds[static_cast<size_t>(k)].second, band, part, device);
  }
}

int PrintMultiFabric(CDC& dc, const CMarkerFile& file, const MultiFabricChoice& choice) {
  if (choice.ChosenBeds().empty() || choice.rows <= 0 || choice.columns <= 0) return 0;
  const int horz = dc.GetDeviceCaps(HORZRES), vert = dc.GetDeviceCaps(VERTRES);
  // Nothing has been changed yet at this point, so a refused document can return without restoring
  // anything.
  if (dc.StartDoc(kDocumentName) <= 0) return -1;
  const int bkMode = dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(0);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  if (const CMarkerWorkspace* ws = GetMarkerWorkspace()) painter.SetPalette(ws->GetPalette(), 100);
  // The contrast colour is taken against the paper for the time of the job.
  const uint32_t keptBack = g_elementFilter.GetBackColor();
  g_elementFilter.SetBackColor(0xFFFFFF);
  const int pages = choice.rows * choice.columns;
  int made = 0;
  bool ok = true;
  for (int j = 0; ok && j < pages; ++j) {
    ok = dc.StartPage() > 0;
    if (!ok) break;
    DrawMultiFabricPage(painter, dc, file, choice, j, horz, vert, DeviceRect{0, 0, horz, vert});
    ok = dc.EndPage() > 0;
    if (ok) ++made;
  }
  // `ok` is still true only if each page started and ended. A failing EndDoc also turns the result
  // into -1.
  if (ok) ok = dc.EndDoc() > 0;
  else dc.AbortDoc();
  // The filter is global, so its back colour is put back after success and failure alike; later
  // users would otherwise keep working against white.
  g_elementFilter.SetBackColor(keptBack);
  painter.AttachDC(nullptr);
  dc.SetBkMode(bkMode);
  return ok ? made : -1;
}

// ---- the bed choice

BEGIN_MESSAGE_MAP(CBedChoiceDlg, CDialog)
  ON_BN_CLICKED(CBedChoiceDlg::kSelectAll, OnSelectAll)
  ON_BN_CLICKED(CBedChoiceDlg::kClearAll, OnClearAll)
END_MESSAGE_MAP()

BOOL CBedChoiceDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  static constexpr DialogText kTexts[] = {{1035, 40002}, {kSelectAll, 920}, {kClearAll, 921}, {IDOK, 901}, {IDCANCEL, 902}};
  SetUpMarkerDialog(this, m_font, 12, 40271, kTexts);
  // A flag of -1 leaves the box unchecked and disabled, so the user can't choose a bed that isn't
  // offered.
  for (int b = 0; b < 10; ++b) {
    CheckDlgButton(kBoxes[b], m_flags[b] == 1 ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* box = GetDlgItem(kBoxes[b])) box->EnableWindow(m_flags[b] != -1);
  }
  CenterWindow();
  return TRUE;
}

// The ten box ids are not consecutive, so they are looked up in kBoxes here instead of in the
// message map. The flag follows each click at once; the opener copies the flags back only after
// OK, so Cancel drops them.
BOOL CBedChoiceDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  for (int b = 0; b < 10; ++b) {
    if (id != kBoxes[b] || HIWORD(wParam) != BN_CLICKED) continue;
    if (m_flags[b] != -1) m_flags[b] = IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0;
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Beds marked -1 keep their flag and stay unchecked.
void CBedChoiceDlg::OnSelectAll() {
  for (int b = 0; b < 10; ++b) {
    if (m_flags[b] == 0) m_flags[b] = 1;
    if (m_flags[b] != -1) CheckDlgButton(kBoxes[b], BST_CHECKED);
  }
}

void CBedChoiceDlg::OnClearAll() {
  for (int b = 0; b < 10; ++b) {
    if (m_flags[b] == 1) m_flags[b] = 0;
    CheckDlgButton(kBoxes[b], BST_UNCHECKED);
  }
}

// ---- the fabrics

BEGIN_MESSAGE_MAP(CMultiFabricPrintDlg, CDialog)
  ON_BN_CLICKED(CMultiFabricPrintDlg::kPrevious, OnPrevious)
  ON_BN_CLICKED(CMultiFabricPrintDlg::kNext, OnNext)
  ON_BN_CLICKED(CMultiFabricPrintDlg::kPreview, OnPreview)
END_MESSAGE_MAP()

CMultiFabricPrintDlg::CMultiFabricPrintDlg(CMarkerFile* file, CWnd* parent)
    : CDialog(kTemplate, parent),
      m_pPrintDlg(std::make_unique<CPrintDialog>(FALSE, kChooserFlags, parent)),
      m_file(file) {}

// Frees a context the chooser still holds. OnOK and SetUpPrinter set the field to null once they
// have taken it over, so it isn't deleted twice.
CMultiFabricPrintDlg::~CMultiFabricPrintDlg() {
  if (m_pPrintDlg && m_pPrintDlg->m_pd.hDC != nullptr) {
    DeleteDC(m_pPrintDlg->m_pd.hDC);
    m_pPrintDlg->m_pd.hDC = nullptr;
  }
}

BOOL CMultiFabricPrintDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  static constexpr DialogText kTexts[] = {
      {1228, 40283}, {2398, 40284}, {2399, 40285}, {2400, 40286}, {IDOK, 913}, {IDCANCEL, 905}, {kPreview, 903},
  };
  SetUpMarkerDialog(this, m_font, 12, 40281, kTexts);
  // Each opening starts without chosen fabrics or beds, while the row and column texts are members
  // and keep their last values.
  m_choice = MultiFabricChoice{};
  // The layers in use are packed into consecutive slots: with layers 1 and 4 in use, slots 0 and 1
  // hold 1 and 4. A slot is therefore not a layer index; the file is asked with layerNumber - 1.
  m_nLayerCount = 0;
  m_nPage = 1;
  if (m_file != nullptr)
    for (int i = 0; i < m_file->GetLayerCount() && m_nLayerCount < MultiFabricChoice::kLayers; ++i)
      if (const CMarkerLayer* layer = m_file->GetLayer(i); layer != nullptr && layer->IsInUse())
        m_choice.layerNumber[m_nLayerCount++] = static_cast<int16_t>(i + 1);
  // Rounds up: 20 layers make 2 pages, 23 make 3. No layers still give one empty page, so m_nPage
  // = 1 stays valid.
  m_nPages = m_nLayerCount / kRows + (m_nLayerCount % kRows != 0 ? 1 : 0);
  if (m_nPages < 1) m_nPages = 1;
  for (int id : {int{kPrevious}, int{kNext}})
    if (CWnd* w = GetDlgItem(id)) {
      w->ShowWindow(m_nPages >= 2 ? SW_SHOW : SW_HIDE);
      w->EnableWindow(id == kNext);
    }
  SetDlgItemText(kRowsEdit, m_strRows);
  SetDlgItemText(kColumnsEdit, m_strColumns);
  ShowPage();
  CenterWindow();
  return TRUE;
}

// Beds 1 and 3 give "1 3 ", with a trailing blank; no chosen bed gives an empty label.
CString CMultiFabricPrintDlg::BedLabel(int position) const {
  CString label;
  for (int b = 0; b < MultiFabricChoice::kBeds; ++b)
    if (m_choice.beds[position][b] == 1) {
      char text[16];
      std::snprintf(text, sizeof text, "%d ", b + 1);
      label += text;
    }
  return label;
}

// Refills the ten fixed rows from m_choice; row 3 (from 0) of page 2 shows slot 13. It overwrites
// the check boxes, so SaveChecks has to run before the page is changed.
void CMultiFabricPrintDlg::ShowPage() {
  for (int r = 0; r < kRows; ++r) {
    const int position = (m_nPage - 1) * kRows + r;
    const CMarkerLayer* layer = nullptr;
    if (position < m_nLayerCount && m_file != nullptr) layer = m_file->GetLayer(m_choice.layerNumber[position] - 1);
    const bool shown = layer != nullptr && layer->IsInUse();
    CWnd* check = GetDlgItem(kChecks[r]);
    CWnd* button = GetDlgItem(kFirstBedButton + r);
    CWnd* label = GetDlgItem(kFirstBedLabel + r);
    if (shown) {
      char number[16];
      std::snprintf(number, sizeof number, "%d", r + 1);
      SetDlgItemText(kChecks[r], number);
      CheckDlgButton(kChecks[r], m_choice.checked[position] == 1 ? BST_CHECKED : BST_UNCHECKED);
      CString name;
      layer->GetName(name);
      SetDlgItemText(kFirstBedButton + r, name);
      SetDlgItemText(kFirstBedLabel + r, BedLabel(position));
    } else {
      // Rows without a fabric are emptied as well as hidden, so nothing of another page is left in
      // them.
      CheckDlgButton(kChecks[r], BST_UNCHECKED);
      SetDlgItemText(kChecks[r], "");
      SetDlgItemText(kFirstBedButton + r, "");
      SetDlgItemText(kFirstBedLabel + r, "");
    }
    for (CWnd* w : {check, button, label})
      if (w != nullptr) w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
  }
}

// Stores the boxes under the current m_nPage, so it must run before that number changes. Rows past
// the last fabric have no slot to store to and end the loop.
void CMultiFabricPrintDlg::SaveChecks() {
  for (int r = 0; r < kRows; ++r) {
    const int position = (m_nPage - 1) * kRows + r;
    if (position >= m_nLayerCount) break;
    m_choice.checked[position] = IsDlgButtonChecked(kChecks[r]) == BST_CHECKED ? 1 : 0;
  }
}

// Hands out the dialog's own object, not a copy, so the preview sees the current state. Once the
// window is gone the boxes can't be read and the last saved state is returned.
MultiFabricChoice& CMultiFabricPrintDlg::Choice() {
  if (m_hWnd != nullptr) SaveChecks();
  return m_choice;
}

void CMultiFabricPrintDlg::OnPrevious() {
  SaveChecks();
  if (m_nPage > 1) --m_nPage;
  ShowPage();
  if (CWnd* w = GetDlgItem(kPrevious)) w->EnableWindow(m_nPage > 1);
  if (CWnd* w = GetDlgItem(kNext)) w->EnableWindow(m_nPage < m_nPages);
}

void CMultiFabricPrintDlg::OnNext() {
  SaveChecks();
  if (m_nPage < m_nPages) ++m_nPage;
  ShowPage();
  if (CWnd* w = GetDlgItem(kPrevious)) w->EnableWindow(m_nPage > 1);
  if (CWnd* w = GetDlgItem(kNext)) w->EnableWindow(m_nPage < m_nPages);
}

// The bed buttons' ids are consecutive, so id 2365 is row 3.
BOOL CMultiFabricPrintDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && id >= kFirstBedButton && id < kFirstBedButton + kRows) {
    OnBedButton(id - kFirstBedButton);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CMultiFabricPrintDlg::OnBedButton(int row) {
  const int position = (m_nPage - 1) * kRows + row;
  if (position >= m_nLayerCount || m_file == nullptr) return;
  const CMarkerLayer* layer = m_file->GetLayer(m_choice.layerNumber[position] - 1);
  if (layer == nullptr) return;
  CBedChoiceDlg choice(this);
  // Starts with no bed on offer, then opens those that exist and have content. With 3 beds of
  // which the second is empty, flags 0 and 2 become 0 or 1 and the rest stay -1.
  for (int16_t& flag : choice.m_flags) flag = -1;
  for (int b = 1; b <= std::min<int>(layer->GetBedCount(), MultiFabricChoice::kBeds); ++b)
    if (HasContent(*layer, b)) choice.m_flags[b - 1] = m_choice.beds[position][b - 1] == 1 ? 1 : 0;
  if (choice.DoModal() != IDOK) return;
  bool any = false;
  for (int b = 0; b < MultiFabricChoice::kBeds; ++b) {
    m_choice.beds[position][b] = choice.m_flags[b];
    any = any || choice.m_flags[b] == 1;
  }
  SetDlgItemText(kFirstBedLabel + row, BedLabel(position));
  // The fabric's check follows the bed choice: choosing a bed checks it, clearing the last one
  // unchecks it. Box and stored value are set together to stay in step.
  CheckDlgButton(kChecks[row], any ? BST_CHECKED : BST_UNCHECKED);
  m_choice.checked[position] = any ? 1 : 0;
}

// atoi gives 0 for text that isn't a number, which is refused here. The upper limit is that of the
// int16_t fields. On failure m_choice keeps its former rows and columns.
bool CMultiFabricPrintDlg::ReadSheets() {
  GetDlgItemText(kRowsEdit, m_strRows);
  GetDlgItemText(kColumnsEdit, m_strColumns);
  const int rows = std::atoi(m_strRows.GetString()), columns = std::atoi(m_strColumns.GetString());
  if (rows <= 0 || columns <= 0 || rows > 32767 || columns > 32767) return false;
  m_choice.rows = static_cast<int16_t>(rows);
  m_choice.columns = static_cast<int16_t>(columns);
  return true;
}

void CMultiFabricPrintDlg::OnOK() {
  SaveChecks();
  if (!ReadSheets() || m_choice.ChosenBeds().empty() || m_file == nullptr) return;
  // Makes the chooser return a context for the chosen printer with its settings.
  m_pPrintDlg->m_pd.Flags |= PD_RETURNDC;
  if (m_pPrintDlg->DoModal() != IDOK) return;
  m_chosen = true;
  // The context now belongs to this function. The chooser's field has to be cleared, or the
  // destructor would delete the same handle again.
  HDC handle = m_pPrintDlg->GetPrinterDC();
  m_pPrintDlg->m_pd.hDC = nullptr;  // this job's; a later job makes its own
  CDC* dc = CDC::FromHandle(handle);
  if (dc != nullptr) PrintMultiFabric(*dc, *m_file, m_choice);
  if (handle != nullptr) DeleteDC(handle);
}

// Uses the chooser's printer once one was confirmed in this dialog, otherwise the system default.
// It returns a new context each time and leaves the chooser's own field alone.
HDC CMultiFabricPrintDlg::MakePrinterDC() {
  if (m_chosen && !m_pPrintDlg->GetDeviceName().IsEmpty()) return m_pPrintDlg->CreatePrinterDC();
  CPrintDialog defaults(FALSE, kChooserFlags);
  if (!defaults.GetDefaults()) return nullptr;
  // A context that came with the defaults is dropped, and the one created below is what the caller
  // gets.
  if (HDC held = defaults.GetPrinterDC()) DeleteDC(held);
  defaults.m_pd.hDC = nullptr;
  return defaults.CreatePrinterDC();
}

// Only the choice of printer and its settings is wanted, so the returned context is deleted at
// once; MakePrinterDC creates one from that choice when needed. Cancel leaves m_chosen as it was.
void CMultiFabricPrintDlg::SetUpPrinter() {
  m_pPrintDlg->m_pd.Flags |= PD_RETURNDC;
  if (m_pPrintDlg->DoModal() != IDOK) return;
  m_chosen = true;
  if (HDC held = m_pPrintDlg->GetPrinterDC()) DeleteDC(held);
  m_pPrintDlg->m_pd.hDC = nullptr;
}

// Rows and columns must be valid to go on, but a bed need not be chosen: the pane then shows just
// its background.
void CMultiFabricPrintDlg::OnPreview() {
  SaveChecks();
  if (!ReadSheets()) return;
  pexa::CPrintPreviewDlg preview(this, this);
  preview.DoModal();
}

// ---- the preview

namespace pexa {

BEGIN_MESSAGE_MAP(CPrintPreviewPane, CEdit)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CPrintPreviewPane::OnPaint() {
  // The edit control's own painting is not called. CPaintDC must be made even if nothing is drawn,
  // as it validates the area; Windows would otherwise keep sending WM_PAINT.
  CPaintDC dc(this);
  CRect area;
  GetClientRect(&area);
  Paint(dc, area);
}

void CPrintPreviewPane::Paint(CDC& dc, const CRect& area) {
  dc.FillSolidRect(&area, ::GetSysColor(COLOR_BTNSHADOW));
  if (m_owner == nullptr) return;
  const MultiFabricChoice& choice = m_owner->Choice();
  if (choice.ChosenBeds().empty() || m_horz <= 0 || m_vert <= 0) return;
  const int rows = choice.rows, columns = choice.columns;
  const PreviewGrid g = FitPreviewGrid(m_aspect, area.Width(), area.Height(), rows, columns);
  if (g.pageWidth <= 0 || g.pageHeight <= 0) return;
  // Both edges of a page come from the same formula, so neighbours share them exactly. At a page
  // width of 33.4 from 0, the columns run 0 to 33, 33 to 66 and 66 to 100, with no gap from
  // rounding.
  auto pageRect = [&](int row, int column) {
    return CRect(area.left + static_cast<int>(g.left + column * g.pageWidth),
                 area.top + static_cast<int>(g.top + row * g.pageHeight),
                 area.left + static_cast<int>(g.left + (column + 1) * g.pageWidth),
                 area.top + static_cast<int>(g.top + (row + 1) * g.pageHeight));
  };
  CBrush hatch(HS_DIAGCROSS, RGB(255, 255, 255));
  // The hatch brush fills the space between its lines with the background colour in OPAQUE mode,
  // so both are set before the pages are filled. The mode turns transparent afterwards for the
  // drawing itself.
  const COLORREF keptBk = dc.SetBkColor(RGB(224, 224, 224));
  const int keptMode = dc.SetBkMode(OPAQUE);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const CRect page = pageRect(r, c);
      dc.FillRect(&page, &hatch);
    }
  dc.SetBkMode(TRANSPARENT);
  CDevicePainter painter;
  painter.m_window = this;
  painter.AttachDC(&dc);
  if (const CMarkerWorkspace* ws = GetMarkerWorkspace()) painter.SetPalette(ws->GetPalette(), 100);
  const uint32_t keptBack = g_elementFilter.GetBackColor();
  g_elementFilter.SetBackColor(0xFFFFFF);
  const CMarkerFile* file = GetMarkerFile();
  for (int j = 0; j < rows * columns; ++j) {
    // Same row-by-row numbering as in DrawMultiFabricPage, so each part of the sheet lands in its
    // own rectangle.
    const CRect page = pageRect(j / columns, j % columns);
    DrawMultiFabricPage(painter, dc, *file, choice, j, m_horz, m_vert,
                        DeviceRect{page.left, page.top, page.right, page.bottom});
  }
  g_elementFilter.SetBackColor(keptBack);
  painter.AttachDC(nullptr);
  // The page borders inside the grid.
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));
  CPen* keptPen = dc.SelectObject(&red);
  const CRect whole(pageRect(0, 0).left, pageRect(0, 0).top, pageRect(rows - 1, columns - 1).right,
                    pageRect(rows - 1, columns - 1).bottom);
  // Starting at 1 leaves out the outer border; a single page gets no line.
  for (int c = 1; c < columns; ++c) {
    const int x = pageRect(0, c).left;
    dc.MoveTo(x, whole.top);
    dc.LineTo(x, whole.bottom);
  }
  for (int r = 1; r < rows; ++r) {
    const int y = pageRect(r, 0).top;
    dc.MoveTo(whole.left, y);
    dc.LineTo(whole.right, y);
  }
  // The old pen goes back before `red` is destroyed, since a pen must not be deleted while
  // selected.
  dc.SelectObject(keptPen);
  dc.SetBkMode(keptMode);
  dc.SetBkColor(keptBk);
}

BEGIN_MESSAGE_MAP(CPrintPreviewDlg, CDialog)
  ON_BN_CLICKED(CPrintPreviewDlg::kSetUp, OnSetUp)
END_MESSAGE_MAP()

void CPrintPreviewDlg::TakePageSize() {
  // Sets the pane's page size and aspect, which it needs before it can draw. Without an owner or a
  // printer the handle is null and the fixed paper is used, converted from millimetres: 254 mm at
  // 100 dpi would give 1000 units.
  HDC handle = m_owner != nullptr ? m_owner->MakePrinterDC() : nullptr;
  if (CDC* dc = CDC::FromHandle(handle)) {
    m_pane.m_horz = dc->GetDeviceCaps(HORZRES);
    m_pane.m_vert = dc->GetDeviceCaps(VERTRES);
  } else {
    // Without a printer: the printer contexts' paper.
    m_pane.m_horz = static_cast<int>(kPrintPaperWidthMm / 25.4 * kPrintDpi);
    m_pane.m_vert = static_cast<int>(kPrintPaperHeightMm / 25.4 * kPrintDpi);
  }
  if (handle != nullptr) DeleteDC(handle);
  m_pane.m_aspect = m_pane.m_vert > 0 ? static_cast<double>(m_pane.m_horz) / m_pane.m_vert : 1.0;
}

BOOL CPrintPreviewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  static constexpr DialogText kTexts[] = {{IDOK, 913}, {IDCANCEL, 902}, {kSetUp, 40282}};
  SetUpMarkerDialog(this, m_font, 12, 40281, kTexts);
  m_pane.SubclassDlgItem(kPane, this);
  m_pane.m_owner = m_owner;
  // Comes after the pane is attached and before its first paint; with a zero page size the pane
  // would stay blank.
  TakePageSize();
  // The desktop's client area.
  CRect desk;
  if (CWnd* desktop = CWnd::FromHandle(::GetDesktopWindow())) desktop->GetClientRect(&desk);
  if (desk.Width() > 0 && desk.Height() > 0) MoveWindow(desk.left, desk.top, desk.Width(), desk.Height());
  // Read after the window was enlarged, because the layout below depends on the new size.
  CRect client;
  GetClientRect(&client);
  CRect ok(0, 0, 80, 25);
  if (CWnd* w = GetDlgItem(IDOK)) {
    w->GetWindowRect(&ok);
    const int width = ok.Width(), height = ok.Height();
    // Only the button's size is taken from its window rectangle, which is in screen coordinates;
    // its place is set 40 from the right and 10 from the top.
    ok = CRect(client.right - 40 - width, 10, client.right - 40, 10 + height);
    w->MoveWindow(ok.left, ok.top, width, height);
  }
  // Stacks the other buttons below, 10 apart: with OK ending at 35 and heights of 25, they start
  // at 45 and 80.
  int y = ok.bottom;
  for (int id : {int{IDCANCEL}, int{kSetUp}})
    if (CWnd* w = GetDlgItem(id)) {
      CRect r;
      w->GetWindowRect(&r);
      w->MoveWindow(ok.left, y + 10, r.Width(), r.Height());
      y += 10 + r.Height();
    }
  // Fills the space left of the buttons. A client area of 1000 x 700 with an 80 wide OK puts
  // ok.left at 880, so the pane is 860 x 680 and ends 10 before the buttons.
  m_pane.MoveWindow(10, 10, std::max(1, ok.left - 20), std::max(1, client.Height() - 20));
  m_pane.SetReadOnly(TRUE);  // a drawing, not a text: no typing into it
  return TRUE;
}

// The base OnOK is not called, so the preview stays open after printing. The context is made anew
// for each job and deleted here.
void CPrintPreviewDlg::OnOK() {
  if (m_owner == nullptr || GetMarkerFile() == nullptr) return;
  HDC handle = m_owner->MakePrinterDC();
  if (CDC* dc = CDC::FromHandle(handle)) PrintMultiFabric(*dc, *GetMarkerFile(), m_owner->Choice());
  if (handle != nullptr) DeleteDC(handle);
}

void CPrintPreviewDlg::OnSetUp() {
  if (m_owner == nullptr) return;
  m_owner->SetUpPrinter();
  // The new printer or paper may have another size, so the page is measured again before the pane
  // is repainted; after Cancel this just repeats the former size.
  TakePageSize();
  m_pane.Invalidate();
}

}  // namespace pexa
