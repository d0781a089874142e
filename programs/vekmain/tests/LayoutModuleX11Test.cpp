// The plot layout module in the running studio on a private Xvfb, as a person uses
// it: the module chosen, the pointer resting on a browse column (its tip), two
// columns carried onto the sheet with the mouse (a quarter turn on the way), the mark
// setting, the plot preview, To Plotter, Zoom Normal (after the wheel), Delete All and
// Undo taken from their menus. Pictures of the
// screen at each step (pictures/studio_layout_*.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "layout/BrowView.h"
#include "layout/CutPlotOptionDlg.h"
#include "layout/LayoutAddTool.h"
#include "layout/LayoutEditTool.h"
#include "layout/LayoutSettings.h"
#include "layout/MarkSetDlg.h"
#include "layout/PrintSelectDlg.h"
#include "layout/VintView.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/PrintPreview.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"
#include "shell/PlotterSettingDlg.h"

namespace {

using namespace vk_studio_test;

constexpr UINT kSwitchToLayout = 16088;

struct DialogShot {
  std::string server, path;
  int opened = 0;
  bool written = false;
  bool ok = false;  // OK instead of Cancel, the on-net box checked first
};

void ShootDialog(HWND dlg, void* context) {
  auto* shot = static_cast<DialogShot*>(context);
  ++shot->opened;
  uitest::PumpFor(600);
  shot->written = uitest::WriteScreenPng(shot->server, shot->path);
  if (shot->ok) {
    ::CheckDlgButton(dlg, CMarkSetDlg::kOnNet, BST_CHECKED);
    ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
  } else {
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  }
}

// A dialog shot, then answered by `answer`.
struct AnsweredShot {
  std::string server, path;
  std::function<void(HWND)> answer;
  int opened = 0;
  bool written = false;
};

void ShootAndAnswer(HWND dlg, void* context) {
  auto* shot = static_cast<AnsweredShot*>(context);
  ++shot->opened;
  uitest::PumpFor(600);
  shot->written = uitest::WriteScreenPng(shot->server, shot->path);
  shot->answer(dlg);
}

class LayoutModuleX11Test : public ViewCommandsX11 {
 protected:
  CVintView* Layout() const { return dynamic_cast<CVintView*>(View()); }
  bool Shot(const std::string& name) {
    uitest::PumpFor(500);
    return uitest::WriteScreenPng(m_server, m_pictures + "/studio_layout_" + name + ".png");
  }
  // The pointer to the middle of a cell of the browse strip.
  bool PointAtCell(int cell) {
    CBrowView* strip = Layout()->GetBrowView();
    const CPoint c = strip->GetColumnRect(cell).CenterPoint();
    const bool ok = uitest::RunTool(m_server, "mousemove " + uitest::At(strip->m_hWnd, c.x, c.y));
    uitest::PumpFor(300);
    return ok;
  }
  // A command's menu item clicked while its dialog is shot and answered.
  DialogShot FromMenuWithDialog(UINT command, const std::string& name, bool ok) {
    DialogShot shot{m_server, m_pictures + "/studio_layout_" + name + ".png", 0, false, ok};
    SetModalDialogHook(&ShootDialog, &shot);
    const int menu = MenuOf(command);
    EXPECT_GE(menu, 0) << "no menu holds " << command;
    if (menu >= 0) {
      EXPECT_TRUE(FromMenu(static_cast<UINT>(menu), command));
    }
    SetModalDialogHook(nullptr, nullptr);
    return shot;
  }
  AnsweredShot FromMenuAnswered(UINT command, const std::string& name, std::function<void(HWND)> answer) {
    AnsweredShot shot{m_server, m_pictures + "/studio_layout_" + name + ".png", std::move(answer)};
    SetModalDialogHook(&ShootAndAnswer, &shot);
    const int menu = MenuOf(command);
    EXPECT_GE(menu, 0) << "no menu holds " << command;
    if (menu >= 0) {
      EXPECT_TRUE(FromMenu(static_cast<UINT>(menu), command));
    }
    SetModalDialogHook(nullptr, nullptr);
    return shot;
  }
};

TEST_F(LayoutModuleX11Test, PiecesCarriedFromTheStripPreviewedAndPlotted) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  std::error_code ec;
  std::filesystem::remove(LayoutSettingsPath(), ec);
  Frame()->SendMessage(WM_COMMAND, kSwitchToLayout, 0);
  uitest::PumpFor(1500);
  CVintView* view = Layout();
  ASSERT_NE(view, nullptr) << "the plot layout window is not active";
  CBrowView* strip = view->GetBrowView();
  ASSERT_NE(strip, nullptr);
  ASSERT_GE(strip->GetListCount(), 2) << "the sample's parts are not in the strip";
  ASSERT_TRUE(Shot("empty"));

  // Resting on a column shows the part's name.
  ASSERT_TRUE(PointAtCell(1));
  EXPECT_EQ(strip->GetHotCell(), 1);
  uitest::PumpFor(2000, [&] { return strip->GetTip().IsShown(); });
  EXPECT_TRUE(strip->GetTip().IsShown());
  EXPECT_EQ(strip->GetTip().GetText(), strip->TipText(1));
  ASSERT_TRUE(Shot("tip"));

  // Two columns carried onto the sheet: a click on the column, the pointer to the
  // sheet, Space for a quarter turn on the second, a click to put them down.
  const float targets[2][2] = {{60, 60}, {160, 70}};
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    ASSERT_TRUE(PointAtCell(c));
    ASSERT_TRUE(uitest::RunTool(m_server, "click 1"));
    uitest::PumpFor(500);
    ASSERT_NE(view->GetAddTool(), nullptr);
    ASSERT_EQ(view->GetAddTool()->GetState(), 1);
    // The first move out of the strip lets the strip's hold on the mouse go; the
    // pieces follow from the next one.
    ASSERT_TRUE(uitest::RunTool(m_server, "mousemove " + At(targets[c][0] - 20, targets[c][1] - 20)));
    uitest::PumpFor(300);
    ASSERT_TRUE(uitest::RunTool(m_server, "mousemove " + At(targets[c][0], targets[c][1])));
    uitest::PumpFor(500);
    if (c == 1) {
      ASSERT_TRUE(uitest::RunTool(m_server, "key space"));
      uitest::PumpFor(400);
    }
    ASSERT_TRUE(Click(targets[c][0], targets[c][1]));
    EXPECT_EQ(view->GetAddTool(), nullptr);
  }
  ASSERT_EQ(view->GetPlacedCount(), 2);
  EXPECT_EQ(view->GetHistory()->GetUndoCount(), 2);
  ASSERT_TRUE(Shot("pieces"));

  // The mark setting from the Option menu: a first run says the file is missing (the
  // first box), then OK with on net checked writes the file and the strip takes the
  // flag. The picture is the last one shot: the dialog.
  const DialogShot mark = FromMenuWithDialog(CVintView::kCommandMarkSetting, "mark_setting", true);
  EXPECT_EQ(mark.opened, 2);
  EXPECT_TRUE(mark.written);
  EXPECT_EQ(std::filesystem::file_size(LayoutSettingsPath(), ec), LayoutSettings::kBytes);
  EXPECT_EQ(strip->GetOnNet(), 1);

  // The plot preview from the File menu, its item checked while it shows.
  const int fileMenu = MenuOf(CVintView::kCommandPlotPreview);
  ASSERT_GE(fileMenu, 0);
  ASSERT_TRUE(FromMenu(static_cast<UINT>(fileMenu), CVintView::kCommandPlotPreview));
  EXPECT_EQ(view->m_previewMode, 1);
  ASSERT_TRUE(Shot("preview"));
  ASSERT_TRUE(FromMenu(static_cast<UINT>(fileMenu), CVintView::kCommandPlotPreview,
                       m_pictures + "/studio_layout_preview_menu.png"));
  EXPECT_TRUE(g_menuPick.checked);
  EXPECT_EQ(view->m_previewMode, 0);

  // To Plotter: the output dialog over the layout, cancelled.
  const DialogShot plot = FromMenuWithDialog(CVintView::kCommandToPlotter, "to_plotter", false);
  EXPECT_EQ(plot.opened, 1);
  EXPECT_TRUE(plot.written);

  // The wheel over the sheet zooms in about the pointer; Zoom Normal from the View
  // menu shows the whole sheet's width again.
  const WorldRect fitted = view->GetPainter().GetWorldWindow();
  ASSERT_TRUE(uitest::RunTool(m_server, "mousemove " + At(160, 70)));
  uitest::PumpFor(400);
  ASSERT_TRUE(uitest::RunTool(m_server, "click 4 click 4"));
  uitest::PumpFor(800);
  const WorldRect zoomed = view->GetPainter().GetWorldWindow();
  EXPECT_LT(zoomed.x1 - zoomed.x0, fitted.x1 - fitted.x0);
  ASSERT_TRUE(Shot("wheel_zoom"));
  const int viewMenu = MenuOf(CVintView::kCommandZoomNormal);
  ASSERT_GE(viewMenu, 0);
  ASSERT_TRUE(FromMenu(static_cast<UINT>(viewMenu), CVintView::kCommandZoomNormal));
  const WorldRect normal = view->GetPainter().GetWorldWindow();
  EXPECT_GT(normal.x1 - normal.x0, zoomed.x1 - zoomed.x0);
  EXPECT_LE(normal.y0, 0.0f);
  EXPECT_GE(normal.y1, view->GetSheetWidth());

  // Delete all from the Layout menu, then undo from the Edit menu twice: the pieces
  // come back, then the last one goes back to its column.
  const int layoutMenu = MenuOf(CVintView::kCommandDeleteAll);
  ASSERT_GE(layoutMenu, 0);
  ASSERT_TRUE(FromMenu(static_cast<UINT>(layoutMenu), CVintView::kCommandDeleteAll));
  EXPECT_EQ(view->GetPlacedCount(), 0);
  const int editMenu = MenuOf(57643);
  ASSERT_GE(editMenu, 0);
  ASSERT_TRUE(FromMenu(static_cast<UINT>(editMenu), 57643));
  EXPECT_EQ(view->GetPlacedCount(), 2);
  ASSERT_TRUE(FromMenu(static_cast<UINT>(editMenu), 57643));
  EXPECT_EQ(view->GetPlacedCount(), 1);
  std::filesystem::remove(LayoutSettingsPath(), ec);
  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

// A placed piece picked with the mouse, carried and put down, deleted with the Delete
// key, and both undone from the Edit menu; then the select layers dialog from its menu.
TEST_F(LayoutModuleX11Test, PlacedPieceSelectedMovedAndDeleted) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  std::error_code ec;
  std::filesystem::remove(LayoutSettingsPath(), ec);
  Frame()->SendMessage(WM_COMMAND, kSwitchToLayout, 0);
  uitest::PumpFor(1500);
  CVintView* view = Layout();
  ASSERT_NE(view, nullptr) << "the plot layout window is not active";
  ASSERT_TRUE(PointAtCell(0));
  ASSERT_TRUE(uitest::RunTool(m_server, "click 1"));
  uitest::PumpFor(500);
  ASSERT_TRUE(uitest::RunTool(m_server, "mousemove " + At(40, 40)));
  uitest::PumpFor(300);
  ASSERT_TRUE(uitest::RunTool(m_server, "mousemove " + At(60, 60)));
  uitest::PumpFor(500);
  ASSERT_TRUE(Click(60, 60));
  ASSERT_EQ(view->GetPlacedCount(), 1);
  CLayoutEditTool* tool = view->GetEditTool();
  ASSERT_NE(tool, nullptr);
  CLayoutPiece* piece = view->GetPlacedAt(0);
  // The middle of a piece's box, which a turn of the selection keeps.
  auto middle = [](CLayoutPiece* p) {
    CBoundBox box;
    p->GetBoundingBox(box);
    return FPoint{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  };
  const FPoint start = middle(piece);

  // Picked, carried 80 cm along, turned a quarter, put down.
  ASSERT_TRUE(Click(60, 60));
  EXPECT_EQ(tool->GetState(), CLayoutEditTool::kHeld);
  EXPECT_EQ(piece->m_available, 1);
  ASSERT_TRUE(Shot("edit_held"));
  ASSERT_TRUE(uitest::RunTool(m_server, "mousemove " + At(100, 60)));
  uitest::PumpFor(300);
  ASSERT_TRUE(uitest::RunTool(m_server, "mousemove " + At(140, 60)));
  uitest::PumpFor(500);
  EXPECT_EQ(tool->GetState(), CLayoutEditTool::kCarried);
  ASSERT_TRUE(uitest::RunTool(m_server, "key space"));
  uitest::PumpFor(400);
  ASSERT_TRUE(Shot("edit_carried"));
  ASSERT_TRUE(Click(140, 60));
  EXPECT_EQ(tool->GetState(), CLayoutEditTool::kIdle);
  const FPoint moved = middle(piece);
  EXPECT_NEAR(moved.x - start.x, 80, 2);
  EXPECT_NEAR(moved.y - start.y, 0, 2);
  const int undos = view->GetHistory()->GetUndoCount();
  ASSERT_TRUE(Shot("edit_moved"));

  // Deleted with the key: back in its column.
  ASSERT_TRUE(Click(140, 60));
  ASSERT_TRUE(uitest::RunTool(m_server, "key Delete"));
  uitest::PumpFor(500);
  EXPECT_EQ(view->GetPlacedCount(), 0);
  EXPECT_EQ(view->GetHistory()->GetUndoCount(), undos + 1);
  EXPECT_EQ(view->GetBrowView()->GetPiece(0, view->GetBrowView()->GetList(0)->GetCount() - 1)->m_available, 1);
  ASSERT_TRUE(Shot("edit_deleted"));

  // Undo twice from the Edit menu: back on the sheet, then back where it started.
  const int editMenu = MenuOf(57643);
  ASSERT_GE(editMenu, 0);
  ASSERT_TRUE(FromMenu(static_cast<UINT>(editMenu), 57643));
  ASSERT_EQ(view->GetPlacedCount(), 1);
  ASSERT_TRUE(FromMenu(static_cast<UINT>(editMenu), 57643));
  const FPoint back = middle(view->GetPlacedAt(0));
  EXPECT_NEAR(back.x, start.x, 1e-2);
  EXPECT_NEAR(back.y, start.y, 1e-2);
  ASSERT_TRUE(Shot("edit_undone"));

  // Select Layers from the Option menu: the dialog over the layout, cancelled.
  const DialogShot layers = FromMenuWithDialog(CVintView::kCommandSelectLayers, "select_layers", false);
  EXPECT_EQ(layers.opened, 1);
  EXPECT_TRUE(layers.written);
  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

// The automatic layouts from the Layout menu over the sample, one undone from the Edit
// menu; the output setting, the plotter setting (a paper length of 100 cm, the page
// lines every 100 cm after OK) and the print scale dialog from their menus.
TEST_F(LayoutModuleX11Test, AutomaticLayoutsAndTheOutputDialogs) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  std::error_code ec;
  std::filesystem::remove(LayoutSettingsPath(), ec);
  Frame()->SendMessage(WM_COMMAND, kSwitchToLayout, 0);
  uitest::PumpFor(1500);
  CVintView* view = Layout();
  ASSERT_NE(view, nullptr) << "the plot layout window is not active";
  CBrowView* strip = view->GetBrowView();
  int chosen = 0;
  for (int c = 0; c < strip->GetListCount(); ++c) chosen += strip->GetList(c)->GetCount();
  ASSERT_GT(chosen, 0);

  const int layoutMenu = MenuOf(CVintView::kCommandAutoMark);
  ASSERT_GE(layoutMenu, 0);
  ASSERT_TRUE(FromMenu(static_cast<UINT>(layoutMenu), CVintView::kCommandAutoMark));
  EXPECT_GT(view->GetPlacedCount(), 0);
  EXPECT_LE(view->GetPlacedCount(), chosen);
  for (int i = 0; i < view->GetPlacedCount(); ++i) {
    CBoundBox box;
    view->GetPlacedAt(i)->GetBoundingBox(box);
    EXPECT_GE(box.ymin, -0.01f);
    EXPECT_LE(box.ymax, view->GetSheetWidth() + 0.01f);
  }
  ASSERT_TRUE(Shot("auto_mark"));
  const int editMenu = MenuOf(57643);
  ASSERT_GE(editMenu, 0);
  ASSERT_TRUE(FromMenu(static_cast<UINT>(editMenu), 57643));
  EXPECT_EQ(view->GetPlacedCount(), 0);
  ASSERT_TRUE(FromMenu(static_cast<UINT>(layoutMenu), CVintView::kCommandAutoBigMark));
  EXPECT_GT(view->GetPlacedCount(), 0);
  ASSERT_TRUE(Shot("auto_big_mark"));

  const AnsweredShot output = FromMenuAnswered(CVintView::kCommandOutputSetting, "output_setting",
                                               [](HWND dlg) { ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0); });
  EXPECT_EQ(output.opened, 1);
  EXPECT_TRUE(output.written);

  const AnsweredShot plotter = FromMenuAnswered(CVintView::kCommandPlotterSetting, "plotter_setting", [](HWND dlg) {
    ::SetWindowText(::GetDlgItem(dlg, CPlotterSettingDlg::kPaperLength), "100");
    ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(plotter.opened, 1);
  EXPECT_FLOAT_EQ(view->GetPageLength(), 100.0f);
  ASSERT_TRUE(Shot("page_lines_100"));

  const AnsweredShot print = FromMenuAnswered(CVintView::kCommandPrint, "print_scale",
                                              [](HWND dlg) { ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0); });
  EXPECT_EQ(print.opened, 1);
  EXPECT_TRUE(print.written);

  // Print Preview at scale 1: the print scale dialog, then the preview of its pages,
  // stepped to the second page and closed.
  struct Preview {
    std::string server, path;
    int dialogs = 0;
    std::string first{}, second{};
    bool written = false;
  } preview{m_server, m_pictures + "/studio_layout_print_preview.png"};
  SetModalDialogHook(
      [](HWND dlg, void* context) {
        auto* p = static_cast<Preview*>(context);
        ++p->dialogs;
        uitest::PumpFor(600);
        if (::GetDlgItem(dlg, CPrintPreviewDlg::kSheet) == nullptr) {
          ::CheckRadioButton(dlg, CPrintSelectDlg::kFit, CPrintSelectDlg::kAtScale, CPrintSelectDlg::kAtScale);
          ::SendMessage(dlg, WM_COMMAND, CPrintSelectDlg::kAtScale, 0);
          ::SetWindowText(::GetDlgItem(dlg, CPrintSelectDlg::kScale), "1");
          ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
          return;
        }
        char text[64] = {};
        ::GetWindowText(::GetDlgItem(dlg, CPrintPreviewDlg::kPageText), text, sizeof text);
        p->first = text;
        ::SendMessage(dlg, WM_COMMAND, CPrintPreviewDlg::kNext, 0);
        uitest::PumpFor(600);
        ::GetWindowText(::GetDlgItem(dlg, CPrintPreviewDlg::kPageText), text, sizeof text);
        p->second = text;
        p->written = uitest::WriteScreenPng(p->server, p->path);
        ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
      },
      &preview);
  EXPECT_TRUE(FromMenu(static_cast<UINT>(MenuOf(CVintView::kCommandPrintPreview)), CVintView::kCommandPrintPreview));
  SetModalDialogHook(nullptr, nullptr);
  EXPECT_EQ(preview.dialogs, 2) << "the print scale dialog, then the preview";
  EXPECT_EQ(preview.first.rfind("Page 1 of ", 0), 0u) << preview.first;
  EXPECT_NE(preview.first, "Page 1 of 1") << "a layout at its own size takes several pages";
  EXPECT_EQ(preview.second.rfind("Page 2 of ", 0), 0u) << preview.second;
  EXPECT_TRUE(preview.written);
  std::filesystem::remove(LayoutSettingsPath(), ec);
  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

}  // namespace
