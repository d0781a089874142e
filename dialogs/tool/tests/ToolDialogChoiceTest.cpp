// What the dialogs show and keep as choices are made: controls enabled, hidden and
// relabelled by choice, values kept per kind or mode, and what Cancel keeps.
#include <gtest/gtest.h>

#include <cstdio>

#include "dialogs/tool/DartDlgs.h"
#include "dialogs/tool/LengthDlgs.h"
#include "dialogs/tool/NotchDlgs.h"
#include "dialogs/tool/SleeveArmholeDlg.h"
#include "dialogs/tool/VariablePointDlg.h"
#include "dialogs/tool/tests/ToolDialogKit.h"

using namespace tooltest;
using uitest::Click;
using uitest::DialogScript;
using uitest::Text;

namespace {

template <class D>
void Drive(int32_t mode, std::function<void(HWND)> steps) {
  DialogScript script;
  script.Then(steps);
  D d;
  d.m_mode = mode;
  d.DoModal();
  EXPECT_TRUE(script.Done());
}

// Checks a radio button and clicks it, as the user's click does.
void Choose(HWND dlg, int first, int last, int id) {
  CheckRadioButton(dlg, first, last, id);
  Click(GetDlgItem(dlg, id));
}

bool Shown(HWND dlg, int id) { return IsWindowVisible(GetDlgItem(dlg, id)) != 0; }
bool Usable(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }

}  // namespace

TEST_F(ToolDialogTest, DartKindsForceTheirSwitchesAndOpeningForcesSmooth) {
  Drive<CDartDlg>(1, [](HWND dlg) {
    EXPECT_FALSE(Usable(dlg, 1035));  // opening off
    EXPECT_TRUE(Usable(dlg, 2031));
    EXPECT_FALSE(Shown(dlg, 2324));  // mode 1: no second formula
    EXPECT_EQ(Text(dlg, 2322), "2");
    Choose(dlg, 1032, 1034, 1033);  // curved in
    EXPECT_EQ(IsDlgButtonChecked(dlg, 2032), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 2033), BST_UNCHECKED);
    EXPECT_FALSE(Usable(dlg, 2032));
    Choose(dlg, 1032, 1034, 1032);  // straight again: enabled, states kept
    EXPECT_TRUE(Usable(dlg, 2032));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 2032), BST_CHECKED);
    Click(GetDlgItem(dlg, 2029));  // opening on forces smooth on
    EXPECT_FALSE(Usable(dlg, 2031));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 2031), BST_CHECKED);
    EXPECT_TRUE(Usable(dlg, 1035));
    Choose(dlg, 1037, 1039, 1039);  // a leg movement leaves the group-1060 choice
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1040), BST_CHECKED);
    Click(GetDlgItem(dlg, IDOK));
  });
  const std::vector<uint8_t> b = FileBytes("11206");
  EXPECT_EQ(b[4 + 2], 2);   // opening on
  EXPECT_EQ(b[4 + 6], 3);   // legs along the element
  EXPECT_EQ(b[4 + 10], 2);  // smooth forced on
  Drive<CDartDlg>(2, [](HWND dlg) {
    EXPECT_TRUE(Shown(dlg, 2324));
    EXPECT_TRUE(Shown(dlg, 2038));
    Click(GetDlgItem(dlg, IDCANCEL));
  });
}

TEST_F(ToolDialogTest, SplitKeepsFormulasPerTypeAndMode) {
  Drive<CSplitDlg>(0, [](HWND dlg) {
    EXPECT_TRUE(Shown(dlg, 1008));  // type 1 shows the part count
    Choose(dlg, 1034, 1038, 1035);  // mode 2
    SetDlgItemText(dlg, 1009, "[W]/3");
    Choose(dlg, 1034, 1038, 1036);  // mode 3
    EXPECT_EQ(Text(dlg, 1009), "1");
    EXPECT_EQ(Text(dlg, 2326), AfxLoadText(18365));
    EXPECT_FALSE(Usable(dlg, 1041));  // the move direction only in mode 1
    Choose(dlg, 1034, 1038, 1035);
    EXPECT_EQ(Text(dlg, 1009), "[W]/3");
    Choose(dlg, 1032, 1033, 1033);  // given parts: no count
    EXPECT_FALSE(Shown(dlg, 1008));
    Choose(dlg, 1034, 1038, 1038);  // mode 5: both formulas
    EXPECT_TRUE(Shown(dlg, 1010));
    Click(GetDlgItem(dlg, IDOK));
  });
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(FileBytes("11227").data()) + 4 + 26 + 64), "[W]/3");
  Drive<CSplit2Dlg>(0, [](HWND dlg) {
    EXPECT_FALSE(Shown(dlg, 1009));  // modes 1 and 6 have no formula
    Choose(dlg, 1034, 1039, 1036);
    EXPECT_TRUE(Shown(dlg, 1009));
    EXPECT_FALSE(Shown(dlg, 1010));
    SetDlgItemText(dlg, 1009, "4");
    Click(GetDlgItem(dlg, IDCANCEL));  // Cancel keeps what was typed
  });
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(FileBytes("11251").data()) + 4 + 2 + 2 * 64), "4");
}

TEST_F(ToolDialogTest, NotchSetsSwitchOffAndCancelKeepsTheLastChoice) {
  Drive<CNotchDlg>(1, [](HWND dlg) {
    EXPECT_FALSE(Shown(dlg, 1032));  // the options only in mode 3
    EXPECT_EQ(Text(dlg, 1008), "1");
    EXPECT_EQ(Text(dlg, 1009), "0.5");
    Click(GetDlgItem(dlg, 2031));  // set 2 off
    EXPECT_FALSE(Usable(dlg, 1010));
    EXPECT_FALSE(Usable(dlg, 1229));
    EXPECT_TRUE(Usable(dlg, 1008));
    Click(GetDlgItem(dlg, 1227));  // set 1: the V cut
    SetDlgItemText(dlg, 1008, "3");  // typed, then cancelled without another click
    Click(GetDlgItem(dlg, IDCANCEL));
  });
  const std::vector<uint8_t> b = FileBytes("11805");
  EXPECT_EQ(b[4 + 2], 0);  // set 2 off
  EXPECT_EQ(b[4 + 4], 2);  // set 1 shape
  float size = 0;
  std::memcpy(&size, b.data() + 4 + 8, 4);
  EXPECT_FLOAT_EQ(size, 1.0f);  // the typed 3 was not taken
  EXPECT_EQ(b[4 + 26], kExitCancel);
  Drive<CNotchDlg>(3, [](HWND dlg) {
    EXPECT_TRUE(Shown(dlg, 1032));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1032), BST_CHECKED);
    Click(GetDlgItem(dlg, IDCANCEL));
  });
}

TEST_F(ToolDialogTest, SeamCornerShowsTheFieldsOfTheTypeAndNamesTheTypeUnderThePointer) {
  g_unitSetting.SetUnit(kUnitMM);
  Drive<CSeamCornerDlg>(1, [](HWND dlg) {
    EXPECT_FALSE(Shown(dlg, 595));  // type 1: no value
    Click(GetDlgItem(dlg, 2364));   // type 5: an angle, not converted
    EXPECT_TRUE(Shown(dlg, 595));
    EXPECT_EQ(Text(dlg, 595), "90");
    Click(GetDlgItem(dlg, 2361));  // type 2: 1 cm in millimetres
    EXPECT_EQ(Text(dlg, 595), "10");
    Click(GetDlgItem(dlg, 2367));  // type 8: a second value at the shared slot
    SetDlgItemText(dlg, 596, "25");
    Click(GetDlgItem(dlg, 2368));  // type 9 shows the same second value
    EXPECT_EQ(Text(dlg, 596), "25");
    Click(GetDlgItem(dlg, 2371));  // type 12: the option box
    EXPECT_TRUE(Shown(dlg, 2029));
    EXPECT_FALSE(Shown(dlg, 596));
    // The pointer over the fourth picture names its type; over the dialog, the
    // caption is the dialog's own again.
    SendMessage(dlg, WM_SETCURSOR, reinterpret_cast<WPARAM>(GetDlgItem(dlg, 2363)), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetWindowTextString(dlg), AfxLoadText(18401) + " : " + AfxLoadText(18424));
    SendMessage(dlg, WM_SETCURSOR, reinterpret_cast<WPARAM>(dlg), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetWindowTextString(dlg), AfxLoadText(18401));
    Click(GetDlgItem(dlg, IDCANCEL));  // Cancel keeps the typed values
  });
  const std::vector<uint8_t> b = FileBytes("11801");
  float second = 0;
  std::memcpy(&second, b.data() + 4 + 2, 4);
  EXPECT_FLOAT_EQ(second, 2.5f);
  EXPECT_EQ(b[4], 12);
}

TEST_F(ToolDialogTest, VariablePointShowsItsTextsByKindAndEmptiesAnUnusedRatio) {
  Drive<CVariablePointDlg>(0, [](HWND dlg) {
    EXPECT_TRUE(Shown(dlg, 1009));
    EXPECT_FALSE(Usable(dlg, 1035));  // the line kind only for points on a line
    EXPECT_EQ(Text(dlg, 2274), AfxLoadText(44));  // not nested
    Choose(dlg, 1032, 1034, 1033);
    EXPECT_FALSE(Shown(dlg, 1009));
    Choose(dlg, 1035, 1037, 1037);  // distance and ratio
    EXPECT_TRUE(Shown(dlg, 1009));
    SetDlgItemText(dlg, 1009, "0.5");
    Choose(dlg, 1035, 1037, 1035);
    Click(GetDlgItem(dlg, IDOK));
  });
  const std::vector<uint8_t> b = FileBytes("12901");
  EXPECT_EQ(b[4 + 2], 1);
  EXPECT_EQ(b[4 + 516], 0);  // the ratio emptied
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()) + 4 + 132), "1.0");
}

TEST_F(ToolDialogTest, LengthModifyCancelKeepsTheChoicesAsOpenedAndTheSwitchedFormulas) {
  Drive<CLengthModifyDlg>(0, [](HWND dlg) {
    EXPECT_FALSE(Shown(dlg, 1101));  // mode 0: no choices
    SetDlgItemText(dlg, 2303, "[W]");
    SetDlgItemText(dlg, 2308, "2");
    Choose(dlg, 2301, 2302, 2302);
    EXPECT_FALSE(Shown(dlg, 2308));
    EXPECT_TRUE(Shown(dlg, 1101));
    EXPECT_FALSE(Shown(dlg, 1106));
    Choose(dlg, 1101, 1103, 1103);  // the sub-choices only with the third choice
    EXPECT_TRUE(Shown(dlg, 1106));
    Click(GetDlgItem(dlg, IDCANCEL));
  });
  const std::vector<uint8_t> b = FileBytes("10808");
  EXPECT_EQ(b[4 + 0], 0);  // mode and choices as opened
  EXPECT_EQ(b[4 + 2], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()) + 4 + 6), "[W]");  // stored by the switch
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()) + 4 + 86), "2");
  EXPECT_EQ(b[4 + 326], kExitCancel);
}

// The relation dialog opens on a new file with the first radio of every group; OK
// keeps every choice. A click in the first or third group keeps the choices as they
// then stand, and Cancel writes those, not what was chosen after the click.
TEST_F(ToolDialogTest, SleeveArmholeChoicesKeptByOkAndByTheLastClickOnCancel) {
  struct Row {
    const char* name;
    int button;
    int16_t want[4];  // the words at 0, 2, 4 and 6
  };
  // Each run chooses the second radio of group 2 (2355), then clicks 2352 in group 1,
  // then chooses 1033 in group 4 and 2358 in group 3 without a click.
  const Row rows[] = {{"OK", IDOK, {1, 1, 1, 1}}, {"Cancel", IDCANCEL, {1, 1, 0, 0}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::remove(ToolRecordPath("10823").c_str());
    Drive<CSleeveArmholeDlg>(0, [&](HWND dlg) {
      for (int id : {2351, 2354, 2357, 1032}) EXPECT_EQ(IsDlgButtonChecked(dlg, id), BST_CHECKED) << id;
      CheckRadioButton(dlg, 2354, 2355, 2355);
      Choose(dlg, 2351, 2352, 2352);
      CheckRadioButton(dlg, 1032, 1033, 1033);
      CheckRadioButton(dlg, 2357, 2358, 2358);
      Click(GetDlgItem(dlg, row.button));
    });
    const std::vector<uint8_t> b = FileBytes("10823");
    ASSERT_EQ(b.size(), 14u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b[4 + 2 * i], row.want[i]) << "word " << 2 * i;
    EXPECT_EQ(b[4 + 8], row.button == IDOK ? kExitOk : kExitCancel);
  }
  // The next opening shows the file as the last run left it.
  Drive<CSleeveArmholeDlg>(0, [](HWND dlg) {
    for (int id : {2352, 2355, 2357, 1032}) EXPECT_EQ(IsDlgButtonChecked(dlg, id), BST_CHECKED) << id;
    Click(GetDlgItem(dlg, IDCANCEL));
  });
}
