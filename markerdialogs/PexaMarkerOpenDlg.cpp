/*
 * Extends the system file dialog with a path bar and a painted preview of the selected marker.
 * Selecting a file runs ShowPreview, which reads it into m_preview, paints the pane and sets the
 * information text; DrawPreview also serves the pane's own repaints through m_paint. Both rely on
 * m_loaded, which tells whether m_preview holds a marker that may be drawn. Drawing borrows the
 * shared g_elementFilter and a device context, and gives both back before returning.
 */
#include "markerdialogs/PexaMarkerOpenDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/BoundBox.h"
#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/SysAttr.h"
#include "devices/MarkerDrawing.h"
#include "draw/DevicePainter.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerdialogs/DialogFont.h"
#include "markerdialogs/LastOpened.h"
#include "markerfiles/MarkerOpen.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/gdi/DC.h"
#include "platform/sys/Files.h"
#include "platform/sys/Profile.h"
#include "shell/FileDialogLayout.h"
#include "shell/PathView.h"

namespace {

constexpr uint32_t kAllTypes = 0xFFFFFFFFu;
constexpr int kTextAuthor = 969, kTextSort = 80017, kTextNote = 823;

}  // namespace

IMPLEMENT_DYNAMIC(CPexaMarkerOpenDlg, CFileDialog)
BEGIN_MESSAGE_MAP(CPexaMarkerOpenDlg, CFileDialog)
  ON_MESSAGE(kMsgPathBarOpen, OnPathPicked)
END_MESSAGE_MAP()

CPexaMarkerOpenDlg::CPexaMarkerOpenDlg(const char* filter, CWnd* parent)
    : CFileDialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  filter != nullptr ? filter : "All Files(*.*)|*.*||", parent),
      m_painter(std::make_unique<CDevicePainter>()) {
  m_ofn.Flags |= OFN_ENABLETEMPLATE | OFN_HIDEREADONLY;
  m_ofn.lpTemplateName = kTemplate;
  StartInLastOpened(*this, "PxmFile", m_initialFolder, sizeof m_initialFolder);
  m_background = OpenPreviewBackground();
}

CPexaMarkerOpenDlg::~CPexaMarkerOpenDlg() = default;

void CPexaMarkerOpenDlg::OnInitDone() {
  CreateDialogFont(m_font, 13);
  FileDialogPlaces places;
  // If the layout fails, neither the path bar nor the preview pane is created, which is why
  // ShowPreview tests the pane's window before painting.
  if (!ArrangeFileDialog(this, 0, &places)) return;
  SetFontOnChildren(this, &m_font);
  m_pathView = CreatePathBar(this, places.pathBar, &m_font);
  // Capturing `this` holds because the pane is a member and does not outlive the dialog.
  m_pane.m_paint = [this](CDC* dc) { DrawPreview(dc); };
  PlacePreviewBox(this, places, kIdPreview, kIdInfo, m_pane);
}

void CPexaMarkerOpenDlg::OnFileNameChange() {
  m_selected = GetPathName();
  ShowPreview(m_selected);
}

void CPexaMarkerOpenDlg::OnTypeChange() {
  SetDlgItemText(kIdFileName, "");
  m_selected.Empty();
}

BOOL CPexaMarkerOpenDlg::OnFileNameOK() {
  const CString folder = GetFolderPath();
  RememberLastOpened("PxmFile", folder);
  // FALSE accepts the file and lets the dialog close; a nonzero value would keep it open.
  return FALSE;
}

LRESULT CPexaMarkerOpenDlg::OnPathPicked(WPARAM, LPARAM lp) {
  OpenPathFromBar(this, reinterpret_cast<const char*>(lp));
  return 0;
}

bool CPexaMarkerOpenDlg::ShowPreview(const CString& path) {
  // Cleared first, so a file that is refused or fails to read does not leave the previous marker
  // on show.
  m_preview.Reset();
  m_loaded = false;
  if (!path.IsEmpty() && FileExists(path) && !FolderExists(path) &&
      MarkerKindOf(path.GetString()) != MarkerFileKind::kOther) {
    // An old marker previews converted, as it would open.
    m_loaded = ReadMarkerFile(path.GetString(), m_preview, nullptr) == 0;
    if (m_loaded) {
      const int firstUsed = m_preview.GetFirstUsedLayerNumber();
      // Opens on the first layer in use, or on layer 1 when none is reported.
      m_preview.SetCurrentLayerNumber(firstUsed >= 1 ? firstUsed : 1);
    }
  }
  // Painted at once instead of waiting for a paint message. The window tests here and below let
  // the function run without a dialog on screen, just to load a marker.
  if (m_pane.m_hWnd != nullptr) {
    CClientDC dc(&m_pane);
    DrawPreview(&dc);
  }
  if (m_hWnd != nullptr) SetDlgItemText(kIdInfo, InfoText());
  return m_loaded;
}

CString CPexaMarkerOpenDlg::InfoText() const {
  CString text;
  if (!m_loaded) return text;
  const struct {
    int number, header;
  } lines[] = {{kTextAuthor, 1}, {kTextSort, 2}, {kTextNote, 3}};
  for (const auto& line : lines) {
    const char* value = m_preview.GetHeaderText(line.header);
    if (value == nullptr || value[0] == '\0') continue;
    text += MarkerText(line.number) + ": " + value + "\n";
  }
  return text;
}

void CPexaMarkerOpenDlg::PreviewWindow(int width, int height, float box[4]) const {
  // Starts inside out, so the first piece sets all four sides. If no piece is found it stays
  // inverted, which the test after the loop recognises.
  float b[4] = {1e8f, 1e8f, -1e8f, -1e8f};
  if (const CMarkerLayer* layer = m_loaded ? m_preview.GetCurrentLayer() : nullptr) {
    CPlacedPieceList inside, outside;
    CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, 0);
    for (int i = 0; i < inside.GetCount(); ++i) {
      const CPlacedPiece* piece = inside.GetAt(i);
      if (piece == nullptr) continue;
      float p[4];
      piece->GetBoundingBox(p);
      // Both corners enter each minimum and maximum, so the order in which a piece gives them does
      // not matter.
      b[0] = std::min({b[0], p[0], p[2]}), b[1] = std::min({b[1], p[1], p[3]});
      b[2] = std::max({b[2], p[0], p[2]}), b[3] = std::max({b[3], p[1], p[3]});
    }
  }
  if (b[0] > b[2] || b[1] > b[3]) b[0] = 0, b[1] = 0, b[2] = 400, b[3] = 120;
  // Full height from the left end.
  if (height > 0) b[2] = b[0] + (b[3] - b[1]) * static_cast<float>(width) / static_cast<float>(height);
  std::copy(b, b + 4, box);
}

void CPexaMarkerOpenDlg::DrawPreview(CDC* dc) {
  CRect area;
  m_pane.GetClientRect(&area);
  dc->FillSolidRect(&area, m_background);
  const CMarkerLayer* layer = m_loaded ? m_preview.GetCurrentLayer() : nullptr;
  if (layer == nullptr) return;
  // Leaves a 10 pixel margin; a pane too small for it shows the background only.
  area.DeflateRect(10, 10);
  if (area.Width() <= 0 || area.Height() <= 0) return;
  float box[4];
  PreviewWindow(area.Width(), area.Height(), box);
  const DeviceRect device{area.left, area.top, area.right, area.bottom};
  const WorldRect world{box[0], box[1], box[2], box[3]};
  m_painter->m_window = &m_pane;
  m_painter->AttachDC(dc);
  m_painter->SetMapping(0, &device, &world);
  // The window may end in the middle of a piece, so clipping keeps the drawing out of the margin.
  dc->IntersectClipRect(&area);
  CPlacedPieceList inside, outside;
  CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, 0);
  // The filter is shared with other drawing. Its mask is widened so that no element type is hidden
  // in the preview, and there must be no return before RestoreMask.
  g_elementFilter.SaveMask();
  g_elementFilter.SetMask(kAllTypes);
  if (const CMarkerWorkspace* ws = GetMarkerWorkspace()) m_painter->SetPalette(ws->GetPalette(), 100);
  PieceDrawParams params = MarkerPieceDrawParams(m_painter.get());
  // Scheme 2 goes with the black background (colour 0), scheme 1 with any other.
  params.scheme = static_cast<int16_t>(m_background != 0 ? 1 : 2);
  DrawPlacedPieces(params, &m_preview, inside);
  g_elementFilter.RestoreMask();
  // The painter outlives `dc`, which in ShowPreview is a local object, so it must not keep the
  // pointer.
  m_painter->AttachDC(nullptr);
}
