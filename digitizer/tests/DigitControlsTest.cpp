// The digitizer's controller, tool bars, docking bar and input information panel,
// headless.
#include <gtest/gtest.h>

#include <string>

#include "control/StudioPatternModel.h"
#include "digitizer/DigitController.h"
#include "digitizer/DigitToolBars.h"
#include "digitizer/DockDialogBar.h"
#include "digitizer/ImageCellCtrl.h"
#include "platform/ui/Frame.h"
#include "pattern/PatternData.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"
#include "shell/SizeTabStrip.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

// Gives each test a headless display, the program's resource folder, an empty temporary folder and
// a visible owner window. The display has to be set up before the first window is made. The
// resource folder is a global setting, so it is saved and put back; a test may point it elsewhere
// without harming the next one.
class DigitControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    saved = AfxGetResourceFolder();
    AfxSetResourceFolder(VK_VEKTAB_RESOURCES);
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  }
  void TearDown() override {
    // The window goes first, while the display and the resource folder are still those it was made
    // with.
    owner.DestroyWindow();
    AfxSetResourceFolder(saved.GetString());
  }
  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  CString saved;
  CWnd owner;
};

// What a drafting tool reaches through the controller base class it takes.
struct ToolView {
  CPatternModel* model;
  CPatternData* data;
};
ToolView RunToolUnder(CToolController& controller) { return {controller.GetModel(), controller.GetPatternData()}; }

// The step functions must answer 0 or null and leave the pattern alone, which the piece count
// taken before and compared after them shows.
TEST_F(DigitControlsTest, TheControllerDoesNoDesignStepsAndHandsToolsTheProgramsModel) {
  CPatternData pattern;
  g_digitController.AttachPatternData(&pattern);
  const ToolView view = RunToolUnder(g_digitController);
  EXPECT_EQ(view.model, &g_patternModel);
  EXPECT_EQ(view.data, &pattern);
  const int pieces = pattern.GetPieceTable().GetPieceCount();
  EXPECT_EQ(g_digitController.ExecuteStep(nullptr), 0);  // a click step
  EXPECT_EQ(g_digitController.OnKeyInText(13, "10,10"), 0);  // a key step
  EXPECT_EQ(g_digitController.ExecuteGroup(1, 0, 0, nullptr), 0);
  EXPECT_EQ(g_digitController.CreateStepDialog(1), nullptr);
  EXPECT_EQ(pattern.GetPieceTable().GetPieceCount(), pieces);
  EXPECT_EQ(g_digitController.m_field, 0);
  // The controller is a global that outlives this test, while the pattern is a local; detaching it
  // keeps the controller from holding a dangling pointer.
  g_digitController.AttachPatternData(nullptr);
}

// Each channel moves by its distance to 255 times the factor, and the fraction is dropped. For 0,
// 100, 200 and factor 0.5 that is 127.5, 177.5 and 227.5, giving 127, 177 and 227. Factors of 0,
// below 0 or above 1 return the colour as it came.
TEST_F(DigitControlsTest, LightenColorMovesTowardsWhiteOnlyForFactorsUpToOne) {
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), face = GetSysColor(COLOR_BTNFACE);
  struct Row {
    const char* what;
    COLORREF colour;
    float factor;
    COLORREF expected;
  } rows[] = {
      {"black pixel: the shadow colour unchanged", shadow, 0.0f + 1e-9f, shadow},
      {"white pixel stays white", shadow, 1.0f, RGB(255, 255, 255)},
      {"half way", RGB(0, 100, 200), 0.5f, RGB(127, 177, 227)},
      {"factor 0 changes nothing", RGB(10, 20, 30), 0.0f, RGB(10, 20, 30)},
      {"factor above 1 changes nothing", RGB(10, 20, 30), 1.5f, RGB(10, 20, 30)},
      {"negative factor changes nothing", face, -0.5f, face},
  };
  for (const Row& r : rows) EXPECT_EQ(CColorToolBar::LightenColor(r.colour, r.factor), r.expected) << r.what;
  // A button-face image stays button face when greyed.
  CBitmap bitmap;
  CClientDC dc(&owner);
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 4, 4));
  {
    // The inner block takes the bitmap out of this DC before MakeDisabledBitmap gets it, since GDI
    // lets a bitmap be selected into only one memory DC at a time.
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, 4, 4, face);
    memory.SelectObject(old);
  }
  CColorToolBar::MakeDisabledBitmap(&bitmap, 0);
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* old = memory.SelectObject(&bitmap);
  EXPECT_EQ(memory.GetPixel(2, 2), face);
  memory.SelectObject(old);
}

TEST_F(DigitControlsTest, TheSizeListFollowsTheTabsAndClampsTheCurrentOne) {
  CSizeToolBar bar;
  ASSERT_TRUE(bar.CreateEx(&owner));
  // The middle id holds the place for the combo box, so the buttons are set before CreateSizeCombo
  // is called.
  const UINT ids[] = {57600, CSizeToolBar::kSizeCombo, 57601};
  ASSERT_TRUE(bar.SetButtons(ids, 3));
  ASSERT_EQ(bar.CreateSizeCombo(), 1);
  CSizeTabStrip strip;
  bar.FillSizes(&strip);
  // A strip without tabs leaves the list empty and nothing selected, which a combo box reports as
  // -1.
  EXPECT_EQ(bar.Combo().GetCount(), 0);
  EXPECT_EQ(bar.Combo().GetCurSel(), -1);
  for (const char* name : {"S", "M", "L"}) strip.AddTab(CSizeTab{name, 0, 0, 0});
  bar.FillSizes(&strip);
  EXPECT_EQ(bar.Combo().GetCount(), 3);
  EXPECT_EQ(bar.Combo().GetCurSel(), 0);  // none marked: the first
  strip.SetMarked(2);
  bar.FillSizes(&strip);
  EXPECT_EQ(bar.Combo().GetCurSel(), 2);
  bar.FillSizes(&strip, 7);  // past the list: the last entry
  EXPECT_EQ(bar.Combo().GetCurSel(), 2);
  // An index passed in overrides the marked tab: tab 2 is still marked here, yet -3 is raised to
  // entry 0.
  bar.FillSizes(&strip, -3);
  EXPECT_EQ(bar.Combo().GetCurSel(), 0);
  bar.SelectSize(1);
  EXPECT_EQ(bar.Combo().GetCurSel(), 1);
  // A null strip is allowed and empties the list.
  bar.FillSizes(nullptr);
  EXPECT_EQ(bar.Combo().GetCount(), 0);
}

// A frame that answers the panel edit's command update with a text of its own.
class TUpdatingFrame : public CFrameWnd {
 public:
  int updates = 0;
  // Sets the text without enabling anything, and counts the calls so the test can tell that the
  // update reached the frame.
  void OnUpdateInfo(CCmdUI* ui) {
    ++updates;
    ui->SetText("from the frame");
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TUpdatingFrame, CFrameWnd)
  ON_UPDATE_COMMAND_UI(CInputInfoDlg::kInfo, OnUpdateInfo)
END_MESSAGE_MAP()

// Docked, the panel's bar keeps its edges clear of the dialog; a press there starts the
// docking drag, and the frame's idle updates reach the dialog's controls (an edit is
// never disabled for want of a handler).
TEST_F(DigitControlsTest, TheDockedPanelDragsOnOnePressAndItsControlsTakeIdleUpdates) {
  // Dialog and bar are locals, so the frame's window has to be destroyed before the function ends,
  // while both objects still exist.
  CInputInfoDlg dialog;
  CDockDialogBar bar;
  auto* owned = new TUpdatingFrame;  // a frame deletes itself with its window
  TUpdatingFrame& frame = *owned;
  ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0, nullptr));
  frame.EnableDocking(CBRS_ALIGN_ANY);
  ASSERT_TRUE(bar.Create(&frame, &dialog, "panel", CInputInfoDlg::kTemplate,
                         WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT));
  bar.EnableDocking(CBRS_ALIGN_ANY);
  frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
  frame.RecalcLayout();

  // TRUE asks for controls without an update handler to be disabled, which makes the later check
  // that the edit is enabled meaningful.
  bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  EXPECT_GE(frame.updates, 1);
  EXPECT_EQ(dialog.GetInfo(), "from the frame");
  EXPECT_TRUE(dialog.GetDlgItem(CInputInfoDlg::kInfo)->IsWindowEnabled());

  CRect inside, hosted;
  bar.GetClientRect(&inside);
  // The borders are taken off in client coordinates and the result is moved to the screen, because
  // GetWindowRect gives the dialog's place in screen coordinates.
  inside.DeflateRect(bar.m_cxLeftBorder, bar.m_cyTopBorder, bar.m_cxRightBorder, bar.m_cyBottomBorder);
  bar.ClientToScreen(&inside);
  dialog.GetWindowRect(&hosted);
  EXPECT_EQ(hosted, inside) << "the dialog lies inside the bar's edges";
  // Docked at the top, the edges are 4 wide at the left and 3 high at the top, so this point lies
  // on the bar and not on the dialog.
  const CPoint edge(1, 1);  // in the edge on the gripper side
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(edge.x, edge.y));
  EXPECT_TRUE(bar.IsDragging()) << "one press starts the docking drag";
  // SendMessage returns only after the message is handled, so the drag state can be checked at
  // once.
  bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(edge.x, edge.y));
  EXPECT_FALSE(bar.IsDragging());
  frame.DestroyWindow();
}

// No window is made here: the layout follows from the size members and the arguments alone.
// Stretched, the bar asks for 32767 along the dock side. Otherwise it takes the dock size plus 4,
// 640 to 644 and 480 to 484, and the other dimension comes from the size for that orientation.
TEST_F(DigitControlsTest, TheDockedBarStretchesAndACornerDragKeepsTheMinimum) {
  CDockDialogBar bar;
  bar.m_dockWidth = 640;
  bar.m_dockHeight = 480;
  bar.m_horzSize = CSize(200, 63);
  bar.m_vertSize = CSize(203, 60);
  EXPECT_EQ(bar.CalcFixedLayout(TRUE, TRUE), CSize(32767, 63));
  EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE), CSize(644, 63));
  EXPECT_EQ(bar.CalcFixedLayout(TRUE, FALSE), CSize(203, 32767));
  EXPECT_EQ(bar.CalcFixedLayout(FALSE, FALSE), CSize(203, 484));
  // The frame spans 100 to 400 across and 100 to 300 down. Dragging the bottom right corner to
  // (350, 250) gives a width of 350 - 100 = 250 and a height of 250 - 100 - 18 = 132.
  const CRect frame(100, 100, 400, 300);
  struct Row {
    CDockDialogBar::Corner corner;
    CPoint cursor;
    CSize size;
  } rows[] = {
      // Past the opposite side: the minimum (less the margin at a left corner).
      {CDockDialogBar::Corner::kBottomRight, CPoint(50, 50), CSize(112, 27)},
      {CDockDialogBar::Corner::kTopLeft, CPoint(600, 600), CSize(112 - 3, 27 - 1)},
      {CDockDialogBar::Corner::kBottomRight, CPoint(350, 250), CSize(250, 250 - 100 - 18)},
      {CDockDialogBar::Corner::kTopRight, CPoint(300, 150), CSize(200, 300 - 150 - 18 - 1)},
  };
  for (const Row& r : rows) EXPECT_EQ(bar.CornerDrag(r.corner, r.cursor, frame), r.size);
  int dragLeft = 0;
  // The cursor at 390 would leave only 10 up to the right side at 400, so the minimum width of 112
  // applies and the reported left position stops at 400 - 112 - 1 = 287.
  bar.CornerDrag(CDockDialogBar::Corner::kBottomLeft, CPoint(390, 250), frame, &dragLeft);
  EXPECT_EQ(dragLeft, 400 - 112 - 1);
  // The edges: 4 on the gripper side, 3 across, the (empty) resize edge inwards.
  struct Side {
    UINT id;
    CRect edges;
  } sides[] = {{AFX_IDW_DOCKBAR_TOP, CRect(4, 3, 3, 0)}, {AFX_IDW_DOCKBAR_LEFT, CRect(3, 4, 0, 3)},
               {AFX_IDW_DOCKBAR_RIGHT, CRect(0, 4, 3, 3)}, {AFX_IDW_DOCKBAR_BOTTOM, CRect(4, 0, 3, 3)},
               {0, CRect(3, 3, 3, 3)}};
  // The CRect holds four thicknesses here, not a position. Id 0 stands for no dock bar and gives 3
  // on each side.
  for (const Side& side : sides) EXPECT_EQ(CDockDialogBar::EdgesFor(side.id), side.edges) << side.id;
  // A length asked for is kept at least at the minimum.
  EXPECT_EQ(bar.CalcDynamicLayout(10, LM_LENGTHY).cy, 32);
  // Without LM_LENGTHY the length is a width, with it a height; both are raised from 10 to 32.
  EXPECT_EQ(bar.CalcDynamicLayout(10, 0).cx, 32);
}

TEST_F(DigitControlsTest, ThePanelShowsMarkedPromptsOnItsBackColour) {
  // The value acts as a switch and not as a colour: 16777215 is white as a COLORREF, yet it gives
  // black just as 1 does. A missing key, 0 and text that is no number give white.
  struct Row {
    const char* ini;
    COLORREF back;
  } rows[] = {{"", RGB(255, 255, 255)},
              {"[Line]\nBackColor=0\n", RGB(255, 255, 255)},
              {"[Line]\nBackColor=1\n", RGB(0, 0, 0)},
              {"[Line]\nBackColor=abc\n", RGB(255, 255, 255)},
              {"[Line]\nBackColor=16777215\n", RGB(0, 0, 0)}};
  for (const Row& r : rows) {
    // The file is written before the panel is constructed, and the colour is asked for without a
    // window being made.
    ASSERT_TRUE(folder.Write("Attribute.ini", r.ini));
    CInputInfoDlg panel((folder / "Attribute.ini").c_str());
    EXPECT_EQ(panel.GetBackColor(), r.back) << r.ini;
  }
  // The panel's template as the program's resource folder has it: one edit over the
  // whole dialog.
  ASSERT_TRUE(folder.Write("Resources/Dialog/130.dlg",
                           "dialog 130\ncaption -\nstyle child\nsize 100 40\n"
                           "control edit 1006 0 0 100 40 - multiline readonly\n"));
  // Has to come before Create, which looks for the template in the current resource folder;
  // TearDown puts the earlier folder back.
  AfxSetResourceFolder((folder / "Resources").c_str());
  CInputInfoDlg panel;
  ASSERT_TRUE(panel.Create(CInputInfoDlg::kTemplate, &owner));
  panel.SetMarkedInfo("x");
  EXPECT_EQ(panel.GetInfo(), "* x");
  // Replaces the whole text, the mark of the earlier prompt included.
  panel.SetInfo("Digitise the piece outline");
  EXPECT_EQ(panel.GetInfo(), "Digitise the piece outline");
  panel.ShowWindow(SW_SHOW);
  // Lets the pending paint messages run, so the picture written next shows the drawn panel. The
  // test checks only that the picture could be written, not what it shows.
  uitest::PumpDialogs();
  EXPECT_TRUE(WriteWindowPng(panel.m_hWnd, (std::string(VK_TEST_PROGRAM_DIR) + "/../digitizer_input_panel.png").c_str()));
  panel.DestroyWindow();
}

TEST_F(DigitControlsTest, ThePanelDocksInItsBarAtTheTopAndFloatsOnADoubleClick) {
  ASSERT_TRUE(folder.Write("Resources/Dialog/130.dlg",
                           "dialog 130\ncaption -\nstyle child\nsize 100 40\n"
                           "control edit 1006 0 0 100 40 - multiline readonly\n"));
  AfxSetResourceFolder((folder / "Resources").c_str());
  // A frame deletes itself with its window.
  auto* framePtr = new CFrameWnd;
  CFrameWnd& frame = *framePtr;
  ASSERT_TRUE(frame.Create(nullptr, "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0, nullptr));
  frame.EnableDocking(CBRS_ALIGN_ANY);
  CInputInfoDlg panel;
  CDockDialogBar bar;
  ASSERT_EQ(bar.Create(&frame, &panel, "Input", CInputInfoDlg::kTemplate, 0x50001400), TRUE);
  ASSERT_NE(panel.GetSafeHwnd(), nullptr);
  // Measured before docking, since the docked layout resizes the panel. The bar takes this size
  // for floating and adds 3 to the height for a horizontal dock or to the width for a vertical
  // one.
  CRect dialog;
  panel.GetWindowRect(&dialog);
  EXPECT_EQ(bar.m_floatSize, dialog.Size());
  EXPECT_EQ(bar.m_horzSize, CSize(dialog.Width(), dialog.Height() + 3));
  EXPECT_EQ(bar.m_vertSize, CSize(dialog.Width() + 3, dialog.Height()));
  bar.SetBarStyle(bar.GetBarStyle() | 0x34);
  // Both the frame and the bar have to allow docking before DockControlBar, and the sizes checked
  // below exist only after the layout has run.
  bar.EnableDocking(CBRS_ALIGN_ANY);
  frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
  frame.RecalcLayout();
  uitest::PumpDialogs();
  EXPECT_FALSE(bar.IsFloating());
  EXPECT_EQ(bar.m_dockBarId, AFX_IDW_DOCKBAR_TOP);
  CRect top;
  frame.GetControlBar(AFX_IDW_DOCKBAR_TOP)->GetWindowRect(&top);
  // The unstretched width comes from the dock bar the panel now sits in, with 4 added.
  EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE).cx, top.Width() + 4);
  // The panel covers the bar's inside within its edges.
  CRect inside, shown;
  bar.GetClientRect(&inside);
  // The same left, top, right and bottom edges that EdgesFor gives for the top dock bar.
  inside.DeflateRect(4, 3, 3, 0);
  panel.GetClientRect(&shown);
  EXPECT_EQ(shown.Size(), inside.Size());
  // Sent straight to the bar's window, so no hit test decides who gets it. The first double click
  // floats the bar and the second docks it again; the messages are pumped after each so the change
  // is complete before it is checked.
  SendMessage(bar.m_hWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  uitest::PumpDialogs();
  EXPECT_TRUE(bar.IsFloating());
  SendMessage(bar.m_hWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
  uitest::PumpDialogs();
  EXPECT_FALSE(bar.IsFloating());
  frame.DestroyWindow();
}

TEST_F(DigitControlsTest, ImageCellsLookRaisedUnlessSelectedAndOneImageFollowsTheIndex) {
  CImageCellCtrl cells;
  ASSERT_TRUE(cells.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 48, 48), &owner, 100));
  ASSERT_TRUE(cells.SetImages(CImageCellCtrl::kGrid, 176, 20));
  const COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // With -1 no cell is selected, so all four must show the highlight colour at their top left
  // pixel, as a raised edge does.
  cells.SetSelected(-1);
  cells.Invalidate();
  uitest::PumpDialogs();
  for (int i = 0; i < 4; ++i) {
    const CRect c = cells.CellRect(i);
    EXPECT_EQ(GetWindowPixel(cells.m_hWnd, c.left, c.top), light) << i;
  }
  cells.SetSelected(2);
  // Pixels can be compared only after a repaint, so each change is followed by Invalidate and a
  // run of the message queue.
  cells.Invalidate();
  uitest::PumpDialogs();
  EXPECT_EQ(GetWindowPixel(cells.m_hWnd, cells.CellRect(2).left, cells.CellRect(2).top), face);
  // One image: a new index shows another picture after the repaint.
  ASSERT_TRUE(cells.SetImages(CImageCellCtrl::kSingle, 175, 48));
  cells.SetSelected(0);
  cells.Invalidate();
  uitest::PumpDialogs();
  int w = 0, h = 0;
  // Kept as a copy of the whole window's pixels; index 3 must then give a picture that differs
  // somewhere from that of index 0.
  const std::vector<DWORD> first = GetWindowPixels(cells.m_hWnd, &w, &h);
  cells.SetSelected(3);
  cells.Invalidate();
  uitest::PumpDialogs();
  EXPECT_NE(GetWindowPixels(cells.m_hWnd, &w, &h), first);
}

}  // namespace
