// The size table editor as a real window under a private Xvfb, with the sample
// bodice's size table, leaving its pictures under the build folder
// (dialogs/pictures/size_table*.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/FileStream.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "dialogs/size/SizeNameLibDlg.h"
#include "dialogs/size/SizeTableDlg.h"
#include "dialogs/size/SubSizeDlg.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"
#include "testkit/PatternSamples.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace uitest;

}  // namespace

TEST(SizeTableX11Test, TheEditorWithTheSampleBodicesSizes) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server;
  if (!server.Ready()) return;
  g_textTable.Reload();
  AfxSetTextSource(&ProgramText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  g_unitSetting.SetUnit(kUnitCM);

  TestPattern bodice;
  CFileStream in;
  ASSERT_TRUE(in.Open((std::string(VK_TEST_PROGRAM_DIR) + "/Data/Bodice.pac").c_str(), 0));
  ASSERT_EQ(bodice.Read(in), 0);
  CSizeTableDlg dlg;
  dlg.m_patternMode = 1;
  dlg.m_saveOnOK = 0;
  dlg.m_model.LoadFromPattern(bodice);
  ASSERT_EQ(dlg.m_model.SizeCount(), 5);
  dlg.m_model.extras[0] = 4;    // a step of 4 cm on the bust
  dlg.m_model.selection = {4};  // size 44 selected
  ASSERT_TRUE(dlg.Create(CSizeTableDlg::IDD));
  dlg.ShowWindow(SW_SHOW);
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot("size_table").c_str()));
  // The main sizes only, and a value cell in edit.
  SendMessage(GetDlgItem(dlg.m_hWnd, CSizeTableDlg::kViewList), CB_SETCURSEL, 1, 0);
  SendMessage(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(CSizeTableDlg::kViewList, CBN_SELCHANGE),
              reinterpret_cast<LPARAM>(GetDlgItem(dlg.m_hWnd, CSizeTableDlg::kViewList)));
  SendMessage(GetDlgItem(dlg.m_hWnd, CSizeTableDlg::kViewList), CB_SETCURSEL, 0, 0);
  SendMessage(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(CSizeTableDlg::kViewList, CBN_SELCHANGE),
              reinterpret_cast<LPARAM>(GetDlgItem(dlg.m_hWnd, CSizeTableDlg::kViewList)));
  dlg.SetEdit(4, 10 * 1 + 2);
  dlg.BeginCellEdit();
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot("size_table_edit").c_str()));
  // The measure-name library with the bodice's names taken from the table.
  SendMessage(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(CSizeTableDlg::kNameLibrary, BN_CLICKED), 0);
  SendMessage(dlg.m_hWnd, CSizeNameLibDlg::kSendNames, 0, 0);
  CSizeNameLibDlg* lib = dlg.Library();
  ASSERT_NE(lib, nullptr);
  SendMessage(lib->m_hWnd, WM_VSCROLL, SB_TOP, 0);
  lib->OnSelectAll();
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(lib->m_hWnd, Shot("size_name_library").c_str()));
  dlg.DestroyWindow();

  // The sub-size names of three main sizes with short, regular and long, one pair left out.
  CSubSizeNamesDlg names(3, 3);
  for (const char* main : {"38", "40", "42"})
    for (const char* sub : {"S", "", "L"}) names.m_names.push_back(*sub != 0 ? std::string(main) + "_" + sub : main);
  names.m_flags.assign(9, 1);
  names.m_flags[8] = 0;
  ASSERT_TRUE(names.Create(CSubSizeNamesDlg::IDD));
  names.ShowWindow(SW_SHOW);
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(names.m_hWnd, Shot("sub_size_names").c_str()));
  names.DestroyWindow();
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
