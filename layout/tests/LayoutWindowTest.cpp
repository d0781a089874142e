// The plot layout window headless: a sample style's parts in the browse strip over the
// sheet, the sheet fitted to the pane (and not when the pane has no size), its page
// lines, the wheel zoom's limits, and the commands of the view (the mark setting among
// them).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "layout/BrowView.h"
#include "layout/LayoutAddTool.h"
#include "layout/LayoutCommands.h"
#include "layout/LayoutSettings.h"
#include "layout/MarkSetDlg.h"
#include "layout/VintDoc.h"
#include "layout/VintView.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"
#include "studio/tests/StudioWindowKit.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

class LayoutWindowTest : public StudioWindowTest {
 protected:
  CMultiDocTemplate* MakeTemplate() override {
    return new CMultiDocTemplate(31139, RUNTIME_CLASS(CVintDoc), RUNTIME_CLASS(CVintFrame), RUNTIME_CLASS(CVintView));
  }
  // The sample opened in a layout window of the given size, its strip built and its
  // sheet fitted.
  CVintView* OpenLayout(const char* sample, int width = 900, int height = 560) {
    auto* doc = dynamic_cast<CVekDoc*>(m_template->OpenDocumentFile(nullptr));
    EXPECT_NE(doc, nullptr);
    if (doc == nullptr) return nullptr;
    CStyleFile* style = g_styleRegistry.CreateStyle();
    EXPECT_EQ(style->Load(m_context, SamplePath(sample).c_str()), 1) << sample;
    g_styleRegistry.AddRef(style);
    doc->SetStyle(style);
    CVintView* view = nullptr;
    for (size_t i = 0; doc->GetView(i) != nullptr && view == nullptr; ++i) view = dynamic_cast<CVintView*>(doc->GetView(i));
    EXPECT_NE(view, nullptr);
    if (view == nullptr) return nullptr;
    view->GetParentFrame()->MoveWindow(0, 0, width, height);
    Pump();
    view->InitStyleView();
    Pump();
    return view;
  }
  CVintFrame* FrameOf(CVintView* view) { return dynamic_cast<CVintFrame*>(view->GetParentFrame()); }
  std::string PicturePath(const char* name) {
    const std::filesystem::path dir = std::filesystem::path(VK_TEST_PROGRAM_DIR).parent_path() / "layout" / "pictures";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }
};

TEST_F(LayoutWindowTest, SampleStyleOnTheSheetWithItsStrip) {
  CVintView* view = OpenLayout("Skirt.pac");
  ASSERT_NE(view, nullptr);
  CVintFrame* frame = FrameOf(view);
  ASSERT_NE(frame, nullptr);
  CBrowView* browse = view->GetBrowView();
  ASSERT_EQ(browse, frame->GetBrowseView());
  ASSERT_GT(browse->GetListCount(), 0);
  // The strip is 58 pixels high over the sheet; the bars sit right and below.
  CRect strip, sheet;
  browse->GetClientRect(&strip);
  view->GetClientRect(&sheet);
  EXPECT_EQ(strip.Height(), CVintFrame::kBrowseHeight);
  EXPECT_GT(sheet.Height(), 300);
  // The sheet's width fills the pane's height inside the margin.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  view->GetPainter().WorldToView(0, 0, &x0, &y0);
  view->GetPainter().WorldToView(0, view->GetSheetWidth(), &x1, &y1);
  EXPECT_NEAR(y0, sheet.Height() - CVintView::kMargin, 2);
  EXPECT_NEAR(y1, CVintView::kMargin, 2);
  // The length follows from the whole client's proportions, so the sheet starts at
  // the margin or a little right of it.
  EXPECT_GE(x0, CVintView::kMargin);
  EXPECT_LT(x0, 4 * CVintView::kMargin);

  // The first column's pieces carried onto the sheet: a click on the column, the
  // pointer over the sheet, a quarter turn, a click to put them down.
  browse->SetOnNet(1);
  const CRect cell = browse->GetColumnRect(0);
  // The pointer over the column frames it; the click takes what it frames.
  browse->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
  EXPECT_EQ(browse->GetHotCell(), 0);
  EXPECT_EQ(CWnd::GetCapture(), browse);
  // Its timer shows the part's name once.
  browse->SendMessage(WM_TIMER, CBrowView::kTipTimer, 0);
  EXPECT_TRUE(browse->GetTip().IsShown());
  EXPECT_EQ(browse->GetTip().GetText(), browse->TipText(0));
  Pump();
  EXPECT_TRUE(WriteWindowPng(frame->GetSafeHwnd(), PicturePath("layout_strip_tip.png").c_str()));
  browse->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.CenterPoint().x, cell.CenterPoint().y));
  ASSERT_NE(view->GetAddTool(), nullptr);
  const int carried = view->GetAddTool()->GetPieces()->GetCount();
  ASSERT_GT(carried, 0);
  int px = 0, py = 0;
  view->GetPainter().WorldToView(100, 60, &px, &py);
  // Leaving the strip lets the mouse go.
  browse->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cell.CenterPoint().x, CVintFrame::kBrowseHeight + 40));
  EXPECT_EQ(browse->GetHotCell(), -1);
  EXPECT_NE(CWnd::GetCapture(), browse);
  EXPECT_FALSE(browse->GetTip().IsShown());
  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(px, py));
  view->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(px, py));
  EXPECT_EQ(view->GetAddTool(), nullptr);
  ASSERT_EQ(view->GetPlacedCount(), carried);
  EXPECT_EQ(view->GetHistory()->GetUndoCount(), 1);
  const CBoundBox placed = [&] {
    CBoundBox all;
    for (int i = 0; i < view->GetPlacedCount(); ++i) {
      CBoundBox one;
      view->GetPlacedAt(i)->GetBoundingBox(one);
      all.Union(one);
    }
    return all;
  }();
  EXPECT_NEAR((placed.xmin + placed.xmax) / 2, 100, 1);
  EXPECT_NEAR((placed.ymin + placed.ymax) / 2, 60, 1);
  Pump();
  // The whole window as it shows: strip, sheet, pieces, bars.
  EXPECT_TRUE(WriteWindowPng(frame->GetSafeHwnd(), PicturePath("layout_window.png").c_str()));
  // And its plot preview: the plot read back, drawn instead of the pieces.
  view->SendMessage(WM_COMMAND, CVintView::kCommandPlotPreview, 0);
  if (view->m_previewMode == 1) {
    Pump();
    EXPECT_TRUE(WriteWindowPng(frame->GetSafeHwnd(), PicturePath("layout_preview.png").c_str()));
    view->SendMessage(WM_COMMAND, CVintView::kCommandPlotPreview, 0);
  }
  EXPECT_EQ(view->m_previewMode, 0);
}

TEST_F(LayoutWindowTest, MinimisedPaneKeepsItsMapping) {
  CVintView* view = OpenLayout("Skirt.pac");
  ASSERT_NE(view, nullptr);
  const WorldRect before = view->GetPainter().GetWorldWindow();
  struct Row {
    const char* name;
    int cx, cy;
  };
  const Row rows[] = {{"no size at all", 0, 0}, {"no height", 400, 0}, {"no more than the margins", 20, 20}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    view->OnSize(SIZE_MINIMIZED, row.cx, row.cy);
    const WorldRect after = view->GetPainter().GetWorldWindow();
    EXPECT_TRUE(std::isfinite(after.x1) && std::isfinite(after.y1));
    EXPECT_EQ(after.x0, before.x0);
    EXPECT_EQ(after.x1, before.x1);
    EXPECT_EQ(after.y1, before.y1);
  }
}

TEST_F(LayoutWindowTest, PageLinesStopBeforeTheSheetsEdge) {
  CVintView* view = OpenLayout("Skirt.pac");
  ASSERT_NE(view, nullptr);
  struct Row {
    const char* name;
    float length, width, pageLength, pageWidth;
    size_t pageLines;
  };
  const Row rows[] = {
      {"600 of 75: seven across, none on the edge; 160 of 120: one", 600, 160, 75, 120, 8},
      {"601 of 75: eight across", 601, 160, 75, 120, 9},
      {"a page as large as the sheet: none", 100, 100, 100, 100, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    view->m_sheetLength = row.length;
    view->m_sheetWidth = row.width;
    view->m_pageLength = row.pageLength;
    view->m_pageWidth = row.pageWidth;
    auto device = std::make_shared<CRecordingDevice>();
    CDC dc(device);
    view->DrawSheet(&dc);
    // The shadow's six lines, then one a page line.
    EXPECT_EQ(device->CallsNamed("LineTo").size(), 6 + row.pageLines);
    EXPECT_EQ(device->CallsNamed("Polyline").size(), 1u);
  }
}

TEST_F(LayoutWindowTest, WheelZoomKeepsThePointAndItsLimits) {
  CVintView* view = OpenLayout("Skirt.pac", 300, 400);
  ASSERT_NE(view, nullptr);
  CVintFrame* frame = FrameOf(view);
  CRect client;
  view->GetClientRect(&client);
  const CPoint cursor(client.Width() / 3, client.Height() / 2);
  float wx = 0, wy = 0;
  view->GetPainter().ViewToWorld(cursor.x, cursor.y, &wx, &wy);
  struct Row {
    const char* name;
    short delta;
  };
  // A step wider than the pane: the window narrows, never turns over.
  const Row rows[] = {{"one notch in", 120}, {"a huge step in on a narrow pane", 2000}, {"one notch out", -120}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const WorldRect before = view->GetPainter().GetWorldWindow();
    ASSERT_TRUE(frame->WheelZoomAt(row.delta, cursor));
    const WorldRect after = view->GetPainter().GetWorldWindow();
    EXPECT_GT(after.x1, after.x0);
    EXPECT_GT(after.y1, after.y0);
    if (row.delta > 0) {
      EXPECT_LT(after.x1 - after.x0, before.x1 - before.x0);
    } else {
      EXPECT_GT(after.x1 - after.x0, before.x1 - before.x0);
    }
    float px = 0, py = 0;
    view->GetPainter().ViewToWorld(cursor.x, cursor.y, &px, &py);
    const float perPixel = (after.x1 - after.x0) / static_cast<float>(client.Width());
    EXPECT_NEAR(px, wx, 2 * perPixel);
    EXPECT_NEAR(py, wy, 2 * perPixel);
  }
  // Not recorded: nothing to undo.
  EXPECT_EQ(view->GetHistory()->GetUndoCount(), 0);
  // Zooming out stops before the sheet is shorter than 50 pixels.
  int steps = 0;
  while (frame->WheelZoomAt(-240, cursor) && steps < 200) ++steps;
  EXPECT_LT(steps, 200);
  const WorldRect last = view->GetPainter().GetWorldWindow();
  EXPECT_GE(view->GetSheetLength() * static_cast<float>(client.Width()) / (last.x1 - last.x0), 50.0f);
}

TEST_F(LayoutWindowTest, DeleteAllAndUndoFromTheMenuCommands) {
  CVintView* view = OpenLayout("Skirt.pac");
  ASSERT_NE(view, nullptr);
  CBrowView* browse = view->GetBrowView();
  auto* held = new CLayoutPieceList;
  auto* add = new CAddPiecesCommand(kLayoutAdd, "Add", view, held);
  auto* piece = new CLayoutPiece;
  piece->CopyFrom(*browse->GetPiece(0, 0));
  held->Add(piece);
  PlacedPieceRecord record;
  record.line1 = piece->m_refLine;
  add->AddRecord(record);
  browse->GetPiece(0, 0)->m_available = 0;
  ASSERT_EQ(view->GetHistory()->Execute(add, 1), 1);
  CFrameWnd* frame = view->GetParentFrame();
  frame->SendMessage(WM_COMMAND, CVintView::kCommandDeleteAll, 0);
  EXPECT_EQ(view->GetPlacedCount(), 0);
  EXPECT_EQ(browse->GetPiece(0, 0)->m_available, 1);
  frame->SendMessage(WM_COMMAND, CVintDoc::kCommandUndo, 0);
  EXPECT_EQ(view->GetPlacedCount(), 1);
  EXPECT_EQ(browse->GetPiece(0, 0)->m_available, 0);
}

}  // namespace

namespace {

// The bars' messages reach the frame through the splitter: a line step moves the
// sheet by a tenth of the pane, a page step by a quarter, once the gesture ends; a
// dragged thumb moves it at once. None of it is kept for undo.
TEST_F(LayoutWindowTest, ScrollBarsMoveTheSheetThroughTheSplitter) {
  CVintView* view = OpenLayout("Skirt.pac");
  ASSERT_NE(view, nullptr);
  CVintFrame* frame = FrameOf(view);
  CRect client;
  view->GetClientRect(&client);
  struct Row {
    const char* name;
    UINT message;
    UINT code;
    int pixels;  // along x for the horizontal bar, along -y (downwards) for the vertical
  };
  const Row rows[] = {
      {"line right", WM_HSCROLL, SB_LINERIGHT, client.Width() / 10},
      {"page left", WM_HSCROLL, SB_PAGELEFT, -(client.Width() / 4)},
      {"line down", WM_VSCROLL, SB_LINEDOWN, client.Height() / 10},
      {"page up", WM_VSCROLL, SB_PAGEUP, -(client.Height() / 4)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const WorldRect before = view->GetPainter().GetWorldWindow();
    const float perPixel = (before.x1 - before.x0) / static_cast<float>(client.Width());
    frame->GetSplitter().SendMessage(row.message, MAKEWPARAM(row.code, 0), 0);
    // Nothing moves until the gesture ends.
    EXPECT_EQ(view->GetPainter().GetWorldWindow().x0, before.x0);
    frame->GetSplitter().SendMessage(row.message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    const WorldRect after = view->GetPainter().GetWorldWindow();
    const float shift = static_cast<float>(row.pixels) * perPixel;
    if (row.message == WM_HSCROLL) {
      EXPECT_NEAR(after.x0 - before.x0, shift, perPixel / 2);
      EXPECT_NEAR(after.y0, before.y0, perPixel / 2);
    } else {
      EXPECT_NEAR(before.y0 - after.y0, shift, perPixel / 2);
      EXPECT_NEAR(after.x0, before.x0, perPixel / 2);
    }
  }
  // A dragged thumb: the sheet follows each step at once, the end changes nothing.
  CScrollBar& bar = frame->GetHorzBar();
  const int start = bar.GetScrollPos();
  const WorldRect before = view->GetPainter().GetWorldWindow();
  const float perPixel = (before.x1 - before.x0) / static_cast<float>(client.Width());
  frame->GetSplitter().SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, start + 30), 0);
  const WorldRect dragged = view->GetPainter().GetWorldWindow();
  EXPECT_NEAR(dragged.x0 - before.x0, 30 * perPixel, perPixel / 2);
  EXPECT_EQ(bar.GetScrollPos(), start + 30);
  frame->GetSplitter().SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  EXPECT_EQ(view->GetPainter().GetWorldWindow().x0, dragged.x0);
  EXPECT_EQ(view->GetHistory()->GetUndoCount(), 0);
}

}  // namespace

namespace {

// The frame keeps its 17-pixel bars along the bottom and the right of the sheet with
// the corner box between them, whatever its size; the wheel does nothing while the
// middle button pans; in preview a click on the sheet does not reach the add tool.
TEST_F(LayoutWindowTest, BarsFollowTheFrameAndPreviewKeepsClicksFromTheTools) {
  CVintView* view = OpenLayout("Skirt.pac");
  ASSERT_NE(view, nullptr);
  CVintFrame* frame = FrameOf(view);
  for (const CSize size : {CSize(900, 560), CSize(640, 420)}) {
    SCOPED_TRACE(size.cx);
    frame->MoveWindow(0, 0, size.cx, size.cy);
    Pump();
    CRect sheet, horz, vert, corner;
    view->GetWindowRect(&sheet);
    frame->GetHorzBar().GetWindowRect(&horz);
    frame->GetVertBar().GetWindowRect(&vert);
    frame->GetSplitter().GetDlgItem(CVekFrame::kIdCorner)->GetWindowRect(&corner);
    EXPECT_EQ(horz.Height(), CVintFrame::kBar);
    EXPECT_EQ(vert.Width(), CVintFrame::kBar);
    EXPECT_EQ(horz.top, sheet.bottom);
    EXPECT_EQ(horz.left, sheet.left);
    EXPECT_EQ(vert.left, sheet.right);
    EXPECT_EQ(vert.top, sheet.top);
    EXPECT_EQ(corner.left, vert.left);
    EXPECT_EQ(corner.top, horz.top);
    EXPECT_EQ(corner.Width(), CVintFrame::kBar);
  }
  const WorldRect before = view->GetPainter().GetWorldWindow();
  EXPECT_FALSE(frame->OnMouseWheel(MK_MBUTTON, 120, CPoint(100, 100)));
  EXPECT_EQ(view->GetPainter().GetWorldWindow().x1, before.x1);

  // A column's pieces in hand, then the preview: a click on the sheet puts nothing down.
  CBrowView* browse = view->GetBrowView();
  browse->SetOperationColumn(0);
  view->SetAddTool(std::make_unique<CLayoutAddTool>(view));
  view->GetAddTool()->TakePieces(-1);
  ASSERT_EQ(view->GetAddTool()->GetState(), 1);
  view->m_previewMode = 1;
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 200));
  EXPECT_NE(view->GetAddTool(), nullptr);
  EXPECT_EQ(view->GetPlacedCount(), 0);
  view->m_previewMode = 0;
  view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 200));
  EXPECT_EQ(view->GetAddTool(), nullptr);
  EXPECT_GT(view->GetPlacedCount(), 0);
}

}  // namespace

namespace {

// Mark setting from the view's command: OK hands the dialog's on-net flag to the strip
// when the settings were saved, and leaves the strip's own when they could not be.
TEST_F(LayoutWindowTest, MarkSettingReachesTheStripOnlyWhenSaved) {
  CVintView* view = OpenLayout("Skirt.pac");
  ASSERT_NE(view, nullptr);
  CBrowView* browse = view->GetBrowView();
  ScopedProgramFolder folder{ScopedProgramFolder::kDefaultFiles};
  ASSERT_TRUE(folder.Ok());
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  struct Row {
    const char* name;
    bool writable;
    int16_t onNet;
  };
  const Row rows[] = {{"saved: the strip takes it", true, 1}, {"not saved: the strip keeps its own", false, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    browse->SetOnNet(0);
    std::error_code ec;
    std::filesystem::remove_all(LayoutSettingsPath(), ec);
    if (!row.writable) std::filesystem::create_directory(LayoutSettingsPath());
    MessageBoxHook::Reset();
    MessageBoxHook::PushAnswer(IDOK);  // the file is missing
    MessageBoxHook::PushAnswer(IDOK);  // and, when it cannot be written, says so
    uitest::DialogScript script;
    script.Then([](HWND dlg) {
      uitest::Click(::GetDlgItem(dlg, CMarkSetDlg::kOnNet));
      uitest::Click(::GetDlgItem(dlg, IDOK));
    });
    view->SendMessage(WM_COMMAND, CVintView::kCommandMarkSetting, 0);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(browse->GetOnNet(), row.onNet);
    std::filesystem::remove_all(LayoutSettingsPath(), ec);
  }
  MessageBoxHook::Reset();
  AfxSetResourceFolder(nullptr);
}

}  // namespace
