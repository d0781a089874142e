// The text dialog: first use and the leader's preset alignments, Cancel keeping what
// was typed, OK clearing the design view's factor and angle (mode 1); the replace
// mode's empty edits and its delete kind (mode 3); and the modify mode run by the
// command driver over a pattern with texts: one text edited whole with its added
// angle folded in, two texts changed only where a switch applies, picks without a
// text ending the command.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "base/RecordLayout.h"
#include "base/UnitSetting.h"
#include "commands/SymbolBranchPort.h"
#include "dialogs/library/TextInputDlg.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "dialogs/library/tests/PieceSquares.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "tools/text/MarkTool.h"
#include "tools/text/TextTool.h"

using uitest::Click;
using uitest::DialogScript;
using D = CTextInputDlg;

namespace {

void TypeInto(HWND dlg, int id, const char* text) {
  HWND edit = GetDlgItem(dlg, id);
  SetWindowText(edit, "");
  Click(edit);
  uitest::Type(text);
}
bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
bool Shown(HWND dlg, int id) { return (GetWindowLong(GetDlgItem(dlg, id), GWL_STYLE) & WS_VISIBLE) != 0; }
bool On(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }
std::string Caption(HWND dlg) {
  char c[128] = {};
  GetWindowText(dlg, c, sizeof c);
  return c;
}

class TextInputDlgTest : public libtest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    AfxSetTextSource(&libtest::TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    m_unit = g_unitSetting.GetUnit();
    g_unitSetting.SetUnit(kUnitCM);
    for (const char* n : {"11001", "11004", "11005"}) std::remove(ToolRecordPath(n).c_str());
  }
  void TearDown() override {
    g_unitSetting.SetUnit(m_unit);
    MessageBoxHook::Reset();
  }
  void Run(int mode, int button, const std::function<void(HWND)>& step = {}) {
    DialogScript script;
    script.Then([&](HWND dlg) {
      if (step) step(dlg);
      Click(GetDlgItem(dlg, button));
    });
    D d;
    d.m_mode = mode;
    d.DoModal();
    EXPECT_TRUE(script.Done());
  }
  static CToolRecord Stored(const char* name) {
    CToolRecord r(D::kRecordSize);
    EXPECT_TRUE(r.Read(name)) << name;
    return r;
  }
  int m_unit = 0;
};

TEST_F(TextInputDlgTest, InputStartsInTheMiddleAndTheLeaderPresetsItsAlignments) {
  Run(D::kModeInput, IDCANCEL, [](HWND dlg) {
    EXPECT_EQ(Caption(dlg), "Text Input");
    EXPECT_TRUE(Checked(dlg, 2317));
    EXPECT_TRUE(Checked(dlg, 2323));
    EXPECT_EQ(uitest::Text(dlg, 2330), "1");
    EXPECT_FALSE(Shown(dlg, 2321));
    EXPECT_FALSE(Shown(dlg, 2029));
    CheckRadioButton(dlg, 2309, 2311, 2311);
    Click(GetDlgItem(dlg, 2311));
    EXPECT_TRUE(Checked(dlg, 2316)) << "first alignment: its first choice";
    EXPECT_TRUE(Checked(dlg, 2324)) << "second alignment: its last choice";
    TypeInto(dlg, 2307, "FRONT");
    TypeInto(dlg, 2330, "2.5");
    TypeInto(dlg, 2331, "30");
  });
  // Cancel keeps what was typed, with 8; the next run shows it.
  CToolRecord r = Stored("11001");
  EXPECT_EQ(r.ExitFlag(), kExitCancel);
  EXPECT_EQ(r.Word(D::kKind), 2);
  EXPECT_EQ(r.Text(D::kBlock + D::kText, 256), "FRONT");
  EXPECT_FLOAT_EQ(r.Float(D::kBlock + D::kHeight), 2.5f);
  EXPECT_FLOAT_EQ(r.Float(D::kBlock + D::kAngle), 30.0f);
  EXPECT_EQ(r.Word(D::kBlock + D::kAlign1), 1);
  EXPECT_EQ(r.Word(D::kBlock + D::kAlign2), 3);
  // OK clears the height factor and angle the design view left.
  r.SetFloat(D::kFactor, 1.21f);
  r.SetFloat(D::kAngleFromMouse, 45.0f);
  ASSERT_TRUE(r.Write("11001"));
  Run(D::kModeInput, IDOK, [](HWND dlg) {
    EXPECT_EQ(uitest::Text(dlg, 2307), "FRONT");
    EXPECT_TRUE(Checked(dlg, 2311));
  });
  r = Stored("11001");
  EXPECT_EQ(r.ExitFlag(), kExitOk);
  EXPECT_EQ(r.Float(D::kFactor), 0.0f);
  EXPECT_EQ(r.Float(D::kAngleFromMouse), 0.0f);
  EXPECT_EQ(r.Text(D::kBlock + D::kText, 256), "FRONT");
}

TEST_F(TextInputDlgTest, ReplaceOpensEmptyAndItsDeleteKindNeedsNoReplacement) {
  Run(D::kModeReplace, IDOK, [](HWND dlg) {
    EXPECT_EQ(Caption(dlg), "Replace Text");
    EXPECT_FALSE(Shown(dlg, 2311));
    EXPECT_FALSE(Shown(dlg, 2330));
    TypeInto(dlg, 2307, "Front");
    TypeInto(dlg, 2321, "Back");
  });
  CToolRecord r = Stored("11005");
  EXPECT_EQ(r.Word(D::kKind), 0);
  EXPECT_EQ(r.Text(D::kFind, 256), "Front");
  EXPECT_EQ(r.Text(D::kReplacement, 256), "Back");
  Run(D::kModeReplace, IDOK, [](HWND dlg) {
    EXPECT_EQ(uitest::Text(dlg, 2307), "") << "each run starts empty";
    EXPECT_EQ(uitest::Text(dlg, 2321), "");
    CheckRadioButton(dlg, 2309, 2310, 2310);
    Click(GetDlgItem(dlg, 2310));
    EXPECT_FALSE(On(dlg, 2321));
    EXPECT_EQ(Caption(dlg), "Delete Text");
    TypeInto(dlg, 2307, "Draft");
  });
  r = Stored("11005");
  EXPECT_EQ(r.Word(D::kKind), 1);
  EXPECT_EQ(r.Text(D::kFind, 256), "Draft");
}

class TextModifyTest : public TextInputDlgTest {
 protected:
  void SetUp() override {
    TextInputDlgTest::SetUp();
    ASSERT_TRUE(squares.Open());
    squares.groups.Tools().text = &g_textTool;
    squares.groups.Tools().mark = &g_markTool;
  }
  void TearDown() override {
    squares.Close();
    TextInputDlgTest::TearDown();
  }
  // Text k at (20k, 5) on layer 2: its text, height and angles.
  void Text(int k, const char* text, float height, float angle, float added) {
    std::vector<uint8_t> rec(TextRec::kSize, 0);
    RecSetI16(rec.data(), TextRec::kHAlign, 2);
    RecSetI16(rec.data(), TextRec::kVAlign, 2);
    RecSetF32(rec.data(), TextRec::kHeight, height);
    RecSetF32(rec.data(), TextRec::kAngle, angle);
    RecSetF32(rec.data(), TextRec::kAngle2, added);
    std::memcpy(rec.data() + TextRec::kText, text, std::strlen(text));
    const float at[2] = {20.0f * static_cast<float>(k), 5};
    CShape shape;
    ASSERT_EQ(shape.SetGeometry(kGeomText, at, rec.data()), 0);
    squares.data.Place(50 + k, squares.piece, 2, shape);
  }
  std::vector<uint8_t> Block(int k) {
    CShape shape;
    if (squares.driver->Controller().GetModel()->GetElement(PackElementId(50 + k, squares.piece, 0), shape) == 0) return {};
    const auto* p = static_cast<const uint8_t*>(shape.GetGeomDataPtr());
    return p ? std::vector<uint8_t>(p, p + TextRec::kSize) : std::vector<uint8_t>{};
  }
  static float FloatOf(const std::vector<uint8_t>& b, size_t at) {
    float f = 0;
    if (at + 4 <= b.size()) std::memcpy(&f, b.data() + at, 4);
    return f;
  }
  // 11004 with the texts at `picked` picked; `answer` runs in the dialog.
  void Modify(const std::vector<int>& picked, int button, const std::function<void(HWND)>& answer) {
    DialogScript script;
    script.Then([&](HWND dlg) {
      answer(dlg);
      if (IsWindow(dlg)) Click(GetDlgItem(dlg, button));
    });
    auto& driver = squares.driver;
    driver->Start(11004);
    for (int k : picked) driver->Click(20.0f * static_cast<float>(k), 5);
    driver->RightClick(0, 5);
    driver->RightClick(0, 5);
    driver->EndCommands();
    EXPECT_TRUE(script.Done());
  }
  PieceSquares squares;
};

TEST_F(TextModifyTest, OneTextIsEditedWholeWithItsAddedAngleFoldedIn) {
  Text(0, "Front", 1.5f, 10, 5);
  squares.Commit();
  Modify({0}, IDOK, [](HWND dlg) {
    EXPECT_EQ(Caption(dlg), "Modify Text");
    EXPECT_EQ(uitest::Text(dlg, 2307), "Front");
    EXPECT_EQ(uitest::Text(dlg, 2331), "15");
    EXPECT_TRUE(On(dlg, 2307));
    EXPECT_FALSE(Shown(dlg, 2032));
    TypeInto(dlg, 2307, "Back");
  });
  const CToolRecord r = Stored("11004");
  EXPECT_EQ(r.Word(D::kPickCount), 1);
  EXPECT_FLOAT_EQ(r.Float(D::kPicked + D::kAngle), 15.0f);
  EXPECT_FLOAT_EQ(r.Float(D::kPicked + D::kAddedAngle), 0.0f);
  EXPECT_EQ(r.Text(D::kPicked + D::kText, 256), "Back");
  // The command applied it to the text.
  const std::vector<uint8_t> b = Block(0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + TextRec::kText)), "Back");
}

TEST_F(TextModifyTest, TwoTextsTakeOnlyWhatASwitchApplies) {
  Text(0, "Front", 1.5f, 10, 5);
  Text(1, "Back", 2.0f, 20, 0);
  squares.Commit();
  Modify({0, 1}, IDOK, [](HWND dlg) {
    EXPECT_FALSE(On(dlg, 2307)) << "texts stay per text";
    for (int id = 2029; id <= 2033; ++id) EXPECT_TRUE(Shown(dlg, id)) << id;
    EXPECT_FALSE(On(dlg, 2330));
    Click(GetDlgItem(dlg, 2032));
    EXPECT_TRUE(Checked(dlg, 2032));
    EXPECT_TRUE(On(dlg, 2330));
    EXPECT_FALSE(On(dlg, 2331));
    TypeInto(dlg, 2330, "3");
  });
  const CToolRecord r = Stored("11004");
  ASSERT_EQ(r.Word(D::kPickCount), 2);
  const float angles[] = {10, 20}, added[] = {5, 0};
  const char* texts[] = {"Front", "Back"};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const size_t at = D::kPicked + D::kBlockSize * static_cast<size_t>(k);
    EXPECT_FLOAT_EQ(r.Float(at + D::kHeight), 3.0f);
    EXPECT_FLOAT_EQ(r.Float(at + D::kAngle), angles[k]);
    EXPECT_FLOAT_EQ(r.Float(at + D::kAddedAngle), added[k]);
    EXPECT_EQ(r.Text(at + D::kText, 256), texts[k]);
    EXPECT_FLOAT_EQ(FloatOf(Block(k), TextRec::kHeight), 3.0f);
  }
}

TEST_F(TextModifyTest, PicksWithoutATextEndTheCommandWithTheMessage) {
  squares.Square(0, "P");
  squares.Commit();
  MessageBoxHook::PushAnswer(IDOK);
  DialogScript script;
  script.Then([](HWND) {});
  auto& driver = squares.driver;
  driver->Start(11004);
  driver->Click(4, 0);
  driver->RightClick(4, 0);
  driver->EndCommands();
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(std::string(MessageBoxHook::LastText().GetString()), "None of the picked elements is a text.");
  EXPECT_EQ(Stored("11004").ExitFlag(), kExitCancel);
}

}  // namespace
