// Control bars without a screen: the frame's layout with a menu bar stand-in, tool
// bars, a status bar, a resizable bar and a splitter; delayed showing per module;
// the bar state saved and loaded (and refused when damaged); tool buttons posting
// commands; idle updates; tips and prompts; dragging bars to float and back; the
// splitter's bar; images from the authored text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sys/Files.h"
#include "platform/tests/TempFolder.h"
#include "platform/ui/BarState.h"
#include "platform/ui/Input.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Thread.h"
#include "platform/ui/ToolImages.h"
#include "platform/ui/tests/BarKit.h"

namespace {

using namespace bartest;


class BarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
    app = new CWinApp("Vekora");
    frame = new TFrame;
    ASSERT_TRUE(frame->Build(WithKeyIn()));
    app->m_pMainWnd = frame;
    frame->ShowWindow(SW_SHOW);
    Pump();
  }
  void TearDown() override {
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    delete app;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
  }
  virtual bool WithKeyIn() const { return false; }
  static void Pump() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_QUIT) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  void Idle() {
    app->OnIdle(0);
    Pump();
  }
  CRect In(CWnd& w) const { return RectIn(frame, w.m_hWnd); }
  CRect In(HWND h) const { return RectIn(frame, h); }
  // A screen point at a client point of a window.
  static CPoint ScreenOf(CWnd& w, int x, int y) {
    CPoint p(x, y);
    w.ClientToScreen(&p);
    return p;
  }
  static void Click(CPoint s) {
    UiInput::MouseMove(s.x, s.y);
    UiInput::MouseButton(UiInput::kLeft, true, s.x, s.y);
    UiInput::MouseButton(UiInput::kLeft, false, s.x, s.y);
    Pump();
  }
  static void Drag(CPoint from, CPoint to) {
    UiInput::MouseMove(from.x, from.y);
    UiInput::MouseButton(UiInput::kLeft, true, from.x, from.y);
    Pump();
    UiInput::MouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
    UiInput::MouseMove(to.x, to.y);
    UiInput::MouseButton(UiInput::kLeft, false, to.x, to.y);
    Pump();
  }
  CPoint ButtonCentre(CToolBar& bar, int index) {
    CRect r;
    bar.GetItemRect(index, &r);
    return ScreenOf(bar, r.CenterPoint().x, r.CenterPoint().y);
  }
  std::string Picture(const char* name) {
    std::string dir = std::string(VK_TEST_PROGRAM_DIR) + "/../platform/ui/pictures";
    CreateDirectory(dir.c_str());
    return dir + "/" + name;
  }

  TempFolder m_folder;
  CWinApp* app = nullptr;
  TFrame* frame = nullptr;
};

class BarKeyInTest : public BarTest {
 protected:
  bool WithKeyIn() const override { return true; }
};

struct LayoutRow {
  const char* name;
  CRect expected;
};

// The layout: menu stand-in 20 high, status bar 22 (its minimum height), tool bars
// 25 high (button 22, a border pixel above and below, the edge line under them) and
// 26 wide at the left (button 23, borders, the edge line right of it), gripper 8.
TEST_F(BarTest, FrameLaysOutMenuToolBarsStatusBarAndSplitterToExactRectangles) {
  CWnd* pane0 = frame->m_splitter.GetPane(0, 0);
  CWnd* pane1 = frame->m_splitter.GetPane(0, 1);
  ASSERT_TRUE(pane0 && pane1);
  const std::pair<LayoutRow, HWND> rows[] = {
      {{"menu bar stand-in", CRect(0, 0, 640, 20)}, frame->m_menu.m_hWnd},
      {{"top dock bar", CRect(0, 20, 640, 45)}, frame->GetControlBar(AFX_IDW_DOCKBAR_TOP)->m_hWnd},
      // file bar: 1 + 8 gripper + 23 + 23 + 8 separator + 23 + 1
      {{"file bar", CRect(0, 20, 87, 45)}, frame->m_fileBar.m_hWnd},
      {{"edit bar, same row", CRect(87, 20, 212, 45)}, frame->m_editBar.m_hWnd},
      // tools bar: 1 + 8 gripper + 3 x 22 + 1 high
      {{"tools bar at the left", CRect(0, 45, 26, 121)}, frame->m_toolsBar.m_hWnd},
      {{"left dock bar", CRect(0, 45, 26, 458)}, frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT)->m_hWnd},
      {{"status bar", CRect(0, 458, 640, 480)}, frame->m_status.m_hWnd},
      {{"splitter", CRect(26, 45, 640, 458)}, frame->m_splitter.m_hWnd},
      {{"left pane, 200 wide", CRect(26, 45, 226, 458)}, pane0->m_hWnd},
      {{"right pane after the 6-pixel bar", CRect(232, 45, 640, 458)}, pane1->m_hWnd},
  };
  for (const auto& [row, h] : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(In(h), row.expected);
  }
  // Status panes: the indicators at the right, 80 wide with a gap of 2; the message
  // pane takes the rest (the edit over pane 2 of the studio uses this rectangle).
  CRect p1, p2;
  frame->m_status.GetItemRect(1, &p1);
  frame->m_status.GetItemRect(2, &p2);
  EXPECT_EQ(p2, CRect(560, 2, 640, 22));
  EXPECT_EQ(p1, CRect(478, 2, 558, 22));
  CRect viaMessage;
  EXPECT_TRUE(frame->m_status.SendMessage(SB_GETRECT, 2, reinterpret_cast<LPARAM>(&viaMessage)));
  EXPECT_EQ(viaMessage, p2);

  // The frame grows: the stretching parts follow, the bars keep their sizes.
  frame->MoveWindow(0, 0, 800, 600);
  EXPECT_EQ(In(frame->m_status), CRect(0, 578, 800, 600));
  EXPECT_EQ(In(frame->m_splitter), CRect(26, 45, 800, 578));
  EXPECT_EQ(In(frame->m_editBar), CRect(87, 20, 212, 45));
  Pump();
  frame->MoveWindow(0, 0, 640, 480);
  Pump();
  EXPECT_TRUE(WriteWindowPng(frame->m_hWnd, Picture("bars_frame.png").c_str()));
}

TEST_F(BarKeyInTest, ResizableBarDocksAtTheBottomAndItsEdgeDragsItDeeper) {
  // Docked at the bottom it spans the side above the status bar, 100 deep.
  EXPECT_EQ(In(frame->m_keyIn), CRect(0, 358, 640, 458));
  EXPECT_EQ(In(frame->m_splitter), CRect(26, 45, 640, 358));
  EXPECT_EQ(frame->m_keyIn.GetEdgeRect(), CRect(0, 0, 640, CSizingControlBar::kEdgeWidth));
  // Its upper edge dragged 30 pixels up: 130 deep, the panes shrink.
  Drag(ScreenOf(frame->m_keyIn, 300, 2), ScreenOf(frame->m_keyIn, 300, -28));
  EXPECT_EQ(frame->m_keyIn.m_szHorz.cy, 130);
  EXPECT_EQ(In(frame->m_keyIn), CRect(0, 328, 640, 458));
  EXPECT_EQ(In(frame->m_splitter), CRect(26, 45, 640, 328));
  // Not below its least size.
  Drag(ScreenOf(frame->m_keyIn, 300, 2), ScreenOf(frame->m_keyIn, 300, 400));
  EXPECT_EQ(frame->m_keyIn.m_szHorz.cy, frame->m_keyIn.m_szMin.cy);
  // Its size goes into the bar state and comes back.
  frame->m_keyIn.m_szHorz.cy = 140;
  frame->SaveBarState("Control Bar States");
  frame->m_keyIn.m_szHorz.cy = 60;
  ASSERT_TRUE(frame->LoadBarState("Control Bar States"));
  EXPECT_EQ(frame->m_keyIn.m_szHorz.cy, 140);
  EXPECT_EQ(In(frame->m_keyIn), CRect(0, 318, 640, 458));
}

TEST_F(BarTest, ShowingAndHidingBarsPerModuleWaitsForIdleThenRelayouts) {
  const CRect before = In(frame->m_splitter);
  // A module without the edit and tools bars: delayed as the framework does.
  frame->ShowControlBar(&frame->m_editBar, FALSE, TRUE);
  frame->ShowControlBar(&frame->m_toolsBar, FALSE, TRUE);
  EXPECT_FALSE(frame->m_toolsBar.IsVisible());  // about to be hidden
  EXPECT_TRUE(frame->m_toolsBar.GetStyle() & WS_VISIBLE);  // but not yet
  EXPECT_EQ(In(frame->m_splitter), before);
  Idle();
  EXPECT_FALSE(frame->m_editBar.GetStyle() & WS_VISIBLE);
  EXPECT_FALSE(frame->m_toolsBar.GetStyle() & WS_VISIBLE);
  EXPECT_EQ(In(frame->m_fileBar), CRect(0, 20, 87, 45));
  EXPECT_EQ(In(frame->m_splitter), CRect(0, 45, 640, 458));  // the left side is empty now

  // Another module: only the edit bar at the top, which moves to the row's start.
  frame->ShowControlBar(&frame->m_fileBar, FALSE, TRUE);
  frame->ShowControlBar(&frame->m_editBar, TRUE, TRUE);
  Idle();
  EXPECT_EQ(In(frame->m_editBar), CRect(0, 20, 125, 45));
  EXPECT_EQ(In(frame->m_splitter), CRect(0, 45, 640, 458));

  // No bars at the top: the top side takes no room.
  frame->ShowControlBar(&frame->m_editBar, FALSE, FALSE);  // at once
  EXPECT_EQ(In(frame->m_splitter), CRect(0, 20, 640, 458));
  // A show and a hide before the idle time cancel out.
  frame->ShowControlBar(&frame->m_toolsBar, TRUE, TRUE);
  frame->ShowControlBar(&frame->m_toolsBar, FALSE, TRUE);
  Idle();
  EXPECT_FALSE(frame->m_toolsBar.GetStyle() & WS_VISIBLE);
}

TEST_F(BarTest, BarStateRestoresSidesOrderFloatingPointsAndVisibility) {
  CDockBar* top = static_cast<CDockBar*>(frame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
  // A user's arrangement: edit before file in the top row, tools at the right, the
  // file bar hidden, and a second tool bar row... the tools bar floating instead.
  top->DockControlBar(&frame->m_editBar, 0, 0);
  frame->DockControlBar(&frame->m_toolsBar, AFX_IDW_DOCKBAR_RIGHT);
  frame->RecalcLayout();
  frame->FloatControlBar(&frame->m_toolsBar, CPoint(300, 200), CBRS_ALIGN_LEFT);
  frame->ShowControlBar(&frame->m_fileBar, FALSE, FALSE);
  ASSERT_TRUE(frame->m_toolsBar.IsFloating());
  frame->SaveBarState("Control Bar States");

  // Back to the program's defaults, then the saved state.
  frame->DockControlBar(&frame->m_toolsBar, AFX_IDW_DOCKBAR_LEFT);
  top->DockControlBar(&frame->m_fileBar, 0, 0);
  frame->ShowControlBar(&frame->m_fileBar, TRUE, FALSE);
  frame->RecalcLayout();
  ASSERT_EQ(In(frame->m_fileBar), CRect(0, 20, 87, 45));
  ASSERT_TRUE(frame->LoadBarState("Control Bar States"));

  EXPECT_EQ(top->m_arrBars, (std::vector<CControlBar*>{&frame->m_editBar, &frame->m_fileBar, nullptr}));
  EXPECT_FALSE(frame->m_fileBar.IsVisible());
  EXPECT_EQ(In(frame->m_editBar), CRect(0, 20, 125, 45));
  ASSERT_TRUE(frame->m_toolsBar.IsFloating());
  CRect mini;
  ::GetWindowRect(::GetParent(::GetParent(frame->m_toolsBar.m_hWnd)), &mini);
  EXPECT_EQ(mini.TopLeft(), CPoint(300, 200));
  EXPECT_FALSE(frame->m_toolsBar.IsHorz());  // floats upright as saved
  EXPECT_EQ(In(frame->m_splitter), CRect(0, 45, 640, 458));

  // A second round trip reads and writes the same bytes.
  std::vector<BYTE> first, second;
  ASSERT_TRUE(app->GetProfileBinary("Control Bar States-Summary", "State", &first));
  frame->SaveBarState("Control Bar States");
  ASSERT_TRUE(app->GetProfileBinary("Control Bar States-Summary", "State", &second));
  EXPECT_EQ(first, second);
}

TEST_F(BarTest, BarStateNamingASideABarMayNotUseLeavesTheBarWhereItIs) {
  // The tools bar may dock only at the left; a state puts it at the right and lists
  // the left side empty.
  frame->m_toolsBar.EnableDocking(CBRS_ALIGN_LEFT);
  SBarState s;
  SBarInfo tools;
  tools.id = kToolsBarId;
  tools.horz = false;
  s.bars = {tools};
  s.sides = {SDockSideInfo{AFX_IDW_DOCKBAR_LEFT, {0}}, SDockSideInfo{AFX_IDW_DOCKBAR_RIGHT, {kToolsBarId, 0}}};
  ApplyBarState(frame, s);
  auto* left = static_cast<CDockBar*>(frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT));
  EXPECT_EQ(frame->m_toolsBar.GetDockBar(), left);
  EXPECT_EQ(left->m_arrBars, (std::vector<CControlBar*>{&frame->m_toolsBar, nullptr}));
  EXPECT_EQ(In(frame->m_toolsBar), CRect(0, 45, 26, 121));
}

TEST_F(BarTest, DamagedOrMissingBarStateKeepsTheDefaultBars) {
  const CRect file = In(frame->m_fileBar), edit = In(frame->m_editBar), tools = In(frame->m_toolsBar);
  EXPECT_FALSE(frame->LoadBarState("Control Bar States"));  // nothing saved yet
  frame->SaveBarState("Control Bar States");
  std::vector<BYTE> good;
  ASSERT_TRUE(app->GetProfileBinary("Control Bar States-Summary", "State", &good));
  std::vector<std::vector<BYTE>> damaged = {
      {'x', 'y', 'z'},
      std::vector<BYTE>(good.begin(), good.end() - 3),  // cut short
  };
  std::vector<BYTE> hidden = good;
  hidden[16 + 4] = 0;  // the first bar hidden, then a byte of garbage at the end
  hidden.push_back(7);
  damaged.push_back(hidden);
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(app->WriteProfileBinary("Control Bar States-Summary", "State", damaged[i].data(),
                                        static_cast<UINT>(damaged[i].size())));
    EXPECT_FALSE(frame->LoadBarState("Control Bar States"));
    EXPECT_TRUE(frame->m_fileBar.IsVisible());
    EXPECT_TRUE(frame->m_editBar.IsVisible());
    EXPECT_TRUE(frame->m_toolsBar.IsVisible());
    EXPECT_EQ(In(frame->m_fileBar), file);
    EXPECT_EQ(In(frame->m_editBar), edit);
    EXPECT_EQ(In(frame->m_toolsBar), tools);
  }
  // Text that is not hexadecimal at all.
  app->WriteProfileString("Control Bar States-Summary", "State", "not a state");
  EXPECT_FALSE(frame->LoadBarState("Control Bar States"));
  EXPECT_TRUE(frame->m_fileBar.IsVisible());
}

SBarState SampleState() {
  SBarState s;
  s.screen = CSize(1280, 1024);
  SBarInfo a;
  a.id = 0xE810;
  SBarInfo b;
  b.id = 0xE811;
  b.floating = true;
  b.floatPoint = CPoint(-5, 70);
  b.sizeFloat = CSize(186, 100);
  s.bars = {a, b};
  s.sides = {SDockSideInfo{AFX_IDW_DOCKBAR_TOP, {0xE810, 0}}};
  return s;
}

TEST(BarStateTest, RefusesDamagedBytesWithTheFieldAndKind) {
  const std::vector<unsigned char> good = WriteBarState(SampleState());
  SBarState back;
  ASSERT_TRUE(ReadBarState(good.data(), good.size(), &back, nullptr));
  EXPECT_EQ(WriteBarState(back), good);
  EXPECT_EQ(back.bars[1].floatPoint, CPoint(-5, 70));
  // Offsets: header 14, bar records 41 bytes each from 16, sides from 98.
  const size_t bar0 = 16, side0 = 16 + 2 * 41 + 2;
  struct Row {
    const char* name;
    std::vector<unsigned char> bytes;
    SBarStateError::Kind kind;
    const char* field;
  };
  auto with = [&](size_t at, std::vector<unsigned char> put) {
    std::vector<unsigned char> b = good;
    for (size_t i = 0; i < put.size(); ++i) b[at + i] = put[i];
    return b;
  };
  auto cut = [&](size_t n) { return std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(n)); };
  std::vector<unsigned char> longer = good;
  longer.push_back(0);
  const Row rows[] = {
      {"empty", {}, SBarStateError::kTruncated, "signature"},
      {"other signature", with(0, {'V', 'K', 'B', 'X'}), SBarStateError::kDamaged, "signature"},
      {"newer version", with(4, {2, 0}), SBarStateError::kNewerVersion, "version"},
      {"version 0", with(4, {0, 0}), SBarStateError::kDamaged, "version"},
      {"negative screen", with(6, {0xFF, 0xFF, 0xFF, 0xFF}), SBarStateError::kOutOfRange, "screen width"},
      {"more bars than bytes", with(14, {3, 0}), SBarStateError::kOutOfRange, "bar count"},
      {"bar count past the limit", with(14, {0x01, 0x10}), SBarStateError::kOutOfRange, "bar count"},
      {"bar id 0", with(bar0, {0, 0, 0, 0}), SBarStateError::kDamaged, "bar id"},
      {"same bar twice", with(bar0 + 41, {0x10, 0xE8}), SBarStateError::kDamaged, "bar id"},
      {"unknown flag", with(bar0 + 4, {0x85}), SBarStateError::kDamaged, "bar flags"},
      {"huge width", with(bar0 + 13, {0, 0, 1, 0}), SBarStateError::kOutOfRange, "MRU width"},
      {"not a side", with(side0, {0x1F, 0xE8}), SBarStateError::kDamaged, "dock bar id"},
      {"entries past the end", with(side0 + 4, {9, 0}), SBarStateError::kOutOfRange, "entry count"},
      {"floating bar docked", with(side0 + 6, {0x11, 0xE8}), SBarStateError::kDamaged, "entry"},
      {"cut inside a bar", cut(bar0 + 20), SBarStateError::kOutOfRange, "bar count"},
      {"cut inside the sides", cut(side0 + 7), SBarStateError::kOutOfRange, "entry count"},
      {"a byte more", longer, SBarStateError::kDamaged, "bytes after the state"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SBarState s;
    SBarStateError e;
    EXPECT_FALSE(ReadBarState(row.bytes.data(), row.bytes.size(), &s, &e));
    EXPECT_EQ(e.kind, row.kind);
    EXPECT_EQ(e.field, CString(row.field));
  }
}

TEST_F(BarTest, ClickOnAToolButtonPostsItsCommandAndCheckGroupsKeepOneChecked) {
  Click(ButtonCentre(frame->m_fileBar, 1));
  EXPECT_EQ(Log(), std::vector<std::string>{"cmd:" + std::to_string(ID_FILE_OPEN)});
  // Pressed on one button, released on another: nothing.
  Log().clear();
  UiInput::MouseButton(UiInput::kLeft, true, ButtonCentre(frame->m_fileBar, 0).x, ButtonCentre(frame->m_fileBar, 0).y);
  UiInput::MouseMove(ButtonCentre(frame->m_fileBar, 3).x, ButtonCentre(frame->m_fileBar, 3).y);
  UiInput::MouseButton(UiInput::kLeft, false, ButtonCentre(frame->m_fileBar, 3).x, ButtonCentre(frame->m_fileBar, 3).y);
  Pump();
  EXPECT_TRUE(Log().empty());
  EXPECT_FALSE(frame->m_fileBar.SendMessage(TB_ISBUTTONPRESSED, ID_FILE_NEW));
  // A separator is no button.
  EXPECT_EQ(frame->m_fileBar.HitTest(CPoint(ButtonCentre(frame->m_fileBar, 2).x, 10)), -1);

  // The tools bar's check group: line, then curve.
  Click(ButtonCentre(frame->m_toolsBar, 0));
  EXPECT_EQ(frame->m_toolsBar.SendMessage(TB_ISBUTTONCHECKED, kLine), 1);
  Click(ButtonCentre(frame->m_toolsBar, 1));
  EXPECT_EQ(frame->m_toolsBar.SendMessage(TB_ISBUTTONCHECKED, kLine), 0);
  EXPECT_EQ(frame->m_toolsBar.SendMessage(TB_ISBUTTONCHECKED, kCurve), 1);
  EXPECT_EQ(Log(), (std::vector<std::string>{"cmd:301", "cmd:302"}));

  // A disabled button takes no click.
  Log().clear();
  frame->m_fileBar.SendMessage(TB_ENABLEBUTTON, ID_FILE_SAVE, FALSE);
  Click(ButtonCentre(frame->m_fileBar, 3));
  EXPECT_TRUE(Log().empty());
}

TEST_F(BarTest, IdleUpdatesDisableAndCheckButtonsAndFillIndicators) {
  Idle();
  struct Row {
    CToolBar* bar;
    UINT id;
    LRESULT enabled, checked;
  };
  const Row rows[] = {
      {&frame->m_editBar, kUndo, 1, 0},            // a command handler, no update handler
      {&frame->m_editBar, kRedo, 0, 0},            // disabled by its update handler
      {&frame->m_editBar, kGrid, 1, 1},            // checked by its update handler
      {&frame->m_toolsBar, kOrphan, 0, 0},         // nobody handles it: disabled
      {&frame->m_fileBar, ID_FILE_NEW, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    EXPECT_EQ(row.bar->SendMessage(TB_ISBUTTONENABLED, row.id), row.enabled);
    EXPECT_EQ(row.bar->SendMessage(TB_ISBUTTONCHECKED, row.id), row.checked);
  }
  // Panes are not disabled for want of a command handler (a disabled pane paints no
  // text): the one its update handler fills shows its text, the one nobody updates
  // keeps what was put in it.
  EXPECT_EQ(frame->m_status.GetPaneText(1), CString("12.50, 3.00"));
  EXPECT_FALSE(frame->m_status.GetPaneStyle(1) & SBPS_DISABLED);
  frame->m_status.SetPaneText(2, "idle");
  Idle();
  EXPECT_FALSE(frame->m_status.GetPaneStyle(2) & SBPS_DISABLED);
  EXPECT_EQ(frame->m_status.GetPaneText(2), CString("idle"));
  // A floating bar is not below the frame, and is updated all the same.
  frame->m_toolsBar.SendMessage(TB_ENABLEBUTTON, kOrphan, TRUE);
  frame->FloatControlBar(&frame->m_toolsBar, CPoint(500, 100));
  Idle();
  EXPECT_EQ(frame->m_toolsBar.SendMessage(TB_ISBUTTONENABLED, kOrphan), 0);
  // A hidden bar is not updated.
  frame->m_editBar.SendMessage(TB_ENABLEBUTTON, kRedo, TRUE);
  frame->ShowControlBar(&frame->m_editBar, FALSE, FALSE);
  Idle();
  EXPECT_EQ(frame->m_editBar.SendMessage(TB_ISBUTTONENABLED, kRedo), 1);
}

TEST_F(BarTest, TipsComeFromNeedTextAndAreCutTo79Characters) {
  struct Row {
    UINT id;
    std::string tip;
  };
  const Row rows[] = {
      {ID_FILE_OPEN, "Open"},                      // after the prompt's line break
      {kLongTip, std::string(79, 'x')},            // the frame's handler cuts 100 to 79
      {kFullTip, std::string(79, 'y')},            // no terminator: the bar stops at 79
      {kOrphan, ""},                               // no text: no tip
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    CToolBar& bar = frame->m_editBar.CommandToIndex(row.id) >= 0 ? frame->m_editBar
                    : frame->m_fileBar.CommandToIndex(row.id) >= 0 ? frame->m_fileBar : frame->m_toolsBar;
    EXPECT_EQ(std::string(bar.GetTipText(bar.CommandToIndex(row.id)).GetString()), row.tip);
  }
  // The frame's handler answers straight: text and terminator in the buffer.
  TOOLTIPTEXTA tt{};
  tt.hdr.idFrom = kLongTip;
  tt.hdr.code = TTN_NEEDTEXTA;
  frame->SendMessage(WM_NOTIFY, kLongTip, reinterpret_cast<LPARAM>(&tt));
  EXPECT_EQ(tt.lpszText, tt.szText);
  EXPECT_EQ(std::string(tt.szText), std::string(79, 'x'));
}

TEST_F(BarTest, PointerOnAButtonShowsItsPromptAndLeavingShowsTheIdlePrompt) {
  CPoint on = ButtonCentre(frame->m_fileBar, 0);
  UiInput::MouseMove(on.x, on.y);
  Pump();
  EXPECT_EQ(frame->m_status.GetPaneText(0), CString("Makes a new pattern"));
  EXPECT_EQ(frame->m_fileBar.GetHotItem(), 0);
  // The gripper is no button: the prompt goes back to the idle one.
  CPoint grip = ScreenOf(frame->m_fileBar, 4, 10);
  UiInput::MouseMove(grip.x, grip.y);
  Pump();
  EXPECT_EQ(frame->m_fileBar.GetHotItem(), -1);
  EXPECT_EQ(frame->m_status.GetPaneText(0), CString("Ready"));

  // From a button of one bar straight onto one of another: the first bar sees the
  // pointer gone only at its next look (a timer, so when depends on the machine's
  // load), and must not take the second one's prompt away then.
  UiInput::MouseMove(on.x, on.y);
  CPoint undo = ButtonCentre(frame->m_editBar, 0);
  UiInput::MouseMove(undo.x, undo.y);
  Pump();
  for (int i = 0; i < 20 && frame->m_fileBar.GetHotItem() >= 0; ++i) {
    MsgWaitForMultipleObjects(0, nullptr, false, 50, QS_ALLINPUT);
    Pump();
  }
  EXPECT_EQ(frame->m_fileBar.GetHotItem(), -1);
  EXPECT_EQ(frame->m_status.GetPaneText(0), CString("Takes the last step back"));
}

TEST_F(BarTest, DraggingABarFloatsItAndDraggingItToASideDocksItAgain) {
  // Pressed on the edit bar's gripper, released over the middle of the panes.
  CPoint grip = ScreenOf(frame->m_editBar, 4, 10);
  Drag(grip, CPoint(300, 250));
  ASSERT_TRUE(frame->m_editBar.IsFloating());
  HWND mini = ::GetParent(::GetParent(frame->m_editBar.m_hWnd));
  CRect r;
  ::GetWindowRect(mini, &r);
  // The frame sits where the bar was carried: the press point stays under the pointer.
  EXPECT_EQ(r.TopLeft(), CPoint(300 - 4, 250 - 10));
  // Floating it keeps one row (its remembered width is unbounded), no gripper, with
  // the caption strip and a 2-pixel frame around: 115 + 2 by 22 + 3 inside.
  EXPECT_EQ(r.Size(), CSize(117 + 4, 25 + CMiniDockFrameWnd::kCaption + 4));
  EXPECT_EQ(In(frame->m_fileBar), CRect(0, 20, 87, 45));
  EXPECT_TRUE(WriteWindowPng(mini, Picture("bars_floating.png").c_str()));
  // A command from a floating bar still reaches the frame.
  Click(ButtonCentre(frame->m_editBar, 0));
  EXPECT_EQ(Log(), std::vector<std::string>{"cmd:201"});

  // Its caption dragged to the frame's bottom edge: docked at the bottom.
  CPoint caption(r.left + 30, r.top + 5);
  Drag(caption, CPoint(200, 470));
  ASSERT_FALSE(frame->m_editBar.IsFloating());
  EXPECT_EQ(frame->m_editBar.GetDockBar(), frame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM));
  EXPECT_FALSE(::IsWindow(mini));  // the empty floating frame is gone
  EXPECT_EQ(In(frame->m_editBar), CRect(0, 433, 125, 458));
  EXPECT_EQ(In(frame->m_splitter), CRect(26, 45, 640, 433));
  // And to the top, right of the file bar, by its gripper.
  Drag(ScreenOf(frame->m_editBar, 4, 10), CPoint(150, 30));
  EXPECT_EQ(In(frame->m_editBar), CRect(87, 20, 212, 45));
}

TEST_F(BarTest, ABarTurnedUprightIsPaintedWholeAgain) {
  frame->FloatControlBar(&frame->m_editBar, CPoint(300, 200));
  Pump();
  frame->DockControlBar(&frame->m_editBar, AFX_IDW_DOCKBAR_LEFT);
  frame->RecalcLayout();
  Pump();
  // A second column beside the tools bar: 25 wide (its edge line stays the lower one
  // it was made with), 1 + 8 gripper + 5 x 22 + 1 + 1 high.
  ASSERT_EQ(In(frame->m_editBar), CRect(26, 45, 51, 166));
  // The gripper's upper ridge at its top, not what the lying bar showed there.
  EXPECT_EQ(GetWindowPixel(frame->m_editBar.m_hWnd, 5, 3), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(GetWindowPixel(frame->m_editBar.m_hWnd, 5, 4), GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(BarTest, DoubleClicksFloatADockedBarAndDockAFloatingOne) {
  // Both clicks queued before either is handled, as from a quick hand.
  auto doubleClick = [](CPoint s) {
    for (int i = 0; i < 2; ++i) {
      UiInput::MouseButton(UiInput::kLeft, true, s.x, s.y);
      UiInput::MouseButton(UiInput::kLeft, false, s.x, s.y);
    }
    Pump();
  };
  CRect was;
  frame->m_editBar.GetWindowRect(&was);
  doubleClick(ScreenOf(frame->m_editBar, 4, 10));  // on its gripper
  ASSERT_TRUE(frame->m_editBar.IsFloating());
  EXPECT_EQ(::GetCapture(), nullptr);  // the first press's drag ended with its release
  CRect mini;
  ::GetWindowRect(::GetParent(::GetParent(frame->m_editBar.m_hWnd)), &mini);
  EXPECT_EQ(mini.TopLeft(), was.TopLeft());  // floats where it lay
  EXPECT_EQ(In(frame->m_fileBar), CRect(0, 20, 87, 45));
  doubleClick(CPoint(mini.left + 20, mini.top + 6));  // on the caption
  ASSERT_FALSE(frame->m_editBar.IsFloating());
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(frame->m_editBar.GetDockBar(), frame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
  // Its own row now, under the file bar's.
  EXPECT_EQ(In(frame->m_editBar), CRect(0, 45, 125, 70));
  // A double click on a button is two clicks, never a float.
  Log().clear();
  doubleClick(ButtonCentre(frame->m_fileBar, 0));
  EXPECT_FALSE(frame->m_fileBar.IsFloating());
  EXPECT_EQ(Log(), (std::vector<std::string>{"cmd:57600", "cmd:57600"}));
}

TEST_F(BarTest, APressThatTakesTheCaptureGetsTheMovesAndReleaseQueuedBehindIt) {
  // Press on the splitter's bar, then move and release over a pane, all queued before
  // the press is handled: the release must reach the splitter, which took the capture.
  CSplitterWnd& sp = frame->m_splitter;
  CPoint from = ScreenOf(sp, 203, 100), to = ScreenOf(sp, 303, 100);
  UiInput::MouseButton(UiInput::kLeft, true, from.x, from.y);
  UiInput::MouseMove(to.x, to.y);
  UiInput::MouseButton(UiInput::kLeft, false, to.x, to.y);
  Pump();
  int cur = 0, min = 0;
  sp.GetColumnInfo(0, cur, min);
  EXPECT_EQ(cur, 300);
  EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(BarTest, ADraggedBarShowsWhereItWouldGo) {
  CToolBar& bar = frame->m_editBar;
  CPoint grip = ScreenOf(bar, 4, 10);
  UiInput::MouseMove(grip.x, grip.y);
  UiInput::MouseButton(UiInput::kLeft, true, grip.x, grip.y);
  UiInput::MouseMove(grip.x + 1, grip.y + 1);  // within the click's slack: no outline yet
  Pump();
  EXPECT_TRUE(bar.GetDragRect().IsRectEmpty());
  // Over the panes: the bar as it is, where the pointer carries it, outlined 3 thick.
  UiInput::MouseMove(300, 250);
  Pump();
  EXPECT_EQ(bar.GetDragRect(), CRect(296, 240, 296 + 125, 240 + 25));
  for (HWND edge : bar.m_hDragFrame) EXPECT_TRUE(::IsWindowVisible(edge));
  CRect top;
  ::GetWindowRect(bar.m_hDragFrame[0], &top);
  EXPECT_EQ(top, CRect(296, 240, 421, 243));
  // Over the left side: turned upright, outlined thin.
  UiInput::MouseMove(10, 300);
  Pump();
  EXPECT_EQ(bar.GetDragRect(), CRect(6, 290, 6 + 25, 290 + 125));
  ::GetWindowRect(bar.m_hDragFrame[0], &top);
  EXPECT_EQ(top.Height(), 2);
  // Let go: the outline goes, the bar docks at the left.
  HWND edge = bar.m_hDragFrame[0];
  UiInput::MouseButton(UiInput::kLeft, false, 10, 300);
  Pump();
  EXPECT_TRUE(bar.GetDragRect().IsRectEmpty());
  EXPECT_FALSE(::IsWindow(edge));
  EXPECT_EQ(bar.GetDockBar(), frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT));
}

TEST_F(BarTest, FloatingFrameCloseBoxHidesTheBar) {
  frame->FloatControlBar(&frame->m_editBar, CPoint(100, 300));
  HWND mini = ::GetParent(::GetParent(frame->m_editBar.m_hWnd));
  CRect r;
  ::GetWindowRect(mini, &r);
  Click(CPoint(r.right - 6, r.top + 6));
  EXPECT_FALSE(frame->m_editBar.IsVisible());
  EXPECT_FALSE(::IsWindowVisible(mini));
  frame->ShowControlBar(&frame->m_editBar, TRUE, FALSE);
  EXPECT_TRUE(::IsWindowVisible(mini));
}

TEST_F(BarTest, ButtonsDrawNormalHotAndDisabledImagesWithTheMaskClear) {
  // Three lists of one solid image each, its top-left pixel magenta (the mask).
  auto solid = [](CImageList& list, COLORREF c) {
    std::vector<uint32_t> rgb(16 * 16, (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c));
    rgb[0] = 0xFF00FF;
    list.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1);
    list.AddPixels(rgb, 16, 16, RGB(255, 0, 255));
  };
  CImageList normal, hot, disabled;
  solid(normal, RGB(200, 0, 0));
  solid(hot, RGB(0, 160, 0));
  solid(disabled, RGB(0, 0, 200));
  CToolBar& bar = frame->m_editBar;
  for (int i = 0; i < bar.GetCount(); ++i) bar.SetButtonInfo(i, bar.GetItemID(i), TBBS_BUTTON, 0);
  bar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&normal));
  bar.SendMessage(TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(&hot));
  bar.SendMessage(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(&disabled));
  bar.SendMessage(TB_ENABLEBUTTON, kUndo, FALSE);
  Pump();
  // The image of button i sits at its rectangle's centre less 8.
  auto pixel = [&](int i, int dx, int dy) {
    CRect r;
    bar.GetItemRect(i, &r);
    return GetWindowPixel(bar.m_hWnd, r.left + (r.Width() - 16) / 2 + dx, r.top + (r.Height() - 16) / 2 + dy);
  };
  EXPECT_EQ(pixel(1, 5, 5), RGB(200, 0, 0));                     // normal
  EXPECT_EQ(pixel(1, 0, 0), GetSysColor(COLOR_BTNFACE));         // the mask lets the face show
  EXPECT_EQ(pixel(0, 5, 5), RGB(0, 0, 200));                     // disabled, from its own list
  CPoint on = ButtonCentre(bar, 1);
  UiInput::MouseMove(on.x, on.y);
  Pump();
  EXPECT_EQ(pixel(1, 5, 5), RGB(0, 160, 0));                     // hot
  // Without a disabled list the normal image is drawn engraved.
  bar.SendMessage(TB_SETDISABLEDIMAGELIST, 0, 0);
  Pump();
  EXPECT_EQ(pixel(0, 5, 5), GetSysColor(COLOR_BTNSHADOW));
  // Detached before the lists go out of scope.
  bar.SendMessage(TB_SETIMAGELIST, 0, 0);
  bar.SendMessage(TB_SETHOTIMAGELIST, 0, 0);
}

// A floating frame whose close removes it and then runs the base's close handling.
class TClosingMiniFrame : public CMiniDockFrameWnd {
  DECLARE_DYNCREATE(TClosingMiniFrame)
 public:
  void OnClose() {
    DestroyWindow();
    CMiniDockFrameWnd::OnClose();
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TClosingMiniFrame, CMiniDockFrameWnd)
BEGIN_MESSAGE_MAP(TClosingMiniFrame, CMiniDockFrameWnd)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

TEST_F(BarTest, AFloatingFrameThatDestroysItselfOnCloseKeepsItsBarForTheNextShow) {
  frame->m_pFloatingFrameClass = RUNTIME_CLASS(TClosingMiniFrame);
  frame->FloatControlBar(&frame->m_editBar, CPoint(100, 300));
  HWND mini = ::GetParent(::GetParent(frame->m_editBar.m_hWnd));
  ::SendMessage(mini, WM_CLOSE, 0, 0);
  EXPECT_FALSE(::IsWindow(mini));
  ASSERT_TRUE(::IsWindow(frame->m_editBar.m_hWnd));  // the bar did not go with it
  EXPECT_FALSE(frame->m_editBar.IsVisible());
  frame->SaveBarState("Control Bar States");  // it still floats, at its last point
  // Shown again, it floats in a new frame where it was.
  frame->ShowControlBar(&frame->m_editBar, TRUE, FALSE);
  ASSERT_TRUE(frame->m_editBar.IsFloating());
  HWND again = ::GetParent(::GetParent(frame->m_editBar.m_hWnd));
  ASSERT_TRUE(::IsWindow(again));
  EXPECT_TRUE(::IsWindowVisible(again));
  CRect r;
  ::GetWindowRect(again, &r);
  EXPECT_EQ(r.TopLeft(), CPoint(100, 300));
  // The saved state put it there too.
  frame->DockControlBar(&frame->m_editBar, AFX_IDW_DOCKBAR_TOP);
  ASSERT_TRUE(frame->LoadBarState("Control Bar States"));
  EXPECT_TRUE(frame->m_editBar.IsFloating());
  EXPECT_FALSE(frame->m_editBar.IsVisible());
}

TEST_F(BarTest, ToolBarMessagesInsertDeleteHideAndReadButtons) {
  CToolBar& bar = frame->m_editBar;
  EXPECT_EQ(bar.SendMessage(TB_BUTTONCOUNT), 5);
  EXPECT_EQ(bar.SendMessage(TB_COMMANDTOINDEX, kGrid), 2);
  TBBUTTON b{};
  ASSERT_TRUE(bar.SendMessage(TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&b)));
  EXPECT_EQ(b.idCommand, static_cast<int>(kRedo));
  EXPECT_EQ(b.iBitmap, frame->m_images.IndexOf(kRedo));  // its command's image
  TBBUTTON added{7, 777, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, 0};
  EXPECT_TRUE(bar.SendMessage(TB_INSERTBUTTON, 0, reinterpret_cast<LPARAM>(&added)));
  EXPECT_EQ(bar.GetItemID(0), 777u);
  EXPECT_TRUE(bar.SendMessage(TB_DELETEBUTTON, 0));
  EXPECT_FALSE(bar.SendMessage(TB_DELETEBUTTON, 99));
  // A hidden button takes no room: the bar narrows at the next layout.
  EXPECT_TRUE(bar.SendMessage(TB_HIDEBUTTON, kRedo, TRUE));
  EXPECT_EQ(bar.SendMessage(TB_ISBUTTONHIDDEN, kRedo), 1);
  Idle();
  EXPECT_EQ(In(bar), CRect(87, 20, 212 - 23, 45));
  CRect grid;
  bar.GetItemRect(2, &grid);
  EXPECT_EQ(grid.left, 1 + 8 + 23);  // right after undo
  EXPECT_EQ(bar.SendMessage(TB_ISBUTTONENABLED, 4242), -1);  // no such command
  // Places made empty and filled one by one.
  CToolBar& file = frame->m_fileBar;
  ASSERT_TRUE(file.SetButtons(nullptr, 3));
  EXPECT_EQ(file.GetButtonStyle(1) & 0xFF, TBBS_SEPARATOR);
  file.SetButtonInfo(0, ID_FILE_NEW, TBBS_BUTTON, 0);
  file.SetButtonInfo(2, ID_FILE_SAVE, TBBS_CHECKBOX, 2);
  UINT id = 0, style = 0;
  int image = 0;
  file.GetButtonInfo(2, id, style, image);
  EXPECT_EQ(id, ID_FILE_SAVE);
  EXPECT_EQ(style, TBBS_CHECKBOX);
  EXPECT_EQ(image, 2);
  EXPECT_EQ(file.CommandToIndex(ID_FILE_SAVE), 2);
  EXPECT_EQ(file.CommandToIndex(ID_FILE_OPEN), -1);
  // Button sizes as the studio sets them for large icons.
  bar.SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(29, 29));
  EXPECT_EQ(bar.SendMessage(TB_GETBUTTONSIZE), MAKELONG(29, 29));
  frame->RecalcLayout();
  EXPECT_EQ(In(bar).Height(), 29 + 3);
}

TEST_F(BarTest, SplitterBarDragsAndDynamicSplitterJoinsWhenDraggedShut) {
  CSplitterWnd& sp = frame->m_splitter;
  int cur = 0, min = 0;
  sp.GetColumnInfo(0, cur, min);
  EXPECT_EQ(cur, 200);
  // The bar at x 200..206 of the splitter, dragged 50 to the right.
  Drag(ScreenOf(sp, 203, 100), ScreenOf(sp, 253, 120));
  sp.GetColumnInfo(0, cur, min);
  EXPECT_EQ(cur, 250);
  EXPECT_EQ(In(sp.GetPane(0, 1)->m_hWnd), CRect(26 + 256, 45, 640, 458));

  // A dynamic splitter in a frame of its own.
  auto* other = new CFrameWnd;
  ASSERT_TRUE(other->Create(nullptr, "Dynamic", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0, nullptr));
  other->ShowWindow(SW_SHOW);  // on top of the other frame, where the pointer goes
  CSplitterWnd dyn;
  CCreateContext ctx{};
  ctx.m_pNewViewClass = RUNTIME_CLASS(TPane);
  ASSERT_TRUE(dyn.Create(other, 1, 2, CSize(20, 20), &ctx));
  other->RecalcLayout();
  EXPECT_EQ(dyn.GetColumnCount(), 1);
  ASSERT_TRUE(dyn.SplitColumn(150));
  EXPECT_EQ(dyn.GetColumnCount(), 2);
  ASSERT_NE(dyn.GetPane(0, 1), nullptr);
  EXPECT_TRUE(dyn.GetPane(0, 1)->IsKindOf(RUNTIME_CLASS(TPane)));
  EXPECT_FALSE(dyn.SplitColumn(100));  // two columns at most
  // Dragged to within 20 pixels of the left edge: the left pane goes.
  CWnd* right = dyn.GetPane(0, 1);
  Drag(ScreenOf(dyn, 153, 50), ScreenOf(dyn, 10, 50));
  EXPECT_EQ(dyn.GetColumnCount(), 1);
  EXPECT_EQ(dyn.GetPane(0, 0), right);  // the right pane took the first place
  EXPECT_EQ(RectIn(other, right->m_hWnd), CRect(0, 0, 400, 300));
  other->DestroyWindow();
}

TEST(ToolImagesTest, ReadsTheAuthoredTextAndRefusesBrokenOnes) {
  const std::string text =
      "# two images\n"
      "size 4 2\n"
      "colour . clear\n"
      "colour k 000000\n"
      "colour r FF0000\r\n"
      "image 57600 New\n"
      "k..k\n"
      ".rr.\n"
      "end\n"
      "image 301 Line\n"
      "kkkk\n"
      "....\n"
      "end\n";
  SToolImageSet set;
  SToolImageError e;
  ASSERT_TRUE(ParseToolImages(text.data(), text.size(), &set, &e)) << e.line << ": " << e.message.GetString();
  ASSERT_EQ(set.images.size(), 2u);
  EXPECT_EQ(set.images[0].id, 57600u);
  EXPECT_EQ(set.images[0].name, CString("New"));
  EXPECT_EQ(set.images[0].pixels[0], 0u);
  EXPECT_EQ(set.images[0].pixels[1], kToolImageClear);
  EXPECT_EQ(set.images[0].pixels[5], 0xFF0000u);

  // The strip and index load into command images: clear pixels stay clear.
  TempFolder folder;
  std::vector<unsigned char> bmp = MakeToolImageStrip(set);
  folder.Write("t.bmp", std::string(bmp.begin(), bmp.end()));
  folder.Write("t.ids", MakeToolImageIndex(set).GetString());
  CCommandImages images;
  ASSERT_TRUE(images.Load((folder / "t").c_str(), 4, 2));
  EXPECT_EQ(images.IndexOf(301), 1);
  EXPECT_EQ(images.IndexOf(302), -1);
  EXPECT_EQ(images.m_images.GetPixel(0, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(images.m_images.GetPixel(0, 1, 0), CLR_INVALID);
  EXPECT_EQ(images.m_images.GetPixel(0, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(images.m_images.GetPixel(1, 3, 0), RGB(0, 0, 0));
  folder.Write("u.ids", "301 5\n");  // an image the strip lacks
  std::vector<unsigned char> again = MakeToolImageStrip(set);
  folder.Write("u.bmp", std::string(again.begin(), again.end()));
  EXPECT_FALSE(images.Load((folder / "u").c_str(), 4, 2));

  struct Bad {
    const char* name;
    const char* text;
    int line;
  };
  const Bad bad[] = {
      {"no size", "colour k 000000\n", 1},
      {"image before size", "image 1 A\n", 1},
      {"size too big", "size 193 2\n", 1},
      {"size twice", "size 2 2\nsize 2 2\n", 2},
      {"unknown keyword", "size 2 1\npicture 5\n", 2},
      {"colour of two letters", "size 2 1\ncolour kk 000000\n", 2},
      {"colour not hex", "size 2 1\ncolour k 00000G\n", 2},
      {"magenta is the strip's clear", "size 2 1\ncolour m FF00FF\n", 2},
      {"undefined colour", "size 2 1\ncolour k 000000\nimage 5 A\nkz\nend\n", 4},
      {"short row", "size 2 1\ncolour k 000000\nimage 5 A\nk\nend\n", 4},
      {"missing end", "size 2 1\ncolour k 000000\nimage 5 A\nkk\nimage 6 B\n", 5},
      {"text ends in an image", "size 2 2\ncolour k 000000\nimage 5 A\nkk\n", 4},
      {"id 0", "size 2 1\nimage 0 A\n", 2},
      {"id too big", "size 2 1\nimage 65536 A\n", 2},
      {"same id twice", "size 1 1\ncolour k 000000\nimage 5 A\nk\nend\nimage 5 B\n", 6},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    SToolImageSet s;
    SToolImageError err;
    EXPECT_FALSE(ParseToolImages(b.text, std::strlen(b.text), &s, &err));
    EXPECT_EQ(err.line, b.line);
    EXPECT_FALSE(err.message.IsEmpty());
  }
}

TEST_F(BarTest, ButtonsTakeTheirCommandsImagesAndShowTheShortNameWithoutOne) {
  // The images the build made from data/toolimages.txt.
  CCommandImages images;
  ASSERT_TRUE(images.Load((std::string(VK_TEST_PROGRAM_DIR) + "/Bitmap/ToolImages").c_str(), 16, 16));
  ASSERT_GE(images.IndexOf(ID_FILE_NEW), 0);
  EXPECT_EQ(images.IndexOf(kUndo), -1);
  // Without the two long-tip buttons, whose names would make very wide buttons.
  frame->m_editBar.SendMessage(TB_DELETEBUTTON, 4);
  frame->m_editBar.SendMessage(TB_DELETEBUTTON, 3);
  frame->m_fileBar.SetCommandImages(&images);
  frame->m_editBar.SetCommandImages(&images);
  frame->RecalcLayout();
  CRect withImage, withName;
  frame->m_fileBar.GetItemRect(0, &withImage);
  frame->m_editBar.GetItemRect(0, &withName);
  EXPECT_EQ(withImage.Width(), 23);
  EXPECT_GT(withName.Width(), 23);  // "Undo" and a margin
  Pump();
  std::string png = Picture("bars_images.png");
  EXPECT_TRUE(WriteWindowPng(frame->m_hWnd, png.c_str()));
  // The new-page image is on the screen: its corner pixel as authored.
  CPoint at(withImage.left + (23 - 16) / 2, withImage.top + (22 - 16) / 2);
  CPoint onFrame = at;
  frame->m_fileBar.ClientToScreen(&onFrame);
  frame->ScreenToClient(&onFrame);
  COLORREF authored = images.m_images.GetPixel(images.IndexOf(ID_FILE_NEW), 3, 1);
  ASSERT_NE(authored, CLR_INVALID);
  EXPECT_EQ(GetWindowPixel(frame->m_hWnd, onFrame.x + 3, onFrame.y + 1), authored);
}

}  // namespace
