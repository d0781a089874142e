// The construction-step player over a pattern file of fifteen recorded steps: where
// each command leaves the position and which steps it replays, Go To, saving, the
// hand-over file, the controller given back after every replay, and Apply on a
// dialog input.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "control/DesignController.h"
#include "dialogs/player/StepPlayerDlg.h"
#include "dialogs/size/SizeTableModel.h"
#include "dialogs/tool/ColourDlgs.h"
#include "dialogs/tool/LibraryNameDlg.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/ui/tests/DialogKit.h"
#include "formula/ConstructionRecords.h"
#include "formula/HistoryStep.h"
#include "formula/RecordSupport.h"
#include "geometry/GeometryEngine.h"
#include "formula/ParametricPattern.h"
#include "formula/ToolParamRecord.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "studio/StyleFile.h"
#include "testkit/CommandDriver.h"
#include "testkit/CommandFileBytes.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

constexpr int kSteps = 15;
constexpr int16_t kFirstCommand = 8101;
constexpr int16_t kDialogCommand = 8201;  // the step with a dialog input

// Records the first parameter of every command it runs (the step's number). The
// second step's command, when asked, draws two lines in the bound pattern, and the
// third's keeps what the replay gave its first three inputs: the typed text, the
// point taken on the picked element (its start or end), and the two points.
class CReplayedGroup : public CCommandGroup {
 public:
  int16_t RunGroup(CDesignController& c, int16_t first, int16_t, CGeoRef* refs) override {
    ran.push_back(first);
    if (!withInputs) return 0;
    CPatternData* data = c.GetModel() != nullptr ? c.GetModel()->GetPatternData() : nullptr;
    if (first == 2 && data != nullptr) {
      const float lines[2][4] = {{0, 0, 10, 0}, {0, 5, 8, 9}};
      for (int n = 1; n <= 2; ++n) {
        CShape line;
        line.SetGeometry(kGeomLine, lines[n - 1], nullptr);
        data->AddElement(data->GetMasterPiece(), 1, n, line);
      }
    }
    if (first == 3 && refs != nullptr) inputs = Describe(refs);
    return 0;
  }
  static std::string Describe(const CGeoRef* refs) {
    std::string out;
    const auto point = [&](CGeoRef c) {
      FPoint p{};
      record::PointOf(c, &p);
      char text[64];
      std::snprintf(text, sizeof text, "(%g,%g)", p.x, p.y);
      out += text;
    };
    // The points of an input, the components of a nested composite in turn.
    const auto points = [&](CGeoRef r, auto& self, int depth) -> void {
      const uint16_t n = CGeometryEngine::GetComponentCount(r);
      if (r.GetKind() % 100 != kRefComposite || depth > 2) {  // 59 and 159
        point(r);
        return;
      }
      for (uint16_t i = 1; i <= n; ++i) self(record::Component(r, i), self, depth + 1);
    };
    char typed[256] = {};
    int16_t length = 0;
    if (g_geometry.GetText(record::Component(refs[0], 1), typed, &length) > 0) out += std::string(typed, length);
    out += " ";
    points(refs[1], points, 0);
    out += " ";
    points(refs[2], points, 0);
    return out;
  }
  bool withInputs = false;
  std::vector<int16_t> ran;
  std::string inputs;
};

std::string TextOf(int number) {
  char text[512] = {};
  g_textTable.Query(1, number, text);
  return text;
}

std::vector<int16_t> Steps(int first, int last) {
  std::vector<int16_t> out;
  for (int k = first; k <= last; ++k) out.push_back(static_cast<int16_t>(k));
  return out;
}

class StepPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.Ok());
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    g_textTable.Reload();
    CommandFileBytes bytes(kSteps);
    for (int k = 0; k < kSteps; ++k) {
      const uint16_t words[9] = {0, 3, static_cast<uint16_t>(k + 1), 0, 1, 0, 0, 0, 0};
      bytes.Record(1, static_cast<uint16_t>(kFirstCommand + k), words, "P");
    }
    g_commandTable.LoadBytes(&bytes.Bytes(), nullptr);
    driver = std::make_unique<CCommandDriver>(live, table);
    driver->Controller().SetCommandGroup(3, &group);
    path = folder.Path() + "/Data/coat.pac";
    WritePattern(path, kSteps);
  }
  void TearDown() override {
    player.reset();
    driver.reset();
    g_commandTable.Free();
    MessageBoxHook::Reset();
    AfxSetResourceFolder(nullptr);
  }

  // The style's one size "S", checked, current and master; its id.
  static int32_t OneSize(CStyleFile& style) {
    style.GetPieceTable().AddPiece("S");
    const int32_t size = style.GetPieceTable().GetPieceIdAt(1);
    style.GetPieceTable().SetPieceChecked(size, 1);
    style.GetPieceTable().RebuildShownList();
    style.GetPieceTable().SetCurrentPiece(size);
    style.SetMasterPiece(size);
    return size;
  }

  // A pattern of one size with `steps` recorded steps, commands 8101 on.
  static void WritePattern(const std::string& file, int steps, bool withDialogStep = false,
                           int16_t dialogCommand = kDialogCommand,
                           const std::vector<uint8_t>& dialogBlock = {1, 2, 3, 4, kExitOk, 0}) {
    CStyleFile style;
    const int32_t size = OneSize(style);
    for (int k = 0; k < steps; ++k) {
      CHistoryStep step;
      step.m_commandId = static_cast<int16_t>(kFirstCommand + k);
      step.m_masterPiece = static_cast<int16_t>(size);
      if (withDialogStep && k == 0) {
        step.m_commandId = dialogCommand;
        auto param = std::make_unique<CToolParamRecord>();
        param->SetBlock(dialogCommand, dialogBlock);
        step.AddRecord(std::move(param));
      }
      step.AddRecord(std::make_unique<CStepEndRecord>());
      style.GetStepList().AddCommittedCopy(step);
    }
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    ASSERT_EQ(style.SaveFile(file.c_str()), 0);
  }

  CStepPlayerDlg& Player() {
    if (!player) {
      player = std::make_unique<CStepPlayerDlg>();
      player->SetController(&driver->Controller());
      player->m_handOverFolder = (folder.Path() + "/Par").c_str();
      EXPECT_TRUE(player->Create(CStepPlayerDlg::IDD));
    }
    return *player;
  }

  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
  CParametricPattern live;  // what the studio's views had bound the controller to
  CCommandTable table;
  CReplayedGroup group;
  std::unique_ptr<CCommandDriver> driver;
  std::unique_ptr<CStepPlayerDlg> player;
  std::string path;
};

TEST_F(StepPlayerTest, EachCommandMovesThePositionAndReplaysItsSteps) {
  struct Row {
    const char* name;
    UINT command;
    int goTo;  // for Go To
    std::vector<int16_t> ran;
    int position;
    int refusedWith;  // the message's text number, 0 when it acted
  };
  const Row rows[] = {
      {"forward one", CStepPlayerDlg::kForward, 0, {1}, 2, 0},
      {"forward ten", CStepPlayerDlg::kForwardFast, 0, Steps(2, 11), 12, 0},
      {"forward ten with four left", CStepPlayerDlg::kForwardFast, 0, Steps(12, 15), 16, 0},
      {"forward past the end", CStepPlayerDlg::kForward, 0, {}, 16, 19008},
      {"back one rebuilds to the one before", CStepPlayerDlg::kBack, 0, Steps(1, 14), 15, 0},
      {"back ten", CStepPlayerDlg::kBackFast, 0, Steps(1, 4), 5, 0},
      {"back to the head", CStepPlayerDlg::kBackToHead, 0, {}, 1, 0},
      {"back at the first step", CStepPlayerDlg::kBackFast, 0, {}, 1, 19014},
      {"go to ahead", CStepPlayerDlg::kGoTo, 7, Steps(1, 7), 8, 0},
      {"go to the last one run rebuilds", CStepPlayerDlg::kGoTo, 7, Steps(1, 7), 8, 0},
      {"go to before rebuilds from the first", CStepPlayerDlg::kGoTo, 3, Steps(1, 3), 4, 0},
      {"go to below the first step", CStepPlayerDlg::kGoTo, 0, {}, 4, 19014},
      {"go to past the end", CStepPlayerDlg::kGoTo, 16, {}, 4, 19008},
      {"forward to the end", CStepPlayerDlg::kForwardToEnd, 0, Steps(4, 15), 16, 0},
  };
  ASSERT_TRUE(Player().OpenPattern(path.c_str()));
  EXPECT_EQ(Player().Position(), 1);
  EXPECT_EQ(Player().FirstStep(), 1);
  EXPECT_EQ(Player().StepCount(), kSteps);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    group.ran.clear();
    MessageBoxHook::Reset();
    if (row.command == CStepPlayerDlg::kGoTo) Player().GoTo(row.goTo);
    else Player().RunCommand(row.command);
    EXPECT_EQ(group.ran, row.ran);
    EXPECT_EQ(Player().Position(), row.position);
    if (row.refusedWith != 0) {
      EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
      EXPECT_STREQ(MessageBoxHook::LastText().GetString(), TextOf(row.refusedWith).c_str());
    } else {
      EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
    }
    // The shown step is the one at the position (none past the end).
    EXPECT_EQ(Player().ShownStep(), Player().Copy()->GetStepList().GetStep(row.position - 1));
    EXPECT_EQ(Player().Copy()->GetStepList().GetTotalCount(), kSteps);  // stepping keeps the history
  }
}

TEST_F(StepPlayerTest, DeleteTakesTheStepAtThePositionAfterItsQuestion) {
  ASSERT_TRUE(Player().OpenPattern(path.c_str()));
  Player().GoTo(2);  // position 3
  MessageBoxHook::PushAnswer(IDNO);
  Player().RunCommand(CStepPlayerDlg::kDeleteCurrent);
  EXPECT_EQ(Player().StepCount(), kSteps);
  MessageBoxHook::PushAnswer(IDYES);
  Player().RunCommand(CStepPlayerDlg::kDeleteCurrent);
  EXPECT_EQ(Player().StepCount(), kSteps - 1);
  ASSERT_NE(Player().ShownStep(), nullptr);
  EXPECT_EQ(Player().ShownStep()->m_commandId, kFirstCommand + 3);  // the one that followed
  MessageBoxHook::PushAnswer(IDYES);
  Player().RunCommand(CStepPlayerDlg::kDeleteToEnd);
  EXPECT_EQ(Player().StepCount(), 2);
  EXPECT_EQ(Player().ShownStep(), nullptr);
  MessageBoxHook::Reset();
  Player().RunCommand(CStepPlayerDlg::kDeleteCurrent);  // past the end now
  EXPECT_STREQ(MessageBoxHook::LastText().GetString(), TextOf(19008).c_str());
  EXPECT_EQ(Player().StepCount(), 2);
}

// A step whose elements later steps pick is kept when it alone is deleted: the
// message names the steps that use it and nothing goes. Step 1 makes element 1 and
// step 2 element 2; step 3 picks element 1 and step 4 takes a point on element 2, so
// steps 1 and 2 are refused until the steps using them are gone; a step nobody uses
// goes at once, and deleting to the end takes the users along.
TEST_F(StepPlayerTest, AStepThatLaterStepsUseIsKeptWithTheUsersNamed) {
  CStyleFile style;
  const int32_t size = OneSize(style);
  const int32_t counters[5] = {0, 1, 2, 2, 2};
  for (int k = 0; k < 5; ++k) {
    CHistoryStep step;
    step.m_commandId = static_cast<int16_t>(kFirstCommand + k);
    step.m_masterPiece = static_cast<int16_t>(size);
    step.m_elementCounter = counters[k];
    if (k == 2) {
      auto pick = std::make_unique<CElementPickRecord>();
      pick->SetTexts({std::string("1,2"), std::string("3,0")});  // element 1; point 3 is no element
      step.AddRecord(std::move(pick));
    }
    if (k == 3) {
      auto point = std::make_unique<CPointRecord>();
      point->SetTexts({std::string("PRJ(E2,0.5000)")});
      step.AddRecord(std::move(point));
    }
    step.AddRecord(std::make_unique<CStepEndRecord>());
    style.GetStepList().AddCommittedCopy(step);
  }
  const std::string file = folder.Path() + "/Data/used.pac";
  ASSERT_EQ(style.SaveFile(file.c_str()), 0);
  ASSERT_TRUE(Player().OpenPattern(file.c_str()));
  const auto deleteAt = [&](int step, UINT command) {
    // The position is the step after the last one run.
    if (step == 1) Player().RunCommand(CStepPlayerDlg::kBackToHead);
    else Player().GoTo(step - 1);
    MessageBoxHook::Reset();
    MessageBoxHook::PushAnswer(IDYES);
    Player().RunCommand(command);
  };
  const auto refused = [&](int step, const char* users) {
    char want[512];
    std::snprintf(want, sizeof want, TextOf(19016).c_str(), step, users);
    return std::string(MessageBoxHook::LastText().GetString()) == want;
  };
  deleteAt(2, CStepPlayerDlg::kDeleteCurrent);
  EXPECT_TRUE(refused(2, "4")) << MessageBoxHook::LastText().GetString();
  EXPECT_EQ(Player().StepCount(), 5);
  deleteAt(5, CStepPlayerDlg::kDeleteCurrent);  // used by none
  EXPECT_EQ(Player().StepCount(), 4);
  deleteAt(4, CStepPlayerDlg::kDeleteCurrent);
  EXPECT_EQ(Player().StepCount(), 3);
  deleteAt(2, CStepPlayerDlg::kDeleteCurrent);  // its user gone, it goes
  EXPECT_EQ(Player().StepCount(), 2);
  deleteAt(1, CStepPlayerDlg::kDeleteCurrent);
  EXPECT_TRUE(refused(1, "2")) << MessageBoxHook::LastText().GetString();
  EXPECT_EQ(Player().StepCount(), 2);
  deleteAt(1, CStepPlayerDlg::kDeleteToEnd);
  EXPECT_EQ(Player().StepCount(), 0);
}

// The studio's views share the controller: a replay must leave it bound to what it
// was bound to, not to the player's copy, which dies with the dialog.
TEST_F(StepPlayerTest, TheControllerIsGivenBackAfterEveryReplay) {
  CDesignController& c = driver->Controller();
  CElementPainter* painter = c.GetPainter();
  ASSERT_EQ(c.GetModel()->GetPatternData(), &live);
  ASSERT_TRUE(Player().OpenPattern(path.c_str()));
  EXPECT_EQ(c.GetModel()->GetPatternData(), &live);
  for (UINT command : {CStepPlayerDlg::kForwardFast, CStepPlayerDlg::kBack, CStepPlayerDlg::kBackToHead}) {
    Player().RunCommand(command);
    EXPECT_EQ(c.GetModel()->GetPatternData(), &live) << command;
    EXPECT_EQ(c.GetPainter(), painter) << command;
  }
}

TEST_F(StepPlayerTest, AFileThatCannotBeOpenedLeavesTheCopyAndItsPath) {
  ASSERT_TRUE(Player().OpenPattern(path.c_str()));
  Player().RunCommand(CStepPlayerDlg::kForward);
  CStyleFile* copy = Player().Copy();
  const std::string damaged = folder.Path() + "/Data/damaged.pac";
  std::ofstream(damaged, std::ios::binary) << "not a pattern";
  struct Row {
    const char* name;
    std::string file;
    bool message;
  };
  const Row rows[] = {
      {"missing", folder.Path() + "/Data/none.pac", true},
      {"another kind", folder.Path() + "/Data/notes.txt", false},
      {"damaged", damaged, true},
  };
  std::ofstream(folder.Path() + "/Data/notes.txt") << "x";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MessageBoxHook::Reset();
    MessageBoxHook::PushAnswer(IDNO);  // the damaged file is not kept
    MessageBoxHook::PushAnswer(IDOK);
    EXPECT_FALSE(Player().OpenPattern(row.file.c_str()));
    EXPECT_EQ(Player().Copy(), copy);
    EXPECT_STREQ(Player().Path().GetString(), path.c_str());  // a later Save still goes to the old file
    EXPECT_EQ(Player().Position(), 2);
    EXPECT_EQ(MessageBoxHook::ShownCount() > 0, row.message);
  }
}

TEST_F(StepPlayerTest, SaveKeepsTheStepsRunAndSaysWhenItFails) {
  ASSERT_TRUE(Player().OpenPattern(path.c_str()));
  Player().GoTo(5);
  ASSERT_EQ(Player().Position(), 6);
  MessageBoxHook::PushAnswer(IDNO);
  EXPECT_FALSE(Player().SaveTo(path.c_str()));  // answered No: nothing written
  EXPECT_EQ(Player().StepCount(), kSteps);
  const std::string blocked = folder.Path() + "/Data/coat.pac/in.pac";  // under a file
  MessageBoxHook::Reset();
  MessageBoxHook::PushAnswer(IDYES);
  EXPECT_FALSE(Player().SaveTo(blocked.c_str()));
  EXPECT_NE(std::string(MessageBoxHook::LastText().GetString()).find("failed to save"), std::string::npos);
  EXPECT_STREQ(Player().Path().GetString(), path.c_str());
  const std::string other = folder.Path() + "/Data/five.pac";
  EXPECT_TRUE(Player().SaveTo(other.c_str(), false));
  CStyleFile saved;
  ASSERT_EQ(saved.Load(driver->Controller(), other.c_str()), 1);
  EXPECT_EQ(saved.GetStepList().GetTotalCount(), 5);
  driver->Controller().AttachPatternData(&live);
}

// Return leaves the steps not yet run out of the copy: only after the question.
TEST_F(StepPlayerTest, ReturnAsksBeforeLeavingStepsOutAndSaysWhenTheCopyWasNotWritten) {
  ASSERT_TRUE(Player().OpenPattern(path.c_str()));
  Player().GoTo(4);
  MessageBoxHook::PushAnswer(IDNO);
  Player().RunCommand(CStepPlayerDlg::kReturn);
  EXPECT_EQ(Player().m_handOver, 0);
  EXPECT_TRUE(::IsWindow(Player().m_hWnd));  // still open
  EXPECT_EQ(Player().StepCount(), kSteps);
  // A hand-over folder that cannot take the file: told, nothing handed over.
  Player().m_handOverFolder = (folder.Path() + "/Data/coat.pac").c_str();  // a file, not a folder
  MessageBoxHook::Reset();
  EXPECT_FALSE(Player().HandOver());
  EXPECT_EQ(Player().m_handOver, 0);
  EXPECT_NE(std::string(MessageBoxHook::LastText().GetString()).find("failed to save"), std::string::npos);
}

TEST_F(StepPlayerTest, ReturnWritesTheFirstFreeHandOverName) {
  for (const char* expected : {"Pat0.pa_", "Pat1.pa_"}) {
    SCOPED_TRACE(expected);
    player.reset();
    ASSERT_TRUE(Player().OpenPattern(path.c_str()));
    Player().GoTo(4);
    ASSERT_TRUE(Player().HandOver());
    EXPECT_EQ(Player().m_handOver, 1);
    const std::string written = folder.Path() + "/Par/" + expected;
    EXPECT_STREQ(Player().m_handOverPath.GetString(), written.c_str());
    CStyleFile handed;
    ASSERT_EQ(handed.Load(driver->Controller(), written.c_str()), 1);
    EXPECT_EQ(handed.GetStepList().GetTotalCount(), 4);  // the steps not run are left out
    driver->Controller().AttachPatternData(&live);
  }
}

TEST_F(StepPlayerTest, ApplyTakesADialogRecordOnlyWhenItsDialogConfirmed) {
  WritePattern(path, 3, true);
  ASSERT_TRUE(Player().OpenPattern(path.c_str()));
  Player().ShowStep(1);
  ASSERT_NE(Player().ShownStep(), nullptr);
  auto* param = static_cast<CToolParamRecord*>(Player().ShownStep()->GetRecord(0));
  char file[256] = {};
  CToolParamRecord::BuildToolParamPath(kDialogCommand, file);
  struct Row {
    const char* name;
    int16_t exit;
    std::vector<uint8_t> block;  // what the step holds afterwards
  };
  const Row rows[] = {
      {"a cancelled record is not the step's", kExitCancel, {1, 2, 3, 4, kExitOk, 0}},
      {"a confirmed record is taken", kExitOk, {9, 9, 9, 9, kExitOk, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CToolRecord record(6);
    for (size_t i = 0; i < 4; ++i) record.Data()[i] = 9;
    record.SetExitFlag(row.exit);
    ASSERT_TRUE(record.Write(std::to_string(kDialogCommand).c_str()));
    Player().OnApplyInput();
    EXPECT_EQ(param->GetBlock(), row.block);
  }
  (void)file;
}

// A typed text, a pick and two points edited in the list: Apply writes each back into
// the copy's history and the next replay of the step gives the command the new inputs.
TEST_F(StepPlayerTest, ApplyWritesTypedPickedAndTwoPointInputsThatTheReplayThenTakes) {
  group.withInputs = true;
  {
    CStyleFile style;
    const int32_t size = OneSize(style);
    // Step 1 does nothing of note, step 2 draws the lines, step 3 takes the inputs.
    for (int k = 0; k < 3; ++k) {
      CHistoryStep step;
      step.m_commandId = static_cast<int16_t>(kFirstCommand + k);
      step.m_masterPiece = static_cast<int16_t>(size);
      if (k == 2) {
        auto typed = std::make_unique<CTextInputRecord>();
        typed->SetArgumentIndex(0);
        typed->SetTexts({std::string("Front")});
        auto pick = std::make_unique<CElementPickRecord>();
        pick->SetArgumentIndex(1);
        pick->SetTexts({std::string("1,1")});
        auto two = std::make_unique<CTwoPointRecord>();
        two->SetArgumentIndex(2);
        two->SetTexts(std::string("FIX(0,0)"), std::string("FIX(12,6)"));
        step.AddRecord(std::move(typed));
        step.AddRecord(std::move(pick));
        step.AddRecord(std::move(two));
      }
      auto end = std::make_unique<CStepEndRecord>();
      end->SetArgumentIndex(3);  // an argument of its own, as a recorded step has
      step.AddRecord(std::move(end));
      style.GetStepList().AddCommittedCopy(step);
    }
    ASSERT_EQ(style.SaveFile(path.c_str()), 0);
  }
  ASSERT_TRUE(Player().OpenPattern(path.c_str()));
  Player().RunCommand(CStepPlayerDlg::kForwardToEnd);
  EXPECT_EQ(group.inputs, "Front (0,0) (0,0)(12,6)");
  // Back to the third step; each input's rows edited and applied.
  Player().RunCommand(CStepPlayerDlg::kBack);
  ASSERT_EQ(Player().Position(), 3);
  ASSERT_NE(Player().ShownStep(), nullptr);
  const HWND dlg = Player().m_hWnd;
  const auto apply = [&](int input, const std::vector<std::string>& rows) {
    ::SendDlgItemMessage(dlg, CStepPlayerDlg::kInputCombo, CB_SETCURSEL, static_cast<WPARAM>(input), 0);
    Player().OnInputSelChange();
    ASSERT_EQ(::SendDlgItemMessage(dlg, CStepPlayerDlg::kInputList, LVM_GETITEMCOUNT, 0, 0),
              static_cast<LRESULT>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
      LVITEM item{};
      item.iSubItem = 0;
      item.pszText = const_cast<char*>(rows[r].c_str());
      ::SendDlgItemMessage(dlg, CStepPlayerDlg::kInputList, LVM_SETITEMTEXT, r, reinterpret_cast<LPARAM>(&item));
    }
    Player().OnApplyInput();
  };
  // A typed text's row edited through the name dialog, whose caption is its own and
  // not the Apply button's wording.
  ::SendDlgItemMessage(dlg, CStepPlayerDlg::kInputCombo, CB_SETCURSEL, 0, 0);
  Player().OnInputSelChange();
  LVITEM selected{};
  selected.stateMask = selected.state = LVIS_SELECTED;
  ::SendDlgItemMessage(dlg, CStepPlayerDlg::kInputList, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&selected));
  std::string caption, shownName;
  uitest::DialogScript rename;
  rename.Then([&](HWND names) {
    char text[128] = {};
    ::GetWindowText(names, text, sizeof text);
    caption = text;
    shownName = uitest::Text(names, CLibraryNameDlg::kName).GetString();
    ::SetDlgItemText(names, CLibraryNameDlg::kName, "Side");
    ::SendMessage(names, WM_COMMAND, IDOK, 0);
  });
  AfxSetTextSource(&ProgramText);  // the studio's texts, as the name dialog loads them
  Player().OnInputListDblClk();
  AfxSetTextSource(nullptr);
  EXPECT_TRUE(rename.Done());
  EXPECT_EQ(shownName, "Front");
  EXPECT_EQ(caption, "Rename Input");
  EXPECT_EQ(std::string(uitest::Text(dlg, CStepPlayerDlg::kApply).GetString()), "Apply");
  char row[64] = {};
  LVITEM item{};
  item.pszText = row;
  item.cchTextMax = sizeof row;
  ::SendDlgItemMessage(dlg, CStepPlayerDlg::kInputList, LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(row, "Side");
  apply(0, {"Back"});
  apply(1, {"2,2"});
  apply(2, {"FIX(3,4)", "FIX(12,6)"});
  const CHistoryStep& step = *Player().ShownStep();
  EXPECT_EQ(static_cast<const CTextInputRecord*>(step.GetRecord(0))->GetText(0), CRecordText("Back"));
  EXPECT_EQ(static_cast<const CElementPickRecord*>(step.GetRecord(1))->GetText(0), CRecordText("2,2"));
  EXPECT_EQ(static_cast<const CTwoPointRecord*>(step.GetRecord(2))->GetText(0), CRecordText("FIX(3,4)"));
  // Nothing runs on Apply; the next replay takes the new inputs.
  group.inputs.clear();
  Player().RunCommand(CStepPlayerDlg::kForward);
  EXPECT_EQ(group.inputs, "Back (8,9) (3,4)(12,6)");
}

// A measure of a shown size that moved by more than a hundredth drops that size's
// drawing from the copy (the next replay makes it again); a smaller change keeps it.
TEST_F(StepPlayerTest, ASizeTableEditDropsTheDrawingOfSizesWhoseMeasuresChanged) {
  struct Row {
    const char* name;
    float chest;  // S's new chest
    bool kept;
  };
  const Row rows[] = {{"by 0.005: kept", 80.005f, true}, {"by 0.02: dropped", 80.02f, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    {
      CStyleFile style;
      for (const char* name : {"S", "M"}) style.GetPieceTable().AddPiece(name);
      const int32_t s = style.GetPieceTable().GetPieceIdAt(1), m = style.GetPieceTable().GetPieceIdAt(2);
      for (int32_t id : {s, m}) style.GetPieceTable().SetPieceChecked(id, 1);
      style.GetPieceTable().RebuildShownList();
      style.GetPieceTable().SetCurrentPiece(s);
      style.SetMasterPiece(s);
      CLabeledTable& t = style.GetSizeTable();
      t.Clear();
      t.AppendColumn(5, "Chest");
      t.AppendRow(1, "S");
      t.AppendRow(1, "M");
      t.SetCell(1, 1, 80);
      t.SetCell(2, 1, 84);
      CShape line;
      const float xy[4] = {0, 0, 5, 0};
      const int16_t two = 2;
      line.SetGeometry(kGeomLine, xy, &two);
      for (int32_t id : {s, m}) style.AddElement(id, 1, 1, line);
      ASSERT_EQ(style.SaveFile(path.c_str()), 0);
    }
    player.reset();
    ASSERT_TRUE(Player().OpenPattern(path.c_str(), true));
    CStyleFile& copy = *Player().Copy();
    const int32_t s = copy.GetPieceTable().GetPieceIdAt(1), m = copy.GetPieceTable().GetPieceIdAt(2);
    CShape shape;
    ASSERT_NE(copy.GetElementShape(PackElementId(1, s, 0), shape), 0);
    std::vector<std::pair<int32_t, bool>> old = {{s, true}, {m, true}};
    CLabeledTable before;
    copy.GetSizeTable(before);
    CSizeTableModel model;
    model.LoadFromPattern(copy);
    model.data.table.SetCell(1, 1, row.chest);
    g_sysAttr.m_words[69] = 1;
    Player().TakeSizeTable(model, before, old);
    EXPECT_EQ(g_sysAttr.m_words[69], 1);  // the studio's setting is not the copy's
    EXPECT_EQ(copy.GetElementShape(PackElementId(1, s, 0), shape) != 0, row.kept);
    EXPECT_NE(copy.GetElementShape(PackElementId(1, m, 0), shape), 0);  // M's measures did not move
    EXPECT_NEAR(copy.GetSizeTable().GetCell(1, 1), row.chest, 1e-4);
  }
}

// A double click opens the tool's dialog on the step's values through the tool's own
// file: that file holds the user's last settings, and must be the same afterwards.
TEST_F(StepPlayerTest, ADoubleClickOpensTheToolDialogAndGivesTheToolsFileBack) {
  constexpr int16_t kColour = 12201;  // the colour dialog, a record of four bytes
  RegisterToolDialogs();
  driver->Controller().SetDialogFactory(&StepDialogFactory());
  g_textTable.Reload();
  struct Row {
    const char* name;
    UINT answer;
    std::vector<uint8_t> applied;  // the step's block after Apply
  };
  const Row rows[] = {
      {"OK: Apply takes what the dialog wrote", IDOK, {7, 0, kExitOk, 0}},
      {"Cancel: Apply keeps the step's values", IDCANCEL, {5, 0, kExitOk, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WritePattern(path, 2, true, kColour, {5, 0, kExitOk, 0});
    player.reset();
    ASSERT_TRUE(Player().OpenPattern(path.c_str()));
    Player().ShowStep(1);
    // The user's own settings: colour 9, last closed with Cancel.
    CToolRecord user(CColourChangeDlg::kRecordSize);
    user.SetWord(0, 9);
    user.SetExitFlag(kExitCancel);
    ASSERT_TRUE(user.Write("12201"));
    std::ifstream before(ToolRecordPath("12201"), std::ios::binary);
    const std::string userBytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    int shownColour = -1;
    uitest::DialogScript script;
    script.Then([&](HWND dlg) {
      CToolRecord shown(CColourChangeDlg::kRecordSize);
      shown.Read("12201");
      shownColour = shown.Word(0);
      // Colour 7 chosen, then the answer.
      ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(CColourChangeDlg::kFirstCell + 6, STN_CLICKED), 0);
      ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(row.answer, BN_CLICKED), 0);
    });
    Player().OnInputListDblClk();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(shownColour, 5);  // the dialog opened on the step's values
    std::ifstream after(ToolRecordPath("12201"), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), userBytes);
    Player().OnApplyInput();
    auto* param = static_cast<CToolParamRecord*>(Player().ShownStep()->GetRecord(0));
    EXPECT_EQ(param->GetBlock(), row.applied);
  }
}

TEST(StepPlayerTipTest, TheTipIsTheShortPartOfTheCommandText) {
  EXPECT_STREQ(CStepPlayerDlg::TipText("Forward one step\\nForward").GetString(), "Forward");
  EXPECT_STREQ(CStepPlayerDlg::TipText("Go to (Ctrl+G)").GetString(), "Go to ");
  EXPECT_STREQ(CStepPlayerDlg::TipText("Open").GetString(), "Open");
  // The menu's texts carry mnemonic marks, which a tip leaves out.
  EXPECT_STREQ(CStepPlayerDlg::TipText("&Open...").GetString(), "Open...");
  EXPECT_STREQ(CStepPlayerDlg::TipText("Cut && paste").GetString(), "Cut & paste");
  EXPECT_STREQ(CStepPlayerDlg::TipText(nullptr).GetString(), "");
}

}  // namespace
