// The piece attribute dialog: its first-use values and the "do not show again" word
// of the piece commands, what its fields keep through a show and a read (negated
// grain arrows and counts, rows without a value, the length kept while it has no
// definition), and the piece attribute change run through the command driver with
// the dialog made by the program's factory: one piece named, three pieces with only
// the height applied, and picks without a piece ending the command.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "commands/CommandGroups.h"
#include "dialogs/library/PartAttributeDlg.h"
#include "dialogs/library/Registration.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "dialogs/library/tests/PieceSquares.h"
#include "dialogs/tool/ToolDialog.h"
#include "pattern/NamedValues.h"
#include "pattern/Shape.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "testkit/CommandDriver.h"
#include "testkit/PatternSamples.h"
#include "tools/piece/PieceTool.h"

using uitest::Click;
using uitest::DialogScript;
using D = CPartAttributeDlg;

namespace {

// SetWindowText empties the edit first, so the typed text replaces the old value instead of
// joining it. Type takes no window, so the click must come before it to put the focus in this
// edit.
void TypeInto(HWND dlg, int id, const char* text) {
  HWND edit = GetDlgItem(dlg, id);
  SetWindowText(edit, "");
  Click(edit);
  uitest::Type(text);
}

bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
// Reads the control's own style bit. IsWindowVisible would also depend on every parent being
// visible.
bool Shown(HWND dlg, int id) { return (GetWindowLong(GetDlgItem(dlg, id), GWL_STYLE) & WS_VISIBLE) != 0; }
bool On(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }

// The unit and the system words belong to the whole program, so each test gets centimetres and a
// saved copy of the words, and TearDown puts both back whatever the test or the dialog wrote.
class PartAttributeDlgTest : public libtest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    AfxSetTextSource(&libtest::TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    m_unit = g_unitSetting.GetUnit();
    // Expected texts such as "5" and "0.8" hold in centimetres. The tests about millimetres switch
    // the unit again in their own body.
    g_unitSetting.SetUnit(kUnitCM);
    std::memcpy(m_words, g_sysAttr.m_words, sizeof m_words);
  }
  void TearDown() override {
    std::memcpy(g_sysAttr.m_words, m_words, sizeof m_words);
    g_unitSetting.SetUnit(m_unit);
    MessageBoxHook::Reset();
  }
  // The dialog in `mode`, `step` run once it shows, then `button` pressed.
  void Run(int mode, int button, const std::function<void(HWND)>& step = {}) {
    // The script has to be in place before DoModal, which does not return until the dialog closes;
    // the step and the button click run inside that call.
    DialogScript script;
    script.Then([&](HWND dlg) {
      // Calling an empty std::function throws, and `step` is empty by default.
      if (step) step(dlg);
      Click(GetDlgItem(dlg, button));
    });
    D d;
    d.m_mode = mode;
    // The result is not looked at here: tests read how the dialog ended from the exit flag of the
    // stored record.
    d.DoModal();
    EXPECT_TRUE(script.Done());
  }
  // Reads the record back from its file, not from the dialog. The name depends on who ran it:
  // 11246 for the placement mode, 11233 for the making mode, 12207 for the attribute change. A
  // failed read is reported, but the test goes on.
  static CToolRecord Stored(const char* name) {
    CToolRecord r(D::kRecordSize);
    EXPECT_TRUE(r.Read(name)) << name;
    return r;
  }
  int m_unit = 0;
  int16_t m_words[kSysAttrWords] = {};
};

TEST_F(PartAttributeDlgTest, FirstUseShowsTheSystemDefaultsAndTheShowWordFollowsTheBox) {
  g_sysAttr.m_words[10] = 3;  // grain arrows
  g_sysAttr.m_words[11] = 2;  // direction
  g_sysAttr.m_words[12] = 2;  // length definition: a length
  const float height = 0.8f, length = 5.0f;
  // A float fills two of the 16-bit words, so the height takes 13 and 14 and the length starts at
  // 15.
  g_sysAttr.SetValue(&height, 13);
  g_sysAttr.SetValue(&length, 15);
  // Word 0 is the reverse of box 2029: 1 shows the dialog and leaves the box unchecked, 0 skips
  // the dialog.
  g_sysAttr.m_words[0] = 1;
  Run(D::kModePlace, IDOK, [](HWND dlg) {
    // Radio ids are the group's first id plus the stored value: arrow kind 3 is 2361 + 3 = 2364,
    // length definition 2 is 2367 + 2 = 2369.
    EXPECT_TRUE(Checked(dlg, 2364)) << "arrow kind 3";
    EXPECT_TRUE(Checked(dlg, 2373)) << "direction 2";
    EXPECT_TRUE(Checked(dlg, 2369)) << "length definition 2";
    EXPECT_TRUE(Shown(dlg, 1008));
    EXPECT_EQ(uitest::Text(dlg, 1008), "5");
    EXPECT_EQ(uitest::Text(dlg, 1530), "0.8");
    EXPECT_TRUE(Shown(dlg, 2030)) << "the placement's options show in mode 1";
    EXPECT_FALSE(Checked(dlg, 2029));
    CheckDlgButton(dlg, 2029, BST_CHECKED);
    TypeInto(dlg, 1521, "Front");
  });
  EXPECT_EQ(g_sysAttr.m_words[0], 0) << "checked: the next placement runs without the dialog";
  const CToolRecord r = Stored("11246");
  EXPECT_EQ(r.ExitFlag(), kExitOk);
  // The same field offsets serve twice: alone they address the current block at the head of the
  // record, added to kFirstBlock they address block 0. OK fills both.
  EXPECT_EQ(r.Word(D::kGrainKind), 3);
  EXPECT_EQ(r.Text(D::kName, 32), "Front");
  EXPECT_EQ(r.Text(D::kFirstBlock + D::kName, 32), "Front") << "block 0 is the current block";
  EXPECT_FLOAT_EQ(r.Float(D::kFirstBlock + D::kLengthValue), 5.0f);

  // The next opening shows block 0; Cancel shows the dialog again next time.
  Run(D::kModePlace, IDCANCEL, [](HWND dlg) {
    EXPECT_EQ(uitest::Text(dlg, 1521), "Front");
    EXPECT_TRUE(Checked(dlg, 2029));
  });
  // The box was still checked when Cancel was pressed, so the 1 comes from the cancelling and not
  // from the box.
  EXPECT_EQ(g_sysAttr.m_words[0], 1);
  EXPECT_EQ(Stored("11246").ExitFlag(), kExitCancel);

  // Mode 2 keeps its own word and hides the placement's options.
  g_sysAttr.m_words[1] = 1;
  Run(D::kModeMake, IDOK, [](HWND dlg) {
    EXPECT_FALSE(Shown(dlg, 2030));
    EXPECT_TRUE(Shown(dlg, 2029));
    CheckDlgButton(dlg, 2029, BST_CHECKED);
  });
  EXPECT_EQ(g_sysAttr.m_words[1], 0);
  // Still the 1 left by the Cancel above: mode 2 writes only its own word.
  EXPECT_EQ(g_sysAttr.m_words[0], 1);
}

// A stored block for mode 2, read back through the controls with OK.
TEST_F(PartAttributeDlgTest, FieldsKeepTheirSignsAndTheirMeaningThroughTheControls) {
  struct Case {
    const char* name;
    int16_t kind;                      // stored
    bool otherEnd;                     // 2042 checked by the user before OK
    int newKind;                       // radio chosen before OK (-1: none)
    int16_t expectKind;
  };
  // The sign carries the arrow's end, and the rows show that it applies to kinds 1 and 2 while
  // kind 3 stays positive. Stored -2 checks 2361 + 2 = 2363 and box 2042; with 2042 unchecked, OK
  // stores 2.
  const Case cases[] = {
      {"a stored negated kind 2 shows as 2 at the other end and stays -2", -2, true, -1, -2},
      {"kind 3 at the other end is stored as 3", 1, true, 3, 3},
      {"kind 1 at the other end is stored as -1", 0, true, 1, -1},
      {"the other end unchecked gives the plain kind", -2, false, -1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CToolRecord r(D::kRecordSize);
    // Only block 0 is filled, because that is the block an opening shows. The values later read at
    // the head of the record must therefore have come through the controls.
    uint8_t* b = r.Data() + D::kFirstBlock;
    const auto word = [&](size_t at, int16_t v) { std::memcpy(b + at, &v, 2); };
    const auto real = [&](size_t at, float v) { std::memcpy(b + at, &v, 4); };
    word(D::kGrainKind, c.kind);
    // Definition 0 hides field 1008, so the 7.5 behind it can survive OK only if the dialog
    // carries it over unseen.
    word(D::kLengthDef, 0);
    real(D::kLengthValue, 7.5f);
    word(D::kRows, 2);
    std::strcpy(reinterpret_cast<char*>(b + D::kRowNames), "Cotton");
    std::strcpy(reinterpret_cast<char*>(b + D::kRowNames + 32), "Lining");
    // Each row has a 32-byte name, a 2-byte count and a 4-byte value, hence the steps of 32, 2 and
    // 4 for the second row. A negative count means opposite pieces.
    word(D::kRowCounts, -3);
    word(D::kRowCounts + 2, 2);
    // -1 stands for a row without a value and shows as "none".
    real(D::kRowValues, -1);
    real(D::kRowValues + 4, 2.5f);
    ASSERT_TRUE(r.Write("11233"));
    Run(D::kModeMake, IDOK, [&](HWND dlg) {
      if (c.kind < 0) {
        EXPECT_TRUE(Checked(dlg, 2042));
      }
      EXPECT_TRUE(Checked(dlg, 2361 + std::abs(c.kind)));
      EXPECT_FALSE(Shown(dlg, 1008)) << "no length definition: no value";
      CheckDlgButton(dlg, 2042, c.otherEnd ? BST_CHECKED : BST_UNCHECKED);
      // The box sets the sign and does not flip it: the stored -3 shows as 3 and goes back as -3,
      // while the 2 becomes -2.
      CheckDlgButton(dlg, 2039, BST_CHECKED);  // counts of opposite pieces
      if (c.newKind >= 0) {
        // CheckRadioButton moves the mark without notifying the dialog; the click after it makes
        // the dialog react.
        CheckRadioButton(dlg, 2361, 2366, 2361 + c.newKind);
        Click(GetDlgItem(dlg, 2361 + c.newKind));
      }
      CListCtrl* list = static_cast<CListCtrl*>(CWnd::FromHandle(GetDlgItem(dlg, 2382)));
      // A failed ASSERT leaves only this lambda, so Run still presses the button and the dialog
      // closes.
      ASSERT_EQ(list->GetItemCount(), 2);
      EXPECT_EQ(std::string(list->GetItemText(0, 1).GetString()), "3") << "a count shows without its sign";
      EXPECT_EQ(std::string(list->GetItemText(0, 2).GetString()), "none");
      EXPECT_EQ(std::string(list->GetItemText(1, 2).GetString()), "2.5");
      list->SetItemText(1, 2, "none");
    });
    const CToolRecord out = Stored("11233");
    EXPECT_EQ(out.Word(D::kGrainKind), c.expectKind);
    EXPECT_EQ(out.Word(D::kFirstBlock + D::kGrainKind), c.expectKind);
    EXPECT_FLOAT_EQ(out.Float(D::kLengthValue), 7.5f) << "kept while there is no definition";
    EXPECT_EQ(out.Word(D::kRowCounts), -3);
    EXPECT_EQ(out.Word(D::kRowCounts + 2), -2) << "negated while 2039 is checked";
    EXPECT_FLOAT_EQ(out.Float(D::kRowValues), -1);
    EXPECT_FLOAT_EQ(out.Float(D::kRowValues + 4), -1) << "typed \"none\"";
    EXPECT_EQ(out.Text(D::kRowNames + 32, 32), "Lining");
  }
}

// A row's value is a length: shown and read in the display unit, so confirming the
// dialog again and again in millimetres keeps what was typed.
TEST_F(PartAttributeDlgTest, ARowValueTypedInMillimetresStaysThroughEveryOk) {
  g_unitSetting.SetUnit(kUnitMM);
  CToolRecord r(D::kRecordSize);
  uint8_t* b = r.Data() + D::kFirstBlock;
  const int16_t one = 1;
  std::memcpy(b + D::kRows, &one, 2);
  std::strcpy(reinterpret_cast<char*>(b + D::kRowNames), "Cotton");
  ASSERT_TRUE(r.Write("11233"));
  // The first run types 29 and the other two only confirm. Were the value shown in one unit and
  // read in another, each OK would scale it by ten: 2.9, then 0.29.
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    Run(D::kModeMake, IDOK, [&](HWND dlg) {
      CListCtrl* list = static_cast<CListCtrl*>(CWnd::FromHandle(GetDlgItem(dlg, 2382)));
      ASSERT_EQ(list->GetItemCount(), 1);
      if (run == 0) list->SetItemText(0, 2, "29");
      else EXPECT_EQ(std::string(list->GetItemText(0, 2).GetString()), "29");
    });
    EXPECT_NEAR(Stored("11233").Float(D::kRowValues), 2.9f, 1e-5);
  }
}

// A definition chosen anew reads the value in that definition's form: a ratio as it
// is, a length in the display unit.
TEST_F(PartAttributeDlgTest, TheLengthValueFollowsItsDefinition) {
  g_unitSetting.SetUnit(kUnitMM);
  Run(D::kModeMake, IDOK, [](HWND dlg) {
    // The definitions 0, 1 and 2 are the radios 2367 to 2369, so 2368 is the ratio and 2369 the
    // length. The 0.5 typed for the ratio is replaced before OK, and only the length reaches the
    // record.
    CheckRadioButton(dlg, 2367, 2369, 2368);
    Click(GetDlgItem(dlg, 2368));
    EXPECT_TRUE(Shown(dlg, 1008));
    EXPECT_EQ(uitest::Text(dlg, 2370), "Ratio");
    TypeInto(dlg, 1008, "0.5");
    CheckRadioButton(dlg, 2367, 2369, 2369);
    Click(GetDlgItem(dlg, 2369));
    EXPECT_EQ(uitest::Text(dlg, 2370), "Length");
    TypeInto(dlg, 1008, "40");
  });
  const CToolRecord r = Stored("11233");
  EXPECT_EQ(r.Word(D::kLengthDef), 2);
  EXPECT_NEAR(r.Float(D::kLengthValue), 4.0f, 1e-4) << "40 mm kept in centimetres";
}

// ---- the attribute change through the command driver

class PartAttributeCommandTest : public PartAttributeDlgTest {
 protected:
  // The base comes first because opening the squares follows its folder, text and unit settings;
  // TearDown goes in reverse. If Open fails, the fatal assertion keeps the test body from running.
  void SetUp() override {
    PartAttributeDlgTest::SetUp();
    ASSERT_TRUE(squares.Open());
  }
  void TearDown() override {
    squares.Close();
    PartAttributeDlgTest::TearDown();
  }
  void Square(int k, const char* name) { squares.Square(k, name); }
  void Commit() { squares.Commit(); }
  std::vector<uint8_t> Block(int k) { return squares.Block(k); }
  static std::string TextOf(const std::vector<uint8_t>& b, size_t at) {
    return at < b.size() ? std::string(reinterpret_cast<const char*>(b.data() + at)) : "";
  }
  // A block that is too short or empty gives 0, so a missing piece shows up as a failed comparison
  // and not as a read past the end.
  static float FloatOf(const std::vector<uint8_t>& b, size_t at) {
    float f = 0;
    if (at + 4 <= b.size()) std::memcpy(&f, b.data() + at, 4);
    return f;
  }
  // Here the running command makes the dialog, not the test. Unlike in Run, `step` is called
  // without a check, so it must not be empty.
  void Change(const std::vector<int>& picked, int button, const std::function<void(HWND)>& step) {
    squares.Change(picked, [&](HWND dlg) {
      step(dlg);
      Click(GetDlgItem(dlg, button));
    });
  }

  // Must stay declared before the two references, which bind to its members in declaration order.
  PieceSquares squares;
  std::unique_ptr<CCommandDriver>& driver = squares.driver;
  int32_t& piece = squares.piece;
};

TEST_F(PartAttributeCommandTest, OnePieceShowsItsAttributesAndTakesANewName) {
  Square(0, "Back");
  Commit();
  Change({0}, IDOK, [](HWND dlg) {
    EXPECT_EQ(uitest::Text(dlg, 1521), "Back");
    EXPECT_EQ(uitest::Text(dlg, 1533), "note");
    EXPECT_EQ(uitest::Text(dlg, 2356), "M") << "the size the dialog is used in";
    EXPECT_TRUE(On(dlg, 1521));
    EXPECT_FALSE(Shown(dlg, 2036));
    EXPECT_FALSE(Shown(dlg, 2029));
    EXPECT_TRUE(Checked(dlg, 2372)) << "horizontal";
    TypeInto(dlg, 1521, "Front");
  });
  const std::vector<uint8_t> b = Block(0);
  EXPECT_EQ(TextOf(b, PieceRec::kPieceName), "Front");
  EXPECT_EQ(TextOf(b, PieceRec::kText), "note");
  EXPECT_EQ(CToolRecord(D::kRecordSize).Read("12207"), true);
}

TEST_F(PartAttributeCommandTest, ThreePiecesTakeOnlyWhatASwitchApplies) {
  Square(0, "P1");
  Square(1, "P2");
  Square(2, "P3");
  Commit();
  Change({0, 1, 2}, IDOK, [](HWND dlg) {
    EXPECT_FALSE(On(dlg, 1521)) << "names stay per piece";
    for (int id : {2033, 2034, 2035, 2036, 2041}) EXPECT_TRUE(Shown(dlg, id)) << id;
    EXPECT_FALSE(On(dlg, 1530));
    EXPECT_FALSE(On(dlg, 2371)) << "the direction stays per piece";
    // Switch 2036 frees the height alone: 1530 becomes enabled while the note, 1533, stays
    // disabled. The note typed below must then leave every piece's "note" as it was.
    Click(GetDlgItem(dlg, 2036));
    EXPECT_TRUE(Checked(dlg, 2036));
    EXPECT_TRUE(On(dlg, 1530));
    EXPECT_FALSE(On(dlg, 1533));
    TypeInto(dlg, 1530, "2.5");
    TypeInto(dlg, 1533, "not applied");
  });
  const CToolRecord r = Stored("12207");
  // One block for each picked piece.
  EXPECT_EQ(r.Word(D::kBlockCount), 3);
  const char* names[] = {"P1", "P2", "P3"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const std::vector<uint8_t> b = Block(k);
    EXPECT_EQ(TextOf(b, PieceRec::kPieceName), names[k]);
    EXPECT_NEAR(FloatOf(b, PieceRec::kLength2), 2.5f, 1e-5);
    EXPECT_EQ(TextOf(b, PieceRec::kText), "note");
  }
}

// The material dialog's table reaches the pattern with the attribute dialog's OK only.
TEST_F(PartAttributeCommandTest, TheMaterialTableChangesWithTheDialogsOkOnly) {
  Square(0, "Back");
  Commit();
  CNamedValueList& table = driver->Controller().GetModel()->GetPatternData()->GetNamedValues();
  const int before = table.GetCount();
  // Cancel goes first, while the table is still untouched. After an OK the name "Cotton" would
  // already be there and the check for Cancel would prove nothing.
  for (int button : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(button);
    DialogScript script;
    script.Then([&](HWND dlg) {
      // Opens the material dialog, whose own step is the second one queued below. It is confirmed
      // with OK in both rounds, so only the attribute dialog's button differs.
      Click(GetDlgItem(dlg, 1525));
      EXPECT_EQ(table.GetCount(), before) << "nothing written while the attribute dialog is open";
      Click(GetDlgItem(dlg, button));
    });
    script.Then([](HWND materials) {
      SetDlgItemText(materials, 1008, "Cotton");
      Click(GetDlgItem(materials, IDOK));
    });
    // Both dialogs run inside these driver calls, so the two steps must be queued beforehand.
    driver->Start(12207);
    driver->Click(4, 0);
    driver->RightClick(4, 0);
    driver->RightClick(4, 0);
    driver->EndCommands();
    EXPECT_TRUE(script.Done());
    if (button == IDCANCEL) {
      char now[CNamedValueList::kNameChars + 1] = {};
      table.GetName(0, now);
      EXPECT_EQ(table.GetCount(), before);
      EXPECT_STRNE(now, "Cotton");
    }
  }
  // The table has 50 entries after OK although only one name was typed. The ASSERT also makes sure
  // entry 0 exists before its name is read.
  ASSERT_EQ(table.GetCount(), 50);
  char name[CNamedValueList::kNameChars + 1] = {};
  table.GetName(0, name);
  EXPECT_STREQ(name, "Cotton");
}

TEST_F(PartAttributeCommandTest, PicksWithoutAPieceEndTheCommandWithTheMessage) {
  // No name: the square is drawn, but its piece has no attributes.
  Square(0, nullptr);
  Commit();
  CShape before;
  // Proves that there is an element to pick, so the message can only be about the missing piece
  // attributes.
  ASSERT_NE(driver->Controller().GetModel()->GetElement(PackElementId(1, piece, 0), before), 0);
  // The answer has to be waiting before the command starts, since the message box comes up during
  // the driver calls.
  MessageBoxHook::PushAnswer(IDOK);
  driver->Start(12207);
  driver->Click(4, 0);
  driver->RightClick(4, 0);
  driver->EndCommands();
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(std::string(MessageBoxHook::LastText().GetString()),
            "None of the picked elements belongs to a piece with attributes.");
  // The command records a cancel although no attribute dialog was answered, and the piece gains no
  // attribute block on the way.
  EXPECT_EQ(Stored("12207").ExitFlag(), kExitCancel);
  EXPECT_TRUE(Block(0).empty());
}

}  // namespace
