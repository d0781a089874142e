/*
 * Paints either a folder's files as thumbnails or one file large, under a header band with a
 * details list and a picture. SetShownFolder and SetShownFile only store what to show and
 * invalidate; OnDraw then runs Layout, which sets the rectangles, before ShowFolder or ShowFile
 * uses them. Parsed markers and previews are kept per path in two maps, so that a repaint can
 * reuse them. Each paint also records the rectangles and paths shown, which double clicks are
 * matched against. Files are opened through one callback shared by all views.
 */
#include "dialogs/files/TuvoView.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/BoundBox.h"
#include "base/FileBytes.h"
#include "base/FileStream.h"
#include "base/Memory.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/ImageDecode.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/FileDialogLayout.h"

namespace {

FileViewOpener g_opener = nullptr;
// The hidden header unit of template 1125: its height sets the header band's.
constexpr int kHeaderUnit = 30;
constexpr COLORREF kSeparator = RGB(236, 234, 221);
// A centred column, as the list view's format word has it (drawn left where the list
// view does not centre).
constexpr int kColumnCentred = 2;

// Gives 0 when the file cannot be queried, so callers get a usable value and no error.
std::time_t ModifiedTime(const char* path) {
  struct stat st {};
  return ::stat(path, &st) == 0 ? st.st_mtime : 0;
}

CString LastThree(const CString& path) { return path.GetLength() >= 3 ? path.Right(3) : path; }
// Compares the last three characters without regard to case; the dot before them is not looked at.
bool EndsNoCase(const CString& path, const char* three) { return LastThree(path).CompareNoCase(three) == 0; }
// Without a slash ReverseFind gives -1, so Mid starts at 0 and the whole text is the name.
CString NameOf(const CString& path) { return path.Mid(path.ReverseFind('/') + 1); }
// Stops at size characters, so a fixed-size field filled to its end without a terminator is not
// read past.
CString Field(const char* text, size_t size) { return CString(std::string(text, strnlen(text, size)).c_str()); }

CString FileTime(const char* path) {
  const std::time_t t = ModifiedTime(path);
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  // Numbers are not padded with zeros, and tm_year counts from 1900 and tm_mon from 0, hence the
  // additions.
  std::snprintf(text, sizeof text, " %d-%d-%d %d:%d:%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

// Maps (0, 0)-(length, width) of a fabric layer into a device rectangle, one scale for
// both axes so the layer keeps its shape; y grows downwards on the device.
struct LayerMapping {
  float scale = 1, x0 = 0, y0 = 0, width = 0;
  LayerMapping(const CRect& device, float length, float fabricWidth) : width(fabricWidth) {
    const float sx = length > 0 ? static_cast<float>(device.Width()) / length : 1;
    const float sy = fabricWidth > 0 ? static_cast<float>(device.Height()) / fabricWidth : 1;
    // The smaller scale makes both axes fit. A layer 100 long and 100 wide in a 200 by 100
    // rectangle has scales 2 and 1, so 1 is used and the right half stays empty.
    scale = std::min(sx, sy);
    x0 = static_cast<float>(device.left);
    y0 = static_cast<float>(device.top);
  }
  POINT operator()(float x, float y) const {
    // The far edge of the fabric (y equal to width) lands on the rectangle's top, and y = 0 lands
    // width * scale below it.
    return POINT{static_cast<LONG>(x0 + x * scale), static_cast<LONG>(y0 + (width - y) * scale)};
  }
};

}  // namespace

void SetFileViewOpener(FileViewOpener opener) { g_opener = opener; }

// Divides the area by the number of files: one large cell, two halves, quarters for three or four,
// and otherwise a grid of three columns. Each cell carries the index of its file in the full list,
// not its place on the page. No files give no cells.
std::vector<ThumbnailCell> LayoutThumbnails(const CRect& area, int fileCount, int pageStart) {
  std::vector<ThumbnailCell> cells;
  if (fileCount <= 0) return cells;
  CRect A = area;
  A.DeflateRect(5, 5);
  const int w = A.Width(), h = A.Height();
  auto add = [&](int file, const CRect& r, bool name = true) { cells.push_back(ThumbnailCell{file, r, name}); };
  if (fileCount == 1) {
    CRect r = A;
    r.DeflateRect(20, 20);
    // A lone file is the only cell without its name.
    add(0, r, false);
  } else if (fileCount == 2) {
    CRect left = A, right = A;
    left.right -= w / 2;
    right.left += w / 2;
    // Cutting a quarter off the top and bottom leaves the middle half of the height, which keeps
    // the two cells from being tall and narrow.
    left.top += h / 4, left.bottom -= h / 4;
    right.top += h / 4, right.bottom -= h / 4;
    add(0, left);
    add(1, right);
  } else if (fileCount <= 4) {
    CRect tl = A, tr = A, bl = A, br = A;
    tl.right -= w / 2, tl.bottom -= h / 2;
    tr.left += w / 2, tr.bottom -= h / 2;
    bl.right -= w / 2, bl.top += h / 2;
    br.left += w / 2, br.top += h / 2;
    add(0, tl);
    add(1, tr);
    add(2, bl);
    if (fileCount == 4) add(3, br);
  } else {
    CRect B = A;
    B.top += h / 8, B.bottom -= h / 8;
    const int h2 = B.Height();
    // The page start counts only when the files do not fit on one page, so a leftover start cannot
    // hide files of a short list.
    const int first = fileCount > CTuvoView::kPageSize ? pageStart : 0;
    CRect cell = B;
    cell.right -= 2 * w / 3;
    cell.bottom -= h2 / 2;
    for (int k = 0; k < CTuvoView::kPageSize && first + k < fileCount; ++k) {
      // The cell is moved along rather than computed afresh. With w = 300 it stands at 0, 100 and
      // 200; the fourth step goes back 200 and down half the height, to the start of the lower
      // row.
      if (k == 3) cell.OffsetRect(w * -2 / 3, h2 / 2);
      else if (k > 0) cell.OffsetRect(w / 3, 0);
      add(first + k, cell);
    }
  }
  return cells;
}

IMPLEMENT_DYNCREATE(CTuvoView, CView)
BEGIN_MESSAGE_MAP(CTuvoView, CView)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDBLCLK()
  ON_COMMAND(CTuvoView::kCommandNext, OnNextPage)
  ON_COMMAND(CTuvoView::kCommandPrevious, OnPreviousPage)
  ON_UPDATE_COMMAND_UI(CTuvoView::kCommandNext, OnUpdateNextPage)
  ON_UPDATE_COMMAND_UI(CTuvoView::kCommandPrevious, OnUpdatePreviousPage)
END_MESSAGE_MAP()

CTuvoView::CTuvoView() : m_painter(std::make_unique<CDevicePainter>()) {
  char value[32] = {};
  GetPrivateProfileString("Line", "BackColor", "16777215", value, sizeof value, ProgramAttributeIni());
  // A colour that is not zero gives the black ground, zero the white one.
  m_background = std::atol(value) != 0 ? 0 : 0xFFFFFF;
}

CTuvoView::~CTuvoView() = default;

int CTuvoView::ReadCount() const {
  // Adds this view's own marker reads to those each cached preview counts, which shows how often
  // files were really read.
  int n = m_markerReads;
  for (const auto& [path, preview] : m_previews) n += preview->ReadCount();
  return n;
}

int CTuvoView::OnCreate(LPCREATESTRUCT cs) {
  const int result = CView::OnCreate(cs);
  // Created with no size; Layout gives the list its place at the first paint.
  m_details.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDRAWFIXED, CRect(0, 0, 0, 0), this, kIdDetails);
  return result;
}

void CTuvoView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  const struct {
    int text, width, format;
  } columns[] = {{81310, 100, kColumnCentred}, {80012, 100, kColumnCentred}, {969, 100, kColumnCentred},
                 {26, 100, kColumnCentred},    {80017, 100, kColumnCentred}, {823, 100, kColumnCentred},
                 {80018, 150, LVCFMT_LEFT},   {80032, 500, LVCFMT_LEFT}};
  // The flag keeps a second initial update from adding the columns again. Their order is fixed by
  // FillDetails, which fills them by number, and by OnNotify, which reads the path back from
  // column 7.
  if (m_details.m_hWnd != nullptr && !m_columnsMade)
    for (int i = 0; i < 8; ++i) m_details.InsertColumn(i, AfxLoadText(columns[i].text), columns[i].format, columns[i].width);
  m_columnsMade = true;
  MakeDialogFont(&m_listFont, nullptr, -12, 400);
  m_details.SetFont(&m_listFont, FALSE);
}

void CTuvoView::SetShownFolder(const char* folder) {
  m_shownPath = folder != nullptr ? folder : "";
  // -1 marks a folder; OnDraw chooses between folder and file by this value alone.
  m_shownKind = -1;
  m_fileCount = 0;
  // A new folder starts at its first page, and the count stays 0 until the next paint has listed
  // the files.
  m_pageStart = 0;
  if (m_hWnd != nullptr) InvalidateRect(nullptr, TRUE);
}

void CTuvoView::SetShownFile(const char* path, int kind) {
  m_shownPath = path != nullptr ? path : "";
  m_shownKind = static_cast<int16_t>(kind);
  if (m_hWnd != nullptr) InvalidateRect(nullptr, TRUE);
}

BOOL CTuvoView::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
  // TRUE reports the background as erased, so no default erasing follows.
  return TRUE;
}

void CTuvoView::OnSize(UINT, int, int) {
  Default();
  // The whole layout depends on the client size, so everything is repainted and not just the strip
  // uncovered.
  InvalidateRect(nullptr, TRUE);
}

void CTuvoView::Layout(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // 30 * 2.8 less 1 gives a band 83 high; the picture area is then up to 166 wide, and the
  // thumbnails start at 91, below the separator.
  const int bottom = static_cast<int>(kHeaderUnit * 2.8) - 1;
  m_headerBand = CRect(client.left, client.top, client.right, bottom);
  // The folder's picture at the band's right end, the details list beside it.
  m_pictureArea = CRect(std::max(client.left, client.right - 2 * bottom), 0, client.right, bottom);
  if (m_details.m_hWnd != nullptr)
    ::SetWindowPos(m_details.m_hWnd, nullptr, client.left, 0, m_pictureArea.left - client.left, bottom,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  dc->FillSolidRect(client.left, bottom, client.Width(), 6, kSeparator);
  dc->FillSolidRect(client.left, bottom + 5, client.Width(), 1, RGB(160, 160, 160));
  dc->FillSolidRect(client.left, bottom + 6, client.Width(), 1, RGB(160, 160, 160));
  m_thumbnailArea = CRect(client.left, bottom + 6 + 2, client.right, client.bottom);
}

void CTuvoView::OnDraw(CDC* dc) {
  // Has to come first: both drawing paths use the picture and thumbnail areas it sets.
  Layout(dc);
  if (m_shownKind == -1) ShowFolder(dc, m_shownPath);
  else ShowFile(dc, m_shownPath, m_shownKind);
}

// The map owns the preview, and callers only borrow the pointer. Load is called on every request,
// also for a slot that already exists; a failed load gives null but keeps the slot for the next
// try.
CFilePreview* CTuvoView::PreviewOf(const char* path) {
  auto& slot = m_previews[path];
  if (!slot) slot = std::make_unique<CFilePreview>();
  return slot->Load(path, CFilePreview::KindOf(path)) ? slot.get() : nullptr;
}

// Returns the parsed marker of a path, read again only when the file's modification time differs
// from the cached one. The map owns the marker; a pointer handed out earlier dies when a changed
// file replaces its entry.
CMarkerFile* CTuvoView::MarkerOf(const char* path) {
  const std::time_t mtime = ModifiedTime(path);
  auto it = m_markers.find(path);
  // A failed load is cached too, as a null marker, so a bad file is not parsed again on each paint
  // while its time stays the same.
  if (it != m_markers.end() && it->second.mtime == mtime) return it->second.marker.get();
  CachedMarker entry;
  entry.mtime = mtime;
  ++m_markerReads;
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(path, bytes, false)) {
    auto marker = std::make_unique<CMarkerFile>();
    marker->Reset();
    marker->CreateLayers(50, 120.0f, 1000.0f);
    CFileStream stream;
    stream.OpenBytes(bytes.data(), bytes.size());
    if (marker->Load(stream) == 0) entry.marker = std::move(marker);
  }
  // Taken before the move, which leaves the local entry without its marker; the object itself
  // stays at the same address.
  CMarkerFile* result = entry.marker.get();
  m_markers[path] = std::move(entry);
  return result;
}

void CTuvoView::ShowFolder(CDC* dc, const char* folder) {
  m_shownPath = folder != nullptr ? folder : "";
  m_shownKind = -1;
  if (m_shownPath.IsEmpty() || !FolderExists(m_shownPath)) return;
  std::vector<CString> files;
  CString picture;
  for (const FileEntry& e : ListFolder(m_shownPath, "*")) {
    if (e.isFolder) continue;
    const CString full = m_shownPath + "/" + e.name;
    // Each further picture replaces the one before, so the last one listed is shown in the header.
    if (EndsNoCase(e.name, "bmp") || EndsNoCase(e.name, "gif") || EndsNoCase(e.name, "jpg")) picture = full;
    else if (EndsNoCase(e.name, "pac") || EndsNoCase(e.name, "pxm") || EndsNoCase(e.name, "plt") ||
             EndsNoCase(e.name, "dxf"))
      files.push_back(full);
  }
  dc->FillSolidRect(m_pictureArea, 0xFFFFFF);
  if (!picture.IsEmpty()) {
    CRect r = m_pictureArea;
    r.DeflateRect(10, 10);
    DrawPicture(dc, picture, &r);
  }
  // Stored before the layout, since the paging commands compare against this count as well.
  m_fileCount = static_cast<int32_t>(files.size());
  dc->FillSolidRect(&m_thumbnailArea, 0xFFFFFF);
  // The two lists run in step: entry i of one belongs to entry i of the other, and the double
  // click depends on that.
  m_shownFiles.clear();
  m_shownRects.clear();
  for (const ThumbnailCell& cell : LayoutThumbnails(m_thumbnailArea, m_fileCount, m_pageStart)) {
    m_shownFiles.push_back(files[static_cast<size_t>(cell.file)]);
    m_shownRects.push_back(cell.rect);
    DrawThumbnail(dc, cell.rect, files[static_cast<size_t>(cell.file)], cell.showName);
  }
}

// Draws each layer that is in use and has a utilization above zero: its placed pieces as outlines
// and, when large, also the fabric's frame and the layer's name. Lines and text are white on the
// black ground and black on the white one.
void CTuvoView::DrawMarkerLayers(CDC* dc, CMarkerFile* marker, const CRect& area, bool large) {
  CPen pen(PS_SOLID, 1, m_background == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));
  CPen* old = dc->SelectObject(&pen);
  const COLORREF oldText = dc->SetTextColor(m_background == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  // Counted ahead of the drawing because the cell width depends on how many layers will share the
  // area.
  int used = 0;
  for (int i = 0; i < marker->GetLayerCount(); ++i) {
    CMarkerLayer* l = marker->GetLayer(i);
    if (l != nullptr && l->IsInUse() && l->Beds().GetUtilization() > 0) ++used;
  }
  int k = 0;
  for (int i = 0; i < marker->GetLayerCount(); ++i) {
    CMarkerLayer* layer = marker->GetLayer(i);
    // This is the reverse of the counting test above; the two must stay matched, or k would no
    // longer agree with used.
    if (layer == nullptr || !layer->IsInUse() || layer->Beds().GetUtilization() <= 0) continue;
    CRect cell = area;
    if (!large) {
      cell.left += 5, cell.top += 20, cell.right -= 5, cell.bottom -= 10;
    } else if (used < 6) {
      const int cw = area.Width() / used;
      // With an area 600 wide and three layers, cw is 200 and the second cell (k = 1) runs from
      // 200 to 400, before its margins are taken off.
      cell = CRect(area.left + k * cw, area.top, area.left + (k + 1) * cw, area.bottom);
      cell.left += 5, cell.top += 20, cell.right -= 5, cell.bottom -= used < 3 ? 10 : 40;
    } else {
      // Cells of a fifth of the width in two rows; the sixth and later fill the lower row.
      const int cw = area.Width() / 5, ch = area.Height() / 2;
      const int col = k < 5 ? k : k - 5;
      cell = CRect(area.left + col * cw, area.top + (k < 5 ? 0 : ch), area.left + (col + 1) * cw,
                   area.top + (k < 5 ? ch : 2 * ch));
      cell.DeflateRect(5, 20, 5, 5);
    }
    ++k;
    const float usedLength = layer->Beds().GetUsedLength();
    const LayerMapping map(cell, usedLength, layer->GetWidth());
    if (large) {
      // Five points, since a polyline does not close itself. With y turned over, box[3] is the
      // upper left corner on the device, and the label is placed just above it.
      const POINT box[5] = {map(0, 0), map(usedLength, 0), map(usedLength, layer->GetWidth()),
                            map(0, layer->GetWidth()), map(0, 0)};
      dc->Polyline(box, 5);
      CString name;
      layer->GetName(name);
      CRect label(box[3].x - 20, box[3].y - 20, box[3].x + 40, box[3].y);
      dc->DrawText(name, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    CPlacedPieceList inside, outside;
    if (CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, -1000) <= 0) break;  // ends the marker's drawing
    for (int p = 0; p < inside.GetCount(); ++p) {
      const CPlacedPiece* piece = inside.GetAt(p);
      if (piece == nullptr) continue;
      // The clamp keeps a negative count from becoming a huge unsigned size; with no points the
      // outline is not asked for.
      std::vector<FPoint> points(static_cast<size_t>(std::max(piece->GetOutlineCount(), 0)));
      const int n = points.empty() ? 0 : piece->GetOutline(points.data());
      std::vector<POINT> device;
      for (int q = 0; q < n; ++q) device.push_back(map(points[static_cast<size_t>(q)].x, points[static_cast<size_t>(q)].y));
      if (device.size() >= 2) dc->Polyline(device.data(), static_cast<int>(device.size()));
    }
  }
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
  // The local pen must leave the DC before it is destroyed at the end of this function.
  dc->SelectObject(old);
}

void CTuvoView::DrawThumbnail(CDC* dc, CRect cell, const char* path, bool showName) {
  const CString p(path);
  if (m_background == 0) {
    CRect black = cell;
    black.DeflateRect(20, 20);
    dc->FillSolidRect(&black, 0);
  }
  const uint32_t back = g_elementFilter.GetBackColor();
  // The filter is global, so its back colour is changed only for this drawing and put back
  // afterwards; other painting would otherwise take over this view's ground.
  g_elementFilter.SetBackColor(m_background);
  if (EndsNoCase(p, "pxm")) {
    // The marker gets the full cell because DrawMarkerLayers takes off margins of its own; the
    // cell is shrunk only afterwards, to place the name the same way as for other files.
    if (CMarkerFile* marker = MarkerOf(path)) DrawMarkerLayers(dc, marker, cell, false);
    cell.DeflateRect(20, 20);
  } else {
    cell.DeflateRect(20, 20);
    if (CFilePreview* preview = PreviewOf(path)) {
      m_painter->m_window = this;
      m_painter->AttachDC(dc);
      preview->Draw(*m_painter, cell);
      // Detached at once, so the painter does not hold on to a DC that belongs to this paint.
      m_painter->AttachDC(nullptr);
    }
  }
  g_elementFilter.SetBackColor(back);
  if (showName) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));  // under the cell, on the white thumbnail area
    // A box 300 wide and 16 high, centred on the cell. As the cell was shrunk by 20, it reaches
    // from 6 above the original lower edge to 10 below it.
    CRect name((cell.left + cell.right) / 2 - 150, cell.bottom + 22 - 8, (cell.left + cell.right) / 2 + 150,
               cell.bottom + 22 + 8);
    dc->DrawText(NameOf(p), &name, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  }
}

void CTuvoView::ShowFile(CDC* dc, const char* path, int kind) {
  m_shownPath = path != nullptr ? path : "";
  m_shownKind = static_cast<int16_t>(kind);
  if (m_shownPath.IsEmpty()) return;
  const bool marker = EndsNoCase(m_shownPath, "pxm");
  // Unsupported and unreadable files leave here before anything is painted over.
  if (!marker && CFilePreview::KindOf(m_shownPath) == CFilePreview::kNothing) return;
  CMarkerFile* loaded = marker ? MarkerOf(m_shownPath) : nullptr;
  if (marker && loaded == nullptr) return;
  dc->FillSolidRect(m_pictureArea, 0xFFFFFF);
  const int dot = m_shownPath.ReverseFind('.');
  const CString stem = dot > 0 ? m_shownPath.Left(dot) : m_shownPath;
  // The picture must share the file's name up to the extension; the first match in this order
  // wins, unlike in a folder, where the last one listed does.
  for (const char* ext : {".jpg", ".bmp", ".gif"}) {
    if (!FileExists(stem + ext)) continue;
    CRect r = m_pictureArea;
    r.DeflateRect(10, 10);
    DrawPicture(dc, stem + ext, &r);
    break;
  }
  FillDetails(dc, m_shownPath);
  dc->FillSolidRect(&m_thumbnailArea, m_background);
  CRect D = m_thumbnailArea;
  // Together the two steps take 45 off each side; the result is both the preview's rectangle and
  // the one a double click is tested against.
  D.DeflateRect(25, 25);
  D.DeflateRect(20, 20);
  m_shownFiles = {m_shownPath};
  m_shownRects = {D};
  if (marker) {
    // Markers get the whole area, since their cells have margins of their own.
    DrawMarkerLayers(dc, loaded, m_thumbnailArea, true);
    return;
  }
  if (CFilePreview* preview = PreviewOf(m_shownPath)) {
    const uint32_t back = g_elementFilter.GetBackColor();
    g_elementFilter.SetBackColor(m_background);
    m_painter->m_window = this;
    m_painter->AttachDC(dc);
    preview->Draw(*m_painter, D);
    m_painter->AttachDC(nullptr);
    g_elementFilter.SetBackColor(back);
  }
}

// Fills the list with a single row for the file, emptying it first. ShowFile calls this on every
// paint, so the row is rebuilt each time. Columns without a value for the file's type stay blank.
void CTuvoView::FillDetails(CDC*, const char* path) {
  if (path == nullptr || *path == '\0' || !FileExists(path) || m_details.m_hWnd == nullptr) return;
  m_details.DeleteAllItems();
  const CString p(path);
  const int dot = p.ReverseFind('.');
  const CString ext = dot >= 0 ? p.Mid(dot) : CString();
  // Extensions in any letter case: a marker saved as ".pxm" gets its details too.
  if (ext.CompareNoCase(".pac") == 0) {
    // Goes through the preview cache that the drawing uses as well, so details and picture come
    // from the same object.
    CFilePreview* preview = PreviewOf(path);
    if (preview == nullptr) return;
    const StyleInfoRecord& r = preview->Info();
    const int row = m_details.InsertItem(0, NameOf(p));
    m_details.SetItemText(row, 1, Field(r.style, sizeof r.style));
    m_details.SetItemText(row, 2, Field(r.author, sizeof r.author));
    // Seasons 0 to 3 take texts 28 to 31; any other value shows an empty cell rather than an
    // unrelated text.
    m_details.SetItemText(row, 3, r.season >= 0 && r.season <= 3 ? AfxLoadText(28 + r.season) : CString());
    m_details.SetItemText(row, 4, Field(r.sort, sizeof r.sort));
    m_details.SetItemText(row, 5, Field(r.note, sizeof r.note));
    m_details.SetItemText(row, 6, FileTime(path));
    m_details.SetItemText(row, 7, p);
  } else if (ext.CompareNoCase(".pxm") == 0) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, false)) return;
    CFileStream stream;
    stream.OpenBytes(bytes.data(), bytes.size());
    CMarkerFile marker;
    // One byte longer than the lengths read below, and zeroed, so a completely filled field still
    // ends in a terminator.
    char author[33] = {}, category[21] = {}, note[33] = {};
    int32_t styles = 0, layers = 0, entry = 0;
    char* styleNames = nullptr;
    char* layerNames = nullptr;
    const int read = marker.ReadSummaryOnly(stream, author, category, note, &styles, &styleNames, &layers, &entry, &layerNames);
    // Released before the result is tested, so a failed read does not leak names already
    // allocated.
    FreeMem(styleNames);
    FreeMem(layerNames);
    if (read != 0) return;
    const int row = m_details.InsertItem(0, NameOf(p));
    m_details.SetItemText(row, 2, Field(author, 32));
    m_details.SetItemText(row, 4, Field(category, 20));
    m_details.SetItemText(row, 5, Field(note, 32));
    m_details.SetItemText(row, 6, FileTime(path));
    m_details.SetItemText(row, 7, p);
  } else if (ext.CompareNoCase(".dxf") == 0) {
    const int row = m_details.InsertItem(0, NameOf(p));
    m_details.SetItemText(row, 6, FileTime(path));
    m_details.SetItemText(row, 7, p);
  }
}

// Scales an image to fit the target, centred and undistorted, or draws it in its own size at (0,
// 0) without a target. A file that cannot be read brings up a message; one that cannot be decoded
// is silently left out.
void CTuvoView::DrawPicture(CDC* dc, const char* path, const CRect* target) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, false)) {
    CString message;
    message.Format("Can not Open Image File %s", path);
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    return;
  }
  SDecodedImage image;
  if (DecodeImage(bytes.data(), bytes.size(), image) != EImageError::None || image.width <= 0 || image.height <= 0)
    return;
  CRect r(0, 0, image.width, image.height);
  if (target != nullptr) {
    const int W = target->Width(), H = target->Height();
    if (W <= 0 || H <= 0) return;
    // Compares the shapes to find the side that limits. A 400 by 200 image (ratio 2) in a 146 by
    // 63 target (about 2.3) takes the full height of 63 and becomes 126 wide, with 10 free on
    // either side.
    if (static_cast<double>(image.width) / image.height >= static_cast<double>(W) / H) {
      const int height = W * image.height / image.width;
      const int y = (target->top + target->bottom) / 2 - height / 2;
      r = CRect(target->left, y, target->left + W, y + height);
    } else {
      const int width = H * image.width / image.height;
      const int x = (target->left + target->right) / 2 - width / 2;
      r = CRect(x, target->top, x + width, target->top + H);
    }
  }
  // Nearest pixels into the rectangle.
  for (int y = r.top; y < r.bottom; ++y) {
    // Multiplying before dividing keeps the fraction, and since y - r.top stays below the height,
    // sy stays below image.height.
    const int sy = (y - r.top) * image.height / std::max(1, r.Height());
    for (int x = r.left; x < r.right; ++x) {
      const int sx = (x - r.left) * image.width / std::max(1, r.Width());
      const uint32_t px = image.pixels[static_cast<size_t>(sy * image.width + sx)];
      // The decoded pixel has red in its high byte and blue in its low one; RGB builds the
      // opposite order that the DC expects.
      dc->SetPixel(x, y, RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF));
    }
  }
}

void CTuvoView::OnLButtonDblClk(UINT, CPoint point) {
  // Tests against the last paint's rectangles, and the first one hit decides; without an opener
  // the click has no effect.
  for (size_t i = 0; i < m_shownRects.size(); ++i) {
    if (!m_shownRects[i].PtInRect(point)) continue;
    if (g_opener != nullptr) g_opener(m_shownFiles[i]);
    return;
  }
}

void CTuvoView::OnNextPage() {
  // Moves on only when at least one file lies beyond this page, so the start never passes the last
  // file.
  if (m_pageStart + kPageSize < m_fileCount) m_pageStart += kPageSize;
  InvalidateRect(nullptr, TRUE);
}

void CTuvoView::OnPreviousPage() {
  if (m_pageStart - kPageSize >= 0) m_pageStart -= kPageSize;
  InvalidateRect(nullptr, TRUE);
}

// The same conditions as in the two handlers, so a command is enabled exactly when it would change
// the page.
void CTuvoView::OnUpdateNextPage(CCmdUI* ui) { ui->Enable(m_pageStart + kPageSize < m_fileCount); }
void CTuvoView::OnUpdatePreviousPage(CCmdUI* ui) { ui->Enable(m_pageStart - kPageSize >= 0); }

BOOL CTuvoView::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lp);
  if (header != nullptr && header->idFrom == static_cast<UINT_PTR>(kIdDetails) &&
      (header->code == NM_CLICK || header->code == NM_DBLCLK)) {
    // -1 when no row is selected, as after a click on the empty part of the list; both branches
    // check for it.
    const int row = m_details.GetNextItem(-1, LVNI_SELECTED);
    if (header->code == NM_CLICK) {
      m_listClicked = 1;
      // Column 7 holds the full path; the name in column 0 would not be enough to find the file.
      if (row >= 0) m_selectedPath = m_details.GetItemText(row, 7);
    } else if (row >= 0) {
      const CString path = m_details.GetItemText(row, 7);
      // Only patterns open from the list, and the length test asks for at least one character
      // before the extension.
      if (path.GetLength() > 4 && path.Right(4).CompareNoCase(".pac") == 0 && g_opener != nullptr) g_opener(path);
    }
    return TRUE;
  }
  return CView::OnNotify(wp, lp, result);
}
