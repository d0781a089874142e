// The marker program headless: its start-up (title, menus, bars, panes, the
// Attribute.ini settings, the About box), the frame's layout and scroll bars, tool
// tips, the bar layout file and the command states.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "markerviews/MarkerText.h"
#include "markerviews/PexaDoc.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "programs/pexa/AboutDlg.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "testkit/EnglishTexts.h"

namespace {

using namespace vk_pexa_test;

void Pump() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

CString MenuText(HMENU menu, UINT item, UINT flags) {
  char text[256] = {};
  ::GetMenuString(menu, item, text, sizeof text, flags);
  return CString(text);
}

TEST_F(PexaTest, StartUpBuildsTheFrameWithItsMenuBarsAndPanes) {
  ASSERT_TRUE(StartPexa());
  pexa::CMainFrame* frame = Frame();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(GetMarkerWorkspace()->GetMainView(), View());

  // Title: the workspace's, never the document's "Untitled".
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(std::string(title.Left(4)), "Pexa");
  EXPECT_EQ(title.Find("Untitled"), -1);

  // Menu 128: twelve popups relabelled from the text table, the two items removed.
  HMENU menu = ::GetMenu(frame->m_hWnd);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(::GetMenuItemCount(menu), 12);
  EXPECT_EQ(std::string(MenuText(menu, 0, MF_BYPOSITION)), std::string(MarkerText(41001)));
  EXPECT_EQ(std::string(MenuText(menu, 11, MF_BYPOSITION)), std::string(MarkerText(41191)));
  EXPECT_EQ(std::string(MenuText(menu, 21008, MF_BYCOMMAND)), std::string(MarkerText(41042)));
  EXPECT_EQ(::GetMenuState(menu, 21051, MF_BYCOMMAND), static_cast<UINT>(-1));
  EXPECT_EQ(::GetMenuState(menu, 21087, MF_BYCOMMAND), static_cast<UINT>(-1));
  // Next view keeps its resource caption.
  EXPECT_FALSE(MenuText(menu, 21090, MF_BYCOMMAND).IsEmpty());

  // The docking bars: ids, captions, the waiting bar hidden; the workspace has them.
  struct Bar {
    UINT id;
    const char* caption;
    bool shown;
  };
  for (const Bar& b : {Bar{123, "Select Table", true}, Bar{124, "All View", true}, Bar{125, "Select View", false}}) {
    CControlBar* bar = frame->GetControlBar(b.id);
    ASSERT_NE(bar, nullptr) << b.id;
    CString caption;
    bar->GetWindowText(caption);
    EXPECT_EQ(std::string(caption), b.caption);
    EXPECT_EQ(bar->IsWindowVisible() != FALSE, b.shown) << b.id;
  }
  EXPECT_EQ(GetMarkerWorkspace()->GetPartTableBar(), &frame->m_partTableBar);
  EXPECT_EQ(GetMarkerWorkspace()->GetWaitingBar(), &frame->m_waitingBar);
  // The four dialog bars registered in order.
  ASSERT_EQ(GetMarkerWorkspace()->GetPanelCount(), 4);
  EXPECT_EQ(GetMarkerWorkspace()->GetPanel(0), &frame->m_pieceInfoBar);
  EXPECT_EQ(GetMarkerWorkspace()->GetPanel(1), &frame->m_infoPanel);

  // Six panes 60001 to 60006, the coordinates pane 180 wide; minimum height 22.
  ASSERT_EQ(frame->m_statusBar.GetCount(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(frame->m_statusBar.GetItemID(i), 60001u + static_cast<UINT>(i));
  UINT id = 0, style = 0;
  int width = 0;
  frame->m_statusBar.GetPaneInfo(2, id, style, width);
  EXPECT_EQ(width, 180);
  EXPECT_EQ(frame->m_statusBar.GetMinHeight(), 22);

  // The tool bar: twenty buttons of resource 128 and its three lists in separators.
  int buttons = 0, lists = 0;
  for (int i = 0; i < frame->m_toolBar.GetCount(); ++i) {
    if (frame->m_toolBar.GetItemID(i) == 0) continue;
    if (frame->m_toolBar.GetButtonStyle(i) & TBBS_SEPARATOR) ++lists;
    else ++buttons;
  }
  EXPECT_EQ(buttons, 20);
  EXPECT_EQ(lists, 3);
  EXPECT_EQ(GetMarkerWorkspace()->GetBedSelector(), &frame->m_toolBar.BedList());
  // Scroll bars and the corner are the frame's own children.
  EXPECT_NE(frame->GetDlgItem(1152), nullptr);
  EXPECT_NE(frame->GetDlgItem(1154), nullptr);
  EXPECT_NE(frame->GetDlgItem(1150), nullptr);
  // The window carries the property a second copy looks for.
  EXPECT_NE(::GetProp(frame->m_hWnd, CPexaApp::kInstanceName), nullptr);
}

TEST_F(PexaTest, ArrangeClientAreaPlacesTheViewTheBarsAndTheCorner) {
  ASSERT_TRUE(StartPexa());
  pexa::CMainFrame* frame = Frame();
  for (CControlBar* bar : {static_cast<CControlBar*>(&frame->m_toolBar), static_cast<CControlBar*>(&frame->m_partTableBar),
                           static_cast<CControlBar*>(&frame->m_auxBar)})
    frame->ShowControlBar(bar, FALSE, FALSE);
  frame->ShowWindow(SW_RESTORE);
  // A client area of 1000 x 700.
  CRect outer, client;
  frame->GetWindowRect(&outer);
  frame->GetClientRect(&client);
  frame->MoveWindow(0, 0, 1000 + outer.Width() - client.Width(), 700 + outer.Height() - client.Height());
  frame->RecalcLayout();
  frame->ArrangeClientArea();
  CRect status;
  frame->m_statusBar.GetWindowRect(&status);
  ASSERT_EQ(status.Height(), 22);
  auto placed = [frame](CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    frame->ScreenToClient(&r);
    return std::vector<int>{r.left, r.top, r.Width(), r.Height()};
  };
  EXPECT_EQ(placed(View()), (std::vector<int>{0, -2, 986, 666}));
  EXPECT_EQ(placed(&frame->m_vertBar), (std::vector<int>{984, -2, 16, 664}));
  EXPECT_EQ(placed(&frame->m_horzBar), (std::vector<int>{0, 662, 984, 16}));
  EXPECT_EQ(placed(&frame->m_corner), (std::vector<int>{984, 662, 16, 16}));
}

// The tool bar's lists open over the part table under the bar: the pointer finds the
// list there, and an item clicked in it is chosen.
TEST_F(PexaTest, TheToolBarsListsOpenOverThePartTable) {
  ASSERT_TRUE(StartOnSampleMarker());
  pexa::CMainFrame* frame = Frame();
  frame->ShowWindow(SW_RESTORE);
  frame->MoveWindow(0, 0, 1200, 800);
  frame->ShowControlBar(&frame->m_toolBar, TRUE, FALSE);
  frame->ShowControlBar(&frame->m_partTableBar, TRUE, FALSE);
  frame->RecalcLayout();
  GetMarkerWorkspace()->RefreshSelectors();
  Pump();
  ASSERT_TRUE(frame->m_partTableBar.IsWindowVisible());
  CRect bar, table;
  frame->m_toolBar.GetWindowRect(&bar);
  frame->m_partTableBar.GetWindowRect(&table);
  for (CComboBox* combo : {&frame->m_toolBar.LayerList(), &frame->m_toolBar.StyleList(), &frame->m_toolBar.BedList()}) {
    SCOPED_TRACE(combo->GetDlgCtrlID());
    CRect closed;
    combo->GetWindowRect(&closed);
    HWND list = ::GetDlgItem(combo->m_hWnd, 1000);
    ASSERT_NE(list, nullptr);
    ASSERT_GT(combo->GetCount(), 0);
    combo->ShowDropDown(TRUE);
    Pump();
    ASSERT_TRUE(::IsWindowVisible(list));
    CRect shown, over;
    ::GetWindowRect(list, &shown);
    EXPECT_EQ(shown.top, closed.bottom);
    EXPECT_EQ(shown.Height(), CMarkerToolBar::kDropHeights * CMarkerToolBar::kButton - closed.Height());
    ASSERT_TRUE(over.IntersectRect(&shown, &table)) << "the part table lies under the bar's lists";
    EXPECT_GE(over.top, bar.bottom);
    EXPECT_EQ(::WindowFromPoint(over.CenterPoint()), list);
    // The last item clicked is chosen and the list closes (a list of one item is closed
    // by the program).
    const int last = combo->GetCount() - 1;
    if (last != combo->GetCurSel()) {
      RECT item;
      ASSERT_EQ(::SendMessage(list, LB_GETITEMRECT, last, reinterpret_cast<LPARAM>(&item)), 0);
      const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
      ::SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
      ::SendMessage(list, WM_LBUTTONUP, 0, at);
      Pump();
      EXPECT_EQ(combo->GetCurSel(), last);
    } else {
      combo->ShowDropDown(FALSE);
      Pump();
    }
    EXPECT_FALSE(::IsWindowVisible(list));
    CRect after;
    combo->GetWindowRect(&after);
    EXPECT_EQ(after, closed);
  }
}

TEST(PexaTipTest, TipsTakeTheDescriptionOrTheCaptionBeforeTheBracket) {
  struct Row {
    const char* text;
    const char* tip;
  };
  const Row rows[] = {
      {"Open\\nOpen a marker", "Open a marker"},
      {"\xB4\xF2\xBF\xAA(&O)", "\xB4\xF2\xBF\xAA"},  // GBK "open" with its mnemonic
      {"Redraw", "Redraw"},
      {"", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(std::string(pexa::CommandTipOf(r.text)), r.tip) << r.text;
  // A long text fits the 80-byte tip with its terminator.
  EXPECT_EQ(pexa::CommandTipOf(CString(std::string(120, 'x').c_str())).GetLength(), 79);
}

TEST_F(PexaTest, TheFrameTipsOfMenuCommandsComeFromTheMenuTable) {
  ASSERT_TRUE(StartPexa());
  CString tip;
  EXPECT_EQ(Frame()->GetCommandTip(21002, tip), 1);
  EXPECT_EQ(std::string(tip), std::string(pexa::CommandTipOf(MarkerText(41003))));
  // Next view, which the menu file names only in Chinese, has its English row too,
  // and a command of no row has no tip.
  EXPECT_EQ(Frame()->GetCommandTip(21090, tip), 1);
  EXPECT_EQ(std::string(tip), "Next View");
  EXPECT_EQ(Frame()->GetCommandTip(21094, tip), 0);
}

TEST_F(PexaTest, ScrollArrowClicksAreTwoViewCommandsOfATenthOfTheView) {
  ASSERT_TRUE(StartPexa());
  pexa::CMainFrame* frame = Frame();
  CPexaView* view = View();
  CRect client;
  view->GetClientRect(&client);
  const int w = client.Width();
  ASSERT_GT(w, 40);
  CBoundBox box(0, 0, 400, 200);
  view->SetWorldWindow(box);
  SCROLLINFO info{};
  info.fMask = SIF_ALL;
  info.nMin = 0;
  info.nMax = 4000;
  info.nPos = 1000;
  frame->m_horzBar.SetScrollInfo(&info);
  CDocCommandHistory& history = view->GetPexaDoc()->GetCommandHistory();
  const int before = history.GetUndoCount();
  for (int i = 0; i < 2; ++i) {
    frame->OnHScroll(SB_LINEDOWN, 0, &frame->m_horzBar);
    frame->OnHScroll(SB_ENDSCROLL, 0, &frame->m_horzBar);
  }
  EXPECT_EQ(history.GetUndoCount(), before + 2);
  EXPECT_EQ(frame->m_horzBar.GetScrollPos(), 1000 + 2 * (w / 10));
  // A page is a quarter.
  frame->OnHScroll(SB_PAGEDOWN, 0, &frame->m_horzBar);
  frame->OnHScroll(SB_ENDSCROLL, 0, &frame->m_horzBar);
  EXPECT_EQ(frame->m_horzBar.GetScrollPos(), 1000 + 2 * (w / 10) + w / 4);
}

TEST_F(PexaTest, TheQuickSelectStateOfOneStyleIsUncheckedAndClearsItsWordOnce) {
  ASSERT_TRUE(StartPexa());
  int16_t words[6] = {0, 0, 0, 0, 1, 0};
  char path[kPathBufferSize];
  BuildFilePath(CMarkerWorkspace::kFileSetFile, g_folders.Path(CDataFolders::kPar), ".par", path);
  ASSERT_EQ(ReadWriteParFile(2, path, nullptr, 0, nullptr, 0, 0, words, 6), 0);
  ASSERT_LT(GetMarkerFile()->GetStyleCount(), 2);
  UpdateProbe ui(21058);
  Frame()->OnUpdateMarkerCommand(&ui);
  EXPECT_EQ(ui.checked, 0);
  int16_t read[6] = {};
  ASSERT_EQ(ReadWriteParFile(1, path, nullptr, 0, nullptr, 0, 0, read, 6), 0);
  EXPECT_EQ(read[4], 0);
  // The next pass finds the word cleared and writes nothing.
  const auto stamp = fs::last_write_time(std::string(path) + "");
  Frame()->OnUpdateMarkerCommand(&ui);
  EXPECT_EQ(fs::last_write_time(std::string(path)), stamp);
}

TEST(PexaSettingsTest, AttributeIniGivesUnitResolutionAndFilterBackground) {
  TempProgramFolder folder(TempProgramFolder::kEmpty);
  struct Row {
    const char* lines;
    int unit;
    int resolution;
    uint32_t background;
  };
  const Row rows[] = {
      {"[Unit]\nType=mm\n", 0, 1000, 0},
      {"[Unit]\nType=Mm\n", 0, 1000, 0},
      {"[Unit]\nType=MM\nPrecision=100\n", 0, 100, 0},
      {"[Unit]\nType=Jog\n", 2, 1000, 0},
      {"[Unit]\nType=Inch\n", 3, 1000, 0},
      {"[Unit]\nType=foo\n", 1, 1000, 0},
      {"[Unit]\nType=\nPrecision=\n", 1, 1000, 0},
      {"[Line]\nBackColor=0\n", 1, 1000, 0xFFFFFF},
      {"[Line]\nBackColor=00\n", 1, 1000, 0},
      // The INI reader trims the blank, as the system's does: " 0" reads as "0".
      {"[Line]\nBackColor= 0\n", 1, 1000, 0xFFFFFF},
      {"[Line]\nBackColor=1\n", 1, 1000, 0},
      {"", 1, 1000, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lines);
    ASSERT_TRUE(folder.Write("Attribute.ini", r.lines));
    const PexaDisplaySettings s = ReadPexaDisplaySettings((folder / "Attribute.ini").c_str());
    EXPECT_EQ(s.unit, r.unit);
    EXPECT_EQ(s.resolution, r.resolution);
    EXPECT_EQ(s.filterBackground, r.background);
  }
}

TEST_F(PexaTest, TheViewReadsAnEmptyBackColorAsWhiteAndAMissingOneAsBlack) {
  struct Row {
    const char* lines;
    uint32_t view;
  };
  for (const Row& r : {Row{"[Line]\nBackColor=\n", 0xFFFFFF}, Row{"[Unit]\nType=CM\n", 0}, Row{"[Line]\nBackColor=0\n", 0xFFFFFF},
                       Row{"[Line]\nBackColor=1\n", 0}}) {
    SCOPED_TRACE(r.lines);
    ASSERT_TRUE(m_folder.Write("Attribute.ini", r.lines));
    ASSERT_TRUE(g_folders.SetProgramFolder(m_folder.Path().c_str()));
    CPexaView view;
    EXPECT_EQ(view.GetBackColor(), r.view);
    EXPECT_EQ(view.GetDrawMode(), r.view != 0 ? 1 : 2);
    EXPECT_EQ(view.GetContrastColor(), r.view != 0 ? 0u : 0xFFFFFFu);
  }
}

TEST_F(PexaTest, TheAboutBoxRepeatsTheLastLineOfAShortVersionFile) {
  ASSERT_TRUE(StartPexa());
  ASSERT_TRUE(m_folder.Write("vandro.ver", "Pexa\nMarker\nVersion 3\n"));
  CPexaAboutDlg about(Frame());
  ASSERT_TRUE(about.Create(CPexaAboutDlg::IDD, Frame()));
  const char* expected[] = {"Pexa", "Marker", "Version 3"};
  for (int i = 0; i < CPexaAboutDlg::kLines; ++i) {
    CString text;
    about.GetDlgItem(CPexaAboutDlg::kLineControls[i])->GetWindowText(text);
    EXPECT_EQ(std::string(text), expected[std::min(i, 2)]) << i;
  }
  CString caption;
  about.GetWindowText(caption);
  EXPECT_EQ(caption.Find('('), -1);
  about.DestroyWindow();
}

TEST_F(PexaTest, TheBarLayoutFileWritesReadsAndWritesTheSameBytes) {
  ASSERT_TRUE(StartPexa());
  pexa::CMainFrame* frame = Frame();
  frame->m_auxBar.SetStateSizes(CSize(300, 120), CSize(90, 400), CSize(310, 130));
  frame->SaveBarLayout();
  const std::string path = m_folder / "Par/$$PexaBarState.par";
  const std::string bytes = ReadAll(path);
  ASSERT_GT(bytes.size(), 72u);
  pexa::BarSizes sizes;
  SBarState state;
  CReadError error;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  ASSERT_TRUE(pexa::ReadBarLayout(data, bytes.size(), &sizes, &state, &error)) << error.Describe();
  EXPECT_EQ(sizes.values[6], 300);   // the auxiliary bar's horizontal width
  EXPECT_EQ(sizes.values[9], 400);   // its vertical height
  const std::vector<uint8_t> again = pexa::WriteBarLayout(sizes, state);
  EXPECT_TRUE(std::string(again.begin(), again.end()) == bytes);
  // Every cut of the file is refused with the place and the field.
  for (size_t n = 0; n < bytes.size(); ++n) {
    CReadError cut;
    EXPECT_FALSE(pexa::ReadBarLayout(data, n, &sizes, &state, &cut)) << n;
    EXPECT_FALSE(cut.Ok()) << n;
    EXPECT_NE(std::string(cut.field), "") << n;
  }
  // A damaged file keeps the layout as it is.
  frame->m_auxBar.SetStateSizes(CSize(280, 100), CSize(280, 100), CSize(280, 100));
  ASSERT_TRUE(m_folder.Write("Par/$$PexaBarState.par", bytes.substr(0, 80)));
  frame->LoadBarLayout();
  CSize h, v, f;
  frame->m_auxBar.GetStateSizes(&h, &v, &f);
  EXPECT_EQ(h, CSize(280, 100));
  // The whole file puts the sizes back.
  ASSERT_TRUE(m_folder.Write("Par/$$PexaBarState.par", bytes));
  frame->LoadBarLayout();
  frame->m_auxBar.GetStateSizes(&h, &v, &f);
  EXPECT_EQ(h, CSize(300, 120));
  EXPECT_EQ(v, CSize(90, 400));
}

}  // namespace

namespace {

// The English program shows English: every item of its menu bar, every caption and
// control text of its dialogs and the shared ones as it looks them up, and every text
// of its own table and the shared one.
TEST_F(PexaTest, EveryMenuDialogAndTableTextIsEnglish) {
  ASSERT_TRUE(StartPexa());
  int walked = 0;
  const std::vector<std::string> found =
      english_texts::WalkProgram({::GetMenu(Frame()->m_hWnd)}, AfxGetResourceFolder().GetString(), m_folder.Path(),
                                 "pexastr.edt", &walked);
  EXPECT_GT(walked, 0);
  EXPECT_EQ(found, std::vector<std::string>{});
}

}  // namespace
