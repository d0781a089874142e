// The construction-step player and the piece information table from the pattern design
// menus of the running studio on a private Xvfb, chosen with the mouse: the player
// opens the sample, hands it back with Return and the studio opens the returned copy
// as a new style and deletes the file; the piece table opens on the bodice. Each is
// pictured (pictures/studio_step_player.png, pictures/studio_piece_info.png). A style
// whose history holds four line steps of the Draw menu's commands is stepped through
// (pictures/studio_step_player_two.png and _end.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialogs/player/PieceInfoDlg.h"
#include "dialogs/player/StepPlayerDlg.h"
#include "formula/ConstructionRecords.h"
#include "formula/HistoryStep.h"
#include "pattern/PieceTable.h"
#include "studio/StyleFile.h"
#include "platform/ui/DialogManager.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace {

using namespace vk_studio_test;

struct Visit {
  std::string server, path, sample;
  bool written = false;
  bool player = false, table = false;
  std::string handedOver;
};

// The player: the sample opened, pictured, then Return. The table: pictured, closed.
void TakeAndAnswer(HWND dlg, void* context) {
  auto* visit = static_cast<Visit*>(context);
  uitest::PumpFor(600);
  CWnd* w = CWnd::FromHandlePermanent(dlg);
  if (auto* player = dynamic_cast<CStepPlayerDlg*>(w)) {
    visit->player = player->OpenPattern(visit->sample.c_str());
    uitest::PumpFor(600);
    visit->written = uitest::WriteScreenPng(visit->server, visit->path);
    player->RunCommand(CStepPlayerDlg::kReturn);
    visit->handedOver = player->m_handOverPath.GetString();
    return;
  }
  if (dynamic_cast<CPieceInfoDlg*>(w) != nullptr) {
    visit->table = true;
    visit->written = uitest::WriteScreenPng(visit->server, visit->path);
  }
  ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
}

// The player stepping through a style with a history: the file opened, two steps
// forward and pictured, then to the end and pictured, then Exit.
struct Stepping {
  std::string server, pictures, sample;
  bool opened = false;
  int32_t first = 0, afterTwo = 0, atEnd = 0, steps = 0;
  int32_t elementsAfterTwo = 0, elementsAtEnd = 0;
  bool shots[2] = {};
};

void StepThrough(HWND dlg, void* context) {
  auto* run = static_cast<Stepping*>(context);
  uitest::PumpFor(600);
  auto* player = dynamic_cast<CStepPlayerDlg*>(CWnd::FromHandlePermanent(dlg));
  if (player == nullptr) {
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  run->opened = player->OpenPattern(run->sample.c_str());
  run->first = player->Position();
  run->steps = player->StepCount();
  player->RunCommand(CStepPlayerDlg::kForward);
  player->RunCommand(CStepPlayerDlg::kForward);
  run->afterTwo = player->Position();
  run->elementsAfterTwo = player->Copy()->GetMaxElementNumber();
  uitest::PumpFor(600);
  run->shots[0] = uitest::WriteScreenPng(run->server, run->pictures + "/studio_step_player_two.png");
  player->RunCommand(CStepPlayerDlg::kForwardToEnd);
  run->atEnd = player->Position();
  run->elementsAtEnd = player->Copy()->GetMaxElementNumber();
  uitest::PumpFor(600);
  run->shots[1] = uitest::WriteScreenPng(run->server, run->pictures + "/studio_step_player_end.png");
  player->RunCommand(CStepPlayerDlg::kExit);
}

// A style of one size whose history holds level and upright lines as the Draw menu's
// commands record them: the start as a point text (input 1), the point the line runs
// to (input 3), the end of the command.
bool WriteLineHistory(const std::string& path) {
  CStyleFile style;
  style.GetPieceTable().AddPiece("M");
  const int32_t size = style.GetPieceTable().GetPieceIdAt(1);
  style.GetPieceTable().SetPieceChecked(size, 1);
  style.GetPieceTable().RebuildShownList();
  style.GetPieceTable().SetCurrentPiece(size);
  style.SetMasterPiece(size);
  struct Line {
    int16_t command;
    const char* start;
    const char* to;
  };
  const Line lines[] = {{10203, "FIX(0,0)", "FIX(40,0)"},
                        {10204, "FIX(0,0)", "FIX(0,50)"},
                        {10203, "FIX(0,50)", "FIX(40,50)"},
                        {10204, "FIX(40,0)", "FIX(40,50)"}};
  int32_t made = 0;  // the elements the steps before made, as each step keeps it
  for (const Line& line : lines) {
    CHistoryStep step;
    step.m_commandId = line.command;
    step.m_masterPiece = static_cast<int16_t>(size);
    step.m_elementCounter = made++;
    const int16_t args[2] = {0, 2};
    const char* texts[2] = {line.start, line.to};
    for (int k = 0; k < 2; ++k) {
      auto point = std::make_unique<CPointRecord>();
      point->SetArgumentIndex(args[k]);
      point->SetTexts({std::string(texts[k])});
      step.AddRecord(std::move(point));
    }
    auto end = std::make_unique<CStepEndRecord>();
    end->SetArgumentIndex(3);
    step.AddRecord(std::move(end));
    style.GetStepList().AddCommittedCopy(step);
  }
  return style.SaveFile(path.c_str()) == 0;
}

class StepPlayerX11Test : public ViewCommandsX11 {
 protected:
  Visit FromItsMenu(UINT command, const std::string& picture) {
    Visit visit;
    visit.server = m_server;
    visit.path = m_pictures + "/" + picture;
    visit.sample = m_folder / "Data/Bodice.pac";
    SetModalDialogHook(&TakeAndAnswer, &visit);
    const int menu = MenuOf(command);
    EXPECT_GE(menu, 0) << "no menu holds " << command;
    if (menu >= 0) {
      EXPECT_TRUE(FromMenu(static_cast<UINT>(menu), command));
    }
    uitest::PumpFor(1500);
    SetModalDialogHook(nullptr, nullptr);
    return visit;
  }
};

TEST_F(StepPlayerX11Test, ThePlayerReturnsItsCopyAndThePieceTableOpens) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  const size_t before = OpenDocuments();
  const Visit played = FromItsMenu(12981, "studio_step_player.png");
  EXPECT_TRUE(played.player);
  EXPECT_TRUE(played.written);
  ASSERT_FALSE(played.handedOver.empty());
  EXPECT_NE(played.handedOver.find("Pat0.pa_"), std::string::npos);
  // Opened as a style of its own, and the hand-over file gone once it was open.
  EXPECT_EQ(OpenDocuments(), before + 1);
  EXPECT_FALSE(std::filesystem::exists(played.handedOver));

  const Visit table = FromItsMenu(11242, "studio_piece_info.png");
  EXPECT_TRUE(table.table);
  EXPECT_TRUE(table.written);
  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

// The player from the File menu on a style with four line steps in its history: two
// steps forward draw two lines, to the end all four.
TEST_F(StepPlayerX11Test, ThePlayerStepsThroughAStyleWithAHistory) {
  VK_BODICE_STUDIO_ON_XVFB(server);
  Stepping run;
  run.server = m_server;
  run.pictures = m_pictures;
  run.sample = m_folder / "Data/Lines.pac";
  ASSERT_TRUE(WriteLineHistory(run.sample));
  SetModalDialogHook(&StepThrough, &run);
  const int menu = MenuOf(12981);
  EXPECT_GE(menu, 0);
  if (menu >= 0) {
    EXPECT_TRUE(FromMenu(static_cast<UINT>(menu), 12981));
  }
  uitest::PumpFor(1500);
  SetModalDialogHook(nullptr, nullptr);
  EXPECT_TRUE(run.opened);
  EXPECT_EQ(run.steps, 4);
  EXPECT_EQ(run.afterTwo, run.first + 2);
  EXPECT_EQ(run.atEnd, run.steps + 1);
  EXPECT_EQ(run.elementsAfterTwo, 2);
  EXPECT_EQ(run.elementsAtEnd, 4);
  EXPECT_TRUE(run.shots[0]);
  EXPECT_TRUE(run.shots[1]);
  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

}  // namespace
