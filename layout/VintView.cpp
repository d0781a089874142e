/*
 * Shows the plot sheet with its placed pieces, or the plot read back in preview, and turns mouse,
 * keys and menu commands into work on them. The sheet's size comes from the current plotter and
 * has to be loaded before FitSheet maps it to the window. That mapping lives in m_painter, which
 * drawing, repainting of parts and pointer positions share. Input is offered to the view tool
 * first, then to the add tool, then to the edit tool. Deleting all pieces and the automatic
 * layouts run as commands through the document's history.
 */
#include "layout/VintView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/FileStream.h"
#include "base/StatusText.h"
#include "base/TextTable.h"
#include "devices/DevManager.h"
#include "devices/Plotter.h"
#include "exchange/DxfImport.h"
#include "exchange/HpglImport.h"
#include "layout/BrowView.h"
#include "layout/CutPlotOptionDlg.h"
#include "layout/LayoutAddTool.h"
#include "layout/LayoutAutoCommands.h"
#include "layout/LayoutCommands.h"
#include "layout/LayoutEditTool.h"
#include "layout/MarkSetDlg.h"
#include "layout/SelectLayerDlg.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/App.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"
#include "shell/PlotterSettingDlg.h"
#include "shell/ViewTool.h"
#include "studio/DrawingOption.h"
#include "studio/StyleFile.h"
#include "studio/VekDoc.h"
#include "studio/VekFrame.h"

// The framework creates the view from its runtime class, which is why the class needs a
// constructor without arguments.
IMPLEMENT_DYNCREATE(CVintView, CVekView)

BEGIN_MESSAGE_MAP(CVintView, CVekView)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONDOWN()
  ON_WM_MBUTTONDOWN()
  ON_WM_MBUTTONUP()
  ON_WM_SETCURSOR()
  ON_WM_KEYDOWN()
  ON_WM_SIZE()
  ON_COMMAND_RANGE(CVintView::kCommandViewFirst, CVintView::kCommandViewLast, OnViewCommand)
  ON_COMMAND(CVintView::kCommandPageUp, OnPageUp)
  ON_COMMAND(CVintView::kCommandPageDown, OnPageDown)
  ON_UPDATE_COMMAND_UI(CVintView::kCommandPageUp, OnUpdatePageUp)
  ON_UPDATE_COMMAND_UI(CVintView::kCommandPageDown, OnUpdatePageDown)
  ON_COMMAND(CVintView::kCommandDeleteAll, OnDeleteAll)
  ON_COMMAND(CVintView::kCommandAutoMark, OnAutoMark)
  ON_COMMAND(CVintView::kCommandAutoBigMark, OnAutoBigMark)
  ON_COMMAND(CVintView::kCommandAutoRefMark, OnAutoRefMark)
  ON_COMMAND(CVintView::kCommandMarkSetting, OnMarkSetting)
  ON_COMMAND(CVintView::kCommandOutputSetting, OnOutputSetting)
  ON_COMMAND(CVintView::kCommandPlotterSetting, OnPlotterSetting)
  ON_COMMAND(CVintView::kCommandPrint, OnPrint)
  ON_COMMAND(CVintView::kCommandPrintDirect, OnPrintDirect)
  ON_COMMAND(CVintView::kCommandPrintPreview, OnPrintPreview)
  ON_COMMAND(CVintView::kCommandSelectLayers, OnSelectLayers)
  ON_COMMAND(CVintView::kCommandAddFile, OnAddFile)
  ON_COMMAND(CVintView::kCommandToPlotter, OnToPlotter)
  ON_COMMAND(CVintView::kCommandPlotPreview, OnPlotPreview)
  ON_UPDATE_COMMAND_UI(CVintView::kCommandPlotPreview, OnUpdatePlotPreview)
END_MESSAGE_MAP()

namespace {

constexpr int32_t kTextNoPlotter = 50900;

// One row of the right-button menu: the command it sends and the number of its text, which is
// looked up each time the menu opens.
struct MenuRow {
  UINT id;      // 0: a separator
  int32_t text;
};
// The right-button menu: undo and redo, the view commands, the layouts.
constexpr MenuRow kContextMenu[] = {
    {57643, 1052}, {57644, 1053}, {0, 0},         {27004, 1220}, {27001, 1218}, {27007, 1219}, {27002, 8211},
    {27005, 8212}, {0, 0},        {16035, 8232}, {16036, 8236}, {16037, 8237}, {16023, 8234},
};

CString Text(int32_t number) {
  char text[128] = {};
  g_textTable.Query(1, number, text);
  return CString(text);
}

}  // namespace

// The edit tool exists from the start, so a click has a receiver before any command is chosen. The
// extent matches the initial sheet size until LoadPlotterSheet brings the plotter's.
CVintView::CVintView() : m_editTool(std::make_unique<CLayoutEditTool>(this)) {
  m_extent = CBoundBox(0, 0, m_sheetLength, m_sheetWidth);
}
// The tools go first, while the view and the pieces they work with still exist.
CVintView::~CVintView() {
  m_addTool.reset();
  m_editTool.reset();
  m_placed.clear();
  m_layerChoices.DeleteAll();
}

// ---- the sheet

bool CVintView::LoadPlotterSheet() {
  // Takes the plotter's cloth as the sheet and its paper as the page. Without a plotter the user
  // is told, the former sizes stay and false is returned, so callers can leave the view as it was.
  g_devManager.SelectPlotterKind(0);
  g_devManager.LoadDeviceFile();
  const CPlotter* plotter = g_devManager.GetCurrentPlotter();
  if (plotter == nullptr) {
    AfxMessageBox(Text(kTextNoPlotter), MB_OK);
    return false;
  }
  m_sheetLength = plotter->m_clothLength;
  m_sheetWidth = plotter->m_clothWidth;
  m_pageLength = plotter->m_paperLength;
  m_pageWidth = plotter->m_paperWidth;
  // The extent repeats the sheet's rectangle and must change together with it.
  m_extent = CBoundBox(0, 0, m_sheetLength, m_sheetWidth);
  return true;
}

// Runs before a style is shown, so that the sheet has its size by the time InitStyleView fits it.
// If no plotter is found the view carries on with its initial sizes.
void CVintView::OnInitialUpdate() {
  CVekView::OnInitialUpdate();
  LoadPlotterSheet();
}

// Connects the strip to the style and to this view, fills it, and only then reads a stored layout,
// which builds on the style's lists. Needs both a style and a strip, and does nothing until both
// are there.
void CVintView::InitStyleView() {
  CStyleFile* style = GetStyle();
  if (style == nullptr || m_browView == nullptr) return;
  m_browView->SetCurrentStyle(style);
  m_browView->SetLayoutView(this);
  m_browView->LoadCurrentStyle();
  // A layout opened from its file: read once, over the style's lists.
  if (!m_layoutFileRead && !m_layoutFilePath.empty()) {
    // Marked before the read, so a later call does not read the file again, even if this read
    // fails.
    m_layoutFileRead = true;
    ReadLayoutFile();
  }
  if (m_browView->GetSafeHwnd() != nullptr) m_browView->Invalidate(TRUE);
  // The lists above are loaded even without a window; only fitting and repainting need one.
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  FitSheet(client.Width(), client.Height(), false);
  Invalidate(TRUE);
}

// Maps in two steps: the sheet's full width goes into the window less its margin, then the window
// of layout units is widened so that the margin itself shows layout too. The scroll bars are set
// in between, from the fitted length.
void CVintView::FitSheet(int cx, int cy, bool wholeUnits) {
  // A minimised window has no client: nothing to fit onto.
  const int w = cx - 2 * kMargin, h = cy - 2 * kMargin;
  // A client no larger than its margins ends here, which also keeps the divisions by cy below from
  // meeting zero.
  if (w <= 0 || h <= 0 || m_sheetWidth <= 0) return;
  float length = 0;
  // The length shown follows the client's proportions. For a sheet 150.5 wide in a client of 1200
  // by 600 pixels, whole units give 300 and the exact way gives 301.
  if (wholeUnits) {
    length = std::trunc(std::trunc(m_sheetWidth) * static_cast<float>(cx) / static_cast<float>(cy));
  } else {
    length = m_sheetWidth * static_cast<float>(cx) / static_cast<float>(cy);
  }
  // Whole units can round a very narrow sheet down to nothing: a width of 0.8 becomes 0, and there
  // is no length to map.
  if (length <= 0) return;
  const DeviceRect inner{kMargin, kMargin, cx - kMargin, cy - kMargin};
  const WorldRect sheet{0, 0, length, m_sheetWidth};
  m_painter.SetMapping(0, &inner, &sheet);
  // Read back from the painter and not taken from sheet, so that the sums below use the window the
  // painter really settled on.
  const WorldRect& fitted = m_painter.GetWorldWindow();
  if (CVekFrame* frame = GetVekFrame()) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    info.nMin = kMargin;
    const float fittedLength = fitted.x1 - fitted.x0;
    // The bar counts pixels. A sheet 1000 long, seen through 300 units on 1200 pixels, needs 4000
    // pixels of range, of which one client width is the thumb. A fitted length of zero leaves just
    // the margin.
    info.nMax = kMargin + (fittedLength > 0 ? static_cast<int>(m_sheetLength * static_cast<float>(cx) / fittedLength) : 0);
    info.nPos = kMargin;
    info.nPage = static_cast<UINT>(cx);
    if (frame->GetHorzBar().GetSafeHwnd() != nullptr) frame->GetHorzBar().SetScrollInfo(&info);
    // The sheet's full width is always fitted to the window, so the vertical range is one client
    // height plus the margin.
    info.nMax = kMargin + cy;
    info.nPage = static_cast<UINT>(cy);
    if (frame->GetVertBar().GetSafeHwnd() != nullptr) frame->GetVertBar().SetScrollInfo(&info);
  }
  // The margin shown around the sheet.
  const DeviceRect& d = m_painter.GetDeviceRect();
  const int deviceWidth = d.right - d.left;
  // Layout units per pixel: 300 units over 1200 pixels make 0.25, so each pixel of margin adds
  // 0.25 units on every side. A device width of zero adds no margin.
  const float perPixel = deviceWidth != 0 ? (fitted.x1 - fitted.x0) / static_cast<float>(deviceWidth) : 0.0f;
  const float grow = static_cast<float>(kMargin) * perPixel;
  const WorldRect grown{fitted.x0 - grow, fitted.y0 - grow, fitted.x1 + grow, fitted.y1 + grow};
  const DeviceRect full{0, 0, cx, cy};
  m_painter.SetMapping(0, &full, &grown);
}

void CVintView::OnSize(UINT type, int cx, int cy) {
  // Calls CView directly, past CVekView's own handler, and fits the sheet here.
  CView::OnSize(type, cx, cy);
  // Size messages can arrive before there is a style; InitStyleView does the fitting later.
  if (GetStyle() != nullptr) FitSheet(cx, cy, true);
  if (m_hWnd != nullptr) Invalidate();
}

// ---- drawing

void CVintView::OnDraw(CDC* dc) {
  if (GetStyle() == nullptr || dc == nullptr) return;
  // The paint's DC is valid only during this call, so the painter borrows it and then gets its
  // former DC back. The sheet is drawn first because its filled rectangle would cover the pieces.
  CDC* held = m_painter.GetDC();
  m_painter.AttachDC(dc);
  DrawSheet(dc);
  if (m_previewMode != 0) {
    DrawPreview();
  } else {
    DrawPlaced();
  }
  m_painter.AttachDC(held);
}

void CVintView::DrawSheet(CDC* dc) {
  const bool dark = m_darkBackground != 0;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  m_painter.WorldToView(0, 0, &x1, &y1);
  m_painter.WorldToView(m_sheetLength, m_sheetWidth, &x2, &y2);
  // Which mapped corner is left or top depends on the axes' directions, so the corners are sorted
  // before they make a rectangle.
  CRect r(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  // The border is added in pixels and so keeps its size at each zoom.
  r.left -= 10;
  r.top -= 10;
  r.right += 20;
  r.bottom += 20;
  CBrush brush(dark ? RGB(0, 0, 0) : RGB(255, 255, 255));
  CPen pen(PS_SOLID, 1, dark ? RGB(168, 168, 168) : RGB(0, 0, 0));
  CBrush* oldBrush = dc->SelectObject(&brush);
  CPen* oldPen = dc->SelectObject(&pen);
  dc->Rectangle(&r);
  // A shadow of three lines under and right of the sheet.
  for (int i = 0; i < 3; ++i) {
    dc->MoveTo(r.left + 6, r.bottom + i);
    dc->LineTo(r.right, r.bottom + i);
    dc->MoveTo(r.right + i, r.top + 6);
    dc->LineTo(r.right + i, r.bottom + 3);
  }
  if (m_pageLinesShown != 0) {
    CPen dotted(PS_DOT, 1, dark ? RGB(128, 128, 128) : RGB(168, 168, 168));
    dc->SelectObject(&dotted);
    // Without a transparent background the gaps of the dotted lines would be filled with the
    // background colour.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    auto line = [&](float ax, float ay, float bx, float by) {
      int px = 0, py = 0, qx = 0, qy = 0;
      m_painter.WorldToView(ax, ay, &px, &py);
      m_painter.WorldToView(bx, by, &qx, &qy);
      dc->MoveTo(px, py);
      dc->LineTo(qx, qy);
    };
    // A sheet that is a whole number of pages draws no line on its own edge.
    if (m_pageLength > 0)
      for (int i = 1; std::trunc(m_sheetLength) / m_pageLength > static_cast<float>(i); ++i)
        line(static_cast<float>(i) * m_pageLength, 0, static_cast<float>(i) * m_pageLength, m_sheetWidth);
    // The sheet's size is cut to whole units first: width 150.6 with pages of 50 gives 3, so lines
    // fall at 50 and 100 and none at 150. A page size of zero would make the quotient infinite and
    // the loop endless, hence the test.
    if (m_pageWidth > 0)
      for (int i = 1; std::trunc(m_sheetWidth) / m_pageWidth > static_cast<float>(i); ++i)
        line(0, static_cast<float>(i) * m_pageWidth, m_sheetLength, static_cast<float>(i) * m_pageWidth);
    // Polyline does not close a figure, so the first corner is repeated as the fifth point.
    POINT outline[5];
    const float corners[5][2] = {{0, 0}, {m_sheetLength, 0}, {m_sheetLength, m_sheetWidth}, {0, m_sheetWidth}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
      int px = 0, py = 0;
      m_painter.WorldToView(corners[i][0], corners[i][1], &px, &py);
      outline[i] = {px, py};
    }
    dc->Polyline(outline, 5);
    dc->SetBkMode(oldMode);
    // The dotted pen is destroyed at the end of this block and must not be selected in the DC by
    // then.
    dc->SelectObject(&pen);
  }
  // The former pen and brush go back before the local ones are destroyed, since a GDI object must
  // not be deleted while selected.
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

// Draws the shapes that TogglePlotPreview read back from the plot file. There may be none, for an
// empty sheet.
void CVintView::DrawPreview() {
  if (!m_previewShapes) return;
  const bool dark = m_darkBackground != 0;
  CPatternData* style = GetStyle();
  m_painter.SetPattern(style, nullptr);
  for (int g = 0; g < m_previewShapes->GetSize(); ++g) {
    CShapeGroup* group = m_previewShapes->GetAt(g);
    for (int s = 0; group != nullptr && s < group->GetShapeCount(); ++s) {
      CShape* shape = group->GetShape(s);
      if (shape == nullptr) continue;
      // Colours 1 and 2 trade places with the background: on dark, 1 is drawn as 2; on light, 2 is
      // drawn as 1. Other shapes are drawn with 0, no replacement.
      int16_t colour = 0;
      if (dark && shape->m_colour == 1) colour = 2;
      if (!dark && shape->m_colour == 2) colour = 1;
      m_painter.DrawShape(shape, colour, style);
    }
  }
}

// Draws each piece with its own pattern, because pieces of added patterns sit beside those of the
// style. The painter is therefore given pattern and size anew for each piece.
void CVintView::DrawPlaced() {
  const bool dark = m_darkBackground != 0;
  const WorldRect& w = m_painter.GetWorldWindow();
  for (const auto& piece : m_placed) {
    if (!piece) continue;
    CBoundBox box;
    piece->GetBoundingBox(box);
    // Pieces wholly outside the window are skipped. One that just touches an edge is still drawn.
    if (box.xmax < w.x0 || box.xmin > w.x1 || box.ymax < w.y0 || box.ymin > w.y1) continue;
    CPatternData* pattern = piece->m_style;
    m_painter.SetPattern(pattern, nullptr);
    if (pattern != nullptr) {
      const CPieceTable& table = pattern->GetPieceTable();
      // The pattern's current size stands in unless a size with the piece's name turns up. Table
      // positions count from 1, and GetPieceNameAt answers 0 when it has a name. The painter's
      // size is set only on a match.
      int32_t size = table.GetCurrentPiece();
      for (int i = 1; i <= table.GetPieceCount(); ++i) {
        CString name;
        if (table.GetPieceNameAt(i, name) == 0 && name == piece->m_name) {
          size = table.GetPieceIdAt(i);
          m_painter.SetCurrentSize(static_cast<int16_t>(size));
          break;
        }
      }
      // The global draw state is set with or without a match, so that it does not keep the size of
      // the piece drawn before.
      g_drawState.SetCurrentSize(static_cast<int16_t>(size));
    }
    for (int s = 0; s < piece->GetShapeCount(); ++s) {
      CShape* shape = piece->GetShape(s);
      if (shape == nullptr) continue;
      int16_t colour = 0;
      if (dark) {
        // On dark, an available piece is drawn wholly in colour 2, and so are shapes of colour 1
        // in other pieces.
        colour = piece->m_available != 0 || shape->m_colour == 1 ? 2 : 0;
      } else {
        // On light, an available piece takes colour 5 throughout; otherwise only colour 2 is
        // replaced, by 1.
        colour = piece->m_available != 0 ? 5 : shape->m_colour == 2 ? 1 : 0;
      }
      m_painter.DrawShape(shape, colour, pattern);
    }
  }
}

// ---- the plot sheet

CLayoutPiece* CVintView::GetPlacedAt(int index) const {
  // Null for an index out of range and also for an empty slot, so callers test the result and need
  // no range check. The view keeps ownership.
  return index >= 0 && index < GetPlacedCount() ? m_placed[static_cast<size_t>(index)].get() : nullptr;
}

// Takes ownership: the piece must come from new, and the caller must not delete it. Null is
// accepted and makes an empty slot.
void CVintView::AppendPlaced(CLayoutPiece* piece) { m_placed.emplace_back(piece); }

// Finds the first piece that came from the given place in the strip. The search ends at the first
// empty slot without looking behind it, and metNull tells that -1 from a plain miss.
int CVintView::FindPlaced(int32_t column, int32_t position, bool* metNull) const {
  if (metNull != nullptr) *metNull = false;
  for (int i = 0; i < GetPlacedCount(); ++i) {
    const CLayoutPiece* piece = m_placed[static_cast<size_t>(i)].get();
    if (piece == nullptr) {
      if (metNull != nullptr) *metNull = true;
      return -1;
    }
    if (piece->m_sourceColumn == column && piece->m_sourcePosition == position) return i;
  }
  return -1;
}

// Destroys the piece and moves the later ones down by one, so several indexes have to be deleted
// from the highest down. An index out of range is ignored.
void CVintView::DeletePlacedAt(int index) {
  if (index >= 0 && index < GetPlacedCount()) m_placed.erase(m_placed.begin() + index);
}

void CVintView::DeleteAllPlaced() { m_placed.clear(); }

// Repaints just the part of the window over a box given in layout units. The extra pixels cover
// what is drawn beyond the box itself, such as line thickness.
void CVintView::InvalidateWorldBox(const CBoundBox& box, int pixels) {
  if (box.IsEmpty() || GetSafeHwnd() == nullptr) return;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  m_painter.WorldToView(box.xmin, box.ymin, &x1, &y1);
  m_painter.WorldToView(box.xmax, box.ymax, &x2, &y2);
  CRect rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  rect.InflateRect(pixels, pixels);
  InvalidateRect(&rect, TRUE);
}

// The view owns the tool; one already in place is destroyed.
void CVintView::SetAddTool(std::unique_ptr<CLayoutAddTool> tool) { m_addTool = std::move(tool); }

// Ends adding by dropping the add tool, after which clicks and keys reach the edit tool again.
void CVintView::EndOperation() { m_addTool.reset(); }

void CVintView::SetEditTool(std::unique_ptr<CLayoutEditTool> tool) { m_editTool = std::move(tool); }

// Works out where point c lands when moved by whole pixels, going through screen coordinates so
// that the step looks the same at each zoom. On false neither the pointer nor the result is
// touched.
bool CVintView::NudgeTarget(const CBoundBox& box, const FPoint& c, int dx, int dy, FPoint* to) const {
  int px = 0, py = 0;
  m_painter.WorldToView(c.x, c.y, &px, &py);
  FPoint q;
  m_painter.ViewToWorld(px + dx, py + dy, &q.x, &q.y);
  const float mx = q.x - c.x, my = q.y - c.y;
  // Only the edge moved towards is tested, so a box that already sticks out can still be brought
  // back. At 0.25 units per pixel, 4 pixels right move 1 unit: a box ending at 299.5 on a sheet of
  // 300 would reach 300.5 and is refused. Screen y runs down while layout y runs up, so negative
  // dy is tested against the sheet's width.
  const bool inside = (dx < 0 && box.xmin + mx > 0) || (dx > 0 && box.xmax + mx < m_sheetLength) ||
                      (dy < 0 && box.ymax + my < m_sheetWidth) || (dy > 0 && box.ymin + my > 0);
  if (!inside) return false;
  // The pointer follows the pieces.
  POINT cursor;
  if (::GetCursorPos(&cursor)) ::SetCursorPos(cursor.x + dx, cursor.y + dy);
  *to = q;
  return true;
}

// Null without a document, and the commands below then do nothing.
CDocCommandHistory* CVintView::GetHistory() const {
  CVekDoc* doc = GetVekDoc();
  return doc != nullptr ? &doc->GetCommandHistory() : nullptr;
}

// ---- added patterns

CPatternData* CVintView::GetAddedPattern(int index) const {
  return index >= 0 && index < GetAddedPatternCount() ? m_addedPatterns[static_cast<size_t>(index)].get() : nullptr;
}

// Runs parallel to the added patterns. Null means either an index out of range or a pattern that
// did not come from a plot file.
const CShapeGroupList* CVintView::GetAddedPlot(int index) const {
  return index >= 0 && index < static_cast<int>(m_addedPlots.size()) ? m_addedPlots[static_cast<size_t>(index)].get()
                                                                      : nullptr;
}

// Reads a pattern, DXF or plot file, chosen by its extension, and hands it to the strip. Returns 0
// on success and 1 after telling the user what failed. The pattern is built aside and stored only
// once it has been read, so a failed file leaves the lists unchanged.
int CVintView::AddPatternFile(const char* path) {
  char message[1200];
  std::error_code ec;
  // The error_code form does not throw; a path that cannot be examined counts as missing.
  if (path == nullptr || !std::filesystem::is_regular_file(path, ec)) {
    std::snprintf(message, sizeof message, "%s\nnot exist or being used by other program", path != nullptr ? path : "");
    AfxMessageBox(message, MB_OK);
    return 1;
  }
  // Lowered before comparing, so ".PAC" and ".pac" are the same kind.
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto pattern = std::make_unique<CPatternData>();
  bool done = false;
  if (extension == ".pac") {
    CFileStream stream;
    // Read answers 0 for success, unlike Open and the importers, which answer true.
    done = stream.Open(path, 0) && pattern->Read(stream) == 0;
  } else if (extension == ".dxf") {
    CDxfImporter importer;
    done = importer.ImportFile(path, *pattern);
  } else if (extension == ".plt") {
    CPltImporter importer;
    // A plot file holds strokes and no pattern, so they go into the view's m_importedShapes, and
    // the pattern stays a mere container.
    done = importer.ReadFile(path, m_importedShapes, 1);
    if (done) {
      m_importedPending = 1;
      // The plot's container holds one empty piece, so that the layout file can
      // store it; its columns come from the strokes.
      const int32_t piece = pattern->AddPiece("");
      pattern->GetPieceTable().SetPieceChecked(piece, 1);
      pattern->GetPieceTable().SetCurrentPiece(piece);
    }
  } else {
    AfxMessageBox("file format not be understand", MB_OK);
    return 1;
  }
  if (!done) {
    std::snprintf(message, sizeof message, "%s\n failed to open", path);
    AfxMessageBox(message, MB_OK);
    return 1;
  }
  // Taken before the move empties the pointer. It stays valid as the vector grows, since the
  // vector moves only the owners.
  CPatternData* added = pattern.get();
  m_addedPatterns.push_back(std::move(pattern));
  std::unique_ptr<CShapeGroupList> plot;
  if (m_importedPending != 0) {
    // Kept for the layout file: the strip's columns are made from these strokes.
    plot = std::make_unique<CShapeGroupList>();
    for (int g = 0; g < m_importedShapes.GetSize(); ++g) {
      auto group = std::make_unique<CShapeGroup>();
      group->CopyFrom(*m_importedShapes.GetAt(g));
      plot->Add(std::move(group));
    }
  }
  // Pushed for each pattern, null where there are no strokes, so that one index fits both lists.
  m_addedPlots.push_back(std::move(plot));
  if (m_browView != nullptr) {
    // The strip is told last, when pattern and strokes are both in place to be asked for.
    m_browView->AddPattern(added);
    if (m_browView->GetSafeHwnd() != nullptr) m_browView->Invalidate(TRUE);
  }
  return 0;
}

void CVintView::OnAddFile() {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                     "PAC Files(*.pac)|*.pac|DXF Files(*.dxf)|*.dxf|PLT Files(*.plt)|*.plt||", this);
  if (dialog.DoModal() != IDOK) return;
  // The result is not needed, as AddPatternFile reports its own failures.
  AddPatternFile(dialog.GetPathName());
}

// ---- input

void CVintView::OnLButtonDown(UINT flags, CPoint p) {
  const int32_t point[2] = {p.x, p.y};
  // A view tool works in preview as well, because zooming and panning do not touch the pieces.
  if (m_viewTool != nullptr) {
    m_viewTool->OnLButtonDown(flags, point);
    return;
  }
  // In preview the plot read back is shown: nothing to pick up.
  if (m_previewMode == 0 && m_addTool != nullptr) {
    m_addTool->OnLButtonDown(flags, point);
    return;
  }
  if (m_previewMode == 0 && m_editTool != nullptr) {
    m_editTool->OnLButtonDown(flags, point);
    return;
  }
  CView::OnLButtonDown(flags, p);
}

void CVintView::OnLButtonUp(UINT flags, CPoint p) {
  const int32_t point[2] = {p.x, p.y};
  if (m_viewTool != nullptr) {
    m_viewTool->OnLButtonUp(flags, point);
  } else if (m_addTool != nullptr) {
    m_addTool->OnLButtonUp(flags, point);
  } else if (m_editTool != nullptr) {
    m_editTool->OnLButtonUp(flags, point);
  } else {
    CView::OnLButtonUp(flags, p);
  }
}

void CVintView::OnMouseMove(UINT flags, CPoint p) {
  float wx = 0, wy = 0;
  m_painter.ViewToWorld(p.x, p.y, &wx, &wy);
  // Keeps the status line's position in layout units, with two decimals and padded to nine places
  // so that the text does not jump about.
  std::snprintf(g_statusText.m_positionLine, sizeof g_statusText.m_positionLine, "X:%9.2f  Y:%9.2f", wx, wy);
  // Takes the focus as soon as the pointer moves over the view, so that keys for turning or paging
  // arrive without a click.
  if (::GetFocus() != m_hWnd) SetFocus();
  const int32_t point[2] = {p.x, p.y};
  // Lasts until the handler returns, so the tools below draw under it.
  CSmoothDrawingOff smooth;
  if (m_viewTool != nullptr) {
    m_viewTool->OnMouseMove(flags, point);
  } else if (m_addTool != nullptr) {
    m_addTool->OnMouseMove(flags, point);
  } else if (m_editTool != nullptr) {
    m_editTool->OnMouseMove(flags, point);
  } else {
    CView::OnMouseMove(flags, p);
  }
}

BOOL CVintView::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (m_viewTool != nullptr) {
    m_viewTool->OnSetCursor(window, hitTest, message);
    // TRUE tells Windows that the cursor is settled; otherwise default handling would replace the
    // tool's cursor.
    return TRUE;
  }
  if (m_addTool != nullptr) {
    m_addTool->OnSetCursor(window, hitTest, message);
    return TRUE;
  }
  if (m_editTool != nullptr) {
    m_editTool->OnSetCursor(window, hitTest, message);
    return TRUE;
  }
  return CView::OnSetCursor(window, hitTest, message);
}

void CVintView::OnRButtonDown(UINT flags, CPoint p) {
  const int32_t point[2] = {p.x, p.y};
  if (m_viewTool != nullptr) {
    m_viewTool->OnRButtonDown(flags, point);
    return;
  }
  if (m_addTool != nullptr) {
    m_addTool->OnRButtonDown(flags, point);
    return;
  }
  // The edit tool takes the right button only while it holds pieces.
  if (m_editTool != nullptr && m_editTool->GetState() != 0) {
    m_editTool->OnRButtonDown(flags, point);
    return;
  }
  // Reached only when no tool claims the button, so the menu never opens in the middle of an
  // operation.
  ShowContextMenu(p);
  CView::OnRButtonDown(flags, p);
}

void CVintView::ShowContextMenu(CPoint p) {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  for (const MenuRow& row : kContextMenu) {
    if (row.id == 0) {
      menu.AppendMenu(MF_SEPARATOR);
    } else {
      menu.AppendMenu(MF_STRING, row.id, Text(row.text));
    }
  }
  // By position, so the first row is shown as the default.
  menu.SetDefaultItem(0, TRUE);
  CPoint screen = p;
  // TrackPopupMenu wants screen coordinates, while the click came in client ones.
  ClientToScreen(&screen);
  // The main window receives the chosen command, and the framework routes it on to the view.
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
  menu.DestroyMenu();
}

void CVintView::OnMButtonDown(UINT flags, CPoint p) {
  // Holding the middle button pans: a pan tool replaces the current view tool and is fed the press
  // as if it were the left button. While it is set, mouse moves go to it first.
  SetViewTool(std::make_unique<CPanTool>(this));
  const int32_t point[2] = {p.x, p.y};
  m_viewTool->OnLButtonDown(flags, point);
  ::SetCursor(::LoadCursor(AfxGetInstanceHandle(),
                           MAKEINTRESOURCE(m_darkBackground != 0 ? kCursorPanDark : kCursorPanLight)));
  CView::OnMButtonDown(flags, p);
}

void CVintView::OnMButtonUp(UINT flags, CPoint p) {
  // The tool can be gone before the release, for example when OnViewCommand cleared it, so it is
  // tested. It gets its closing button-up before it is dropped.
  if (m_viewTool != nullptr) {
    const int32_t point[2] = {p.x, p.y};
    m_viewTool->OnLButtonUp(flags, point);
    SetViewTool(nullptr);
  }
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  CView::OnMButtonUp(flags, p);
}

void CVintView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  CSmoothDrawingOff smooth;
  // The add tool takes the keys while it carries pieces (turning, flipping).
  if (m_addTool != nullptr) {
    m_addTool->OnKeyDown(key);
    return;
  }
  // Paging and the view keys rest while the edit tool holds pieces.
  if (m_editTool == nullptr || m_editTool->GetState() == 0) {
    // Keys handled here return at once; the others fall through to the edit tool.
    switch (key) {
      case VK_PRIOR: OnPageUp(); return;
      case VK_NEXT: OnPageDown(); return;
      // Zooming out needs no mouse, so its tool is set and dropped in one go.
      case VK_END: SetViewTool(std::make_unique<CZoomOutTool>(this)); SetViewTool(nullptr); return;
      case VK_HOME: Invalidate(TRUE); return;
      default: break;
    }
  }
  if (m_editTool != nullptr) {
    m_editTool->OnKeyDown(key);
    return;
  }
  CView::OnKeyDown(key, repeat, flags);
}

// ---- commands

void CVintView::OnViewCommand(UINT id) {
  // Whichever view tool is active ends first, even for a plain refresh.
  SetViewTool(nullptr);
  // Window zoom and moving stay active and wait for the mouse. The other zooms finish as they are
  // set, and their tool is dropped at once so that clicks reach the layout tools again.
  switch (id) {
    case kCommandZoomIn: SetViewTool(std::make_unique<CZoomWindowTool>(this)); break;
    case kCommandZoomNormal: SetViewTool(std::make_unique<CZoomNormalTool>(this, kMargin)); SetViewTool(nullptr); break;
    case kCommandZoomAll: SetViewTool(std::make_unique<CFitExtentTool>(this, kMargin)); SetViewTool(nullptr); break;
    case kCommandZoomOut: SetViewTool(std::make_unique<CZoomOutTool>(this)); SetViewTool(nullptr); break;
    case kCommandRefresh: Invalidate(TRUE); break;
    case kCommandMoveWindow: SetViewTool(std::make_unique<CPanTool>(this, true)); break;
    default: break;
  }
}

// Page Up and Page Down scroll the strip of pieces sideways, not the sheet.
void CVintView::OnPageUp() {
  if (m_browView != nullptr) m_browView->PageLeft();
}

void CVintView::OnPageDown() {
  if (m_browView != nullptr) m_browView->PageRight();
}

void CVintView::OnUpdatePageUp(CCmdUI* ui) { ui->Enable(m_browView != nullptr && m_browView->GetLeftmostColumn() != 0); }

void CVintView::OnUpdatePageDown(CCmdUI* ui) {
  // Enabled while columns remain beyond the page: from column 10 with 5 on a page, a list of 15 is
  // at its end and a list of 16 is not.
  ui->Enable(m_browView != nullptr &&
             m_browView->GetLeftmostColumn() + m_browView->GetColumnsPerPage() < m_browView->GetListCount());
}

void CVintView::OnDeleteAll() {
  // Run as a command through the history, not by calling DeleteAllPlaced directly, so that the
  // history knows of it.
  if (CDocCommandHistory* history = GetHistory())
    history->Execute(new CDeleteAllPiecesCommand(kLayoutDeleteAll, "Delete", this), 1);
}

void CVintView::OnOutputSetting() {
  CCutPlotOptionDlg dialog(this);
  // The answer is not needed here, because PrintPage reads the options from their file for each
  // page.
  dialog.DoModal();
}

void CVintView::OnPlotterSetting() {
  CPlotterSettingDlg dialog(this);
  if (dialog.DoModal() != IDOK) return;
  // The dialog may have changed the plotter, so its sheet is loaded again before the view is
  // fitted. If that fails, the old sheet and view stay.
  if (!LoadPlotterSheet()) return;
  OnViewCommand(kCommandZoomNormal);
  Invalidate(TRUE);
}

void CVintView::OnAutoMark() {
  // The add tool is dropped and the selection cleared before the command runs, so that neither
  // tool still holds pieces the command works on. The other two automatic layouts keep the same
  // order.
  EndOperation();
  if (m_editTool) m_editTool->ClearSelection();
  if (CDocCommandHistory* history = GetHistory()) history->Execute(new CAutoMarkCommand(this), 1);
}

void CVintView::OnAutoBigMark() {
  EndOperation();
  if (m_editTool) m_editTool->ClearSelection();
  if (CDocCommandHistory* history = GetHistory()) history->Execute(new CAutoBigMarkCommand(this), 1);
}

void CVintView::OnAutoRefMark() {
  EndOperation();
  if (m_editTool) m_editTool->ClearSelection();
  if (CDocCommandHistory* history = GetHistory()) history->Execute(new CAutoRefMarkCommand(this), 1);
}


namespace {

// The lists of present and chosen layers get their own storage, so ticks made on one copy do not
// show in the other.
std::unique_ptr<CLayerChoice> CopyOf(const CLayerChoice& choice) {
  auto copy = std::make_unique<CLayerChoice>();
  copy->m_pattern = choice.m_pattern;
  copy->m_name = choice.m_name;
  copy->m_present.Copy(choice.m_present);
  copy->m_chosen.Copy(choice.m_chosen);
  return copy;
}

}  // namespace

void CVintView::OnSelectLayers() {
  CSelectLayerDlg dialog;
  // The dialog edits copies, so cancelling leaves the view's choices as they were.
  for (int i = 0; i < m_layerChoices.GetCount(); ++i)
    if (const CLayerChoice* choice = m_layerChoices.GetAt(i)) dialog.m_choices.Add(CopyOf(*choice));
  if (dialog.DoModal() != IDOK) return;
  m_layerChoices.DeleteAll();
  // Copied once more, because the dialog's own list goes away with the dialog when this function
  // returns.
  for (int i = 0; i < dialog.m_choices.GetCount(); ++i) m_layerChoices.Add(CopyOf(*dialog.m_choices.GetAt(i)));
  // The strip shows only chosen pieces.
  if (m_browView != nullptr && m_browView->GetSafeHwnd() != nullptr) m_browView->Invalidate(TRUE);
}

void CVintView::OnMarkSetting() {
  CMarkSetDlg dialog;
  // Of the new settings only onNet is handed on from here, to the strip.
  if (dialog.DoModal() != IDOK) return;
  // Settings that could not be saved are not taken: the edit tool reads the file.
  if (!dialog.m_saveFailed && m_browView != nullptr) m_browView->SetOnNet(dialog.m_settings.onNet);
}
