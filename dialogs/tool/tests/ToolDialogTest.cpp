// The tool dialog convention over every dialog of the folder: the record file after
// OK and Cancel (4 + N bytes, the float size first, the exit flag last), first-use
// defaults, and the exit flag the design controller reads back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "base/ArcChords.h"
#include "dialogs/tool/AlignDlg.h"
#include "dialogs/tool/AmountDlgs.h"
#include "dialogs/tool/ColourDlgs.h"
#include "dialogs/tool/DartDlgs.h"
#include "dialogs/tool/LengthDlgs.h"
#include "dialogs/tool/MaterialDlg.h"
#include "dialogs/tool/NotchDlgs.h"
#include "dialogs/tool/SleeveArmholeDlg.h"
#include "dialogs/tool/VariablePointDlg.h"
#include "dialogs/tool/tests/ToolDialogKit.h"
#include "studio/StudioController.h"

using namespace tooltest;
using uitest::Click;
using uitest::DialogScript;
using uitest::Text;

namespace {

float FloatAt(const std::vector<uint8_t>& b, size_t at) {
  float f = 0;
  if (at + 4 <= b.size()) std::memcpy(&f, b.data() + at, 4);
  return f;
}
int16_t WordAt(const std::vector<uint8_t>& b, size_t at) {
  return at + 2 <= b.size() ? static_cast<int16_t>(b[at] | (b[at + 1] << 8)) : 0;
}
std::string TextAt(const std::vector<uint8_t>& b, size_t at) {
  return at < b.size() ? std::string(reinterpret_cast<const char*>(b.data() + at)) : "";
}

// Runs a dialog, pressing `button` once it shows.
template <class D>
void RunDialog(int32_t mode, int button, std::function<void(HWND)> before = {}) {
  DialogScript script;
  script.Then([&](HWND dlg) {
    if (before) before(dlg);
    Click(GetDlgItem(dlg, button));
  });
  D d;
  d.m_mode = mode;
  d.DoModal();
  EXPECT_TRUE(script.Done());
}

// A first-use value of a record, at its offset in the file (after the 4-byte size).
struct Field {
  size_t offset;
  char kind;  // 'w' word, 'f' float, 't' text
  float number;
  const char* text;
};

struct Row {
  const char* name;
  void (*run)(int button);
  const char* file;
  size_t recordSize;
  std::vector<Field> defaults;
};

template <class D, int32_t M = 0>
void RunOf(int button) {
  RunDialog<D>(M, button);
}

}  // namespace

TEST_F(ToolDialogTest, OkAndCancelWriteTheRecordWithItsSizeAndExitFlag) {
  const Row rows[] = {
      {"pleat", &RunOf<CPleatDlg, 1>, "11201", 418,
       {{0, 'w', 1, nullptr}, {2, 'w', 1, nullptr}, {4, 't', 0, "1"}, {132, 't', 0, ""}, {392, 'w', 2, nullptr},
        {396, 'f', 10, nullptr}, {400, 'f', 1, nullptr}, {406, 'f', 0.8f, nullptr}, {410, 'f', 0.4f, nullptr}}},
      {"dart 11206", &RunOf<CDartDlg, 1>, "11206", 310,
       {{0, 'w', 1, nullptr}, {2, 'w', 1, nullptr}, {12, 'w', 2, nullptr}, {18, 't', 0, "2"}, {146, 't', 0, "5"}, {276, 'f', 1, nullptr}}},
      {"dart 11250", &RunOf<CDartDlg, 3>, "11250", 310, {{10, 'w', 1, nullptr}, {274, 'w', 0, nullptr}}},
      {"split", &RunOf<CSplitDlg>, "11227", 1308, {{0, 'w', 1, nullptr}, {6, 'w', 2, nullptr}, {26, 't', 0, "1"}, {666, 't', 0, "1"}}},
      {"split 2", &RunOf<CSplit2Dlg>, "11251", 792, {{0, 'w', 1, nullptr}, {2, 't', 0, "1"}, {322, 't', 0, ""}}},
      {"notch 11805", &RunOf<CNotchDlg, 1>, "11805", 28,
       {{0, 'w', 1, nullptr}, {2, 'w', 1, nullptr}, {8, 'f', 1, nullptr}, {16, 'f', 0.5f, nullptr}}},
      {"notch 11611", &RunOf<CNotchDlg, 3>, "11611", 28, {{24, 'w', 0, nullptr}}},
      {"seam corner 11801", &RunOf<CSeamCornerDlg, 1>, "11801", 86, {{0, 'w', 1, nullptr}, {18, 'f', 90, nullptr}, {6, 'f', 1, nullptr}}},
      {"seam corner 11803", &RunOf<CSeamCornerDlg, 2>, "11803", 86, {{0, 'w', 1, nullptr}}},
      {"select notch", &RunOf<CSelectNotchDlg>, "11804", 12, {{2, 'f', 1, nullptr}, {6, 'f', 0.2f, nullptr}}},
      {"drawing tool", &RunOf<CDrawOptionsDlg>, "10229", 794, {{0, 't', 0, ""}, {768, 'f', 0, nullptr}}},
      {"trapezoid", &RunOf<CTrapezoidDlg>, "10226", 386, {{0, 't', 0, "10"}, {128, 't', 0, "20"}, {256, 't', 0, "10"}}},
      {"rotate and move", &RunOf<CRotateMoveDlg>, "10405", 16, {{0, 'w', 0, nullptr}, {2, 'f', 0, nullptr}}},
      {"length modify", &RunOf<CLengthModifyDlg>, "10808", 328, {{0, 'w', 0, nullptr}, {6, 't', 0, ""}}},
      {"horizontal correction", &RunOf<CHorzCorrectionDlg>, "10836", 4, {{0, 'w', 1, nullptr}}},
      {"scale 10824", &RunOf<CScaleDlg, 1>, "10824", 108, {{2, 'f', 5, nullptr}, {38, 'f', 5, nullptr}}},
      {"scale 16085", &RunOf<CScaleDlg, 2>, "16085", 108, {{22, 'f', 5, nullptr}}},
      {"scale 16091", &RunOf<CScaleDlg, 3>, "16091", 108, {{2, 'f', 5, nullptr}}},
      {"variable point", &RunOf<CVariablePointDlg>, "12901", 774, {{4, 't', 0, "1.0"}, {644, 't', 0, "1.0"}}},
      {"step choice", &RunOf<CStepChoiceDlg>, "12806", 8, {{0, 'w', 1, nullptr}, {2, 'w', 1, nullptr}, {4, 'w', 0, nullptr}}},
      {"sleeve cap and armhole", &RunOf<CSleeveArmholeDlg>, "10823", 10,
       {{0, 'w', 0, nullptr}, {2, 'w', 0, nullptr}, {4, 'w', 0, nullptr}, {6, 'w', 0, nullptr}}},
  };
  for (const Row& row : rows) {
    for (int button : {IDOK, IDCANCEL}) {
      SCOPED_TRACE(std::string(row.name) + (button == IDOK ? " OK" : " Cancel"));
      std::remove(ToolRecordPath(row.file).c_str());
      row.run(button);
      const std::vector<uint8_t> b = FileBytes(row.file);
      ASSERT_EQ(b.size(), 4 + row.recordSize);
      EXPECT_EQ(FloatAt(b, 0), static_cast<float>(row.recordSize));
      EXPECT_EQ(WordAt(b, 4 + row.recordSize - 2), button == IDOK ? kExitOk : kExitCancel);
      // First use: both buttons keep the defaults (a Cancel that wrote zeros would
      // make the next opening show zeros).
      for (const Field& f : row.defaults) {
        SCOPED_TRACE("offset " + std::to_string(f.offset));
        if (f.kind == 'w') {
          EXPECT_EQ(WordAt(b, 4 + f.offset), static_cast<int16_t>(f.number));
        } else if (f.kind == 'f') {
          EXPECT_FLOAT_EQ(FloatAt(b, 4 + f.offset), f.number);
        } else if (f.kind == 't') {
          EXPECT_EQ(TextAt(b, 4 + f.offset), f.text);
        }
      }
      // What the controller answers for the step's dialog number.
      const int16_t number = static_cast<int16_t>(std::stoi(row.file));
      EXPECT_EQ(g_designController.GetDialogResult(number, 0), button == IDOK ? kExitOk : kExitCancel);
    }
  }
}

TEST_F(ToolDialogTest, TheControllerAnswersMissingFilesAndPanels) {
  // A missing record ends the command; so does a missing line-type record (a record
  // never written is no choice of the user's); a panel of the frame always goes on.
  for (int16_t number : {10226, 11201, 12215}) {
    SCOPED_TRACE(number);
    std::remove(ToolRecordPath(std::to_string(number).c_str()).c_str());
    EXPECT_EQ(g_designController.GetDialogResult(number, 0), kExitCancel);
  }
  for (int16_t number : {-14806, -14303, -12407}) EXPECT_EQ(g_designController.GetDialogResult(number, 0), kExitOk);
}

TEST_F(ToolDialogTest, TheFactoryMakesEachRegisteredDialog) {
  for (int16_t number : {11201, 11206, 11227, 11251, 11805, 11801, 11804, 10229, 10226, 10405, 14820, 10808, 10836,
                         10824, 12901, 12201, 12806, 10823}) {
    SCOPED_TRACE(number);
    EXPECT_NE(g_designController.CreateStepDialog(number), nullptr);
  }
  // A number not in the factory table makes nothing.
  EXPECT_EQ(g_designController.CreateStepDialog(11202), nullptr);
}

TEST_F(ToolDialogTest, DrawingToolCancelEndsTheCommandAndKeepsTheOldValues) {
  RunDialog<CDrawOptionsDlg>(0, IDOK, [](HWND dlg) {
    SetDlgItemText(dlg, 1008, "2.5");
    CheckRadioButton(dlg, 1032, 1033, 1033);
    CheckDlgButton(dlg, 2029, BST_CHECKED);
  });
  std::vector<uint8_t> b = FileBytes("10229");
  EXPECT_FLOAT_EQ(FloatAt(b, 4 + 768), 270.0f);  // orientation 1 with the flip
  RunDialog<CDrawOptionsDlg>(0, IDCANCEL, [](HWND dlg) { SetDlgItemText(dlg, 1008, "7"); });
  b = FileBytes("10229");
  EXPECT_EQ(TextAt(b, 4), "2.5");
  // Cancel is a cancel: the command must not go on with what the user turned down.
  EXPECT_EQ(WordAt(b, 4 + 792), kExitCancel);
}

TEST_F(ToolDialogTest, LengthModifyModeSwitchKeepsEachModesFormulas) {
  RunDialog<CLengthModifyDlg>(0, IDOK, [](HWND dlg) {
    SetDlgItemText(dlg, 2303, "[W]/2");
    SetDlgItemText(dlg, 2308, "3");
    Click(GetDlgItem(dlg, 2302));
    SetDlgItemText(dlg, 2303, "5");
    Click(GetDlgItem(dlg, 2301));
    // Back in mode 0 the edits show mode 0's formulas again.
    EXPECT_EQ(Text(dlg, 2303), "[W]/2");
    EXPECT_EQ(Text(dlg, 2308), "3");
  });
  const std::vector<uint8_t> b = FileBytes("10808");
  EXPECT_EQ(TextAt(b, 4 + 6), "[W]/2");
  EXPECT_EQ(TextAt(b, 4 + 86), "3");
  EXPECT_EQ(TextAt(b, 4 + 166), "5");
}

TEST_F(ToolDialogTest, ScaleOptionKeepsTheRowsValues) {
  RunDialog<CScaleDlg>(2, IDOK, [](HWND dlg) {
    SetDlgItemText(dlg, 2348, "3");
    SetDlgItemText(dlg, 2350, "4");
    Click(GetDlgItem(dlg, 2029));  // the option on: the edits empty
    EXPECT_EQ(Text(dlg, 2348), "");
  });
  const std::vector<uint8_t> b = FileBytes("16085");
  EXPECT_EQ(WordAt(b, 4 + 42), 1);
  EXPECT_FLOAT_EQ(FloatAt(b, 4 + 2), 3.0f);
  EXPECT_FLOAT_EQ(FloatAt(b, 4 + 22), 4.0f);
}

TEST_F(ToolDialogTest, RotateMoveKeepsAValuePerKindInCentimetres) {
  g_unitSetting.SetUnit(kUnitMM);
  RunDialog<CRotateMoveDlg>(0, IDOK, [](HWND dlg) {
    SetDlgItemText(dlg, 1008, "50");
    Click(GetDlgItem(dlg, 1033));
    SetDlgItemText(dlg, 1008, "30");
    Click(GetDlgItem(dlg, 1032));
    EXPECT_EQ(Text(dlg, 1008), "50");
  });
  const std::vector<uint8_t> b = FileBytes("10405");
  EXPECT_EQ(WordAt(b, 4), 0);
  EXPECT_FLOAT_EQ(FloatAt(b, 4 + 2), 5.0f);   // 50 mm
  EXPECT_FLOAT_EQ(FloatAt(b, 4 + 6), 30.0f);  // an angle is stored as typed
}

TEST_F(ToolDialogTest, ChordAngleRefusesAChordLongerThanTheDiameter) {
  float a = -1;
  EXPECT_TRUE(ChordAngle(2, 2, &a));
  EXPECT_NEAR(a, 60.0f, 1e-4);
  for (const auto& [l, r] : {std::pair{5.0f, 2.0f}, std::pair{1.0f, 0.0f}}) {
    float untouched = 7;
    EXPECT_FALSE(ChordAngle(l, r, &untouched));
    EXPECT_EQ(untouched, 7);
  }
}

TEST_F(ToolDialogTest, MoveAmountEditsAreLimitedAndCancelWritesIdZero) {
  ASSERT_TRUE(CMoveAmountDlg::WriteFile("1.5", "", 42));
  DialogScript script;
  script.Then([](HWND dlg) {
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, 1008)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, 1009)));  // the entry has no Y amount
    EXPECT_EQ(SendMessage(GetDlgItem(dlg, 1008), EM_GETLIMITTEXT, 0, 0), 79);
    Click(GetDlgItem(dlg, IDCANCEL));
  });
  CMoveAmountDlg d;
  d.DoModal();
  std::string x, y;
  int32_t id = -1;
  ASSERT_TRUE(CMoveAmountDlg::ReadFile(&x, &y, &id));
  EXPECT_EQ(id, 0);
  EXPECT_EQ(g_designController.GetDialogResult(14820, 0), kExitCancel);
}

// The alignment keeps its exit flag first: OK stores what is chosen, Cancel the
// choices stored before (both 0 when none were), whatever was clicked.
TEST_F(ToolDialogTest, AlignmentStoresItsChoicesAfterOkAndKeepsTheStoredOnesOnCancel) {
  auto intAt = [](const std::vector<uint8_t>& b, size_t at) {
    int32_t v = -1;
    if (at + 4 <= b.size()) std::memcpy(&v, b.data() + at, 4);
    return v;
  };
  struct Row {
    const char* what;
    bool stored;  // a file with direction and reference before
    int button;
    int16_t exit;
    int32_t kind, reference;
  };
  const Row rows[] = {
      {"first use, OK", false, IDOK, kExitOk, 1, 1},
      {"first use, Cancel", false, IDCANCEL, kExitCancel, 0, 0},
      {"stored, OK", true, IDOK, kExitOk, 1, 1},
      {"stored, Cancel", true, IDCANCEL, kExitCancel, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::remove(ToolRecordPath("14301").c_str());
    if (row.stored) {
      CToolRecord r(CAlignDlg::kRecordSize);
      r.SetInt(CAlignDlg::kKind, 1);
      r.SetInt(CAlignDlg::kReference, 1);
      ASSERT_TRUE(r.Write("14301"));
    }
    RunDialog<CAlignDlg>(0, row.button, [&](HWND dlg) {
      EXPECT_EQ(IsDlgButtonChecked(dlg, row.stored ? 1033 : 1032), BST_CHECKED);
      EXPECT_EQ(IsDlgButtonChecked(dlg, row.stored ? 1035 : 1034), BST_CHECKED);
      // The direction and the reference chosen (again, for a stored pair).
      Click(GetDlgItem(dlg, 1033));
      Click(GetDlgItem(dlg, 1035));
    });
    const std::vector<uint8_t> bytes = FileBytes("14301");
    ASSERT_EQ(bytes.size(), 14u);
    EXPECT_EQ(FloatAt(bytes, 0), 10.0f);
    EXPECT_EQ(WordAt(bytes, 4), row.exit);
    EXPECT_EQ(intAt(bytes, 6), row.kind);
    EXPECT_EQ(intAt(bytes, 10), row.reference);
    EXPECT_EQ(g_designController.GetDialogResult(14301, 0), row.exit);
  }
  std::remove(ToolRecordPath("14301").c_str());
}

TEST_F(ToolDialogTest, VariablePointConvertsAnOldRecordInTheDisplayUnit) {
  // The 30-byte form: kinds, six floats in centimetres, the flag.
  CToolRecord old(30);
  old.SetWord(2, 0);
  old.SetFloat(4, 2.5f);
  old.SetFloat(16, 1.0f);
  ASSERT_TRUE(old.Write("12901"));
  g_unitSetting.SetUnit(kUnitMM);
  RunDialog<CVariablePointDlg>(0, IDOK, [](HWND dlg) {
    // 2.5 cm shows as 25 mm: the text is read back in the display unit.
    EXPECT_EQ(Text(dlg, 1008), "25");
    EXPECT_EQ(Text(dlg, 1009), "10");
  });
  EXPECT_EQ(FileBytes("12901").size(), 4u + 774u);
}

TEST_F(ToolDialogTest, ColourChangeStoresWhatItShowsChosen) {
  // Untouched OK on a first run gives no colour: the command ends.
  RunDialog<CColourChangeDlg>(0, IDOK);
  EXPECT_EQ(WordAt(FileBytes("12201"), 4 + 2), kExitCancel);
  // A cell clicked, then a click outside every cell: the cell stays chosen and OK
  // stores it.
  RunDialog<CColourChangeDlg>(0, IDOK, [](HWND dlg) {
    auto* d = static_cast<CColourChangeDlg*>(CWnd::FromHandle(dlg));
    Click(GetDlgItem(dlg, CColourChangeDlg::kFirstCell + 2));
    EXPECT_EQ(d->Selected(), 2);
    SendMessage(dlg, WM_LBUTTONUP, 0, MAKELPARAM(300, 300));
    EXPECT_EQ(d->Selected(), 2);
  });
  std::vector<uint8_t> b = FileBytes("12201");
  EXPECT_EQ(WordAt(b, 4), 3);  // red
  EXPECT_EQ(WordAt(b, 4 + 2), kExitOk);
  // The next untouched OK keeps that colour.
  RunDialog<CColourChangeDlg>(0, IDOK);
  b = FileBytes("12201");
  EXPECT_EQ(WordAt(b, 4), 3);
  EXPECT_EQ(WordAt(b, 4 + 2), kExitOk);
}

TEST(TypedLengthTest, NumbersCountInTheDisplayUnitAndNamesKeepTheirValue) {
  // A stand-in evaluator: [W] is 40 cm; the rest is the real number grammar.
  const auto evaluate = [](const std::string& text) {
    std::string t = text;
    for (size_t at; (at = t.find("[W]")) != std::string::npos;) t.replace(at, 3, "40");
    CFormula f;
    return f.Evaluate(nullptr, t.c_str(), static_cast<int>(t.size()));
  };
  struct Case {
    const char* name;
    int unit;
    const char* text;
    float cm;
  };
  static const Case kCases[] = {
      {"product typed in mm", kUnitMM, "3*2", 0.6f},
      {"plain number in mm", kUnitMM, "2.5", 0.25f},
      {"name halved in mm", kUnitMM, "[W]/2", 20.0f},
      {"name plus mm", kUnitMM, "[W]+5", 40.5f},
      {"number in cm", kUnitCM, "3*2", 6.0f},
      {"name halved in inches", kUnitInch, "[W]/2", 20.0f},
      {"empty text", kUnitMM, "", 0.0f},
  };
  CUnitSetting units;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    units.SetUnit(c.unit);
    EXPECT_NEAR(EvaluateTypedLength(c.text, units, evaluate), c.cm, 1e-4);
  }
}

TEST(PickerInsertTest, TheNameGoesInAtTheRememberedSelection) {
  struct Case {
    const char* name;
    const char* text;
    int start, end;
    const char* out;
    int caret;
  };
  static const Case kCases[] = {
      {"caret after a", "a+b", 1, 1, "a[W]+b", 4},
      {"caret at the start", "a+b", 0, 0, "[W]a+b", 3},
      {"caret at the end", "a+b", 3, 3, "a+b[W]", 6},
      {"whole field selected", "a+b", 0, 3, "[W]", 3},
      {"empty field", "", 0, 0, "[W]", 3},
      {"selection beyond the text", "ab", 5, 9, "ab[W]", 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int caret = -1;
    EXPECT_EQ(InsertBracketedName(c.text, c.start, c.end, "W", &caret), c.out);
    EXPECT_EQ(caret, c.caret);
  }
}

TEST_F(ToolDialogTest, MaterialGroupsKeepTheirNamesAndOnlyOkWritesTheSystemTable) {
  // Mode 0, Cancel: the system table is not written.
  {
    DialogScript script;
    script.Then([](HWND dlg) {
      SetDlgItemText(dlg, 1008, "Cotton");
      Click(GetDlgItem(dlg, IDCANCEL));
    });
    CMaterialDlg d;
    d.DoModal();
    EXPECT_TRUE(FileBytes("SysStuff").empty());
  }
  // Mode 0, a name typed in group 1, group 2 shown and back, a long name in group 2.
  {
    DialogScript script;
    script.Then([](HWND dlg) {
      SetDlgItemText(dlg, 1008, "Cotton");
      CheckRadioButton(dlg, 1032, 1036, 1033);
      Click(GetDlgItem(dlg, 1033));
      EXPECT_EQ(Text(dlg, 1008), "");
      SetDlgItemText(dlg, 1009, "A name of more than twenty characters");
      CheckRadioButton(dlg, 1032, 1036, 1032);
      Click(GetDlgItem(dlg, 1032));
      EXPECT_EQ(Text(dlg, 1008), "Cotton");
      Click(GetDlgItem(dlg, IDOK));
    });
    CMaterialDlg d;
    d.m_colours[0][0] = RGB(10, 20, 30);
    d.DoModal();
  }
  const std::vector<uint8_t> b = FileBytes("SysStuff");
  ASSERT_EQ(b.size(), 50u * 21u + 200u);
  EXPECT_EQ(TextAt(b, 0), "Cotton");
  EXPECT_EQ(TextAt(b, 21 * 11), "A name of more than ");  // cut to 20 characters
  CMaterialDlg again;
  ASSERT_TRUE(again.ReadSystemTable());
  EXPECT_STREQ(again.m_names[1][1], "A name of more than ");
  EXPECT_EQ(again.m_colours[0][0], RGB(10, 20, 30));
}

TEST_F(ToolDialogTest, MaterialChoiceListsGroupByGroup) {
  DialogScript script;
  script.Then([](HWND dlg) {
    CheckRadioButton(dlg, 1032, 1036, 1034);
    Click(GetDlgItem(dlg, 1034));  // group 3 first
    CheckDlgButton(dlg, 2431, BST_CHECKED);
    CheckRadioButton(dlg, 1032, 1036, 1032);
    Click(GetDlgItem(dlg, 1032));
    CheckDlgButton(dlg, 2435, BST_CHECKED);
    Click(GetDlgItem(dlg, IDOK));
  });
  CMaterialDlg d;
  d.m_mode = 1;
  std::strcpy(d.m_names[0][4], "Lining");
  std::strcpy(d.m_names[2][0], "Wool");
  d.DoModal();
  ASSERT_EQ(d.m_chosenCount, 2);
  EXPECT_STREQ(d.m_chosenNames[0], "Lining");
  EXPECT_STREQ(d.m_chosenNames[1], "Wool");
  EXPECT_TRUE(FileBytes("SysStuff").empty());  // the pattern's table is the caller's
}
