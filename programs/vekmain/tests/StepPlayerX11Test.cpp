// The construction-step player and the piece information table from the pattern design
// menus of the running studio on a private Xvfb, chosen with the mouse: the player
// opens the sample, hands it back with Return and the studio opens the returned copy
// as a new style and deletes the file; the piece table opens on the bodice. Each is
// pictured (pictures/studio_step_player.png, pictures/studio_piece_info.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialogs/player/PieceInfoDlg.h"
#include "dialogs/player/StepPlayerDlg.h"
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

}  // namespace
